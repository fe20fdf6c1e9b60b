/*
 * Turns a TemplateWord into its fixed English text through a single switch.
 */
#include "app/TemplateWords.h"

namespace app {

std::string Word(TemplateWord word) {
  switch (word) {
    case TemplateWord::PhotoError: return "The photo could not be loaded or saved.";
    case TemplateWord::Ok: return "OK";
    case TemplateWord::BeenThere: return "Been there";
    case TemplateWord::WantToGo: return "Want to go";
    case TemplateWord::NotesPlaceholder: return "Your notes…";
    case TemplateWord::Notes: return "Notes";
    case TemplateWord::Delete: return "Delete";
  }
  // A value outside the enumerators gets an empty string; each enumerator returns above.
  return {};
}

}  // namespace app

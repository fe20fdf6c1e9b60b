// TemplateWords: the words the app's window and panel templates show, behind one seam.
// The word lists of the localisation give them in the chosen language once they join the
// app; until then every word is its English text.
#pragma once

#include <string>

namespace app {

enum class TemplateWord {
  PhotoError,        // the error window's message
  Ok,                // the error window's button
  BeenThere,         // the panel's visited mark
  WantToGo,          // the panel's wanted mark
  NotesPlaceholder,  // the empty notes field
  Notes,             // the button that opens the notes area
  Delete,            // the notes' delete field
};

std::string Word(TemplateWord word);

}  // namespace app

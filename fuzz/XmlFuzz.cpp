// The XML reader and the XML string tables: every name and text a document gives is
// valid UTF-8 without NUL, a refused document gives nothing, and a table read from the
// input, written back as a table file, reads back the same.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "core/Localizator.h"
#include "core/QBConfigHolders.h"
#include "engine/base/Statics.h"
#include "engine/format/Xml.h"
#include "engine/storage/Resources.h"
#include "engine/base/UnicodeText.h"
#include "fuzz/FuzzTarget.h"

namespace {

using engine::XmlDocument;
using engine::XmlNode;
using Localization::Localizator;

bool IsCleanText(std::string_view text) { return engine::UnicodeText::IsValidUtf8(text) && text.find('\0') == std::string_view::npos; }

void CheckDocument(std::string_view bytes) {
  const XmlDocument document = XmlDocument::Parse(bytes);
  if (!document) {
    FUZZ_CHECK(!document.ErrorText().empty(), "a refused document without a reason");
    FUZZ_CHECK(!document.Root() && document.Elements("body").empty(), "a refused document keeps a tree");
    return;
  }
  const XmlNode root = document.Root();
  FUZZ_CHECK(root, "a parsed document without a root");
  FUZZ_CHECK(IsCleanText(root.Text()), "a text that is not clean UTF-8");
  // Nodes still to visit, last in first out. Keeping them here instead of recursing means a deeply
  // nested input does not use up the call stack during this walk.
  std::vector<XmlNode> pending{root};
  // Visits at most 5000 elements, which bounds the work for one input; in a larger tree the rest
  // go unchecked.
  for (int budget = 5000; !pending.empty() && budget > 0; --budget) {
    const XmlNode node = pending.back();
    pending.pop_back();
    FUZZ_CHECK(IsCleanText(node.Name()) && !node.Name().empty(), "a tag name that is not clean UTF-8");
    for (const auto& [name, value] : node.Attributes()) {
      FUZZ_CHECK(IsCleanText(name) && IsCleanText(value), "an attribute that is not clean UTF-8");
      FUZZ_CHECK(node.HasAttribute(name), "a listed attribute is not there");
    }
    for (const XmlNode& child : node.Children()) {
      FUZZ_CHECK(child.Parent().Name() == node.Name(), "a child's parent is another element");
      pending.push_back(child);
    }
  }
}

// Characters that a text or attribute would lose or change as written (blanks are
// dropped or normalised), as references.
std::string Escaped(const std::string& text) {
  std::string out;
  // Going byte by byte is enough for UTF-8: every byte of a multi-byte character is 0x80 or above,
  // so it matches no case and is copied unchanged.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case ' ': out += "&#32;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
  return out;
}

// The table as a base file of one line per key.
std::string AsTableFile(const Localizator::Table& table) {
  // The header declares a tag for each language that any line uses, so the whole table is scanned
  // first; the set keeps a language shared by many keys once.
  std::set<engine::SystemLanguage> languages;
  for (const auto& [key, texts] : table)
    for (const auto& [language, text] : texts) languages.insert(language);
  std::string xml = "<body><Languages>";
  for (auto language : languages)
    xml += "<" + std::string(engine::SystemLanguageName(language)) + " tag=\"t" +
           std::to_string(static_cast<int>(language)) + "\"/>";
  xml += "</Languages><Text>";
  for (const auto& [key, texts] : table) {
    xml += "<Line text=\"" + Escaped(key) + "\">";
    for (const auto& [language, text] : texts) {
      // Must be built as in the header: a language numbered 2 is declared there with tag t2, and
      // its texts stand in t2 elements. The letter is needed because an XML name cannot start with
      // a digit.
      const std::string tag = "t" + std::to_string(static_cast<int>(language));
      xml += "<" + tag + ">" + Escaped(text) + "</" + tag + ">";
    }
    xml += "</Line>";
  }
  return xml + "</Text></body>";
}

const Localizator::Table& LoadTable(const std::string& folder, std::string_view bytes) {
  engine::Statics::ResetAll();
  fuzz::QuietLog();
  // The temporary stream is closed at the end of this statement, so the bytes are written out
  // before Init runs; truncating drops the tail of a longer earlier file.
  std::ofstream(folder + "/loc.xml", std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
  engine::Resources::SetRoot(folder);
  QBConfigsParser::QBAppConfigInside::availableLanguages = {"EN", "DE", "ES", "FR", "RU"};
  QBConfigsParser::QBAppConfigInside::_loaded = true;
  Localizator::Init();
  return Localizator::GetStrings();
}

void CheckStringTable(std::string_view bytes) {
  const std::string folder = fuzz::ScratchFolder("XmlFuzz") + "/Resources";
  std::filesystem::create_directories(folder);
  // Held as a copy: LoadTable returns a reference to the Localizator's table, and the second load
  // below resets the statics and loads again, so a reference could end up compared with itself.
  const Localizator::Table table = LoadTable(folder, bytes);
  // Checked in one direction only: input that parses may still give an empty table, for example a
  // document without any lines.
  FUZZ_CHECK(XmlDocument::Parse(bytes) || table.empty(), "a base file that is not XML left texts");
  for (const auto& [key, texts] : table) {
    FUZZ_CHECK(IsCleanText(key), "a key that is not clean UTF-8");
    for (const auto& [language, text] : texts) FUZZ_CHECK(IsCleanText(text), "a text that is not clean UTF-8");
  }
  if (table.empty()) return;
  const std::string written = AsTableFile(table);
  FUZZ_CHECK(LoadTable(folder, written) == table, "the table written back reads back otherwise: " + written);
}

}  // namespace

GL_FUZZ_TARGET(XmlFuzz) {
  fuzz::QuietLog();
  const std::string_view bytes = fuzz::AsText(data);
  CheckDocument(bytes);
  CheckStringTable(bytes);
  // Leaves no table or language list behind for the next input.
  engine::Statics::ResetAll();
}

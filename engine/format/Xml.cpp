#include "engine/format/Xml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdint>
#include <optional>

#include "engine/base/UnicodeText.h"

namespace engine {

struct XmlNode::Tree {
  pugi::xml_document document;
};

namespace {

pugi::xml_node AsPugi(void* node) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node)); }

std::string Hex(std::uint32_t c) {
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, c, 16);
  std::string text(digits, end);
  for (char& d : text) d = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
  return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

bool HasName(const pugi::xml_node& node, std::string_view name) {
  return std::string_view(node.name()) == name;
}

// Visits every node below `top` in document order, without recursion, so deeply
// nested input cannot exhaust the stack.
template <class Visit>
void WalkBelow(pugi::xml_node top, Visit visit) {
  pugi::xml_node current = top.first_child();
  while (current) {
    visit(current);
    if (current.first_child()) {
      current = current.first_child();
      continue;
    }
    while (current != top && !current.next_sibling()) current = current.parent();
    if (current == top) break;
    current = current.next_sibling();
  }
}

// ---- Well-formed text -------------------------------------------------------------
// pugixml keeps an undeclared entity as written, turns "&#0;" into a NUL that cuts the
// text short, and passes surrogates and malformed UTF-8 through. It parses with its
// reference expansion off, and the tree is then checked and expanded here, so a
// document whose texts are not valid XML characters in valid UTF-8 is refused whole.

// XML 1.0's Char: tab, line feed, carriage return and U+0020 on, without the
// surrogates, U+FFFE and U+FFFF.
bool IsXmlChar(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

struct TextFault {
  std::string what;
  std::size_t at = 0;  // byte of the text where it is
};

// Steps i over the next character of `text` when it is an XML character in UTF-8;
// else the fault.
std::optional<TextFault> StepXmlChar(std::string_view text, std::size_t& i) {
  const std::size_t at = i;
  const auto c = UnicodeText::NextCodePoint(text, i);
  if (!c) return TextFault{"malformed UTF-8", at};
  if (!IsXmlChar(*c)) return TextFault{"character U+" + Hex(*c) + " is not allowed in XML", at};
  return std::nullopt;
}

// Checks that `text` holds XML characters in UTF-8 only.
std::optional<TextFault> CheckChars(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (auto fault = StepXmlChar(text, i)) return fault;
  return std::nullopt;
}

// Expands the five predefined entities and character references of a raw text into
// `out`; anything else after "&" (an entity no document here can declare, a reference
// to a character XML does not allow) is a fault. The result is checked as CheckChars does.
std::optional<TextFault> Expand(std::string_view raw, std::string& out) {
  static constexpr std::pair<std::string_view, char> kPredefined[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  out.clear();
  for (std::size_t i = 0; i < raw.size();) {
    if (raw[i] != '&') {
      const std::size_t at = i;
      if (auto fault = StepXmlChar(raw, i)) return fault;
      out.append(raw.substr(at, i - at));
      continue;
    }
    const std::size_t end = raw.find(';', i);
    if (end == std::string_view::npos || end - i > 32)
      return TextFault{"\"&\" starts no reference", i};
    const std::string_view name = raw.substr(i + 1, end - i - 1);
    std::optional<std::uint32_t> code;
    if (!name.empty() && name[0] == '#') {
      const bool hex = name.size() > 1 && name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      std::uint32_t value = 0;
      const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
      if (!digits.empty() && ec == std::errc() && ptr == digits.data() + digits.size()) code = value;
      if (!code || !IsXmlChar(*code))
        return TextFault{"the reference &" + std::string(name) + "; is not an XML character", i};
      UnicodeText::AppendUtf8(out, *code);
    } else {
      const auto* known = std::find_if(std::begin(kPredefined), std::end(kPredefined),
                                       [&](const auto& entry) { return entry.first == name; });
      if (known == std::end(kPredefined)) return TextFault{"undeclared entity &" + std::string(name) + ";", i};
      out += known->second;
    }
    i = end + 1;
  }
  return std::nullopt;
}

struct TreeFault {
  std::string what;
  std::ptrdiff_t offset = -1;
};

// Checks every name and text of the tree and expands the references of texts and
// attribute values in place; the first fault, if any.
std::optional<TreeFault> CheckAndExpand(pugi::xml_node top) {
  std::optional<TreeFault> fault;
  std::string expanded;
  auto at = [](pugi::xml_node n, std::size_t within) {
    const std::ptrdiff_t start = n.offset_debug();
    return start < 0 ? start : start + static_cast<std::ptrdiff_t>(within);
  };
  WalkBelow(top, [&](pugi::xml_node n) {
    if (fault) return;
    switch (n.type()) {
      case pugi::node_element:
        if (auto f = CheckChars(n.name())) {
          fault = TreeFault{"in a tag name: " + f->what, at(n, 0)};
          return;
        }
        for (pugi::xml_attribute a : n.attributes()) {
          if (auto f = CheckChars(a.name())) {
            fault = TreeFault{"in an attribute name: " + f->what, at(n, 0)};
            return;
          }
          if (auto f = Expand(a.value(), expanded)) {
            fault = TreeFault{"in attribute " + std::string(a.name()) + ": " + f->what, at(n, 0)};
            return;
          }
          a.set_value(expanded.c_str());
        }
        break;
      case pugi::node_pcdata:
        if (auto f = Expand(n.value(), expanded)) {
          fault = TreeFault{f->what, at(n, f->at)};
          return;
        }
        n.set_value(expanded.c_str());
        break;
      case pugi::node_cdata:
        if (auto f = CheckChars(n.value())) fault = TreeFault{f->what, at(n, f->at)};
        break;
      default:
        break;
    }
  });
  return fault;
}

}  // namespace

// ------------------------------------------------------------------- XmlNode

std::string XmlNode::Name() const { return IsValid() ? AsPugi(node_).name() : std::string(); }

std::string XmlNode::Text() const {
  std::string text;
  if (!IsValid()) return text;
  WalkBelow(AsPugi(node_), [&](const pugi::xml_node& n) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
  });
  return text;
}

bool XmlNode::HasAttribute(std::string_view name) const {
  if (!IsValid()) return false;
  for (const auto& a : AsPugi(node_).attributes()) {
    if (std::string_view(a.name()) == name) return true;
  }
  return false;
}

std::string XmlNode::Attribute(std::string_view name, std::string_view fallback) const {
  if (IsValid()) {
    for (const auto& a : AsPugi(node_).attributes()) {
      if (std::string_view(a.name()) == name) return a.value();
    }
  }
  return std::string(fallback);
}

std::vector<std::pair<std::string, std::string>> XmlNode::Attributes() const {
  std::vector<std::pair<std::string, std::string>> all;
  if (!IsValid()) return all;
  for (const auto& a : AsPugi(node_).attributes()) all.emplace_back(a.name(), a.value());
  return all;
}

std::vector<XmlNode> XmlNode::Children() const {
  std::vector<XmlNode> children;
  if (!IsValid()) return children;
  for (auto child : AsPugi(node_).children()) {
    if (child.type() == pugi::node_element) children.push_back(XmlNode(tree_, child.internal_object()));
  }
  return children;
}

std::vector<XmlNode> XmlNode::Children(std::string_view tag) const {
  std::vector<XmlNode> children;
  if (!IsValid()) return children;
  for (auto child : AsPugi(node_).children()) {
    if (child.type() == pugi::node_element && HasName(child, tag)) {
      children.push_back(XmlNode(tree_, child.internal_object()));
    }
  }
  return children;
}

XmlNode XmlNode::FirstChild() const {
  if (!IsValid()) return XmlNode();
  for (auto child : AsPugi(node_).children()) {
    if (child.type() == pugi::node_element) return XmlNode(tree_, child.internal_object());
  }
  return XmlNode();
}

XmlNode XmlNode::FirstChild(std::string_view tag) const {
  if (!IsValid()) return XmlNode();
  for (auto child : AsPugi(node_).children()) {
    if (child.type() == pugi::node_element && HasName(child, tag))
      return XmlNode(tree_, child.internal_object());
  }
  return XmlNode();
}

XmlNode XmlNode::LastChild(std::string_view tag) const {
  if (!IsValid()) return XmlNode();
  for (auto child = AsPugi(node_).last_child(); child; child = child.previous_sibling()) {
    if (child.type() == pugi::node_element && HasName(child, tag))
      return XmlNode(tree_, child.internal_object());
  }
  return XmlNode();
}

std::vector<XmlNode> XmlNode::Descendants(std::string_view tag) const {
  std::vector<XmlNode> found;
  if (!IsValid()) return found;
  WalkBelow(AsPugi(node_), [&](const pugi::xml_node& n) {
    if (n.type() == pugi::node_element && HasName(n, tag))
      found.push_back(XmlNode(tree_, n.internal_object()));
  });
  return found;
}

XmlNode XmlNode::Parent() const {
  if (!IsValid()) return XmlNode();
  auto parent = AsPugi(node_).parent();
  if (!parent || parent.type() != pugi::node_element) return XmlNode();
  return XmlNode(tree_, parent.internal_object());
}

// --------------------------------------------------------------- XmlDocument

XmlDocument XmlDocument::Parse(std::string_view bytes) {
  XmlDocument result;
  auto tree = std::make_shared<XmlNode::Tree>();
  // Default options but the expansion of references, which CheckAndExpand does: no
  // DOCTYPE processing (parse_doctype is off); load_buffer copies the bytes, so the
  // caller's buffer may go.
  pugi::xml_parse_result parsed = tree->document.load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default & ~pugi::parse_escapes, pugi::encoding_auto);
  if (!parsed) {
    result.errorText_ = parsed.description();
    result.errorOffset_ = parsed.offset;
    return result;  // the partial tree goes with `tree`
  }
  if (const auto fault = CheckAndExpand(tree->document)) {
    result.errorText_ = fault->what;
    result.errorOffset_ = fault->offset;
    return result;
  }
  result.errorText_.clear();
  result.tree_ = std::move(tree);
  return result;
}

XmlNode XmlDocument::Root() const {
  if (!IsValid()) return XmlNode();
  auto root = tree_->document.document_element();
  return root ? XmlNode(tree_, root.internal_object()) : XmlNode();
}

std::vector<XmlNode> XmlDocument::Elements(std::string_view tag) const {
  std::vector<XmlNode> found;
  XmlNode root = Root();
  if (!root) return found;
  if (root.Name() == tag) found.push_back(root);
  std::vector<XmlNode> below = root.Descendants(tag);
  found.insert(found.end(), below.begin(), below.end());
  return found;
}

}  // namespace engine

// Xml: the read-only XML reader (string tables and other small XML resources).
//
// - A document is parsed from bytes in memory, never from a path: the caller reads
//   the resource, so nothing outside it is ever opened. Document type declarations are
//   skipped, not processed; only the five predefined entities and character
//   references are expanded; nothing external is resolved. The encoding is taken
//   from a byte-order mark (UTF-8 without one); texts come out as UTF-8.
// - Every name, attribute value and text of a document is valid UTF-8 of XML
//   characters: any other entity reference (none can be declared), a stray "&", a
//   reference to or a raw character XML does not allow (NUL and other control
//   characters, surrogates, U+FFFE, U+FFFF) or malformed UTF-8 make the whole document
//   invalid, like any parse error.
// - A text that does not parse gives an invalid document and the parser's own
//   description of the fault with its byte offset; no part of the tree is kept.
// - Nodes are cheap handles that share ownership of their document, so a node stays
//   valid after the XmlDocument it came from is gone. Nodes never change.
// - Only elements are nodes here; text and CDATA are read through Text(). Tag and
//   attribute names compare exactly (case-sensitive). Texts made only of blanks are
//   dropped by the parser; other texts keep their blanks.
// - A lookup that finds nothing answers the none node (IsValid() false), which
//   answers empty texts and none nodes again, so chains are safe.
// - Nothing here logs; callers log in their own words.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class XmlDocument;

class XmlNode {
 public:
  // The none node.
  XmlNode() = default;

  bool IsValid() const { return node_ != nullptr; }
  explicit operator bool() const { return IsValid(); }

  // --- Element ---
  std::string Name() const;  // the tag name; empty for the none node
  // All character data inside the element (text and CDATA of every descendant, in
  // document order), entities expanded.
  std::string Text() const;

  // --- Attributes ---
  bool HasAttribute(std::string_view name) const;
  // The attribute's value, or `fallback` when there is no such attribute.
  std::string Attribute(std::string_view name, std::string_view fallback = {}) const;
  // Every attribute as (name, value), in document order.
  std::vector<std::pair<std::string, std::string>> Attributes() const;

  // --- Child elements (direct children only) ---
  std::vector<XmlNode> Children() const;
  std::vector<XmlNode> Children(std::string_view tag) const;
  XmlNode FirstChild() const;
  XmlNode FirstChild(std::string_view tag) const;
  XmlNode LastChild(std::string_view tag) const;

  // --- Further away ---
  // Elements with the tag anywhere below this one, in document order.
  std::vector<XmlNode> Descendants(std::string_view tag) const;
  // The enclosing element; none for the root element.
  XmlNode Parent() const;

 private:
  friend class XmlDocument;
  struct Tree;
  XmlNode(std::shared_ptr<const Tree> tree, void* node) : tree_(std::move(tree)), node_(node) {}
  std::shared_ptr<const Tree> tree_;
  // The parser's element inside tree_ (kept opaque so the library stays out of this
  // header); null for the none node.
  void* node_ = nullptr;
};

class XmlDocument {
 public:
  // An invalid, empty document.
  XmlDocument() = default;

  // --- Parsing ---
  static XmlDocument Parse(std::string_view bytes);

  bool IsValid() const { return tree_ != nullptr; }
  explicit operator bool() const { return IsValid(); }
  // The parser's description of the fault ("Error parsing start element tag", "No
  // document element found", ...); empty when parsed; "no document parsed" for a
  // default-made document.
  const std::string& ErrorText() const { return errorText_; }
  // Byte offset of the fault in the parsed bytes; -1 when parsed.
  std::ptrdiff_t ErrorOffset() const { return errorOffset_; }

  // --- Reading ---
  // The root element; none when invalid.
  XmlNode Root() const;
  // Elements with the tag anywhere in the document (the root included), in document
  // order.
  std::vector<XmlNode> Elements(std::string_view tag) const;

 private:
  std::shared_ptr<const XmlNode::Tree> tree_;
  std::string errorText_ = "no document parsed";
  std::ptrdiff_t errorOffset_ = -1;
};

}  // namespace engine

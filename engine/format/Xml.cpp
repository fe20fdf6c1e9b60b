#include "engine/format/Xml.h"

#include <pugixml.hpp>

namespace engine {

struct XmlNode::Tree {
  pugi::xml_document document;
};

namespace {

pugi::xml_node AsPugi(void* node) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node)); }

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
  // Default options: no DOCTYPE processing (parse_doctype is off), predefined
  // entities only; load_buffer copies the bytes, so the caller's buffer may go.
  pugi::xml_parse_result parsed =
      tree->document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    result.errorText_ = parsed.description();
    result.errorOffset_ = parsed.offset;
    return result;  // the partial tree goes with `tree`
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

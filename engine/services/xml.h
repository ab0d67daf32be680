#pragma once
// A thin XML document reader (over pugixml) for the few text resources that
// are XML. Nodes are light handles into their document; they stay valid
// while the document lives. Comments are kept as nodes, so a reader that
// wants only elements can tell them apart; text made of white space only is
// dropped. Errors name the resource and the line.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace engine {

class XmlDocument;
struct XmlDocumentData;

class XmlNode {
 public:
  enum class Kind { None, Element, Text, Comment, Other };

  explicit operator bool() const { return node_ != nullptr; }
  Kind kind() const;
  bool isElement() const { return kind() == Kind::Element; }
  // An element's name; empty for other nodes.
  std::string_view name() const;
  // 1-based line where the node starts in its resource.
  int line() const;
  // Child nodes in document order.
  std::vector<XmlNode> children() const;
  // The first child element called `name`, or an empty node.
  XmlNode child(std::string_view name) const;
  // The text inside the node, child elements' text included.
  std::string innerText() const;
  // The inner text of the first child element called `name`; nullopt, with
  // "RESOURCE: line N: ..." in `error`, when there is no such child.
  std::optional<std::string> ChildText(std::string_view name, std::string* error = nullptr) const;

 private:
  friend class XmlDocument;
  XmlNode(pugi::xml_node_struct* n, const XmlDocumentData* d) : node_(n), doc_(d) {}
  pugi::xml_node_struct* node_ = nullptr;
  const XmlDocumentData* doc_ = nullptr;  // stays put when the document moves
};

class XmlDocument {
 public:
  // Parses `text`; nullopt with "RESOURCE: line N: what" in `error` when it
  // is not well-formed.
  static std::optional<XmlDocument> Parse(std::string_view text, std::string resource, std::string& error);
  // Reads and parses a text resource under assets/.
  static std::optional<XmlDocument> Load(std::string_view resourcePath, std::string& error);

  // The last node at the top level (after any declaration and comments).
  XmlNode lastTopLevelNode() const;
  const std::string& resource() const;

  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;
  ~XmlDocument();

 private:
  XmlDocument();
  std::unique_ptr<XmlDocumentData> impl_;
};

}  // namespace engine

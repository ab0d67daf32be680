#include "engine/services/xml.h"

#include <algorithm>
#include <pugixml.hpp>
#include <vector>

#include "engine/services/resources.h"

namespace engine {

struct XmlDocumentData {
  std::string resource;
  std::string text;
  pugi::xml_document doc;

  std::vector<size_t> lineEnds;  // offsets of the text's line feeds, in order

  // One pass over the text, so finding the line of any node later is a
  // search rather than a count from the start.
  void IndexLines() {
    lineEnds.clear();
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) lineEnds.push_back(at);
  }
  // 1-based line of a byte offset into the text.
  int LineAt(std::ptrdiff_t offset) const {
    const auto at = static_cast<size_t>(std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size())));
    return 1 + static_cast<int>(std::lower_bound(lineEnds.begin(), lineEnds.end(), at) - lineEnds.begin());
  }
};

XmlDocument::XmlDocument() : impl_(std::make_unique<XmlDocumentData>()) {}
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
// Defined here, where XmlDocumentData is complete, because unique_ptr needs the full type to
// delete it.
XmlDocument::~XmlDocument() = default;

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string resource, std::string& error) {
  XmlDocument d;
  d.impl_->resource = std::move(resource);
  d.impl_->text.assign(text);
  d.impl_->IndexLines();
  const pugi::xml_parse_result r = d.impl_->doc.load_buffer(
      d.impl_->text.data(), d.impl_->text.size(), pugi::parse_default | pugi::parse_comments, pugi::encoding_utf8);
  if (!r) {
    error = d.impl_->resource + ": line " + std::to_string(d.impl_->LineAt(r.offset)) + ": " + r.description();
    return std::nullopt;
  }
  if (!d.impl_->doc.document_element()) {
    error = d.impl_->resource + ": line 1: no element";
    return std::nullopt;
  }
  return d;
}

std::optional<XmlDocument> XmlDocument::Load(std::string_view resourcePath, std::string& error) {
  std::string why;
  auto text = Resources::LoadText(resourcePath, &why);
  if (!text) {
    error = std::string(resourcePath) + ": " + why;
    return std::nullopt;
  }
  return Parse(*text, std::string(resourcePath), error);
}

const std::string& XmlDocument::resource() const { return impl_->resource; }

XmlNode XmlDocument::lastTopLevelNode() const {
  // A comment placed after the root element is itself the last node, so callers wanting an element
  // should check the kind.
  return XmlNode(impl_->doc.last_child().internal_object(), impl_.get());
}

XmlNode::Kind XmlNode::kind() const {
  switch (pugi::xml_node(node_).type()) {
    case pugi::node_null: return Kind::None;
    case pugi::node_element: return Kind::Element;
    case pugi::node_pcdata:
    case pugi::node_cdata: return Kind::Text;
    case pugi::node_comment: return Kind::Comment;
    default: return Kind::Other;
  }
}

// The view points into the document's memory and must not outlive it.
std::string_view XmlNode::name() const { return isElement() ? pugi::xml_node(node_).name() : ""; }

int XmlNode::line() const { return doc_ ? doc_->LineAt(pugi::xml_node(node_).offset_debug()) : 0; }

std::vector<XmlNode> XmlNode::children() const {
  std::vector<XmlNode> out;
  for (pugi::xml_node c : pugi::xml_node(node_).children()) out.push_back(XmlNode(c.internal_object(), doc_));
  return out;
}

XmlNode XmlNode::child(std::string_view name) const {
  for (pugi::xml_node c : pugi::xml_node(node_).children())
    if (c.type() == pugi::node_element && name == c.name()) return XmlNode(c.internal_object(), doc_);
  // The empty node still carries the document, so a ChildText call on it can name the resource in
  // its error.
  return XmlNode(nullptr, doc_);
}

namespace {
// In document order, without recursion: a document may nest deeply.
void AppendText(pugi::xml_node n, std::string& out) {
  std::vector<pugi::xml_node> stack;
  // Children are pushed last to first so that they pop in document order. For a<b>c</b>d the stack
  // pops "a", then b, whose "c" goes on top of the waiting "d", giving "acd"; comments add
  // nothing.
  for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
  while (!stack.empty()) {
    const pugi::xml_node c = stack.back();
    stack.pop_back();
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    else if (c.type() == pugi::node_element)
      for (pugi::xml_node k = c.last_child(); k; k = k.previous_sibling()) stack.push_back(k);
  }
}
}  // namespace

std::string XmlNode::innerText() const {
  std::string s;
  AppendText(pugi::xml_node(node_), s);
  return s;
}

// A child that is present but empty gives an empty string, not nullopt. The error reports this
// node's line, since the missing child has none.
std::optional<std::string> XmlNode::ChildText(std::string_view name, std::string* error) const {
  const XmlNode c = child(name);
  if (!c) {
    if (error) {
      const std::string element = isElement() ? "element <" + std::string(this->name()) + ">" : "node";
      *error = (doc_ ? doc_->resource : std::string("XML")) + ": line " + std::to_string(line()) + ": " +
               element + " has no <" + std::string(name) + ">";
    }
    return std::nullopt;
  }
  return c.innerText();
}

}  // namespace engine

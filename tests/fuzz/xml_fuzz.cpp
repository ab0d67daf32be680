// The XML reader: any bytes give a document or one error naming the
// resource, and every node of a document can be walked and read.
#include <vector>

#include "engine/services/xml.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto doc = engine::XmlDocument::Parse(fuzzsupport::Text(data, size), "list.xml", error);
  if (!doc) {
    FUZZ_CHECK(error.rfind("list.xml: ", 0) == 0);
    return 0;
  }
  const engine::XmlNode top = doc->lastTopLevelNode();
  if (!top) return 0;
  (void)top.innerText();
  (void)top.ChildText("url", &error);
  // Every element, without recursion, as a reader of any depth must.
  std::vector<engine::XmlNode> stack{top};
  size_t seen = 0;
  while (!stack.empty() && seen < 100000) {
    const engine::XmlNode n = stack.back();
    stack.pop_back();
    ++seen;
    FUZZ_CHECK(n.line() >= 1);
    for (const engine::XmlNode& c : n.children()) stack.push_back(c);
  }
  return 0;
}

// The XML reader: the last top-level node, children in order, inner texts,
// and errors that name the resource and the line.
#include <gtest/gtest.h>

#include "engine/services/xml.h"
#include "support/temp_assets.h"

using namespace engine;

namespace {

// The declaration and the first comment put other content ahead of <games> at the top level. The
// entry holds nested markup in its name and an empty appid, for the inner text checks.
constexpr const char* kList =
    "<?xml version=\"1.0\"?>\n"
    "<!-- games of one developer -->\n"
    "<games>\n"
    "  <game><name>Sky Run</name><bundleid>com.a.sky</bundleid><appid>11</appid></game>\n"
    "  <!-- between games -->\n"
    "  <entry><name>Deep <b>Sea</b></name><bundleid>com.a.sea</bundleid><appid/></entry>\n"
    "</games>\n";

TEST(Xml, ReadsTheLastTopLevelNodeItsChildrenInOrderAndInnerTexts) {
  std::string error;
  auto doc = XmlDocument::Parse(kList, "CrossPromotion/Developers/Arvane", error);
  ASSERT_TRUE(doc) << error;
  // Moving the document keeps its nodes usable.
  XmlDocument moved = std::move(*doc);
  const XmlNode list = moved.lastTopLevelNode();
  EXPECT_EQ(list.name(), "games");
  const auto children = list.children();
  // The comment between the games counts as a child, while the whitespace around the elements does
  // not. Callers that want elements only have to look at kind().
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0].name(), "game");
  EXPECT_EQ(children[1].kind(), XmlNode::Kind::Comment);
  EXPECT_EQ(children[2].name(), "entry");
  EXPECT_EQ(children[2].line(), 6);
  EXPECT_EQ(children[0].ChildText("bundleid"), "com.a.sky");
  EXPECT_EQ(children[2].ChildText("name"), "Deep Sea");
  // An element that is present but empty gives an empty text, unlike a missing one, which gives no
  // value.
  EXPECT_EQ(children[2].ChildText("appid"), "");
}

struct DamagedCase {
  const char* what;
  const char* text;
  const char* error;
};

class DamagedXml : public ::testing::TestWithParam<DamagedCase> {};

// Faults surface at two stages, while loading or while reading a child's text. Both write into the
// same error string, so one comparison covers them.
TEST_P(DamagedXml, NamesTheResourceAndTheLine) {
  const DamagedCase& c = GetParam();
  testsupport::TempAssets assets;
  assets.Write("CrossPromotion/Developers/Arvane.xml", c.text);
  std::string error;
  auto doc = XmlDocument::Load("CrossPromotion/Developers/Arvane", error);
  if (doc) {
    // Well-formed: the fault is a game element without its "bundleid".
    for (const XmlNode& g : doc->lastTopLevelNode().children()) {
      auto id = g.ChildText("bundleid", &error);
      if (!id) break;
    }
  }
  EXPECT_EQ(error, c.error) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Xml, DamagedXml,
    ::testing::Values(
        DamagedCase{"a tag left open", "<games>\n  <game>\n    <name>Sky</name>\n</games>\n",
                    "CrossPromotion/Developers/Arvane: line 4: Start-end tags mismatch"},
        DamagedCase{"cut off in the middle", "<games>\n  <game><name>Sky",
                    "CrossPromotion/Developers/Arvane: line 2: Start-end tags mismatch"},
        DamagedCase{"no element at all", "<!-- nothing here -->\n",
                    "CrossPromotion/Developers/Arvane: line 2: No document element found"},
        DamagedCase{"a game without its bundle id",
                    "<games>\n  <game><name>A</name><bundleid>a</bundleid></game>\n  <game><name>B</name></game>\n"
                    "</games>\n",
                    "CrossPromotion/Developers/Arvane: line 3: element <game> has no <bundleid>"}));

TEST(Xml, AMissingResourceSaysSo) {
  testsupport::TempAssets assets;
  std::string error;
  EXPECT_FALSE(XmlDocument::Load("CrossPromotion/Developers/Nobody", error));
  // rfind from position 0 tests for a prefix, leaving the rest of the message open.
  EXPECT_EQ(error.rfind("CrossPromotion/Developers/Nobody: no such file", 0), 0u) << error;
}

}  // namespace

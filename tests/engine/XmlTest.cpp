/*
 * Parses documents held in strings and checks both outcomes: a tree that can be walked, or a
 * refusal with a reason and an offset. Each test builds an XmlDocument through Parse, tests it for
 * truth, then asks its nodes for names, attributes and text. Lookups return nodes by value, and
 * one that finds nothing gives a node that tests false, so calls can be chained. The expected
 * texts are exact, so a change in an error message or in the handling of blanks shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/format/Xml.h"

namespace {

using engine::XmlDocument;
using engine::XmlNode;

// Turns nodes into one comparable list that keeps their order. A node with a "text" attribute gets
// it appended, so Line text="play" gives "Line:play" while English gives "English".
std::vector<std::string> Names(const std::vector<XmlNode>& nodes) {
  std::vector<std::string> names;
  for (const auto& n : nodes)
    names.push_back(n.Name() + (n.HasAttribute("text") ? ":" + n.Attribute("text") : ""));
  return names;
}

// Names repeat on purpose (two bodies, two Languages, two EN in one Line) so that first and last
// lookups give different answers. The "stale" line turns up if a walk takes the wrong body.
const char kTable[] = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <body><Text><Line text="stale"/></Text></body>
  <body>
    <Languages>
      <English tag="EN"/>
      <Russian tag="RU" extra="1"/>
    </Languages>
    <Languages><German tag="DE"/></Languages>
    <Text>
      <Line text="play"><EN>Play</EN><RU>Играть</RU><EN>Play again</EN></Line>
      <Line text="odd"><EN>Fish &amp; chips &lt;3 &#x41;<![CDATA[ <raw> ]]>!</EN><RU>  a  <b>bold</b> b  </RU><DE>   </DE></Line>
    </Text>
  </body>
</root>)";

TEST(Xml, WalksAStringTable) {
  XmlDocument doc = XmlDocument::Parse(kTable);
  ASSERT_TRUE(doc) << doc.ErrorText();
  EXPECT_EQ(doc.ErrorText(), "");
  // No error is -1, since 0 is a real position: empty input fails there.
  EXPECT_EQ(doc.ErrorOffset(), -1);
  EXPECT_EQ(doc.Root().Name(), "root");

  std::vector<XmlNode> bodies = doc.Elements("body");
  ASSERT_EQ(bodies.size(), 2u);
  XmlNode body = bodies.back();
  EXPECT_EQ(body.Parent().Name(), "root");
  EXPECT_FALSE(doc.Root().Parent());

  // The last Languages holds only German; English and Russian are in the first, so mixing up the
  // two lookups fails at once.
  XmlNode languages = body.LastChild("Languages");
  EXPECT_EQ(Names(languages.Children()), std::vector<std::string>{"German"});
  XmlNode first = body.FirstChild("Languages");
  EXPECT_EQ(Names(first.Children()), (std::vector<std::string>{"English", "Russian"}));
  // Without a name, the first child element is taken; the line break and indent before English do
  // not count as a child.
  EXPECT_EQ(first.FirstChild().Attribute("tag"), "EN");
  EXPECT_EQ(first.Children()[1].Attributes(),
            (std::vector<std::pair<std::string, std::string>>{{"tag", "RU"}, {"extra", "1"}}));
  EXPECT_EQ(first.FirstChild().Attribute("missing", "fallback"), "fallback");
  EXPECT_FALSE(first.FirstChild().HasAttribute("Tag"));  // names compare exactly

  std::vector<XmlNode> lines = body.LastChild("Text").Children("Line");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Attribute("text"), "play");
  EXPECT_EQ(lines[0].Children("EN").size(), 2u);
  EXPECT_EQ(lines[0].LastChild("EN").Text(), "Play again");
  EXPECT_EQ(lines[0].FirstChild("RU").Text(), "Играть");

  // Entities, character references and CDATA come out as text; markup inside a
  // text element contributes its own text; blank-only texts are dropped.
  EXPECT_EQ(lines[1].FirstChild("EN").Text(), "Fish & chips <3 A <raw> !");
  // The pieces "  a  ", "bold" and " b  " are joined in document order, and blanks at both ends
  // stay.
  EXPECT_EQ(lines[1].FirstChild("RU").Text(), "  a  bold b  ");
  EXPECT_EQ(lines[1].FirstChild("DE").Text(), "");

  // Descendants come in document order over both bodies, so "stale" leads.
  EXPECT_EQ(Names(doc.Root().Descendants("Line")),
            (std::vector<std::string>{"Line:stale", "Line:play", "Line:odd"}));
}

TEST(Xml, LookupsThatFindNothingChainSafely) {
  XmlDocument doc = XmlDocument::Parse("<a><b/></a>");
  // Already the first step finds nothing; the two after it are asked of a node that tests false.
  XmlNode none = doc.Root().FirstChild("x").LastChild("y").FirstChild();
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Name(), "");
  EXPECT_EQ(none.Text(), "");
  EXPECT_EQ(none.Attribute("a", "dflt"), "dflt");
  EXPECT_TRUE(none.Children().empty());
  EXPECT_TRUE(none.Descendants("b").empty());
  EXPECT_FALSE(none.Parent());
  EXPECT_FALSE(XmlDocument().Root());
  EXPECT_TRUE(XmlDocument().Elements("a").empty());
}

TEST(Xml, ParseErrorsGiveTheParsersReasonAndOffsetAndNoTree) {
  struct Case {
    std::string text;
    const char* reason;
    // Signed, so that -1 can stand for "parsed"; IsValid is checked against its sign.
    std::ptrdiff_t offset;
  };
  // Offsets count from 0. In "<a><b></a>" the fault is at 8, the name inside the closing tag; in
  // "<a x=1/>" it is at 5, the unquoted 1.
  const Case cases[] = {
      {"", "No document element found", 0},
      {"   ", "No document element found", 3},
      {"<a><b></a>", "Start-end tags mismatch", 8},
      {"<a>text", "Start-end tags mismatch", 6},
      {"<a x=1/>", "Error parsing element attribute", 5},
      {"<a/><b/>", "", -1},  // several roots parse
  };
  for (const auto& c : cases) {
    XmlDocument doc = XmlDocument::Parse(c.text);
    EXPECT_EQ(doc.ErrorText(), c.reason) << c.text;
    EXPECT_EQ(doc.ErrorOffset(), c.offset) << c.text;
    EXPECT_EQ(doc.IsValid(), c.offset < 0) << c.text;
  }
  // A well-formed start followed by garbage gives no partial tree.
  XmlDocument broken = XmlDocument::Parse("<root><Text><Line text=\"k\"/></Text><oops</root>");
  EXPECT_FALSE(broken);
  EXPECT_FALSE(broken.Root());
  // The Line was closed before the fault, yet it cannot be found either.
  EXPECT_TRUE(broken.Elements("Line").empty());
}

TEST(Xml, DocumentTypeDeclarationsAreNotProcessed) {
  // Neither internal entities (the "billion laughs" form) nor external ones are expanded.
  const char text[] = R"(<?xml version="1.0"?>
<!DOCTYPE r [
  <!ENTITY lol "lol">
  <!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
  <!ENTITY secret SYSTEM "file:///etc/hostname">
]>
<r><a>&lol2;</a><b>&secret;</b></r>)";
  // The declarations are skipped, so the references name undeclared entities: refused.
  XmlDocument doc = XmlDocument::Parse(text);
  EXPECT_FALSE(doc);
  // Only the first undeclared reference in the document is named, not the later &secret;.
  EXPECT_EQ(doc.ErrorText(), "undeclared entity &lol2;");
  // A document type without references is skipped and the rest read.
  XmlDocument plain = XmlDocument::Parse(R"(<!DOCTYPE r [ <!ENTITY lol "lol"> ]><r><a>lol</a></r>)");
  ASSERT_TRUE(plain) << plain.ErrorText();
  EXPECT_EQ(plain.Root().FirstChild("a").Text(), "lol");
}

// Every name and text read is valid UTF-8 of XML characters: a document holding anything
// else is refused whole, with the fault and where it is.
TEST(Xml, TextsThatAreNotXmlCharactersRefuseTheDocument) {
  struct Case {
    std::string text;
    const char* reason;
  };
  // The twenty nines exceed 64 bits, so a number that wrapped round while being read could pass
  // for an allowed character. The last cases show where the prefix "in attribute k:", "in an
  // attribute name:" or "in a tag name:" is added; plain text and CDATA get none.
  const Case cases[] = {
      {"<a>x &foo; y</a>", "undeclared entity &foo;"},
      {"<a>fish & chips</a>", "\"&\" starts no reference"},
      {"<a>&#0;</a>", "the reference &#0; is not an XML character"},
      {"<a>&#x0;tail</a>", "the reference &#x0; is not an XML character"},
      {"<a>&#xD800;</a>", "the reference &#xD800; is not an XML character"},
      {"<a>&#x110000;</a>", "the reference &#x110000; is not an XML character"},
      {"<a>&#99999999999999999999;</a>", "the reference &#99999999999999999999; is not an XML character"},
      {"<a>&#xFFFE;</a>", "the reference &#xFFFE; is not an XML character"},
      {"<a>&#;</a>", "the reference &#; is not an XML character"},
      {"<a>bad \xff byte</a>", "malformed UTF-8"},
      {"<a>\xed\xa0\x80</a>", "malformed UTF-8"},  // a surrogate written out
      {"<a>\xc0\xaf</a>", "malformed UTF-8"},       // an overlong "/"
      {"<a>\x01</a>", "character U+0001 is not allowed in XML"},
      {"<a k=\"&#0;\"/>", "in attribute k: the reference &#0; is not an XML character"},
      {"<a k\xff=\"v\"/>", "in an attribute name: malformed UTF-8"},
      {"<a\xff/>", "in a tag name: malformed UTF-8"},
      {"<a><![CDATA[\xff]]></a>", "malformed UTF-8"},
  };
  for (const auto& c : cases) {
    XmlDocument doc = XmlDocument::Parse(c.text);
    EXPECT_FALSE(doc) << c.text;
    EXPECT_EQ(doc.ErrorText(), c.reason) << c.text;
    EXPECT_FALSE(doc.Root()) << c.text;
  }
  // Allowed neighbours of the refused cases: tab and newline lie below U+0020, and U+FFFD comes
  // just before U+FFFE. The same emoji is given once as a reference and once as UTF-8 bytes.
  XmlDocument fine = XmlDocument::Parse("<a k=\"&#x9;&#10;\">&#x1F600;\xf0\x9f\x98\x80&#xFFFD;<![CDATA[&#0;]]></a>");
  ASSERT_TRUE(fine) << fine.ErrorText();
  EXPECT_EQ(fine.Root().Attribute("k"), "\t\n");
  EXPECT_EQ(fine.Root().Text(), "😀😀\xef\xbf\xbd&#0;");  // CDATA is taken as written
}

TEST(Xml, ReadsUtf16WithAByteOrderMarkAsUtf8) {
  const std::u16string source = u"<t k=\"\u00e9\">\u0418</t>";
  std::string bytes = "\xff\xfe";  // UTF-16 little endian
  for (char16_t ch : source) {
    // Low byte first: U+0418 is written as 18 04. Appending single characters also keeps the zero
    // high byte of the ASCII ones.
    bytes += static_cast<char>(ch & 0xff);
    bytes += static_cast<char>(ch >> 8);
  }
  XmlDocument doc = XmlDocument::Parse(bytes);
  ASSERT_TRUE(doc) << doc.ErrorText();
  EXPECT_EQ(doc.Root().Attribute("k"), "\xc3\xa9");
  EXPECT_EQ(doc.Root().Text(), "\xd0\x98");
}

TEST(Xml, NodesOutliveTheirDocumentAndBytes) {
  XmlNode line;
  {
    std::string bytes = "<body><Line text=\"k\">v</Line></body>";
    XmlDocument doc = XmlDocument::Parse(bytes);
    line = doc.Root().FirstChild("Line");
    // Blanks of the same length overwrite the source, so a node still pointing into it would read
    // spaces.
    bytes.assign(bytes.size(), ' ');
  }
  EXPECT_EQ(line.Attribute("text"), "k");
  EXPECT_EQ(line.Text(), "v");
  // The way up still works, so the node keeps its ancestors alive and not just itself.
  EXPECT_EQ(line.Parent().Name(), "body");
}

TEST(Xml, DeepNestingIsWalkedWithoutRecursion) {
  const int depth = 20000;
  std::string bytes;
  for (int i = 0; i < depth; ++i) bytes += "<d>";
  bytes += "x";
  for (int i = 0; i < depth; ++i) bytes += "</d>";
  XmlDocument doc = XmlDocument::Parse(bytes);
  ASSERT_TRUE(doc) << doc.ErrorText();
  EXPECT_EQ(doc.Root().Text(), "x");
  // The count includes the root, which is itself a "d".
  EXPECT_EQ(doc.Elements("d").size(), static_cast<size_t>(depth));
}

}  // namespace

/*
 * Feeds HTML strings to attributedStringFromHTML and checks the plain text, the attributes of its
 * runs and the error given for malformed bytes. The checks on fonts, links and colours find their
 * run through a visible word, which htmlRunOf turns into a byte offset and htmlRunAt into the run
 * covering it. They therefore don't depend on how many runs the reader makes. Each test parses its
 * own input after the fixture's reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/FontRegistry.h"
#include "platform/testing/Reset.h"
#include "platform/ui/HtmlReader.h"

using namespace platform::graphics;
using platform::ui::attributedStringFromHTML;

namespace {

// The run holding the byte at `offset`.
const AttributedString::Run& htmlRunAt(const AttributedString& text, size_t offset) {
  // Byte position where the current run starts. With runs "Read " and "terms", offset 5 fails 5 <
  // 0 + 5, moves `at` to 5, then passes 5 < 5 + 5 and gives the second run.
  size_t at = 0;
  for (const auto& run : text.runs()) {
    if (offset < at + run.text.size())
      return run;
    at += run.text.size();
  }
  // An offset at or past the end gives the last run, so the text must have at least one run.
  return text.runs().back();
}

// Looks up the first occurrence only, so a test's word must not appear earlier inside another
// word.
const AttributedString::Run& htmlRunOf(const AttributedString& text, const std::string& part) {
  size_t found = text.string().find(part);
  // ASSERT_NE can't be used in a function that returns a value, so a missing part is recorded as a
  // failure and the lookup goes on from offset 0.
  EXPECT_NE(found, std::string::npos) << part;
  return htmlRunAt(text, found == std::string::npos ? 0 : found);
}

}  // namespace

class UiHtmlReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
};

TEST_F(UiHtmlReaderTest, TextComesOutWithWhiteSpaceCollapsedAndParagraphsOnLines) {
  struct Case {
    const char* html;
    const char* text;
  };
  // Paragraph ends separate lines but leave no newline after the last one, while a br between two
  // paragraphs adds an empty line. Non-breaking spaces escape the collapsing. An unknown entity
  // stays as written, whereas &#xD800;, a surrogate and so no character, becomes U+FFFD.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"  lots \n\t of   space  ", "lots of space"},
      {"<p>One</p><p>Two</p>", "One\nTwo"},
      {"<p>\n  One\n</p>\n<p>\n  Two  </p>", "One\nTwo"},
      {"a<br>b<br/>c", "a\nb\nc"},
      {"<p>a</p><br><p>b</p>", "a\n\nb"},
      {"<div>kept <span>inside</span> <table><tr><td>cells</td></tr></table></div>",
       "kept inside cells"},
      {"<html><head><title>T</title><style>body{font-size:20px}</style></head>"
       "<body>shown<script>hidden()</script></body></html>",
       "shown"},
      {"<!DOCTYPE html><!-- a comment --><b>x</b>", "x"},
      {"&lt;tag&gt; &amp; &quot;q&quot; &#65;&#x42; caf&eacute; &copy; &nosuch; &#xD800;",
       "<tag> & \"q\" AB caf\xC3\xA9 \xC2\xA9 &nosuch; \xEF\xBF\xBD"},
      {"a&nbsp;&nbsp;b",
       "a\xC2\xA0\xC2\xA0"
       "b"},
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    auto read = attributedStringFromHTML(c.html);
    // Stops the test before `read` is dereferenced without a value; the cases after a failing one
    // are then not run.
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(read->string(), c.text);
  }
}

TEST_F(UiHtmlReaderTest, ElementsGiveFontsUnderlinesAndLinks) {
  auto read = attributedStringFromHTML(
      "<p>Read <a href=\"https://x.test/t?a=1&amp;b=2\">terms</a>, <b>bold</b> <strong>strong"
      "</strong> <i>it</i> <em>em</em> <u>under</u> <b><i>both</i></b></p>");
  ASSERT_TRUE(read.has_value()) << read.error();
  EXPECT_EQ(read->string(), "Read terms, bold strong it em under both");
  const auto& link = htmlRunOf(*read, "terms");
  EXPECT_EQ(link.attributes.link, "https://x.test/t?a=1&b=2");
  // A link carries only its address: the reader adds neither underline nor colour.
  EXPECT_FALSE(link.attributes.underline);
  EXPECT_FALSE(link.attributes.foregroundColor.has_value());
  // The space before the link is not part of it.
  EXPECT_FALSE(htmlRunAt(*read, read->string().find("terms") - 1).attributes.link);
  // With no style given, text is Lato at 12 points; the bold and italic elements below change the
  // face within that family.
  EXPECT_EQ(htmlRunOf(*read, "Read").attributes.font->postScriptName(), "Lato-Regular");
  EXPECT_EQ(htmlRunOf(*read, "Read").attributes.font->pointSize(), 12);
  EXPECT_EQ(htmlRunOf(*read, "bold").attributes.font->postScriptName(), "Lato-Bold");
  EXPECT_EQ(htmlRunOf(*read, "strong").attributes.font->postScriptName(), "Lato-Bold");
  EXPECT_EQ(htmlRunOf(*read, "it").attributes.font->postScriptName(), "Lato-Italic");
  EXPECT_EQ(htmlRunOf(*read, "em").attributes.font->postScriptName(), "Lato-Italic");
  EXPECT_TRUE(htmlRunOf(*read, "under").attributes.underline);
  EXPECT_EQ(htmlRunOf(*read, "both").attributes.font->postScriptName(), "Lato-BoldItalic");
}

TEST_F(UiHtmlReaderTest, StylesComeFromAttributesAndFromBodyAndIdRules) {
  auto read = attributedStringFromHTML(
      "<html><head><style>/* the page */ body { font-family: 'Liberation Sans', sans-serif; "
      "font-size: 16px } #note { font-size: 10pt; font-weight: 700 } p.other { font-size: 40px }"
      "</style></head><body>Body <span id=\"note\">note</span> "
      "<span style=\"font-family: Lato; font-size: 2em; font-weight: bold\">big</span> "
      "<span style=\"font-size:50%\">half</span> <b style=\"font-weight:normal\">plain</b> "
      "<span style=\"font-family: NoSuchFamily\">fallback</span></body></html>");
  ASSERT_TRUE(read.has_value()) << read.error();
  // The sizes that follow derive from the body's 16px: px and pt both count as points, 2em gives 2
  // * 16 = 32 and 50% gives 8. The p.other rule matches no element here, so its 40px must show up
  // nowhere.
  EXPECT_EQ(read->string(), "Body note big half plain fallback");
  const auto& body = htmlRunOf(*read, "Body").attributes.font;
  EXPECT_EQ(body->postScriptName(), "LiberationSans");
  EXPECT_EQ(body->pointSize(), 16);
  const auto& note = htmlRunOf(*read, "note").attributes.font;
  EXPECT_EQ(note->postScriptName(), "LiberationSans-Bold");
  EXPECT_EQ(note->pointSize(), 10);
  const auto& big = htmlRunOf(*read, "big").attributes.font;
  EXPECT_EQ(big->postScriptName(), "Lato-Bold");
  EXPECT_EQ(big->pointSize(), 32);
  EXPECT_EQ(htmlRunOf(*read, "half").attributes.font->pointSize(), 8);
  // An inline normal weight overrides the bold that the b element would bring.
  EXPECT_EQ(htmlRunOf(*read, "plain").attributes.font->postScriptName(), "LiberationSans");
  // A family that is not installed falls back to the system font at the size in force.
  const auto& fallback = htmlRunOf(*read, "fallback").attributes.font;
  EXPECT_EQ(fallback->familyName(), FontRegistry::shared().systemFont(16).familyName());
  EXPECT_EQ(fallback->pointSize(), 16);
}

TEST_F(UiHtmlReaderTest, ColoursComeFromStylesAndFontElementsAndAreInherited) {
  struct Case {
    std::string html;
    std::optional<Color> expected;
  };
  // Three-digit hex doubles each digit, so #0f0 equals #00ff00. An unreadable colour is ignored
  // rather than turned into black: the text keeps the inherited red, or has no colour at all when
  // nothing is inherited.
  const Case cases[] = {
      {"<span style=\"color: #FF8000\">x</span>", Color(1, 128 / 255.0, 0)},
      {"<span style=\"color:#0f0\">x</span>", Color(0, 1, 0)},
      {"<span style=\"color: rgb(0, 0, 255)\">x</span>", Color(0, 0, 1)},
      {"<span style=\"color: White\">x</span>", Color(1, 1, 1)},
      {"<font color=\"#000080\">x</font>", Color(0, 0, 128 / 255.0)},
      {"<div style=\"color:#ff0000\"><b>x</b></div>", Color(1, 0, 0)},
      {"<div style=\"color:#ff0000\"><span style=\"color: nosuch\">x</span></div>", Color(1, 0, 0)},
      {"<span style=\"color: rgb(0, 0)\">x</span>", std::nullopt},
      {"<span style=\"color: #12345\">x</span>", std::nullopt},
      {"x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    auto read = attributedStringFromHTML(c.html);
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(htmlRunOf(*read, "x").attributes.foregroundColor, c.expected);
  }
}

TEST_F(UiHtmlReaderTest, InvalidUtf8IsRefused) {
  // In order: a lead byte with nothing after it, an overlong encoding of NUL, an encoded
  // surrogate, and a three-byte sequence cut after two bytes.
  for (std::string bad : {std::string("caf\xE9"), std::string("\xC0\x80"),
                          std::string("a\xED\xA0\x80"
                                      "b"),
                          std::string("end\xE2\x82")}) {
    auto read = attributedStringFromHTML(bad);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().domain(), "NSCocoaErrorDomain");
    EXPECT_EQ(read.error().code(), 259);
  }
  // Well-formed two-byte and three-byte sequences pass; the last is the sequence cut short above,
  // now complete.
  EXPECT_TRUE(attributedStringFromHTML("\xD8\xA7\xD9\x82\xD8\xB1\xD8\xA3 \xE2\x82\xAC"));
}

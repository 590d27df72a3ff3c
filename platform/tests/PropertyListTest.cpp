/*
 * Checks PropertyList in both directions, values to XML and XML to values, along with the errors
 * for input that either side refuses. Small helpers build documents around a body, and tables of
 * cases are run through serializeXML(), parse() or both. Comparisons use sameKinds, because a
 * number that comes back equal but as another type would be a failure. The fixture gives each test
 * its own temporary sandbox directory, which the file test writes into.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/Reset.h"
#include "platform/tests/ValueAssertions.h"

using platform::Array;
using platform::Data;
using platform::Date;
using platform::Dictionary;
using platform::PropertyList;
using platform::Value;
using platform::testing::sameKinds;

namespace {

platform::Result<Value> parseText(const std::string& xml) {
  return PropertyList::parse(Data::fromString(xml));
}

// Supplies the XML declaration and the plist element, so a case that uses it can be refused only
// because of its body.
std::string document(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body +
         "\n</plist>\n";
}

// Opens all arrays before closing any, so a depth of 2 gives two arrays, one inside the other.
std::string nested(size_t depth) {
  std::string s;
  for (size_t i = 0; i < depth; ++i)
    s += "<array>";
  for (size_t i = 0; i < depth; ++i)
    s += "</array>";
  return s;
}

class PropertyListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory has to exist before it becomes the sandbox root, and its path is kept so that
    // TearDown can delete the whole tree.
    root_ = platform::files::makeTemporaryDirectory("plist-test");
    platform::Sandbox::setRoot(root_);
    platform::testing::resetAll();
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path root_;
};

TEST_F(PropertyListTest, RoundTripsKeepKinds) {
  Data allBytes;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never reach the end.
  for (int i = 0; i < 256; ++i)
    allBytes.append(static_cast<uint8_t>(i));
  // Values at the edges of what the format can carry. 1 << 63 is one more than the largest
  // int64_t, so it survives only as unsigned, and 1.0 must not come back as an integer. XML
  // readers turn a literal CR LF into a single LF, so the carriage returns in the text and in the
  // key survive only if the writer escapes them.
  const Value cases[] = {
      Value(0),
      Value(-1),
      Value(std::numeric_limits<int64_t>::min()),
      Value(std::numeric_limits<int64_t>::max()),
      Value(uint64_t{1} << 63),
      Value(std::numeric_limits<uint64_t>::max()),
      Value(1.0),
      Value(-0.0),
      Value(0.1),
      Value(1e300),
      Value(-2.5e-308),
      Value(std::numeric_limits<double>::infinity()),
      Value(-std::numeric_limits<double>::infinity()),
      Value(std::nan("")),
      Value(true),
      Value(false),
      Value(""),
      Value("  spaced  "),
      Value("<&>\"' \t tab, \r\n crlf, \n lf, \x01 control, \xC3\xA9 accent"),
      Value("]]> looks like a CDATA end"),
      Value(Date(1709210096)),
      Value(Date(-2203891200)),   // 1900-03-01
      Value(Date(-62135596800)),  // 0001-01-01
      Value(Data{}),
      Value(allBytes),
      Value(Array{}),
      Value(Dictionary{}),
      Value(Dictionary{
          {"zeta", Value(1)},
          {"alpha", Value(Array{Value(1.0), Value(true), Value(Data{0xFE}), Value(Array{})})},
          {"", Value("empty key")},
          {"k\r\ney <&>", Value(Dictionary{{"inner", Value(uint64_t{1} << 63)}})},
          {"mid", Value(Date(0))},
      }),
  };
  for (const Value& v : cases) {
    SCOPED_TRACE(v.description());
    auto xml = PropertyList::serializeXML(v);
    ASSERT_TRUE(xml) << xml.error();
    auto back = PropertyList::parse(*xml);
    // The XML is printed on failure, which tells a fault in writing from one in reading.
    ASSERT_TRUE(back) << back.error() << "\n" << xml->toString();
    EXPECT_TRUE(sameKinds(*back, v)) << xml->toString();
  }
}

TEST_F(PropertyListTest, WritesTheDocumentForm) {
  // "b" is placed before "a" and must be written first: the keys keep their insertion order and
  // are not sorted.
  Value v(
      Dictionary{{"b", Value(1)},
                 {"a", Value(Array{Value(2.5), Value(false), Value(Date(1709210096)),
                                   Value(Data{0, 1, 2, 0xFE, 0xFF}), Value(uint64_t{1} << 63)})}});
  auto xml = PropertyList::serializeXML(v);
  ASSERT_TRUE(xml);
  // Compares the text exactly, down to tabs, the space in the false element and the final newline.
  // The bytes 0, 1, 2, 0xFE, 0xFF encode to AAEC/v8=, with one padding sign because five bytes
  // leave a group of two.
  EXPECT_EQ(xml->toString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<plist version=\"1.0\">\n"
            "\t<dict>\n"
            "\t\t<key>b</key>\n"
            "\t\t<integer>1</integer>\n"
            "\t\t<key>a</key>\n"
            "\t\t<array>\n"
            "\t\t\t<real>2.5</real>\n"
            "\t\t\t<false />\n"
            "\t\t\t<date>2024-02-29T12:34:56Z</date>\n"
            "\t\t\t<data>AAEC/v8=</data>\n"
            "\t\t\t<integer>9223372036854775808</integer>\n"
            "\t\t</array>\n"
            "\t</dict>\n"
            "</plist>\n");
}

TEST_F(PropertyListTest, ReadsDocumentsWrittenElsewhere) {
  // Gathers forms that the writer test above does not produce: a document type, a comment, CDATA,
  // spaces around an integer, a leading plus sign and base64 broken over lines. The key "name"
  // occurs twice.
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"http://example.com/p.dtd\">\n"
      "<plist version=\"1.0\">\n"
      "<!-- settings -->\n"
      "<dict>\n"
      "  <key>name</key><string>a &amp; b &#x263A;</string>\n"
      "  <key>cdata</key><string><![CDATA[<raw>]]></string>\n"
      "  <key>empty</key><string/>\n"
      "  <key>negative</key><integer> -42 </integer>\n"
      "  <key>plus</key><integer>+7</integer>\n"
      "  <key>real</key><real>3</real>\n"
      "  <key>infinity</key><real>+infinity</real>\n"
      "  <key>wrapped</key><data>\n\t\tAAEC\n\t\t/v8=\n\t</data>\n"
      "  <key>yes</key><true/>\n"
      "  <key>name</key><string>replaced</string>\n"
      "</dict>\n"
      "</plist>\n";
  auto v = parseText(xml);
  ASSERT_TRUE(v) << v.error();
  // The later "name" replaces the earlier one. The real written as 3 must still be a double, since
  // the element decides the type and not the look of the digits.
  Value expected(Dictionary{
      {"name", Value("replaced")},
      {"cdata", Value("<raw>")},
      {"empty", Value("")},
      {"negative", Value(-42)},
      {"plus", Value(7)},
      {"real", Value(3.0)},
      {"infinity", Value(std::numeric_limits<double>::infinity())},
      {"wrapped", Value(Data{0, 1, 2, 0xFE, 0xFF})},
      {"yes", Value(true)},
  });
  EXPECT_TRUE(sameKinds(*v, expected));
  // The first "name" was overwritten above, so its entities are checked here on their own: U+263A
  // becomes the three UTF-8 bytes E2 98 BA.
  EXPECT_EQ(*parseText(document("<string>a &amp; b &#x263A;</string>")),
            Value("a & b \xE2\x98\xBA"));
}

TEST_F(PropertyListTest, DatesAreWholeSecondsInUtc) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Fractions are rounded down, not towards zero: 1.7 becomes second 1, but -0.5 becomes second
  // -1, which is 23:59:59 on the last day of 1969. The last row is the final second of year 9999,
  // the latest that can be written.
  const Case cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {1.7, "1970-01-01T00:00:01Z"},
      {-0.5, "1969-12-31T23:59:59Z"},
      {951782400, "2000-02-29T00:00:00Z"},
      {253402300799, "9999-12-31T23:59:59Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto xml = PropertyList::serializeXML(Value(Date(c.seconds)));
    ASSERT_TRUE(xml);
    EXPECT_NE(xml->toString().find(std::string("<date>") + c.text + "</date>"), std::string::npos)
        << xml->toString();
    auto back = parseText(document(std::string("<date>") + c.text + "</date>"));
    ASSERT_TRUE(back) << back.error();
    // The fraction is lost in writing, so the date read back equals the floor of the original.
    EXPECT_EQ(back->asDate(), Date(std::floor(c.seconds)));
  }
}

TEST_F(PropertyListTest, InvalidDocumentsAreRefused) {
  // Each entry breaks one rule of structure or of a value's text. The two long integers are just
  // out of range: 2^64 is one above the largest uint64_t, and the negative one is one below the
  // smallest int64_t. 29 February 2023 is refused because that year is not a leap year, so dates
  // are checked against the calendar and not only by pattern.
  const std::string cases[] = {
      "",
      "not xml",
      "<plist><dict></plist>",
      "<dict/>",
      "<plist version=\"1.0\"></plist>",
      document("<string>a</string><string>b</string>"),
      document("text <string>a</string>"),
      document("<dict><key>a</key></dict>"),
      document("<dict><string>a</string><string>b</string></dict>"),
      document("<dict><key>a</key><key>b</key></dict>"),
      document("<array><key>a</key></array>"),
      document("<integer>18446744073709551616</integer>"),
      document("<integer>-9223372036854775809</integer>"),
      document("<integer>12abc</integer>"),
      document("<integer></integer>"),
      document("<integer>1.5</integer>"),
      document("<real>1.5x</real>"),
      document("<real></real>"),
      document("<real>+-1</real>"),
      document("<date>2023-02-29T00:00:00Z</date>"),
      document("<date>2023-01-01 00:00:00Z</date>"),
      document("<date>2023-01-01T24:00:00Z</date>"),
      document("<date>2023-01-01T00:00:00+01:00</date>"),
      document("<data>AA=A</data>"),
      document("<data>A</data>"),
      document("<data>AAEC/v8</data>"),  // padding is part of the encoding
      document("<data>AA*A</data>"),
      document("<string><b>bold</b></string>"),
      document("<set/>"),
      document(nested(PropertyList::MaximumDepth + 1)),
  };
  // The deepest nesting allowed must be read. With the last case above, one level deeper, this
  // fixes the limit exactly.
  EXPECT_TRUE(parseText(document(nested(PropertyList::MaximumDepth))));
  for (const std::string& xml : cases) {
    SCOPED_TRACE(xml);
    auto v = parseText(xml);
    ASSERT_FALSE(v) << v->description();
    EXPECT_EQ(v.error().domain(), "NSCocoaErrorDomain");
    // Every refusal gives the same code, whether the XML is malformed or only its content is
    // wrong.
    EXPECT_EQ(v.error().code(), PropertyList::ReadCorruptError);
    EXPECT_FALSE(v.error().localizedDescription().empty());
  }
}

TEST_F(PropertyListTest, ValuesWithoutPlistFormAreRefused) {
  // Stands for an arbitrary object held in a Value, for which a property list has no element.
  struct Marker : platform::Object {};
  // One unsuitable member is enough to refuse the whole value, however deep it sits, as with the
  // null two dictionaries down. The date is one second past the last one accepted above. The
  // strings with a NUL are built with an explicit length, since the constructor would otherwise
  // stop at that character.
  const Value cases[] = {
      Value(),
      Value::null(),
      Value(std::make_shared<Marker>()),
      Value(Array{Value(1), Value::null()}),
      Value(Array{Value()}),
      Value(Dictionary{{"a", Value(Dictionary{{"b", Value::null()}})}}),
      Value(Date(253402300800.0)),  // year 10000
      Value(Date(std::nan(""))),
      Value(std::string("nul\0inside", 10)),
      Value(Dictionary{{std::string("k\0", 2), Value(1)}}),
  };
  for (const Value& v : cases) {
    SCOPED_TRACE(v.description());
    auto xml = PropertyList::serializeXML(v);
    ASSERT_FALSE(xml) << xml->toString();
    EXPECT_EQ(xml.error().domain(), "NSCocoaErrorDomain");
    EXPECT_EQ(xml.error().code(), PropertyList::WriteInvalidError);
  }
}

TEST_F(PropertyListTest, ParseFileReadsAndReportsMissingFiles) {
  auto path = platform::Sandbox::documents() / "table.plist";
  Value v(Dictionary{{"unit", Value(0xF0A0)}});
  ASSERT_TRUE(platform::files::writeFileAtomically(path, *PropertyList::serializeXML(v)));
  auto read = PropertyList::parseFile(path);
  ASSERT_TRUE(read) << read.error();
  EXPECT_TRUE(sameKinds(*read, v));

  auto missing = PropertyList::parseFile(platform::Sandbox::documents() / "missing.plist");
  ASSERT_FALSE(missing);
  // A missing file keeps the file system's own domain and code, so a caller can tell it from a
  // file that exists but cannot be parsed.
  EXPECT_EQ(missing.error().domain(), platform::FileErrorDomain);
  EXPECT_EQ(missing.error().code(), ENOENT);
}

}  // namespace

// The bundle file loader, the country record and the country file.
#include "base/FileLoader.h"
#include "logging/CrashReporter.h"
#include "platform/foundation/Json.h"
#include "region/Country.h"
#include "region/CountryConfiguration.h"
#include "tests/RegionTestSupport.h"

namespace apptest {
namespace {

using platform::Value;
using namespace vantaline;

// The tests lean on which files exist here: "Table" only as JSON and "Menu" only as a property
// list, each with an array at its root. Writing a Table.plist as well would turn the missing-path
// case in ItsTwoFailures into a decoding case.
class FileLoaderTest : public RegionTest {
 protected:
  void SetUp() override {
    RegionTest::SetUp();
    write("Table.json", R"([{"a": 1}])");
    write("Menu.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array><dict><key>id</key><string>HOME</string></dict></array></plist>)");
  }
};

TEST_F(FileLoaderTest, LoadsWithTheDecoderGiven) {
  auto json = FileLoader::load<Value>("Table", FileType::json, JSONDecoder());
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)[0]["a"], Value(1));
  auto plist = FileLoader::load<std::vector<Value>>("Menu", FileType::plist, PropertyListDecoder());
  ASSERT_TRUE(plist);
  EXPECT_EQ((*plist)[0]["id"], Value("HOME"));
}

// A load fails in one of two ways: no file with that name and extension, or a file that is found
// but that the decoder can't turn into the requested type.
TEST_F(FileLoaderTest, ItsTwoFailures) {
  struct Case {
    const char* name;
    FileType type;
    bool plistDecoder;
    FileLoader::FileLoaderError::Kind kind;
  };
  using Kind = FileLoader::FileLoaderError::Kind;
  // The file type and the decoder are chosen separately, so a row can find its file and still
  // fail. {"Table", json, true} opens Table.json and hands its text to the property list decoder.
  const Case cases[] = {
      {"Table", FileType::plist, true, Kind::filePathError},  // exists with another extension
      {"Nothing", FileType::json, false, Kind::filePathError},
      {"Table", FileType::json, true, Kind::dataLoadingORConversionError},  // JSON as plist
      {"Menu", FileType::plist, false, Kind::dataLoadingORConversionError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const JSONDecoder json;
    const PropertyListDecoder plist;
    // The cast gives both branches of the conditional the common base type. Without it the two
    // decoder classes have no shared type and the expression does not compile.
    auto loaded = FileLoader::load<Value>(
        c.name, c.type, c.plistDecoder ? static_cast<const commonDecoderInterface&>(plist) : json);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().kind, c.kind);
    // The path message is fixed and compared whole. The conversion message ends in a reason that
    // varies with the decoder, so only its start is checked: rfind with position 0 returns 0 only
    // for a prefix.
    if (c.kind == Kind::filePathError)
      EXPECT_EQ(loaded.error().message, "File path not exist.");
    else
      EXPECT_EQ(loaded.error().message.rfind("File when conversion. Reason: ", 0), 0u)
          << loaded.error().message;
  }
  // Content of another type than the one asked for.
  auto wrongType = FileLoader::load<std::vector<Country>>("Table", FileType::json, JSONDecoder());
  // Table.json is valid JSON, so this failure comes from the content: its one object has just the
  // key "a", and the message names "RegionName" as the key that was not found.
  ASSERT_FALSE(wrongType);
  EXPECT_EQ(wrongType.error().message,
            "File when conversion. Reason: The data couldn't be read because it is missing. (key "
            "\"RegionName\")");
}

// The match is case-sensitive, and an unknown extension gives nullopt instead of a default type.
TEST_F(FileLoaderTest, FileTypesByTheirExactExtension) {
  EXPECT_EQ(fileType("plist"), FileType::plist);
  EXPECT_EQ(fileType("json"), FileType::json);
  EXPECT_EQ(fileType("PLIST"), std::nullopt);
  EXPECT_EQ(fileType("txt"), std::nullopt);
  EXPECT_EQ(rawValue(FileType::xls), "xls");
}

TEST_F(FileLoaderTest, ACountryHasEveryKeyOfItsExactKind) {
  const std::string complete =
      R"({"RegionName": "Europe", "RegionCode": "EU", "CountryName": "n", "CountryCode": "DE",
          "Enabled": true, "FullOffline": false, "States": []})";
  auto parsed = platform::Json::parse(complete);
  auto decoded = Country::decode(*parsed);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->countryCode, "DE");
  // Encoding must give back every key with the same kind of value, so a field added to decoding
  // alone or encoding alone breaks this equality.
  EXPECT_EQ(decoded->encode(), *parsed);
  // Each variant departs from the complete record in one way: FullOffline is left out, Enabled is
  // the number 1 instead of a boolean, or States holds a number beside a string. None is coerced
  // or filled with a default.
  for (const char* broken :
       {R"({"RegionName": "Europe", "RegionCode": "EU", "CountryName": "n", "CountryCode": "DE",
            "Enabled": true, "States": []})",
        R"({"RegionName": "Europe", "RegionCode": "EU", "CountryName": "n", "CountryCode": "DE",
            "Enabled": 1, "FullOffline": false, "States": []})",
        R"({"RegionName": "Europe", "RegionCode": "EU", "CountryName": "n", "CountryCode": "DE",
            "Enabled": true, "FullOffline": false, "States": ["BY", 2]})"})
    EXPECT_FALSE(Country::decode(*platform::Json::parse(broken))) << broken;
  auto wrapped = CountryConfiguration::decode(
      *platform::Json::parse(std::string(R"({"countryList": [)") + complete + "]}"));
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(wrapped->countryList.size(), 1u);
}

// A label is looked up under the lowercased country and state codes: "CA" with "ON" reads
// state_name_ca_on and gives "Ontario", while KEY keeps the code as stored.
TEST_F(FileLoaderTest, StatePickerEntries) {
  writeStrings("en-US", R"({"state_name_ca_on": "Ontario", "state_name_ca_qc": "Quebec",
                            "def_others": "Others", "state_name_us_ny": "New York"})");
  const Country canada{"North America", "NA", "n", "CA", true, false, {"ON", "QC"}};
  const auto items = canada.stateSelectionItems();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 3u);
  // The states keep their stored order, and Canada's extra entry comes last, labelled from
  // def_others.
  const std::vector<std::pair<std::string, std::string>> expected{
      {"Ontario", "ON"}, {"Quebec", "QC"}, {"Others", "OTHER"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*items)[i]["LABEL"], Value(expected[i].first));
    EXPECT_EQ((*items)[i]["KEY"], Value(expected[i].second));
  }
  const Country us{"North America", "NA", "n", "US", true, false, {"NY"}};
  ASSERT_EQ(us.stateSelectionItems()->size(), 1u);  // no "OTHER"
  // Without states the result is no list at all, which callers must tell apart from an empty one.
  const Country germany{"Europe", "EU", "n", "DE", true, false, {}};
  EXPECT_EQ(germany.stateSelectionItems(), std::nullopt);
}

TEST_F(FileLoaderTest, AnUnreadableCountryFileIsAnEmptyListAndOneCrashRecord) {
  // The second record has "true" as a string. That one bad entry empties the whole list, including
  // the valid US record before it.
  writeCountries({country("US", "NA"), R"({"RegionName": "R", "RegionCode": "EU",
      "CountryName": "n", "CountryCode": "DE", "Enabled": "true", "FullOffline": false,
      "States": []})"});
  EXPECT_TRUE(CountryConfiguration().countryList.empty());
  EXPECT_EQ(CrashReporter::shared().recordedErrors().size(), 1u);

  // The count runs on from the step above, so a total still at 1 means this construction recorded
  // nothing.
  std::filesystem::remove(resources_ / "Country.json");
  EXPECT_TRUE(CountryConfiguration().countryList.empty());
  EXPECT_EQ(CrashReporter::shared().recordedErrors().size(), 1u);  // a missing file is no error

  // Each construction reads the file afresh, so the new content shows without any reset.
  writeCountries({country("US", "NA"), country("DE", "EU")});
  const auto list = CountryConfiguration().countryList;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].countryCode, "DE");  // file order
}

}  // namespace
}  // namespace apptest

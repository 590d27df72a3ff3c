// The user's text of a failed answer: the error-code table of the bundle and its fallbacks; and
// the shipped table, whose keys every shipped language must have.
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "tests/RegionTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::localizedErrorMessage;

class ErrorMessageTest : public RegionTest {
 protected:
  void SetUp() override {
    RegionTest::SetUp();
    // The two texts differ, so a case shows whether the code's own text or the general one was
    // chosen.
    writeStrings("en-US", R"({"def_something_went_wrong": "Something went wrong.",
                              "def_bad_password": "Wrong password."})");
  }
  // The body goes in unescaped, so a test can also write entries whose value is not a string.
  void writeCodes(const std::string& dictionaryBody) {
    write("ErrorCodes.plist",
          R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + dictionaryBody +
              "</dict></plist>");
  }
};

TEST_F(ErrorMessageTest, AFailedAnswerIsToldByItsCodeElseByTheGeneralText) {
  // EMPTY is a known code without a text key, which must end at the general text just as an
  // unknown code does.
  writeCodes(
      "<key>INVALID_GRANT</key><string>def_bad_password</string>"
      "<key>EMPTY</key><string></string>");
  struct Case {
    Dictionary response;
    std::optional<std::string> text;
  };
  // "invalid_grant" finds INVALID_GRANT whatever its case, then def_bad_password, then "Wrong
  // password.". A code that is a number, or no code at all, gives the general text. The last three
  // answers carry a known code but no boolean false under "success", the number 0 included, so
  // there is no text.
  for (const Case& c : std::vector<Case>{
           {Dictionary{{"success", false}, {"errorCode", "invalid_grant"}}, "Wrong password."},
           {Dictionary{{"success", false}, {"errorCode", "OTHER"}}, "Something went wrong."},
           {Dictionary{{"success", false}, {"errorCode", "EMPTY"}}, "Something went wrong."},
           {Dictionary{{"success", false}, {"errorCode", 7}}, "Something went wrong."},
           {Dictionary{{"success", false}, {"message", "timed out"}}, "Something went wrong."},
           {Dictionary{{"success", true}, {"errorCode", "INVALID_GRANT"}}, std::nullopt},
           {Dictionary{{"success", 0}, {"errorCode", "INVALID_GRANT"}}, std::nullopt},
           {Dictionary{{"errorCode", "INVALID_GRANT"}}, std::nullopt},
       }) {
    SCOPED_TRACE(Value(c.response).description());
    EXPECT_EQ(localizedErrorMessage(c.response), c.text);
  }
}

TEST_F(ErrorMessageTest, ATableThatIsMissingOrNotAllTextsCountsAsEmpty) {
  // No table has been written yet, so this is the missing file.
  EXPECT_TRUE(vantaline::CloudDataManager::loadErrorCodes().empty());
  // One integer discards the whole table, the good entry A included.
  writeCodes("<key>A</key><string>def_a</string><key>B</key><integer>1</integer>");
  EXPECT_TRUE(vantaline::CloudDataManager::loadErrorCodes().empty());
  write("ErrorCodes.plist", "not a property list");
  EXPECT_TRUE(vantaline::CloudDataManager::loadErrorCodes().empty());
  // A good table loads after three empty results, so an earlier failure must not be remembered.
  writeCodes("<key>A</key><string>def_a</string>");
  EXPECT_EQ(vantaline::CloudDataManager::loadErrorCodes(),
            (std::map<std::string, std::string>{{"A", "def_a"}}));
}

TEST_F(ErrorMessageTest, EveryShippedLanguageHasTheTextsOfTheShippedTable) {
  // Turns from the test's own resources to the shipped ones.
  platform::Bundle::setResourceRoot({});
  auto codes = vantaline::CloudDataManager::loadErrorCodes();
  // With an empty table the key loop below would pass without checking anything.
  ASSERT_FALSE(codes.empty());
  for (const std::string language : {"en-US", "de-DE", "ar", "ja"}) {
    SCOPED_TRACE(language);
    auto path =
        platform::Bundle::main().pathForResource("Localizable", "json", language + ".lproj");
    ASSERT_TRUE(path);
    auto table = platform::Json::parse(platform::files::readText(*path).value());
    ASSERT_TRUE(table && table->isDictionary());
    // The general text is a fallback that no code need name, so it is checked apart from the
    // table.
    EXPECT_TRUE(table->contains("def_something_went_wrong"));
    for (const auto& [code, key] : codes)
      EXPECT_TRUE(table->contains(key)) << code << " -> " << key;
  }
}

}  // namespace
}  // namespace apptest

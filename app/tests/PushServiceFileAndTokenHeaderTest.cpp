// The region's push-messaging file section and the consent token's header: a "PROD" map of
// texts gives its "FILE" (empty without one), any other shape stops the app as a defect of the
// shipped files, the built-in default names no file; the header encodes "typ" then "alg" and
// nothing else, and a token's first part is that header.
#include <gtest/gtest.h>

#include <string>

#include "network/JwtTokenEncoder.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "region/RegionSettings.h"

namespace apptest::pushservicefileandtokenheader {
namespace {

using vantaline::JwtTokenEncoder;
using vantaline::RegionAWSConfiguration;

platform::Dictionary object(const std::string& json) {
  auto parsed = platform::Json::parse(json);
  return parsed && parsed->asDictionary() ? *parsed->asDictionary() : platform::Dictionary();
}

TEST(PushServiceFileTest, AProductionMapOfTextsNamesTheFile) {
  struct Case {
    const char* section;
    const char* file;
  };
  const Case cases[] = {
      {R"({"PROD": {"FILE": "push-na"}})", "push-na"},
      {R"({"PROD": {}})", ""},
      {R"({"PROD": {"OTHER": "x"}, "DEV": {"FILE": "dev"}})", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RegionAWSConfiguration(object(c.section)).file, c.file) << c.section;
  EXPECT_EQ(RegionAWSConfiguration::defaultConfiguration().file, "");
}

TEST(PushServiceFileDeathTest, AnyOtherShapeStopsTheApp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* section : {R"({})", R"({"DEV": {"FILE": "x"}})", R"({"PROD": {"FILE": 5}})",
                              R"({"PROD": "push-na"})", R"({"PROD": ["push-na"]})"})
    EXPECT_DEATH(RegionAWSConfiguration{object(section)}, "Expected AWS file configuration")
        << section;
}

TEST(ConsentTokenHeaderTest, TheHeaderEncodesTypThenAlgAndNothingElse) {
  struct Case {
    JwtTokenEncoder::Header header;
    const char* json;
  };
  const Case cases[] = {
      {{"JWT", "HS256"}, R"({"typ":"JWT","alg":"HS256"})"},
      {{"", ""}, R"({"typ":"","alg":""})"},
      {{"a\"b", "é"}, R"({"typ":"a\"b","alg":"é"})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::Json::serialize(c.header.encoded()).value_or(""), c.json);

  const auto token = JwtTokenEncoder::makeToken("a@b.c", "key", 1700000000);
  ASSERT_TRUE(token);
  const auto header = platform::Base64::decodeURL(token->substr(0, token->find('.')));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->toString(), R"({"typ":"JWT","alg":"HS256"})");
}

}  // namespace
}  // namespace apptest::pushservicefileandtokenheader

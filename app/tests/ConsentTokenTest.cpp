// The consent token: a compact HS256 token over {"typ","alg"} and {"sub","iat"}, signed with the
// run-time key as the bytes of its text; no key, no token.
#include <algorithm>

#include "network/JwtTokenEncoder.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "tests/RegionTestSupport.h"

namespace apptest {
namespace {

using vantaline::JwtTokenEncoder;

constexpr const char* kConsentKey = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFG";
constexpr const char* kConsentToken =
    "eyJ0eXAiOiJKV1QiLCJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJhQGIuYyIsImlhdCI6MTcwMDAwMDAwMH0."
    "aC6BZ1lHZUGeK1y8TTzbuzVSMKPtXmyy4gfpHCDp20k";

class ConsentTokenTest : public RegionTest {
 protected:
  // Three quarters tell cutting from rounding: at 1700000000.75 a rounded time would be 1700000001
  // and the token would differ.
  void vclockAdvanceFraction() { clock_->clock().runFor(0.75); }
};

TEST_F(ConsentTokenTest, TheTokenIsSignedWithTheConfiguredKeyAtTheClocksSecond) {
  EXPECT_EQ(JwtTokenEncoder::makeToken("a@b.c", kConsentKey, 1700000000).value_or(""),
            kConsentToken);

  auto log = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(log);
  auto missing = JwtTokenEncoder::makeToken("a@b.c");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().domain(), JwtTokenEncoder::errorDomain);
  EXPECT_EQ(missing.error().code(), JwtTokenEncoder::missingKeyCode);

  // The key is written after the failed call, so the same process must find it on the next one.
  ASSERT_TRUE(platform::files::writeTextAtomically(
      platform::Sandbox::library() / "vantaline.settings",
      std::string("CONSENT_SIGNING_KEY = ") + kConsentKey + "\n"));
  // Issued at the clock's whole second (the virtual clock starts at 1700000000).
  vclockAdvanceFraction();
  EXPECT_EQ(JwtTokenEncoder::makeToken("a@b.c").value_or(""), kConsentToken);
  EXPECT_FALSE(log->contains(kConsentKey));
  EXPECT_FALSE(log->contains("aC6BZ1lHZUGeK1y8TTzbuzVSMKPtXmyy4gfpHCDp20k"));
  platform::Log::removeSink(log);
}

TEST_F(ConsentTokenTest, TheKeyIsItsTextAndEverySubjectGivesATokenWithoutPadding) {
  // G and H differ only in the two bits that Base64 decoding of 43 characters drops (258 bits for
  // 256), so a decoded key could sign alike; the text cannot.
  std::string otherKey = kConsentKey;
  otherKey.back() = 'H';
  const auto token = JwtTokenEncoder::makeToken("a@b.c", otherKey, 1700000000).value();
  EXPECT_EQ(token.substr(0, token.rfind('.')),
            std::string(kConsentToken).substr(0, std::string(kConsentToken).rfind('.')));
  EXPECT_NE(token, kConsentToken);

  const auto empty = JwtTokenEncoder::makeToken("", kConsentKey, 1700000000).value();
  EXPECT_EQ(std::count(empty.begin(), empty.end(), '.'), 2);
  EXPECT_EQ(empty.find_first_of("=+/"), std::string::npos);
  // Takes what stands between the two dots: in "aa.bbb.c" they are at 2 and 6, so 3 characters
  // from 3.
  const auto payload = empty.substr(empty.find('.') + 1, empty.rfind('.') - empty.find('.') - 1);
  EXPECT_EQ(platform::Base64::decodeURL(payload)->toString(), R"({"sub":"","iat":1700000000})");
  EXPECT_FALSE(JwtTokenEncoder::makeToken("a@b.c", "", 1700000000));
}

}  // namespace
}  // namespace apptest

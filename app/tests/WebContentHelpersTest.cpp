// The web-view helpers of the HTML fragment pages: the wrapped page, and the style sheet and
// replacement that apply on system major version 13 only.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ecg/reading/WebContentHelpers.h"
#include "platform/app/Device.h"
#include "platform/testing/Reset.h"
#include "platform/ui/WebView.h"

namespace apptest::webcontenthelperstest {
namespace {

// The system name and version set by a test are shared platform state, so they are reset after
// each test and cannot reach the next.
class WebContentHelpersTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::testing::resetAll(); }
};

// The number comes from the first non-empty part between dots: "..13.1" gives 13, and
// "6.1.0-18-amd64" gives 6 because its first part is just "6". A sign is accepted but needs digits
// after it. If that part is no number there is no result; "beta.13" does not fall through to 13.
TEST_F(WebContentHelpersTest, TheMajorVersionIsTheFirstPartAsAWholeNumber) {
  struct Case {
    const char* version;
    std::optional<long long> major;
  };
  const std::vector<Case> cases{
      {"13.4.1", 13},        {"13", 13},         {"..13.1", 13},
      {"+13.0", 13},         {"-2.0", -2},       {"14.0", 14},
      {"6.1.0-18-amd64", 6}, {"", std::nullopt}, {"beta.13", std::nullopt},
      {"+", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(vantaline::majorSystemVersion(c.version), c.major);
  }
}

TEST_F(WebContentHelpersTest, ThePageWrapsTheFragmentAndSystem13GetsTheStyles) {
  auto web = std::make_shared<platform::ui::WebView>();
  vantaline::loadHTMLBody(*web, "<p>Hi</p>", std::string("https://example.com/"));
  EXPECT_EQ(web->lastHTML(),
            "<html><header><meta name='viewport' content='width=device-width, initial-scale=1.0, "
            "maximum-scale=1.0, minimum-scale=1.0, user-scalable=no'></header><body><p>Hi</p>"
            "</body></html>");

  // Version 14 comes first on the same view, so the empty script list proves that nothing was run
  // before the switch to 13.
  platform::Device::setSystem(std::pair<std::string, std::string>("iOS", "14.2"));
  vantaline::neutraliseDataDetectorStyles(*web);
  EXPECT_TRUE(web->evaluatedScripts().empty());
  EXPECT_EQ(vantaline::replacingOccurrencesOnIOS13("a-b-c", "-", "+"), "a-b-c");

  platform::Device::setSystem(std::pair<std::string, std::string>("iOS", "13.7"));
  vantaline::neutraliseDataDetectorStyles(*web);
  ASSERT_EQ(web->evaluatedScripts().size(), 1u);
  const std::string& script = web->evaluatedScripts().front();
  // rfind with position 0 can only match at the start, so a result of 0 means the script begins
  // with this text.
  EXPECT_EQ(script.rfind("var style = document.createElement('style'); style.innerHTML = '"
                         "*[x-apple-data-detectors],  /* iOS */     .x-gmail-data-detectors,",
                         0),
            0u);
  EXPECT_NE(script.find("line-height: inherit !important;     }'; document.head.appendChild"),
            std::string::npos);
  EXPECT_EQ(vantaline::replacingOccurrencesOnIOS13("a-b-c", "-", "+"), "a+b+c");
  // Matches are taken from the left and do not overlap: the first two letters become "b" and the
  // third remains, giving "ba" and not "ab".
  EXPECT_EQ(vantaline::replacingOccurrencesOnIOS13("aaa", "aa", "b"), "ba");
}

}  // namespace
}  // namespace apptest::webcontenthelperstest

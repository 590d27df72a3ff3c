// The AFib learn-more address in the launched app (virtual clock): the region's page with its
// time stamp for a US user, a fresh stamp on every read, the single-blank address for a stored
// text that is no URL; and the learn-more list's rows: keys 1 to 5 in icon order, other keys and
// malformed messages skipped, a second build appending again.
#include <gtest/gtest.h>

#include <string>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "tests/VitalsTestSupport.h"
#include "vitals/bloodpressure/afib/AfibLearnMoreViewModel.h"

namespace apptest {
namespace {

using vantaline::AfibLearnMoreViewModel;
using vantaline::LearnMoreViewModel;

class AfibLearnMoreViewModelsTest : public VitalsAppTest {
 protected:
  void usePage(const std::string& address) {
    useRegion([&](platform::Dictionary& c) {
      platform::Dictionary support = *c.get("APP_SUPPORT_CONFIGURATION").asDictionary();
      support.set("AFIB_LEARN_MORE_URL",
                  platform::Value(platform::Dictionary{{"PROD", platform::Value(address)}}));
      c.set("APP_SUPPORT_CONFIGURATION", support);
    });
  }
  static std::string stamp() {
    return "timestamp=" +
           std::to_string(static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970));
  }
};

TEST_F(AfibLearnMoreViewModelsTest, TheAddressCarriesAFreshStampAndFallsBackToABlank) {
  usePage("https://afib.example/APP_LOCALE/learn");
  AfibLearnMoreViewModel model;
  auto expectPage = [&](const std::string& address) {
    EXPECT_EQ(address.rfind("https://afib.example/en", 0), 0u) << address;
    const std::string end = stamp();
    ASSERT_GE(address.size(), end.size());
    EXPECT_EQ(address.substr(address.size() - end.size()), end) << address;
  };
  expectPage(model.learnMoreURL());
  auto* clock = platform::Clock::source().asVirtualClock();
  clock->setWallTime(platform::Clock::now().addingTimeInterval(5));
  expectPage(model.learnMoreURL());
  usePage("not an address");
  EXPECT_EQ(model.learnMoreURL(), " ");
}

TEST_F(AfibLearnMoreViewModelsTest, RowsFollowTheKeysAndAppend) {
  LearnMoreViewModel model;
  for (int64_t key = 0; key <= 6; ++key)
    model.learnMoreOnboardingMessages.push_back(
        {{"key", platform::Value(key)}, {"msg", platform::Value("row " + std::to_string(key))}});
  model.learnMoreOnboardingMessages.push_back({{"key", platform::Value("2")}});
  model.learnMoreOnboardingMessages.push_back({{"msg", platform::Value("no key")}});
  model.buildAttributes();
  ASSERT_EQ(model.learnMoreOnboardingAttributes.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(model.learnMoreOnboardingAttributes[i].imageName,
              model.learnMoreOnboardingIconsNames[i]);
    EXPECT_EQ(model.learnMoreOnboardingAttributes[i].attributeDetail,
              "row " + std::to_string(i + 1));
  }
  model.buildAttributes();
  EXPECT_EQ(model.learnMoreOnboardingAttributes.size(), 10u);
}

}  // namespace
}  // namespace apptest

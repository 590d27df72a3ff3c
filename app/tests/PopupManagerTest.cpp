// Pop-up scheduling: the first pop-up that applies comes through; one bound by the daily limit
// only when the signed-in user saw no such pop-up today; each user keeps his own date.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ViewController.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "reports/DailyReportPopup.h"
#include "rewards/UpsellPopup.h"
#include "screen/PopupManager.h"
#include "tests/DataTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/IntroHeartEduPopup.h"

namespace apptest::popupmanagertest {
namespace {

using vantaline::PopupManager;

class FakePopup : public vantaline::PopupShowable {
 public:
  FakePopup(bool ignoresLimit, bool applies) : ignores_(ignoresLimit), applies_(applies) {}
  bool ignoresDailyLimit() const override { return ignores_; }
  // Counts the call before looking at applies_, so a pop-up that refuses with null is counted as
  // well.
  std::shared_ptr<platform::ui::ViewController> makeViewController() override {
    ++asked;
    if (!applies_)
      return nullptr;
    screen = std::make_shared<platform::ui::ViewController>();
    return screen;
  }
  int asked = 0;
  std::shared_ptr<platform::ui::ViewController> screen;

 private:
  bool ignores_;
  bool applies_;
};

class PopupManagerTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    vantaline::UserProfileManager::setCurrentUserEmail("first@example.com");
  }
  // Writes the key directly instead of through savePopupShownDate, which lets a case store a value
  // that is no date.
  static void storeDate(const platform::Value& value) {
    platform::UserDefaults::standard()->setObject(value, "popupShownKey_first@example.com");
  }
};

TEST_F(PopupManagerTest, TheDailyLimitHoldsBackOnlyLimitedPopUpsOnTheSavedDay) {
  const platform::Date now = platform::Clock::now();
  struct Case {
    const char* what;
    platform::Value saved;
    bool limitedComes;
  };
  const Case cases[] = {
      {"no date", platform::Value(), true},
      {"today", platform::Value(now), false},
      {"yesterday", platform::Value(now.addingTimeInterval(-86400)), true},
      {"a text under the key", platform::Value("today"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    storeDate(c.saved);
    auto skipped = std::make_shared<FakePopup>(false, false);
    auto limited = std::make_shared<FakePopup>(false, true);
    auto ignoring = std::make_shared<FakePopup>(true, true);
    PopupManager manager({skipped, limited, ignoring});
    auto next = manager.nextPopup();
    // The pointers cannot match as two nulls: the pop-up expected to come has applies_ set, and
    // the counts below prove it was asked, so its screen exists.
    EXPECT_EQ(next, c.limitedComes ? limited->screen : ignoring->screen);
    EXPECT_EQ(skipped->asked, 1);
    // The limited pop-up is asked even on the day it is held back, so the manager first learns
    // whether it applies and weighs the date afterwards. The ignoring one is reached only then.
    EXPECT_EQ(limited->asked, 1);
    EXPECT_EQ(ignoring->asked, c.limitedComes ? 0 : 1);
  }
  // Nothing applies: none.
  storeDate(platform::Value(now));
  // With today's date stored, a pop-up that applies but is held back must leave the result null
  // rather than be handed out for want of another.
  PopupManager limitedOnly({std::make_shared<FakePopup>(false, true)});
  EXPECT_FALSE(limitedOnly.nextPopup());
}

TEST_F(PopupManagerTest, EachUserKeepsHisOwnDate) {
  PopupManager::savePopupShownDate();
  auto saved = PopupManager::popupShownDate();
  ASSERT_TRUE(saved);
  // Exact equality needs a clock that stands still between the save and this call.
  EXPECT_EQ(*saved, platform::Clock::now());
  EXPECT_TRUE(
      platform::UserDefaults::standard()->objectForKey("popupShownKey_first@example.com").isDate());

  vantaline::UserProfileManager::setCurrentUserEmail("second@example.com");
  EXPECT_FALSE(PopupManager::popupShownDate());
  auto limited = std::make_shared<FakePopup>(false, true);
  PopupManager manager({limited});
  // The date saved for the first user must not hold back the second one, whose key is still empty.
  EXPECT_EQ(manager.nextPopup(), limited->screen);

  vantaline::UserProfileManager::setCurrentUserEmail("first@example.com");
  // The same manager, asked again after the switch back, now returns none: user and date are read
  // at each call, not kept from construction.
  EXPECT_FALSE(manager.nextPopup());
}

TEST_F(PopupManagerTest, TheSharedListOffersTheDailyReportThePromotionThenTheHeartEducation) {
  // A reference, not a copy, so the removal further down shows in it without fetching the list
  // again.
  auto& popups = PopupManager::shared().showablePopups;
  ASSERT_EQ(popups.size(), 3u);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DailyReportPopup>(popups[0]));
  EXPECT_TRUE(popups[0]->ignoresDailyLimit());
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::UpsellPopup>(popups[1]));
  EXPECT_FALSE(popups[1]->ignoresDailyLimit());
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::IntroHeartEduPopup>(popups[2]));
  EXPECT_FALSE(popups[2]->ignoresDailyLimit());
  // Only the promotion leaves the list.
  PopupManager::shared().removeUpsellPopups();
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DailyReportPopup>(popups[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::IntroHeartEduPopup>(popups[1]));
}

}  // namespace
}  // namespace apptest::popupmanagertest

// The heart-education introduction offered by the launched app's pop-up list: to a cloud user
// with heart education on, from the "HeartEducation" storyboard; not to a full-offline user, a
// user who does not keep data in the cloud, where heart education is off, on a day a limited
// pop-up was shown, or once the user has seen it; another user on the same phone still gets it.
// Once on screen it marks itself shown, saves the pop-up date and empties the list.
#include <gtest/gtest.h>

#include <memory>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "screen/PopupManager.h"
#include "tests/VitalsTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/IntroHeartEduPopup.h"

namespace apptest {
namespace {

using vantaline::IntroHeartEduPopup;
using vantaline::IntroHeartEduViewController;
using vantaline::PopupManager;

class HeartEducationOfferTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    withHeartEducation(true);
    cloudUser()->isRegionCloudCapable = true;
    cloudUser()->cloudUserFromProfile = true;
    platform::UserDefaults::standard()->setBool(true, "cmsArticleAvailable");
  }
  static std::shared_ptr<vantaline::CloudUser> cloudUser() {
    return std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  }
  void withHeartEducation(bool on) {
    useRegion([&](platform::Dictionary& c) {
      setDisplay(c, "HEART_EDUCATION_FEATURE", platform::Value(on));
    });
  }
  static std::shared_ptr<IntroHeartEduViewController> offer(IntroHeartEduPopup& popup) {
    return std::dynamic_pointer_cast<IntroHeartEduViewController>(popup.makeViewController());
  }
  static void storeShownDate(platform::Date date) {
    platform::UserDefaults::standard()->setObject(
        platform::Value(date),
        "popupShownKey_" + vantaline::UserProfileManager::currentUserEmail());
  }
};

TEST_F(HeartEducationOfferTest, ACloudUserGetsItUntilMarkedShownAndAnotherUserStillDoes) {
  auto popup = std::make_shared<IntroHeartEduPopup>();
  auto screen = offer(*popup);
  ASSERT_TRUE(screen) << "from the HeartEducation storyboard";
  EXPECT_EQ(screen->popup, popup);
  popup->markShown();
  EXPECT_TRUE(
      platform::UserDefaults::standard()->boolForKey("heartEduPopupKey_vitals@example.com"));
  EXPECT_FALSE(offer(*popup));
  signIn("other@example.com");
  EXPECT_TRUE(offer(*popup));
}

TEST_F(HeartEducationOfferTest, NoOfferWhereAConditionFails) {
  auto popup = std::make_shared<IntroHeartEduPopup>();
  const platform::Date now = platform::Clock::now();
  storeShownDate(now);
  EXPECT_FALSE(offer(*popup)) << "a limited pop-up was shown today";
  storeShownDate(now.addingTimeInterval(-86400));
  EXPECT_TRUE(offer(*popup)) << "shown yesterday";

  cloudUser()->cloudUserFromProfile = false;
  EXPECT_FALSE(offer(*popup)) << "no data in the cloud";
  cloudUser()->cloudUserFromProfile = true;

  withHeartEducation(false);
  EXPECT_FALSE(offer(*popup)) << "heart education off";
  withHeartEducation(true);
  EXPECT_TRUE(offer(*popup));

  selectCountry("DE");
  signIn("offline@example.com", "0a1b-2c3d-4e5f",
         [](vantaline::UserProfile& profile) { profile.setIsFullOffline(true); });
  EXPECT_FALSE(offer(*popup)) << "a full-offline user";
}

TEST_F(HeartEducationOfferTest, OnScreenItMarksItselfShownAndEmptiesTheList) {
  // The list lives for the process: it is put back for the tests that follow.
  const auto list = PopupManager::shared().showablePopups;
  ASSERT_FALSE(list.empty());
  auto popup = std::make_shared<IntroHeartEduPopup>();
  auto screen = offer(*popup);
  ASSERT_TRUE(screen);
  delegate_->window()->setRootViewController(screen);
  app().settle();
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey(IntroHeartEduPopup::userKey()));
  auto shown = PopupManager::popupShownDate();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->timeIntervalSince1970, platform::Clock::now().timeIntervalSince1970);
  EXPECT_TRUE(PopupManager::shared().showablePopups.empty());
  PopupManager::shared().showablePopups = list;
}

}  // namespace
}  // namespace apptest

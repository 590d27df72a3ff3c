// The two navigation operations other screens call, in the launched app: the insights opened
// full screen by the region's insight layout (historic insights for the extended one, the insight
// cards for the others, the defaults after a sign-out request when the region has no settings),
// and the profile set-up pushed with a completion (nothing outside a navigation controller).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/ProfileSetUp.h"
#include "account/TellUsAboutYourSelfViewController.h"
#include "insights/InsightsNavigation.h"
#include "network/WebService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "tests/VitalsTestSupport.h"
#include "ui/TopViewController.h"

namespace apptest {
namespace {

using platform::Value;

class InsightsNavigationTest : public VitalsAppTest {
 protected:
  void useInsightLayout(const char* layout) {
    useRegion([layout](platform::Dictionary& region) {
      setDisplay(region, "INSIGHT_FEATURE", Value(layout));
    });
  }
  // The screen presented over the app's root, inside its navigation controller.
  static std::shared_ptr<platform::ui::NavigationController> presentedNavigation() {
    auto root = vantaline::keyWindowRootViewController();
    return root ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                      root->presentedViewController())
                : nullptr;
  }
};

TEST_F(InsightsNavigationTest, TheRegionsInsightLayoutChoosesTheScreenPresentedFullScreen) {
  // A user who keeps data in the cloud: anyone else is offered the cloud uploads over the screen.
  auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(cloud);
  cloud->isRegionCloudCapable = true;
  cloud->cloudUserFromProfile = true;
  for (const char* layout : {"EXTENDED", "STANDARD", "COMPRESSED"}) {
    SCOPED_TRACE(layout);
    useInsightLayout(layout);
    vantaline::showHistoricInsights();
    app().settle();
    auto navigation = presentedNavigation();
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::BaseNavigationController>(navigation));
    EXPECT_EQ(navigation->modalPresentationStyle, platform::ui::ModalPresentationStyle::fullScreen);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    const auto& shown = navigation->viewControllers().front();
    if (std::string(layout) == "EXTENDED") {
      auto historic = std::dynamic_pointer_cast<vantaline::HistoricInsightViewController>(shown);
      ASSERT_TRUE(historic);
      EXPECT_TRUE(historic->hidesBottomBarWhenPushed);
      EXPECT_EQ(historic->insightViewType, vantaline::HistoricInsightViewType::other);
      EXPECT_TRUE(historic->isMenuCollectiontem);
      EXPECT_EQ(historic->viewType, vantaline::InsightsViewType::present);
    } else {
      auto cards = std::dynamic_pointer_cast<vantaline::InsightsViewController>(shown);
      ASSERT_TRUE(cards);
      EXPECT_EQ(cards->viewModel->viewType, vantaline::InsightsViewType::present);
      EXPECT_EQ(cards->viewModel->selectedIndex, 0);
    }
    navigation->dismiss(false);
    app().settle();
  }
}

TEST_F(InsightsNavigationTest, WithoutRegionSettingsASignOutIsAskedForAndTheCardsStillShow) {
  int signOuts = 0;
  auto observer = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::WebService::forceLogoutUserNotification,
      [&](const platform::Notification&) { ++signOuts; });
  vantaline::RegionSettingsManager::shared().setSelectedRegionSettings(nullptr);
  vantaline::showHistoricInsights();
  // The cards are shown at once; the sign-out then takes the user to the sign-in.
  auto navigation = presentedNavigation();
  ASSERT_TRUE(navigation);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::InsightsViewController>(
      navigation->viewControllers().front()));
  app().settle();
  platform::NotificationCenter::defaultCenter().removeObserver(observer);
  EXPECT_GE(signOuts, 1);
}

TEST_F(InsightsNavigationTest, TheProfileSetUpIsPushedOnlyOnANavigationStackAndRunsTheCompletion) {
  int completed = 0;
  auto alone = std::make_shared<vantaline::BaseViewController>();
  vantaline::pushProfileSetup(*alone, [&] { ++completed; });
  EXPECT_FALSE(alone->navigationController());

  auto from = std::make_shared<vantaline::BaseViewController>();
  auto navigation = vantaline::BaseNavigationController::make(from);
  delegate_->window()->setRootViewController(navigation);
  app().settle();
  vantaline::pushProfileSetup(*from, [&] { ++completed; });
  app().settle();
  auto setUp = std::dynamic_pointer_cast<vantaline::TellUsAboutYourSelfViewController>(
      navigation->topViewController());
  ASSERT_TRUE(setUp) << "the profile questions are pushed";
  ASSERT_TRUE(setUp->callBackFromSignInView);
  EXPECT_EQ(completed, 0);
  setUp->callBackFromSignInView();
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace apptest

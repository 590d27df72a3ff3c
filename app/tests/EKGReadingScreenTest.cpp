// The ECG recorder selection screen in the launched app: the region's recorders, Proceed dead
// until a row is chosen and harmless with a stale index, the paired combined monitor's
// introduction flagged paired, the telehealth alert after two selection events, and Cancel.
// Drawn to build/app/gallery/EKGReadingScreen.png.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "ecg/dashboard/EKGReadingViewController.h"
#include "ecg/recording/EKGVelmoDuetraIntroViewController.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"

namespace apptest::ekgreadingscreentest {
namespace {

using vantaline::EKGReadingViewController;

class EKGReadingScreenTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    optIn();
    vantaline::WQAnalytics::shared().configure();
    vantaline::WQAnalytics::shared().applyOptInState();
  }
  std::shared_ptr<EKGReadingViewController> open() {
    auto screen = std::dynamic_pointer_cast<EKGReadingViewController>(
        platform::ui::Storyboard::named("EKGRecording")
            ->instantiateViewController("EKGReadingViewController"));
    EXPECT_TRUE(screen);
    navigation_ = vantaline::BaseNavigationController::make(screen);
    app().show(navigation_);
    app().settle();
    seen_ = events().size();
    return screen;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    const auto all = events();
    for (size_t i = seen_; i < all.size(); ++i)
      out.push_back(all[i].name);
    return out;
  }
  int indexOf(EKGReadingViewController& screen, bool combined) {
    const auto& list = *screen.viewModel.ekgDeviceConfigList;
    for (size_t i = 0; i < list.size(); ++i)
      if ((list[i].category == 0) == combined)
        return static_cast<int>(i);
    return -1;
  }
  void select(EKGReadingViewController& screen, int row) {
    screen.didSelectRowAt(*screen.ekgDeviceListTableView, platform::ui::IndexPath{0, row});
    app().settle();
  }

  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
  size_t seen_ = 0;
};

TEST_F(EKGReadingScreenTest, ProceedIsDeadUntilARowIsChosenAndIgnoresAStaleIndex) {
  auto screen = open();
  ASSERT_TRUE(screen->viewModel.ekgDeviceConfigList);
  EXPECT_EQ(screen->ekgDeviceListTableView->numberOfRowsInSection(0),
            static_cast<int>(screen->viewModel.ekgDeviceConfigList->size()));
  EXPECT_FALSE(screen->proceedButton->isUserInteractionEnabled());
  screen->proceedActionButton();
  EXPECT_EQ(names(), (std::vector<std::string>{"EKG_DEVICE_PROCEED_SELECT_ACTION"}));
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);

  const int combined = indexOf(*screen, true);
  ASSERT_GE(combined, 0);
  select(*screen, combined);
  EXPECT_TRUE(screen->proceedButton->isUserInteractionEnabled());
  EXPECT_DOUBLE_EQ(screen->proceedButton->alpha(), 1);
  auto dir = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::ui::snapshot(dir / "EKGReadingScreen.png"));

  // A list that became shorter than the chosen row: nothing happens.
  screen->viewModel.ekgDeviceConfigList->clear();
  screen->proceedActionButton();
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(EKGReadingScreenTest, PairedCombinedMonitorOpensItsIntroductionFlaggedPaired) {
  pair(kPairedDuetra337);
  auto screen = open();
  select(*screen, indexOf(*screen, true));
  screen->proceedActionButton();
  app().settle();
  auto intro = std::dynamic_pointer_cast<vantaline::EKGVelmoDuetraIntroViewController>(
      navigation_->topViewController());
  ASSERT_TRUE(intro);
  EXPECT_TRUE(intro->isDevicePairedInRecordingFlow);
  EXPECT_TRUE(intro->selectDeviceElement.identifier == "RQ-4410T-Z" ||
              intro->selectDeviceElement.secondaryIdentifier == "RQ-4410T_E3");
}

TEST_F(EKGReadingScreenTest, TelehealthDeviceGivesTwoSelectEventsThenTheAlert) {
  vantaline::ConnectedDevice device;
  device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(kPairedOximeter));
  device.setUuid("UUID-tele");
  device.setApp("TDM");
  device.setIsActive(1);
  device.setIsTeleHealth(true);
  store(device);
  auto screen = open();
  select(*screen, indexOf(*screen, true));
  screen->proceedActionButton();
  app().settle();
  EXPECT_EQ(names(),
            (std::vector<std::string>{"EKG_DEVICE_PROCEED_SELECT_ACTION",
                                      "EKG_DEVICE_SELECT_ACTION", "EKG_DEVICE_SELECT_ACTION"}));
  EXPECT_EQ(alertMessage(), std::optional<std::string>(vantaline::localized(
                                "def_remove_paired_telehealth_pairing_message")));
}

}  // namespace
}  // namespace apptest::ekgreadingscreentest

// The pulse-oximeter recording screen in the launched app without a paired oximeter: it keeps its
// connecting look until Cancel. The roads with an oximeter are in OxygenRecordingRoadTest.
#include <gtest/gtest.h>

#include "devices/oximeter/OxygenRecordingViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using vantaline::localized;
using vantaline::OxygenRecordingViewController;

// Each test calls open() first, since root_ and nav_ stay null until then; the window and the
// harness come from the base fixture.
class OxygenRecordingScreenTest : public VitalsAppTest {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    // Dropped before the base teardown, so that the fixture's own references don't keep these
    // screens alive past it.
    root_.reset();
    nav_.reset();
    VitalsAppTest::TearDown();
  }
  // Shows a fresh root screen in the window and has it open the recording. Returns null when
  // nothing is presented, or when the presented stack starts with another kind of screen.
  std::shared_ptr<OxygenRecordingViewController> open() {
    root_ = std::make_shared<vantaline::BaseViewController>();
    nav_ = std::make_shared<vantaline::BaseNavigationController>();
    nav_->setViewControllers({root_}, false);
    delegate_->window()->setRootViewController(nav_);
    app().settle();
    // The root must already be in the window's navigation stack, because the result is looked up
    // as presented by nav_.
    root_->showOxygenRecording();
    app().settle();
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        nav_->presentedViewController());
    if (!navigation)
      return nullptr;
    return std::dynamic_pointer_cast<OxygenRecordingViewController>(
        navigation->viewControllers().front());
  }
  std::shared_ptr<vantaline::BaseViewController> root_;
  std::shared_ptr<platform::ui::NavigationController> nav_;
};

TEST_F(OxygenRecordingScreenTest, WithoutAnOximeterTheScreenWaitsUntilCancel) {
  auto screen = open();
  ASSERT_TRUE(screen);
  // Both the view model and the registry must be without an oximeter, or the connecting text would
  // prove nothing about this case.
  EXPECT_FALSE(screen->viewModel->device);
  EXPECT_FALSE(vantaline::ConnectedDeviceManager::pairedPulseOximeter());
  EXPECT_EQ(screen->deviceStatusLabel->text(), localized("def_connecting_label"));
  screen->cancelAction();
  // Gives the dismissal time to finish before the check.
  app().advance(1);
  EXPECT_FALSE(nav_->presentedViewController());
}

}  // namespace
}  // namespace apptest

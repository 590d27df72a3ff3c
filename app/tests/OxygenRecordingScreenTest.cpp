// The pulse-oximeter recording screen in the launched app with a paired oximeter: its connecting
// and connected looks, Cancel going at "Connecting", the success that closes the screen and lets
// the card announce the transfer, the failure codes' messages with OK closing the screen, and the
// reports of other devices' transfers that change nothing. The connectivity reports reach the
// view model as ConnectivityManager hands them over. Pictures go to
// build/app/gallery/OxygenRecording-*.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "VelmoCommunicationLib.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/oximeter/OxygenRecordingViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using vantaline::localized;
using vantaline::OxygenRecordingViewController;

class OxygenRecordingScreenTest : public VitalsAppTest {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    root_.reset();
    nav_.reset();
    VitalsAppTest::TearDown();
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("OxygenRecording-" + name + ".png");
  }
  std::shared_ptr<OxygenRecordingViewController> open() {
    root_ = std::make_shared<vantaline::BaseViewController>();
    nav_ = std::make_shared<vantaline::BaseNavigationController>();
    nav_->setViewControllers({root_}, false);
    delegate_->window()->setRootViewController(nav_);
    app().settle();
    root_->showOxygenRecording();
    app().settle();
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        nav_->presentedViewController());
    if (!navigation)
      return nullptr;
    return std::dynamic_pointer_cast<OxygenRecordingViewController>(
        navigation->viewControllers().front());
  }
  int successPosts() {
    int count = 0;
    for (const auto& name : app().notificationsPosted())
      count += name == "oxygenTransferSuccess";
    return count;
  }
  std::shared_ptr<vantaline::BaseViewController> root_;
  std::shared_ptr<platform::ui::NavigationController> nav_;
};

TEST_F(OxygenRecordingScreenTest, ConnectingThenConnectedThenSuccessClosesAndAnnounces) {
  pair(kPairedOximeter);
  auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->viewModel->device);
  EXPECT_EQ(screen->viewModel->device->deviceLocalName(),
            vantaline::ConnectedDevice::lowercasedLocalName(kPairedOximeter));
  EXPECT_EQ(screen->deviceStatusLabel->text(), localized("def_connecting_label"));
  EXPECT_TRUE(screen->navigationItem().rightBarButtonItem());
  auto& manager = vantaline::ConnectivityManager::shared();
  EXPECT_EQ(manager.transferDelegate.lock().get(), screen->viewModel.get());

  screen->viewModel->onConnectionStateChange(2);
  EXPECT_FALSE(screen->navigationItem().rightBarButtonItem()) << "no Cancel while connecting";
  EXPECT_EQ(screen->deviceStatusLabel->text(), localized("def_connecting_label"));
  screen->viewModel->onConnectionStateChange(3);
  EXPECT_EQ(screen->deviceStatusLabel->text(), localized("def_connected_label"));
  EXPECT_EQ(screen->descriptionLabel->text(), localized("oximeter_device_connected_message"));
  app().settle();
  ASSERT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("connected")));

  // Another device's automatic transfer ends: its report names only that device.
  platform::NotificationCenter::defaultCenter().post(
      "dataTransferSyncStatusNotifyAction",
      Value(Dictionary{{"data", Value(Dictionary{{"nodarvix_00000200a1", Value(true)}})},
                       {"autoSync", Value(true)},
                       {"error", Value(Dictionary{})}}));
  app().advance(1);
  EXPECT_TRUE(nav_->presentedViewController()) << "the screen stays";
  EXPECT_EQ(successPosts(), 0);

  // The oximeter's own report.
  platform::NotificationCenter::defaultCenter().post(
      "dataTransferSyncStatusNotifyAction",
      Value(Dictionary{
          {"data", Value(Dictionary{{screen->viewModel->device->deviceLocalName(), Value(true)}})},
          {"autoSync", Value(false)},
          {"error", Value(Dictionary{})}}));
  app().advance(1);
  EXPECT_FALSE(nav_->presentedViewController());
  EXPECT_EQ(successPosts(), 1);
  EXPECT_FALSE(manager.transferDelegate.lock());
}

TEST_F(OxygenRecordingScreenTest, FailureCodesShowTheirMessagesAndOkCloses) {
  pair(kPairedOximeter);
  struct Case {
    int64_t code;
    const char* key;
  };
  for (const Case& c : {Case{0x0000000200000002, "bluetooth_off_message"},
                        Case{0x0000000200000011, "pairing_device_not_found"},
                        Case{0x000000020000000e, "pairing_device_not_found"},
                        Case{0x000000020000000F, "oximeter_device_disconnected_error_message"}}) {
    auto screen = open();
    ASSERT_TRUE(screen);
    screen->viewModel->onTransferFailureForZKMWithError(std::make_shared<velmo::ErrorInfo>(c.code));
    app().settle();
    EXPECT_EQ(alertMessage(), localized(c.key)) << c.key;
    ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));
    app().advance(1);
    EXPECT_FALSE(nav_->presentedViewController());
    EXPECT_EQ(successPosts(), 0);
  }
}

TEST_F(OxygenRecordingScreenTest, ReportsWithoutAnErrorOrWithAnEmptyEntry) {
  pair(kPairedOximeter);
  auto screen = open();
  ASSERT_TRUE(screen);
  // An "error" entry without an error: neither success nor alert.
  platform::NotificationCenter::defaultCenter().post(
      "dataTransferSyncStatusNotifyAction", Value(false),
      Value(Dictionary{{"error", Value(Dictionary{{screen->viewModel->device->deviceLocalName(),
                                                   Value::null()}})}}));
  app().advance(1);
  EXPECT_TRUE(nav_->presentedViewController());
  EXPECT_FALSE(shownAlert());
  // No user information at all: success.
  platform::NotificationCenter::defaultCenter().post("dataTransferSyncStatusNotifyAction");
  app().advance(1);
  EXPECT_FALSE(nav_->presentedViewController());
  EXPECT_EQ(successPosts(), 1);
}

TEST_F(OxygenRecordingScreenTest, WithoutAnOximeterTheScreenWaitsUntilCancel) {
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->viewModel->device);
  EXPECT_FALSE(vantaline::ConnectedDeviceManager::pairedPulseOximeter());
  EXPECT_EQ(screen->deviceStatusLabel->text(), localized("def_connecting_label"));
  screen->cancelAction();
  app().advance(1);
  EXPECT_FALSE(nav_->presentedViewController());
}

}  // namespace
}  // namespace apptest

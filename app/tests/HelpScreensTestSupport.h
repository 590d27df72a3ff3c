// The fixture of the help screens' tests: the app as `vantaline` starts it over the web-service
// stand-in, a signed-in user of a country, the screen under test shown on a navigation stack of
// the app's window, resources of the test's own, and a gallery folder for the pictures.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"

namespace apptest {

class HelpScreensTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    navigation_.reset();
    delegate_.reset();
    standIn_.reset();
    if (!folder_.empty())
      std::filesystem::remove_all(folder_);
    AnalyticsAppTest::TearDown();
  }
  // The started app with a user of `country` signed in and agreeing to analytics.
  void launchSignedIn(const std::string& country, const std::string& email) {
    selectCountry(country);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
    signIn(email, "0a1b-2c3d-4e5f", [&](vantaline::UserProfile& p) { p.setCountry(country); });
    optIn();
  }
  // The screen pushed over a plain one on a navigation stack that is the window's root.
  void show(const std::shared_ptr<platform::ui::ViewController>& screen, double seconds = 1) {
    navigation_ = std::make_shared<platform::ui::NavigationController>();
    navigation_->setViewControllers({std::make_shared<vantaline::BaseViewController>()}, false);
    delegate_->window()->setRootViewController(navigation_);
    app().settle();
    navigation_->pushViewController(screen, false);
    settleRunLoop(app(), seconds);
  }
  static std::filesystem::path gallery(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    return folder / (name + ".png");
  }

  std::shared_ptr<vantaline::AppDelegate> delegate_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::filesystem::path folder_;
};

}  // namespace apptest

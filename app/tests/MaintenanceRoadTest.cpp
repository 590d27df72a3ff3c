// The maintenance page on the app as `vantaline` starts it (web-service stand-in on loopback,
// virtual clock), for a signed-in user on the home: once the server reports maintenance, the page
// stays the top of the window for the rest of the process, whatever the app shows afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/telehealth/ZLTShareDataViewController.h"
#include "devices/telehealth/ZLTURLSchemeManager.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "shell/MaintenanceView.h"

#include "tabs/DashboardTabBarRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"

namespace apptest::maintenanceroad {
namespace {

constexpr const char* kEmail = "maintenance.road@example.org";
constexpr const char* kPassword = "Maint#Road-417";

class MaintenanceRoadTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    standIn_ = startStandIn();
    // The region's maintenance status is the stand-in's document.
    resources_ = shippedResourcesWithRegion("maintenance-road", [&](platform::Dictionary& region) {
      platform::Dictionary support = *region.get("APP_SUPPORT_CONFIGURATION").asDictionary();
      support.set("APP_MAINTENANCE_URL",
                  platform::Dictionary{{"PROD", platform::Value(standIn_->maintenanceURL())}});
      region.set("APP_SUPPORT_CONFIGURATION", support);
    });
    platform::Bundle::setResourceRoot(resources_);
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    AnalyticsAppTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(resources_, ec);
  }

  // A US user signed in at the stand-in; the app starts and settles on the home.
  void launchSignedIn() {
    signInAtStandIn(*standIn_, kEmail, kPassword);
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    storeRecord(profile);
    markTutorialsSeen();
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    delegate_ = vantaline::launchApplication();
    ASSERT_TRUE(delegate_);
    settleRunLoop(app());
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
    ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << "the signed-in home";
  }

  std::shared_ptr<platform::ui::Window> window() const { return delegate_->window(); }
  size_t pages() const {
    size_t count = 0;
    for (const auto& subview : window()->subviews())
      count += std::dynamic_pointer_cast<vantaline::MaintenanceView>(subview) != nullptr;
    return count;
  }
  std::vector<std::string> windowLayers() const {
    std::vector<std::string> names;
    for (const auto& subview : window()->subviews()) {
      auto owner = subview->owningViewController();
      names.push_back(owner ? owner->className() : subview->className());
    }
    return names;
  }

  std::filesystem::path resources_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

// The partner record service answers while the page is up: its sharing screen is presented, and
// it is presented under the page, where no touch reaches it.
TEST_F(MaintenanceRoadTest, AScreenPresentedAfterThePageComesStaysUnderIt) {
  // The start's settings refused as the server refuses while it is down: the status is asked
  // and reports maintenance.
  standIn_->setMaintenanceDocument(200, R"({"underMaintenance": true})");
  standIn_->addFault("/force-update", sim::WebServiceStandIn::Fault::withStatus(403));
  launchSignedIn();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return pages() > 0; },
                                                 platform::secondsToDuration(10)))
      << "the page comes";
  settleRunLoop(app(), 2);

  auto& partner = vantaline::ZLTURLSchemeManager::shared();
  partner.authorizationURL();
  delegate_->openURL("tandryapp://zlt_integration?code=road&state=" + partner.currentState, {});
  settleRunLoop(app(), 2);
  auto sharing =
      std::dynamic_pointer_cast<vantaline::ZLTShareDataViewController>(innermostAppScreen());
  ASSERT_TRUE(sharing) << "the link was followed while the page is up";

  EXPECT_EQ(pages(), 1u);
  ASSERT_FALSE(window()->subviews().empty());
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::MaintenanceView>(window()->subviews().back()))
      << "the window's layers from the bottom: " << ::testing::PrintToString(windowLayers());
  EXPECT_FALSE(app().tap(sharing->view())) << "nothing under the page takes a touch";
}

}  // namespace
}  // namespace apptest::maintenanceroad

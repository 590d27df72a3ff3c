// The launched app's dashboard with a user signed in at the web-service stand-in who keeps data
// in the cloud and agreed to analytics: the dashboard of the app's storyboard opened in a
// navigation controller on the window, the log lines recorded, the analytics events and the
// stand-in's requests counted from the opening on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "analytics/AnalyticsClient.h"
#include "dashboard/DashboardViewController.h"
#include "platform/foundation/Log.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "screen/BaseNavigationController.h"
#include "tests/AppTestSupport.h"
#include "tests/WeightDashboardTestSupport.h"

namespace apptest {

class SignedInDashboardTest : public WeightDashboardAppTest {
 protected:
  void SetUp() override {
    WeightDashboardAppTest::SetUp();
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, "vitals@example.com", "Vitals#Pass-7");
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = true;
    feature->cloudUserFromProfile = true;
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    optIn();
    vantaline::AnalyticsClient::shared().initialize("signed-in-dashboard", false, 60);
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::Log::removeSink(log_);
    dashboard_.reset();
    navigation_.reset();
    WeightDashboardAppTest::TearDown();
    standIn_.reset();
  }

  // The dashboard of the started app in a navigation controller on the window.
  void open() {
    dashboard_ = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
        platform::ui::Storyboard::named("Dashboard")
            ->instantiateViewController("DashboardViewController"));
    ASSERT_TRUE(dashboard_);
    navigation_ = vantaline::BaseNavigationController::make(dashboard_);
    app().show(navigation_);
    app().settle();
    platform::ui::MessagePresenter::shared().hideAll();
    standIn_->clearJournal();
    baseline_ = events().size();
  }
  // The analytics events of that name since the baseline.
  size_t count(const std::string& name) const {
    auto all = events();
    all.erase(all.begin(),
              all.begin() + static_cast<std::ptrdiff_t>(std::min(baseline_, all.size())));
    return static_cast<size_t>(std::count_if(
        all.begin(), all.end(), [&](const auto& event) { return event.name == name; }));
  }
  // The stand-in's requests of that method and path since the journal was last cleared.
  size_t requests(const std::string& method, const std::string& path) const {
    const auto journal = standIn_->journal();
    return static_cast<size_t>(std::count_if(journal.begin(), journal.end(), [&](const auto& e) {
      return e.method == method && e.path == path;
    }));
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  size_t baseline_ = 0;
  std::shared_ptr<vantaline::DashboardViewController> dashboard_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

}  // namespace apptest

// The started app's dashboard over a reading the user took: the reading stored in the app's
// database as a transfer leaves it, the dashboard made anew so that it loads it, and the latest
// reading its blood-pressure tile shows. For the pop-ups that speak of a reading: behind them the
// dashboard shows that reading, not the first-reading steps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dashboard/DashboardViewController.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace apptest {

// Stores the user's latest reading, 134/86 with a pulse of 78, taken an hour before now in the
// phone's time zone, after `change` has set what the monitor reported with it. A user with a
// reading has been through the first-reading steps.
inline void storeLatestReading(const std::function<void(vantaline::BloodPressure&)>& change = {}) {
  platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");
  const double startSeconds = platform::Clock::now().timeIntervalSince1970 - 3600;
  const auto start = static_cast<int64_t>(startSeconds * 1000);
  vantaline::BloodPressure reading;
  reading.setStartDate(start);
  reading.setTransferDate(start);
  reading.setSystolic(134);
  reading.setDiastolic(86);
  reading.setPulse(78);
  const int64_t offset = platform::TimeZone::current().secondsFromGMT(platform::Date(startSeconds));
  reading.setTimeZone(std::to_string(offset));
  reading.setMeasurementLocalDate(start + offset * 1000);
  if (change)
    change(reading);
  storeRecord(reading);
}

// The app's own dashboard screen (the first screen of the dashboard tab); null when the window's
// root is no dashboard tab bar.
inline std::shared_ptr<vantaline::DashboardViewController> appDashboard() {
  auto delegate = vantaline::AppDelegate::current();
  if (!delegate || !delegate->window())
    return nullptr;
  auto tabs = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
      delegate->window()->rootViewController());
  auto navigation = tabs ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                               tabs->selectedViewController())
                         : nullptr;
  if (!navigation || navigation->viewControllers().empty())
    return nullptr;
  return std::dynamic_pointer_cast<vantaline::DashboardViewController>(
      navigation->viewControllers().front());
}

// A new dashboard as the window's root, which loads the stored readings; the pop-ups its start
// shows are closed.
inline std::shared_ptr<vantaline::DashboardViewController> showDashboardAnew(
    platform::ui::AppHarness& app) {
  vantaline::BaseViewController::showDashboardAsRoot();
  settleRunLoop(app, 2);
  platform::ui::MessagePresenter::shared().hideAll();
  app.settle();
  return appDashboard();
}

// The latest reading the dashboard's blood-pressure tile shows; none without a dashboard or a
// reading.
inline std::optional<vantaline::BloodPressure> dashboardLatestReading() {
  auto screen = appDashboard();
  auto tile = screen && screen->bloodPressureDashboardView
                  ? screen->bloodPressureDashboardView->latestReadingView()
                  : nullptr;
  if (!tile || !tile->viewModel)
    return std::nullopt;
  return tile->viewModel->latestReading;
}

}  // namespace apptest

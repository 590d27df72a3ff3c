// SivaroManager: the link to the partner heart-rhythm app. After the user was sent to the partner
// app (the dashboard stores "SivaroDataFetchTimerStartTimeKey"), each activation asks the cloud
// for new partner cardiograms, and so does a repeat every 300 s while the window of 1800 s from
// that start is open; a finished download refreshes the dashboard. It also holds the state the
// dashboard's partner-app elements share, decides whether the blood-pressure dashboard may
// remind the user of the partner app, and opens the partner app's store page. Main queue.
#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/NotificationCenter.h"

namespace platform {
class DispatchWorkItem;
}

namespace vantaline {

class SivaroManager {
 public:
  static constexpr const char* fetchStartKey = "SivaroDataFetchTimerStartTimeKey";
  static constexpr const char* lastSkipKey = "lastSkipTimeForSivaroUsagesReminder";
  // The setting that holds the partner app's store page.
  static constexpr const char* storeAddressSetting = "SIVARO_APP_STORE_URL";

  static SivaroManager& shared();

  // What the manager asks of the synchronisation: the download of the partner cardiograms (the
  // data kind "sivaro" with GET). An empty member does nothing.
  struct Hooks {
    std::function<void()> downloadCardiograms;
  };
  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  // What it asks of the app's screens after a download: the dashboard refreshes its overview and
  // tiles when it is the screen on top. Empty: nothing is refreshed.
  void setDashboardRefresh(std::function<void()> refresh) {
    refreshDashboardIfOnTop_ = std::move(refresh);
  }

  // The fetch step (each activation while signed in, and its own repeat).
  void checkAndFetchLatestSivaroData();
  // After "vitalSyncCompleted": stops observing and refreshes the dashboard when it is on top.
  void vitalRefreshCompleted();
  // The start is set and now lies in [start, start + 1800 s).
  static bool isWithinFetchWindow();
  // The region shows cardiograms and the user did not decline the reminder in the last 93 days.
  static bool shouldShowUsageReminder();
  void openStorePage();

  bool cardioRecordingIsInProgress = false;
  bool isSivaroPromotionShown = false;
  std::shared_ptr<platform::DispatchWorkItem> latestSivaroDataFetchingWorkItem;

 private:
  void stopObserving();
  Hooks hooks_;
  std::function<void()> refreshDashboardIfOnTop_;
  platform::NotificationCenter::Token syncObserver_;
};

}  // namespace vantaline

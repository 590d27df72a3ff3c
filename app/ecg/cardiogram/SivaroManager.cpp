#include "ecg/cardiogram/SivaroManager.h"

#include "base/BuildSettings.h"
#include "base/NotificationExtensions.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"

namespace vantaline {

namespace sivaromanager {

constexpr double kWindowSeconds = 1800;
constexpr double kRepeatSeconds = 300;
constexpr int64_t kReminderPauseDays = 93;

}  // namespace sivaromanager

SivaroManager& SivaroManager::shared() {
  static SivaroManager* manager = new SivaroManager();
  return *manager;
}

void SivaroManager::stopObserving() {
  if (syncObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(syncObserver_);
  syncObserver_ = nullptr;
}

void SivaroManager::checkAndFetchLatestSivaroData() {
  platform::Log::write(platform::LogLevel::Debug, "SivaroManager",
                       "checkAndFetchLatestSivaroData...");
  if (latestSivaroDataFetchingWorkItem)
    latestSivaroDataFetchingWorkItem->cancel();
  latestSivaroDataFetchingWorkItem = nullptr;
  stopObserving();
  auto defaults = platform::UserDefaults::standard();
  if (defaults->objectForKey(fetchStartKey).isAbsent())
    return;
  syncObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::vitalSyncCompleted(),
      [](const platform::Notification&) { SivaroManager::shared().vitalRefreshCompleted(); });
  if (hooks_.downloadCardiograms)
    hooks_.downloadCardiograms();
  if (isWithinFetchWindow()) {
    latestSivaroDataFetchingWorkItem = platform::DispatchWorkItem::create(
        [] { SivaroManager::shared().checkAndFetchLatestSivaroData(); });
    platform::DispatchQueue::main()->asyncAfter(sivaromanager::kRepeatSeconds,
                                                latestSivaroDataFetchingWorkItem);
  } else {
    // The window has closed (or its start lies in the future): no further repeat.
    defaults->removeObjectForKey(fetchStartKey);
  }
}

void SivaroManager::vitalRefreshCompleted() {
  stopObserving();
  platform::DispatchQueue::main()->async([] {
    auto refresh = SivaroManager::shared().refreshDashboardIfOnTop_;
    if (refresh)
      refresh();
  });
}

bool SivaroManager::isWithinFetchWindow() {
  const platform::Value start = platform::UserDefaults::standard()->objectForKey(fetchStartKey);
  if (!start.isNumber())
    return false;
  const double elapsed = platform::Clock::now().timeIntervalSince1970 - start.doubleValue();
  return elapsed >= 0 && elapsed < sivaromanager::kWindowSeconds;
}

bool SivaroManager::shouldShowUsageReminder() {
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  const bool cardiogramAvailable = display && display->isCardiogramAvailable;
  const platform::Value skipped = platform::UserDefaults::standard()->objectForKey(lastSkipKey);
  // A value that is not a date counts as no skip at all.
  if (auto date = skipped.asDate()) {
    auto days =
        platform::Calendar::current()
            .dateComponents(platform::Calendar::Component::day, *date, platform::Clock::now())
            .day;
    if (!days || *days < sivaromanager::kReminderPauseDays)
      return false;
  }
  return cardiogramAvailable;
}

void SivaroManager::openStorePage() {
  const std::string address = BuildSettings::value(storeAddressSetting);
  auto& application = platform::ui::Application::shared();
  if (address.empty() || !application.canOpenURL(address))
    return;
  application.openURL(address);
}

}  // namespace vantaline

// The dashboard's part in a device transfer: the turning refresh button while a transfer runs, the
// transfer results the connectivity reports, the sync status, the end of a transfer operation
// (tiles reloaded, upload started) and the debug action that stores sample data.
#include <memory>
#include <optional>
#include <string>

#include "api/ErrorInfo.h"
#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/DebugMockTransferData.h"
#include "logging/LogManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationItem.h"
#include "region/AppStoreReviewManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/BarButtons.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace dashboardtransfer {

#ifdef NDEBUG
constexpr bool kDashboardTransferDebugBuild = false;
#else
constexpr bool kDashboardTransferDebugBuild = true;
#endif

// The step on the main queue after the current work, while the screen exists.
void onMainQueue(DashboardViewController& screen,
                 std::function<void(DashboardViewController&)> step) {
  std::weak_ptr<platform::ui::ViewController> weak = screen.weak_from_this();
  platform::DispatchQueue::main()->async([weak, step = std::move(step)] {
    if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
      step(*self);
  });
}

// The first device's entry of a sync status's "error" dictionary: present with its result (none
// for a device reported without one), or none when the value is no such dictionary or is empty.
std::optional<std::shared_ptr<velmo::ErrorInfo>> firstSyncStatusResult(
    const platform::Value& value) {
  const platform::Dictionary* results = value.asDictionary();
  if (!results || results->empty())
    return std::nullopt;
  std::optional<std::shared_ptr<velmo::ErrorInfo>> first;
  for (const auto& [name, result] : *results) {
    std::shared_ptr<velmo::ErrorInfo> info;
    if (!result.isNull() && !result.isAbsent()) {
      info = result.objectAs<velmo::ErrorInfo>();
      // A dictionary of other values is not a status of device results.
      if (!info)
        return std::nullopt;
    }
    if (!first)
      first = info;
  }
  return first;
}

}  // namespace dashboardtransfer

// --- The refresh button's rotation ---

std::shared_ptr<CustomBarButton> DashboardViewController::refreshBarButton() {
  auto item = navigationItem().rightBarButtonItem();
  // While the refresh button is not offered, the help button comes first: it does not turn.
  if (!item || item->tag == tutorialHelpBarButtonTag)
    return nullptr;
  return std::dynamic_pointer_cast<CustomBarButton>(item->customView);
}

void DashboardViewController::startTransferAnimation() {
  dashboardtransfer::onMainQueue(*this, [](DashboardViewController& self) {
    auto button = self.refreshBarButton();
    if (!button)
      return;
    button->setEnabled(false);
    if (const auto& image = button->imageView())
      startRotationAnimation(*image, dataTransferAnimationKey, dataTransferAnimationDuration);
  });
}

void DashboardViewController::stopTransferAnimation() {
  LogManager::addLog("",
                     "DashboardViewcontroller : stopTransferAnimation "
                     "stopDataTransferNotificationListener IN");
  dashboardtransfer::onMainQueue(*this, [](DashboardViewController& self) {
    if (auto button = self.refreshBarButton()) {
      button->setEnabled(true);
      if (const auto& image = button->imageView();
          image && image->layer()->animationForKey(dataTransferAnimationKey))
        image->layer()->removeAnimation(dataTransferAnimationKey);
    }
    platform::NotificationCenter::defaultCenter().post(
        notificationname::scanDeviceForDataTransferFailed());
  });
}

// --- Transfer results ---

void DashboardViewController::onTransferSuccess() {
  LogManager::addLog("", "Transfer Success");
  checkFirstReadings();
}

void DashboardViewController::onTransferFailureWithError(const platform::Error& error) {
  LogManager::addLog("", "Transfer Failure Error - " + std::to_string(error.code()));
}

void DashboardViewController::onTransferFailureForZKMWithError(
    std::shared_ptr<velmo::ErrorInfo> error) {
  LogManager::addLog("", "Transfer Failure Error - " + (error ? error->toString() : "nil"));
}

void DashboardViewController::onTransferFailureWith(int64_t transferDataType,
                                                    const platform::Error& error) {
  if (transferDataType != 0 || error.code() == 6030 || error.code() == 6029)
    return;
  if (AppStoreReviewManager::daysSinceAccountCreation() < 30)
    return;
  platform::UserDefaults::standard()->setInteger(0, "successfullDataTransferCount");
}

void DashboardViewController::onSyncStatus(const platform::Notification& notification) {
  if (const platform::Dictionary* userInfo = notification.userInfo.asDictionary()) {
    if (auto first = dashboardtransfer::firstSyncStatusResult(userInfo->get("error"))) {
      // A device reported without a result is neither a success nor a failure.
      if (*first)
        onTransferFailureForZKMWithError(*first);
      return;
    }
  }
  onTransferSuccess();
}

// --- The end of a transfer operation ---

void DashboardViewController::stopDataTransferNotificationListener(
    const platform::Notification& notification) {
  BaseViewController::stopDataTransferNotificationListener(notification);
  LogManager::addLog("",
                     "DashboardViewcontroller : Stop Data Transfer Notification " +
                         (notification.userInfo.isAbsent() ? std::string("nil")
                                                           : notification.userInfo.description()));
  stopTransferAnimation();
}

void DashboardViewController::stopSyncDataTransferWithTransferOperationDetails(
    const std::optional<platform::Dictionary>& details) {
  auto& connectivity = ConnectivityManager::shared();
  if (connectivity.isSyncingStatus())
    connectivity.setIsSyncingStatus(false);  // posts "stopTransferAnimation"
  else
    stopTransferAnimation();
  shouldShowTutorials = !connectivity.isManualSync;
  const platform::Value error = details ? details->get("error") : platform::Value();
  if (details && (error.isAbsent() || error.isNull())) {
    const platform::Value operation = details->get("isTransferOperation");
    if (operation.isBool() && operation.boolValue()) {
      shouldShowTutorials = false;
      reloadAllTiles();
    }
  }
  if (connectivity.readAllData)
    VitalDataManager::shared().syncPendingReadingUpdates();
  else
    VitalDataManager::shared().syncPendingData();
}

void DashboardViewController::notifyUserSyncDataTransfer() {
  reloadAllTiles();
  auto tabs = dashboardTabBarRoot();
  if (!tabs || tabs->selectedIndex() != 0)
    return;
  // No turn while the result's pop-up is up; its answer lets the screen turn again. A result
  // that brings no pop-up up (reported to nobody, or not shown) gives the turn back at once.
  const bool before = isRotationRequired;
  isRotationRequired = false;
  performAfter(0, [before](DashboardViewController& self) {
    if (!platform::ui::MessagePresenter::shared().current())
      self.isRotationRequired = before;
  });
}

// --- Action methods ---

void DashboardViewController::stopDataTransferNotification() {
  stopTransferAnimation();
  reloadAllTiles();
}

void DashboardViewController::mockTransferData() {
  if constexpr (!dashboardtransfer::kDashboardTransferDebugBuild)
    return;
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  const auto with = [weak](void (DashboardViewController::*step)()) {
    return [weak, step] {
      if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
        ((*self).*step)();
    };
  };
  DebugMockTransferData::mockTransferData(with(&DashboardViewController::stopTransferAnimation),
                                          with(&DashboardViewController::reloadAllTiles),
                                          [] { SynchronizationManager::shared().startFullSync(); });
}

}  // namespace vantaline

#include "migration/TDGlobalMigrationManager.h"

#include <array>
#include <iterator>
#include <utility>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "ui/AppHost.h"

namespace vantaline {
namespace globalmigrationmanager {

constexpr std::array<std::pair<TDGlobalMigrationStatus, const char*>, 9> kMigrationStatusNames{{
    {TDGlobalMigrationStatus::notStarted, "notStarted"},
    {TDGlobalMigrationStatus::started, "started"},
    {TDGlobalMigrationStatus::failed, "failed"},
    {TDGlobalMigrationStatus::dataTransferInProgress, "dataTransferInProgress"},
    {TDGlobalMigrationStatus::dataTransferCompleted, "dataTransferCompleted"},
    {TDGlobalMigrationStatus::disableOldGlobalAppNotStarted, "disableOldGlobalAppNotStarted"},
    {TDGlobalMigrationStatus::disableOldGlobalStarted, "disableOldGlobalStarted"},
    {TDGlobalMigrationStatus::disableOldGlobalFailed, "disableOldGlobalFailed"},
    {TDGlobalMigrationStatus::completed, "completed"},
}};

// The older app's request for its stored device data.
constexpr const char* kOlderAppDeviceDataURL = "tandry://device_data";

}  // namespace globalmigrationmanager

void TDGlobalMigrationManager::clearMigrationState() {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key : {"numberOfGlobalAppDisableAttempts", "numberOfGlobalAppMigrationAttempts",
                          "savedMigrationStatus", "isFirstTimeLoginSetupDone"})
    defaults->removeObjectForKey(key);
  defaults->synchronize();
}

TDGlobalMigrationManager& TDGlobalMigrationManager::shared() {
  static TDGlobalMigrationManager* manager = [] {
    auto* made = new TDGlobalMigrationManager();
    platform::testing::registerReset("vantaline.TDGlobalMigrationManager",
                                     [made] { made->reset(); });
    return made;
  }();
  return *manager;
}

void TDGlobalMigrationManager::reset() {
  for (const auto& observer : observers_)
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
  observers_.clear();
  while (!objectObservers_.empty())
    removeRegistration(objectObservers_.begin());
  received_.clear();
  dispatched_.clear();
}

std::string TDGlobalMigrationManager::rawValue(TDGlobalMigrationStatus status) {
  for (const auto& [value, name] : globalmigrationmanager::kMigrationStatusNames)
    if (value == status)
      return name;
  return "notStarted";
}

std::optional<TDGlobalMigrationStatus> TDGlobalMigrationManager::status(
    const std::string& rawValue) {
  for (const auto& [value, name] : globalmigrationmanager::kMigrationStatusNames)
    if (rawValue == name)
      return value;
  return std::nullopt;
}

TDGlobalMigrationStatus TDGlobalMigrationManager::savedStatus() {
  auto saved = platform::UserDefaults::standard()->stringForKey("savedMigrationStatus");
  if (!saved)
    return TDGlobalMigrationStatus::notStarted;
  return status(*saved).value_or(TDGlobalMigrationStatus::notStarted);
}

TDGlobalMigrationStatus TDGlobalMigrationManager::currentStatus() const {
  return globalMigrationStatus().value_or(TDGlobalMigrationStatus::notStarted);
}

void TDGlobalMigrationManager::setCurrentStatus(TDGlobalMigrationStatus status) {
  setGlobalMigrationStatus(status);
}

void TDGlobalMigrationManager::observeMigrationNotifications() {
  if (!observers_.empty())
    return;
  for (const char* name : {"TDGlobalDataMigrationStart", "TDGlobalDataMigrationSuccess",
                           "TDGlobalDataMigrationFailed"}) {
    std::string received = name;
    observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, platform::Value(), platform::DispatchQueue::main(),
        [this, received](const platform::Notification&) { received_.push_back(received); }));
  }
}

void TDGlobalMigrationManager::observeMigrationNotifications(
    const std::shared_ptr<TDGlobalMigrationObserver>& observer) {
  observeMigrationNotifications();
  for (auto it = objectObservers_.begin(); it != objectObservers_.end();) {
    auto next = std::next(it);
    if (it->second.observer.expired())
      removeRegistration(it);
    it = next;
  }
  if (!observer || objectObservers_.count(observer.get()))
    return;
  using Handler = void (TDGlobalMigrationObserver::*)(const platform::Notification&);
  const std::array<std::pair<const char*, Handler>, 3> handlers{{
      {"TDGlobalDataMigrationStart", &TDGlobalMigrationObserver::tdGlobalDataMigrationStarted},
      {"TDGlobalDataMigrationFailed", &TDGlobalMigrationObserver::tdGlobalDataMigrationFailed},
      {"TDGlobalDataMigrationSuccess", &TDGlobalMigrationObserver::tdGlobalDataMigrationSuccess},
  }};
  ObjectRegistration registration;
  registration.observer = observer;
  std::weak_ptr<TDGlobalMigrationObserver> weak = observer;
  for (const auto& [name, handler] : handlers)
    registration.tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, platform::Value(), platform::DispatchQueue::main(),
        [weak, handler = handler](const platform::Notification& notification) {
          if (auto target = weak.lock())
            ((*target).*handler)(notification);
        }));
  objectObservers_.emplace(observer.get(), std::move(registration));
}

void TDGlobalMigrationManager::stopObservingMigrationNotifications(
    const TDGlobalMigrationObserver& observer) {
  auto found = objectObservers_.find(&observer);
  if (found != objectObservers_.end())
    removeRegistration(found);
}

bool TDGlobalMigrationManager::isObservingMigrationNotifications(
    const TDGlobalMigrationObserver& observer) const {
  return objectObservers_.count(&observer) != 0;
}

void TDGlobalMigrationManager::removeRegistration(
    std::map<const void*, ObjectRegistration>::iterator found) {
  for (const auto& token : found->second.tokens)
    platform::NotificationCenter::defaultCenter().removeObserver(token);
  objectObservers_.erase(found);
}

void TDGlobalMigrationManager::dispatchStatusUpdate(TDGlobalMigrationStatus status) {
  platform::DispatchQueue::main()->async([this, status] {
    setCurrentStatus(status);
    dispatched_.push_back(status);
  });
}

TDGlobalDataManager& TDGlobalDataManager::shared() {
  static TDGlobalDataManager* manager = [] {
    auto* made = new TDGlobalDataManager();
    platform::testing::registerReset("vantaline.TDGlobalDataManager",
                                     [made] { made->delegate.reset(); });
    return made;
  }();
  return *manager;
}

void TDGlobalDataManager::startDeviceDataMigration() {
  auto& application = platform::ui::Application::shared();
  if (!application.canOpenURL(globalmigrationmanager::kOlderAppDeviceDataURL)) {
    platform::NotificationCenter::defaultCenter().post(
        platform::Notification{"TDGlobalDataMigrationFailed", {}, {}});
    return;
  }
  application.openURL(globalmigrationmanager::kOlderAppDeviceDataURL);
}

std::shared_ptr<platform::ui::NavigationController>
TDGlobalMigrationManager::currentNavigationController() {
  auto appDelegate = AppHost::current();
  auto window = appDelegate ? appDelegate->window() : nullptr;
  auto root = window ? window->rootViewController() : nullptr;
  if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(root))
    return navigation;
  if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(root))
    return std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->selectedViewController());
  return nullptr;
}

}  // namespace vantaline

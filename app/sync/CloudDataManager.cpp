#include "sync/CloudDataManager.h"

#include <mutex>
#include <vector>

#include "logging/LogManager.h"
#include "network/ErrorCodeTable.h"
#include "network/TokenRefreshQueueManager.h"
#include "network/WebService.h"
#include "platform/app/ApplicationState.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/testing/Reset.h"
#include "ui/UserDefaultsStore.h"

namespace vantaline {

struct CloudDataManager::LifeCycle {
  std::mutex mutex;
  uint64_t bgTask = platform::ApplicationState::invalidBackgroundTask;
  platform::NotificationCenter::Token forceLogoutObserver;
};

CloudDataManager::CloudDataManager() : lifeCycle_(std::make_shared<LifeCycle>()) {
  lifeCycle_->bgTask = platform::ApplicationState::shared().beginBackgroundTask(
      "CloudDataManager", [] { CloudDataManager::shared().backgroundTaskExpired(); });
  lifeCycle_->forceLogoutObserver = platform::NotificationCenter::defaultCenter().addObserver(
      "forceLogoutUser", [](const platform::Notification&) { resetAfterSignOut(); });
}

CloudDataManager& CloudDataManager::shared() {
  // Made again after a test reset, which forgets the one before it.
  static std::mutex made;
  // Instances a reset forgot stay alive (callbacks may still name them) and reachable.
  static auto* retired = new std::vector<std::unique_ptr<CloudDataManager>>();
  static std::unique_ptr<CloudDataManager>* instance = [] {
    auto* holder = new std::unique_ptr<CloudDataManager>();
    platform::testing::registerReset("vantaline.CloudDataManager", [holder] {
      std::lock_guard lock(made);
      if (*holder) {
        platform::NotificationCenter::defaultCenter().removeObserver(
            (*holder)->lifeCycle_->forceLogoutObserver);
        retired->push_back(std::move(*holder));
      }
    });
    return holder;
  }();
  std::lock_guard lock(made);
  if (!*instance)
    instance->reset(new CloudDataManager());
  return **instance;
}

uint64_t CloudDataManager::bgTask() const {
  std::lock_guard lock(lifeCycle_->mutex);
  return lifeCycle_->bgTask;
}

void CloudDataManager::backgroundTaskExpired() {
  LogManager::addLog("", "app moving to suspended state");
  uint64_t task = platform::ApplicationState::invalidBackgroundTask;
  {
    std::lock_guard lock(lifeCycle_->mutex);
    std::swap(task, lifeCycle_->bgTask);
  }
  if (task != platform::ApplicationState::invalidBackgroundTask)
    platform::ApplicationState::shared().endBackgroundTask(task);
}

void CloudDataManager::performRequest(const std::shared_ptr<WebService>& webService,
                                      std::shared_ptr<const RequestTypeProtocol> request,
                                      ResponseCompletion completion) {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    platform::DispatchQueue::main()->async(
        [webService, request = std::move(request), completion = std::move(completion)] {
          webService->respondOffline(*request, completion);
        });
    return;
  }
  if (UserDefaultsStore::isUserLoggedIn()) {
    TokenRefreshQueueManager::shared().addRequest(std::move(request), webService,
                                                  std::move(completion));
    return;
  }
  webService->perform(std::move(request), std::move(completion));
}

std::map<std::string, std::string> CloudDataManager::loadErrorCodes() {
  return loadErrorCodeTable();
}

}  // namespace vantaline

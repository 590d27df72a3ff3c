#include "platform/net/NetworkReachabilityManager.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>
#include <mutex>

#include "platform/testing/Reset.h"

namespace platform::net {

namespace {

struct ReachabilityTesting {
  std::mutex mutex;
  std::optional<NetworkReachabilityManager::Status> status;
  bool creationFails = false;
};

ReachabilityTesting& reachabilityTesting() {
  static auto* testing = [] {
    auto* made = new ReachabilityTesting();
    platform::testing::registerReset("platform.net.NetworkReachabilityManager", [made] {
      std::lock_guard lock(made->mutex);
      made->status.reset();
      made->creationFails = false;
    });
    return made;
  }();
  return *testing;
}

NetworkReachabilityManager::Status systemReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0)
    return NetworkReachabilityManager::Status::unknown;
  bool reachable = false;
  for (ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
    if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK))
      continue;
    if (!(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_RUNNING))
      continue;
    int family = entry->ifa_addr->sa_family;
    reachable = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return reachable ? NetworkReachabilityManager::Status::reachableViaEthernetOrWiFi
                   : NetworkReachabilityManager::Status::notReachable;
}

}  // namespace

std::shared_ptr<NetworkReachabilityManager> NetworkReachabilityManager::create() {
  auto& testing = reachabilityTesting();
  std::lock_guard lock(testing.mutex);
  if (testing.creationFails)
    return nullptr;
  return std::make_shared<NetworkReachabilityManager>();
}

NetworkReachabilityManager::Status NetworkReachabilityManager::status() const {
  auto& testing = reachabilityTesting();
  {
    std::lock_guard lock(testing.mutex);
    if (testing.status)
      return *testing.status;
  }
  return systemReachability();
}

bool NetworkReachabilityManager::isReachable() const {
  Status now = status();
  return now == Status::reachableViaCellular || now == Status::reachableViaEthernetOrWiFi;
}

void NetworkReachabilityManager::setTestingStatus(std::optional<Status> status) {
  auto& testing = reachabilityTesting();
  std::lock_guard lock(testing.mutex);
  testing.status = status;
}

void NetworkReachabilityManager::setTestingCreationFails(bool fails) {
  auto& testing = reachabilityTesting();
  std::lock_guard lock(testing.mutex);
  testing.creationFails = fails;
}

}  // namespace platform::net

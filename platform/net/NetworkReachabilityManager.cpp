#include "platform/net/NetworkReachabilityManager.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"

namespace platform::net {

using Status = NetworkReachabilityManager::Status;

// One monitor's listening. `last` is the status reported last; reports are put on the queue under
// `mutex`, so they reach the listener in the order the changes were seen.
struct NetworkReachabilityManager::Listening
    : std::enable_shared_from_this<NetworkReachabilityManager::Listening> {
  std::shared_ptr<DispatchQueue> queue;
  Listener listener;
  std::mutex mutex;
  Status last = Status::unknown;
  bool active = true;

  // Reports `now` when it differs from the status reported last.
  void offer(Status now) {
    std::lock_guard lock(mutex);
    if (!active || now == last)
      return;
    last = now;
    queue->async([weak = weak_from_this(), now] {
      auto self = weak.lock();
      if (!self)
        return;
      Listener report;
      {
        std::lock_guard lock(self->mutex);
        if (!self->active)
          return;
        report = self->listener;
      }
      if (report)
        report(now);
    });
  }
  void end() {
    std::lock_guard lock(mutex);
    active = false;
  }
};

namespace {

struct ReachabilityTesting {
  std::mutex mutex;
  std::optional<Status> status;
  bool creationFails = false;
  // Every monitor that listens, and whether the kernel watcher runs.
  std::vector<std::weak_ptr<NetworkReachabilityManager::Listening>> listening;
  bool watcherStarted = false;
};

ReachabilityTesting& reachabilityTesting() {
  static auto* testing = [] {
    auto* made = new ReachabilityTesting();
    platform::testing::registerReset("platform.net.NetworkReachabilityManager", [made] {
      std::vector<std::weak_ptr<NetworkReachabilityManager::Listening>> dropped;
      {
        std::lock_guard lock(made->mutex);
        made->status.reset();
        made->creationFails = false;
        dropped.swap(made->listening);
      }
      // A test's listeners hear nothing of the next test.
      for (auto& weak : dropped)
        if (auto listening = weak.lock())
          listening->end();
    });
    return made;
  }();
  return *testing;
}

Status systemReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0)
    return Status::unknown;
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
  return reachable ? Status::reachableViaEthernetOrWiFi : Status::notReachable;
}

// The testing answer when a test set one, else the system's.
Status currentStatus() {
  auto& testing = reachabilityTesting();
  {
    std::lock_guard lock(testing.mutex);
    if (testing.status)
      return *testing.status;
  }
  return systemReachability();
}

// The monitors that listen now (the registry forgets those that are gone).
std::vector<std::shared_ptr<NetworkReachabilityManager::Listening>> listeningMonitors() {
  auto& testing = reachabilityTesting();
  std::lock_guard lock(testing.mutex);
  std::vector<std::shared_ptr<NetworkReachabilityManager::Listening>> live;
  std::erase_if(testing.listening, [&live](const auto& weak) {
    auto listening = weak.lock();
    if (!listening)
      return true;
    live.push_back(std::move(listening));
    return false;
  });
  return live;
}

void offerToEveryListener(Status now) {
  for (const auto& listening : listeningMonitors())
    listening->offer(now);
}

// The kernel's link and address events: the thread sleeps in a read of a routing socket and asks
// the system again after each burst of events (a burst the kernel dropped, ENOBUFS, counts as
// one). While a test sets the answer, the events change nothing. Without a routing socket the
// monitors still answer when asked; they only hear of no change.
void watchKernelEvents() {
  int socketFd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (socketFd < 0)
    return;
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  if (::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(socketFd);
    return;
  }
  std::vector<char> buffer(16384);
  for (;;) {
    ssize_t got = ::recv(socketFd, buffer.data(), buffer.size(), 0);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0 && errno != ENOBUFS)
      break;
    while (::recv(socketFd, buffer.data(), buffer.size(), MSG_DONTWAIT) > 0) {
    }
    {
      auto& testing = reachabilityTesting();
      std::lock_guard lock(testing.mutex);
      if (testing.status)
        continue;
    }
    offerToEveryListener(systemReachability());
  }
  ::close(socketFd);
}

}  // namespace

std::shared_ptr<NetworkReachabilityManager> NetworkReachabilityManager::create() {
  auto& testing = reachabilityTesting();
  std::lock_guard lock(testing.mutex);
  if (testing.creationFails)
    return nullptr;
  return std::make_shared<NetworkReachabilityManager>();
}

NetworkReachabilityManager::~NetworkReachabilityManager() {
  stopListening();
}

Status NetworkReachabilityManager::status() const {
  return currentStatus();
}

bool NetworkReachabilityManager::isReachable() const {
  Status now = status();
  return now == Status::reachableViaCellular || now == Status::reachableViaEthernetOrWiFi;
}

void NetworkReachabilityManager::startListening(std::shared_ptr<DispatchQueue> queue,
                                                Listener listener) {
  stopListening();
  auto listening = std::make_shared<Listening>();
  listening->queue = std::move(queue);
  listening->listener = std::move(listener);
  {
    auto& testing = reachabilityTesting();
    std::lock_guard lock(testing.mutex);
    testing.listening.push_back(listening);
    if (!testing.watcherStarted) {
      testing.watcherStarted = true;
      std::thread(watchKernelEvents).detach();
    }
  }
  listening_ = listening;
  // Registered first, then asked: a change in between is reported after this status, never lost.
  listening->offer(currentStatus());
}

void NetworkReachabilityManager::stopListening() {
  if (!listening_)
    return;
  listening_->end();
  listening_.reset();
}

bool NetworkReachabilityManager::isListening() const {
  if (!listening_)
    return false;
  std::lock_guard lock(listening_->mutex);
  return listening_->active;
}

void NetworkReachabilityManager::setTestingStatus(std::optional<Status> status) {
  {
    auto& testing = reachabilityTesting();
    std::lock_guard lock(testing.mutex);
    testing.status = status;
  }
  offerToEveryListener(currentStatus());
}

void NetworkReachabilityManager::setTestingCreationFails(bool fails) {
  auto& testing = reachabilityTesting();
  std::lock_guard lock(testing.mutex);
  testing.creationFails = fails;
}

}  // namespace platform::net

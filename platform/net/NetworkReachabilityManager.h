// NetworkReachabilityManager: whether the general network can be reached at the moment of
// asking. A real run asks the system each time: the network is reachable over Ethernet or Wi-Fi
// when some interface other than loopback is up and running with an IPv4 or IPv6 address. Tests
// set the answer for the whole process instead (setTestingStatus), and can make the creation of a
// monitor fail (setTestingCreationFails); both go back to asking the system between tests.
//
// A monitor can listen: its listener then hears of the status on a queue of the caller's choice,
// first the status found when listening starts (the change from not knowing), then each change.
// Changes are pushed, never polled for: a test's setTestingStatus reports them at once; on a
// real run one watcher thread of the process sleeps on the kernel's link and address events and
// asks the system again only when one arrives.
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class DispatchQueue;
}

namespace platform::net {

class NetworkReachabilityManager {
 public:
  enum class Status { unknown, notReachable, reachableViaCellular, reachableViaEthernetOrWiFi };
  using Listener = std::function<void(Status)>;

  // A monitor of the general network (no host name); nullptr when none can be made.
  static std::shared_ptr<NetworkReachabilityManager> create();

  Status status() const;
  bool isReachable() const;

  // From now on `listener` runs on `queue` with the status: once with the status of the moment
  // (unless that is unknown), then each time it differs from the one reported last. Listening
  // again replaces the listener and the queue (the new listener hears the status of the moment
  // again). Listening ends with stopListening() or with the monitor; a report already on its way
  // to the queue is then dropped.
  void startListening(std::shared_ptr<DispatchQueue> queue, Listener listener);
  void stopListening();
  bool isListening() const;

  static void setTestingStatus(std::optional<Status> status);
  static void setTestingCreationFails(bool fails);

  NetworkReachabilityManager() = default;
  ~NetworkReachabilityManager();
  NetworkReachabilityManager(const NetworkReachabilityManager&) = delete;
  NetworkReachabilityManager& operator=(const NetworkReachabilityManager&) = delete;

  struct Listening;

 private:
  std::shared_ptr<Listening> listening_;
};

}  // namespace platform::net

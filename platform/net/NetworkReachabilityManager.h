// NetworkReachabilityManager: whether the general network can be reached at the moment of
// asking. A real run asks the system each time: the network is reachable over Ethernet or Wi-Fi
// when some interface other than loopback is up and running with an IPv4 or IPv6 address. Tests
// set the answer for the whole process instead (setTestingStatus), and can make the creation of a
// monitor fail (setTestingCreationFails); both go back to asking the system between tests.
#pragma once

#include <memory>
#include <optional>

namespace platform::net {

class NetworkReachabilityManager {
 public:
  enum class Status { unknown, notReachable, reachableViaCellular, reachableViaEthernetOrWiFi };

  // A monitor of the general network (no host name); nullptr when none can be made.
  static std::shared_ptr<NetworkReachabilityManager> create();

  Status status() const;
  bool isReachable() const;

  static void setTestingStatus(std::optional<Status> status);
  static void setTestingCreationFails(bool fails);

  NetworkReachabilityManager() = default;
};

}  // namespace platform::net

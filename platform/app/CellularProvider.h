// CellularProvider: the phone's cellular provider as the telephony service reports it (carrier
// name and the mobile country and network codes of the SIM). This machine has no cellular radio:
// there is no provider unless one is set (by whoever sets up the run, or a test). Reset between
// tests.
#pragma once

#include <optional>
#include <string>

namespace platform {

class CellularProvider {
 public:
  struct Carrier {
    std::string carrierName;
    std::string mobileCountryCode;
    std::string mobileNetworkCode;  // empty: the SIM gives none
    std::string isoCountryCode;
  };

  static std::optional<Carrier> subscriberCellularProvider();
  static void setSubscriberCellularProvider(std::optional<Carrier> carrier);
};

}  // namespace platform

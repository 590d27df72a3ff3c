// ShippingAddressViewModel: what the smart cap's shipping-address form keeps of what the user
// typed (name, two address lines, city, state name and code, zip), the state table of the
// bundle's "USState.plist" ("stateName", "stateCode"; empty when the file is missing or of another
// shape), and the candidate addresses the verification screen lists. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

class ShippingAddressViewModel {
 public:
  ShippingAddressViewModel();

  std::string name;
  std::string addressLine1;
  std::string addressLine2;
  std::string city;
  std::string state;
  std::string stateCode;
  std::string zipcode;
  std::vector<platform::Dictionary> availabeStates;
  static constexpr int tagOffset = 10;
  std::vector<platform::Dictionary> addressList;

  void loadStates();
};

}  // namespace vantaline

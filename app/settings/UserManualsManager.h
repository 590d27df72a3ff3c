// UserManualsManager: the addresses of the devices' instruction manuals for the selected region.
#pragma once

#include <string>

namespace vantaline {

class UserManualsManager {
 public:
  static UserManualsManager& shared();
  // The combined blood-pressure and ECG monitor's manual: the North-American edition in the
  // region "NA", the international one elsewhere.
  std::string tessaroInstructionManualUrl() const;
};

}  // namespace vantaline

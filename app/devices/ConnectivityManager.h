// ConnectivityManager: drives the device library for the app. So far it holds the vital data of
// the running transfer and the parser that decodes it.
#pragma once

#include <memory>

#include "devices/VitalDataParser.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class ConnectivityManager {
 public:
  static ConnectivityManager& shared();

  platform::Dictionary vitalDataDict;
  // The manager's parser, created on first use.
  VitalDataParser& vitalDataParser();

 private:
  std::unique_ptr<VitalDataParser> parser_;
};

}  // namespace vantaline

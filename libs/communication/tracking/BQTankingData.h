// BQTankingData: one buffered telemetry entry read for sending: its name, its bytes and whether
// it lies in the fresh store. Read-only after creation.
#pragma once

#include <string>

#include "platform/foundation/Data.h"

namespace velmo {

class BQTankingData {
 public:
  BQTankingData(std::string key, platform::Data value, bool isCache)
      : isCacheData_(isCache), id_(std::move(key)), sendData_(std::move(value)) {}

  bool isCacheData() const { return isCacheData_; }
  const std::string& id() const { return id_; }
  const platform::Data& sendData() const { return sendData_; }

 private:
  bool isCacheData_;
  std::string id_;
  platform::Data sendData_;
};

}  // namespace velmo

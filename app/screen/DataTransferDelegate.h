// DataTransferDelegate: the receiver of a screen's transfer progress. Every method is optional
// (the defaults do nothing); the screen holds its delegate weakly.
#pragma once

#include <optional>

#include "platform/foundation/Value.h"

namespace vantaline {

class DataTransferDelegate {
 public:
  virtual ~DataTransferDelegate() = default;
  virtual void startSyncDataTransfer() {}
  // The end-of-transfer details: the posted dictionary, none when the post carried another object.
  virtual void stopSyncDataTransferWithTransferOperationDetails(
      const std::optional<platform::Dictionary>&) {}
  virtual void updateSyncDataTransfer() {}
  virtual void notifyUserSyncDataTransfer() {}
};

}  // namespace vantaline

// ZKMSigDis: the driver of the Device Information service; it reads the System ID, and nothing
// else. A failed read, or one that returns no bytes, reaches the listener as an empty System ID
// value (no text) with isSuccess false, never as no value.
#pragma once

#include <cstdint>
#include <memory>

#include "stp/SystemIdAnalyzer.h"
#include "stp/ZKMSigBase.h"

namespace velmo {

class ZKMSystemIdGetListener {
 public:
  virtual ~ZKMSystemIdGetListener() = default;
  virtual void onGet(const std::shared_ptr<SystemIdAnalyzer>& systemId, bool isSuccess) = 0;
};

class ZKMSigDis : public ZKMSigBase {
 public:
  static constexpr uint64_t STATE_IDLE = 0;
  static constexpr uint64_t STATE_GETTING_SYSTEM_ID = 1;

  // create() touches no subscription.
  static std::shared_ptr<ZKMSigDis> create(std::shared_ptr<ZKMBleGattInterface> gattInterface);

  bool getSystemId(std::shared_ptr<ZKMSystemIdGetListener> listener);
  void callOnGet(const std::shared_ptr<SystemIdAnalyzer>& systemId, bool isSuccess);

  uint64_t mProcessState();

  std::string description() const override { return "ZKMSigDis"; }

  explicit ZKMSigDis(std::shared_ptr<ZKMBleGattInterface> gattInterface);

 private:
  std::shared_ptr<ZKMSystemIdGetListener> mGetListener_;
  uint64_t mProcessState_ = STATE_IDLE;
};

}  // namespace velmo

// ZKMSigBas: the driver of the Battery service. It reads the Battery Level once, or subscribes to
// it and hands on the first value that follows; one operation at a time. Later notified values
// find the driver idle and are dropped until the next subscription.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stp/BatteryLevelAnalyzer.h"
#include "stp/ZKMSigBase.h"

namespace velmo {

class ZKMBatteryLevelListener {
 public:
  virtual ~ZKMBatteryLevelListener() = default;
  // The decoded level (nullptr unless exactly one byte came) and whether it is a good value.
  virtual void onGet(const std::shared_ptr<BatteryLevelAnalyzer>& batteryLevel, bool isSuccess) = 0;
};

class ZKMSigBas : public ZKMSigBase {
 public:
  static constexpr uint64_t STATE_IDLE = 0;
  static constexpr uint64_t STATE_READING = 1;
  static constexpr uint64_t STATE_WAITING_NOTIFICATION = 2;

  // A battery-service driver on the GATT interface.
  static std::shared_ptr<ZKMSigBas> create(std::shared_ptr<ZKMBleGattInterface> gattInterface);

  // False when busy or when the request could not be sent.
  bool getBatteryLevel(std::shared_ptr<ZKMBatteryLevelListener> listener);
  bool notifyBatteryLevel(std::shared_ptr<ZKMBatteryLevelListener> listener);

  void callOnGet(const std::shared_ptr<BatteryLevelAnalyzer>& batteryLevel, bool isSuccess);
  void callOnNotify(const std::shared_ptr<BatteryLevelAnalyzer>& batteryLevel, bool isSuccess);

  uint64_t mProcessState();
  std::shared_ptr<ZKMBatteryLevelListener> mGetListener();
  std::shared_ptr<ZKMBatteryLevelListener> mNotifyListener();

  std::string description() const override { return "ZKMSigBas"; }

  explicit ZKMSigBas(std::shared_ptr<ZKMBleGattInterface> gattInterface);

 private:
  std::shared_ptr<ZKMBatteryLevelListener> mGetListener_;
  std::shared_ptr<ZKMBatteryLevelListener> mNotifyListener_;
  uint64_t mProcessState_ = STATE_IDLE;
};

}  // namespace velmo

// ZKMBleJlpDevice: the proprietary link driver of one device access object. It fills the access
// object's set-up state "SETTING_JL" and mode state "JLP_MODE", receives the BLE session's GATT
// results while one of them is current, and offers the link's requests (ZKMJlpDevice).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/ZKMJlpDevice.h"
#include "platform/foundation/Data.h"

namespace velmo {

class BLECharacteristic;
class BLEDescriptor;
class BLEDeviceSession;
class State;
class ZKMBleDevice;

class ZKMBleJlpDevice : public ZKMJlpDevice, public std::enable_shared_from_this<ZKMBleJlpDevice> {
 public:
  static constexpr int64_t DEFAULT_BLOCK_LENGTH = 16;

  // initWithZkmDevice: keeps the owner (weakly: the owner holds this driver) and its session.
  explicit ZKMBleJlpDevice(const std::shared_ptr<ZKMBleDevice>& zkmDevice);
  ~ZKMBleJlpDevice() override;

  // Makes the driver's callbacks; called once while the owner builds its machine.
  void createActions();
  // Gives the owner's "SETTING_JL" state the link set-up.
  void initStateMachineSettingJl(const std::shared_ptr<State>& state);
  // Builds the link mode inside the owner's "JLP_MODE" state.
  void initStateMachineJlpMode(const std::shared_ptr<State>& state);
  // Clears the command state for a new connection.
  void initialize();
  int64_t getBlockLength() const;
  void initBlockLength();

  // The BLE session's GATT results, passed on by the owner.
  void onCharacteristicWrite(const std::shared_ptr<BLECharacteristic>& characteristic,
                             const std::shared_ptr<ErrorInfo>& errorInfo);
  void onCharacteristicChanged(const std::shared_ptr<BLECharacteristic>& characteristic,
                               const platform::Data& readData,
                               const std::shared_ptr<ErrorInfo>& errorInfo);
  void onNotificationSet(const std::shared_ptr<BLECharacteristic>& characteristic,
                         const std::shared_ptr<ErrorInfo>& errorInfo);
  void onDescriptorChanged(const std::shared_ptr<BLEDescriptor>& descriptor,
                           const platform::Data& readData,
                           const std::shared_ptr<ErrorInfo>& errorInfo);
  void onDescriptorWrite(const std::shared_ptr<BLEDescriptor>& descriptor,
                         const std::shared_ptr<ErrorInfo>& errorInfo);

  // ZKMJlpDevice
  int64_t getMaxCommandSize() override;
  std::shared_ptr<ErrorInfo> sendJlCommand(const std::shared_ptr<ZKMJLCommand>& command) override;
  void setOnReceiveJlCommandCallback(
      const std::shared_ptr<ZKMOnReceiveJlCommandCallback>& callback) override;
  int64_t getJlCommandState() override;
  std::shared_ptr<ErrorInfo> sendSysCommand(const std::shared_ptr<ZKMSysCommand>& command) override;
  void setOnReceiveSysCommandCallback(
      const std::shared_ptr<ZKMOnReceiveSysCommandCallback>& callback) override;
  std::shared_ptr<ErrorInfo> setOnStreamingCallback(
      const std::shared_ptr<ZKMOnStreamingCallback>& callback) override;
  std::shared_ptr<ErrorInfo> clearReqCommandList() override;
  std::shared_ptr<ErrorInfo> getDeviceDetails(
      const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback) override;
  std::shared_ptr<ErrorInfo> getDeviceDetailsWithKey(
      const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback,
      const std::optional<std::vector<std::string>>& deviceDetailsKeys) override;

  const std::string& mTag() const { return mTag_; }

 private:
  std::weak_ptr<ZKMBleDevice> mZkmDevice;
  std::shared_ptr<BLEDeviceSession> mBleDevice;
  std::string mTag_;
  std::atomic<int64_t> mBlockLength{DEFAULT_BLOCK_LENGTH};
};

}  // namespace velmo

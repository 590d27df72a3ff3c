// ZKMPaSoRiDevice: the device access object of a device reached through the NFC card reader
// attached over Bluetooth LE. It connects the reader, opens and initialises it, searches for the
// device's FeliCa card (recognised by a value in one of its blocks, or by the start of its IDm;
// both are run-time settings), reports its connection state (1 disconnected, 2 connecting,
// 3 connected, 4 disconnecting) and cancels, switches the RF field off and disconnects. Its own
// state machine "ZKMPaSoRi:<identifier>" runs these steps; the proprietary link over the card's
// blocks (getJlpApi) runs inside its connected state. Reports go out on "ZKMPaSoRiDeviceHandler".
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "access/ZKMDevice.h"
#include "ble/BLEDeviceSession.h"
#include "nfc/ZKMPaSoRiDriverParameters.h"
#include "nfc/felica_cc.h"
#include "nfc/nfc110.h"
#include "statemachine/StateMachineCallbacks.h"

namespace platform {
class DispatchQueue;
}

namespace velmo {

class State;
class StateMachine;
class ZKMBlePaSoRiDevice;

class ZKMPaSoRiDevice : public ZKMDevice,
                        public BLEOnDeviceStateChangeCallback,
                        public BLEOnGattCommunicationCallback,
                        public std::enable_shared_from_this<ZKMPaSoRiDevice> {
 public:
  static constexpr int64_t CODE_SUCCESS = 0x0000000100000000;
  static constexpr int64_t CODE_JL_COMMAND_FAILED = 0x000000010000000A;
  static constexpr int64_t CODE_CAN_NOT_CALL = 0x000000010000000C;
  static constexpr int64_t CODE_ISSUE_FAILED = 0x000000010000000D;
  static constexpr int64_t CODE_PASORI_ERROR = 0x000000010000000E;
  static constexpr int64_t CODE_POLLING_TIMEOUT = 0x000000010000000F;
  static constexpr int64_t CODE_PASSKEY_ERROR = 0x0000000100000010;
  static constexpr int64_t kOpenRetryNumDefault = 5;

  // nullptr without a session.
  static std::shared_ptr<ZKMPaSoRiDevice> initWithBleDriver(
      const std::shared_ptr<BLEDeviceSession>& bleDevice);
  // Enters this class in the access layer's table as the access object of the devices named
  // "PaSoRi".
  static void registerDevice();
  // The Bluetooth LE core's class settings, under a class-wide lock.
  static void setParameter(const std::optional<platform::Dictionary>& parameter);
  ~ZKMPaSoRiDevice() override;

  // ZKMDevice
  std::shared_ptr<ErrorInfo> setDeviceParameter(
      const std::optional<platform::Dictionary>& parameter) override;
  platform::Dictionary getDeviceParameter(
      const std::optional<std::vector<std::string>>& keys) override;
  std::shared_ptr<ErrorInfo> connect(int64_t connectionMode,
                                     int64_t protocol,
                                     int64_t timeout) override;
  std::shared_ptr<ErrorInfo> connect(int64_t connectionMode,
                                     const std::optional<platform::Data>& userHashId,
                                     int64_t protocol,
                                     int64_t timeout) override;
  std::shared_ptr<ErrorInfo> connectCancel(const std::shared_ptr<ErrorInfo>& reason) override;
  std::shared_ptr<ZKMJlpDevice> getJlpApi() override;
  std::shared_ptr<ZKMStpDevice> getStpApi() override { return nullptr; }
  void setOnDeviceStateChangeCallback(
      const std::shared_ptr<ZKMOnDeviceStateChangeCallback>& callback) override;
  int64_t getDeviceState() const override;
  std::string getDeviceAddress() const override;
  std::string description() const override { return mTag; }

  // From the lower device.
  void onDeviceStateChange(uint64_t oldState,
                           uint64_t newState,
                           int64_t event,
                           const std::shared_ptr<ErrorInfo>& errStatus) override;
  void onNotificationSet(const std::shared_ptr<BLECharacteristic>& characteristic,
                         const std::shared_ptr<ErrorInfo>& errorInfo) override;

  void issueConnectCancel(const std::shared_ptr<ErrorInfo>& reason);
  void sendPaSoRiError();
  void sendPasskeyError();

  std::shared_ptr<StateMachine> getStateMachine();
  int64_t issueEventSync(const std::string& event, const platform::Value& arg);
  void issueEventAsync(const std::string& event, const platform::Value& arg);
  void postZKMPaSoRiHandler(std::function<void()> block);
  // The issue result as the caller's ErrorInfo, logged under `tag` when it is not a success.
  static std::shared_ptr<ErrorInfo> checkEventResult(const std::string& tag, int64_t result);

  const std::string& tag() const { return mTag; }
  ZKMPaSoRiDriverParameters parameters() const;

 private:
  friend class ZKMBlePaSoRiDevice;
  explicit ZKMPaSoRiDevice(std::shared_ptr<BLEDeviceSession> bleDevice);
  void createActions();
  void initStateMachine();
  void readerError(UINT32 result);
  bool cardMatches(bool validateBlock);

  const std::string mTag;
  const std::shared_ptr<BLEDeviceSession> mBleDevice;
  std::shared_ptr<ZKMBlePaSoRiDevice> mJlpDevice;
  std::weak_ptr<ZKMOnDeviceStateChangeCallback> mDeviceStateChangeCallback;
  std::mutex mDeviceStateChangeCallbackLock;
  std::shared_ptr<platform::DispatchQueue> serialQueue;
  std::recursive_mutex lock_;
  mutable std::mutex fieldLock_;
  std::shared_ptr<StateMachine> mStateMachine;
  std::shared_ptr<State> mDisconnected, mConnecting, mConnected, mDisconnecting;

  ActionBlock setDeviceParameterAction, bleConnect, bleConnectCancel, notifyState,
      resetOpenRetryCount, incOpenRetryCount, storeCancelReason, pollingTimeout, nfc110Close;
  GuardBlock canOpenRetry;
  DoBlock nfc110Open, felicaPolling, nfc110Cancel;
  IntervalBlock tmrPollingTimeout;

  // Written on the machine's queue or by its activities (one at a time); read under fieldLock_.
  int64_t openRetryCount = 0;
  std::shared_ptr<ErrorInfo> connectResult;
  std::shared_ptr<ErrorInfo> cancelResult;
  std::shared_ptr<ErrorInfo> cancelReason;
  int64_t lastState = 1;
  ZKMPaSoRiDriverParameters parameters_;

  // Touched only by the activities and the close action.
  ICS_HW_DEVICE nfc110{};
  felica_cc_devf_t felica{};
  felica_card_t card{};
  ICS_HW_DEVICE* const pNfc110 = &nfc110;
  felica_cc_devf_t* const pFelica = &felica;
  felica_card_t* const pCard = &card;
};

}  // namespace velmo

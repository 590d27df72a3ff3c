// BLEDevice: the session object of one remote peripheral. This part holds what every session
// shares: the factory that makes at most one live session per peripheral identifier (a cache that
// keeps the 20 most recently made sessions and older ones while someone else holds them), and the
// two levels of parameters: the class parameters shared by all sessions, and each session's own
// parameters, which start as a copy of the class parameters and return to that copy each time the
// session is back in DISCONNECTED. Setters take only keys that are already present.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform::bluetooth {
class Peripheral;
}

namespace velmo {

class BLEErrorInfo;

class BLEDevice : public platform::Object, public std::enable_shared_from_this<BLEDevice> {
 public:
  // Coarse states.
  static constexpr int64_t STATE_DISCONNECTED = 16;
  static constexpr int64_t STATE_CONNECTING = 32;
  static constexpr int64_t STATE_CONNECTED = 48;
  static constexpr int64_t STATE_DISCONNECTING = 64;

  // createBLEDevice(peripheral, localName, rssi): the live session of the peripheral, or a new one
  // (named by the local name, else the peripheral's name; given the RSSI when it is not 0). A
  // session already alive is returned unchanged. nullptr for a missing peripheral.
  static std::shared_ptr<BLEDevice> createBLEDevice(
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
      const std::optional<std::string>& localName,
      int64_t rssi);

  // The twelve device-session defaults.
  static platform::Dictionary getDefaultParameter();
  // Merges the entries whose keys the class parameters already have; "bleEnableTracking" switches
  // the library's tracking records on or off without being stored.
  static void setParameter(const std::optional<platform::Dictionary>& parameter);
  // nullopt: every entry.
  static platform::Dictionary getParameter(const std::optional<std::vector<std::string>>& keys);

  ~BLEDevice() override;

  // Merges the entries whose keys the session's parameters already have; accepted only in
  // DISCONNECTED and CONNECTED (0x200000000), refused otherwise (0x200000003).
  std::shared_ptr<BLEErrorInfo> setDeviceParameter(
      const std::optional<platform::Dictionary>& parameter);
  // nullopt: no entry.
  platform::Dictionary getDeviceParameter(const std::optional<std::vector<std::string>>& keys);
  // One value of the session's parameters (absent when the key is missing).
  platform::Value getParameterValue(const std::string& key) const;

  // The peripheral identifier's UUID text.
  std::string getUUID() const;
  const std::shared_ptr<platform::bluetooth::Peripheral>& getPeripheral() const {
    return peripheral_;
  }
  const std::string& mTag() const { return mTag_; }
  std::string mLocalName() const;
  int64_t mRssi() const;
  int64_t mStateID() const;
  bool mFirstStartFlg() const;

  std::string description() const override { return mTag_; }

 protected:
  // A new session, with the class parameters as they are now.
  BLEDevice(std::shared_ptr<platform::bluetooth::Peripheral> peripheral,
            const std::optional<std::string>& localName,
            int64_t rssi,
            platform::Dictionary parameter);

  void setStateID(int64_t state);
  // The session's entries whose keys are those of getDefaultParameter(), in the session's order
  // (what getDeviceParameter gives for the defaults' keys, without building their list).
  platform::Dictionary getDeviceParameterOfDefaultKeys() const;
  // On the way from DISCONNECTING to DISCONNECTED: the session's parameters become a fresh copy
  // of the class parameters.
  void resetDeviceParameter();

 private:
  const std::shared_ptr<platform::bluetooth::Peripheral> peripheral_;
  const std::string mTag_;
  mutable std::mutex stateMutex_;
  std::string mLocalName_;
  int64_t mRssi_ = 0;
  int64_t mStateID_ = STATE_DISCONNECTED;
  bool mFirstStartFlg_ = true;
  mutable std::mutex mParameterMutex_;
  platform::Dictionary mParameter_;
};

}  // namespace velmo

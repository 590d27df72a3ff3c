// The states of a device session (ZKMDevice), one class each, as the session arranges them in its
// tree: the roots InactiveState and ActiveState; the discovery states and AttributesDiscoveredState
// below ActiveState; feature verification, value reading and notification states below
// AttributesDiscoveredState; the user, database and record access states below
// NotificationEnabledState.
//
// A transfer runs: start in InactiveState, discovery of the services, included services,
// characteristics and descriptors it needs, the category and feature check, reading the height
// presentation format, model name, battery level and features, subscribing (with the device
// clock set), then waiting in NotificationEnabledState for measurements, which it decodes and
// collects, passing through user registration, consent, deletion, user-data synchronisation and
// record access as the options ask. A cancel in any transfer state returns to InactiveState; a
// failure aborts with its completion reason. Every state runs on the session's queue only; a
// GATT request for one attribute is queued there (so it leaves after the handler that asked for
// it) and the attribute waits in the state's attributesOfInterest until its answer comes. An
// answer for an attribute a state does not await goes on to the parent states.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "devices/sdk/ZKMState.h"
#include "devices/sdk/ZKMTypes.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"

namespace platform::bluetooth {
class Characteristic;
}

namespace vantaline::sdk {

class ZKMDevice;

// What every state of a session shares: its session and the attributes it awaits answers for.
class ZKMDeviceState : public ZKMState {
 public:
  // Services, characteristics or descriptors requested and not yet answered, in request order.
  const std::vector<std::shared_ptr<platform::Object>>& attributesOfInterest() const {
    return attributesOfInterest_;
  }

 protected:
  // The session this state belongs to; nullptr once it is gone.
  std::shared_ptr<ZKMDevice> device() const;
  // Appends the attribute (when there is one) and queues the request for it on the session's
  // queue; a missing attribute is skipped.
  template <typename Attribute>
  void requestForAttribute(const std::shared_ptr<Attribute>& attribute,
                           std::function<void(ZKMDevice&, const std::shared_ptr<Attribute>&)> gatt);
  bool isOfInterest(const std::shared_ptr<platform::Object>& attribute) const;
  // Removes the attribute; true when it was there.
  bool removeFromInterest(const std::shared_ptr<platform::Object>& attribute);
  // Logs "error:%@" and aborts the transfer with the reason.
  void abortWithError(const platform::Error& error, ZKMCompletionReason reason);
  void observe(ZKMDataType type, const platform::Value& data) const;

  std::vector<std::shared_ptr<platform::Object>> attributesOfInterest_;
};

class InactiveState : public ZKMDeviceState {
 public:
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

class ActiveState : public ZKMDeviceState {
 public:
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

class ServicesDiscoveringState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

class IncludedServicesDiscoveringState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

class CharacteristicsDiscoveringState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

class DescriptorsDiscoveringState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

// Groups the states that run after discovery; no behaviour of its own.
class AttributesDiscoveredState : public ZKMDeviceState {};

class DeviceFeatureVerifyingState : public ZKMDeviceState {
 public:
  void didEnter() override;
};

class DescriptorValuesReadingState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

class CharacteristicValuesReadingState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

class NotificationEnablingState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;

  unsigned retryCount() const { return retryCount_; }
  // Unregister mode: a body-composition monitor asked to register a new user at index 255.
  static bool zkm_isUnregisterMode(const ZKMDevice& device);

 private:
  void zkm_enableNotificationForCharacteristic(
      const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic);
  void subscribeFirst();

  unsigned retryCount_ = 0;
  // Tells a retry scheduled in an earlier visit of this state from one of this visit.
  uint64_t visit_ = 0;
};

class NotificationEnabledState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;

  // Decodes a measurement of a measurement characteristic (blood pressure, weight, body
  // composition, the extended body composition, temperature) and collects it; false for any
  // other characteristic. NotificationEnablingState collects through it too, so a measurement
  // that arrives while subscriptions are still being written is kept.
  bool zkm_collectMeasurement(
      const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic,
      const std::optional<platform::Data>& value);
  // Drops a held first packet (a new transfer starts).
  void resetPartialMeasurement() { pertialMeasurementData_.reset(); }

 private:
  void appendRecord(platform::Dictionary record);
  void mergeRecord(platform::Dictionary record);
  // The enabled state's spot-check rules (record counts of a pulse-oximeter transfer).
  void zkm_didUpdateValueForSpotCheckMeasurement(const std::optional<platform::Data>& value);

  // The first packet of a body-composition measurement sent in two packets.
  std::optional<platform::Dictionary> pertialMeasurementData_;
};

class UserRegisteringState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

class UserAuthenticatingState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;

 private:
  platform::Value authenticatingUserIndex_;
};

class UserDataDeletingState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

class DatabaseChangeIncrementNotificationWaitingState : public ZKMDeviceState {
 public:
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

class UserDataReadingState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

class UserDataWritingState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;

 private:
  void zkm_didWriteAllUserData();

  platform::Dictionary updatedUserData_;
  platform::Value updatedDatabaseChangeIncrement_;
};

class MeasurementRecordAccessControllingState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;

 private:
  std::optional<uint16_t> firstSequenceNumber() const;
};

class PlxMeasurementRecordAccessControllingState : public ZKMDeviceState {
 public:
  void didEnter() override;
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override;
};

}  // namespace vantaline::sdk

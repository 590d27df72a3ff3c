// SimulatedDevice: a Bluetooth LE peripheral that lives on a SimulatedRadio. It has an identifier,
// a name, advertising (interval, RSSI, local name, service UUIDs, manufacturer data), a GATT
// database built in code and behaviour written in C++: per characteristic a handler for reads,
// writes and subscriptions that answers a value, an error, a delay or nothing, and it can notify
// at any time. Subclasses override the virtual hooks; tests may set handlers instead. Everything
// runs on the radio's queue at virtual times; configure a device before adding it to a radio or
// while the clock is idle.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/bluetooth/BluetoothTypes.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/UUID.h"
#include "sim/radio/DeviceFaults.h"
#include "sim/radio/GattDatabase.h"
#include "sim/radio/GattResponse.h"

namespace sim {

class SimulatedRadio;

class SimulatedDevice : public std::enable_shared_from_this<SimulatedDevice> {
 public:
  struct Advertising {
    bool enabled = true;
    platform::Duration interval = std::chrono::milliseconds(100);
    int64_t rssi = -60;
    std::optional<std::string> localName;  // nullopt: the device's name
    std::vector<BluetoothUUID> serviceUUIDs;
    std::optional<Data> manufacturerData;
    bool connectable = true;
    // Most devices stop advertising while a central holds them.
    bool whileConnected = false;
  };

  struct Timing {
    // From the connect request (or the device becoming reachable) to the link being up.
    platform::Duration connect = std::chrono::milliseconds(50);
    // One way over the air: a request reaches the device, and its answer the phone, this late.
    platform::Duration latency = std::chrono::milliseconds(10);
  };

  using ReadHandler = std::function<GattResponse(const GattCharacteristic&)>;
  using WriteHandler = std::function<
      GattResponse(const GattCharacteristic&, const Data&, platform::bluetooth::WriteType)>;
  using NotifyHandler = std::function<GattResponse(const GattCharacteristic&, bool enabled)>;
  using DescriptorReadHandler = std::function<GattResponse(const GattDescriptor&)>;
  using DescriptorWriteHandler = std::function<GattResponse(const GattDescriptor&, const Data&)>;

  // The identifier defaults to one derived from the name, the same in every run.
  explicit SimulatedDevice(std::string name, std::optional<platform::UUID> identifier = {});
  virtual ~SimulatedDevice() = default;

  // The identifier a device of this name gets by default.
  static platform::UUID identifierFor(std::string_view name);

  const platform::UUID& identifier() const { return identifier_; }
  std::string name() const;
  GattDatabase& database() { return database_; }

  Advertising advertising() const;
  void setAdvertising(Advertising advertising);
  void startAdvertising();
  void stopAdvertising();
  void setRSSI(int64_t rssi);

  Timing timing() const;
  void setTiming(Timing timing);
  // The negotiated ATT MTU; a write without response carries MTU - 3 bytes.
  void setMtu(size_t mtu);
  // The longest write with response (the phone splits longer ones); 512 by default.
  void setMaximumWriteLengthWithResponse(size_t length);
  size_t maximumWriteValueLength(platform::bluetooth::WriteType type) const;
  platform::bluetooth::WriteValueLengths maximumWriteValueLengths() const;

  // Fault knobs.
  void failConnects(int count,
                    platform::Error error = platform::bluetooth::makeError(
                        platform::bluetooth::BluetoothError::ConnectionFailed));
  void dropLink(DeviceFaults::LinkDrop drop);
  void failDiscovery(DeviceFaults::DiscoveryFault fault);
  void failAttribute(DeviceFaults::AttributeFault fault);
  void raceNotificationWithRead(const BluetoothUUID& characteristic, Data value);
  DeviceFaults faults() const;

  // Behaviour set per characteristic (by UUID); used by the default hooks below.
  void onRead(const BluetoothUUID& characteristic, ReadHandler handler);
  void onWrite(const BluetoothUUID& characteristic, WriteHandler handler);
  void onSetNotify(const BluetoothUUID& characteristic, NotifyHandler handler);
  void onReadDescriptor(const BluetoothUUID& descriptor, DescriptorReadHandler handler);
  void onWriteDescriptor(const BluetoothUUID& descriptor, DescriptorWriteHandler handler);

  // Actions, at any time (from a hook, a handler or a test).
  // Sends the value to every central subscribed to the characteristic (indications wait for the
  // previous one's confirmation); false when nobody is subscribed.
  bool notify(const BluetoothUUID& characteristic, Data value);
  // Ends every link; the centrals see a disconnection with "peripheral disconnected" (7).
  void disconnect();
  // Runs the work after the delay, on the radio's queue.
  void after(platform::Duration delay, std::function<void()> work);
  // As above for any callable: it is held in place by the scheduled work.
  template <typename Work>
  requires(!std::is_same_v<std::decay_t<Work>, std::function<void()>>) void after(
      platform::Duration delay,
      Work work) {
    scheduleWhileAlive(delay, [weak = weak_from_this(), work = std::move(work)]() mutable {
      if (weak.lock())
        work();
    });
  }
  bool isConnected() const;
  bool isSubscribed(const BluetoothUUID& characteristic) const;
  std::shared_ptr<SimulatedRadio> radio() const { return radio_.lock(); }

 protected:
  // Hooks, called on the radio's queue when the request reaches the device.
  virtual void didConnect() {}
  virtual void didDisconnect() {}
  virtual GattResponse read(GattCharacteristic& characteristic);
  virtual GattResponse write(GattCharacteristic& characteristic,
                             const Data& value,
                             platform::bluetooth::WriteType type);
  virtual GattResponse setNotify(GattCharacteristic& characteristic, bool enabled);
  // After a subscription change has been answered (notifications sent from here follow it).
  virtual void didSetNotify(GattCharacteristic& characteristic, bool enabled);
  virtual GattResponse readDescriptor(GattDescriptor& descriptor);
  virtual GattResponse writeDescriptor(GattDescriptor& descriptor, const Data& value);

  // As notify(characteristic->uuid, value) for a characteristic of this device's database: the
  // value becomes the characteristic's value (also when the device is on no radio) and goes to
  // every central subscribed to it. Called holding the lock.
  bool notify(GattCharacteristic& characteristic, Data value);

  // Hands a work that checks for this device itself to the radio's schedule (none: dropped).
  void scheduleWhileAlive(platform::Duration delay, std::function<void()> work);

  // The lock every device of a radio shares with the radio; hooks run holding it.
  std::recursive_mutex& mutex() const { return *mutex_; }

 private:
  friend class SimulatedRadio;

  const platform::UUID identifier_;
  const std::string name_;
  std::shared_ptr<std::recursive_mutex> mutex_;
  std::weak_ptr<SimulatedRadio> radio_;
  GattDatabase database_;
  Advertising advertising_;
  platform::MonotonicTime advertisingSince_{};
  Timing timing_;
  size_t mtu_ = 23;
  size_t maximumWriteWithResponse_ = 512;
  DeviceFaults faults_;
  std::map<BluetoothUUID, ReadHandler> readHandlers_;
  std::map<BluetoothUUID, WriteHandler> writeHandlers_;
  std::map<BluetoothUUID, NotifyHandler> notifyHandlers_;
  std::map<BluetoothUUID, DescriptorReadHandler> descriptorReadHandlers_;
  std::map<BluetoothUUID, DescriptorWriteHandler> descriptorWriteHandlers_;
};

}  // namespace sim

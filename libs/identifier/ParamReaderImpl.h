// ParamReaderImpl: one read of identity values on one connected peripheral. For the length of the
// read it is the peripheral's delegate and observes its state; it finds the link service and the
// option service, turns on notifications of the system command characteristic and exchanges
// 20-byte frames on it:
//   W 30 (open)  ->  N B0 <status>
//   W 33 <id> per requested key (41 proximity UUID, 42 major, 43 minor), then W 31 (close)
//   N B3 <status> <id> <n> <value>  per key;  N B1  ->  notifications off  ->  success
// Answers are matched by response code and parameter id, not by order. The read finishes exactly
// once, whichever comes first: success, a Bluetooth error, a missing service (error 1), the link
// leaving the connected state (4) or the time limit (5), which runs on the given queue. At the
// finish the peripheral's earlier delegate is put back and the observation ends; later events
// find the read finished and do nothing. Events may come from different threads (the central's
// queue, the time-limit queue, the thread that changes the state): finishing is safe against
// them racing.
//
// Frames it does not trust: at most 20 bytes of a notification are looked at; a B3 frame whose
// length byte is above 16, or whose value (as far as the notification carries it) is shorter than
// 16 bytes for the proximity UUID or 2 bytes for major and minor, is ignored and its key stays
// absent.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "DIParamReader.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/PeripheralDelegate.h"
#include "platform/bluetooth/PeripheralStateObserver.h"
#include "platform/foundation/UUID.h"

namespace platform {
class DispatchQueue;
}

namespace identra {

// The maker's link service, its option service and the system command characteristic of the link
// service; made once, by the shared reader's first use or the first read.
const platform::bluetooth::BluetoothUUID& jorvelLinkServiceUUID();
const platform::bluetooth::BluetoothUUID& velmoOptionServiceUUID();
const platform::bluetooth::BluetoothUUID& systemComCharacteristicUUID();

class ParamReaderImpl final : public platform::bluetooth::PeripheralDelegate,
                              public platform::bluetooth::PeripheralStateObserver,
                              public std::enable_shared_from_this<ParamReaderImpl> {
 public:
  using Peripheral = platform::bluetooth::Peripheral;
  using Completion = DIParamReader::Completion;

  // A reader bound to the peripheral; its time limit runs on `queue` (the main queue when null).
  static std::shared_ptr<ParamReaderImpl> create(std::shared_ptr<Peripheral> peripheral,
                                                 std::shared_ptr<platform::DispatchQueue> queue);
  ParamReaderImpl(std::shared_ptr<Peripheral> peripheral,
                  std::shared_ptr<platform::DispatchQueue> queue);

  const std::shared_ptr<Peripheral>& peripheral() const { return peripheral_; }
  const std::shared_ptr<platform::DispatchQueue>& queue() const { return queue_; }

  // Equal when bound to the same peripheral object (a central keeps one per identifier).
  bool isEqual(const ParamReaderImpl& other) const { return peripheral_ == other.peripheral_; }
  size_t hash() const;

  // Starts the read; the completion is called once, on the thread of the finishing event.
  // Called once per object.
  void readParams(std::vector<std::string> params, Completion completion, double timeLimit);
  bool isRunning() const;

  void peripheralDidDiscoverServices(const std::shared_ptr<Peripheral>& peripheral,
                                     const std::optional<platform::Error>& error) override;
  void peripheralDidDiscoverCharacteristicsForService(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<platform::bluetooth::Service>& service,
      const std::optional<platform::Error>& error) override;
  void peripheralDidUpdateNotificationStateForCharacteristic(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic,
      const std::optional<platform::Error>& error) override;
  void peripheralDidUpdateValueForCharacteristic(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic,
      const std::optional<platform::Error>& error) override;
  void peripheralDidWriteValueForCharacteristic(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic,
      const std::optional<platform::Error>& error) override;
  void observePeripheralState(const std::shared_ptr<Peripheral>& peripheral,
                              platform::bluetooth::PeripheralState state,
                              const void* context) override;

 private:
  void timeOut(const platform::UUID& token);
  // Ends the read once: puts the delegate back, ends the observation, calls the completion.
  void finish(std::optional<platform::Error> error);
  void handleResponse(const platform::Data& notification,
                      const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic);
  void storeParameter(const uint8_t* frame, size_t received);
  void writeCommand(uint8_t code,
                    uint8_t parameterId,
                    const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic);

  const std::shared_ptr<Peripheral> peripheral_;
  const std::shared_ptr<platform::DispatchQueue> queue_;
  mutable std::mutex mutex_;
  std::vector<std::string> requestParams_;
  platform::Dictionary paramValues_;
  std::weak_ptr<platform::bluetooth::PeripheralDelegate> userDelegate_;
  // Set while the read runs; taken by the one finish.
  Completion completion_;
  std::optional<platform::UUID> timeOutToken_;
};

}  // namespace identra

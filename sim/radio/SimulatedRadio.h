// SimulatedRadio: a Bluetooth stack in the process, for tests and the demo. It implements the
// platform's BluetoothBackend, so centrals made while it is installed talk to its simulated
// devices and cannot tell them from real ones. It owns the devices, the power state every central
// sees (including resetting, unauthorized and unsupported), advertising, links and GATT traffic,
// all on the installed clock (virtual in tests): a device advertises at t0 + k * interval, a
// request reaches the device one latency after it is made and its answer one latency after the
// device gives it. Every central-side request is written to a time-stamped log.
//
// Centrals on one radio see the same devices; a device linked to one central is reachable by the
// others at once (the phone shares the physical link). A central made with a restore identifier
// leaves its links and scan to the radio when it goes, and the next central with that identifier
// gets them back through its will-restore-state call.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/bluetooth/BluetoothBackend.h"
#include "platform/foundation/UUID.h"
#include "sim/radio/RadioLog.h"
#include "sim/radio/SimulatedDevice.h"

namespace platform {
class DispatchQueue;
}

namespace sim {

class SimulatedRadio : public platform::bluetooth::BluetoothBackend,
                       public std::enable_shared_from_this<SimulatedRadio> {
 public:
  static std::shared_ptr<SimulatedRadio> create();
  // Makes this radio the process's Bluetooth stack.
  void install();

  platform::bluetooth::ManagerState state() const;
  // Every central hears of the change; leaving powered on ends every link silently.
  void setState(platform::bluetooth::ManagerState state);

  // The application's Bluetooth authorization (allowed always until set). It stands apart from
  // the power state: a test that denies it sets the unauthorized state too, as the system would.
  platform::bluetooth::ManagerAuthorization authorization() const override;
  void setAuthorization(platform::bluetooth::ManagerAuthorization authorization);

  void addDevice(std::shared_ptr<SimulatedDevice> device);
  void removeDevice(const platform::UUID& identifier);
  std::shared_ptr<SimulatedDevice> device(const platform::UUID& identifier) const;
  // Makes the device known to the system (as a paired device is) without a scan.
  void markKnown(const platform::UUID& identifier);

  std::vector<RadioLogEntry> log() const;
  // The entries of one operation, in order.
  std::vector<RadioLogEntry> log(const std::string& operation) const;
  void clearLog();

  std::shared_ptr<platform::bluetooth::CentralBackend> makeCentral(
      std::weak_ptr<platform::bluetooth::CentralBackendClient> client,
      const platform::bluetooth::CentralManagerOptions& options) override;

 private:
  friend class SimulatedDevice;
  class Central;

  struct CentralRecord {
    std::weak_ptr<platform::bluetooth::CentralBackendClient> client;
    std::optional<std::string> restoreIdentifier;
    platform::bluetooth::ManagerState reported = platform::bluetooth::ManagerState::Unknown;
    bool scanning = false;
    std::optional<std::vector<BluetoothUUID>> scanServices;
    bool allowDuplicates = false;
    uint64_t scanSession = 0;
    std::set<platform::UUID> reportedThisScan;
    bool closed = false;
  };

  struct Link {
    int central = 0;
    platform::UUID device;
    bool connected = false;
    bool establishing = false;
    uint64_t generation = 0;
    std::map<AttributeHandle, bool> subscriptions;  // handle -> indicate (true) or notify
    platform::MonotonicTime indicationFree{};
    int notificationsSent = 0;
    std::map<std::string, int> requestCounts;  // for the link-drop knob
  };

  struct Restored {
    int central = 0;
    std::vector<platform::UUID> links;
    bool scanning = false;
    std::optional<std::vector<BluetoothUUID>> scanServices;
    bool allowDuplicates = false;
  };

  SimulatedRadio();

  // Scheduling on the radio's queue, in (due time, order of scheduling) order.
  void schedule(platform::Duration delay, std::function<void()> work);
  void runDue();
  // Keeps a turn of runDue on the queue's timer for the earliest due work: a work due later than
  // a turn already waiting is run by that turn's successor, armed when the turn ends.
  void armFor(platform::MonotonicTime due, platform::MonotonicTime now);

  // Under the lock.
  bool accepts(int central) const;
  void record(int central,
              std::string operation,
              std::optional<platform::UUID> peripheral,
              std::optional<BluetoothUUID> attribute = {},
              Data data = {},
              bool accepted = true);
  std::shared_ptr<platform::bluetooth::CentralBackendClient> client(int central) const;
  Link* link(int central, const platform::UUID& device);
  Link* liveLink(int central, const platform::UUID& device, uint64_t generation);
  bool deviceLinked(const platform::UUID& device) const;
  bool visible(const SimulatedDevice& device) const;
  bool matchesScan(const CentralRecord& c, const SimulatedDevice& device) const;
  // Schedules the device's report to the central at its first advertising event at or after
  // `notBefore`.
  void scheduleReport(int central,
                      const std::shared_ptr<SimulatedDevice>& device,
                      platform::MonotonicTime notBefore);
  void deliverReport(int central, const platform::UUID& device, uint64_t session);
  void advertisingChanged(const std::shared_ptr<SimulatedDevice>& device);
  void tryEstablish(int central, const platform::UUID& device);
  void completeConnect(int central, const platform::UUID& device, uint64_t generation);
  // Ends a link; tells the central (after the air time) when `error` is given or `tell` is set.
  void endLink(int central,
               const platform::UUID& device,
               std::optional<platform::Error> error,
               bool tell);
  void deviceLinkEnded(const std::shared_ptr<SimulatedDevice>& device);
  // Where a request travels: one central's link to one device, as it was when the request left.
  struct Route {
    int central = 0;
    platform::UUID device;
    uint64_t generation = 0;
  };
  // Sends a GATT request to the device: `atDevice` runs when it arrives, if the link still lives.
  // (`atDevice(SimulatedDevice&)`; held in place by the scheduled work.)
  template <typename AtDevice>
  void request(const Route& route, AtDevice atDevice);
  // Sends an answer back: `atPhone(CentralBackendClient&)` runs one latency after `delay`, if the
  // link still lives.
  template <typename AtPhone>
  void answer(const Route& route, platform::Duration delay, AtPhone atPhone);
  // True when the link-drop knob fires for this request; the link is then gone.
  bool linkDropFires(const Route& route,
                     SimulatedDevice& device,
                     DeviceFaults::LinkDrop::Point point,
                     std::optional<DiscoveryStep> step,
                     std::optional<BluetoothUUID> attribute);
  // nullopt: no fault; a value: answer with that error, or (inner nullopt) stay silent.
  std::optional<std::optional<platform::Error>> discoveryFault(SimulatedDevice& device,
                                                               DiscoveryStep step);
  std::optional<GattResponse> attributeFault(SimulatedDevice& device,
                                             const BluetoothUUID& characteristic,
                                             GattOperation operation);
  bool notify(SimulatedDevice& device, const BluetoothUUID& characteristic, Data value);
  // The characteristic is one of the device's database.
  bool notify(SimulatedDevice& device, GattCharacteristic& characteristic, Data value);
  void disconnectDevice(SimulatedDevice& device);
  void closeCentral(int central);

  const std::shared_ptr<std::recursive_mutex> mutex_;
  std::shared_ptr<platform::DispatchQueue> queue_;
  platform::bluetooth::ManagerState state_ = platform::bluetooth::ManagerState::PoweredOn;
  platform::bluetooth::ManagerAuthorization authorization_ =
      platform::bluetooth::ManagerAuthorization::AllowedAlways;
  std::map<platform::UUID, std::shared_ptr<SimulatedDevice>> devices_;
  std::set<platform::UUID> known_;
  std::map<int, CentralRecord> centrals_;
  int nextCentral_ = 1;
  std::map<std::pair<int, platform::UUID>, Link> links_;
  uint64_t nextGeneration_ = 1;
  std::set<std::tuple<int, platform::UUID, uint64_t>> pendingReports_;
  std::map<std::string, Restored> restored_;
  // Scheduled work as a heap, earliest (due time, order of scheduling) first.
  struct DueWork {
    platform::MonotonicTime due{};
    uint64_t sequence = 0;
    std::function<void()> work;
  };
  std::vector<DueWork> due_;
  uint64_t nextSequence_ = 0;
  // The deadline of the earliest turn of runDue waiting on the queue's timer, if any.
  std::optional<platform::MonotonicTime> armed_;
  std::vector<RadioLogEntry> log_;
};

}  // namespace sim

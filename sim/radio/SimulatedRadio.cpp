/*
 * Runs the radio as a heap of timed work acting on two tables, one of centrals and one of links
 * between a central and a device. A GATT call on a Central logs itself and goes through request(),
 * which reaches the device one latency later; the device's result returns through answer() after
 * another. Work that is due runs in runDue() on the radio's queue with the shared lock held, and
 * so do the client callbacks and device hooks it calls. Since links and scans may end while work
 * waits, it carries a link generation or scan session and checks it again when it runs. Faults set
 * on a device are consumed along this path.
 */
#include "sim/radio/SimulatedRadio.h"

#include <algorithm>
#include <array>

#include "platform/bluetooth/AdvertisementData.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/dispatch/DispatchQueue.h"

namespace sim {

using platform::Duration;
using platform::Error;
using platform::MonotonicTime;
using namespace platform::bluetooth;
using Point = DeviceFaults::LinkDrop::Point;
namespace CP = CharacteristicProperty;

namespace {

// Stands in when the device is not in the table, so that the disconnection from a device that was
// never added or is already gone still reaches the client.
constexpr Duration kDefaultLatency = std::chrono::milliseconds(10);

// The heap order of scheduled work: the root is the earliest due, the first scheduled among equals.
constexpr auto laterDueSimulatedRadio = [](const auto& a, const auto& b) {
  // The standard heap functions keep the greatest element at the front, so the order is turned
  // round: later counts as greater. The sequence keeps work due at the same instant in the order
  // it was scheduled, which is what lets a notification follow the answer sent just before it.
  return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
};

// Without a filter each UUID passes; an empty list is a filter too and lets nothing through.
template <typename List>
bool wanted(const std::optional<std::vector<BluetoothUUID>>& filter, const List& uuid) {
  return !filter || std::find(filter->begin(), filter->end(), uuid) != filter->end();
}

}  // namespace

// One central's view of the radio: each call takes the radio's lock and acts on its tables.
class SimulatedRadio::Central final : public CentralBackend {
 public:
  Central(std::shared_ptr<SimulatedRadio> radio, int id) : radio_(std::move(radio)), id_(id) {}
  // Closing twice does no harm: closeCentral() returns at once for a central already marked
  // closed.
  ~Central() override { close(); }

  bool scan(std::optional<std::vector<BluetoothUUID>> services, ScanOptions options) override {
    auto [r, lock] = acquire();
    if (!r)
      return false;
    // A refused scan is logged as well, with ok false, and leaves a running scan untouched.
    bool ok = r->accepts(id_);
    r->record(id_, "scan", {}, {}, {}, ok);
    if (!ok)
      return false;
    auto& c = r->centrals_[id_];
    c.scanning = true;
    c.scanServices = std::move(services);
    c.allowDuplicates = options.allowDuplicates;
    // Starting again while a scan runs begins a new session. Reports still scheduled for the old
    // number are discarded by deliverReport(), and with reportedThisScan cleared the devices
    // already seen are reported once more.
    c.scanSession++;
    c.reportedThisScan.clear();
    auto now = platform::Clock::monotonicNow();
    for (auto& [id, device] : r->devices_)
      r->scheduleReport(id_, device, now);
    return true;
  }

  void stopScan() override {
    auto [r, lock] = acquire();
    if (!r)
      return;
    r->record(id_, "stopScan", {});
    auto& c = r->centrals_[id_];
    c.scanning = false;
    // The new session number cancels the reports under way, even if another scan starts before
    // they are due.
    c.scanSession++;
  }

  std::vector<PeripheralInfo> knownPeripherals(const std::vector<platform::UUID>& ids) override {
    std::vector<PeripheralInfo> result;
    auto [r, lock] = acquire();
    if (!r)
      return result;
    // Only the first identifier asked for goes into the log.
    r->record(id_, "retrieve", ids.empty() ? std::nullopt : std::optional(ids.front()));
    // A device must be on the radio and also known, through an earlier report, a connection or
    // markKnown(). The result follows the order of ids; an identifier given twice is returned
    // twice, and others are left out without a sign.
    for (const auto& id : ids) {
      auto it = r->devices_.find(id);
      if (it != r->devices_.end() && r->known_.count(id))
        result.push_back({id, it->second->name()});
    }
    return result;
  }

  // True means that the request was taken, not that the link is up. A link to a device that is out
  // of reach, or not yet added, stays in the table unconnected until advertisingChanged() tries it
  // again.
  bool connect(const platform::UUID& device) override {
    auto [r, lock] = acquire();
    if (!r)
      return false;
    bool ok = r->accepts(id_);
    r->record(id_, "connect", device, {}, {}, ok);
    if (!ok)
      return false;
    // An existing link is kept whether it is up or still waiting, so a repeated connect neither
    // resets its subscriptions nor gives it a new generation.
    if (!r->link(id_, device)) {
      Link l;
      l.central = id_;
      l.device = device;
      l.generation = r->nextGeneration_++;
      r->links_.emplace(std::make_pair(id_, device), std::move(l));
    }
    r->tryEstablish(id_, device);
    return true;
  }

  bool cancelConnection(const platform::UUID& device) override {
    auto [r, lock] = acquire();
    if (!r)
      return false;
    bool ok = r->accepts(id_);
    r->record(id_, "cancelConnection", device, {}, {}, ok);
    if (!ok)
      return false;
    // This also withdraws an attempt that is still waiting, and the client is told in both cases.
    // With no link at all, endLink() does nothing and no callback follows.
    r->endLink(id_, device, std::nullopt, true);
    return true;
  }

  void discoverServices(const platform::UUID& device,
                        std::optional<std::vector<BluetoothUUID>> uuids) override {
    gatt("discoverServices", device, nullptr, {}, {},
         [uuids](SimulatedRadio* r, const Route& route, SimulatedDevice& dev) {
           // fail may capture by reference because it is called only while this function runs.
           // What it hands to answer() runs later and therefore copies the route and the error.
           auto fail = [&](Error error) {
             r->answer(route, {}, [route, error](CentralBackendClient& c) {
               c.backendDidDiscoverServices(route.device, {}, error);
             });
           };
           if (discoveryStopped(r, route, dev, DiscoveryStep::Services, fail))
             return;
           std::vector<ServiceInfo> found;
           // Secondary services are left out here; they turn up only as included services.
           for (const auto& s : dev.database_.services())
             if (s.isPrimary && wanted(uuids, s.uuid))
               found.push_back({s.handle, s.uuid, true});
           r->answer(route, {}, [route, found](CentralBackendClient& c) {
             c.backendDidDiscoverServices(route.device, found, std::nullopt);
           });
         });
  }

  void discoverIncludedServices(const platform::UUID& device,
                                AttributeHandle service,
                                std::optional<std::vector<BluetoothUUID>> uuids) override {
    gatt("discoverIncludedServices", device, &Central::serviceType, service, {},
         [service, uuids](SimulatedRadio* r, const Route& route, SimulatedDevice& dev) {
           auto fail = [&](Error error) {
             r->answer(route, {}, [route, service, error](CentralBackendClient& c) {
               c.backendDidDiscoverIncludedServices(route.device, service, {}, error);
             });
           };
           if (discoveryStopped(r, route, dev, DiscoveryStep::IncludedServices, fail))
             return;
           // The handle is looked up when the request arrives at the device. An unknown one gets
           // an InvalidHandle error back, so the client is not left waiting.
           auto* s = dev.database_.service(service);
           if (!s)
             return fail(makeError(ATTError::InvalidHandle));
           std::vector<ServiceInfo> found;
           // A handle in the list that belongs to no service in the database is passed over.
           for (auto h : s->includedServices)
             if (auto* inc = dev.database_.service(h); inc && wanted(uuids, inc->uuid))
               found.push_back({inc->handle, inc->uuid, inc->isPrimary});
           r->answer(route, {}, [route, service, found](CentralBackendClient& c) {
             c.backendDidDiscoverIncludedServices(route.device, service, found, std::nullopt);
           });
         });
  }

  void discoverCharacteristics(const platform::UUID& device,
                               AttributeHandle service,
                               std::optional<std::vector<BluetoothUUID>> uuids) override {
    gatt("discoverCharacteristics", device, &Central::serviceType, service, {},
         [service, uuids](SimulatedRadio* r, const Route& route, SimulatedDevice& dev) {
           auto fail = [&](Error error) {
             r->answer(route, {}, [route, service, error](CentralBackendClient& c) {
               c.backendDidDiscoverCharacteristics(route.device, service, {}, error);
             });
           };
           // Faults come before the handle is checked, so a discovery fault also answers for a
           // handle that does not exist.
           if (discoveryStopped(r, route, dev, DiscoveryStep::Characteristics, fail))
             return;
           auto* s = dev.database_.service(service);
           if (!s)
             return fail(makeError(ATTError::InvalidHandle));
           std::vector<CharacteristicInfo> found;
           for (const auto& ch : s->characteristics)
             if (wanted(uuids, ch.uuid))
               found.push_back({ch.handle, ch.uuid, ch.properties});
           r->answer(route, {}, [route, service, found](CentralBackendClient& c) {
             c.backendDidDiscoverCharacteristics(route.device, service, found, std::nullopt);
           });
         });
  }

  void discoverDescriptors(const platform::UUID& device, AttributeHandle characteristic) override {
    gatt("discoverDescriptors", device, &Central::characteristicType, characteristic, {},
         [characteristic](SimulatedRadio* r, const Route& route, SimulatedDevice& dev) {
           auto fail = [&](Error error) {
             r->answer(route, {}, [route, characteristic, error](CentralBackendClient& c) {
               c.backendDidDiscoverDescriptors(route.device, characteristic, {}, error);
             });
           };
           if (discoveryStopped(r, route, dev, DiscoveryStep::Descriptors, fail))
             return;
           auto* ch = dev.database_.characteristic(characteristic);
           if (!ch)
             return fail(makeError(ATTError::InvalidHandle));
           // There is no filter for descriptors: each one of the characteristic is returned.
           std::vector<DescriptorInfo> found;
           for (const auto& d : ch->descriptors)
             found.push_back({d.handle, d.uuid});
           r->answer(route, {}, [route, characteristic, found](CentralBackendClient& c) {
             c.backendDidDiscoverDescriptors(route.device, characteristic, found, std::nullopt);
           });
         });
  }

  void readValue(const platform::UUID& device, AttributeHandle handle) override {
    gatt("read", device, &Central::characteristicType, handle, {},
         [handle](SimulatedRadio* r, const Route& route, SimulatedDevice& dev) {
           // Silence schedules nothing, so the client waits for an answer that does not come. A
           // raced notification travels in the same work as the result, which ensures that no
           // other callback gets between the two.
           auto send = [&](GattResponse response, std::optional<Data> raced) {
             if (response.kind == GattResponse::Kind::Silence)
               return;
             r->answer(
                 route, response.delay, [route, handle, response, raced](CentralBackendClient& c) {
                   if (raced)
                     c.backendDidUpdateValue(route.device, handle, raced, std::nullopt);
                   if (response.kind == GattResponse::Kind::Failure)
                     c.backendDidUpdateValue(route.device, handle, std::nullopt, response.error);
                   else
                     c.backendDidUpdateValue(route.device, handle, response.data, std::nullopt);
                 });
           };
           auto* ch = dev.database_.characteristic(handle);
           if (!ch)
             return send(GattResponse::att(ATTError::InvalidHandle), {});
           // A fault answers in place of the device and leaves a raced notification armed for the
           // next read that gets past this point.
           if (auto fault = r->attributeFault(dev, ch->uuid, GattOperation::Read))
             return send(*fault, {});
           std::optional<Data> raced;
           auto& race = dev.faults_.notificationBeforeRead;
           if (race && race->characteristic == ch->uuid) {
             raced = race->value;
             // The race happens once; later reads give only their own result.
             race.reset();
           }
           send(dev.read(*ch), raced);
         });
  }

  void writeValue(const platform::UUID& device,
                  AttributeHandle handle,
                  const Data& value,
                  WriteType type) override {
    bool withResponse = type == WriteType::WithResponse;
    gatt(withResponse ? "write" : "writeWithoutResponse", device, &Central::characteristicType,
         handle, value,
         [handle, value, type, withResponse](SimulatedRadio* r, const Route& route,
                                             SimulatedDevice& dev) {
           // A write without response gives the client no callback, not even when the device
           // refuses it.
           auto send = [&](const GattResponse& response) {
             if (!withResponse || response.kind == GattResponse::Kind::Silence)
               return;
             r->answer(route, response.delay, [route, handle, response](CentralBackendClient& c) {
               c.backendDidWriteValue(route.device, handle, response.error);
             });
           };
           auto* ch = dev.database_.characteristic(handle);
           if (!ch)
             return send(GattResponse::att(ATTError::InvalidHandle));
           // Copied before the hook runs, so that the check for a link drop afterwards does not
           // depend on ch.
           auto uuid = ch->uuid;
           // Write faults apply only to writes with response; the others neither fail here nor use
           // up a fault's count.
           if (withResponse)
             if (auto fault = r->attributeFault(dev, uuid, GattOperation::Write))
               return send(*fault);
           auto response = dev.write(*ch, value, type);
           // The hook may have called disconnect(), which takes the link out of the table at once.
           // There is then nothing left to count or to answer.
           if (!r->liveLink(route.central, route.device, route.generation))
             return;
           // The drop comes after the hook: the device has the value, but the client sees a
           // disconnection instead of the write's result.
           if (r->linkDropFires(route, dev, Point::AfterWrite, {}, uuid))
             return;
           send(response);
         });
  }

  void setNotifyValue(const platform::UUID& device, AttributeHandle handle, bool enabled) override {
    // The log shows the requested state as one byte, 1 for on and 0 for off.
    gatt("setNotify", device, &Central::characteristicType, handle,
         Data{static_cast<uint8_t>(enabled ? 1 : 0)},
         [handle, enabled](SimulatedRadio* r, const Route& route, SimulatedDevice& dev) {
           auto fail = [&](const GattResponse& response) {
             if (response.kind == GattResponse::Kind::Silence)
               return;
             r->answer(route, response.delay, [route, handle, response](CentralBackendClient& c) {
               c.backendDidUpdateNotificationState(route.device, handle, false, response.error);
             });
           };
           auto* ch = dev.database_.characteristic(handle);
           if (!ch)
             return fail(GattResponse::att(ATTError::InvalidHandle));
           if (auto fault = r->attributeFault(dev, ch->uuid, GattOperation::SetNotify))
             return fail(*fault);
           auto response = dev.setNotify(*ch, enabled);
           // An error or silence stops here, before the link's subscriptions are touched.
           if (response.kind != GattResponse::Kind::Answer)
             return fail(response);
           // The subscription takes effect when the device answers; what the device sends from then
           // on follows the answer.
           r->schedule(response.delay, [r, route, handle, enabled] {
             // The response's delay has passed since the hook ran, so link, device and
             // characteristic are all looked up afresh; pointers from before may no longer be
             // valid.
             auto* link = r->liveLink(route.central, route.device, route.generation);
             auto it = r->devices_.find(route.device);
             if (!link || it == r->devices_.end())
               return;
             auto& dev = *it->second;
             auto* ch = dev.database_.characteristic(handle);
             if (!ch)
               return;
             // The flag stored with a subscription is true for indications, which notify() spaces
             // out. A characteristic that offers both kinds gets notifications.
             if (enabled)
               link->subscriptions[handle] =
                   !(ch->properties & CP::Notify) && (ch->properties & CP::Indicate);
             else
               link->subscriptions.erase(handle);
             // The answer must be scheduled before didSetNotify() runs. With a latency of 10 ms
             // both the answer and a notification sent from the hook are due 10 ms from now, and
             // the lower sequence number puts the answer first.
             r->answer(route, {}, [route, handle, enabled](CentralBackendClient& c) {
               c.backendDidUpdateNotificationState(route.device, handle, enabled, std::nullopt);
             });
             dev.didSetNotify(*ch, enabled);
           });
         });
  }

  // A connected device answers with the signal strength it is set to.
  void readRSSI(const platform::UUID& device) override {
    gatt("readRSSI", device, nullptr, 0, {},
         [](SimulatedRadio* r, const Route& route, SimulatedDevice& dev) {
           // The value is taken when the request reaches the device, so a setRSSI() made during
           // the first latency still counts.
           const int64_t rssi = dev.advertising().rssi;
           r->answer(route, {}, [route, rssi](CentralBackendClient& c) {
             c.backendDidReadRSSI(route.device, rssi, std::nullopt);
           });
         });
  }

  void readDescriptorValue(const platform::UUID& device, AttributeHandle handle) override {
    gatt("readDescriptor", device, &Central::descriptorType, handle, {},
         [handle](SimulatedRadio* r, const Route& route, SimulatedDevice& dev) {
           auto send = [&](const GattResponse& response) {
             if (response.kind == GattResponse::Kind::Silence)
               return;
             r->answer(route, response.delay, [route, handle, response](CentralBackendClient& c) {
               if (response.kind == GattResponse::Kind::Failure)
                 c.backendDidUpdateDescriptorValue(route.device, handle, std::nullopt,
                                                   response.error);
               else
                 c.backendDidUpdateDescriptorValue(route.device, handle, response.data,
                                                   std::nullopt);
             });
           };
           auto* d = dev.database_.descriptor(handle);
           // Descriptor faults are set on the characteristic that owns the descriptor, so the
           // owner is needed as well as the descriptor itself.
           auto* owner = dev.database_.characteristicOfDescriptor(handle);
           if (!d || !owner)
             return send(GattResponse::att(ATTError::InvalidHandle));
           if (auto fault = r->attributeFault(dev, owner->uuid, GattOperation::ReadDescriptor))
             return send(*fault);
           if (d->uuid == GattDatabase::ClientConfiguration) {
             // Each central has its own configuration.
             auto* link = r->liveLink(route.central, route.device, route.generation);
             auto it = link->subscriptions.find(owner->handle);
             // The answer is built from this central's subscription: 0 for none, 1 for
             // notifications, 2 for indications, with the low byte first. A central subscribed to
             // indications reads 02 00, while another one on the same device may read 00 00.
             uint8_t bits = it == link->subscriptions.end() ? 0 : (it->second ? 2 : 1);
             return send(GattResponse::value(Data{bits, 0x00}));
           }
           send(dev.readDescriptor(*d));
         });
  }

  void writeDescriptorValue(const platform::UUID& device,
                            AttributeHandle handle,
                            const Data& value) override {
    gatt("writeDescriptor", device, &Central::descriptorType, handle, value,
         [handle, value](SimulatedRadio* r, const Route& route, SimulatedDevice& dev) {
           auto send = [&](const GattResponse& response) {
             if (response.kind == GattResponse::Kind::Silence)
               return;
             r->answer(route, response.delay, [route, handle, response](CentralBackendClient& c) {
               c.backendDidWriteDescriptorValue(route.device, handle, response.error);
             });
           };
           auto* d = dev.database_.descriptor(handle);
           auto* owner = dev.database_.characteristicOfDescriptor(handle);
           if (!d || !owner)
             return send(GattResponse::att(ATTError::InvalidHandle));
           // A fault answers before the hook, so the descriptor's value stays as it was.
           if (auto fault = r->attributeFault(dev, owner->uuid, GattOperation::WriteDescriptor))
             return send(*fault);
           send(dev.writeDescriptor(*d, value));
         });
  }

  size_t maximumWriteValueLength(const platform::UUID& device, WriteType type) override {
    auto lengths = maximumWriteValueLengths(device);
    return type == WriteType::WithoutResponse ? lengths.withoutResponse : lengths.withResponse;
  }

  platform::bluetooth::WriteValueLengths maximumWriteValueLengths(
      const platform::UUID& device) override {
    // No link is needed: a device on the radio gives its own limits even when nobody is connected
    // to it.
    auto [r, lock] = acquire();
    std::shared_ptr<SimulatedDevice> dev;
    if (r) {
      auto it = r->devices_.find(device);
      if (it != r->devices_.end())
        dev = it->second;
    }
    if (dev)
      return dev->maximumWriteValueLengths();
    // The same limits a device has by default: an MTU of 23 less 3, and 512 with response.
    return {20, 512};
  }

  void close() override {
    auto [r, lock] = acquire();
    if (r)
      r->closeCentral(id_);
  }

 private:
  // The radio is the first of the pair and the lock the second, so at the end of the caller's
  // scope the lock is released before the reference to the radio. The other way round, the last
  // reference could destroy the radio while its mutex is still held.
  std::pair<std::shared_ptr<SimulatedRadio>, std::unique_lock<std::recursive_mutex>> acquire() {
    auto r = radio_.lock();
    if (!r)
      return {nullptr, std::unique_lock<std::recursive_mutex>()};
    return {r, std::unique_lock<std::recursive_mutex>(*r->mutex_)};
  }

  // Logs a GATT request and answers its route, or nullopt when the link is not up (the radio's
  // lock held).
  std::optional<Route> start(SimulatedRadio& r,
                             const char* operation,
                             const platform::UUID& device,
                             std::optional<BluetoothUUID> attribute,
                             Data data = {}) {
    // A request on a link that is waiting or gone is logged as refused and gets no callback. The
    // generation put into the route ties what follows to this very link.
    auto* link = r.link(id_, device);
    bool ok = r.accepts(id_) && link && link->connected;
    r.record(id_, operation, device, std::move(attribute), std::move(data), ok);
    if (!ok)
      return std::nullopt;
    return Route{id_, device, link->generation};
  }

  // Whether a discovery fault or link drop set on the device ends this step; an error the fault
  // answers with goes to fail.
  template <typename Fail>
  static bool discoveryStopped(SimulatedRadio* r,
                               const Route& route,
                               SimulatedDevice& dev,
                               DiscoveryStep step,
                               Fail&& fail) {
    // The outer optional says whether a fault applies, the inner one which error to send. With an
    // empty inner one the step ends without an answer. A request stopped by a fault is not counted
    // towards a link drop.
    if (auto fault = r->discoveryFault(dev, step)) {
      if (*fault)
        fail(**fault);
      return true;
    }
    return r->linkDropFires(route, dev, Point::DuringDiscovery, step, {});
  }

  using AttributeType = std::optional<BluetoothUUID> (Central::*)(SimulatedRadio&,
                                                                  const platform::UUID&,
                                                                  AttributeHandle);

  // Logs a GATT request on the attribute that type finds for handle (none when type is null) and,
  // when the link is up, runs atDevice at the device once the request has crossed the link.
  template <typename AtDevice>
  void gatt(const char* operation,
            const platform::UUID& device,
            AttributeType type,
            AttributeHandle handle,
            Data data,
            AtDevice atDevice) {
    // The operation is logged under the lock when the call is made, but atDevice runs later, in
    // the radio's turn, once the request has arrived.
    auto [radio, lock] = acquire();
    if (!radio)
      return;
    // One lock for the whole request: the attribute and the route are read under it.
    auto route =
        start(*radio, operation, device,
              type ? (this->*type)(*radio, device, handle) : std::optional<BluetoothUUID>(),
              std::move(data));
    if (!route)
      return;
    // A plain pointer is enough because the work sits in the radio's own heap and runs only while
    // the radio exists. A shared_ptr stored there would make the radio keep itself alive.
    auto* r = radio.get();
    r->request(*route, [r, route = *route, atDevice = std::move(atDevice)](SimulatedDevice& dev) {
      atDevice(r, route, dev);
    });
  }

  // The radio's lock held.
  static SimulatedDevice* deviceFor(SimulatedRadio& r, const platform::UUID& device) {
    // The pointer belongs to the table's entry, so it may be used only as long as the lock is
    // held.
    auto it = r.devices_.find(device);
    return it == r.devices_.end() ? nullptr : it->second.get();
  }
  std::optional<BluetoothUUID> serviceType(SimulatedRadio& r,
                                           const platform::UUID& device,
                                           AttributeHandle h) {
    // These lookups serve the log only. For an unknown device or handle the attribute stays empty
    // and the request still goes its way; over a live link the device then answers InvalidHandle.
    auto* dev = deviceFor(r, device);
    auto* s = dev ? dev->database_.service(h) : nullptr;
    return s ? std::optional(s->uuid) : std::nullopt;
  }
  std::optional<BluetoothUUID> characteristicType(SimulatedRadio& r,
                                                  const platform::UUID& device,
                                                  AttributeHandle h) {
    auto* dev = deviceFor(r, device);
    auto* c = dev ? dev->database_.characteristic(h) : nullptr;
    return c ? std::optional(c->uuid) : std::nullopt;
  }
  std::optional<BluetoothUUID> descriptorType(SimulatedRadio& r,
                                              const platform::UUID& device,
                                              AttributeHandle h) {
    // The log shows the descriptor's own UUID, although faults are matched by that of its
    // characteristic.
    auto* dev = deviceFor(r, device);
    auto* d = dev ? dev->database_.descriptor(h) : nullptr;
    return d ? std::optional(d->uuid) : std::nullopt;
  }

  // Weak, so a central that outlives the radio does not hold on to it; its calls then find no
  // radio and return without effect.
  std::weak_ptr<SimulatedRadio> radio_;
  const int id_;
};

// ---- radio ----

SimulatedRadio::SimulatedRadio()
    : mutex_(std::make_shared<std::recursive_mutex>()),
      queue_(platform::DispatchQueue::create("SimulatedRadio")) {}

// The radio must be owned by a shared_ptr: its timers, devices and centrals all refer to it
// through weak pointers, and with an empty one runDue() would not be called.
std::shared_ptr<SimulatedRadio> SimulatedRadio::create() {
  return std::shared_ptr<SimulatedRadio>(new SimulatedRadio());
}

void SimulatedRadio::install() {
  BluetoothBackend::install(shared_from_this());
}

ManagerState SimulatedRadio::state() const {
  std::lock_guard lock(*mutex_);
  return state_;
}

platform::bluetooth::ManagerAuthorization SimulatedRadio::authorization() const {
  std::lock_guard lock(*mutex_);
  return authorization_;
}

void SimulatedRadio::setAuthorization(platform::bluetooth::ManagerAuthorization authorization) {
  std::lock_guard lock(*mutex_);
  authorization_ = authorization;
}

void SimulatedRadio::setState(ManagerState state) {
  std::lock_guard lock(*mutex_);
  if (state == state_)
    return;
  state_ = state;
  if (state != ManagerState::PoweredOn) {
    // The keys are gathered first because endLink() removes entries from the table being walked.
    // Attempts still waiting end here too.
    std::vector<std::pair<int, platform::UUID>> keys;
    for (auto& [key, link] : links_)
      keys.push_back(key);
    // The client gets no disconnection for these links; the state update below is its only sign.
    // The devices still have their didDisconnect() called.
    for (auto& [central, device] : keys)
      endLink(central, device, std::nullopt, false);
    // Scans do not resume by themselves when the radio comes back on: the client has to start them
    // again.
    for (auto& [id, c] : centrals_) {
      c.scanning = false;
      c.scanSession++;
    }
  }
  for (auto& [id, c] : centrals_) {
    if (c.closed)
      continue;
    // reported changes together with the callback, so accepts() refuses requests until the client
    // has heard of the new state. The state is captured by value: switched off and on again at
    // once, the radio reports both changes in that order.
    schedule({}, [this, id = id, state] {
      auto& c = centrals_[id];
      c.reported = state;
      if (auto cl = client(id))
        cl->backendDidUpdateState(state);
    });
  }
}

void SimulatedRadio::addDevice(std::shared_ptr<SimulatedDevice> device) {
  std::lock_guard lock(*mutex_);
  // From here on the device's methods take the radio's lock. It is recursive, so a hook that runs
  // under it can call them.
  device->mutex_ = mutex_;
  device->radio_ = weak_from_this();
  device->advertisingSince_ = platform::Clock::monotonicNow();
  // A device with the same identifier is replaced. Since the default identifier comes from the
  // name, two devices of one name need explicit identifiers to be on the radio together.
  devices_[device->identifier()] = device;
  // Comes last because a connect that has been waiting for this identifier looks the device up in
  // the table.
  advertisingChanged(device);
}

void SimulatedRadio::removeDevice(const platform::UUID& identifier) {
  std::lock_guard lock(*mutex_);
  auto it = devices_.find(identifier);
  if (it == devices_.end())
    return;
  // Only links that are up are ended. An attempt still waiting stays, and is taken up when a
  // device with this identifier is added again.
  std::vector<int> centrals;
  for (auto& [key, link] : links_)
    if (link.device == identifier && link.connected)
      centrals.push_back(key.first);
  // The links must end while the device is still in the table, or its didDisconnect() would not
  // run and its own latency would not be used.
  for (int c : centrals)
    endLink(c, identifier, makeError(BluetoothError::ConnectionTimeout), true);
  it->second->radio_.reset();
  devices_.erase(identifier);
}

std::shared_ptr<SimulatedDevice> SimulatedRadio::device(const platform::UUID& identifier) const {
  std::lock_guard lock(*mutex_);
  auto it = devices_.find(identifier);
  return it == devices_.end() ? nullptr : it->second;
}

// Lets knownPeripherals() return a device that has been neither reported nor connected, provided
// it is on the radio.
void SimulatedRadio::markKnown(const platform::UUID& identifier) {
  std::lock_guard lock(*mutex_);
  known_.insert(identifier);
}

std::vector<RadioLogEntry> SimulatedRadio::log() const {
  std::lock_guard lock(*mutex_);
  return log_;
}

std::vector<RadioLogEntry> SimulatedRadio::log(const std::string& operation) const {
  std::lock_guard lock(*mutex_);
  std::vector<RadioLogEntry> result;
  for (const auto& e : log_)
    if (e.operation == operation)
      result.push_back(e);
  return result;
}

void SimulatedRadio::clearLog() {
  std::lock_guard lock(*mutex_);
  log_.clear();
}

std::shared_ptr<CentralBackend> SimulatedRadio::makeCentral(
    std::weak_ptr<CentralBackendClient> centralClient,
    const CentralManagerOptions& options) {
  std::lock_guard lock(*mutex_);
  int id = nextCentral_++;
  auto& c = centrals_[id];
  c.client = std::move(centralClient);
  c.restoreIdentifier = options.restoreIdentifier;
  // The system asks the user to switch Bluetooth on; the log shows that it did.
  if (options.showPowerAlert && state_ == ManagerState::PoweredOff)
    record(id, "powerAlert", {});
  // The first callbacks are scheduled, not made from inside this call, so the client is not called
  // back before it can have the central it asked for.
  schedule({}, [this, id] {
    auto& c = centrals_[id];
    auto cl = client(id);
    if (!cl)
      return;
    if (c.restoreIdentifier) {
      auto it = restored_.find(*c.restoreIdentifier);
      if (it != restored_.end()) {
        // The saved entry is taken out for good: a second central with the same restore identifier
        // starts empty.
        Restored r = std::move(it->second);
        restored_.erase(it);
        std::vector<RestoredPeripheral> peripherals;
        for (const auto& device : r.links) {
          // Moving the node gives the link a new key and keeps its subscriptions. Answers and
          // notifications still under way carry the old central's number, find no link under it
          // and are dropped.
          auto node = links_.extract({r.central, device});
          // The link may have ended since the old central closed, for instance because its device
          // was removed; it is then not restored.
          if (node.empty())
            continue;
          node.key() = {id, device};
          node.mapped().central = id;
          // Read now, because the node is moved from on the next line.
          bool connected = node.mapped().connected;
          links_.insert(std::move(node));
          auto d = devices_.find(device);
          std::optional<std::string> name;
          if (d != devices_.end())
            name = d->second->name();
          peripherals.push_back(
              {{device, name},
               connected ? PeripheralState::Connected : PeripheralState::Connecting});
        }
        std::optional<std::vector<BluetoothUUID>> scan;
        if (r.scanning) {
          // For the client an absent value means no scan, so a scan without a filter is passed as
          // an empty list. The central itself keeps the filter as it was, absent, since an empty
          // one would match nothing.
          scan = r.scanServices.value_or(std::vector<BluetoothUUID>{});
          c.scanning = true;
          c.scanServices = r.scanServices;
          c.allowDuplicates = r.allowDuplicates;
          c.scanSession++;
        }
        cl->backendWillRestoreState(std::move(peripherals), std::move(scan));
      }
    }
    // The state follows the restoration, so the client knows its old links before it is told that
    // it may send requests.
    c.reported = state_;
    cl->backendDidUpdateState(state_);
    if (c.scanning && state_ == ManagerState::PoweredOn) {
      // A restored scan starts with nothing reported, so devices the old central had already seen
      // are reported again.
      auto now = platform::Clock::monotonicNow();
      for (auto& [deviceId, device] : devices_)
        scheduleReport(id, device, now);
    }
  });
  return std::make_shared<Central>(shared_from_this(), id);
}

void SimulatedRadio::closeCentral(int id) {
  auto it = centrals_.find(id);
  if (it == centrals_.end() || it->second.closed)
    return;
  auto& c = it->second;
  // The record stays in the table, marked closed, so that work scheduled for this central still
  // finds it and sees that there is nobody to call.
  c.closed = true;
  std::vector<platform::UUID> devices;
  for (auto& [key, link] : links_)
    if (key.first == id)
      devices.push_back(key.second);
  // With a restore identifier the links stay up and the device notices nothing. Without one they
  // end, and the client is not told, having closed the central.
  if (c.restoreIdentifier) {
    // The system keeps the links and the scan for the next central with this identifier.
    restored_[*c.restoreIdentifier] =
        Restored{id, devices, c.scanning, c.scanServices, c.allowDuplicates};
  } else {
    for (const auto& device : devices)
      endLink(id, device, std::nullopt, false);
  }
  // Cleared only now, after the state of the scan has been saved above.
  c.scanning = false;
  c.scanSession++;
}

// ---- scheduling ----

void SimulatedRadio::schedule(Duration delay, std::function<void()> work) {
  // Call it with the lock held: the heap has no other protection. A delay of zero or less does not
  // run the work on the spot; it waits for a turn of the queue or for the running one to come to
  // it.
  if (delay < Duration::zero())
    delay = Duration::zero();
  auto now = platform::Clock::monotonicNow();
  auto due = now + delay;
  due_.push_back({due, nextSequence_++, std::move(work)});
  std::push_heap(due_.begin(), due_.end(), laterDueSimulatedRadio);
  armFor(due, now);
}

void SimulatedRadio::armFor(MonotonicTime due, MonotonicTime now) {
  // One armed turn serves all work due at its time or after it. With a turn armed for 100 ms, work
  // due at 150 ms needs none, while work due at 40 ms arms an earlier one. The turn at 100 ms
  // still comes and runs whatever is due then.
  if (armed_ && *armed_ <= due)
    return;
  armed_ = due;
  // A weak pointer, so a turn waiting in the queue does not keep the radio alive.
  queue_->asyncAfter(due - now, [weak = weak_from_this()] {
    if (auto r = weak.lock())
      r->runDue();
  });
}

void SimulatedRadio::runDue() {
  std::lock_guard lock(*mutex_);
  // This turn runs what its deadline made due; the turn that was waiting for it is this one.
  if (armed_ && *armed_ <= platform::Clock::monotonicNow())
    armed_.reset();
  // Heap and clock are read again in each round, because work may schedule more. Something
  // scheduled without delay runs in this same turn, after what was due before it.
  while (!due_.empty()) {
    if (due_.front().due > platform::Clock::monotonicNow())
      break;
    // The entry leaves the heap before its work runs: the work may call schedule(), which changes
    // due_ and would move the entry from under it.
    std::pop_heap(due_.begin(), due_.end(), laterDueSimulatedRadio);
    auto work = std::move(due_.back().work);
    due_.pop_back();
    work();
  }
  // Work that is not due yet needs a turn of its own, as the one that was armed has been spent.
  if (!due_.empty())
    armFor(due_.front().due, platform::Clock::monotonicNow());
}

// ---- helpers under the lock ----

bool SimulatedRadio::accepts(int central) const {
  // The radio being on is not enough; the client must also have been told. A scan made right after
  // setState(PoweredOn), before the scheduled update has run, is refused.
  auto it = centrals_.find(central);
  return state_ == ManagerState::PoweredOn && it != centrals_.end() && !it->second.closed &&
         it->second.reported == ManagerState::PoweredOn;
}

void SimulatedRadio::record(int central,
                            std::string operation,
                            std::optional<platform::UUID> peripheral,
                            std::optional<BluetoothUUID> attribute,
                            Data data,
                            bool accepted) {
  log_.push_back({platform::Clock::monotonicNow(), central, std::move(operation),
                  std::move(peripheral), std::move(attribute), std::move(data), accepted});
}

std::shared_ptr<CentralBackendClient> SimulatedRadio::client(int central) const {
  auto it = centrals_.find(central);
  // Callers must expect null, both for a closed central and for a client that no longer exists.
  if (it == centrals_.end() || it->second.closed)
    return nullptr;
  return it->second.client.lock();
}

SimulatedRadio::Link* SimulatedRadio::link(int central, const platform::UUID& device) {
  auto it = links_.find({central, device});
  return it == links_.end() ? nullptr : &it->second;
}

// Finds the link only if it is up and still the same one. If a central connects with generation 5,
// cancels and connects again with generation 6, an answer sent for 5 finds nothing and cannot
// reach the new connection.
SimulatedRadio::Link* SimulatedRadio::liveLink(int central,
                                               const platform::UUID& device,
                                               uint64_t generation) {
  auto* l = link(central, device);
  return l && l->connected && l->generation == generation ? l : nullptr;
}

// An attempt that is still waiting does not count; a connected link from any central does.
bool SimulatedRadio::deviceLinked(const platform::UUID& device) const {
  for (const auto& [key, link] : links_)
    if (link.device == device && link.connected)
      return true;
  return false;
}

bool SimulatedRadio::visible(const SimulatedDevice& device) const {
  const auto& a = device.advertising_;
  // A device held by one central vanishes from the scans of the others too, unless it advertises
  // while connected.
  return a.enabled && (a.whileConnected || !deviceLinked(device.identifier()));
}

bool SimulatedRadio::matchesScan(const CentralRecord& c, const SimulatedDevice& device) const {
  if (!c.scanServices)
    return true;
  // One service in common is enough. A device that advertises no services matches only a scan
  // without a filter.
  for (const auto& u : device.advertising_.serviceUUIDs)
    if (std::find(c.scanServices->begin(), c.scanServices->end(), u) != c.scanServices->end())
      return true;
  return false;
}

void SimulatedRadio::scheduleReport(int central,
                                    const std::shared_ptr<SimulatedDevice>& device,
                                    MonotonicTime notBefore) {
  auto& c = centrals_[central];
  // Callers need not check anything first: a central that does not scan, or a device it should not
  // see, simply gets no report.
  if (c.closed || !c.scanning || !visible(*device) || !matchesScan(c, *device))
    return;
  if (!c.allowDuplicates && c.reportedThisScan.count(device->identifier()))
    return;
  // At most one report waits for each central, device and session, however often the scan or the
  // advertising changes in the meantime.
  auto key = std::make_tuple(central, device->identifier(), c.scanSession);
  if (!pendingReports_.insert(key).second)
    return;
  auto interval = device->advertising_.interval;
  // An interval of zero would divide by zero below, and a negative one would run backwards, so 100
  // ms is used instead.
  if (interval <= Duration::zero())
    interval = std::chrono::milliseconds(100);
  auto t0 = device->advertisingSince_;
  MonotonicTime due = t0;
  // Rounds up to the next advertising instant, counted from the moment advertising began. With an
  // interval of 100 ms, a start at 250 ms gives (250 + 100 - 1 tick) / 100 = 3 and so 300 ms; a
  // start at exactly 300 ms stays at 300.
  if (notBefore > t0)
    due = t0 + ((notBefore - t0 + interval - Duration(1)) / interval) * interval;
  schedule(due - platform::Clock::monotonicNow(),
           [this, central, id = device->identifier(), session = c.scanSession] {
             deliverReport(central, id, session);
           });
}

void SimulatedRadio::deliverReport(int central, const platform::UUID& id, uint64_t session) {
  // Released before the checks, so that a new report can be queued whether or not this one is
  // delivered.
  pendingReports_.erase(std::make_tuple(central, id, session));
  auto& c = centrals_[central];
  auto it = devices_.find(id);
  // All conditions are checked once more, since the scan, the device or the radio may have changed
  // after the report was scheduled.
  if (c.closed || !c.scanning || c.scanSession != session || it == devices_.end() ||
      state_ != ManagerState::PoweredOn)
    return;
  auto& device = it->second;
  if (!visible(*device) || !matchesScan(c, *device))
    return;
  // The insertion doubles as the test: it fails when the device has already been reported in this
  // session.
  if (!c.allowDuplicates && !c.reportedThisScan.insert(id).second)
    return;
  known_.insert(id);
  const auto& a = device->advertising_;
  platform::Dictionary ad;
  // The contents are read at delivery, so the client sees the advertising as it is now, not as it
  // was when the report was scheduled. Service UUIDs and manufacturer data are left out when the
  // device has none.
  ad.set(AdvertisementData::LocalNameKey, platform::Value(a.localName.value_or(device->name())));
  if (!a.serviceUUIDs.empty()) {
    platform::Array uuids;
    for (const auto& u : a.serviceUUIDs)
      uuids.push_back(platform::Value(std::make_shared<BluetoothUUID>(u)));
    ad.set(AdvertisementData::ServiceUUIDsKey, platform::Value(std::move(uuids)));
  }
  if (a.manufacturerData)
    ad.set(AdvertisementData::ManufacturerDataKey, platform::Value(*a.manufacturerData));
  ad.set(AdvertisementData::IsConnectableKey, platform::Value(a.connectable));
  if (auto cl = client(central))
    cl->backendDidDiscover({id, device->name()}, std::move(ad), a.rssi);
  // One tick past now makes scheduleReport() round up to the next interval: at 300 ms it gives
  // 400. From exactly 300 it would give 300 again, and the reports would follow each other without
  // time passing.
  if (c.allowDuplicates)
    scheduleReport(central, device, platform::Clock::monotonicNow() + Duration(1));
}

void SimulatedRadio::advertisingChanged(const std::shared_ptr<SimulatedDevice>& device) {
  auto now = platform::Clock::monotonicNow();
  // Devices already reported in a scan without duplicates are filtered out by scheduleReport(), so
  // a change of their data brings no second report.
  for (auto& [id, c] : centrals_)
    scheduleReport(id, device, now);
  // A change may also bring the device within reach of centrals whose connect is still waiting, so
  // those are tried again.
  std::vector<int> waiting;
  for (auto& [key, link] : links_)
    if (link.device == device->identifier() && !link.connected && !link.establishing)
      waiting.push_back(key.first);
  for (int c : waiting)
    tryEstablish(c, device->identifier());
}

void SimulatedRadio::tryEstablish(int central, const platform::UUID& deviceId) {
  auto* l = link(central, deviceId);
  auto it = devices_.find(deviceId);
  if (!l || l->connected || l->establishing || it == devices_.end())
    return;
  auto& device = *it->second;
  // Connectable advertising makes a device reachable, and so does an existing link: a second
  // central can join a device that has stopped advertising because the first one holds it.
  bool reachable =
      (device.advertising_.enabled && device.advertising_.connectable) || deviceLinked(deviceId);
  if (!reachable)
    return;  // the attempt waits until the device can be reached; it has no time limit
  // Keeps a repeated connect or a change of advertising from scheduling a second completion for
  // the same attempt.
  l->establishing = true;
  schedule(device.timing_.connect, [this, central, deviceId, generation = l->generation] {
    completeConnect(central, deviceId, generation);
  });
}

void SimulatedRadio::completeConnect(int central, const platform::UUID& deviceId, uint64_t gen) {
  auto* l = link(central, deviceId);
  if (!l || l->generation != gen || l->connected)
    return;
  // Cleared before the device is looked up: if it has been removed meanwhile, the attempt goes
  // back to waiting and addDevice() can start it again.
  l->establishing = false;
  auto it = devices_.find(deviceId);
  if (it == devices_.end() || state_ != ManagerState::PoweredOn)
    return;
  auto device = it->second;
  auto& faults = device->faults_;
  if (faults.failConnects > 0) {
    faults.failConnects--;
    // A failed attempt is over. The link is removed before the callback, so a connect made from
    // there starts a new one with its own generation.
    links_.erase({central, deviceId});
    if (auto cl = client(central))
      cl->backendDidFailToConnect(deviceId, faults.connectError);
    return;
  }
  // Has to be read before the new link counts as connected, or it would be true each time. The
  // device hears didConnect() only for the first of several links.
  bool wasLinked = deviceLinked(deviceId);
  // Set before the client is told, so requests made from inside backendDidConnect() are accepted.
  l->connected = true;
  l->indicationFree = platform::Clock::monotonicNow();
  known_.insert(deviceId);
  if (auto cl = client(central))
    cl->backendDidConnect(deviceId);
  if (!wasLinked)
    device->didConnect();
  if (faults.linkDrop && faults.linkDrop->point == Point::AfterConnect) {
    // The drop is copied and cleared at once, so it hits one connection only. By the time it is
    // due the link may have ended or been replaced, which the generation check catches.
    auto drop = *faults.linkDrop;
    faults.linkDrop.reset();
    schedule(drop.delay, [this, central, deviceId, gen, error = drop.error] {
      if (liveLink(central, deviceId, gen))
        endLink(central, deviceId, error, true);
    });
  }
}

void SimulatedRadio::endLink(int central,
                             const platform::UUID& deviceId,
                             std::optional<Error> error,
                             bool tell) {
  auto found = links_.find({central, deviceId});
  if (found == links_.end())
    return;
  bool wasConnected = found->second.connected;
  // The link goes first. What follows, including the device's hook, already sees it gone, and
  // requests or answers still on their way are dropped when they come due.
  links_.erase(found);
  auto it = devices_.find(deviceId);
  std::shared_ptr<SimulatedDevice> device = it == devices_.end() ? nullptr : it->second;
  if (tell) {
    // The client learns of the end one latency later, while the table has changed already; until
    // then its requests on this link are refused.
    auto latency = device ? device->timing_.latency : kDefaultLatency;
    schedule(latency, [this, central, deviceId, error] {
      if (auto cl = client(central))
        cl->backendDidDisconnect(deviceId, error);
    });
  }
  // Only the end of the last link counts for the device. It may then be visible to scans again,
  // and centrals waiting for it get their turn.
  if (wasConnected && device && !deviceLinked(deviceId)) {
    device->didDisconnect();
    advertisingChanged(device);
  }
}

// First half of a round trip. With a latency of 10 ms and a response delay of 30 ms, a request
// made at 0 reaches the device at 10 and its answer arrives at 10 + 30 + 10 = 50 ms. If the link
// ends before then, the device's work or the client's callback is skipped without an error.
template <typename AtDevice>
void SimulatedRadio::request(const Route& route, AtDevice atDevice) {
  auto it = devices_.find(route.device);
  auto latency = it == devices_.end() ? kDefaultLatency : it->second->timing_.latency;
  schedule(latency, [this, route, atDevice = std::move(atDevice)]() mutable {
    auto d = devices_.find(route.device);
    if (!liveLink(route.central, route.device, route.generation) || d == devices_.end())
      return;
    auto device = d->second;  // kept alive while its hooks run
    atDevice(*device);
  });
}

template <typename AtPhone>
void SimulatedRadio::answer(const Route& route, Duration delay, AtPhone atPhone) {
  auto it = devices_.find(route.device);
  auto latency = it == devices_.end() ? kDefaultLatency : it->second->timing_.latency;
  // A negative delay would eat into the latency and bring the answer back too early.
  if (delay < Duration::zero())
    delay = Duration::zero();
  schedule(delay + latency, [this, route, atPhone = std::move(atPhone)]() mutable {
    if (!liveLink(route.central, route.device, route.generation))
      return;
    if (auto cl = client(route.central))
      atPhone(*cl);
  });
}

bool SimulatedRadio::linkDropFires(const Route& route,
                                   SimulatedDevice& device,
                                   Point point,
                                   std::optional<DiscoveryStep> step,
                                   std::optional<BluetoothUUID> attribute) {
  // A reference, so the reset below clears the drop on the device itself.
  auto& drop = device.faults_.linkDrop;
  auto* l = liveLink(route.central, route.device, route.generation);
  if (!drop || !l || drop->point != point)
    return false;
  if (point == Point::DuringDiscovery && step != drop->step)
    return false;
  // A drop without a characteristic counts writes to all of them; one with a characteristic counts
  // only its own.
  if (point == Point::AfterWrite && drop->characteristic && attribute != drop->characteristic)
    return false;
  // Discovery steps are counted apart from each other and from writes; a point without a step uses
  // -1 in its key.
  std::string counter = std::to_string(static_cast<int>(point)) + ":" +
                        std::to_string(step ? static_cast<int>(*step) : -1);
  // The count belongs to the link, so a new connection starts from zero. With a count of 3 two
  // matching requests pass and the third ends the link.
  if (++l->requestCounts[counter] < drop->count)
    return false;
  // Copied first, because the reset destroys the drop that holds it.
  auto error = drop->error;
  drop.reset();
  endLink(route.central, route.device, error, true);
  return true;
}

std::optional<std::optional<Error>> SimulatedRadio::discoveryFault(SimulatedDevice& device,
                                                                   DiscoveryStep step) {
  auto& fault = device.faults_.discovery;
  // A count of zero is a fault that is switched off; a negative one is not counted down and goes
  // on for good.
  if (!fault || fault->step != step || fault->times == 0)
    return std::nullopt;
  std::optional<Error> answer;
  if (!fault->silent)
    answer = fault->error;
  // With times at 2 the first use leaves 1 and the second removes the fault. The error was copied
  // above, so the answer does not depend on it any more.
  if (fault->times > 0 && --fault->times == 0)
    fault.reset();
  // Even an empty answer comes back wrapped in a filled outer optional, which means silence; the
  // plain nullopt above means that no fault applies.
  return answer;
}

std::optional<GattResponse> SimulatedRadio::attributeFault(SimulatedDevice& device,
                                                           const BluetoothUUID& characteristic,
                                                           GattOperation operation) {
  auto& faults = device.faults_.attribute;
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    // An entry that is switched off is passed over, so a later one for the same characteristic and
    // operation can still match.
    if (!(it->characteristic == characteristic) || it->operation != operation || it->times == 0)
      continue;
    // Built before the entry may be erased, since erasing makes the iterator useless; the loop is
    // left right after.
    auto response = GattResponse::failure(it->error);
    if (it->times > 0 && --it->times == 0)
      faults.erase(it);
    return response;
  }
  return std::nullopt;
}

bool SimulatedRadio::notify(SimulatedDevice& device, const BluetoothUUID& uuid, Data value) {
  auto* ch = device.database_.characteristic(uuid);
  if (!ch)
    return false;
  return notify(device, *ch, std::move(value));
}

bool SimulatedRadio::notify(SimulatedDevice& device,
                            GattCharacteristic& characteristic,
                            Data value) {
  auto* ch = &characteristic;
  // The value is stored even when nobody is subscribed, so a later read returns it.
  ch->value = value;
  auto handle = ch->handle;
  // The subscribed centrals are gathered first (ending a link changes the table); there is
  // nearly always one, so the first few are kept in place.
  std::array<int, 4> firstCentrals{};
  std::vector<int> moreCentrals;
  size_t count = 0;
  for (auto& [key, link] : links_)
    if (link.device == device.identifier() && link.connected && link.subscriptions.count(handle)) {
      if (count < firstCentrals.size())
        firstCentrals[count] = key.first;
      else
        moreCentrals.push_back(key.first);
      ++count;
    }
  bool sent = false;
  auto now = platform::Clock::monotonicNow();
  auto latency = device.timing_.latency;
  for (size_t k = 0; k < count; ++k) {
    // With six subscribers the first four are in the array and k = 5 takes moreCentrals[1].
    int central =
        k < firstCentrals.size() ? firstCentrals[k] : moreCentrals[k - firstCentrals.size()];
    auto* l = link(central, device.identifier());
    auto& drop = device.faults_.linkDrop;
    // The count is of notifications already sent on this link, over all its characteristics. With
    // a count of 3, three go out and the fourth is lost as the link ends in its place.
    if (drop && drop->point == Point::MidTransfer && l->notificationsSent >= drop->count) {
      auto error = drop->error;
      // Cleared before the link ends, so the remaining centrals still get their value.
      drop.reset();
      endLink(central, device.identifier(), error, true);
      continue;
    }
    l->notificationsSent++;
    MonotonicTime sendAt = now;
    if (l->subscriptions[handle]) {  // an indication waits for the previous confirmation
      // An indication takes one latency to arrive and its confirmation another. With 10 ms, one
      // sent at 0 frees the link at 20; a second requested at 5 leaves at 20 and arrives at 30.
      // The wait is per link and shared by its characteristics.
      sendAt = std::max(now, l->indicationFree);
      l->indicationFree = sendAt + 2 * latency;
    }
    Route route{central, device.identifier(), l->generation};
    // A scheduled work runs once: it hands its copy of the value on. The last central takes the
    // value itself.
    Data sentValue = k + 1 == count ? std::move(value) : value;
    schedule(sendAt + latency - now, [this, route, handle, value = std::move(sentValue)]() mutable {
      if (!liveLink(route.central, route.device, route.generation))
        return;
      if (auto cl = client(route.central))
        cl->backendDidUpdateValue(route.device, handle, std::move(value), std::nullopt);
    });
    sent = true;
  }
  // False also when the only subscriber was lost to a link drop.
  return sent;
}

void SimulatedRadio::disconnectDevice(SimulatedDevice& device) {
  // Gathered first because endLink() changes the table. Attempts that are not connected yet are
  // left waiting.
  std::vector<int> centrals;
  for (auto& [key, link] : links_)
    if (link.device == device.identifier() && link.connected)
      centrals.push_back(key.first);
  for (int c : centrals)
    endLink(c, device.identifier(), makeError(BluetoothError::PeripheralDisconnected), true);
}

}  // namespace sim

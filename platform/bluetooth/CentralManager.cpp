/*
 * Connects the application's central to the installed Bluetooth stack. Requests go straight from
 * the caller's thread to the backend, after the state the application sees has been changed in
 * advance; a refusal puts that state back. Reports come the other way through Bridge, which queues
 * each one on the delegate queue, where it first updates the central, peripheral or attribute and
 * then calls the delegate. The mutex guards the state, scan flag, delegate, backend and peripheral
 * table, and is released before delegates are called. Objects must be made with create(), since
 * the queued work relies on weak references to a shared owner.
 */
#include "platform/bluetooth/CentralManager.h"

#include "platform/bluetooth/BluetoothBackend.h"
#include "platform/bluetooth/CentralManagerDelegate.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/bluetooth/PeripheralDelegate.h"
#include "platform/bluetooth/Service.h"
#include "platform/dispatch/DispatchQueue.h"

namespace platform::bluetooth {

namespace {

// The stack of a process without Bluetooth: the central learns that Bluetooth is unsupported and
// every request is refused.
class UnsupportedBackend final : public CentralBackend {
 public:
  // Answering false makes the central undo the state it set in advance, so its scan flag and the
  // peripheral's state end as they were before the request.
  bool scan(std::optional<std::vector<BluetoothUUID>>, ScanOptions) override { return false; }
  void stopScan() override {}
  std::vector<PeripheralInfo> knownPeripherals(const std::vector<platform::UUID>&) override {
    return {};
  }
  bool connect(const platform::UUID&) override { return false; }
  bool cancelConnection(const platform::UUID&) override { return false; }
  // The attribute requests below are dropped without an answer, so no delegate call follows them.
  // This matches the rule for peripherals that are not connected.
  void discoverServices(const platform::UUID&, std::optional<std::vector<BluetoothUUID>>) override {
  }
  void discoverIncludedServices(const platform::UUID&,
                                AttributeHandle,
                                std::optional<std::vector<BluetoothUUID>>) override {}
  void discoverCharacteristics(const platform::UUID&,
                               AttributeHandle,
                               std::optional<std::vector<BluetoothUUID>>) override {}
  void discoverDescriptors(const platform::UUID&, AttributeHandle) override {}
  void readValue(const platform::UUID&, AttributeHandle) override {}
  void writeValue(const platform::UUID&, AttributeHandle, const Data&, WriteType) override {}
  void setNotifyValue(const platform::UUID&, AttributeHandle, bool) override {}
  void readDescriptorValue(const platform::UUID&, AttributeHandle) override {}
  void writeDescriptorValue(const platform::UUID&, AttributeHandle, const Data&) override {}
  void readRSSI(const platform::UUID&) override {}
  // The default maximumWriteValueLengths() asks this twice and so gives 0 for both write types.
  size_t maximumWriteValueLength(const platform::UUID&, WriteType) override { return 0; }
  void close() override {}
};

}  // namespace

// Receives the stack's reports on any thread and replays them on the delegate queue.
class CentralManager::Bridge final : public CentralBackendClient {
 public:
  // Holds the central weakly because the central owns this bridge.
  explicit Bridge(std::weak_ptr<CentralManager> central) : central_(std::move(central)) {}

  // The new state is stored when the block runs on the delegate queue, not when the stack reports
  // it, so state() changes in step with the delegate's calls.
  void backendDidUpdateState(ManagerState state) override {
    post([state](const auto& c) {
      std::vector<std::shared_ptr<Peripheral>> peripherals;
      {
        // The peripherals are copied under the lock and changed after it, so no call into a
        // peripheral is made while mutex_ is held. The scope must also end before delegate(),
        // which takes the same mutex.
        std::lock_guard lock(c->mutex_);
        c->state_ = state;
        if (state != ManagerState::PoweredOn) {
          // Discovery reports queued behind this one are now dropped by the isScanning() test.
          // Powering on again does not set the flag; that takes a new scan or a restored one.
          c->scanning_ = false;
          for (auto& [id, p] : c->peripherals_)
            peripherals.push_back(p);
        }
      }
      // Links end with the power; the platform sends no disconnection for each of them.
      for (auto& p : peripherals)
        p->setState(PeripheralState::Disconnected);
      if (auto d = c->delegate())
        d->centralManagerDidUpdateState(c);
    });
  }

  void backendWillRestoreState(std::vector<RestoredPeripheral> restored,
                               std::optional<std::vector<BluetoothUUID>> scanServices) override {
    post([restored = std::move(restored), scanServices = std::move(scanServices)](const auto& c) {
      Array peripherals;
      for (const auto& r : restored) {
        // Makes the peripheral or reuses the known one, so later reports with this identifier find
        // the same object the delegate receives here.
        auto p = c->peripheralFor(r.info);
        p->setState(r.state);
        peripherals.push_back(Value(p));
      }
      Dictionary state{{RestoredStatePeripheralsKey, Value(std::move(peripherals))}};
      // Without a list, no scan was handed back: the key stays out of the dictionary and the flag
      // is untouched. A list that is present but empty still counts as a running scan.
      if (scanServices) {
        Array uuids;
        for (const auto& u : *scanServices)
          uuids.push_back(Value(std::make_shared<BluetoothUUID>(u)));
        state.set(RestoredStateScanServicesKey, Value(std::move(uuids)));
        // Set before the delegate is called and before any discovery report queued after this one,
        // which would otherwise be dropped. The guard ends with this block, ahead of delegate().
        std::lock_guard lock(c->mutex_);
        c->scanning_ = true;
      }
      if (auto d = c->delegate())
        d->centralManagerWillRestoreState(c, state);
    });
  }

  void backendDidDiscover(PeripheralInfo info,
                          Dictionary advertisementData,
                          int64_t rssi) override {
    post([info = std::move(info), ad = std::move(advertisementData), rssi](const auto& c) {
      if (!c->isScanning())
        return;  // a report that crossed stopScan
      // The first report of an identifier creates its object; repeated ones give the delegate the
      // same object with the newly reported name. The other reports only look peripherals up and
      // are dropped when the identifier is unknown.
      auto p = c->peripheralFor(info);
      if (auto d = c->delegate())
        d->centralManagerDidDiscoverPeripheral(c, p, ad, rssi);
    });
  }

  void backendDidConnect(const platform::UUID& id) override {
    post([id](const auto& c) {
      auto p = c->findPeripheral(id);
      if (!p)
        return;
      // Done before the delegate hears of the connection, so that a discovery started from its
      // callback adds attributes after this step rather than losing them to it.
      p->forgetAttributes();
      // A cancellation can cross the connection report. The peripheral then stays Disconnecting
      // until its disconnection report arrives, though the delegate is still told of the
      // connection.
      if (p->state() != PeripheralState::Disconnecting)
        p->setState(PeripheralState::Connected);
      if (auto d = c->delegate())
        d->centralManagerDidConnectPeripheral(c, p);
    });
  }

  void backendDidFailToConnect(const platform::UUID& id, Error error) override {
    post([id, error = std::move(error)](const auto& c) {
      auto p = c->findPeripheral(id);
      if (!p)
        return;
      // The state changes before the delegate is called: a delegate that retries at once with
      // connectPeripheral() then moves the peripheral from Disconnected to Connecting, and nothing
      // afterwards overwrites it.
      p->setState(PeripheralState::Disconnected);
      if (auto d = c->delegate())
        d->centralManagerDidFailToConnectPeripheral(c, p, error);
    });
  }

  void backendDidDisconnect(const platform::UUID& id, std::optional<Error> error) override {
    post([id, error = std::move(error)](const auto& c) {
      auto p = c->findPeripheral(id);
      if (!p)
        return;
      // As with a failed attempt, this comes first so that a reconnection started in the callback
      // keeps its Connecting state. A disconnection the application asked for arrives here too,
      // with no error.
      p->setState(PeripheralState::Disconnected);
      if (auto d = c->delegate())
        d->centralManagerDidDisconnectPeripheral(c, p, error);
    });
  }

  void backendDidDiscoverServices(const platform::UUID& id,
                                  std::vector<ServiceInfo> services,
                                  std::optional<Error> error) override {
    onPeripheral(id, [services = std::move(services), error = std::move(error)](const auto& p) {
      // On an error the peripheral's services are left as they were, and the delegate is still
      // called with the error. The reports for included services, characteristics and descriptors
      // follow the same rule.
      if (!error) {
        std::vector<std::shared_ptr<Service>> found;
        for (const auto& info : services)
          found.push_back(p->serviceFor(info));
        p->mergeServices(found);
      }
      if (auto d = p->delegate())
        d->peripheralDidDiscoverServices(p, error);
    });
  }

  void backendDidDiscoverIncludedServices(const platform::UUID& id,
                                          AttributeHandle service,
                                          std::vector<ServiceInfo> included,
                                          std::optional<Error> error) override {
    // The service is looked up by handle when the block runs, not when the report arrives. If the
    // handle is unknown by then, the report is dropped and the delegate hears nothing.
    onAttribute(
        id, service, &Peripheral::findService,
        [included = std::move(included), error = std::move(error)](const auto& p, const auto& s) {
          if (!error) {
            std::vector<std::shared_ptr<Service>> found;
            for (const auto& info : included)
              found.push_back(p->serviceFor(info));
            s->setIncludedServices(found);
          }
          if (auto d = p->delegate())
            d->peripheralDidDiscoverIncludedServicesForService(p, s, error);
        });
  }

  void backendDidDiscoverCharacteristics(const platform::UUID& id,
                                         AttributeHandle service,
                                         std::vector<CharacteristicInfo> characteristics,
                                         std::optional<Error> error) override {
    onAttribute(id, service, &Peripheral::findService,
                [characteristics = std::move(characteristics), error = std::move(error)](
                    const auto& p, const auto& s) {
                  if (!error) {
                    // Each object is obtained through the peripheral, with its service passed
                    // along, and the service then receives the whole list at once, before the
                    // delegate can look at it.
                    std::vector<std::shared_ptr<Characteristic>> found;
                    for (const auto& info : characteristics)
                      found.push_back(p->characteristicFor(info, s));
                    s->setCharacteristics(found);
                  }
                  if (auto d = p->delegate())
                    d->peripheralDidDiscoverCharacteristicsForService(p, s, error);
                });
  }

  void backendDidDiscoverDescriptors(const platform::UUID& id,
                                     AttributeHandle characteristic,
                                     std::vector<DescriptorInfo> descriptors,
                                     std::optional<Error> error) override {
    // The same steps one level down: the handle names a characteristic, which receives the
    // descriptors found.
    onAttribute(id, characteristic, &Peripheral::findCharacteristic,
                [descriptors = std::move(descriptors), error = std::move(error)](const auto& p,
                                                                                 const auto& ch) {
                  if (!error) {
                    std::vector<std::shared_ptr<Descriptor>> found;
                    for (const auto& info : descriptors)
                      found.push_back(p->descriptorFor(info, ch));
                    ch->setDescriptors(found);
                  }
                  if (auto d = p->delegate())
                    d->peripheralDidDiscoverDescriptorsForCharacteristic(p, ch, error);
                });
  }

  void backendDidUpdateValue(const platform::UUID& id,
                             AttributeHandle characteristic,
                             std::optional<Data> value,
                             std::optional<Error> error) override {
    // Read answers and notifications both take this path, so the delegate cannot tell them apart
    // from the call alone. On an error the characteristic keeps its previous value.
    onAttribute(id, characteristic, &Peripheral::findCharacteristic,
                [value = std::move(value), error = std::move(error)](const auto& p,
                                                                     const auto& ch) mutable {
                  // The report runs once: its bytes move into the characteristic.
                  if (!error && value)
                    ch->setValue(std::move(value));
                  if (auto d = p->delegate())
                    d->peripheralDidUpdateValueForCharacteristic(p, ch, error);
                });
  }

  void backendDidWriteValue(const platform::UUID& id,
                            AttributeHandle characteristic,
                            std::optional<Error> error) override {
    // Only passes the outcome on. The answer carries no bytes, so the characteristic's stored
    // value is not changed here, even after a successful write.
    onAttribute(id, characteristic, &Peripheral::findCharacteristic,
                [error = std::move(error)](const auto& p, const auto& ch) {
                  if (auto d = p->delegate())
                    d->peripheralDidWriteValueForCharacteristic(p, ch, error);
                });
  }

  void backendDidUpdateNotificationState(const platform::UUID& id,
                                         AttributeHandle characteristic,
                                         bool notifying,
                                         std::optional<Error> error) override {
    onAttribute(id, characteristic, &Peripheral::findCharacteristic,
                [notifying, error = std::move(error)](const auto& p, const auto& ch) {
                  // A failed request leaves the flag as it was; a successful one sets it before
                  // the delegate is called, so the delegate reads the new value from the
                  // characteristic.
                  if (!error)
                    ch->setNotifying(notifying);
                  if (auto d = p->delegate())
                    d->peripheralDidUpdateNotificationStateForCharacteristic(p, ch, error);
                });
  }

  void backendDidUpdateDescriptorValue(const platform::UUID& id,
                                       AttributeHandle descriptor,
                                       std::optional<Data> value,
                                       std::optional<Error> error) override {
    onAttribute(
        id, descriptor, &Peripheral::findDescriptor,
        [value = std::move(value), error = std::move(error)](const auto& p, const auto& ds) {
          // Unlike a characteristic's value, the bytes are first converted according to the
          // descriptor's UUID, so the stored value need not be plain bytes.
          if (!error && value)
            ds->setValue(Descriptor::valueFromBytes(ds->uuid(), *value));
          if (auto d = p->delegate())
            d->peripheralDidUpdateValueForDescriptor(p, ds, error);
        });
  }

  void backendDidWriteDescriptorValue(const platform::UUID& id,
                                      AttributeHandle descriptor,
                                      std::optional<Error> error) override {
    onAttribute(id, descriptor, &Peripheral::findDescriptor,
                [error = std::move(error)](const auto& p, const auto& ds) {
                  if (auto d = p->delegate())
                    d->peripheralDidWriteValueForDescriptor(p, ds, error);
                });
  }

  void backendDidReadRSSI(const platform::UUID& id,
                          std::optional<int64_t> rssi,
                          std::optional<Error> error) override {
    // Needs only the peripheral, so no handle is looked up. An absent reading is passed as 0; the
    // delegate must check the error before using the number.
    onPeripheral(id, [rssi, error = std::move(error)](const auto& p) {
      if (auto d = p->delegate())
        d->peripheralDidReadRSSI(p, rssi.value_or(0), error);
    });
  }

 private:
  // Each report reaches the delegate queue as one block that holds its work in place (no wrapped
  // function per layer), run with the central alive.
  template <typename Work>
  void post(Work work) {
    // Locked here only to reach the queue; once the central is gone, reports end at this point.
    auto c = central_.lock();
    if (!c)
      return;
    // The block holds the central weakly, so waiting reports do not prolong its life and do
    // nothing once it is gone. It is mutable so that work may move its captured values out, as the
    // value report does.
    c->queue_->async([weak = central_, work = std::move(work)]() mutable {
      if (auto c = weak.lock())
        work(c);
    });
  }

  template <typename Work>
  void onPeripheral(const platform::UUID& id, Work work) {
    // The lookup happens inside the block, after the reports queued earlier have had their effect.
    // A connection report thus finds the peripheral that a discovery report just before it
    // created.
    post([id, work = std::move(work)](const std::shared_ptr<CentralManager>& c) mutable {
      if (auto p = c->findPeripheral(id))
        work(p);
    });
  }

  // Runs work with the peripheral and the attribute that find gives for handle, when both are
  // known.
  template <typename Attribute, typename Work>
  void onAttribute(const platform::UUID& id,
                   AttributeHandle handle,
                   std::shared_ptr<Attribute> (Peripheral::*find)(AttributeHandle) const,
                   Work work) {
    // The type of attribute is deduced from the return type of find: findService gives a Service,
    // findDescriptor a Descriptor. One template therefore serves all three lookups, and the work
    // receives the matching type.
    onPeripheral(
        id, [handle, find, work = std::move(work)](const std::shared_ptr<Peripheral>& p) mutable {
          if (auto attribute = ((*p).*find)(handle))
            work(p, attribute);
        });
  }

  std::weak_ptr<CentralManager> central_;
};

CentralManager::CentralManager(std::weak_ptr<CentralManagerDelegate> delegate,
                               std::shared_ptr<DispatchQueue> queue,
                               CentralManagerOptions options)
    : queue_(queue ? std::move(queue) : DispatchQueue::main()),
      options_(std::move(options)),
      delegate_(std::move(delegate)) {}

std::shared_ptr<CentralManager> CentralManager::create(
    std::weak_ptr<CentralManagerDelegate> delegate,
    std::shared_ptr<DispatchQueue> queue,
    CentralManagerOptions options) {
  std::shared_ptr<CentralManager> central(
      new CentralManager(std::move(delegate), std::move(queue), std::move(options)));
  // Made here and not in the constructor, because a weak reference to the central exists only once
  // a shared_ptr owns it.
  central->bridge_ = std::make_shared<Bridge>(central);
  std::shared_ptr<CentralBackend> backend;
  if (auto stack = BluetoothBackend::installed())
    backend = stack->makeCentral(central->bridge_, central->options_);
  // Covers both a process with no stack installed and a stack that returned null. The unsupported
  // state takes the same queued path as a real report, so the delegate learns of it in the usual
  // way.
  if (!backend) {
    backend = std::make_shared<UnsupportedBackend>();
    central->bridge_->backendDidUpdateState(ManagerState::Unsupported);
  }
  // Locked because the delegate queue may already be running a report and calling backend() from
  // another thread.
  std::lock_guard lock(central->mutex_);
  central->backend_ = std::move(backend);
  return central;
}

CentralManager::~CentralManager() {
  // Read without the mutex: no shared owner is left, and queued blocks can no longer obtain the
  // central. The test covers a central destroyed before create() stored a backend.
  if (backend_)
    backend_->close();
}

std::shared_ptr<CentralBackend> CentralManager::backend() const {
  // Returns a shared copy so that callers use the backend with the mutex released. It is null
  // until create() has stored one, which is why each request tests it.
  std::lock_guard lock(mutex_);
  return backend_;
}

void CentralManager::post(std::function<void(const std::shared_ptr<CentralManager>&)> work) {
  // Like the bridge's post, but with a type-erased function. The work is skipped if the central is
  // gone when its turn comes.
  queue_->async([weak = weak_from_this(), work = std::move(work)] {
    if (auto c = weak.lock())
      work(c);
  });
}

ManagerState CentralManager::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

ManagerAuthorization CentralManager::authorization() {
  if (auto stack = BluetoothBackend::installed())
    return stack->authorization();
  // With no stack there is nobody to ask. This differs from state(), which reports Unsupported for
  // a central made in such a process.
  return ManagerAuthorization::NotDetermined;
}

bool CentralManager::isScanning() const {
  std::lock_guard lock(mutex_);
  return scanning_;
}

std::shared_ptr<CentralManagerDelegate> CentralManager::delegate() const {
  // Gives a strong reference, or null when the delegate is gone, so a delegate cannot be destroyed
  // during the call made on it.
  std::lock_guard lock(mutex_);
  return delegate_.lock();
}

void CentralManager::setDelegate(std::weak_ptr<CentralManagerDelegate> delegate) {
  // Each report looks the delegate up when it runs, so reports already queued go to the new one.
  std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
}

void CentralManager::scanForPeripheralsWithServices(
    std::optional<std::vector<BluetoothUUID>> services,
    ScanOptions options) {
  auto b = backend();
  if (!b)
    return;
  bool before;
  {
    // Set first: the first report may reach the delegate queue before scan() returns.
    std::lock_guard lock(mutex_);
    before = scanning_;
    scanning_ = true;
  }
  // A refusal restores the earlier value instead of clearing it: if a scan was running and its
  // restart is refused, the flag stays true and its reports still pass.
  if (!b->scan(std::move(services), options)) {
    std::lock_guard lock(mutex_);
    scanning_ = before;
  }
}

void CentralManager::stopScan() {
  {
    // Cleared before the backend is told, so discovery reports already waiting on the queue are
    // dropped when they run.
    std::lock_guard lock(mutex_);
    scanning_ = false;
  }
  if (auto b = backend())
    b->stopScan();
}

void CentralManager::connectPeripheral(const std::shared_ptr<Peripheral>& peripheral) {
  auto b = backend();
  if (!peripheral || !b)
    return;
  // Only a disconnected peripheral moves to Connecting, and it does so before the backend is asked
  // because the answer may arrive on another thread. A peripheral in another state keeps it, but
  // the request is still sent.
  auto before = peripheral->state();
  if (before == PeripheralState::Disconnected)
    peripheral->setState(PeripheralState::Connecting);
  if (!b->connect(peripheral->identifier()))
    peripheral->setState(before);
}

void CentralManager::cancelPeripheralConnection(const std::shared_ptr<Peripheral>& peripheral) {
  auto b = backend();
  if (!peripheral || !b)
    return;
  // When this answers true, the call is finished: neither the peripheral's state nor the backend
  // is touched.
  if (dropDelayedConnect(peripheral))
    return;
  auto before = peripheral->state();
  // Set before asking, so a connection report that crosses this call sees Disconnecting and leaves
  // it. In the other states nothing changes beforehand, though the backend is still asked; a
  // refusal puts the earlier state back.
  if (before == PeripheralState::Connecting || before == PeripheralState::Connected)
    peripheral->setState(PeripheralState::Disconnecting);
  if (!b->cancelConnection(peripheral->identifier()))
    peripheral->setState(before);
}

std::vector<std::shared_ptr<Peripheral>> CentralManager::retrievePeripheralsWithIdentifiers(
    const std::vector<platform::UUID>& identifiers) {
  std::vector<std::shared_ptr<Peripheral>> result;
  auto b = backend();
  if (!b)
    return result;
  // The result follows the order of the backend's answer and may be shorter than the request.
  // Peripherals met before come back as the same objects.
  for (const auto& info : b->knownPeripherals(identifiers))
    result.push_back(peripheralFor(info));
  return result;
}

std::shared_ptr<Peripheral> CentralManager::peripheralFor(const PeripheralInfo& info) {
  std::shared_ptr<Peripheral> p;
  {
    std::lock_guard lock(mutex_);
    // Indexing adds an empty slot for a new identifier, and it is filled under the same lock, so
    // two threads asking at once get one object. The name is set after the lock is released.
    auto& slot = peripherals_[info.identifier];
    if (!slot)
      slot = std::make_shared<Peripheral>(info.identifier, weak_from_this());
    p = slot;
  }
  p->setName(info.name);
  return p;
}

// Never adds an entry, unlike peripheralFor(); an unknown identifier gives null.
std::shared_ptr<Peripheral> CentralManager::findPeripheral(const platform::UUID& id) const {
  std::lock_guard lock(mutex_);
  auto it = peripherals_.find(id);
  return it == peripherals_.end() ? nullptr : it->second;
}

std::string CentralManager::description() const {
  // Shows the state as its number: a powered-on central reads "<CentralManager state 5>".
  return "<CentralManager state " + std::to_string(static_cast<int64_t>(state())) + ">";
}

}  // namespace platform::bluetooth

/*
 * Links the app to smart caps over Bluetooth through one central, in two modes that share its
 * scan. Pairing takes the first acceptable cap heard, reads its identity and announces it; bind
 * back keeps links to the stored active caps and receives their openings. Starting a pairing
 * switches bind back off, and connection and discovery events are tried against pairing_ before
 * bound_. Openings wait in a queue, are tracked one at a time, and are acknowledged to the cap
 * only once their outcome is known. The central and the pairing timeout both use the main queue.
 */
#include "devices/capwell/CapwellLink.h"

#include <algorithm>

#include "VelmoCommunicationLib.h"
#include "base/NotificationExtensions.h"
#include "devices/capwell/CapwellIdentifiers.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "medication/SmartCapDevice.h"
#include "platform/bluetooth/AdvertisementData.h"
#include "platform/bluetooth/CentralManager.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/bluetooth/Service.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UUID.h"
#include "sync/CloudDataManager.h"

namespace vantaline {

namespace capwelllink {

using platform::bluetooth::ManagerState;

void post(const std::string& name, const platform::Value& userInfo = platform::Value()) {
  platform::NotificationCenter::defaultCenter().post(name, platform::Value(), userInfo);
}

// Reads one text with a leading length byte and moves at past it; on failure at stays put. With at
// = 16, a length byte of 3 and 20 bytes in all, 16 + 1 + 3 = 20 fits and at becomes 20; with 19
// bytes the result is nullopt. A length of 0 is valid and gives an empty text.
std::optional<std::string> readText(const platform::Data& value, size_t& at) {
  if (at >= value.size())
    return std::nullopt;
  const size_t length = value.bytes()[at];
  if (at + 1 + length > value.size())
    return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value.bytes()) + at + 1, length);
  at += 1 + length;
  return text;
}

}  // namespace capwelllink

namespace cl = capwelllink;

// Accepts a value only if it is used up exactly: 16 uuid bytes, then three texts. Each read runs
// only if the one before succeeded, so checking modelName covers all three. The shortest valid
// value has 19 bytes, with three zero lengths; bytes left over after the model name reject it.
std::optional<CapwellLink::Identity> CapwellLink::parseIdentity(const platform::Data& value) {
  if (value.size() < 16)
    return std::nullopt;
  platform::UUID::Bytes bytes{};
  std::copy(value.bytes(), value.bytes() + 16, bytes.begin());
  size_t at = 16;
  auto serial = cl::readText(value, at);
  auto modelCode = serial ? cl::readText(value, at) : std::nullopt;
  auto modelName = modelCode ? cl::readText(value, at) : std::nullopt;
  if (!modelName || at != value.size())
    return std::nullopt;
  return Identity{SmartCapDevice::lowercased(platform::UUID(bytes).uuidString()), *serial,
                  *modelCode, *modelName};
}

// --- What the screens ask ---

std::optional<CapwellDeviceModel> CapwellLink::capModel() {
  // Only the first configured entry is used. With an empty list or a null first entry there is no
  // model, and finishPairing() falls back to the model name the cap reported.
  const auto models = ConnectedDeviceManager::shared().otherDevicesConfigList();
  if (models.empty() || !models.front())
    return std::nullopt;
  const PairDeviceModel& entry = *models.front();
  CapwellDeviceModel model;
  model.identifier = entry.identifier;
  model.displayName = entry.displayName;
  model.introductionImage = entry.introductionImage;
  model.successImage = entry.successImage;
  model.errorImage = entry.errorImage;
  model.introductionMessage = entry.introductionMessage;
  model.repairMessage = entry.repairMessage;
  model.pairingTipMessage = entry.pairingTipMessage;
  model.searchingMessage = entry.searchingMessage;
  model.descriptionMessage = entry.descriptionMessage;
  model.reconnectingMessage = entry.reconnectingMessage;
  model.repairDescriptionMessage = entry.repairDescriptionMessage;
  model.pairingSuccessMessage = entry.pairingSuccessMessage;
  model.reconnectSuccessMessage = entry.reconnectSuccessMessage;
  model.pairingSuccessTipMessage = entry.pairingSuccessTipMessage;
  model.pairingSuccessDescriptionMessage = entry.pairingSuccessDescriptionMessage;
  model.pairingErrorMessage = entry.pairingErrorMessage;
  model.reconnectErrorMessage = entry.reconnectErrorMessage;
  return model;
}

int64_t CapwellLink::bluetoothState() {
  return velmo::MBRTManager::getBluetoothState();
}

void CapwellLink::showBluetoothUnauthorizedAlert(
    const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
    BaseViewController& presenter) {
  vantaline::showBluetoothUnauthorizedAlert(delegate, presenter);
}

// An unknown code gives an empty string, so callers must be ready for a key that is not there.
std::string CapwellLink::errorMessageKey(const std::string& code) {
  const auto codes = CloudDataManager::loadErrorCodes();
  auto found = codes.find(code);
  return found == codes.end() ? std::string() : found->second;
}

bool CapwellLink::isSyncing() {
  return ConnectivityManager::shared().isSyncingStatus();
}

// --- The central ---

const std::shared_ptr<platform::bluetooth::CentralManager>& CapwellLink::central() {
  // Made on first need, not in a constructor: weak_from_this() gives a usable pointer only once a
  // shared_ptr owns this object. bindBack() also relies on central_ staying null until something
  // needs Bluetooth.
  if (!central_)
    central_ = platform::bluetooth::CentralManager::create(weak_from_this(),
                                                           platform::DispatchQueue::main());
  return central_;
}

bool CapwellLink::isPoweredOn() {
  return central()->state() == cl::ManagerState::PoweredOn;
}

// Brings the scan in line with the current state, so it is called after each change to pairing_,
// wanted_ or bound_ and does nothing if the scan already fits. A scan is needed while a pairing
// has no peripheral or bind back misses a wanted cap: with wanted_ {a, b} and bound_ {a} it runs
// for b, and stops once b is bound too.
void CapwellLink::updateScan() {
  if (!isPoweredOn())
    return;
  const bool pairingScans = pairing_ && !pairing_->peripheral;
  bool bindBackScans = false;
  if (bindingBack_)
    for (const auto& name : wanted_)
      bindBackScans = bindBackScans || !bound_.contains(name);
  if (pairingScans || bindBackScans) {
    if (!central()->isScanning())
      central()->scanForPeripheralsWithServices(std::vector{capwell::kService});
  } else if (central()->isScanning()) {
    central()->stopScan();
  }
}

void CapwellLink::centralManagerDidUpdateState(
    const std::shared_ptr<platform::bluetooth::CentralManager>&) {
  if (!isPoweredOn()) {
    // Loops over a copy, because setConnected() erases the name from linked_ and would invalidate
    // the iterator.
    for (const auto& name : std::set<std::string>(linked_))
      setConnected(name, false);
    return;
  }
  if (pairingWaitsForPower_) {
    pairingWaitsForPower_ = false;
    startPairingScan();
  }
  // The peripherals kept in bound_ are connected directly when power returns, without having to be
  // discovered again; the scan below only looks for those still missing.
  if (bindingBack_)
    for (const auto& [name, peripheral] : bound_)
      central()->connectPeripheral(peripheral);
  updateScan();
}

// The advertised name wins over the peripheral's own. Lower-casing makes it usable as the key that
// wanted_, bound_ and linked_ share; an empty result means the cap has no name, and discovery then
// ignores it.
std::string CapwellLink::localNameOf(const platform::bluetooth::Peripheral& peripheral,
                                     const platform::Dictionary& advertisementData) {
  if (const std::string* name =
          advertisementData.get(platform::bluetooth::AdvertisementData::LocalNameKey).asString())
    return SmartCapDevice::lowercased(*name);
  return SmartCapDevice::lowercased(peripheral.name().value_or(""));
}

// --- Pairing ---

void CapwellLink::startPairing(bool reconnect, std::weak_ptr<CapwellPairingListener> listener) {
  // An earlier pairing is dropped without a word to its listener; only a timeout, a failure or a
  // success is reported.
  cancelPairing();
  // The caps bind back holds advertise no more: they are let go while a pairing runs.
  if (bindingBack_) {
    bindingBack_ = false;
    for (const auto& [name, peripheral] : bound_) {
      // Noted so that the disconnect event to come is taken as a deliberate release, not as a lost
      // link or a failed pairing. The cap stays in bound_, where a later bindBack() finds it.
      releasing_.insert(peripheral.get());
      central()->cancelPeripheralConnection(peripheral);
    }
    // Marked as disconnected right away instead of on the event; the event's own setConnected()
    // call then finds nothing to change.
    for (const auto& name : std::set<std::string>(linked_))
      setConnected(name, false);
  }
  Pairing started;
  started.reconnect = reconnect;
  started.listener = std::move(listener);
  // The weak pointer keeps the pending timeout from prolonging this object's life.
  std::weak_ptr<CapwellLink> weak = weak_from_this();
  started.timeout = platform::DispatchWorkItem::create([weak] {
    if (auto self = weak.lock())
      self->pairingTimedOut();
  });
  platform::DispatchQueue::main()->asyncAfter(kScanSeconds, started.timeout);
  pairing_ = std::move(started);
  LogManager::addLog("CapwellLink: ", reconnect ? "Reconnecting a cap" : "Pairing a cap");
  // The timeout is already running at this point, so time spent waiting for Bluetooth power counts
  // towards kScanSeconds.
  if (!isPoweredOn()) {
    pairingWaitsForPower_ = true;
    return;
  }
  startPairingScan();
}

// updateScan() alone would leave a running scan as it is, hence the stop before it.
void CapwellLink::startPairingScan() {
  if (!pairing_)
    return;
  // A new scan reports every cap again.
  if (central()->isScanning())
    central()->stopScan();
  updateScan();
}

void CapwellLink::cancelPairing() {
  if (!pairing_)
    return;
  LogManager::addLog("CapwellLink: ", "Pairing stopped");
  endPairing();
}

// Common end of each pairing, whether it succeeded, failed, timed out or was cancelled. pairing_
// is cleared before the connection is cancelled, so the disconnect event that follows finds no
// pairing and is not reported as a failure. The final updateScan() stops the scan unless bind back
// still needs it.
void CapwellLink::endPairing() {
  if (!pairing_)
    return;
  Pairing ended = std::move(*pairing_);
  pairing_.reset();
  pairingWaitsForPower_ = false;
  if (ended.timeout)
    ended.timeout->cancel();
  if (ended.peripheral)
    central()->cancelPeripheralConnection(ended.peripheral);
  updateScan();
}

void CapwellLink::pairingTimedOut() {
  if (!pairing_)
    return;
  // Tells apart a cap that was chosen but never finished from no cap heard at all; it has to be
  // read before endPairing() clears the pairing.
  const bool found = pairing_->peripheral != nullptr;
  // Copied out because endPairing() destroys the pairing. The listener is called last, when the
  // state is settled, so it may start a new pairing from within the call.
  auto listener = pairing_->listener;
  LogManager::addLog("CapwellLink: ", found ? "The cap did not answer" : "No cap found");
  endPairing();
  if (auto screen = listener.lock()) {
    if (found)
      screen->capwellPairingFailed();
    else
      screen->capwellNotFound();
  }
}

// Reached from a failed connect, a lost link, a missing service or characteristic, or an identity
// that cannot be read. It ends the attempt at once instead of leaving it to the timeout.
void CapwellLink::pairingFailed() {
  if (!pairing_)
    return;
  auto listener = pairing_->listener;
  LogManager::addLog("CapwellLink: ", "Pairing failed with " + pairing_->localName);
  endPairing();
  if (auto screen = listener.lock())
    screen->capwellPairingFailed();
}

void CapwellLink::finishPairing(const Identity& identity) {
  if (!pairing_)
    return;
  const std::string localName = pairing_->localName;
  auto listener = pairing_->listener;
  // Looked up before the notification goes out, so the answer tells whether the cap was known
  // before this pairing, whatever observers store in response.
  bool alreadyStored = false;
  if (auto database = platform::db::Database::open())
    alreadyStored = SmartCapDevice::cap(localName, **database).has_value();
  const auto model = capModel();
  platform::Dictionary announced{
      {"deviceLocalName", platform::Value(localName)},
      {"uuid", platform::Value(identity.uuid)},
      {"deviceSerialID", platform::Value(identity.serial)},
      {"deviceModel", platform::Value(identity.modelCode)},
      {"modelName", platform::Value(identity.modelName)},
      {"name", platform::Value(model ? model->displayName : identity.modelName)},
      {"connectedStatus", platform::Value(int64_t{1})},
  };
  LogManager::addLog("CapwellLink: ", "Paired " + localName);
  // The pairing's link served only to read the identity and is closed here. Observers and the
  // listener then find no pairing in progress.
  endPairing();
  cl::post(notificationname::capwellDevicePaired(), platform::Value(announced));
  if (auto screen = listener.lock())
    screen->capwellDidPair(alreadyStored);
}

// --- Bind back ---

std::set<std::string> CapwellLink::storedActiveCaps() const {
  using platform::db::field;
  // Caps without a local name are left out, since the name is what an advertisement is matched by.
  // If the database does not open, the set is empty, just as with no active caps.
  std::set<std::string> names;
  auto database = platform::db::Database::open();
  if (!database)
    return names;
  for (const auto& cap : (*database)
                             ->objects<SmartCapDevice>()
                             .filter(field("isActive") == platform::Value(int64_t{1}))
                             .toVector())
    if (!cap.deviceLocalName().empty())
      names.insert(cap.deviceLocalName());
  return names;
}

// Can be called again whenever the stored caps change, as wanted_ is read afresh. With wanted_ {a,
// c} and bound_ {a, b}, b is let go, a is asked to connect again and the scan looks for c.
void CapwellLink::bindBack() {
  LogManager::addLog("CapwellLink: ", "start connecting and binding back to all caps");
  wanted_ = storedActiveCaps();
  bindingBack_ = true;
  // Without caps the phone's Bluetooth is left alone.
  if (wanted_.empty() && bound_.empty() && !central_)
    return;
  // erase() returns the next position, so the iterator is advanced by hand only when the entry
  // stays.
  for (auto it = bound_.begin(); it != bound_.end();) {
    if (!wanted_.contains(it->first)) {
      central()->cancelPeripheralConnection(it->second);
      it = bound_.erase(it);
    } else {
      ++it;
    }
  }
  // Without power nothing is connected here; centralManagerDidUpdateState() does it for the bound
  // caps when power comes.
  if (isPoweredOn())
    for (const auto& [name, peripheral] : bound_)
      central()->connectPeripheral(peripheral);
  updateScan();
}

// linked_ is the record of which caps are connected now. The early return means that the database
// is written and the notification posted only on a real change, so callers may report the same
// state repeatedly. The notification goes out even if no stored cap has this name.
void CapwellLink::setConnected(const std::string& localName, bool connected) {
  if (connected == linked_.contains(localName))
    return;
  if (connected)
    linked_.insert(localName);
  else
    linked_.erase(localName);
  if (auto database = platform::db::Database::open()) {
    if (auto cap = SmartCapDevice::cap(localName, **database)) {
      SmartCapDevice changed(cap->detachedCopy());
      changed.setConnectedStatus(connected ? 1 : 0);
      SmartCapDevice::save(std::move(changed), **database);
    }
  }
  cl::post(notificationname::capwellDeviceStateChanges());
}

// --- Openings ---

std::optional<std::string> CapwellLink::boundName(
    const platform::bluetooth::Peripheral* peripheral) const {
  // Matches by object identity, not by name. No match means the peripheral is not one of bind
  // back's, and its events are then ignored.
  for (const auto& [name, bound] : bound_)
    if (bound.get() == peripheral)
      return name;
  return std::nullopt;
}

void CapwellLink::subscribeToOpenings(
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::shared_ptr<platform::bluetooth::Service>& service) {
  for (const auto& found : service->characteristics().value_or(
           std::vector<std::shared_ptr<platform::bluetooth::Characteristic>>{}))
    if (found->uuid() == capwell::kOpenings)
      peripheral->setNotifyValue(true, found);
}

// An opening is a 4-byte little-endian sequence and its moment in 4-byte little-endian UTC
// seconds. One already waiting (the cap sends every unacknowledged one again on each link) is
// not queued twice.
void CapwellLink::receiveOpening(const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
                                 const platform::Data& value) {
  // A value that does not yield both numbers, or one from a cap that is not bound, is dropped
  // without an acknowledgement. The bytes 05 00 00 00 80 51 01 00 give sequence 5 at 86400
  // seconds.
  const auto sequence = value.readUInt32LE(0);
  const auto seconds = value.readUInt32LE(4);
  const auto name = boundName(peripheral.get());
  if (!sequence || !seconds || !name)
    return;
  // Sequences count per cap, so the name is compared too: number 5 from two caps is two openings.
  for (const Opening& waiting : openings_)
    if (waiting.localName == *name && waiting.sequence == *sequence)
      return;
  openings_.push_back(
      {peripheral, *name, *sequence, platform::Date(static_cast<double>(*seconds))});
  trackNextOpening();
}

// Starts work on the oldest opening unless one is already in progress. The opening stays at the
// front of the queue until finishOpening() removes it, which also lets receiveOpening() recognise
// a repeat of it meanwhile.
void CapwellLink::trackNextOpening() {
  if (trackingOpening_ || openings_.empty())
    return;
  const Opening& next = openings_.front();
  std::optional<SmartCapDevice> cap;
  if (auto database = platform::db::Database::open())
    cap = SmartCapDevice::cap(next.localName, **database);
  // Set before the calls below, because finishOpening() clears it: if the outcome arrived at once
  // and the flag were set afterwards, it would stay true and block the queue.
  trackingOpening_ = true;
  // With no stored cap there is no uuid to track by; the opening is finished as having no open
  // dose so that the queue moves on.
  if (!cap) {
    finishOpening(CapOpeningOutcome::noOpenDose);
    return;
  }
  std::weak_ptr<CapwellLink> weak = weak_from_this();
  trackCapOpening(cap->uuid(), next.at, [weak](CapOpeningOutcome outcome) {
    if (auto self = weak.lock())
      self->finishOpening(outcome);
  });
}

// Takes the front opening off the queue, acknowledges it unless it was not sent, and starts the
// next. trackingOpening_ must be cleared first, or trackNextOpening() would return at once.
void CapwellLink::finishOpening(CapOpeningOutcome outcome) {
  trackingOpening_ = false;
  if (openings_.empty())
    return;
  // A copy, since pop_front() destroys the element and its values are needed to the end.
  const Opening done = openings_.front();
  openings_.pop_front();
  const std::string what = done.localName + " opening " + std::to_string(done.sequence);
  if (outcome == CapOpeningOutcome::notSent) {
    // Left on the cap: it comes again at the next link, with those after it.
    LogManager::addLog("CapwellLink: ", what + " not sent");
    // The cap's later openings must go too: an acknowledgement covers everything up to its
    // sequence, so confirming 6 after 5 was not sent would make the cap forget 5. Openings of
    // other caps stay queued.
    std::erase_if(openings_, [&done](const Opening& o) { return o.localName == done.localName; });
    trackNextOpening();
    return;
  }
  if (outcome == CapOpeningOutcome::noOpenDose)
    LogManager::addLog("CapwellLink: ", what + " has no open dose");
  // The queue holds the peripheral weakly. If it is gone, or its acknowledgement characteristic
  // was not discovered, nothing is written and the cap still holds the opening.
  if (auto peripheral = done.peripheral.lock()) {
    std::shared_ptr<platform::bluetooth::Characteristic> acknowledgement;
    for (const auto& service : peripheral->services().value_or(
             std::vector<std::shared_ptr<platform::bluetooth::Service>>{}))
      for (const auto& found : service->characteristics().value_or(
               std::vector<std::shared_ptr<platform::bluetooth::Characteristic>>{}))
        if (found->uuid() == capwell::kAcknowledgement)
          acknowledgement = found;
    if (acknowledgement) {
      platform::Data sequence;
      sequence.appendUInt(done.sequence, 4, true);
      peripheral->writeValue(sequence, acknowledgement,
                             platform::bluetooth::WriteType::WithResponse);
    }
  }
  // Posted in a later turn of the main queue, so observers run after this method has finished and
  // the next opening is under way.
  if (outcome == CapOpeningOutcome::tracked)
    platform::DispatchQueue::main()->async(
        [] { cl::post(notificationname::capwellDeviceMedicationTracked()); });
  trackNextOpening();
}

// --- Events ---

void CapwellLink::centralManagerDidDiscoverPeripheral(
    const std::shared_ptr<platform::bluetooth::CentralManager>&,
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const platform::Dictionary& advertisementData,
    int64_t) {
  // A pairing without a peripheral has first call on the cap; otherwise bind back takes it if it
  // is wanted and not yet bound.
  const std::string localName = localNameOf(*peripheral, advertisementData);
  if (localName.empty())
    return;
  if (pairing_ && !pairing_->peripheral) {
    bool accepted = true;
    // A reconnect accepts only stored active caps, but any cap when none is stored: with {a}
    // stored, b is passed over and the scan goes on.
    if (pairing_->reconnect) {
      const auto stored = storedActiveCaps();
      accepted = stored.empty() || stored.contains(localName);
    }
    if (accepted) {
      // Set before connecting, because later events recognise the pairing by this pointer. It also
      // makes updateScan() stop looking for further caps to pair.
      pairing_->peripheral = peripheral;
      pairing_->localName = localName;
      peripheral->setDelegate(weak_from_this());
      central()->connectPeripheral(peripheral);
      updateScan();
      return;
    }
  }
  if (bindingBack_ && wanted_.contains(localName) && !bound_.contains(localName)) {
    // bound_ records a cap as soon as it is chosen; linked_ follows only when the connection is
    // made.
    bound_[localName] = peripheral;
    peripheral->setDelegate(weak_from_this());
    central()->connectPeripheral(peripheral);
    updateScan();
  }
}

void CapwellLink::centralManagerDidConnectPeripheral(
    const std::shared_ptr<platform::bluetooth::CentralManager>&,
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral) {
  if (pairing_ && pairing_->peripheral == peripheral) {
    peripheral->discoverServices(std::vector{capwell::kService});
    return;
  }
  // A link that completes after a pairing has switched bind back off is neither marked as
  // connected nor explored.
  for (const auto& [name, bound] : bound_)
    if (bound == peripheral && bindingBack_) {
      setConnected(name, true);
      peripheral->discoverServices(std::vector{capwell::kService});
    }
}

void CapwellLink::centralManagerDidFailToConnectPeripheral(
    const std::shared_ptr<platform::bluetooth::CentralManager>&,
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::optional<platform::Error>&) {
  // A pairing gives up on the first failed connect, while bind back asks again for as long as it
  // is on.
  if (pairing_ && pairing_->peripheral == peripheral) {
    pairingFailed();
    return;
  }
  if (!bindingBack_)
    return;
  for (const auto& [name, bound] : bound_)
    if (bound == peripheral)
      central()->connectPeripheral(peripheral);
}

// The release case has to come first: a pairing may have picked the very cap bind back is letting
// go, and the end of the old link must not count as a failed pairing. Erasing the entry makes this
// hold for one disconnect only; the next is treated normally.
void CapwellLink::centralManagerDidDisconnectPeripheral(
    const std::shared_ptr<platform::bluetooth::CentralManager>&,
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::optional<platform::Error>&) {
  // The end of a link bind back let go for a pairing: the cap advertises again, so the
  // pairing's scan starts over to hear it, or its connection is asked for once more.
  if (releasing_.erase(peripheral.get())) {
    for (const auto& [name, bound] : bound_)
      if (bound == peripheral)
        setConnected(name, false);
    if (pairing_ && pairing_->peripheral == peripheral)
      central()->connectPeripheral(peripheral);
    else if (pairing_ && !pairing_->peripheral)
      startPairingScan();
    return;
  }
  if (pairing_ && pairing_->peripheral == peripheral) {
    pairingFailed();
    return;
  }
  for (const auto& [name, bound] : bound_) {
    if (bound != peripheral)
      continue;
    // If power is off, no attempt is made here; the bound caps are connected when it returns.
    setConnected(name, false);
    // The attempt waits until the cap is in reach again.
    if (bindingBack_ && isPoweredOn())
      central()->connectPeripheral(peripheral);
  }
}

// The same event serves both modes: a pairing goes on to the identity characteristic, a bound cap
// to the openings and their acknowledgement. For a pairing, an error or a missing service is a
// failure.
void CapwellLink::peripheralDidDiscoverServices(
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::optional<platform::Error>& error) {
  std::shared_ptr<platform::bluetooth::Service> service;
  for (const auto& found : peripheral->services().value_or(
           std::vector<std::shared_ptr<platform::bluetooth::Service>>{}))
    if (found->uuid() == capwell::kService)
      service = found;
  if (!pairing_ || pairing_->peripheral != peripheral) {
    // The acknowledgement is asked for along with the openings because finishOpening() searches
    // only what has been discovered by then.
    if (!error && service && boundName(peripheral.get()))
      peripheral->discoverCharacteristics(
          std::vector{capwell::kOpenings, capwell::kAcknowledgement}, service);
    return;
  }
  if (error || !service) {
    pairingFailed();
    return;
  }
  peripheral->discoverCharacteristics(std::vector{capwell::kIdentity}, service);
}

void CapwellLink::peripheralDidDiscoverCharacteristicsForService(
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::shared_ptr<platform::bluetooth::Service>& service,
    const std::optional<platform::Error>& error) {
  // A bound cap needs no read: subscribing is the last step, and its openings then arrive as value
  // updates.
  if (!pairing_ || pairing_->peripheral != peripheral) {
    if (!error && boundName(peripheral.get()))
      subscribeToOpenings(peripheral, service);
    return;
  }
  std::shared_ptr<platform::bluetooth::Characteristic> identity;
  for (const auto& found : service->characteristics().value_or(
           std::vector<std::shared_ptr<platform::bluetooth::Characteristic>>{}))
    if (found->uuid() == capwell::kIdentity)
      identity = found;
  if (error || !identity) {
    pairingFailed();
    return;
  }
  peripheral->readValueForCharacteristic(identity);
}

void CapwellLink::peripheralDidUpdateValueForCharacteristic(
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic,
    const std::optional<platform::Error>& error) {
  // Handled before the pairing check, as openings belong to bind back; receiveOpening() drops
  // those of a cap that is not bound.
  if (characteristic->uuid() == capwell::kOpenings) {
    if (!error)
      receiveOpening(peripheral, characteristic->value().value_or(platform::Data()));
    return;
  }
  // An identity that arrives after the pairing has ended, for example by timeout, is ignored here.
  if (!pairing_ || pairing_->peripheral != peripheral ||
      !(characteristic->uuid() == capwell::kIdentity))
    return;
  // A read error, a missing value and a malformed identity all end in nullopt and fail the pairing
  // alike.
  auto identity =
      error ? std::nullopt : parseIdentity(characteristic->value().value_or(platform::Data()));
  if (!identity) {
    pairingFailed();
    return;
  }
  finishPairing(*identity);
}

}  // namespace vantaline

/*
 * Mirrors a GATT service as a tree: a service node holds characteristic nodes, which hold
 * descriptor nodes, each wrapping one platform object that may be null. BLEService::create builds
 * the tree downwards from what the platform objects list at that moment, and setters replace parts
 * later. Every node guards its fields with its own mutex; where locks nest, they go from service
 * to characteristic to descriptor. Lookups compare UUIDs through hasUuid, while getUuid gives
 * lower-case text. One counter shared by all trees goes up when a setter replaces a service, a
 * characteristic array or a characteristic.
 */
#include "ble/BLEService.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/Service.h"
#include "util/BLEDebugLog.h"
#include "util/QMVDataConvert.h"

namespace velmo {

namespace {

std::string lowerBLEService(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string tagFor(const char* cls, const std::optional<platform::bluetooth::BluetoothUUID>& uuid) {
  return std::string(cls) + "(" + (uuid ? uuid->UUIDString() : std::string("nil")) + ")";
}

// Whether the two UUIDs have the same text, case aside: the same value made in the same form (a
// 16-bit UUID's text differs from its 128-bit expansion's).
bool sameText(const platform::bluetooth::BluetoothUUID& a,
              const platform::bluetooth::BluetoothUUID& b) {
  // The width test is what tells 180D from 0000180D-0000-1000-8000-00805F9B34FB, two forms of the
  // same value.
  return a == b && a.width() == b.width();
}

// Whether the node's UUID has the text of one of the list, case-insensitively.
template <typename Node>
bool inList(const Node& node, const std::vector<platform::bluetooth::BluetoothUUID>& list) {
  // An empty list matches nothing.
  return std::any_of(list.begin(), list.end(),
                     [&](const platform::bluetooth::BluetoothUUID& u) { return node.hasUuid(u); });
}

// The lowercase text of a characteristic's UUID; empty for none.
std::string uuidTextBLEService(
    const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic) {
  return characteristic ? lowerBLEService(characteristic->uuid().UUIDString()) : std::string();
}

}  // namespace

// BLEService

namespace {
// Counts changes in all trees together, so a new number says that something changed but not where.
std::atomic<uint64_t> treeGenerationBLEService{0};
}  // namespace

uint64_t BLEService::treeGeneration() {
  // The acquire pairs with the release in treeChanged: a reader that sees a new number also sees
  // the writes made before it was raised.
  return treeGenerationBLEService.load(std::memory_order_acquire);
}

void BLEService::treeChanged() {
  treeGenerationBLEService.fetch_add(1, std::memory_order_acq_rel);
}

// A null service gives a node without characteristics, with an empty UUID text and the tag
// "BLEService(nil)".
std::shared_ptr<BLEService> BLEService::create(
    std::shared_ptr<platform::bluetooth::Service> service) {
  std::shared_ptr<BLEService> node(new BLEService());
  node->mTag_ = tagFor("BLEService", service ? std::optional(service->uuid()) : std::nullopt);
  // Set before the log line below, whose getUuid reads it.
  node->service_ = service;
  std::vector<std::shared_ptr<BLECharacteristic>> characteristics;
  if (service) {
    // An absent list counts as empty. value_or returns a vector of its own, so the loop does not
    // depend on the temporary optional.
    for (const auto& c : service->characteristics().value_or(
             std::vector<std::shared_ptr<platform::bluetooth::Characteristic>>{}))
      characteristics.push_back(BLECharacteristic::create(c, node));
  }
  BLEDebugLog::i("BLEService", "initWithService", 3, {node->getUuid()});
  BLEDebugLog::d("BLEService", "initWithService", 3,
                 {"characteristic's num = ", static_cast<int64_t>(characteristics.size())});
  node->bleCharacteristicsArray_ = std::move(characteristics);
  return node;
}

BLEService::~BLEService() {
  BLEDebugLog::v("BLEService", "dealloc", 2);
}

std::vector<std::shared_ptr<BLECharacteristic>> BLEService::getBleCharacteristics(
    const std::optional<std::vector<platform::bluetooth::BluetoothUUID>>& uuids) const {
  // Works on a copy, so the service's lock is free while each characteristic takes its own. No
  // list means all characteristics, but an empty list means none, unlike in getBleDescriptor.
  auto all = bleCharacteristicsArray();
  if (!uuids)
    return all;
  std::vector<std::shared_ptr<BLECharacteristic>> found;
  for (const auto& c : all)
    if (inList(*c, *uuids))
      found.push_back(c);
  return found;
}

std::shared_ptr<BLECharacteristic> BLEService::firstBleCharacteristic(
    const platform::bluetooth::BluetoothUUID& uuid) const {
  // In place: a characteristic's own lock is never held while it takes its service's.
  std::lock_guard lock(mutex_);
  // When several characteristics share the UUID, the earliest in the array wins.
  for (const auto& c : bleCharacteristicsArray_)
    if (c->hasUuid(uuid))
      return c;
  return nullptr;
}

std::string BLEService::getUuid() const {
  auto s = service();
  return s ? lowerBLEService(s->uuid().UUIDString()) : std::string();
}

bool BLEService::hasUuid(const platform::bluetooth::BluetoothUUID& uuid) const {
  // In place: the service's UUID never changes, so it is compared under the lock.
  std::lock_guard lock(mutex_);
  return service_ && sameText(service_->uuid(), uuid);
}

std::shared_ptr<platform::bluetooth::Service> BLEService::service() const {
  std::lock_guard lock(mutex_);
  return service_;
}
void BLEService::setService(std::shared_ptr<platform::bluetooth::Service> service) {
  {
    std::lock_guard lock(mutex_);
    service_ = std::move(service);
  }
  // Raised after the new service is in place. Were it raised first, a reader could pair the new
  // number with the old service and not notice the change.
  treeChanged();
}
std::vector<std::shared_ptr<BLECharacteristic>> BLEService::bleCharacteristicsArray() const {
  std::lock_guard lock(mutex_);
  return bleCharacteristicsArray_;
}
void BLEService::setBleCharacteristicsArray(std::vector<std::shared_ptr<BLECharacteristic>> array) {
  {
    std::lock_guard lock(mutex_);
    // Callers that copied the old array keep its nodes alive through their shared pointers.
    bleCharacteristicsArray_ = std::move(array);
  }
  treeChanged();
}
std::string BLEService::mTag() const {
  std::lock_guard lock(mutex_);
  return mTag_;
}
void BLEService::setMTag(std::string tag) {
  std::lock_guard lock(mutex_);
  mTag_ = std::move(tag);
}

// BLECharacteristic

std::shared_ptr<BLECharacteristic> BLECharacteristic::create(
    std::shared_ptr<platform::bluetooth::Characteristic> characteristic,
    const std::shared_ptr<BLEService>& bleService) {
  // The fields are filled without the lock because no other thread can have the node yet;
  // BLEDescriptor::create only stores it.
  std::shared_ptr<BLECharacteristic> node(new BLECharacteristic());
  // The UUID's text is made once, for the tag and the lowercase text.
  std::string text = characteristic ? characteristic->uuid().UUIDString() : std::string();
  // Must come before the text is moved away below. For the text 2A37 the tag is
  // "BLECharacteristic(2A37)" and uuidText_ becomes "2a37".
  node->mTag_ = "BLECharacteristic(" + (characteristic ? text : std::string("nil")) + ")";
  node->characteristic_ = characteristic;
  node->uuidText_ = lowerBLEService(std::move(text));
  node->bleService_ = bleService;
  if (characteristic) {
    for (const auto& d : characteristic->descriptors().value_or(
             std::vector<std::shared_ptr<platform::bluetooth::Descriptor>>{}))
      node->bleDescriptorArray_.push_back(BLEDescriptor::create(d, node));
  }
  BLEDebugLog::d("BLECharacteristic", "initWithCharacteristic", 3,
                 {"descriptor's num = ", static_cast<int64_t>(node->bleDescriptorArray_.size())});
  return node;
}

BLECharacteristic::~BLECharacteristic() {
  BLEDebugLog::v("BLECharacteristic", "dealloc", 2);
}

std::vector<std::shared_ptr<BLEDescriptor>> BLECharacteristic::getBleDescriptor(
    const std::optional<std::vector<platform::bluetooth::BluetoothUUID>>& uuids) const {
  // Held over the whole search, during which each descriptor takes its own lock. An absent and an
  // empty list both mean all descriptors, and matches keep the array's order.
  std::lock_guard lock(mutex_);
  if (!uuids || uuids->empty())
    return bleDescriptorArray_;
  std::vector<std::shared_ptr<BLEDescriptor>> found;
  for (const auto& d : bleDescriptorArray_)
    if (inList(*d, *uuids))
      found.push_back(d);
  return found;
}

platform::Data BLECharacteristic::getValue() const {
  auto c = characteristic();
  auto value = c ? c->value() : std::nullopt;
  // The caller cannot tell an absent value from an empty one, since both come back as empty data.
  if (!value) {
    BLEDebugLog::d("BLECharacteristic", "getValue", 3, {"value is null."});
    return platform::Data();
  }
  return *value;
}

std::string BLECharacteristic::getUuid() const {
  // The text is kept rather than made on each call; setCharacteristic replaces it under the same
  // lock as characteristic_, so the two agree.
  std::lock_guard lock(mutex_);
  return uuidText_;
}

bool BLECharacteristic::hasUuid(const platform::bluetooth::BluetoothUUID& uuid) const {
  std::lock_guard lock(mutex_);
  return characteristic_ && sameText(characteristic_->uuid(), uuid);
}

bool BLECharacteristic::hasSameUuid(const BLECharacteristic& other) const {
  // Each pointer is copied under its own node's lock, one after the other. The two locks are never
  // held together, so opposite calls on two threads cannot deadlock and a node can be compared
  // with itself. Two nodes without a characteristic count as the same; one without and one with do
  // not.
  auto mine = characteristic();
  auto theirs = other.characteristic();
  if (!mine || !theirs)
    return !mine && !theirs;
  return sameText(mine->uuid(), theirs->uuid());
}

uint32_t BLECharacteristic::getProperties() const {
  auto c = characteristic();
  // Only the low ten bits pass, so 0x412 gives 0x012.
  return c ? (c->properties() & 0x3FFu) : 0u;
}

std::vector<std::shared_ptr<BLEDescriptor>> BLECharacteristic::bleDescriptorArray() const {
  std::lock_guard lock(mutex_);
  return bleDescriptorArray_;
}
std::shared_ptr<platform::bluetooth::Characteristic> BLECharacteristic::characteristic() const {
  std::lock_guard lock(mutex_);
  return characteristic_;
}
void BLECharacteristic::setCharacteristic(
    std::shared_ptr<platform::bluetooth::Characteristic> characteristic) {
  // Made before the lock to keep the locked part short, and before the move below, which empties
  // the pointer.
  std::string text = uuidTextBLEService(characteristic);
  {
    std::lock_guard lock(mutex_);
    characteristic_ = std::move(characteristic);
    uuidText_ = std::move(text);
  }
  BLEService::treeChanged();
}

// BLEDescriptor

std::shared_ptr<BLEDescriptor> BLEDescriptor::create(
    std::shared_ptr<platform::bluetooth::Descriptor> descriptor,
    const std::shared_ptr<BLECharacteristic>& bleCharacteristic) {
  std::shared_ptr<BLEDescriptor> node(new BLEDescriptor());
  // The tag reads the descriptor, so it is made before the pointer is moved into the node.
  node->mTag_ =
      tagFor("BLEDescriptor", descriptor ? std::optional(descriptor->uuid()) : std::nullopt);
  node->descriptor_ = std::move(descriptor);
  node->bleCharacteristic_ = bleCharacteristic;
  return node;
}

BLEDescriptor::~BLEDescriptor() {
  BLEDebugLog::v("BLEDescriptor", "dealloc", 2);
}

std::optional<platform::Data> BLEDescriptor::getValue() const {
  auto d = descriptor();
  if (!d)
    return std::nullopt;
  platform::Value value = d->value();
  // Stays empty for a value that is neither string, number nor data, so the caller gets none, as
  // it does without a descriptor. A string gives its bytes without a terminator.
  std::optional<platform::Data> bytes;
  if (const auto* s = value.asString()) {
    bytes = platform::Data(reinterpret_cast<const uint8_t*>(s->data()), s->size());
  } else if (value.isNumber()) {
    platform::Data out(2);
    // A number always fills two bytes. The cast keeps its low 16 bits, so 65538 (0x10002) is
    // stored as 2.
    QMVDataConvert::convertUint16ToByte(static_cast<uint16_t>(value.unsignedLongLongValue()), out,
                                        0);
    bytes = out;
  } else if (const auto* data = value.asData()) {
    bytes = *data;
  }
  BLEDebugLog::d("BLEDescriptor", "getValue", 3, {bytes ? platform::Value(*bytes) : "null"});
  return bytes;
}

std::string BLEDescriptor::getUuid() const {
  auto d = descriptor();
  return d ? lowerBLEService(d->uuid().UUIDString()) : std::string();
}

bool BLEDescriptor::hasUuid(const platform::bluetooth::BluetoothUUID& uuid) const {
  auto d = descriptor();
  return d && sameText(d->uuid(), uuid);
}

std::shared_ptr<platform::bluetooth::Descriptor> BLEDescriptor::descriptor() const {
  std::lock_guard lock(mutex_);
  return descriptor_;
}
void BLEDescriptor::setDescriptor(std::shared_ptr<platform::bluetooth::Descriptor> descriptor) {
  std::lock_guard lock(mutex_);
  descriptor_ = std::move(descriptor);
}

}  // namespace velmo

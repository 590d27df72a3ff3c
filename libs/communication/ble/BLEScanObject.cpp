/*
 * Keeps the running scan requests in one process-wide registry, at most one per listener, and
 * works out which of them want an advertised device. A request is added, starts its time-out, and
 * leaves by replacement, removal or a test reset, each of which cancels that time-out. Matches and
 * end notices are queued while the registry lock is held, which fixes their order, and run without
 * it. Locks nest one way only: the registry's first, then a request's time-out lock.
 */
#include "ble/BLEScanObject.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "api/ErrorInfo.h"
#include "ble/BLEAdvertiseDataKeys.h"
#include "ble/BLEDevice.h"
#include "platform/bluetooth/AdvertisementData.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/testing/Reset.h"
#include "util/BLEDebugLog.h"
#include "util/QMVGCDHelper.h"

namespace velmo {

namespace {

constexpr const char* kBLEScanObjectTag = "BLEScanObject";
constexpr int64_t SCAN_MATCH = 0x200000000;

// The listener is the key and is compared by pointer, so adding the same listener object again
// replaces its request.
struct Entry {
  std::shared_ptr<BLEOnScanListener> listener;
  std::shared_ptr<BLEScanObject> request;
};

struct Registry {
  // Recursive because holders of the lock call getOnScanHandler and getTimeoutHandler, which take
  // it again, for example when addBLEScanObject starts a time-out. A plain mutex would deadlock
  // there.
  std::recursive_mutex mutex;
  std::vector<Entry> entries;
  // Advertisements per upper-case identifier since the last report, counted whether or not a
  // request matched.
  std::map<std::string, int64_t> counts;
  std::shared_ptr<platform::DispatchQueue> timeoutHandler;
  std::shared_ptr<platform::DispatchQueue> onScanHandler;
};

Registry& registry() {
  static Registry* r = [] {
    auto* reg = new Registry();
    platform::testing::registerReset("velmo::BLEScanObject", [reg] {
      // Swapped out under the lock but stopped and released after it, so no listener is destroyed
      // while the lock is held.
      std::vector<Entry> dropped;
      {
        std::lock_guard lock(reg->mutex);
        dropped.swap(reg->entries);
        reg->counts.clear();
      }
      for (const auto& e : dropped)
        e.request->stopTimeout();
    });
    return reg;
  }();
  return *r;
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Removes the listener's entry and returns its request (nullptr when it had none). Lock held.
std::shared_ptr<BLEScanObject> removeScanObjectWithListener(
    Registry& r,
    const std::shared_ptr<BLEOnScanListener>& listener) {
  auto it = std::find_if(r.entries.begin(), r.entries.end(),
                         [&](const Entry& e) { return e.listener == listener; });
  if (it == r.entries.end())
    return nullptr;
  auto request = it->request;
  r.entries.erase(it);
  return request;
}

// A listener sees the end of its request as a call with no device, an rssi of 0 and an empty
// record; the last argument carries the code.
void postEndNotice(const std::shared_ptr<BLEOnScanListener>& listener, int64_t errorCode) {
  auto info = std::make_shared<ErrorInfo>(errorCode);
  BLEScanObject::getOnScanHandler()->async([listener, info] {
    (*listener)(nullptr, platform::Value(int64_t{0}), platform::Value(), info);
  });
}

}  // namespace

std::shared_ptr<platform::DispatchQueue> BLEScanObject::getTimeoutHandler() {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  if (!r.timeoutHandler)
    r.timeoutHandler = QMVGCDHelper::serialQueueWithLabel(std::string("SCAN_TIMEOUT_HANDLER"));
  return r.timeoutHandler;
}

std::shared_ptr<platform::DispatchQueue> BLEScanObject::getOnScanHandler() {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  // Checked under the lock because two first callers could otherwise make two queues, and an end
  // notice on one could overtake a match on the other.
  if (!r.onScanHandler)
    r.onScanHandler = QMVGCDHelper::serialQueueWithLabel(std::string("ON_SCAN_HANDLER"));
  return r.onScanHandler;
}

void BLEScanObject::addBLEScanObject(const std::shared_ptr<BLEOnScanListener>& listener,
                                     const std::optional<std::vector<std::string>>& uuids,
                                     const std::optional<std::vector<std::string>>& localNames,
                                     int64_t timeoutMsec,
                                     TimeoutCallback timeoutCallback) {
  if (!listener)
    return;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  if (auto old = removeScanObjectWithListener(r, listener))
    old->stopTimeout();
  auto request = std::make_shared<BLEScanObject>(listener, uuids, localNames);
  // The class lock is held until the entry is stored, so even a 1 ms time-out whose callback
  // removes the request finds the entry in place.
  request->startTimeout(timeoutMsec, std::move(timeoutCallback));
  r.entries.push_back(Entry{listener, request});
}

void BLEScanObject::removeBLEScanObject(const std::shared_ptr<BLEOnScanListener>& listener,
                                        int64_t errorCode) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  if (listener) {
    auto request = removeScanObjectWithListener(r, listener);
    if (request)
      request->stopTimeout();
    else
      BLEDebugLog::w(kBLEScanObjectTag, "removeBLEScanObject", 3, {"bleScanObject is null."});
    postEndNotice(listener, errorCode);
    return;
  }
  // With no listener given, each one gets its own notice before the entries that hold them are
  // cleared.
  for (const auto& e : r.entries) {
    e.request->stopTimeout();
    postEndNotice(e.listener, errorCode);
  }
  r.entries.clear();
}

void BLEScanObject::removeBLEScanObject(const std::shared_ptr<BLEOnScanListener>& listener,
                                        const std::shared_ptr<BLEScanObject>& target,
                                        int64_t errorCode) {
  if (!listener || !target)
    return;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = std::find_if(r.entries.begin(), r.entries.end(),
                         [&](const Entry& e) { return e.listener == listener; });
  // A time-out that is already running when its listener gets a new request may still arrive here.
  // Its target is then the old request, the pointers differ, and the new request stays.
  if (it == r.entries.end() || it->request != target)
    return;
  r.entries.erase(it);
  target->stopTimeout();
  postEndNotice(listener, errorCode);
}

bool BLEScanObject::hasScanObject() {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  return !r.entries.empty();
}

bool BLEScanObject::deviceConfirm(
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    int64_t rssi,
    const platform::Value& scanRecord) {
  if (!peripheral)
    return false;
  std::string uuid = peripheral->identifier().uuidString();
  std::string upperUuid = upper(uuid);
  std::string localName =
      scanRecord[platform::bluetooth::AdvertisementData::LocalNameKey].stringOr("");

  platform::Dictionary summary;
  summary.set(BLEAdvertiseDataKeys::ADVERTISE_LOCALNAME(), localName);
  summary.set(BLEAdvertiseDataKeys::ADVERTISE_UUID(), uuid);
  summary.set(BLEAdvertiseDataKeys::ADVERTISE_DATAS(),
              scanRecord.isDictionary() ? scanRecord : platform::Value(platform::Dictionary()));
  platform::Value summaryValue(summary);

  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.counts[upperUuid] += 1;
  bool matched = false;
  for (const auto& e : r.entries) {
    if (!e.request->deviceConfirm(upperUuid, localName))
      continue;
    matched = true;
    std::optional<std::string> name;
    if (!localName.empty())
      name = localName;
    auto device = BLEDevice::createBLEDevice(peripheral, name, rssi);
    // The block owns copies of what it uses, because by the time it runs the entry may be gone.
    auto listener = e.listener;
    auto info = std::make_shared<ErrorInfo>(SCAN_MATCH);
    getOnScanHandler()->async([listener, device, rssi, summaryValue, info] {
      (*listener)(device, platform::Value(rssi), summaryValue, info);
    });
  }
  return matched;
}

std::string BLEScanObject::outputScanReport() {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::string text;
  int64_t total = 0;
  // Two advertisements from A and one from B give "A/2,B/1,<<Adv:3/Device:2>>", with ids in the
  // map's sorted order. Without counts only "<<Adv:0/Device:0>>" is left.
  for (const auto& [id, count] : r.counts) {
    text += id + "/" + std::to_string(count) + ",";
    total += count;
  }
  text += "<<Adv:" + std::to_string(total) + "/Device:" + std::to_string(r.counts.size()) + ">>";
  BLEDebugLog::i(kBLEScanObjectTag, "outputScanReport", 3, {text});
  r.counts.clear();
  return text;
}

BLEScanObject::BLEScanObject(std::shared_ptr<BLEOnScanListener> listener,
                             std::optional<std::vector<std::string>> uuids,
                             const std::optional<std::vector<std::string>>& localNames)
    : mBLEOnScanListener_(std::move(listener)), mUuids_(std::move(uuids)) {
  if (localNames && !localNames->empty()) {
    std::vector<platform::Regex> patterns;
    for (const auto& name : *localNames) {
      auto compiled = platform::Regex::create(name);
      if (compiled)
        patterns.push_back(std::move(*compiled));
    }
    mLocalNamePatterns_ = std::move(patterns);
  }
}

BLEScanObject::~BLEScanObject() {
  stopTimeout();
}

bool BLEScanObject::deviceConfirm(const std::string& upperUuid,
                                  const std::string& localName) const {
  // The two filters are alternatives, and with neither set every device passes. Given a name
  // pattern and the identifier AB, a device whose name matches passes under any identifier, while
  // an unnamed one passes only as AB. Identifiers are compared exactly, so those in the list must
  // be in upper case to match.
  bool hasPatterns = mLocalNamePatterns_ && !mLocalNamePatterns_->empty();
  bool hasUuids = mUuids_ && !mUuids_->empty();
  if (!hasPatterns && !hasUuids)
    return true;
  if (!localName.empty() && hasPatterns) {
    for (const auto& pattern : *mLocalNamePatterns_)
      if (pattern.matches(localName))
        return true;
  }
  return hasUuids && std::find(mUuids_->begin(), mUuids_->end(), upperUuid) != mUuids_->end();
}

void BLEScanObject::startTimeout(int64_t timeoutMsec, TimeoutCallback timeoutCallback) {
  if (timeoutMsec <= 0)
    return;
  // The request must already be owned by a shared_ptr, so this cannot work from the constructor.
  // The reference is weak because the request holds the item, and a strong one would keep both
  // alive until it ran.
  std::weak_ptr<BLEScanObject> weakSelf = weak_from_this();
  auto item = platform::DispatchWorkItem::create([weakSelf, timeoutCallback] {
    auto self = weakSelf.lock();
    if (!self)
      return;
    if (timeoutCallback)
      timeoutCallback(self->mBLEOnScanListener_, self);
    // Locked only after the callback, which may end the request and so reach stopTimeout, where
    // the same non-recursive mutex is taken.
    std::lock_guard lock(self->timeoutMutex_);
    self->mTimeoutTask_.reset();
  });
  {
    // Stored before scheduling, so stopTimeout can cancel it from the start, and unlocked before
    // getTimeoutHandler takes the registry lock.
    std::lock_guard lock(timeoutMutex_);
    mTimeoutTask_ = item;
  }
  // Saturated: a delay past the clock's range is never due rather than wrapping to one that is.
  constexpr int64_t kMaxMsec =
      std::chrono::duration_cast<std::chrono::milliseconds>(platform::Duration::max()).count();
  platform::Duration delay = timeoutMsec >= kMaxMsec
                                 ? platform::Duration::max()
                                 : platform::Duration(std::chrono::milliseconds(timeoutMsec));
  getTimeoutHandler()->asyncAfter(delay, item);
}

void BLEScanObject::stopTimeout() {
  std::lock_guard lock(timeoutMutex_);
  // Null when no time-out was asked for or when it has already fired.
  if (mTimeoutTask_)
    mTimeoutTask_->cancel();
}

}  // namespace velmo

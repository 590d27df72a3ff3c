/*
 * Front end of the library: it keeps the application's callbacks, starts and stops scans, and
 * makes session objects from scan results or stored registrations. initialize() has to come first,
 * yet scans and retrieval are refused until the first Bluetooth state report has been handled on
 * the handler queue. Each scan result passes through a listener that filters it, picks a profile
 * from the advertised services and posts the session to the application on that queue. The class
 * lock guards the set-up state and the list lock the running scans; code that needs both takes the
 * list lock first.
 */
#include "manager/MBRTManager.h"

#include <cctype>

#include "access/ZKMDevice.h"
#include "api/ErrorInfo.h"
#include "api/MBRTBluetoothState.h"
#include "api/MBRTDevice.h"
#include "api/MBRTManagerCallback.h"
#include "api/MBRTRegisteredDeviceManager.h"
#include "api/MBRTScanCallback.h"
#include "api/MBRTScanMode.h"
#include "ble/BLEAdvertiseDataKeys.h"
#include "ble/BLEServiceUuids.h"
#include "manager/MBRTAutoBooter.h"
#include "manager/MBRTDeviceCreator.h"
#include "manager/MBRTManagerState.h"
#include "manager/MBRTScanFiliterBuilder.h"
#include "manager/MBRTScanFilter.h"
#include "platform/bluetooth/AdvertisementData.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/testing/Reset.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

namespace {
constexpr const char* kMBRTManagerTag = "MBRTManager";
using Store = MBRTRegisteredDeviceManager;

void logUninitialized(const char* method) {
  MBRTDebugLog::w(kMBRTManagerTag, method, __LINE__, {"MBRTManager is uninitialized."});
}

// Turns true when the first state report has been handled, not when initialize() returns, so a
// scan started directly after initialize() can still get CODE_UNINITIALIZED.
bool isInitialized() {
  auto& s = MBRTManagerState::get();
  std::lock_guard lock(s.classLock);
  return s.initialized;
}

// Text that ends before the range is complete gives false. The cast matters because isxdigit is
// undefined for negative char values.
bool hexDigits(const std::string& text, size_t from, size_t count) {
  if (text.size() < from + count)
    return false;
  for (size_t i = from; i < from + count; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i])))
      return false;
  }
  return true;
}

ZKMBleManager::ScanListener makeListener(const std::shared_ptr<MBRTScanCallback>& callback,
                                         const std::shared_ptr<MBRTScanFilter>& filter);
}  // namespace

// Receives the Bluetooth state from the device access layer.
class BluetoothStateChangeCallback : public ZKMOnBluetoothStateChangeCallback {
 public:
  void onBluetoothStateChange(uint64_t state) override {
    MBRTManager::onBluetoothStateChange(state);
  }
};

// The state is built once, on first use, and never freed, so callbacks that come late during
// process exit still find it.
MBRTManagerState& MBRTManagerState::get() {
  static auto* state = [] {
    // The library's start-up: the access layer makes its drivers through this table.
    MBRTDeviceCreator::registerDeviceDrivers();
    auto* s = new MBRTManagerState;
    platform::testing::registerReset("velmo.MBRTManager", [s] {
      // These two outlive both locks below, so if the reset drops the last reference to the booter
      // or the callback, its destructor runs with neither lock held.
      std::shared_ptr<MBRTAutoBooter> booter;
      std::shared_ptr<MBRTManagerCallback> callback;
      {
        std::lock_guard lock(s->classLock);
        booter = std::move(s->autoBooter);
        callback = std::move(s->callback);
        s->handlerQueue.reset();
        s->initialized = false;
        s->stateCallback.reset();
      }
      // Never under the class lock: a scan result holds the list lock while it takes the class
      // lock to reach the application's queue.
      std::lock_guard listLock(s->listLock);
      s->scans.clear();
      s->monitorListeners.clear();
    });
    return s;
  }();
  return *state;
}

void MBRTManager::initialize(std::shared_ptr<MBRTManagerCallback> callback) {
  auto& s = MBRTManagerState::get();
  std::shared_ptr<BluetoothStateChangeCallback> receiver;
  {
    std::lock_guard lock(s.classLock);
    // The stored callback marks that the set-up is done: a further call keeps the first callback,
    // queue and booter.
    if (s.callback) {
      MBRTDebugLog::w(kMBRTManagerTag, "initialize", __LINE__,
                      {"MBRTManager is already called initialize."});
      return;
    }
    s.callback = std::move(callback);
    // The queue has to exist before the receiver is registered, because a state report that finds
    // no queue is dropped.
    s.handlerQueue = platform::DispatchQueue::create("MBRTBleManagerHandler");
    s.autoBooter = MBRTAutoBooter::create();
    s.stateCallback = std::make_shared<BluetoothStateChangeCallback>();
    receiver = s.stateCallback;
  }
  {
    // After the class lock, never under it (see the reset above).
    std::lock_guard listLock(s.listLock);
    s.scans.clear();
    s.monitorListeners.clear();
  }
  // Outside the lock: the device access layer reports the current state at once.
  ZKMBleManager::getInstance()->setOnBluetoothStateChangeCallback(receiver);
}

// The reporting thread only posts. Monitoring and the application's callbacks run on the handler
// queue, away from the access layer's call.
void MBRTManager::onBluetoothStateChange(uint64_t state) {
  auto& s = MBRTManagerState::get();
  std::shared_ptr<platform::DispatchQueue> queue;
  {
    std::lock_guard lock(s.classLock);
    queue = s.handlerQueue;
  }
  if (!queue)
    return;
  queue->async([state] {
    auto& st = MBRTManagerState::get();
    std::shared_ptr<MBRTManagerCallback> callback;
    bool first = false;
    {
      std::lock_guard lock(st.classLock);
      callback = st.callback;
      // Any state completes the start, even one that says Bluetooth is off. For that first report
      // the application gets onStart and then onBluetoothStateChange; later reports bring only the
      // second.
      first = !st.initialized;
    }
    if (first) {
      MBRTDebugLog::i(kMBRTManagerTag, "onBluetoothStateChange", __LINE__,
                      {"MBRTManager was initialized."});
      // Monitoring resumes with no class or list lock held and before the start is announced to
      // the application.
      for (const auto& uid : getMonitoringList())
        startMonitoring(uid);
      {
        // Set before onStart is called, so the application can already start a scan from inside
        // onStart.
        std::lock_guard lock(st.classLock);
        st.initialized = true;
      }
      if (callback)
        callback->onStart(platform::Dictionary());
    }
    if (callback)
      callback->onBluetoothStateChange(static_cast<int64_t>(state));
  });
}

// There is no check for initialization here or in getParameter, so both can be used before
// initialize().
void MBRTManager::setParameter(const std::optional<platform::Dictionary>& parameter) {
  std::lock_guard lock(MBRTManagerState::get().classLock);
  MBRTDebugLog::d(kMBRTManagerTag, "setParameter", __LINE__,
                  {parameter ? platform::Value(*parameter) : platform::Value("nil")});
  ZKMBleManager::setParameter(parameter);
}

platform::Dictionary MBRTManager::getParameter(
    const std::optional<std::vector<std::string>>& keys) {
  std::lock_guard lock(MBRTManagerState::get().classLock);
  return ZKMBleManager::getParameter(keys);
}

int64_t MBRTManager::getBluetoothState() {
  // isInitialized() takes the same lock again on this thread, so the class lock must be recursive.
  std::lock_guard lock(MBRTManagerState::get().classLock);
  if (!isInitialized()) {
    logUninitialized("getBluetoothState");
    return MBRTBluetoothState::UNKNOWN;
  }
  return convertMBRTBluetoothState(ZKMBleManager::getInstance()->getBluetoothState());
}

// Anything outside 1 to 3, including 0, is logged as an error and becomes UNKNOWN.
int64_t MBRTManager::convertMBRTBluetoothState(int64_t state) {
  switch (state) {
    case 1:
      return MBRTBluetoothState::OFF;
    case 2:
      return MBRTBluetoothState::ON;
    case 3:
      return MBRTBluetoothState::UNAUTHORIZED;
    default:
      MBRTDebugLog::e(kMBRTManagerTag, "convertMBRTBluetoothState", __LINE__,
                      {"Other state : ", state});
      return MBRTBluetoothState::UNKNOWN;
  }
}

// Gives nullptr before initialize() and after a reset, so callers have to check.
std::shared_ptr<MBRTAutoBooter> MBRTManager::autoBooter() {
  auto& s = MBRTManagerState::get();
  std::lock_guard lock(s.classLock);
  return s.autoBooter;
}

// ---- scanning and retrieving ----

std::shared_ptr<ErrorInfo> MBRTManager::startScanWithCategoryID(
    int64_t categoryID,
    int64_t modelID,
    int64_t scanMode,
    int64_t timeoutSec,
    const std::shared_ptr<MBRTScanCallback>& scanCallback) {
  // A model of -1 stands for no particular model: the list stays empty, and the overload below
  // then builds a filter from the category alone.
  std::vector<int64_t> models;
  if (modelID != -1)
    models.push_back(modelID);
  return startScanWithCategoryID(categoryID, std::optional<std::vector<int64_t>>(models), scanMode,
                                 timeoutSec, scanCallback);
}

std::shared_ptr<ErrorInfo> MBRTManager::startScanWithCategoryID(
    int64_t categoryID,
    const std::optional<std::vector<int64_t>>& modelIDs,
    int64_t scanMode,
    int64_t timeoutSec,
    const std::shared_ptr<MBRTScanCallback>& scanCallback) {
  if (!isInitialized()) {
    logUninitialized("startScanWithCategoryID");
    return ErrorInfo::make(CODE_UNINITIALIZED);
  }
  // The longest text is that of -1, which prints as 0x and sixteen f digits: 18 characters and the
  // terminator fit in 24. Small values are padded, so 5 prints as 0x0005.
  char category[24];
  std::snprintf(category, sizeof category, "0x%04llx", static_cast<unsigned long long>(categoryID));
  platform::Value models("nil");
  if (modelIDs) {
    platform::Array ids;
    for (int64_t id : *modelIDs)
      ids.push_back(platform::Value(id));
    models = platform::Value(std::move(ids));
  }
  MBRTDebugLog::i(kMBRTManagerTag, "startScanWithCategoryID", __LINE__,
                  {"categoryID=", category, ", modelIDs=", models, ", scanMode=", scanMode,
                   ", timeoutSec=", timeoutSec});
  std::shared_ptr<MBRTScanFiliterBuilder> builder;
  // Without a category the model list is ignored. With one, a missing and an empty model list mean
  // the same.
  if (categoryID == -1)
    builder = std::make_shared<MBRTScanFiliterBuilder>();
  else if (modelIDs && !modelIDs->empty())
    builder = std::make_shared<MBRTScanFiliterBuilder>(categoryID, *modelIDs);
  else
    builder = std::make_shared<MBRTScanFiliterBuilder>(categoryID);
  std::shared_ptr<MBRTScanFilter> filter;
  // A platform::Exception from build() becomes an error result here, so the application gets a
  // return code and not an exception.
  try {
    filter = builder->build(scanMode);
  } catch (const platform::Exception&) {
    MBRTDebugLog::w(kMBRTManagerTag, "startScanWithCategoryID", __LINE__,
                    {"must specify scanMode using the value of MBRTScanMode."});
    return ErrorInfo::make(CODE_ILLEGAL_ARGUMENT);
  }
  return startScan(filter, timeoutSec, scanCallback);
}

std::shared_ptr<ErrorInfo> MBRTManager::startScanWithDeviceUID(
    const std::string& deviceUID,
    const std::optional<std::vector<std::shared_ptr<MBRTResume>>>& mbrtResumes,
    int64_t scanMode,
    int64_t timeoutSec,
    const std::shared_ptr<MBRTScanCallback>& scanCallback) {
  if (!isInitialized()) {
    logUninitialized("startScanWithDeviceUID");
    return ErrorInfo::make(CODE_UNINITIALIZED);
  }
  // Either the address or the local name is enough to go on; the scan is refused only when both
  // are missing from the store.
  if (Store::getString(deviceUID, Store::KEY_BDADDRESS, "").empty() &&
      Store::getString(deviceUID, Store::KEY_LOCALNAME, "").empty()) {
    MBRTDebugLog::w(kMBRTManagerTag, "startScanWithDeviceUID", __LINE__,
                    {"not found pairing device information."});
    return ErrorInfo::make(CODE_NOT_REGISTERED);
  }
  // Resume data is used in data transfer mode only; in other modes it is dropped without an error.
  auto builder = MBRTScanFiliterBuilder::initWithDeviceUID(
      deviceUID, mbrtResumes && scanMode == MBRTScanMode::SCAN_MODE_DATA_TRANSFER ? mbrtResumes
                                                                                  : std::nullopt);
  std::shared_ptr<MBRTScanFilter> filter;
  try {
    filter = builder->build(scanMode);
  } catch (const platform::Exception&) {
    MBRTDebugLog::w(kMBRTManagerTag, "startScanWithDeviceUID", __LINE__,
                    {"must specify scanMode using the value of MBRTScanMode."});
    return ErrorInfo::make(CODE_ILLEGAL_ARGUMENT);
  }
  return startScan(filter, timeoutSec, scanCallback);
}

namespace {

// Callbacks are compared by pointer, so two callback objects have separate entries.
// makeZkmOnScanListener calls this with the list lock held, which therefore must be recursive.
ZKMBleManager::ScanListener findListener(const std::shared_ptr<MBRTScanCallback>& callback) {
  auto& s = MBRTManagerState::get();
  std::lock_guard lock(s.listLock);
  for (const auto& [cb, listener] : s.scans) {
    if (cb == callback)
      return listener;
  }
  return nullptr;
}

void removeOnScanListener(const std::shared_ptr<MBRTScanCallback>& callback) {
  auto& s = MBRTManagerState::get();
  std::lock_guard lock(s.listLock);
  std::erase_if(s.scans, [&](const auto& e) { return e.first == callback; });
}

// Returns the callback's registered listener, or a new one (registered when a filter is given).
ZKMBleManager::ScanListener makeZkmOnScanListener(const std::shared_ptr<MBRTScanCallback>& callback,
                                                  const std::shared_ptr<MBRTScanFilter>& filter) {
  auto& s = MBRTManagerState::get();
  std::lock_guard lock(s.listLock);
  // The existing listener comes back as it is, with the filter it was made with; the filter passed
  // in now is not put into it.
  if (auto existing = findListener(callback))
    return existing;
  auto listener = makeListener(callback, filter);
  // Without a filter the new listener is not entered in the list. stopScan uses this form, since
  // it needs a listener to hand over but starts no scan.
  if (filter) {
    removeOnScanListener(callback);
    s.scans.emplace_back(callback, listener);
  }
  return listener;
}

// Takes the queue under the class lock and posts after releasing it. Without a queue, before
// initialize() or after a reset, the work is dropped.
void toApplication(std::function<void()> work) {
  auto& s = MBRTManagerState::get();
  std::shared_ptr<platform::DispatchQueue> queue;
  {
    std::lock_guard lock(s.classLock);
    queue = s.handlerQueue;
  }
  if (queue)
    queue->async(std::move(work));
}

// The listener knows itself through a raw pointer, used only for comparison; a shared pointer
// there would make the listener own itself and never be freed.
ZKMBleManager::ScanListener makeListener(const std::shared_ptr<MBRTScanCallback>& callback,
                                         const std::shared_ptr<MBRTScanFilter>& filter) {
  // The listener's own identity: the end of its scan removes its own entry only, never that of a
  // newer scan the same callback has started meanwhile.
  auto self = std::make_shared<const ZKMBleManager::ScanBlock*>(nullptr);
  // The callback is held strongly by the listener: the application may drop its own reference
  // while the scan runs.
  auto listener = std::make_shared<ZKMBleManager::ScanBlock>(
      [callback, filter, self](const std::shared_ptr<ZKMDevice>& device,
                               const platform::Value& rssi, const platform::Value& record,
                               const std::shared_ptr<ErrorInfo>& info) {
        auto& s = MBRTManagerState::get();
        // Held for the whole result, so one that arrives on another thread during startScan waits
        // until the scan's entry has been kept or removed.
        std::lock_guard lock(s.listLock);
        // One block serves both results and the end of the scan. A missing or failed info means
        // the end, and so does a success that carries no device.
        if (!info || !info->isSuccess() || !device) {
          MBRTDebugLog::d(kMBRTManagerTag, "makeZkmOnScanListener", __LINE__,
                          {"makeZkmOnScanListener#zkmOnScanListener:onStopScan"});
          std::erase_if(s.scans, [&](const auto& e) {
            return e.first == callback && e.second.get() == *self;
          });
          // Makes sure onStopScan gets an ErrorInfo object even when the access layer gave none.
          auto end = info ? info : ErrorInfo::make(0);
          if (callback)
            toApplication([callback, end] { callback->onStopScan(end); });
          return;
        }
        // Checks the full record against the filter before a session is made, so unwanted
        // advertisements cost no session object.
        if (filter && !filter->match(record)) {
          MBRTDebugLog::d(kMBRTManagerTag, "makeZkmOnScanListener", __LINE__,
                          {"not found expected advertise."});
          return;
        }
        const platform::Value& nameValue = record[BLEAdvertiseDataKeys::ADVERTISE_LOCALNAME()];
        // Both stay -1 when there is no name or the name does not carry the numbers; such a device
        // is still reported.
        int64_t category = -1;
        int64_t model = -1;
        if (const std::string* name = nameValue.asString())
          MBRTManager::getCategoryIdAndModelId(*name, category, model);
        const platform::Array* services =
            record[BLEAdvertiseDataKeys::ADVERTISE_DATAS()]
                  [platform::bluetooth::AdvertisementData::ServiceUUIDsKey]
                      .asArray();
        // The services decide the kind of session, so a record without the list is dropped. An
        // empty list gets past this test but matches no profile below, with the same outcome.
        if (services == nullptr) {
          MBRTDebugLog::d(kMBRTManagerTag, "makeZkmOnScanListener", __LINE__,
                          {"not found serviceUUID."});
          return;
        }
        auto session = MBRTManager::makeMBRTDeviceWithServiceUUID(*services, device);
        if (!session)
          return;
        platform::Dictionary option;
        option.set("uuid", platform::Value(device->getDeviceAddress()));
        // The key is set only when a name was advertised, so the application has to expect options
        // without localName.
        if (nameValue.asString() != nullptr)
          option.set("localName", nameValue);
        option.set("rssi", rssi);
        option.set("data", record);
        if (callback) {
          // Captures copies, which keep the callback and the session alive until the queue runs
          // the block, after the list lock may long be free.
          toApplication([callback, session, category, model, option] {
            callback->onScan(session, category, model, option);
          });
        }
      });
  *self = listener.get();
  return listener;
}

}  // namespace

// The filter is dereferenced without a check and must not be null; both callers pass what build()
// returned. The list lock stays held across the access layer's start, so registering the listener
// and undoing it after a failure are one step for other threads.
std::shared_ptr<ErrorInfo> MBRTManager::startScan(
    const std::shared_ptr<MBRTScanFilter>& filter,
    int64_t timeoutSec,
    const std::shared_ptr<MBRTScanCallback>& scanCallback) {
  auto& s = MBRTManagerState::get();
  std::lock_guard lock(s.listLock);
  auto listener = makeZkmOnScanListener(scanCallback, filter);
  auto result = ZKMBleManager::getInstance()->startScan(
      filter->mBdaddrs(), filter->mLocalNames(), filter->mMsdFilters(), timeoutSec, listener);
  // A missing result counts as a failure here, but is handed back to the caller as nullptr.
  if (!result || !result->isSuccess())
    removeOnScanListener(scanCallback);
  return result;
}

void MBRTManager::stopScan(const std::shared_ptr<MBRTScanCallback>& scanCallback) {
  if (!isInitialized()) {
    logUninitialized("stopScan");
    return;
  }
  // Without a callback the list is left alone here; an entry goes when its own listener is told
  // that the scan has ended.
  if (!scanCallback) {
    ZKMBleManager::getInstance()->stopScan(nullptr);
    return;
  }
  // The callback's entry goes with the stop: a scan the callback starts before this one's end has
  // come back gets a listener (and filter) of its own, which a later stop can reach.
  ZKMBleManager::ScanListener listener;
  {
    auto& s = MBRTManagerState::get();
    std::lock_guard lock(s.listLock);
    // A callback with no running scan gets a fresh listener, so the access layer still receives a
    // non-null one, distinct from the call without a callback above.
    listener = makeZkmOnScanListener(scanCallback, nullptr);
    removeOnScanListener(scanCallback);
  }
  // Called after the list lock is released, so the stop does not hold up scan results on other
  // threads.
  ZKMBleManager::getInstance()->stopScan(listener);
}

std::shared_ptr<MBRTDevice> MBRTManager::retrieve(const std::string& deviceUID) {
  std::lock_guard lock(MBRTManagerState::get().classLock);
  MBRTDebugLog::i(kMBRTManagerTag, "retrieve", __LINE__, {"deviceUID=", deviceUID});
  if (!isInitialized()) {
    logUninitialized("retrieve");
    return nullptr;
  }
  const int64_t profile = Store::getInt(deviceUID, Store::KEY_PROFILE, -1);
  const std::string address = Store::getString(deviceUID, Store::KEY_BDADDRESS, "");
  // Stricter than startScanWithDeviceUID: the device is looked up by address, so a stored local
  // name alone does not help.
  if (profile == -1 || address.empty()) {
    MBRTDebugLog::w(kMBRTManagerTag, "retrieve", __LINE__,
                    {"not found pairing device information."});
    return nullptr;
  }
  auto zkmDevice = ZKMBleManager::getInstance()->retrieveWithIdentifer(address);
  if (!zkmDevice) {
    MBRTDebugLog::w(kMBRTManagerTag, "retrieve", __LINE__, {"fail to create ZKMDevice."});
    return nullptr;
  }
  // The stored number goes on unchecked, and createDevice answers an unknown one, such as 3, with
  // nullptr.
  return MBRTDeviceCreator::createDevice(profile, zkmDevice);
}

// The order of the table decides, not the order of the advertisement. A device that advertises
// glucose first and blood pressure second gets PROFILE_JLP, because the blood pressure row comes
// before the glucose row. No row leads to PROFILE_BLP, so a scan result does not produce that
// session.
std::shared_ptr<MBRTDevice> MBRTManager::makeMBRTDeviceWithServiceUUID(
    const platform::Array& serviceUUIDs,
    const std::shared_ptr<ZKMDevice>& zkmDevice) {
  using platform::bluetooth::BluetoothUUID;
  // Services may come as UUID objects or as text; entries of another type are skipped.
  std::vector<BluetoothUUID> advertised;
  for (const auto& v : serviceUUIDs) {
    if (auto uuid = v.objectAs<BluetoothUUID>())
      advertised.push_back(*uuid);
    else if (const std::string* text = v.asString())
      advertised.push_back(BluetoothUUID::parse(*text));
  }
  const std::pair<std::string, int64_t> table[] = {
      {BLEServiceUuids::VELMO_JORVEL_LINK(), MBRTDeviceCreator::PROFILE_JLP},
      {BLEServiceUuids::VELMO_JORVEL_LINK_SHORT(), MBRTDeviceCreator::PROFILE_JLP},
      {BLEServiceUuids::BLOOD_PRESSURE(), MBRTDeviceCreator::PROFILE_JLP},
      {BLEServiceUuids::WEIGHT_SCALE(), MBRTDeviceCreator::PROFILE_JLP},
      {BLEServiceUuids::HEALTH_THERMOMETER(), MBRTDeviceCreator::PROFILE_JLP},
      {BLEServiceUuids::GLUCOSE(), MBRTDeviceCreator::PROFILE_GLP},
      {BLEServiceUuids::PULSE_OXIMETER(), MBRTDeviceCreator::PROFILE_PLXP},
      {BLEServiceUuids::VELMO_CUSTOM_PULSE_OXIMETER(), MBRTDeviceCreator::PROFILE_PLXP},
  };
  // The first match ends the search, even if createDevice then returns nullptr.
  for (const auto& [text, profile] : table) {
    const BluetoothUUID uuid = BluetoothUUID::parse(text);
    for (const auto& a : advertised) {
      if (a == uuid)
        return MBRTDeviceCreator::createDevice(profile, zkmDevice);
    }
  }
  return nullptr;
}

// Reads two numbers from the name: four hex digits each, directly after a nine-character prefix.
// If 00010A2B follows the prefix, the category is 1 and the model 0x0A2B, which is 2603.
// Characters after these 17 are ignored.
void MBRTManager::getCategoryIdAndModelId(const std::string& localName,
                                          int64_t& categoryID,
                                          int64_t& modelID) {
  // Set first, so that each early return leaves both at -1 and the caller never sees only one of
  // them filled.
  categoryID = -1;
  modelID = -1;
  static const std::string prefix = "nodarvix_";
  if (localName.size() < prefix.size() + 8)
    return;
  // Only the name is lowered, so the prefix text must stay in lower case to match.
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(localName[i])) != prefix[i])
      return;
  }
  // All eight digits are checked before converting, because stoll throws when it finds no number
  // and stops quietly at a bad character: 00G1 would read as 0.
  if (!hexDigits(localName, prefix.size(), 8))
    return;
  categoryID = std::stoll(localName.substr(prefix.size(), 4), nullptr, 16);
  modelID = std::stoll(localName.substr(prefix.size() + 4, 4), nullptr, 16);
}

}  // namespace velmo

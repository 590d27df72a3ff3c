/*
 * Turns a device type into a device description and keeps one such description in the user
 * defaults. Only the name and the unique id are written: fetchDevice() works the source back from
 * the name, and the constructor then derives the name and preferred lead anew. A device from
 * deviceTessaroOne() is thus stored as "Duetra" with its placeholder id and comes back with the
 * source KVQDeviceTypeTessaroOne. A preferredLead changed on the object does not survive the round
 * trip.
 */
#include "interface/ZQCurrentDevice.h"

#include "interface/KVQEcgRecordingConfig.h"
#include "interface/ZQAssert.h"
#include "platform/foundation/UserDefaults.h"

namespace ritmova {

namespace {
constexpr const char* kCurrentDeviceStoreKey = "ZQCurrentDeviceUserDefaultsKey";
constexpr const char* kCurrentDeviceNameKey = "ZQCurrentDeviceKeyName";
constexpr const char* kCurrentDeviceIdKey = "ZQCurrentDeviceKeyDeviceId";

struct CurrentDeviceSourceName {
  const char* source;
  const char* name;
};
// Searched in both directions with the first match winning, so sources and names must each stay
// unique. The name is what gets stored: after a change to one, entries saved under the old text
// come back as KVQDeviceTypeUnknown.
constexpr CurrentDeviceSourceName kCurrentDeviceNames[] = {
    {KVQDeviceTypeQuillon, ZQCurrentDeviceNameQuillon},
    {KVQDeviceTypeMobile, ZQCurrentDeviceNameMobile},
    {KVQDeviceTypeBand, ZQCurrentDeviceNameBand},
    {KVQDeviceTypeTessaroOne, ZQCurrentDeviceNameTessaroOne},
};
}  // namespace

ZQCurrentDevice::ZQCurrentDevice(std::string source, std::optional<std::string> uniqueId)
    : source(std::move(source)), uniqueId(std::move(uniqueId)) {
  // this->source is the member; the parameter of the same name has already been moved from.
  name = deviceNameForSource(this->source);
  preferredLead = defaultPreferredLeadForSource(this->source);
}

std::shared_ptr<ZQCurrentDevice> ZQCurrentDevice::deviceQuillonWithUniqueId(std::string uniqueId) {
  return std::make_shared<ZQCurrentDevice>(KVQDeviceTypeQuillon, std::move(uniqueId));
}

std::shared_ptr<ZQCurrentDevice> ZQCurrentDevice::deviceMobile() {
  return std::make_shared<ZQCurrentDevice>(KVQDeviceTypeMobile, ZQCurrentDeviceMobileUUIDNone);
}

std::shared_ptr<ZQCurrentDevice> ZQCurrentDevice::deviceBand() {
  return std::make_shared<ZQCurrentDevice>(KVQDeviceTypeBand, ZQCurrentDeviceBandUUIDNone);
}

std::shared_ptr<ZQCurrentDevice> ZQCurrentDevice::deviceTessaroOne() {
  return std::make_shared<ZQCurrentDevice>(KVQDeviceTypeTessaroOne,
                                           ZQCurrentDeviceTessaroOneUUIDNone);
}

std::string ZQCurrentDevice::deviceNameForSource(const std::string& source) {
  for (const auto& entry : kCurrentDeviceNames) {
    if (source == entry.source)
      return entry.name;
  }
  return ZQCurrentDeviceNameUnknown;
}

std::string ZQCurrentDevice::sourceForDeviceName(const std::string& name) {
  for (const auto& entry : kCurrentDeviceNames) {
    if (name == entry.name)
      return entry.source;
  }
  return KVQDeviceTypeUnknown;
}

int64_t ZQCurrentDevice::defaultPreferredLeadForSource(const std::string& source) {
  (void)source;
  return 0;
}

void ZQCurrentDeviceStore::setDevice(const ZQCurrentDevice& device) {
  // The constructor sets a name even for an unlisted source (""), so a missing name means the
  // field was reset later. A missing id can come straight from the constructor.
  if (!device.name || !device.uniqueId) {
    ZQAssert::assertForFalseCondition(false, __PRETTY_FUNCTION__, __LINE__,
                                      "Current device params missing.");
    return;
  }
  platform::UserDefaults::standard()->setObject(
      platform::Dictionary{{kCurrentDeviceNameKey, *device.name},
                           {kCurrentDeviceIdKey, *device.uniqueId}},
      kCurrentDeviceStoreKey);
}

std::shared_ptr<ZQCurrentDevice> ZQCurrentDeviceStore::fetchDevice() {
  const auto stored = platform::UserDefaults::standard()->dictionaryForKey(kCurrentDeviceStoreKey);
  if (!stored)
    return nullptr;
  // A null name becomes "", which no table entry carries, so the source falls back to
  // KVQDeviceTypeUnknown. A null id stays absent, and setDevice() would refuse to store such a
  // device again.
  const std::string* name = stored->get(kCurrentDeviceNameKey).asString();
  const std::string* deviceId = stored->get(kCurrentDeviceIdKey).asString();
  return std::make_shared<ZQCurrentDevice>(
      ZQCurrentDevice::sourceForDeviceName(name ? *name : std::string()),
      deviceId ? std::optional<std::string>(*deviceId) : std::nullopt);
}

void ZQCurrentDeviceStore::clearStore() {
  platform::UserDefaults::standard()->removeObjectForKey(kCurrentDeviceStoreKey);
}

}  // namespace ritmova

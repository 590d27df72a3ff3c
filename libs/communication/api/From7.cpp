/*
 * Moves device records given as five parallel arrays into the store of
 * MBRTRegisteredDeviceManager, one device per index. The constructor accepts only arrays of equal
 * length, so exec can read all five with one counter. For each device exec gathers the usable
 * values in a dictionary and hands it over, to be merged with what is stored for that UID.
 */
#include "api/From7.h"

#include <algorithm>

#include "api/MBRTRegisteredDeviceManager.h"
#include "platform/foundation/Error.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

namespace {

constexpr const char* kFrom7Tag = "From7";

// The text of a usable element: a non-empty string.
const std::string* usableText(const platform::Value& v) {
  const std::string* s = v.asString();
  return s && !s->empty() ? s : nullptr;
}

// Only a to z change, so the bytes of other UTF-8 characters stay intact.
std::string upperCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  });
  return text;
}

}  // namespace

From7::From7(platform::Array deviceUIDs,
             platform::Array bleUUIDs,
             platform::Array profiles,
             platform::Array localNames,
             platform::Array iBeacons)
    : mDeviceUIDs_(std::move(deviceUIDs)),
      mBleUUIDs_(std::move(bleUUIDs)),
      mProfiles_(std::move(profiles)),
      mLocalNames_(std::move(localNames)),
      mIBeacons_(std::move(iBeacons)) {
  // The members are compared because the parameters have been moved from by now.
  size_t n = mDeviceUIDs_.size();
  if (mBleUUIDs_.size() != n || mProfiles_.size() != n || mLocalNames_.size() != n ||
      mIBeacons_.size() != n) {
    MBRTDebugLog::e(kFrom7Tag, "init", DebugLog::KIND_MESSAGE, {"argument is illegal."});
    throw platform::Exception("NSInvalidArgumentException", "argument is illegal.");
  }
}

void From7::exec() {
  using M = MBRTRegisteredDeviceManager;
  for (size_t i = 0; i < mDeviceUIDs_.size(); ++i) {
    platform::Dictionary info;
    if (const std::string* address = usableText(mBleUUIDs_[i]))
      info.set(M::KEY_BDADDRESS, *address);
    if (mProfiles_[i].isNumber())
      info.set(M::KEY_PROFILE, mProfiles_[i]);
    if (const std::string* name = usableText(mLocalNames_[i]))
      info.set(M::KEY_LOCALNAME, upperCased(*name));
    if (const std::string* proximity = usableText(mIBeacons_[i]))
      info.set(M::KEY_IBEACON_PROXIMITY_UUID, *proximity);
    // A device with an empty UID or no usable value is refused there with a warning, and the loop
    // goes on to the next one.
    M::storeDeviceInformation(mDeviceUIDs_[i].stringOr(""), info);
  }
}

}  // namespace velmo

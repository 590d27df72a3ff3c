/*
 * Builds, compares, hashes and archives the description of a recorder. Equality and hash work on
 * the same five fields and must be changed together, while the archive carries the identifier as
 * well. Optional texts pass through a pair of helpers that write a key just when there is a text
 * and read a missing key back as unset.
 */
#include "interface/KVQDevice.h"

#include "interface/KVQHashUtils.h"
#include "interface/KVQUtils.h"

namespace ritmova {

namespace {
std::optional<std::string> decodedDeviceText(const platform::Dictionary& coder, const char* key) {
  if (const std::string* text = coder.get(key).asString())
    return *text;
  return std::nullopt;
}

void encodeDeviceText(platform::Dictionary& coder,
                      const char* key,
                      const std::optional<std::string>& text) {
  // An empty text is still written, so the archive keeps it apart from an absent one, although
  // equality treats the two alike.
  if (text)
    coder.set(key, *text);
}
}  // namespace

KVQDevice::KVQDevice(std::string deviceType,
                     std::optional<std::string> hardwareRevision,
                     std::optional<std::string> firmwareRevision,
                     std::optional<std::string> serialNumber,
                     double batteryLevel,
                     std::optional<std::string> uuid)
    : deviceType(std::move(deviceType)),
      hardwareRevision(std::move(hardwareRevision)),
      firmwareRevision(std::move(firmwareRevision)),
      serialNumber(std::move(serialNumber)),
      batteryLevel(batteryLevel),
      uuid(std::move(uuid)) {}

// Battery level -1 marks a level nobody reported, which keeps it distinct from an empty battery at
// 0.
KVQDevice::KVQDevice(std::string deviceType, std::optional<std::string> uuid)
    : KVQDevice(std::move(deviceType),
                std::nullopt,
                std::nullopt,
                std::nullopt,
                -1,
                std::move(uuid)) {}

bool KVQDevice::isEqualToKVQDevice(const KVQDevice& other) const {
  // The device type must match exactly, and battery levels are compared without tolerance: 0.5 and
  // 0.51 make two different devices.
  return deviceType == other.deviceType &&
         KVQUtils::isEqualOrEmpty(hardwareRevision, other.hardwareRevision) &&
         KVQUtils::isEqualOrEmpty(firmwareRevision, other.firmwareRevision) &&
         KVQUtils::isEqualOrEmpty(serialNumber, other.serialNumber) &&
         batteryLevel == other.batteryLevel;
}

uint64_t KVQDevice::hash() const {
  // One running result is handed through the calls in a fixed order. Adding the identifier here
  // would give devices that compare equal different hashes.
  uint64_t result = 0;
  KVQHashUtils::hashForObject(deviceType, result);
  KVQHashUtils::hashForObject(hardwareRevision, result);
  KVQHashUtils::hashForObject(firmwareRevision, result);
  KVQHashUtils::hashForObject(serialNumber, result);
  KVQHashUtils::hashForCGFloat(batteryLevel, result);
  return result;
}

platform::Dictionary KVQDevice::encodeWithCoder() const {
  platform::Dictionary coder;
  coder.set(KVQDeviceTypeKey, deviceType);
  encodeDeviceText(coder, KVQHardwareRevisionKey, hardwareRevision);
  encodeDeviceText(coder, KVQFirmwareRevisionKey, firmwareRevision);
  encodeDeviceText(coder, KVQSerialNumberKey, serialNumber);
  // Written even when it is -1, because a missing key would read back as 0. Values a float holds
  // exactly, such as -1 or 0.5, survive the round trip, while 0.1 returns as roughly 0.1000000015.
  coder.set(KVQBatteryLevelKey, static_cast<float>(batteryLevel));
  encodeDeviceText(coder, KVQUUIDKey, uuid);
  return coder;
}

std::shared_ptr<KVQDevice> KVQDevice::initWithCoder(const platform::Dictionary& coder) {
  // A missing device type becomes an empty text, as that field is not optional.
  return std::make_shared<KVQDevice>(
      decodedDeviceText(coder, KVQDeviceTypeKey).value_or(""),
      decodedDeviceText(coder, KVQHardwareRevisionKey),
      decodedDeviceText(coder, KVQFirmwareRevisionKey),
      decodedDeviceText(coder, KVQSerialNumberKey),
      static_cast<double>(coder.get(KVQBatteryLevelKey).floatValue()),
      decodedDeviceText(coder, KVQUUIDKey));
}

}  // namespace ritmova

/*
 * Turns the matrix file into a Devices value in one pass and keeps the result for later calls.
 * DeviceMatrix::devices runs load once, load walks from the file to the "DEVICES" object, and the
 * Devices constructor hands that object to family for each member. A failure at any step of load
 * ends in an empty optional.
 */
#include "devices/connectivity/DeviceMatrix.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace vantaline {

namespace devicematrixfamilies {

// A missing key and a value that is not an object both give nullopt, so callers can tell an absent
// family from one whose flags are off.
std::optional<VelmoDevice> family(const platform::Dictionary& dictionary, std::string_view key) {
  const platform::Value* value = dictionary.find(key);
  if (!value || !value->isDictionary())
    return std::nullopt;
  return VelmoDevice(*value->asDictionary());
}

std::optional<Devices> load(const std::string& name, const char* extension) {
  auto path = platform::Bundle::main().pathForResource(name, extension);
  if (!path)
    return std::nullopt;
  auto text = platform::files::readText(*path);
  if (!text)
    return std::nullopt;
  auto root = platform::Json::parse(*text);
  if (!root || !root->isDictionary())
    return std::nullopt;
  const platform::Value* devices = root->asDictionary()->find("DEVICES");
  if (!devices || !devices->isDictionary())
    return std::nullopt;
  return Devices(*devices->asDictionary());
}

}  // namespace devicematrixfamilies

Devices::Devices(const platform::Dictionary& d)
    : kv(devicematrixfamilies::family(d, "KV")),
      bcm(devicematrixfamilies::family(d, "BCM")),
      duetra(devicematrixfamilies::family(d, "DUETRA")),
      ekg(devicematrixfamilies::family(d, "EKG")),
      bp(devicematrixfamilies::family(d, "BP")),
      none(devicematrixfamilies::family(d, "NONE")),
      thermometer(devicematrixfamilies::family(d, "THERMOMETER")),
      oximeter(devicematrixfamilies::family(d, "OXIMETER")),
      weightScale(devicematrixfamilies::family(d, "WEIGHT_SCALE")) {}

std::optional<Devices> DeviceMatrix::devices() {
  // call_once also makes concurrent first callers wait until devices_ is set, which is why the
  // read below needs no lock.
  std::call_once(loaded_, [this] {
    devices_ = devicematrixfamilies::load(deviceMatrixTextFile, jsonFileExtension);
  });
  return devices_;
}

}  // namespace vantaline

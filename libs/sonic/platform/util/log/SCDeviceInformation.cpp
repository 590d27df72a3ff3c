/*
 * Passes on what the platform's Device reports and caches nothing here; only the model name takes
 * a step of its own, a search of a fixed table by exact identifier.
 */
#include "platform/util/log/SCDeviceInformation.h"

#include <string_view>

#include "platform/app/Device.h"
#include "platform/util/log/SCLog.h"

namespace sonolink {

namespace deviceinfo {

struct ModelName {
  std::string_view identifier;
  const char* name;
};

// Several identifiers may share a name (iPhone9,1 and iPhone9,3 are both "iPhone7"), so a name
// cannot be turned back into an identifier. No identifier appears twice, so the order of the rows
// does not affect the result.
constexpr ModelName kModelNames[] = {
    {"iPhone1,1", "iPhone2G"},     {"iPhone1,2", "iPhone3G"},        {"iPhone2,1", "iPhone3GS"},
    {"iPhone3,1", "iPhone4"},      {"iPhone3,2", "iPhone4"},         {"iPhone3,3", "iPhone4"},
    {"iPhone4,1", "iPhone4S"},     {"iPhone5,1", "iPhone5"},         {"iPhone5,2", "iPhone5"},
    {"iPhone5,3", "iPhone5c"},     {"iPhone5,4", "iPhone5c"},        {"iPhone6,1", "iPhone5s"},
    {"iPhone6,2", "iPhone5s"},     {"iPhone7,1", "iPhone6Plus"},     {"iPhone7,2", "iPhone6"},
    {"iPhone8,1", "iPhone6S"},     {"iPhone8,2", "iPhone6SPlus"},    {"iPhone8,4", "iPhoneSE"},
    {"iPhone9,1", "iPhone7"},      {"iPhone9,3", "iPhone7"},         {"iPhone9,2", "iPhone7Plus"},
    {"iPhone9,4", "iPhone7Plus"},  {"iPhone10,1", "iPhone8"},        {"iPhone10,4", "iPhone8"},
    {"iPhone10,2", "iPhone8Plus"}, {"iPhone10,5", "iPhone8Plus"},    {"iPhone10,3", "iPhoneX"},
    {"iPhone10,6", "iPhoneX"},     {"iPhone11,8", "iPhoneXR"},       {"iPhone11,2", "iPhoneXS"},
    {"iPhone11,4", "iPhoneXSMax"}, {"iPhone11,6", "iPhoneXSMax"},    {"iPhone12,1", "iPhone11"},
    {"iPhone12,3", "iPhone11Pro"}, {"iPhone12,5", "iPhone11ProMax"}, {"iPhone12,8", "iPhoneSE2nd"},
};

}  // namespace deviceinfo

std::string SCDeviceInformation::getHwMachine() {
  return ::platform::Device::machineIdentifier();
}

std::string SCDeviceInformation::getName() {
  std::string identifier = getHwMachine();
  for (const auto& model : deviceinfo::kModelNames) {
    if (model.identifier == identifier)
      return model.name;
  }
  // Logged on each lookup that misses. SCLog calls getName while it publishes its environment; its
  // initialize then returns at once on that thread, which lets this line through without a
  // deadlock.
  SCLog::log(5, "SCDeviceInformation", "The device model is not defined in the device list.");
  return identifier;
}

std::string SCDeviceInformation::getOSVer() {
  return ::platform::Device::systemVersion();
}

std::string SCDeviceInformation::getBuildVer() {
  return ::platform::Device::systemBuild();
}

}  // namespace sonolink

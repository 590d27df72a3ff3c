// UserProfileManager: the questions about the user's paired devices.
#include "user/UserProfileManager.h"

#include <algorithm>

#include "data/Record.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"

namespace vantaline {

namespace profiledevices {

// This app's records with a uuid, active ones only unless includeInactive.
std::vector<ConnectedDevice> pairedRecords(bool includeInactive) {
  using platform::db::field;
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addLog("UserProfileManager: ",
                       "The user's database did not open: " + database.error().description());
    return {};
  }
  auto predicate =
      field("app").contains(ConnectedDevice::thisAppMarker) && field("uuid") != platform::Value("");
  if (!includeInactive)
    predicate = predicate && field("isActive") == platform::Value(1);
  return (*database)->objects<ConnectedDevice>().filter(predicate).toVector();
}

}  // namespace profiledevices

bool UserProfileManager::hasPairedDevice(const std::string& includedGroup, bool includeInactive) {
  const int64_t included = Record::integerFromText(includedGroup);
  auto records = profiledevices::pairedRecords(includeInactive);
  return std::any_of(records.begin(), records.end(), [&](const ConnectedDevice& device) {
    return device.deviceLocalName() != ConnectedDevice::thermometerLocalName &&
           device.deviceGroupIncludedGroupID() == included;
  });
}

bool UserProfileManager::hasPairedDevice(const std::string& includedGroupID,
                                         const std::string& groupID,
                                         bool includeInactive) {
  const int64_t included = Record::integerFromText(includedGroupID);
  const int64_t group = Record::integerFromText(groupID);
  auto records = profiledevices::pairedRecords(includeInactive);
  return std::any_of(records.begin(), records.end(), [&](const ConnectedDevice& device) {
    return device.deviceGroupIncludedGroupID() == included && device.deviceGroupID() == group;
  });
}

}  // namespace vantaline

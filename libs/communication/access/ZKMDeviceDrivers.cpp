/*
 * Keeps the maker functions in one process-wide table guarded by a single mutex. Registering
 * replaces the earlier maker of the same slot or local name, and the getters return copies. A
 * caller therefore runs a maker after the lock is released, so the maker may use the table itself.
 * An unfilled slot gives an empty std::function, which must be tested first because calling it
 * throws.
 */
#include "access/ZKMDeviceDrivers.h"

#include <map>
#include <mutex>

namespace velmo {

namespace {
struct DriverTable {
  std::mutex lock;
  ZKMDeviceDrivers::JlpDriverMaker jlp;
  ZKMDeviceDrivers::StpDriverMaker stp;
  std::map<std::string, ZKMDeviceDrivers::DeviceMaker, std::less<>> byLocalName;
};

// Never destroyed, and not reset between tests: it holds the same makers for the whole process.
DriverTable& driverTable() {
  // The language initialises a function-local static once even when several threads arrive
  // together.
  static auto* table = new DriverTable;
  return *table;
}
}  // namespace

void ZKMDeviceDrivers::registerJlpDriver(JlpDriverMaker maker) {
  auto& t = driverTable();
  std::lock_guard lock(t.lock);
  t.jlp = std::move(maker);
}

void ZKMDeviceDrivers::registerStpDriver(StpDriverMaker maker) {
  auto& t = driverTable();
  std::lock_guard lock(t.lock);
  t.stp = std::move(maker);
}

void ZKMDeviceDrivers::registerDeviceForLocalName(const std::string& localName, DeviceMaker maker) {
  auto& t = driverTable();
  std::lock_guard lock(t.lock);
  t.byLocalName[localName] = std::move(maker);
}

ZKMDeviceDrivers::JlpDriverMaker ZKMDeviceDrivers::jlpDriver() {
  auto& t = driverTable();
  std::lock_guard lock(t.lock);
  return t.jlp;
}

ZKMDeviceDrivers::StpDriverMaker ZKMDeviceDrivers::stpDriver() {
  auto& t = driverTable();
  std::lock_guard lock(t.lock);
  return t.stp;
}

ZKMDeviceDrivers::DeviceMaker ZKMDeviceDrivers::deviceForLocalName(const std::string& localName) {
  auto& t = driverTable();
  std::lock_guard lock(t.lock);
  auto found = t.byLocalName.find(localName);
  return found == t.byLocalName.end() ? DeviceMaker() : found->second;
}

}  // namespace velmo

/*
 * Collects the record kinds of the listed subsystems in one registry and gives DataManager the
 * function that supplies it. Initialising the constant at the end of the code installs that
 * function, while the registry itself is built on the first call to the function and shared from
 * then on.
 */
#include "shell/AppRecords.h"

#include "account/AccountRecords.h"
#include "data/DataManager.h"
#include "data/DataRecords.h"
#include "devices/connectivity/DeviceRecords.h"
#include "ecg/ECGRecords.h"
#include "health/HealthRecords.h"
#include "insights/InsightsRecords.h"
#include "medication/MedicationRecords.h"
#include "platform/db/Registry.h"
#include "reports/ReportRecords.h"
#include "settings/SettingsRecords.h"
#include "vitals/activity/ActivityRecords.h"
#include "vitals/bloodpressure/BloodPressureRecords.h"
#include "vitals/oxygen/BloodOxygenRecords.h"
#include "vitals/sleep/SleepRecords.h"
#include "vitals/temperature/TemperatureRecords.h"
#include "vitals/weight/WeightRecords.h"

namespace vantaline {

// A subsystem's record kinds reach the shared registry only through a line here, so a new
// subsystem needs one too.
void registerAppRecords(platform::db::Registry& registry) {
  data::registerRecords(registry);
  bloodpressure::registerRecords(registry);
  weight::registerRecords(registry);
  temperature::registerRecords(registry);
  oxygen::registerRecords(registry);
  sleep::registerRecords(registry);
  activity::registerRecords(registry);
  health::registerRecords(registry);
  ecg::registerRecords(registry);
  medication::registerRecords(registry);
  account::registerRecords(registry);
  settings::registerRecords(registry);
  devices::registerRecords(registry);
  reports::registerRecords(registry);
  insights::registerRecords(registry);
}

std::shared_ptr<const platform::db::Registry> appRecordRegistry() {
  // The function-local static is initialised once even when several threads make the first call
  // together. Callers share the one object through a pointer to const.
  static const std::shared_ptr<const platform::db::Registry> registry = [] {
    auto made = std::make_shared<platform::db::Registry>();
    registerAppRecords(*made);
    return made;
  }();
  return registry;
}

// Every road through the library (the app's start, a tool, a test) opens its files with the
// app's record kinds.
const bool appRecordRegistryInstalled = [] {
  DataManager::setRecordRegistry(appRecordRegistry);
  return true;
}();

}  // namespace vantaline

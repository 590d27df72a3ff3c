/*
 * Gathers facts about the system, the app, the installation and the device into four small records
 * and adds them to the caller's record under "iOS", "app", "user" and "device". The values are
 * read anew at each call and nothing is kept between calls. A system reading that fails becomes an
 * empty text or 0, so the record keeps the same fields.
 */
#include "platform/telemetry/TelemetryDeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/app/ApplicationState.h"
#include "platform/app/Device.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/TimeZone.h"

namespace platform::telemetry {

namespace deviceinfo {

// systemNames fills this by position, so the order of the members has to match its return list.
struct SystemNames {
  std::string release;
  std::string sysname;
  std::string machine;
};

// The texts are copied out of the local utsname buffer. When uname fails, all three are empty and
// their fields are still sent.
SystemNames systemNames() {
  struct utsname names {};
  if (::uname(&names) != 0)
    return {};
  return {names.release, names.sysname, names.machine};
}

// sysconf answers -1 for a value it cannot give, which becomes 0 here. Otherwise 2097152 pages of
// 4096 bytes make 8589934592 bytes, and the shift by 10 turns them into 8388608 KiB.
int64_t totalMemoryKB() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0)
    return 0;
  return static_cast<int64_t>((static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)) >>
                              10);
}

// The process's resident memory in KiB; 0 when it cannot be read.
int64_t residentMemoryKB() {
  auto bytes = platform::Device::residentMemoryBytes();
  return bytes ? static_cast<int64_t>(*bytes >> 10) : 0;
}

// The C library sets this global to the program's name without its folder.
std::string programName() {
  return program_invocation_short_name ? program_invocation_short_name : "";
}

}  // namespace deviceinfo

// A null record is left alone. The groups are collected in a record of their own first and reach
// the caller's record in a single step.
void TelemetryDeviceInfo::addCommonInfoToRecord(const std::shared_ptr<TelemetryRecord>& record,
                                                const std::string& installationId) {
  if (!record)
    return;
  auto common = std::make_shared<TelemetryRecord>();
  common->putRecordField(iOSDeviceSystemInfos(), "iOS");
  common->putRecordField(appInfo(), "app");
  common->putRecordField(userInfo(installationId), "user");
  common->putRecordField(deviceStatus(), "device");
  record->addRecord(common);
}

// The values come from uname: on Linux, "model" holds the system name, such as "Linux", and
// "platform" the machine type, such as "x86_64".
std::shared_ptr<TelemetryRecord> TelemetryDeviceInfo::iOSDeviceSystemInfos() {
  deviceinfo::SystemNames names = deviceinfo::systemNames();
  auto record = std::make_shared<TelemetryRecord>();
  record->putStringField(names.release, "version");
  record->putStringField(names.sysname, "model");
  record->putStringField(names.machine, "platform");
  return record;
}

std::shared_ptr<TelemetryRecord> TelemetryDeviceInfo::appInfo() {
  auto record = std::make_shared<TelemetryRecord>();
  const platform::Bundle& bundle = platform::Bundle::main();
  record->putStringField(deviceinfo::programName(), "name");
  record->putStringField(bundle.version(), "version");
  record->putStringField(bundle.bundleIdentifier(), "id");
  // The state stand-in is guarded by its own lock, so it is read here without a hop to the main
  // queue (which the caller may be waiting on).
  switch (platform::ApplicationState::shared().applicationState()) {
    case platform::ApplicationState::State::active:
      record->putStringField("active", "state");
      break;
    case platform::ApplicationState::State::inactive:
      record->putStringField("inactive", "state");
      break;
    case platform::ApplicationState::State::background:
      record->putStringField("background", "state");
      break;
  }
  // The total also serves as the divisor for "usedMem", a whole percentage rounded down. With
  // 8388608 KiB in total and 419430 resident, 41943000 / 8388608 gives 4. Multiplying by 100 comes
  // first, as dividing first would give 0. An unknown total of 0 skips the division.
  int64_t total = deviceinfo::totalMemoryKB();
  record->putIntField(total, "totalMemKB");
  record->putIntField(total > 0 ? deviceinfo::residentMemoryKB() * 100 / total : 0, "usedMem");
  return record;
}

std::shared_ptr<TelemetryRecord> TelemetryDeviceInfo::userInfo(const std::string& installationId) {
  auto record = std::make_shared<TelemetryRecord>();
  record->putStringField(installationId, "uuid");
  return record;
}

// The unknown battery level is scaled like a percentage, so the field holds -100. "bootMs" is the
// monotonic clock's reading in whole milliseconds and not a time of day.
std::shared_ptr<TelemetryRecord> TelemetryDeviceInfo::deviceStatus() {
  auto record = std::make_shared<TelemetryRecord>();
  // This machine reports no battery: the level is unknown (-1.0) and the state "not available".
  record->putIntField(static_cast<int64_t>(-1.0 * 100), "batteryLevel");
  record->putStringField("unplugged", "chargeState");
  record->putIntField(
      std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::monotonicNow())
          .count(),
      "bootMs");
  // Read once, so "timeUTC" and "timeLocal" describe the same moment.
  platform::Date now = platform::Clock::now();
  record->putTimestampField(now, "timeUTC");
  record->putStringField(platform::TimeZone::current().identifier(), "timezone");
  record->putDateTimeField(now, "timeLocal");
  return record;
}

}  // namespace platform::telemetry

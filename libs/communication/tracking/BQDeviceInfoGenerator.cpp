#include "tracking/BQDeviceInfoGenerator.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "platform/app/ApplicationState.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/TimeZone.h"
#include "tracking/BigQueryREST.h"

namespace velmo {

namespace {

struct SystemNames {
  std::string release;
  std::string sysname;
  std::string machine;
};

SystemNames systemNames() {
  struct utsname names {};
  if (::uname(&names) != 0)
    return {};
  return {names.release, names.sysname, names.machine};
}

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
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0;
  uint64_t resident = 0;
  if (!(statm >> size >> resident))
    return 0;
  long pageSize = ::sysconf(_SC_PAGESIZE);
  return pageSize > 0 ? static_cast<int64_t>((resident * static_cast<uint64_t>(pageSize)) >> 10)
                      : 0;
}

std::string programName() {
  return program_invocation_short_name ? program_invocation_short_name : "";
}

}  // namespace

void BQDeviceInfoGenerator::addCommonInfoToRecord(const std::shared_ptr<BQRecord>& record) {
  if (!record)
    return;
  auto common = std::make_shared<BQRecord>();
  common->putRecordField(iOSDeviceSystemInfos(), "iOS");
  common->putRecordField(appInfo(), "app");
  common->putRecordField(userInfo(), "user");
  common->putRecordField(deviceStatus(), "device");
  record->addRecord(common);
}

std::shared_ptr<BQRecord> BQDeviceInfoGenerator::iOSDeviceSystemInfos() {
  SystemNames names = systemNames();
  auto record = std::make_shared<BQRecord>();
  record->putStringField(names.release, "version");
  record->putStringField(names.sysname, "model");
  record->putStringField(names.machine, "platform");
  return record;
}

std::shared_ptr<BQRecord> BQDeviceInfoGenerator::appInfo() {
  auto record = std::make_shared<BQRecord>();
  const platform::Bundle& bundle = platform::Bundle::main();
  record->putStringField(programName(), "name");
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
  int64_t total = totalMemoryKB();
  record->putIntField(total, "totalMemKB");
  record->putIntField(total > 0 ? residentMemoryKB() * 100 / total : 0, "usedMem");
  return record;
}

std::shared_ptr<BQRecord> BQDeviceInfoGenerator::userInfo() {
  auto record = std::make_shared<BQRecord>();
  record->putStringField(BigQueryREST::uuid(), "uuid");
  return record;
}

std::shared_ptr<BQRecord> BQDeviceInfoGenerator::deviceStatus() {
  auto record = std::make_shared<BQRecord>();
  // This machine reports no battery: the level is unknown (-1.0) and the state "not available".
  record->putIntField(static_cast<int64_t>(-1.0 * 100), "batteryLevel");
  record->putStringField("unplugged", "chargeState");
  record->putIntField(
      std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::monotonicNow())
          .count(),
      "bootMs");
  platform::Date now = platform::Clock::now();
  record->putTimestampField(now, "timeUTC");
  record->putStringField(platform::TimeZone::current().identifier(), "timezone");
  record->putDateTimeField(now, "timeLocal");
  return record;
}

}  // namespace velmo

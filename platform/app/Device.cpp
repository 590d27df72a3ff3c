#include "platform/app/Device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <mutex>

#include "platform/foundation/Files.h"
#include "platform/foundation/UUID.h"
#include "platform/testing/Reset.h"

namespace platform {

namespace {
std::mutex vendorLock;
std::optional<std::string>& cachedVendor() {
  static auto* cached = new std::optional<std::string>();
  return *cached;
}

std::mutex machineLock;
std::optional<std::string>& machineOverride() {
  static auto* identifier = [] {
    auto* created = new std::optional<std::string>();
    testing::registerReset("platform.Device.machineIdentifier", [] {
      std::lock_guard guard(machineLock);
      machineOverride().reset();
    });
    return created;
  }();
  return *identifier;
}

std::optional<std::pair<std::string, std::string>>& systemOverride() {
  static auto* system = [] {
    auto* created = new std::optional<std::pair<std::string, std::string>>();
    testing::registerReset("platform.Device.system", [] {
      std::lock_guard guard(machineLock);
      systemOverride().reset();
    });
    return created;
  }();
  return *system;
}

struct KernelNames {
  std::string system;
  std::string machine;
  std::string release;
  std::string version;
};

KernelNames kernelNames() {
  struct utsname names {};
  if (::uname(&names) != 0)
    return {};
  return {names.sysname, names.machine, names.release, names.version};
}
}  // namespace

std::optional<std::string> Device::identifierForVendor() {
  static const bool resetRegistered = [] {
    testing::registerReset("platform.Device.identifierForVendor", [] {
      std::lock_guard guard(vendorLock);
      cachedVendor().reset();
    });
    return true;
  }();
  (void)resetRegistered;

  std::lock_guard guard(vendorLock);
  auto& cached = cachedVendor();
  if (cached)
    return cached;
  auto path = Sandbox::library() / "identifierForVendor";
  if (auto text = files::readText(path)) {
    if (auto uuid = UUID::fromString(*text)) {
      cached = uuid->uuidString();
      return cached;
    }
  }
  std::string fresh = UUID().uuidString();
  if (!files::writeTextAtomically(path, fresh))
    return std::nullopt;
  cached = fresh;
  return cached;
}

std::string Device::machineIdentifier() {
  auto& stored = machineOverride();
  {
    std::lock_guard guard(machineLock);
    if (stored)
      return *stored;
  }
  return kernelNames().machine;
}

void Device::setMachineIdentifier(std::optional<std::string> identifier) {
  auto& stored = machineOverride();
  std::lock_guard guard(machineLock);
  stored = std::move(identifier);
}

std::string Device::systemName() {
  auto& stored = systemOverride();
  {
    std::lock_guard guard(machineLock);
    if (stored)
      return stored->first;
  }
  return kernelNames().system;
}

std::string Device::systemVersion() {
  auto& stored = systemOverride();
  {
    std::lock_guard guard(machineLock);
    if (stored)
      return stored->second;
  }
  return kernelNames().release;
}

void Device::setSystem(std::optional<std::pair<std::string, std::string>> nameAndVersion) {
  auto& stored = systemOverride();
  std::lock_guard guard(machineLock);
  stored = std::move(nameAndVersion);
}

std::string Device::systemBuild() {
  return kernelNames().version;
}

Result<uint64_t> Device::residentMemoryBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm)
    return tl::unexpected(Error(FileErrorDomain, errno));
  unsigned long long size = 0;
  unsigned long long resident = 0;
  int read = std::fscanf(statm, "%llu %llu", &size, &resident);
  std::fclose(statm);
  long pageSize = ::sysconf(_SC_PAGESIZE);
  if (read != 2 || pageSize <= 0)
    return tl::unexpected(Error(FileErrorDomain, EIO));
  return static_cast<uint64_t>(resident) * static_cast<uint64_t>(pageSize);
}

}  // namespace platform

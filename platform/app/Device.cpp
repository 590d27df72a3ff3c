#include "platform/app/Device.h"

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

}  // namespace platform

/*
 * Answers each setting from one of two sources: a value held for the process, or the environment
 * variable when none is held. The getters and setters take the same mutex around one shared
 * overrides object, and both getters leave the choice to networkSetting. Nothing read from the
 * environment is kept, so a call without an override looks the variable up again.
 */
#include "platform/net/NetworkSettings.h"

#include <cstdlib>
#include <mutex>

#include "platform/testing/Reset.h"

namespace platform::net {

namespace {

struct NetworkSettingOverrides {
  std::mutex mutex;
  std::optional<std::string> webServiceBaseURL;
  std::optional<std::string> extraTrustedCAFile;
};

// Built on first use and never deleted, so the pointer held by the reset stays valid. Registering
// inside the initializer makes it happen once.
NetworkSettingOverrides& networkSettingOverrides() {
  static auto* overrides = [] {
    auto* made = new NetworkSettingOverrides();
    platform::testing::registerReset("platform.net.NetworkSettings", [made] {
      std::lock_guard lock(made->mutex);
      made->webServiceBaseURL.reset();
      made->extraTrustedCAFile.reset();
    });
    return made;
  }();
  return *overrides;
}

std::optional<std::string> networkSetting(const std::optional<std::string>& set,
                                          const char* variable) {
  // An override holding "" still counts as set: it hides the variable and gives nullopt.
  if (set)
    return set->empty() ? std::nullopt : set;
  if (const char* value = std::getenv(variable); value && *value)
    return std::string(value);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> NetworkSettings::webServiceBaseURL() {
  auto& overrides = networkSettingOverrides();
  std::lock_guard lock(overrides.mutex);
  return networkSetting(overrides.webServiceBaseURL, webServiceURLVariable);
}

std::optional<std::string> NetworkSettings::extraTrustedCAFile() {
  auto& overrides = networkSettingOverrides();
  std::lock_guard lock(overrides.mutex);
  return networkSetting(overrides.extraTrustedCAFile, extraCAFileVariable);
}

void NetworkSettings::setWebServiceBaseURL(std::optional<std::string> url) {
  auto& overrides = networkSettingOverrides();
  std::lock_guard lock(overrides.mutex);
  overrides.webServiceBaseURL = std::move(url);
}

void NetworkSettings::setExtraTrustedCAFile(std::optional<std::string> path) {
  auto& overrides = networkSettingOverrides();
  std::lock_guard lock(overrides.mutex);
  overrides.extraTrustedCAFile = std::move(path);
}

}  // namespace platform::net

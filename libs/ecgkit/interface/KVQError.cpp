#include "interface/KVQError.h"

#include <mutex>

#include "platform/foundation/RuntimeSetting.h"
#include "platform/testing/Reset.h"

namespace ritmova {

platform::Error KVQError::errorWithCode(int64_t code,
                                        const std::string& title,
                                        const std::string& message,
                                        const std::string& link) {
  return platform::Error(KVQErrorDomain, code,
                         platform::Dictionary{{KVQLocalizedTitleKey, platform::Value(title)},
                                              {KVQLocalizedMessageKey, platform::Value(message)},
                                              {KVQLinkKey, platform::Value(link)}});
}

namespace {
std::optional<std::string> kvqErrorText(const platform::Error& error, const char* key) {
  if (const auto* s = error.userInfo()[key].asString())
    return *s;
  return std::nullopt;
}
}  // namespace

std::optional<std::string> KVQError::localizedTitle(const platform::Error& error) {
  return kvqErrorText(error, KVQLocalizedTitleKey);
}

std::optional<std::string> KVQError::localizedMessage(const platform::Error& error) {
  return kvqErrorText(error, KVQLocalizedMessageKey);
}

std::optional<std::string> KVQError::link(const platform::Error& error) {
  return kvqErrorText(error, KVQLinkKey);
}

std::string KVQLocalizedString::electricalInterferenceDetected() {
  return "Electric interference detected";
}

std::string KVQLocalizedString::moveAwayFromChargers() {
  return "Move away from chargers, electrical devices, and outlets, then start a new recording.";
}

std::string KVQLocalizedString::recordingTooNoisyMessage() {
  return "Please record your EKG again. Try to remain still to reduce muscle noise.";
}

std::string KVQLocalizedString::recordingTooShortMessage() {
  return "This EKG is too short to analyze. You can save it or start a new recording.";
}

namespace {
std::string kvqHelpLink(const char* path) {
  std::string host =
      platform::runtimeSetting("VANTALINE_RITMOVA_HELP_HOST", "ritmova.settings", "help_host");
  if (host.empty())
    host = "https://help.vantaline.invalid";
  while (!host.empty() && host.back() == '/')
    host.pop_back();
  return host + path;
}
}  // namespace

std::string VXQURLHelpElectricalInterference() {
  return kvqHelpLink("/app-redirect/i-need-help-electrical-interference");
}

std::string VXQURLHelpUnreadable() {
  return kvqHelpLink("/app-redirect/i-need-help-unreadable");
}

std::string VXQURLHelpTooShort() {
  return kvqHelpLink("/app-redirect/i-need-help-too-short");
}

struct KVQManager::State {
  mutable std::mutex mutex;
  KVQWebLinks links;
};

KVQManager::State& KVQManager::state() {
  static State* s = [] {
    auto* created = new State;
    platform::testing::registerReset("KVQManager", [created] {
      std::lock_guard lock(created->mutex);
      created->links = KVQWebLinks{};
    });
    return created;
  }();
  return *s;
}

KVQManager& KVQManager::sharedInstance() {
  static KVQManager manager;
  return manager;
}

KVQWebLinks KVQManager::links() const {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.links;
}

void KVQManager::setLinks(KVQWebLinks links) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.links = std::move(links);
}

}  // namespace ritmova

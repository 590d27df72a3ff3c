#include "analytics/PushAndInAppManager.h"

#include <atomic>

#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"

namespace vantaline {
namespace {
std::atomic<bool> created{false};
}

PushAndInAppManager& PushAndInAppManager::shared() {
  static PushAndInAppManager* instance = [] {
    auto* made = new PushAndInAppManager();
    platform::testing::registerReset("vantaline.PushAndInAppManager", [made] {
      made->reset();
      created = false;
    });
    return made;
  }();
  if (!created.exchange(true))
    instance->updateLanguage();
  return *instance;
}

bool PushAndInAppManager::exists() {
  return created;
}

void PushAndInAppManager::updateLanguage() {
  language_ =
      platform::UserDefaults::standard()->stringForKey("appLocalizedLanguageKey").value_or("en-US");
}

void PushAndInAppManager::disablePush() {
  pushEnabled_ = false;
}

void PushAndInAppManager::pauseInAppMessages() {
  inAppPaused_ = true;
}

void PushAndInAppManager::setExternalUserId(const std::string& userId) {
  externalUserId_ = userId;
}

void PushAndInAppManager::removeExternalUserId() {
  externalUserId_.reset();
}

void PushAndInAppManager::reset() {
  pushEnabled_ = true;
  inAppPaused_ = false;
  externalUserId_.reset();
  language_.clear();
}

}  // namespace vantaline

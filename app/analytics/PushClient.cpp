#include "analytics/PushClient.h"

#include "platform/testing/Reset.h"

namespace vantaline {

PushClient& PushClient::shared() {
  static PushClient* instance = [] {
    auto* made = new PushClient();
    platform::testing::registerReset("vantaline.PushClient", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

void PushClient::setLocationShared(bool shared) {
  locationShared_ = shared;
}

void PushClient::initialize(const std::optional<platform::Dictionary>& launchOptions) {
  ++initializeCount_;
  launchOptions_ = launchOptions;
}

void PushClient::setAppId(const std::string& appId) {
  appId_ = appId;
}

void PushClient::setLanguage(const std::string& language) {
  language_ = language;
}

void PushClient::setInAppMessageClickHandler(ClickHandler handler) {
  clickHandler_ = std::move(handler);
}

void PushClient::disablePush(bool disabled) {
  pushDisabled_ = disabled;
}

void PushClient::pauseInAppMessages(bool paused) {
  inAppPaused_ = paused;
}

void PushClient::setExternalUserId(const std::string& userId) {
  externalUserId_ = userId;
}

void PushClient::removeExternalUserId() {
  externalUserId_.reset();
}

bool PushClient::clickInAppMessage(const ClickAction& action) {
  if (!clickHandler_)
    return false;
  ClickHandler handler = clickHandler_;
  handler(action);
  return true;
}

void PushClient::reset() {
  *this = PushClient();
}

}  // namespace vantaline

// PushClient: the push-notification and in-app-message client as the app uses it. Nothing leaves
// the phone: it keeps its set-up (launch options, application id, location sharing, language),
// the delivery and in-app switches and the external user id, and holds the click handler of its
// in-app messages, which a test can trigger with clickInAppMessage. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

class PushClient {
 public:
  // A tapped in-app message of the client: the address it carries, when it has one.
  struct ClickAction {
    std::optional<std::string> clickUrl;
  };
  using ClickHandler = std::function<void(const ClickAction&)>;

  static PushClient& shared();

  void setLocationShared(bool shared);
  void initialize(const std::optional<platform::Dictionary>& launchOptions);
  void setAppId(const std::string& appId);
  void setLanguage(const std::string& language);
  void setInAppMessageClickHandler(ClickHandler handler);
  // The two switches the app always sets together.
  void disablePush(bool disabled);
  void pauseInAppMessages(bool paused);
  void setExternalUserId(const std::string& userId);
  void removeExternalUserId();

  // What was recorded.
  int initializeCount() const { return initializeCount_; }
  const std::optional<platform::Dictionary>& launchOptions() const { return launchOptions_; }
  const std::optional<std::string>& appId() const { return appId_; }
  std::optional<bool> isLocationShared() const { return locationShared_; }
  const std::optional<std::string>& language() const { return language_; }
  bool hasClickHandler() const { return static_cast<bool>(clickHandler_); }
  bool isPushDisabled() const { return pushDisabled_; }
  bool areInAppMessagesPaused() const { return inAppPaused_; }
  const std::optional<std::string>& externalUserId() const { return externalUserId_; }

  // A person taps an in-app message of the client; false when no handler is installed.
  bool clickInAppMessage(const ClickAction& action);

  void reset();

 private:
  PushClient() = default;
  int initializeCount_ = 0;
  std::optional<platform::Dictionary> launchOptions_;
  std::optional<std::string> appId_;
  std::optional<bool> locationShared_;
  std::optional<std::string> language_;
  ClickHandler clickHandler_;
  bool pushDisabled_ = false;
  bool inAppPaused_ = false;
  std::optional<std::string> externalUserId_;
};

}  // namespace vantaline

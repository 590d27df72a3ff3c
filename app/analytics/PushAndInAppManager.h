// PushAndInAppManager: the set-up of the push-notification and in-app-message client (PushClient)
// for the region: location sharing off, initialisation, the region's application id, the click
// handler of the client's in-app messages and the language, all only while a country is known.
// A tapped in-app message with a link dismisses the pairing device selection and, 1.5 s later,
// hands the link to the deep-link chain when the user is signed in and no policy acceptance is
// pending. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "analytics/PushClient.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class PushAndInAppManager {
 public:
  // Created on first use (after a test reset too); creating it runs configurePushService without
  // launch options.
  static PushAndInAppManager& shared();
  // True once shared() has been asked for.
  static bool exists();

  void configurePushService(const std::optional<platform::Dictionary>& launchOptions);
  // The signed-in user's profile locale, "en-US" without a profile; nothing without a country.
  void updateLanguage();
  void installInAppMessageClickHandler();
  void handleInAppMessageClick(const PushClient::ClickAction& action);
  void openInAppMessageLink(const std::string& url);

  // Sign-out and opt-in application: the two switches, set together.
  void disablePush();
  void pauseInAppMessages();
  void setExternalUserId(const std::string& userId);
  void removeExternalUserId();

  bool isPushEnabled() const;
  bool areInAppMessagesPaused() const;
  std::optional<std::string> externalUserId() const;
  std::optional<std::string> language() const;

 private:
  PushAndInAppManager() = default;
};

}  // namespace vantaline

// PushAndInAppManager: the set-up of push and in-app messages. The messaging client here is a
// recording one: it keeps what it was told (delivery switched, messages paused, the external user
// id) and sends nothing.
#pragma once

#include <optional>
#include <string>

namespace vantaline {

class PushAndInAppManager {
 public:
  // Created on first use; creating it updates the messaging language.
  static PushAndInAppManager& shared();
  // True once shared() has been asked for.
  static bool exists();

  void updateLanguage();
  void disablePush();
  void pauseInAppMessages();
  void setExternalUserId(const std::string& userId);
  void removeExternalUserId();

  bool isPushEnabled() const { return pushEnabled_; }
  bool areInAppMessagesPaused() const { return inAppPaused_; }
  const std::optional<std::string>& externalUserId() const { return externalUserId_; }
  const std::string& language() const { return language_; }
  void reset();

 private:
  bool pushEnabled_ = true;
  bool inAppPaused_ = false;
  std::optional<std::string> externalUserId_;
  std::string language_;
};

}  // namespace vantaline

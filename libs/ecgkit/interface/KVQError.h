// KVQError: the kit's user-facing errors, platform errors of the domain "KVQErrorDomain" whose
// user info carries a localized title, message and help link; the texts and help links they use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace ritmova {

inline constexpr const char* KVQErrorDomain = "KVQErrorDomain";
inline constexpr const char* KVQLocalizedTitleKey = "KVQLocalizedTitleKey";
inline constexpr const char* KVQLocalizedMessageKey = "KVQLocalizedMessageKey";
inline constexpr const char* KVQLinkKey = "KVQLinkKey";

class KVQError {
 public:
  // An error of "KVQErrorDomain" carrying the three texts under their keys.
  static platform::Error errorWithCode(int64_t code,
                                       const std::string& title,
                                       const std::string& message,
                                       const std::string& link);
  // The texts stored under the keys; nullopt when absent.
  static std::optional<std::string> localizedTitle(const platform::Error& error);
  static std::optional<std::string> localizedMessage(const platform::Error& error);
  static std::optional<std::string> link(const platform::Error& error);
};

// The kit's texts used by the analysis step.
class KVQLocalizedString {
 public:
  static std::string electricalInterferenceDetected();
  static std::string moveAwayFromChargers();
  static std::string recordingTooNoisyMessage();
  static std::string recordingTooShortMessage();
};

// Help links on the kit's web host. The host is the run-time setting VANTALINE_RITMOVA_HELP_HOST
// (or "help_host" in ritmova.settings), by default "https://help.vantaline.invalid".
std::string VXQURLHelpElectricalInterference();
std::string VXQURLHelpUnreadable();
std::string VXQURLHelpTooShort();

// Links the host application may set in place of the built-in help links.
struct KVQWebLinks {
  std::optional<std::string> electricalInterference;
  std::optional<std::string> unreadable;
  std::optional<std::string> tooShort;
};

// The kit's process-wide manager; here only its links (guarded, readable from any thread).
class KVQManager {
 public:
  static KVQManager& sharedInstance();
  KVQWebLinks links() const;
  void setLinks(KVQWebLinks links);

 private:
  KVQManager() = default;
  struct State;
  static State& state();
};

}  // namespace ritmova

// KVQError: the failures the kit reports, platform errors of the domain "KVQErrorDomain" (the
// recording path) or "KVQErrorDomainPDF" (the PDF report) with an integer code and, where the user
// is told something, a localised title, message and help link in the user info under
// "KVQLocalizedTitleKey", "KVQLocalizedMessageKey" and "KVQLinkKey". A text given as nullopt for a
// key the error carries is stored as the null object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace ritmova {

inline constexpr const char* KVQErrorDomain = "KVQErrorDomain";
inline constexpr const char* KVQErrorDomainPdf = "KVQErrorDomainPDF";
inline constexpr const char* KVQLocalizedTitleKey = "KVQLocalizedTitleKey";
inline constexpr const char* KVQLocalizedMessageKey = "KVQLocalizedMessageKey";
inline constexpr const char* KVQLinkKey = "KVQLinkKey";

class KVQError {
 public:
  using Text = std::optional<std::string>;

  // Errors of "KVQErrorDomain". With the code alone the error has no user info.
  static platform::Error errorWithCode(int64_t code);
  static platform::Error errorWithCode(int64_t code, const Text& title);
  static platform::Error errorWithCode(int64_t code, const Text& title, const Text& message);
  // The given user info with the title and message set over it.
  static platform::Error errorWithCode(int64_t code,
                                       const Text& title,
                                       const Text& message,
                                       const platform::Dictionary& userInfo);
  static platform::Error errorWithCode(int64_t code,
                                       const Text& title,
                                       const Text& message,
                                       const Text& link);
  // The same in another domain (KVQErrorDomainPdf).
  static platform::Error errorWithDomain(const std::string& domain,
                                         int64_t code,
                                         const Text& title,
                                         const Text& message,
                                         const Text& link);

  // What the user info holds under the key: absent when the error has no user info or not the
  // key, the null object where nullopt was given.
  static platform::Value getLocalizedTitle(const platform::Error& error);
  static platform::Value getLocalizedMessage(const platform::Error& error);
  static platform::Value getLink(const platform::Error& error);

  // The same as texts: nullopt unless a text is stored.
  static std::optional<std::string> localizedTitle(const platform::Error& error);
  static std::optional<std::string> localizedMessage(const platform::Error& error);
  static std::optional<std::string> link(const platform::Error& error);
};

}  // namespace ritmova

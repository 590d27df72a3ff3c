/*
 * Builds platform errors whose texts travel in the user info dictionary, and reads those texts
 * back. The builders pass each text through kvqErrorTextOrNull, and the readers go through
 * kvqErrorUserInfoEntry, so both sides depend on the same key constants. A text given as nullopt
 * keeps its key: the Value getters then show the null object, while the text getters give nullopt.
 */
#include "interface/KVQError.h"

namespace ritmova {

namespace {
// Keeps "given without a text" apart from "not given": the key is present with the null object
// instead of being left out.
platform::Value kvqErrorTextOrNull(const KVQError::Text& text) {
  return text ? platform::Value(*text) : platform::Value::null();
}

platform::Value kvqErrorUserInfoEntry(const platform::Error& error, const char* key) {
  const platform::Dictionary* info = error.userInfo().asDictionary();
  // Without a dictionary the answer is a default Value, which stands for absent and differs from
  // Value::null().
  return info ? info->get(key) : platform::Value();
}

// Folds three cases into nullopt: no user info or key, the null object, and a value that is not a
// text. Callers that must tell them apart need the Value getters.
std::optional<std::string> kvqErrorUserInfoText(const platform::Error& error, const char* key) {
  if (const std::string* text = kvqErrorUserInfoEntry(error, key).asString())
    return *text;
  return std::nullopt;
}
}  // namespace

platform::Error KVQError::errorWithCode(int64_t code) {
  return platform::Error(KVQErrorDomain, code);
}

// Stores no message key, so getLocalizedMessage finds nothing, whereas the form with a message
// given as nullopt yields the null object.
platform::Error KVQError::errorWithCode(int64_t code, const Text& title) {
  return platform::Error(KVQErrorDomain, code,
                         platform::Dictionary{{KVQLocalizedTitleKey, kvqErrorTextOrNull(title)}});
}

platform::Error KVQError::errorWithCode(int64_t code, const Text& title, const Text& message) {
  return platform::Error(
      KVQErrorDomain, code,
      platform::Dictionary{{KVQLocalizedTitleKey, kvqErrorTextOrNull(title)},
                           {KVQLocalizedMessageKey, kvqErrorTextOrNull(message)}});
}

platform::Error KVQError::errorWithCode(int64_t code,
                                        const Text& title,
                                        const Text& message,
                                        const platform::Dictionary& userInfo) {
  // The parameter is const, so the texts are set on a local dictionary.
  platform::Dictionary info = userInfo;
  // Set after the caller's entries, so title and message win over the same keys there, and a
  // nullopt replaces an existing text with the null object. Other entries, a link among them, pass
  // through.
  info.set(KVQLocalizedTitleKey, kvqErrorTextOrNull(title));
  info.set(KVQLocalizedMessageKey, kvqErrorTextOrNull(message));
  return platform::Error(KVQErrorDomain, code, std::move(info));
}

platform::Error KVQError::errorWithCode(int64_t code,
                                        const Text& title,
                                        const Text& message,
                                        const Text& link) {
  return errorWithDomain(KVQErrorDomain, code, title, message, link);
}

// Writes the three keys whatever is given: with a nullopt link, getLink answers the null object
// and link answers nullopt.
platform::Error KVQError::errorWithDomain(const std::string& domain,
                                          int64_t code,
                                          const Text& title,
                                          const Text& message,
                                          const Text& link) {
  return platform::Error(domain, code,
                         platform::Dictionary{{KVQLocalizedTitleKey, kvqErrorTextOrNull(title)},
                                              {KVQLocalizedMessageKey, kvqErrorTextOrNull(message)},
                                              {KVQLinkKey, kvqErrorTextOrNull(link)}});
}

// Neither this nor the other readers look at the domain or the code, so they work on an error from
// any source that uses these keys.
platform::Value KVQError::getLocalizedTitle(const platform::Error& error) {
  return kvqErrorUserInfoEntry(error, KVQLocalizedTitleKey);
}

platform::Value KVQError::getLocalizedMessage(const platform::Error& error) {
  return kvqErrorUserInfoEntry(error, KVQLocalizedMessageKey);
}

platform::Value KVQError::getLink(const platform::Error& error) {
  return kvqErrorUserInfoEntry(error, KVQLinkKey);
}

std::optional<std::string> KVQError::localizedTitle(const platform::Error& error) {
  return kvqErrorUserInfoText(error, KVQLocalizedTitleKey);
}

std::optional<std::string> KVQError::localizedMessage(const platform::Error& error) {
  return kvqErrorUserInfoText(error, KVQLocalizedMessageKey);
}

std::optional<std::string> KVQError::link(const platform::Error& error) {
  return kvqErrorUserInfoText(error, KVQLinkKey);
}

}  // namespace ritmova

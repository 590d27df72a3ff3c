/*
 * Reads and writes sign-in values and JSON-coded values in the standard user defaults. The save
 * and fetch templates convert between T and platform::Value; saveValue and fetchValue do the other
 * half, between that value and the stored JSON bytes. Failures of the typed store are returned as
 * errors that carry the key in their message.
 */
#include "ui/UserDefaultsStore.h"

#include <algorithm>
#include <cctype>

#include "base/CurrentUserEmail.h"
#include "platform/foundation/Regex.h"

namespace vantaline {

UserDefaultsDataStoreFetchError UserDefaultsDataStoreFetchError::decodingError(
    const std::string& key) {
  return {Kind::decodingError, "Error decoding value for key: " + key};
}

UserDefaultsDataStoreFetchError UserDefaultsDataStoreFetchError::encodingError(
    const std::string& key) {
  return {Kind::encodingError, "Error encoding value for key: " + key};
}

UserDefaultsDataStoreFetchError UserDefaultsDataStoreFetchError::dataNotFoundError(
    const std::string& key) {
  return {Kind::dataNotFoundError, "The data you are looking for key:" + key + " are not found"};
}

bool UserDefaultsStore::isUserLoggedIn() {
  return platform::UserDefaults::standard()->objectForKey("isUserLoggedIn").boolValue();
}

std::optional<std::string> UserDefaultsStore::userEmail() {
  const platform::Value stored = platform::UserDefaults::standard()->objectForKey("emailAddress");
  const std::string* text = stored.asString();
  // A stored value that is not text counts as no address.
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

void UserDefaultsStore::encodeStoredEmailIfPlain() {
  auto email = userEmail();
  if (!email)
    return;
  static const auto plainAddress = platform::Regex::create(R"([^@ ]+@[^@ .]+\.[^@ ]{1,})");
  if (!plainAddress || !plainAddress->matchesWhole(*email))
    return;
  std::string lower = *email;
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes above 127 can be where char is signed.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  storeUserEmail(lower);
}

tl::expected<void, UserDefaultsDataStoreFetchError> UserDefaultsStore::saveValue(
    const platform::Value& value,
    const std::string& key) {
  // Serialised before the defaults are touched, so a failure leaves an earlier value under the
  // key.
  auto json = platform::Json::serialize(value);
  if (!json)
    return tl::unexpected(UserDefaultsDataStoreFetchError::encodingError(key));
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(
      platform::Value(platform::Data(reinterpret_cast<const uint8_t*>(json->data()), json->size())),
      key);
  defaults->synchronize();
  return {};
}

tl::expected<platform::Value, UserDefaultsDataStoreFetchError> UserDefaultsStore::fetchValue(
    const std::string& key) {
  const platform::Value stored = platform::UserDefaults::standard()->objectForKey(key);
  const platform::Data* data = stored.asData();
  // Only data is accepted, the form saveValue writes; a text or number under the key is reported
  // as not found.
  if (!data)
    return tl::unexpected(UserDefaultsDataStoreFetchError::dataNotFoundError(key));
  auto parsed = platform::Json::parse(
      std::string_view(reinterpret_cast<const char*>(data->bytes()), data->size()));
  if (!parsed)
    return tl::unexpected(UserDefaultsDataStoreFetchError::decodingError(key));
  return std::move(*parsed);
}

}  // namespace vantaline

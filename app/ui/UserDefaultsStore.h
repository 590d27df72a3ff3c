// UserDefaultsStore: what the app keeps in the standard user defaults besides plain settings: the
// sign-in flag, the stored e-mail address and its one-time conversion to the encoded form, and a
// typed store that keeps a value encodable to JSON as JSON data under a key. The last-sync times
// are in ui/LastSyncTimestamp.h. Every operation may be called from any thread.
#pragma once

#include <optional>
#include <string>

#include <tl/expected.hpp>

#include "base/Decodable.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

// The typed store's failures, each with its message.
struct UserDefaultsDataStoreFetchError {
  enum class Kind { decodingError, encodingError, dataNotFoundError };
  Kind kind;
  std::string message;

  // "Error decoding value for key: <key>".
  static UserDefaultsDataStoreFetchError decodingError(const std::string& key);
  // "Error encoding value for key: <key>".
  static UserDefaultsDataStoreFetchError encodingError(const std::string& key);
  // "The data you are looking for key:<key> are not found".
  static UserDefaultsDataStoreFetchError dataNotFoundError(const std::string& key);
};

class UserDefaultsStore {
 public:
  // The Bool of "isUserLoggedIn" (written by sign-in and sign-out); false when missing. Observed
  // through UserDefaults::addObserver under that key.
  static bool isUserLoggedIn();
  // The text under "emailAddress", as stored.
  static std::optional<std::string> userEmail();
  // A stored address that is still plain ("name@host.tld") is stored again, lower-cased and
  // encoded, through storeUserEmail; the encoded form is left alone.
  static void encodeStoredEmailIfPlain();

  // Stores the value's JSON under the key and synchronises; a value without a JSON form stores
  // nothing and fails with encodingError.
  template <class T>
  static tl::expected<void, UserDefaultsDataStoreFetchError> save(const T& value,
                                                                  const std::string& key) {
    return saveValue(decoding::Encode<T>::to(value), key);
  }
  // The value saved under the key: dataNotFoundError when nothing, or no data, is stored there;
  // decodingError when the data does not decode as T.
  template <class T>
  static tl::expected<T, UserDefaultsDataStoreFetchError> fetch(const std::string& key) {
    auto stored = fetchValue(key);
    if (!stored)
      return tl::unexpected(stored.error());
    auto decoded = decoding::Decode<T>::from(*stored);
    if (!decoded)
      return tl::unexpected(UserDefaultsDataStoreFetchError::decodingError(key));
    return std::move(*decoded);
  }

 private:
  static tl::expected<void, UserDefaultsDataStoreFetchError> saveValue(const platform::Value& value,
                                                                       const std::string& key);
  static tl::expected<platform::Value, UserDefaultsDataStoreFetchError> fetchValue(
      const std::string& key);
};

}  // namespace vantaline

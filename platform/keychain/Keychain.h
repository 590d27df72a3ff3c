// Keychain: small secrets (tokens, salts) kept across launches, by service and account.
// The items live in one file in the sandbox, Library/Keychain/Items, readable only by the user
// (mode 0600 in a folder of mode 0700). The file is encrypted and authenticated with AES-256-GCM
// under a 32-byte key kept in a separate file of mode 0600 beside it (Library/Keychain/Key), made
// from the secure random generator the first time an item is stored. Every change rewrites the
// items file atomically, so a crash leaves the previous items or the new ones, never a torn file.
// A store that cannot be read back (a lost or altered key, a damaged items file) is kept aside as
// "<name>.damaged" with a warning in the log and the keychain starts empty; it is never read as
// something else. Several changes made with one update() land together or not at all.
// All members may be called from any thread; the folder follows Sandbox::library() at each call.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace platform {

inline constexpr const char* KeychainErrorDomain = "PlatformKeychainErrorDomain";

enum class KeychainErrorCode : int64_t {
  WriteFailed = 1,    // the items or the key could not be written
  EncodingFailed = 2  // the items could not be encoded or sealed
};

class Keychain {
 public:
  // One change of an update: a value stores the item, nullopt removes it.
  struct Change {
    std::string account;
    std::optional<Data> value;
  };

  // The stored item, or nullopt when there is none (or the store cannot be read).
  static std::optional<Data> data(std::string_view service, std::string_view account);
  // The stored item read as UTF-8 text.
  static std::optional<std::string> string(std::string_view service, std::string_view account);

  // Stores (or replaces) one item.
  static Result<void> set(const Data& value, std::string_view service, std::string_view account);
  static Result<void> setString(std::string_view value,
                                std::string_view service,
                                std::string_view account);
  // Removes one item; removing an item that is not there succeeds.
  static Result<void> remove(std::string_view service, std::string_view account);
  // Applies several changes of one service in a single write.
  static Result<void> update(std::string_view service, const std::vector<Change>& changes);
};

}  // namespace platform

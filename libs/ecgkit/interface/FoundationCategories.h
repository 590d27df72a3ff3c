// Small helpers the kit adds to the platform's classes: objects archived into the standard user
// defaults (as property lists of their coding keys), unsigned integers kept in user defaults, list
// mapping and filtering, ISO 8601 date text, deep copies of dictionaries, and work sent to the
// main queue.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace platform {
class UserDefaults;
}

namespace ritmova {

class UserDefaultsCustomObject {
 public:
  // Stores the archive (an object's coding keys and values) in the standard user defaults under
  // the key, as property-list data; false when the archive has no property-list form.
  static bool kvq_saveCustomObject(const platform::Value& archive, std::string_view key);
  // The archive stored under the key; absent when none is or it cannot be read.
  static platform::Value kvq_loadCustomObjectWithKey(std::string_view key);
};

class UserDefaultsUnsignedInteger {
 public:
  static void setUnsignedInteger(platform::UserDefaults& defaults,
                                 uint64_t value,
                                 std::string_view key);
  // The stored number as unsigned; 9223372036854775807 when nothing or no number is stored.
  static uint64_t unsignedIntegerForKey(const platform::UserDefaults& defaults,
                                        std::string_view key);
};

class ZQMapping {
 public:
  // The results of `transform` in order, unset results left out.
  template <typename T, typename Transform>
  static auto map(const std::vector<T>& items, Transform transform) {
    using Result = typename std::invoke_result_t<Transform, const T&>::value_type;
    std::vector<Result> out;
    for (const T& item : items) {
      if (auto mapped = transform(item))
        out.push_back(std::move(*mapped));
    }
    return out;
  }
  // The items for which `keep` is true, in order.
  template <typename T, typename Keep>
  static std::vector<T> filter(const std::vector<T>& items, Keep keep) {
    std::vector<T> out;
    for (const T& item : items) {
      if (keep(item))
        out.push_back(item);
    }
    return out;
  }
};

class DateISO8601 {
 public:
  // The date in ISO 8601 with the offset of the local time zone ("2024-03-01T09:30:00+01:00").
  static std::string ISO8601FromDate(platform::Date date);
};

class DictionaryDeepCopy {
 public:
  // The dictionary archived and read back; nullopt when it has no property-list form.
  static std::optional<platform::Dictionary> zq_deepCopy(const platform::Dictionary& dictionary);
};

class ThreadKVQUtils {
 public:
  // Queues the block on the main queue, also when called on the main thread.
  static void kvq_runInMainThread(std::function<void()> block);
};

}  // namespace ritmova

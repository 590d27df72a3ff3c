/*
 * Passes values through property lists, the user defaults, a date formatter and the main queue.
 * Saved objects and deep copies take the same route, serialized to XML property-list data and
 * parsed back, so both work just for content a property list can hold. The date formatter is the
 * one piece of state kept between calls, shared by all threads behind a mutex.
 */
#include "interface/FoundationCategories.h"

#include <limits>
#include <mutex>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"

namespace ritmova {

bool UserDefaultsCustomObject::kvq_saveCustomObject(const platform::Value& archive,
                                                    std::string_view key) {
  // Serializing comes first, so an archive that fails here leaves the value already stored under
  // the key untouched.
  const auto data = platform::PropertyList::serializeXML(archive);
  if (!data)
    return false;
  return platform::UserDefaults::standard()->setObject(platform::Value(*data), key);
}

platform::Value UserDefaultsCustomObject::kvq_loadCustomObjectWithKey(std::string_view key) {
  const auto data = platform::UserDefaults::standard()->dataForKey(key);
  if (!data)
    return platform::Value();
  auto archive = platform::PropertyList::parse(*data);
  return archive ? *archive : platform::Value();
}

void UserDefaultsUnsignedInteger::setUnsignedInteger(platform::UserDefaults& defaults,
                                                     uint64_t value,
                                                     std::string_view key) {
  defaults.setObject(platform::Value(value), key);
}

uint64_t UserDefaultsUnsignedInteger::unsignedIntegerForKey(const platform::UserDefaults& defaults,
                                                            std::string_view key) {
  const platform::Value stored = defaults.objectForKey(key);
  // A stored 0 comes back as 0, which is why a missing entry answers the largest signed value
  // instead.
  if (!stored.isNumber())
    return static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  return stored.unsignedIntegerValue();
}

std::string DateISO8601::ISO8601FromDate(platform::Date date) {
  static platform::DateFormatter* formatter = [] {
    auto* created = new platform::DateFormatter;
    // The fixed locale keeps the user's regional settings, such as a 12-hour clock, from altering
    // the pattern.
    created->setLocale(platform::Locale("en_US_POSIX"));
    created->setDateFormat("yyyy-MM-dd'T'HH:mm:ssZZZZZ");
    return created;
  }();
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  // Set on each call so that a change of the device's time zone is followed. The lock covers this
  // line and the formatting, since both use the shared formatter.
  formatter->setTimeZone(platform::TimeZone::current());
  return formatter->string(date);
}

std::optional<platform::Dictionary> DictionaryDeepCopy::zq_deepCopy(
    const platform::Dictionary& dictionary) {
  const auto data = platform::PropertyList::serializeXML(platform::Value(dictionary));
  if (!data)
    return std::nullopt;
  const auto copied = platform::PropertyList::parse(*data);
  if (!copied || !copied->isDictionary())
    return std::nullopt;
  return *copied->asDictionary();
}

// Returns without waiting for the block, so whatever the block captures must still be valid when
// it runs later.
void ThreadKVQUtils::kvq_runInMainThread(std::function<void()> block) {
  platform::DispatchQueue::main()->async(std::move(block));
}

}  // namespace ritmova

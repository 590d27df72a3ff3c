// UserDefaults: small settings kept across launches, by key.
// The standard suite belongs to the app; named suites are separate stores. Each suite is an XML
// property list, Library/Preferences/<name>.plist in the sandbox, so dates, data, integers, reals
// and bools keep their kind. Every change is written at once and atomically: a crash leaves the
// previous file or the new one, never a torn one. A written change survives the app's end at any
// point; the flush to the disk (against a loss of power) comes once per burst of changes, on a
// background queue at most once a second, as the database's commits reach the disk at its
// checkpoints.
// Values registered with registerDefaults are read when nothing is stored under a key and are never
// written. A file that cannot be read as a property list is kept aside as "<name>.plist.corrupt"
// and the suite starts empty. Observers of one key are called on the thread that made the change,
// after it was written, and only when the value really changed. All members may be called from any
// thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dispatch/DispatchTime.h"
#include "platform/foundation/Value.h"

namespace platform {

class UserDefaults : public std::enable_shared_from_this<UserDefaults> {
 public:
  using ObserverToken = uint64_t;
  using Observer = std::function<void(const Value& oldValue, const Value& newValue)>;

  // The app's own suite, named after the bundle identifier.
  static std::shared_ptr<UserDefaults> standard();
  // A named suite, one instance per name; the standard suite's name answers the standard suite.
  // A name that is empty or holds "/", ".." or NUL cannot be a file name: nullptr.
  static std::shared_ptr<UserDefaults> suite(std::string_view name);

  const std::string& suiteName() const { return name_; }

  // The stored value, else the registered one, else absent.
  Value objectForKey(std::string_view key) const;
  // A string, or a number's text; nullopt for anything else.
  std::optional<std::string> stringForKey(std::string_view key) const;
  // Numbers and strings read as the value's own reads do; anything else reads as false / 0.
  bool boolForKey(std::string_view key) const;
  int64_t integerForKey(std::string_view key) const;
  double doubleForKey(std::string_view key) const;
  std::optional<Data> dataForKey(std::string_view key) const;
  std::optional<Array> arrayForKey(std::string_view key) const;
  std::optional<Dictionary> dictionaryForKey(std::string_view key) const;

  // Stores value under key and writes the suite; an absent value removes the key. A value with
  // no property-list form (the null object, an object, an absent array element) is refused:
  // nothing changes and the answer is false.
  bool setObject(const Value& value, std::string_view key);
  void setBool(bool value, std::string_view key) { setObject(Value(value), key); }
  void setInteger(int64_t value, std::string_view key) { setObject(Value(value), key); }
  void setDouble(double value, std::string_view key) { setObject(Value(value), key); }
  void removeObjectForKey(std::string_view key) { setObject(Value(), key); }

  // Values read when nothing is stored; later registrations win. Never written to the file.
  void registerDefaults(const Dictionary& defaults);
  // Registered values overlaid with stored ones.
  Dictionary dictionaryRepresentation() const;

  ObserverToken addObserver(std::string key, Observer observer);
  void removeObserver(ObserverToken token);

  // Changes are written as they are made; this retries a write that failed earlier and answers
  // whether the file holds every change.
  bool synchronize();

 private:
  UserDefaults(std::string name, std::filesystem::path path);
  void load();
  Value lockedObject(std::string_view key) const;
  // Writes the serialised values to the file; false (logged) when the write fails.
  bool lockedWrite(const Data& xml);
  // Flushes the file written last to the disk (the background half of a write).
  void syncWrittenFile();
  void notify(const std::string& key, const Value& oldValue, const Value& newValue);

  const std::string name_;
  const std::filesystem::path path_;
  mutable std::mutex mutex_;
  Dictionary values_;
  Dictionary registered_;
  bool dirty_ = false;
  // Written since the last flush to the disk; a flush is on its way.
  bool unsynced_ = false;
  bool syncScheduled_ = false;
  DispatchTime lastSync_{};
  static constexpr double kSyncInterval = 1.0;
  ObserverToken nextToken_ = 1;
  std::map<ObserverToken, std::pair<std::string, std::shared_ptr<Observer>>> observers_;
};

}  // namespace platform

#include "platform/foundation/UserDefaults.h"

#include <cerrno>
#include <tuple>
#include <utility>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/Reset.h"

namespace platform {

namespace {

// The app's bundle identifier names the standard suite.
constexpr const char* kStandardSuiteName = "com.vantaline.app";

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<UserDefaults>, std::less<>> suites;
};

Registry& registry() {
  static Registry* r = [] {
    auto* created = new Registry();
    testing::registerReset("platform::UserDefaults", [created] {
      std::map<std::string, std::shared_ptr<UserDefaults>, std::less<>> dropped;
      std::lock_guard lock(created->mutex);
      dropped.swap(created->suites);
    });
    return created;
  }();
  return *r;
}

const Logger& logger() {
  static const Logger* l = new Logger("[UserDefaults]");
  return *l;
}

bool isValidSuiteName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// A change is real when the kind or the content differs (1 and true are equal numbers, but
// storing one over the other still changes what the key holds).
bool sameValue(const Value& a, const Value& b) {
  return a.kind() == b.kind() && a == b;
}

// A free name beside path for a file kept aside: "<file>.corrupt", then "<file>.corrupt.2", ...
fs::path asideName(const fs::path& path) {
  fs::path aside = path;
  aside += ".corrupt";
  for (int n = 2; files::exists(aside); ++n) {
    aside = path;
    aside += ".corrupt." + std::to_string(n);
  }
  return aside;
}

}  // namespace

std::shared_ptr<UserDefaults> UserDefaults::standard() {
  return suite(kStandardSuiteName);
}

std::shared_ptr<UserDefaults> UserDefaults::suite(std::string_view name) {
  if (!isValidSuiteName(name))
    return nullptr;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (auto it = r.suites.find(name); it != r.suites.end())
    return it->second;
  std::string fileName = std::string(name) + ".plist";
  std::shared_ptr<UserDefaults> created(
      new UserDefaults(std::string(name), Sandbox::library() / "Preferences" / fileName));
  created->load();
  r.suites.emplace(std::string(name), created);
  return created;
}

UserDefaults::UserDefaults(std::string name, std::filesystem::path path)
    : name_(std::move(name)), path_(std::move(path)) {}

void UserDefaults::load() {
  std::lock_guard lock(mutex_);
  auto data = files::readFile(path_);
  if (!data) {
    if (data.error().code() != ENOENT)
      logger().warning("cannot read " + path_.string() + " (errno " +
                       std::to_string(data.error().code()) + ")");
    else
      return;
  } else {
    auto parsed = PropertyList::parse(*data);
    if (parsed && parsed->isDictionary()) {
      values_ = *parsed->asDictionary();
      return;
    }
  }
  // Unreadable or not a dictionary of settings: keep the file for inspection, start empty. The
  // parser's message is not logged, since it may quote stored values.
  fs::path aside = asideName(path_);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec)
    logger().error(path_.string() +
                   " is not a valid settings file and cannot be moved aside: " + ec.message());
  else
    logger().warning(path_.string() + " is not a valid settings file; kept as " + aside.string());
}

Value UserDefaults::lockedObject(std::string_view key) const {
  if (const Value* v = values_.find(key))
    return *v;
  return registered_.get(key);
}

Value UserDefaults::objectForKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return lockedObject(key);
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
  Value v = objectForKey(key);
  if (v.isString() || v.isNumber())
    return v.stringValue();
  return std::nullopt;
}

bool UserDefaults::boolForKey(std::string_view key) const {
  return objectForKey(key).boolValue();
}

int64_t UserDefaults::integerForKey(std::string_view key) const {
  return objectForKey(key).integerValue();
}

double UserDefaults::doubleForKey(std::string_view key) const {
  return objectForKey(key).doubleValue();
}

std::optional<Data> UserDefaults::dataForKey(std::string_view key) const {
  Value v = objectForKey(key);
  if (const Data* d = v.asData())
    return *d;
  return std::nullopt;
}

std::optional<Array> UserDefaults::arrayForKey(std::string_view key) const {
  Value v = objectForKey(key);
  if (const Array* a = v.asArray())
    return *a;
  return std::nullopt;
}

std::optional<Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const {
  Value v = objectForKey(key);
  if (const Dictionary* d = v.asDictionary())
    return *d;
  return std::nullopt;
}

bool UserDefaults::setObject(const Value& value, std::string_view key) {
  Value oldValue;
  Value newValue;
  {
    std::lock_guard lock(mutex_);
    Dictionary next = values_;
    next.set(key, value);
    // Serialising first also checks that the value has a property-list form.
    auto xml = PropertyList::serializeXML(Value(next));
    if (!xml) {
      logger().error("refused a value without property-list form for a key in " + name_);
      return false;
    }
    oldValue = lockedObject(key);
    values_ = std::move(next);
    newValue = lockedObject(key);
    // A failed write keeps the change in memory; synchronize() tries again.
    lockedWrite(*xml);
  }
  if (!sameValue(oldValue, newValue))
    notify(std::string(key), oldValue, newValue);
  return true;
}

bool UserDefaults::lockedWrite(const Data& xml) {
  auto written = files::writeFileAtomically(path_, xml);
  dirty_ = !written;
  if (!written)
    logger().error("cannot write " + path_.string() + ": " +
                   written.error().localizedDescription());
  return bool(written);
}

bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  if (!dirty_)
    return true;
  // values_ only ever holds values that were serialised once already.
  auto xml = PropertyList::serializeXML(Value(values_));
  return xml && lockedWrite(*xml);
}

void UserDefaults::registerDefaults(const Dictionary& defaults) {
  std::vector<std::tuple<std::string, Value, Value>> changes;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults) {
      Value before = lockedObject(key);
      registered_.set(key, value);
      Value after = lockedObject(key);
      if (!sameValue(before, after))
        changes.emplace_back(key, std::move(before), std::move(after));
    }
  }
  for (const auto& [key, before, after] : changes)
    notify(key, before, after);
}

Dictionary UserDefaults::dictionaryRepresentation() const {
  std::lock_guard lock(mutex_);
  Dictionary out = registered_;
  out.merge(values_);
  return out;
}

UserDefaults::ObserverToken UserDefaults::addObserver(std::string key, Observer observer) {
  std::lock_guard lock(mutex_);
  ObserverToken token = nextToken_++;
  observers_.emplace(
      token, std::make_pair(std::move(key), std::make_shared<Observer>(std::move(observer))));
  return token;
}

void UserDefaults::removeObserver(ObserverToken token) {
  std::lock_guard lock(mutex_);
  observers_.erase(token);
}

void UserDefaults::notify(const std::string& key, const Value& oldValue, const Value& newValue) {
  std::vector<std::shared_ptr<Observer>> targets;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [token, entry] : observers_)
      if (entry.first == key)
        targets.push_back(entry.second);
  }
  for (const auto& observer : targets)
    (*observer)(oldValue, newValue);
}

}  // namespace platform

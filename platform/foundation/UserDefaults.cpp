#include "platform/foundation/UserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <utility>

#include "platform/dispatch/DispatchQueue.h"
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

Error fileError(int err, const fs::path& path) {
  return Error::withDescription(FileErrorDomain, err,
                                std::string(std::strerror(err)) + ": " + path.string());
}

// Replaces the file at `path` with `data` through a temporary file and a rename, so that the file
// is always whole: the old content or the new. The data is in the system's hands when this
// returns (it survives the app's end at any point); it reaches the disk with syncToDisk.
Result<void> replaceFile(const fs::path& path, const Data& data) {
  std::error_code ec;
  if (path.has_parent_path())
    fs::create_directories(path.parent_path(), ec);
  static std::atomic<uint64_t> counter{0};
  fs::path temporary = path;
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    return fail(fileError(errno, temporary));
  size_t written = 0;
  while (written < data.size()) {
    ssize_t n = ::write(fd, data.bytes() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      int err = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      return fail(fileError(err, temporary));
    }
    written += static_cast<size_t>(n);
  }
  if (::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temporary.c_str());
    return fail(fileError(err, path));
  }
  return {};
}

// Flushes the file and the folder entry naming it to the disk; false when the system refuses a
// flush. A file removed meanwhile (the suite's folder gone) has nothing left to flush.
bool syncToDisk(const fs::path& path) {
  bool synced = true;
  for (const fs::path& target : {path, path.parent_path()}) {
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      return synced;
    if (::fsync(fd) != 0)
      synced = false;
    ::close(fd);
  }
  return synced;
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
  auto written = replaceFile(path_, xml);
  dirty_ = !written;
  if (!written) {
    logger().error("cannot write " + path_.string() + ": " +
                   written.error().localizedDescription());
    return false;
  }
  // The changes of a burst reach the disk with one flush on a background queue, at most one a
  // second: a flush waits until a second after the one before.
  unsynced_ = true;
  if (!syncScheduled_) {
    syncScheduled_ = true;
    const DispatchTime due = std::max(DispatchTime::now(), lastSync_ + kSyncInterval);
    DispatchQueue::global()->asyncAfter(due, [weak = weak_from_this()] {
      if (auto defaults = weak.lock())
        defaults->syncWrittenFile();
    });
  }
  return true;
}

void UserDefaults::syncWrittenFile() {
  {
    std::lock_guard lock(mutex_);
    syncScheduled_ = false;
    if (!unsynced_)
      return;
    unsynced_ = false;
    lastSync_ = DispatchTime::now();
  }
  // A change written while this runs schedules a flush of its own.
  if (!syncToDisk(path_))
    logger().warning("cannot flush " + path_.string() + " to the disk");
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

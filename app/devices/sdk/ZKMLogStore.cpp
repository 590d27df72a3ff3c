/*
 * Turns each log line into finished text as it arrives and keeps it in a deque guarded by one
 * mutex. Readers copy the records under that lock and filter or convert the copy after releasing
 * it, so building a long result does not hold up an append.
 */
#include "devices/sdk/ZKMLogStore.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Error.h"
#include "platform/testing/Reset.h"

namespace vantaline::sdk {

// A function-local static makes the store once even when threads race for it. The object is not
// deleted, so logging late in process exit still finds it, and the reset hook empties this same
// instance, which keeps references to it valid.
ZKMLogStore& ZKMLogStore::sharedStore() {
  static ZKMLogStore* store = [] {
    auto* s = new ZKMLogStore();
    platform::testing::registerReset("vantaline.sdk.ZKMLogStore",
                                     [s] { s->removeAllLogRecords(); });
    return s;
  }();
  return *store;
}

ZKMLogStore::ZKMLogStore() : dateFormatter_(std::make_unique<platform::DateFormatter>()) {
  dateFormatter_->setLocale(platform::Locale("en_US_POSIX"));
  dateFormatter_->setTimeZone(platform::TimeZone::current());
  dateFormatter_->setDateFormat("yyyy-MM-dd HH:mm:ss.SSS");
}

void ZKMLogStore::append(ZKMLogLevel level, platform::Date timeStamp, const std::string& log) {
  std::string line = dateFormatter_->string(timeStamp) + " " + log;
  // Records stand in the order in which threads get this lock, which need not be the order of
  // their time stamps.
  std::lock_guard lock(mutex_);
  logRecords_.push_back(Record{level, std::move(line)});
  while (logRecords_.size() > maximumNumberOfLogRecords)
    logRecords_.pop_front();
}

std::vector<ZKMLogStore::Record> ZKMLogStore::copyOfRecords() const {
  std::lock_guard lock(mutex_);
  return std::vector<Record>(logRecords_.begin(), logRecords_.end());
}

size_t ZKMLogStore::numberOfLogRecords() const {
  std::lock_guard lock(mutex_);
  return logRecords_.size();
}

void ZKMLogStore::removeAllLogRecords() {
  std::lock_guard lock(mutex_);
  logRecords_.clear();
}

platform::Array ZKMLogStore::logRecords() const {
  const std::vector<Record> copy = copyOfRecords();
  platform::Array out;
  out.reserve(copy.size());
  for (const auto& r : copy)
    out.emplace_back(
        platform::Dictionary{{"level", platform::Value(static_cast<uint64_t>(r.level))},
                             {"log", platform::Value(r.log)}});
  return out;
}

std::vector<std::string> ZKMLogStore::filter(const std::vector<Record>& records,
                                             ZKMLogLevel level) {
  std::vector<std::string> out;
  for (const auto& r : records)
    if (r.level <= level)
      out.push_back(r.log);
  return out;
}

std::vector<std::string> ZKMLogStore::logRecordsWithLevel(ZKMLogLevel level) const {
  return filter(copyOfRecords(), level);
}

std::vector<std::string> ZKMLogStore::logRecordsWithLevel(ZKMLogLevel level,
                                                          size_t location,
                                                          size_t length) const {
  std::vector<Record> copy;
  {
    // The bounds check and the copy share one lock, so no append or removal can shift the records
    // between them.
    std::lock_guard lock(mutex_);
    // Subtracting avoids the overflow that location + length could have, and the first test keeps
    // the subtraction from wrapping. With 5 records, {5, 0} passes and gives nothing, while {3, 3}
    // throws because 3 > 2.
    if (location > logRecords_.size() || length > logRecords_.size() - location)
      throw platform::Exception("NSRangeException",
                                "-[ZKMLogStore logRecordsWithLevel:range:]: range {" +
                                    std::to_string(location) + ", " + std::to_string(length) +
                                    "} extends beyond bounds [0 .. " +
                                    std::to_string(logRecords_.size()) + "]");
    copy.assign(logRecords_.begin() + static_cast<std::ptrdiff_t>(location),
                logRecords_.begin() + static_cast<std::ptrdiff_t>(location + length));
  }
  // The range counts records of every level and the level is applied afterwards, so fewer than
  // length lines may come back.
  return filter(copy, level);
}

}  // namespace vantaline::sdk

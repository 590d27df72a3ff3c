// ZKMLogStore: the in-memory store of the device SDK's log lines, one for the process. Each record
// keeps its level and its line prefixed with the local time ("yyyy-MM-dd HH:mm:ss.SSS", Gregorian,
// en_US_POSIX); it keeps the newest 10,000 records, oldest first (an append beyond them drops the
// oldest), until removeAllLogRecords or the end of the process. Any thread may append and read.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/sdk/ZKMLog.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace platform {
class DateFormatter;
}

namespace vantaline::sdk {

class ZKMLogStore {
 public:
  static constexpr size_t maximumNumberOfLogRecords = 10000;

  static ZKMLogStore& sharedStore();

  // Appends "level" = level and "log" = the formatted time stamp, a blank and the line.
  void append(ZKMLogLevel level, platform::Date timeStamp, const std::string& log);
  size_t numberOfLogRecords() const;
  void removeAllLogRecords();
  // Every record as a dictionary with "level" (unsigned number) and "log" (text), oldest first.
  platform::Array logRecords() const;
  // The lines of the records at least as severe as `level` (level number not above it).
  std::vector<std::string> logRecordsWithLevel(ZKMLogLevel level) const;
  // The same over the records [location, location + length); a range beyond the records raises
  // "NSRangeException".
  std::vector<std::string> logRecordsWithLevel(ZKMLogLevel level,
                                               size_t location,
                                               size_t length) const;

 private:
  struct Record {
    ZKMLogLevel level;
    std::string log;
  };

  ZKMLogStore();
  static std::vector<std::string> filter(const std::vector<Record>& records, ZKMLogLevel level);
  std::vector<Record> copyOfRecords() const;

  std::unique_ptr<platform::DateFormatter> dateFormatter_;
  mutable std::mutex mutex_;
  std::deque<Record> logRecords_;
};

}  // namespace vantaline::sdk

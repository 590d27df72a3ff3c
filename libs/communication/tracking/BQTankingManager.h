// BQTankingManager: the telemetry buffer on the phone. A buffer belongs to one destination
// (project, dataset, table; its name is the three joined by "|") and has two stores, each a
// directory of entry files in the caches folder: the fresh store (buffer name + "|cache": records
// handed in and not yet tried) and the main store (the buffer name: records given up for now and
// leftovers of an earlier process). Each store has an entry limit kept in the settings suite
// ("TankingMaxSize|" + store; 0 when never set, and then nothing is written); a full store drops
// its oldest entry to make room. Entries are named by the milliseconds since 1970 of their
// writing; a name already taken, or not above the newest name of the store, moves on to the next
// free millisecond, so names stay unique and sort (as texts) in the order of writing. Every
// operation runs under one recursive lock for all buffers. The buffer is the one of this
// library's telemetry client (platform/telemetry/TelemetryBuffer.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"

namespace velmo {

class BQTankingManager {
 public:
  // project + "|" + dataSet + "|" + table.
  static std::string tankingFileNameWithProject(const std::string& project,
                                                const std::string& dataSet,
                                                const std::string& table);
  // The fresh store's name of a buffer.
  static std::string cacheName(const std::string& fileName);

  // Writes a new entry; nothing when the store's limit is 0. The name of the new entry, or
  // nullopt when nothing was written.
  static std::optional<std::string> insertData(const platform::Data& data,
                                               const std::string& fileName);
  static std::optional<std::string> insertDataIntoCache(const platform::Data& data,
                                                        const std::string& fileName);
  static std::optional<platform::Data> valueWithFileName(const std::string& fileName,
                                                         const std::string& key);
  static std::optional<platform::Data> valueFromCacheWithFileName(const std::string& fileName,
                                                                  const std::string& key);
  static void removeDataWithFileName(const std::string& fileName, const std::string& key);
  static void removeDataInCacheWithFileName(const std::string& fileName, const std::string& key);
  // Moves a fresh entry into the main store under a new name (the main store's limit applies).
  static void moveToTankingFromCacheWithFileName(const std::string& fileName,
                                                 const std::string& key);
  // Moves every fresh entry into the main store, oldest first.
  static void cleanCacheDataWithFileName(const std::string& fileName);
  static void clearDataWithFileName(const std::string& fileName);
  // Deletes the oldest entries until the store holds no more than its limit.
  static void removeExceededDataWithFileName(const std::string& fileName);
  static std::optional<std::string> oldestKeyWithFileName(const std::string& fileName);
  static std::optional<std::string> oldestKeyInCacheWithFileName(const std::string& fileName);
  // Entry names ascending as texts (none while the store's directory does not exist); nullopt
  // when the directory cannot be listed.
  static std::optional<std::vector<std::string>> sortedKeyListWithFileName(
      const std::string& fileName);
  static int64_t currentTankingSizeWithFileName(const std::string& fileName);
  static int64_t tankingMaxSizeWithFileName(const std::string& fileName);
  static void setTankingMaxSizeWithFileName(int64_t size, const std::string& fileName);
  // Moves the entries kept in the user-defaults suite named like the store into files of the
  // store, then removes the suite.
  static void userdefaultDataToFile(const std::string& fileName);
};

}  // namespace velmo

/*
 * Keeps telemetry entries as files, one file per entry in a folder per store, and names them by
 * the millisecond so that sorting the names puts the oldest first. A buffer has a main store and a
 * cache store, whose name is the main one plus a suffix; entries put into the cache are moved to
 * the main store later. Inserting and trimming read the store's limit from the settings suite,
 * where it is kept under the store's own name. The methods hold lock_ while they call one another,
 * so lock_ has to let the same thread lock it again.
 */
#include "platform/telemetry/TelemetryBuffer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numeric.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/telemetry/TelemetryFiles.h"

namespace platform::telemetry {

namespace {

void logBufferError(const std::string& message) {
  platform::Log::write(platform::LogLevel::Error, "", message);
}

// Eighteen digits at most keep std::stoll in range: the largest name let through is eighteen
// nines, below the int64_t limit of about 9.2 * 10^18. Empty names and names with other characters
// are refused, so newBufferEntryName can convert without an exception.
bool isAllDigitsName(const std::string& text) {
  return !text.empty() && text.size() <= 18 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The milliseconds since 1970 now, moved past the newest numeric name of the store and past any
// name already taken.
std::string newBufferEntryName(const std::string& store, const std::vector<std::string>& names) {
  double ms = std::trunc(platform::Clock::now().timeIntervalSince1970 * 1000.0);
  int64_t candidate = std::max<int64_t>(0, platform::saturatingInt64(ms));
  // A clock set back must not make a new entry look older than the stored ones. With the clock at
  // 1699999999990 and a stored name 1700000000000, the candidate becomes 1700000000001. Names with
  // a different number of digits are left out of the comparison.
  for (const auto& name : names)
    if (isAllDigitsName(name) && name.size() == std::to_string(candidate).size())
      candidate = std::max<int64_t>(candidate, std::stoll(name) + 1);
  // Also covers a name that is missing from the list: insertData passes an empty list when the
  // listing failed, and the write could then land on an existing entry.
  while (TelemetryFiles::exists(store, std::to_string(candidate)))
    ++candidate;
  return std::to_string(candidate);
}

// A failed delete is logged and goes no further; the caller gets no answer and carries on.
void deleteBufferEntry(const std::string& store, const std::string& key, const char* operation) {
  if (!TelemetryFiles::removeData(store, key))
    logBufferError(std::string("[E]") + operation + " Failed to delete the file. file:" + key);
}

}  // namespace

// The suffix is part of the cache folder's name and of the key of its limit, so a different text
// would no longer find entries and limits stored earlier.
const std::string& TelemetryBuffer::cacheSuffix() {
  static const std::string suffix = std::string(NAME_DELIMITER) + "cache";
  return suffix;
}

TelemetryBuffer::TelemetryBuffer(std::string settingsSuite)
    : settingsSuite_(std::move(settingsSuite)) {}

std::string TelemetryBuffer::tankingFileNameWithProject(const std::string& project,
                                                        const std::string& dataSet,
                                                        const std::string& table) {
  const std::string d = NAME_DELIMITER;
  return project + d + dataSet + d + table;
}

std::string TelemetryBuffer::cacheName(const std::string& fileName) {
  return fileName + cacheSuffix();
}

// Answers the name the entry was stored under, or nullopt when the store's limit is zero or less
// or the write failed. A listing that fails counts as an empty store, so the entry is still
// written.
std::optional<std::string> TelemetryBuffer::insertData(const platform::Data& data,
                                                       const std::string& fileName) {
  std::lock_guard lock(lock_);
  int64_t limit = tankingMaxSizeWithFileName(fileName);
  if (limit <= 0)
    return std::nullopt;
  auto names = sortedKeyListWithFileName(fileName).value_or(std::vector<std::string>{});
  // Makes room for one entry only. With a limit of 3 and 3 entries the oldest goes and the store
  // is back at 3 after the write; with 5 entries it stays at 5 until
  // removeExceededDataWithFileName trims it.
  if (static_cast<int64_t>(names.size()) >= limit && !names.empty()) {
    deleteBufferEntry(fileName, names.front(), "insertData");
    names.erase(names.begin());
  }
  std::string name = newBufferEntryName(fileName, names);
  if (!TelemetryFiles::writeData(fileName, name, data))
    return std::nullopt;
  return name;
}

std::optional<std::string> TelemetryBuffer::insertDataIntoCache(const platform::Data& data,
                                                                const std::string& fileName) {
  return insertData(data, cacheName(fileName));
}

std::optional<platform::Data> TelemetryBuffer::valueWithFileName(const std::string& fileName,
                                                                 const std::string& key) {
  std::lock_guard lock(lock_);
  return TelemetryFiles::readData(fileName, key);
}

std::optional<platform::Data> TelemetryBuffer::valueFromCacheWithFileName(
    const std::string& fileName,
    const std::string& key) {
  return valueWithFileName(cacheName(fileName), key);
}

void TelemetryBuffer::removeDataWithFileName(const std::string& fileName, const std::string& key) {
  if (key.empty())
    return;
  std::lock_guard lock(lock_);
  deleteBufferEntry(fileName, key, "removeDataWithFileName");
}

void TelemetryBuffer::removeDataInCacheWithFileName(const std::string& fileName,
                                                    const std::string& key) {
  removeDataWithFileName(cacheName(fileName), key);
}

// The entry gets a new name in the main store, since insertData numbers it again, and a full main
// store gives up its oldest entry for it.
void TelemetryBuffer::moveToTankingFromCacheWithFileName(const std::string& fileName,
                                                         const std::string& key) {
  std::lock_guard lock(lock_);
  // Inserting comes before removing, so a process that ends between the two leaves the entry in
  // both stores instead of in neither.
  if (auto data = valueFromCacheWithFileName(fileName, key))
    insertData(*data, fileName);
  removeDataInCacheWithFileName(fileName, key);
}

void TelemetryBuffer::cleanCacheDataWithFileName(const std::string& fileName) {
  std::lock_guard lock(lock_);
  auto names = sortedKeyListWithFileName(cacheName(fileName));
  if (!names)
    return;
  // The list is a copy, so removing cache entries does not disturb the loop. Going from oldest to
  // newest keeps their order, because each move takes a higher number than the one before.
  for (const auto& key : *names)
    moveToTankingFromCacheWithFileName(fileName, key);
}

void TelemetryBuffer::clearDataWithFileName(const std::string& fileName) {
  if (fileName.empty())
    return;
  std::lock_guard lock(lock_);
  TelemetryFiles::removeAllData(fileName);
}

void TelemetryBuffer::removeExceededDataWithFileName(const std::string& fileName) {
  std::lock_guard lock(lock_);
  int64_t limit = tankingMaxSizeWithFileName(fileName);
  auto names = sortedKeyListWithFileName(fileName);
  if (!names)
    return;
  int64_t count = static_cast<int64_t>(names->size());
  // Deletes from the oldest end until the count meets the limit: with 5 entries and a limit of 3,
  // the first two go. A negative limit works like 0 and empties the store. The count also falls
  // when a delete fails, so the loop does not try newer entries in its place.
  for (size_t i = 0; count > std::max<int64_t>(limit, 0) && i < names->size(); ++i, --count)
    deleteBufferEntry(fileName, (*names)[i], "removeExceededDataWithFileName");
}

// An empty store and a failed listing both answer nullopt here; sortedKeyListWithFileName tells
// them apart.
std::optional<std::string> TelemetryBuffer::oldestKeyWithFileName(const std::string& fileName) {
  std::lock_guard lock(lock_);
  auto names = sortedKeyListWithFileName(fileName);
  if (!names || names->empty())
    return std::nullopt;
  return names->front();
}

std::optional<std::string> TelemetryBuffer::oldestKeyInCacheWithFileName(
    const std::string& fileName) {
  return oldestKeyWithFileName(cacheName(fileName));
}

std::optional<std::vector<std::string>> TelemetryBuffer::sortedKeyListWithFileName(
    const std::string& fileName) {
  std::lock_guard lock(lock_);
  auto names = TelemetryFiles::fileList(fileName);
  if (!names) {
    // A store whose folder does not exist yet is empty: the client makes the folder at the
    // first insert of the process, and its users may trim the stores before that.
    auto folder = TelemetryFiles::path(fileName);
    if (folder && !platform::files::exists(*folder))
      return std::vector<std::string>{};
    logBufferError("[E]sortedKeyListWithFileName Failed to get the list of file paths.");
    return std::nullopt;
  }
  // A file being written carries a temporary suffix until it is renamed into place; one left by a
  // crash is no entry.
  std::erase_if(*names, [](const std::string& n) { return n.find(".tmp-") != std::string::npos; });
  // Sorting as text matches the order of the numbers only while the names have the same number of
  // digits, as millisecond times of the present do. The callers that drop or hand out the oldest
  // entry take the front of this list.
  std::sort(names->begin(), names->end());
  return names;
}

int64_t TelemetryBuffer::currentTankingSizeWithFileName(const std::string& fileName) {
  if (fileName.empty())
    return 0;
  std::lock_guard lock(lock_);
  auto names = sortedKeyListWithFileName(fileName);
  return names ? static_cast<int64_t>(names->size()) : 0;
}

int64_t TelemetryBuffer::tankingMaxSizeWithFileName(const std::string& fileName) {
  if (fileName.empty())
    return 0;
  std::lock_guard lock(lock_);
  auto suite = platform::UserDefaults::suite(settingsSuite_);
  if (!suite)
    return 0;
  // The store's name ends the key, so the main store and the cache have separate limits.
  return suite->integerForKey(std::string(KEY_TANKING_MAX_SIZE) + NAME_DELIMITER + fileName);
}

void TelemetryBuffer::setTankingMaxSizeWithFileName(int64_t size, const std::string& fileName) {
  if (fileName.empty())
    return;
  std::lock_guard lock(lock_);
  if (auto suite = platform::UserDefaults::suite(settingsSuite_))
    suite->setInteger(size, std::string(KEY_TANKING_MAX_SIZE) + NAME_DELIMITER + fileName);
}

// Moves entries kept in a user-defaults suite named like the store into files. Each keeps its key
// as its file name and is written directly, so the store's limit is not applied here.
void TelemetryBuffer::userdefaultDataToFile(const std::string& fileName) {
  if (fileName.empty())
    return;
  std::lock_guard lock(lock_);
  auto suite = platform::UserDefaults::suite(fileName);
  if (!suite)
    return;
  platform::Dictionary stored = suite->dictionaryRepresentation();
  if (stored.empty())
    return;
  // Runs over the local dictionary, so taking keys out of the suite does not affect the loop.
  // Values that are neither data nor text are passed over and keep their key.
  for (const auto& [key, value] : stored) {
    platform::Data bytes;
    if (auto data = value.asData())
      bytes = *data;
    else if (auto text = value.asString())
      bytes = platform::Data::fromString(*text);
    else
      continue;
    // The key becomes a file name, so one that does not pass the check is not written; it leaves
    // the suite all the same.
    if (TelemetryFiles::isSafeName(key))
      TelemetryFiles::writeData(fileName, key, bytes);
    suite->removeObjectForKey(key);
  }
  // The suite's file goes with its last key.
  if (auto p = platform::Sandbox::library() / "Preferences" / (fileName + ".plist");
      platform::files::exists(p))
    platform::files::remove(p);
}

}  // namespace platform::telemetry

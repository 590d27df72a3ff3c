#include "tracking/BQTankingManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numeric.h"
#include "platform/foundation/UserDefaults.h"
#include "tracking/BQFileManager.h"
#include "tracking/BQSharedPreferencesInfo.h"

namespace velmo {

namespace {

std::recursive_mutex& bufferLock() {
  static auto* lock = new std::recursive_mutex();
  return *lock;
}

std::shared_ptr<platform::UserDefaults> settingsSuiteBQTankingManager() {
  return platform::UserDefaults::suite(BQSharedPreferencesInfo::TANKING_SP_NAME());
}

void logErrorBQTankingManager(const std::string& message) {
  platform::Log::write(platform::LogLevel::Error, "", message);
}

bool allDigits(const std::string& text) {
  return !text.empty() && text.size() <= 18 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The milliseconds since 1970 now, moved past the newest numeric name of the store and past any
// name already taken.
std::string newEntryName(const std::string& store, const std::vector<std::string>& names) {
  double ms = std::trunc(platform::Clock::now().timeIntervalSince1970 * 1000.0);
  int64_t candidate = std::max<int64_t>(0, platform::saturatingInt64(ms));
  for (const auto& name : names)
    if (allDigits(name) && name.size() == std::to_string(candidate).size())
      candidate = std::max<int64_t>(candidate, std::stoll(name) + 1);
  while (BQFileManager::exists(store, std::to_string(candidate)))
    ++candidate;
  return std::to_string(candidate);
}

void deleteEntry(const std::string& store, const std::string& key, const char* operation) {
  if (!BQFileManager::removeData(store, key))
    logErrorBQTankingManager(std::string("[E]") + operation +
                             " Failed to delete the file. file:" + key);
}

}  // namespace

std::string BQTankingManager::tankingFileNameWithProject(const std::string& project,
                                                         const std::string& dataSet,
                                                         const std::string& table) {
  const std::string d = BQSharedPreferencesInfo::NAME_DELIMITER();
  return project + d + dataSet + d + table;
}

std::string BQTankingManager::cacheName(const std::string& fileName) {
  return fileName + BQSharedPreferencesInfo::TANKING_KEY_CACHE();
}

std::optional<std::string> BQTankingManager::insertData(const platform::Data& data,
                                                        const std::string& fileName) {
  std::lock_guard lock(bufferLock());
  int64_t limit = tankingMaxSizeWithFileName(fileName);
  if (limit <= 0)
    return std::nullopt;
  auto names = sortedKeyListWithFileName(fileName).value_or(std::vector<std::string>{});
  if (static_cast<int64_t>(names.size()) >= limit && !names.empty()) {
    deleteEntry(fileName, names.front(), "insertData");
    names.erase(names.begin());
  }
  std::string name = newEntryName(fileName, names);
  if (!BQFileManager::writeData(fileName, name, data))
    return std::nullopt;
  return name;
}

std::optional<std::string> BQTankingManager::insertDataIntoCache(const platform::Data& data,
                                                                 const std::string& fileName) {
  return insertData(data, cacheName(fileName));
}

std::optional<platform::Data> BQTankingManager::valueWithFileName(const std::string& fileName,
                                                                  const std::string& key) {
  std::lock_guard lock(bufferLock());
  return BQFileManager::readData(fileName, key);
}

std::optional<platform::Data> BQTankingManager::valueFromCacheWithFileName(
    const std::string& fileName,
    const std::string& key) {
  return valueWithFileName(cacheName(fileName), key);
}

void BQTankingManager::removeDataWithFileName(const std::string& fileName, const std::string& key) {
  if (key.empty())
    return;
  std::lock_guard lock(bufferLock());
  deleteEntry(fileName, key, "removeDataWithFileName");
}

void BQTankingManager::removeDataInCacheWithFileName(const std::string& fileName,
                                                     const std::string& key) {
  removeDataWithFileName(cacheName(fileName), key);
}

void BQTankingManager::moveToTankingFromCacheWithFileName(const std::string& fileName,
                                                          const std::string& key) {
  std::lock_guard lock(bufferLock());
  if (auto data = valueFromCacheWithFileName(fileName, key))
    insertData(*data, fileName);
  removeDataInCacheWithFileName(fileName, key);
}

void BQTankingManager::cleanCacheDataWithFileName(const std::string& fileName) {
  std::lock_guard lock(bufferLock());
  auto names = sortedKeyListWithFileName(cacheName(fileName));
  if (!names)
    return;
  for (const auto& key : *names)
    moveToTankingFromCacheWithFileName(fileName, key);
}

void BQTankingManager::clearDataWithFileName(const std::string& fileName) {
  if (fileName.empty())
    return;
  std::lock_guard lock(bufferLock());
  BQFileManager::removeAllData(fileName);
}

void BQTankingManager::removeExceededDataWithFileName(const std::string& fileName) {
  std::lock_guard lock(bufferLock());
  int64_t limit = tankingMaxSizeWithFileName(fileName);
  auto names = sortedKeyListWithFileName(fileName);
  if (!names)
    return;
  int64_t count = static_cast<int64_t>(names->size());
  for (size_t i = 0; count > std::max<int64_t>(limit, 0) && i < names->size(); ++i, --count)
    deleteEntry(fileName, (*names)[i], "removeExceededDataWithFileName");
}

std::optional<std::string> BQTankingManager::oldestKeyWithFileName(const std::string& fileName) {
  std::lock_guard lock(bufferLock());
  auto names = sortedKeyListWithFileName(fileName);
  if (!names || names->empty())
    return std::nullopt;
  return names->front();
}

std::optional<std::string> BQTankingManager::oldestKeyInCacheWithFileName(
    const std::string& fileName) {
  return oldestKeyWithFileName(cacheName(fileName));
}

std::optional<std::vector<std::string>> BQTankingManager::sortedKeyListWithFileName(
    const std::string& fileName) {
  std::lock_guard lock(bufferLock());
  auto names = BQFileManager::fileList(fileName);
  if (!names) {
    // A store whose folder does not exist yet is empty: the client makes the folder at the
    // first insert of the process, and the device objects trim the stores before that.
    auto folder = BQFileManager::path(fileName);
    if (folder && !platform::files::exists(*folder))
      return std::vector<std::string>{};
    logErrorBQTankingManager("[E]sortedKeyListWithFileName Failed to get the list of file paths.");
    return std::nullopt;
  }
  // A file being written carries a temporary suffix until it is renamed into place; one left by a
  // crash is no entry.
  std::erase_if(*names, [](const std::string& n) { return n.find(".tmp-") != std::string::npos; });
  std::sort(names->begin(), names->end());
  return names;
}

int64_t BQTankingManager::currentTankingSizeWithFileName(const std::string& fileName) {
  if (fileName.empty())
    return 0;
  std::lock_guard lock(bufferLock());
  auto names = sortedKeyListWithFileName(fileName);
  return names ? static_cast<int64_t>(names->size()) : 0;
}

int64_t BQTankingManager::tankingMaxSizeWithFileName(const std::string& fileName) {
  if (fileName.empty())
    return 0;
  std::lock_guard lock(bufferLock());
  auto suite = settingsSuiteBQTankingManager();
  if (!suite)
    return 0;
  return suite->integerForKey(std::string(BQSharedPreferencesInfo::KEY_TANKING_MAX_SIZE()) +
                              BQSharedPreferencesInfo::NAME_DELIMITER() + fileName);
}

void BQTankingManager::setTankingMaxSizeWithFileName(int64_t size, const std::string& fileName) {
  if (fileName.empty())
    return;
  std::lock_guard lock(bufferLock());
  if (auto suite = settingsSuiteBQTankingManager())
    suite->setInteger(size, std::string(BQSharedPreferencesInfo::KEY_TANKING_MAX_SIZE()) +
                                BQSharedPreferencesInfo::NAME_DELIMITER() + fileName);
}

void BQTankingManager::userdefaultDataToFile(const std::string& fileName) {
  if (fileName.empty())
    return;
  std::lock_guard lock(bufferLock());
  auto suite = platform::UserDefaults::suite(fileName);
  if (!suite)
    return;
  platform::Dictionary stored = suite->dictionaryRepresentation();
  if (stored.empty())
    return;
  for (const auto& [key, value] : stored) {
    platform::Data bytes;
    if (auto data = value.asData())
      bytes = *data;
    else if (auto text = value.asString())
      bytes = platform::Data::fromString(*text);
    else
      continue;
    if (BQFileManager::isSafeName(key))
      BQFileManager::writeData(fileName, key, bytes);
    suite->removeObjectForKey(key);
  }
  // The suite's file goes with its last key.
  if (auto p = platform::Sandbox::library() / "Preferences" / (fileName + ".plist");
      platform::files::exists(p))
    platform::files::remove(p);
}

}  // namespace velmo

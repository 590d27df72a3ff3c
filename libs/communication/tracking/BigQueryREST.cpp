#include "tracking/BigQueryREST.h"

#include <map>
#include <mutex>
#include <string_view>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "tracking/BQDeviceInfoGenerator.h"
#include "tracking/BQFileManager.h"
#include "tracking/BQInsertRunnable.h"
#include "tracking/BQRequestFormatter.h"
#include "tracking/BQSharedPreferencesInfo.h"
#include "tracking/BQTankingManager.h"

namespace velmo {

namespace {

struct Client {
  std::recursive_mutex lock;
  std::map<std::string, std::shared_ptr<platform::DispatchQueue>> queues;
};

std::vector<std::shared_ptr<platform::DispatchQueue>> allQueues(Client& c) {
  std::lock_guard guard(c.lock);
  std::vector<std::shared_ptr<platform::DispatchQueue>> out;
  for (const auto& [name, queue] : c.queues)
    out.push_back(queue);
  return out;
}

Client& client() {
  static Client* c = [] {
    auto* created = new Client();
    platform::testing::registerReset("velmo.BigQueryREST", [created] {
      for (const auto& queue : allQueues(*created))
        queue->sync([] {});
      std::lock_guard guard(created->lock);
      created->queues.clear();
    });
    return created;
  }();
  return *c;
}

void logMessage(platform::LogLevel level, const std::string& message) {
  platform::Log::write(level, "", message);
}

std::shared_ptr<platform::UserDefaults> settingsSuiteBigQueryREST() {
  return platform::UserDefaults::suite(BQSharedPreferencesInfo::CONST_SP_NAME());
}

// A name that makes one part of a buffer's directory name.
bool isSafeNamePart(const std::string& name) {
  return name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::string BigQueryREST::uuid() {
  std::lock_guard guard(client().lock);
  auto suite = settingsSuiteBigQueryREST();
  if (!suite)
    return platform::UUID().uuidString();
  if (auto stored = suite->stringForKey(BQSharedPreferencesInfo::KEY_UUID()))
    return *stored;
  std::string made = platform::UUID().uuidString();
  suite->setObject(platform::Value(made), BQSharedPreferencesInfo::KEY_UUID());
  return made;
}

bool BigQueryREST::insertRecord(const std::string& project,
                                const std::string& dataSet,
                                const std::string& table,
                                const std::shared_ptr<BQRecord>& record,
                                const std::shared_ptr<BQInsertCallback>& insertCallback,
                                const std::optional<std::string>& userId,
                                const std::optional<std::string>& password) {
  Client& c = client();
  std::lock_guard guard(c.lock);
  if (!record) {
    logMessage(platform::LogLevel::Error, "[E]requestJsonWithRecord#1 invalid parameter : record");
    return false;
  }
  if (project.empty() || !userId || userId->empty() || !password || password->empty()) {
    logMessage(platform::LogLevel::Info,
               "insertRecord: telemetry is not configured; nothing is sent");
    return false;
  }
  if (!isSafeNamePart(project) || !isSafeNamePart(dataSet) || !isSafeNamePart(table) ||
      dataSet.empty() || table.empty()) {
    logMessage(platform::LogLevel::Error, "[E]insertRecord#1 invalid parameter : name");
    return false;
  }

  BQDeviceInfoGenerator::addCommonInfoToRecord(record);
  platform::Value json = BQRequestFormatter::requestJsonWithRecord(record);
  auto text = platform::Json::serialize(json);
  if (!text) {
    logMessage(platform::LogLevel::Error, "[E]insertRecord#4 invalid parameter : json format");
    return false;
  }

  std::string name = BQTankingManager::tankingFileNameWithProject(project, dataSet, table);
  std::shared_ptr<platform::DispatchQueue>& queue = c.queues[name];
  if (!queue) {
    queue = platform::DispatchQueue::create("com.velmohealthcare.VelmoCommunicationLib.bigQuery." +
                                            name);
    std::string cache = BQTankingManager::cacheName(name);
    BQFileManager::createDirectory(name);
    BQFileManager::createDirectory(cache);
    BQTankingManager::userdefaultDataToFile(name);
    BQTankingManager::userdefaultDataToFile(cache);
    BQTankingManager::cleanCacheDataWithFileName(name);
  }
  BQTankingManager::insertDataIntoCache(platform::Data::fromString(*text), name);

  auto runnable =
      std::make_shared<BQInsertRunnable>(project, dataSet, table, insertCallback, userId, password);
  // The scheduled work keeps the callback until its worker ends; the worker holds it weakly.
  queue->async([runnable, insertCallback] { runnable->run(); });
  return true;
}

void BigQueryREST::setTrackingURL(const std::optional<std::string>& url) {
  std::lock_guard guard(client().lock);
  if (auto suite = settingsSuiteBigQueryREST()) {
    if (url)
      suite->setObject(platform::Value(*url), BQSharedPreferencesInfo::TRACKING_KEY_URL());
    else
      suite->removeObjectForKey(BQSharedPreferencesInfo::TRACKING_KEY_URL());
  }
}

void BigQueryREST::setTankingMaxSize(int64_t size,
                                     const std::string& project,
                                     const std::string& dataSet,
                                     const std::string& table) {
  if (size < 0)
    return;
  std::lock_guard guard(client().lock);
  std::string name = BQTankingManager::tankingFileNameWithProject(project, dataSet, table);
  std::string cache = BQTankingManager::cacheName(name);
  BQTankingManager::setTankingMaxSizeWithFileName(size, name);
  BQTankingManager::setTankingMaxSizeWithFileName(size > INT64_MAX - 10 ? size : size + 10, cache);
  BQTankingManager::removeExceededDataWithFileName(name);
  BQTankingManager::removeExceededDataWithFileName(cache);
}

int64_t BigQueryREST::tankingNum(const std::string& project,
                                 const std::string& dataSet,
                                 const std::string& table) {
  return BQTankingManager::currentTankingSizeWithFileName(
      BQTankingManager::tankingFileNameWithProject(project, dataSet, table));
}

void BigQueryREST::clearTanking(const std::string& project,
                                const std::string& dataSet,
                                const std::string& table) {
  std::lock_guard guard(client().lock);
  std::string name = BQTankingManager::tankingFileNameWithProject(project, dataSet, table);
  BQTankingManager::clearDataWithFileName(name);
  BQTankingManager::clearDataWithFileName(BQTankingManager::cacheName(name));
}

void BigQueryREST::waitForWorkers() {
  for (const auto& queue : allQueues(client()))
    queue->sync([] {});
}

}  // namespace velmo

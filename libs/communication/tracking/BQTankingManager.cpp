#include "tracking/BQTankingManager.h"

#include "platform/telemetry/TelemetryBuffer.h"
#include "platform/telemetry/TelemetryClient.h"
#include "tracking/BigQueryREST.h"

namespace velmo {

std::string BQTankingManager::tankingFileNameWithProject(const std::string& project,
                                                         const std::string& dataSet,
                                                         const std::string& table) {
  return platform::telemetry::TelemetryBuffer::tankingFileNameWithProject(project, dataSet, table);
}

std::string BQTankingManager::cacheName(const std::string& fileName) {
  return platform::telemetry::TelemetryBuffer::cacheName(fileName);
}

std::optional<std::string> BQTankingManager::insertData(const platform::Data& data,
                                                        const std::string& fileName) {
  return BigQueryREST::client().buffer().insertData(data, fileName);
}

std::optional<std::string> BQTankingManager::insertDataIntoCache(const platform::Data& data,
                                                                 const std::string& fileName) {
  return BigQueryREST::client().buffer().insertDataIntoCache(data, fileName);
}

std::optional<platform::Data> BQTankingManager::valueWithFileName(const std::string& fileName,
                                                                  const std::string& key) {
  return BigQueryREST::client().buffer().valueWithFileName(fileName, key);
}

std::optional<platform::Data> BQTankingManager::valueFromCacheWithFileName(
    const std::string& fileName,
    const std::string& key) {
  return BigQueryREST::client().buffer().valueFromCacheWithFileName(fileName, key);
}

void BQTankingManager::removeDataWithFileName(const std::string& fileName, const std::string& key) {
  BigQueryREST::client().buffer().removeDataWithFileName(fileName, key);
}

void BQTankingManager::removeDataInCacheWithFileName(const std::string& fileName,
                                                     const std::string& key) {
  BigQueryREST::client().buffer().removeDataInCacheWithFileName(fileName, key);
}

void BQTankingManager::moveToTankingFromCacheWithFileName(const std::string& fileName,
                                                          const std::string& key) {
  BigQueryREST::client().buffer().moveToTankingFromCacheWithFileName(fileName, key);
}

void BQTankingManager::cleanCacheDataWithFileName(const std::string& fileName) {
  BigQueryREST::client().buffer().cleanCacheDataWithFileName(fileName);
}

void BQTankingManager::clearDataWithFileName(const std::string& fileName) {
  BigQueryREST::client().buffer().clearDataWithFileName(fileName);
}

void BQTankingManager::removeExceededDataWithFileName(const std::string& fileName) {
  BigQueryREST::client().buffer().removeExceededDataWithFileName(fileName);
}

std::optional<std::string> BQTankingManager::oldestKeyWithFileName(const std::string& fileName) {
  return BigQueryREST::client().buffer().oldestKeyWithFileName(fileName);
}

std::optional<std::string> BQTankingManager::oldestKeyInCacheWithFileName(
    const std::string& fileName) {
  return BigQueryREST::client().buffer().oldestKeyInCacheWithFileName(fileName);
}

std::optional<std::vector<std::string>> BQTankingManager::sortedKeyListWithFileName(
    const std::string& fileName) {
  return BigQueryREST::client().buffer().sortedKeyListWithFileName(fileName);
}

int64_t BQTankingManager::currentTankingSizeWithFileName(const std::string& fileName) {
  return BigQueryREST::client().buffer().currentTankingSizeWithFileName(fileName);
}

int64_t BQTankingManager::tankingMaxSizeWithFileName(const std::string& fileName) {
  return BigQueryREST::client().buffer().tankingMaxSizeWithFileName(fileName);
}

void BQTankingManager::setTankingMaxSizeWithFileName(int64_t size, const std::string& fileName) {
  BigQueryREST::client().buffer().setTankingMaxSizeWithFileName(size, fileName);
}

void BQTankingManager::userdefaultDataToFile(const std::string& fileName) {
  BigQueryREST::client().buffer().userdefaultDataToFile(fileName);
}

}  // namespace velmo

#include "migration/TDGlobalFileManager.h"

#include <system_error>

#include "platform/foundation/Files.h"

namespace vantaline {

std::filesystem::path TDGlobalFileManager::vitalDatabasePath() {
  return platform::Sandbox::documents() / vitalDatabaseName;
}

std::filesystem::path TDGlobalFileManager::deviceDatabasePath() {
  return platform::Sandbox::documents() / deviceDatabaseName;
}

bool TDGlobalFileManager::databasesExist() {
  std::error_code error;
  return std::filesystem::is_regular_file(vitalDatabasePath(), error) &&
         std::filesystem::is_regular_file(deviceDatabasePath(), error);
}

void TDGlobalFileManager::removeDatabases() {
  std::error_code error;
  std::filesystem::remove(vitalDatabasePath(), error);
  std::filesystem::remove(deviceDatabasePath(), error);
}

}  // namespace vantaline

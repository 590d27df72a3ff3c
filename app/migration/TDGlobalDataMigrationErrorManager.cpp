#include "migration/TDGlobalDataMigrationErrorManager.h"

#include "base/UrlSchemeInterface.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

TDGlobalDataMigrationErrorManager& TDGlobalDataMigrationErrorManager::shared() {
  static TDGlobalDataMigrationErrorManager* instance = new TDGlobalDataMigrationErrorManager();
  return *instance;
}

void TDGlobalDataMigrationErrorManager::clearVitalCopyProgress() {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key :
       {"tdGlobalCurrentCopyingVital", "tdGlobalNumberOfRecordsSavedForCurrentVital",
        "tdGlobalTotalNumberOfVitalDataSaved"})
    defaults->removeObjectForKey(key);
  defaults->synchronize();
}

bool TDGlobalDataMigrationErrorManager::isSuccessResult(const std::string& url) {
  return LinkURL::parse(url).queryItem("result") == "0";
}

bool TDGlobalDataMigrationErrorManager::isResultMinus106(const std::string& url) {
  return LinkURL::parse(url).queryItem("result") == "-106";
}

}  // namespace vantaline

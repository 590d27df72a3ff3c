#include "analytics/LogManager.h"
#include "migration/TDGlobalMigrationManager.h"
#include "shell/UrlSchemeInterface.h"

namespace vantaline {

void TDGlobalMigrationManager::handleMigrationCallback(const std::string& url) {
  LogManager::addLog("", "Migration callback received: " + LinkURL::parse(url).withoutQuery());
}

}  // namespace vantaline

/*
 * Logs that a migration callback arrived, leaving out the URL's query, and changes neither status
 * nor screen.
 */
#include "base/UrlSchemeInterface.h"
#include "logging/LogManager.h"
#include "migration/TDGlobalMigrationManager.h"

namespace vantaline {

void TDGlobalMigrationManager::handleMigrationCallback(const std::string& url) {
  LogManager::addLog("", "Migration callback received: " + LinkURL::parse(url).withoutQuery());
}

}  // namespace vantaline

#include "migration/TDMigrationUrlScheme.h"

#include <algorithm>

#include "migration/TDGlobalMigrationManager.h"

namespace vantaline {

bool TDMigrationUrlScheme::canHandle() const {
  const LinkURL link = LinkURL::parse(url_);
  if (!link.host)
    return false;
  return std::find(host.begin(), host.end(), *link.host) != host.end();
}

void TDMigrationUrlScheme::navigate() {
  TDGlobalMigrationManager::handleMigrationCallback(url_);
}

}  // namespace vantaline

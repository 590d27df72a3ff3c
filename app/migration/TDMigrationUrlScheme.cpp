#include "migration/TDMigrationUrlScheme.h"

#include <algorithm>

#include "migration/TDGlobalMigrationManager.h"

namespace vantaline {

bool TDMigrationUrlScheme::canHandle() const {
  const LinkURL link = LinkURL::parse(url_);
  if (!link.host)
    // The older app's exported document comes as a file without a host.
    return link.path.size() > 5 && link.path.ends_with(".mbrt");
  if (std::find(host.begin(), host.end(), *link.host) != host.end())
    return true;
  // The older app's answers on this app's own scheme.
  return link.scheme == TDGlobalURLSchemeManager::ownScheme &&
         (*link.host == "migration_callback" || *link.host == "shutdown_result" ||
          *link.host == "vhe_migration");
}

void TDMigrationUrlScheme::navigate() {
  TDGlobalMigrationManager::shared().handleMigrationURL(url_);
}

}  // namespace vantaline

#include "settings/UserManualsManager.h"

#include "user/NorthAmericaRegion.h"

namespace vantaline {

UserManualsManager& UserManualsManager::shared() {
  static UserManualsManager* manager = new UserManualsManager();
  return *manager;
}

std::string UserManualsManager::tessaroInstructionManualUrl() const {
  return isNorthAmericaRegion() ? "https://www.tandry.example/manuals/na/ekg-combined-monitor"
                                : "https://www.tandry.example/manuals/int/ekg-combined-monitor";
}

}  // namespace vantaline

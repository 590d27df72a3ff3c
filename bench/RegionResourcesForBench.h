// Bench support: the shipped resources with the North-American region file's display
// configuration changed, made the main bundle, and the country "US" selected.
#pragma once

#include <filesystem>
#include <functional>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "region/RegionSettingsManager.h"

namespace benchsupport {

// `folder` receives links to every shipped resource but the region file, which is written there
// with its "DISPLAY_CONFIGURATION" as `change` leaves it.
inline void useShippedResourcesWithDisplay(
    const std::filesystem::path& folder,
    const std::function<void(platform::Dictionary& display)>& change) {
  namespace fs = std::filesystem;
  constexpr const char* regionFile = "NADefaultConfiguration.json";
  platform::Bundle::setResourceRoot({});
  const fs::path shipped = platform::Bundle::main().resourcePath();
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(shipped)) {
    const auto target = folder / entry.path().filename();
    if (entry.path().filename() != regionFile && !fs::exists(fs::symlink_status(target)))
      fs::create_symlink(fs::canonical(entry.path()), target);
  }
  auto region = platform::Json::parse(*platform::files::readText(shipped / regionFile));
  platform::Dictionary configuration = *region->asDictionary();
  platform::Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
  change(display);
  configuration.set("DISPLAY_CONFIGURATION", display);
  (void)platform::files::writeTextAtomically(
      folder / regionFile, *platform::Json::serialize(platform::Value(configuration)));
  platform::Bundle::setResourceRoot(folder);
  auto& regions = vantaline::RegionSettingsManager::shared();
  regions.setSelectedCountry(std::nullopt);
  regions.saveCountrySelection("US");
  regions.setSelectedCountry(std::string("US"));
}

}  // namespace benchsupport

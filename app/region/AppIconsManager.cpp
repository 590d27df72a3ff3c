/*
 * Turns a picture name and a screen area into a path inside a region's bundle and tries that
 * before the main catalogue. Both lookups go through regionImagePath, which picks the bundle, and
 * imagePath, which checks and joins the parts; an empty optional from either just sends the lookup
 * on to its next source. The manager holds no state between calls. The initializer at the end
 * hands the lookup to the common components through componentContext.
 */
#include "region/AppIconsManager.h"

#include "ui/ComponentContext.h"

#include <filesystem>

#include "platform/ui/ImageAsset.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

namespace appiconsmanager {

// A relative path whose parts are plain names.
bool isPlainRelativePath(const std::string& text) {
  if (text.empty())
    return false;
  std::filesystem::path path(text);
  // Three tests, because on Windows a text such as "C:x" has a root name and "/x" a root directory
  // without being absolute.
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
    return false;
  for (const auto& part : path) {
    auto piece = part.string();
    // Whole parts are compared: "a/../b" is refused, while "a..b" passes.
    if (piece == "." || piece == "..")
      return false;
  }
  return true;
}

}  // namespace appiconsmanager

AppIconsManager& AppIconsManager::shared() {
  static auto* manager = new AppIconsManager();
  return *manager;
}

std::string AppIconsManager::folderName(RegionImageFolder folder) const {
  switch (folder) {
    case RegionImageFolder::bpGraph:
      return "BP Graph";
    case RegionImageFolder::dashboard:
      return "Dashboard";
    case RegionImageFolder::dashboardSleep:
      return "Dashboard/Sleep";
    case RegionImageFolder::profile:
      return "Profile";
    case RegionImageFolder::help:
      return "Help";
    case RegionImageFolder::history:
      return "History";
    case RegionImageFolder::japaneseBundle:
      return "Assets_JP.bundle";
    case RegionImageFolder::dailyReport:
      return "Daily report";
    case RegionImageFolder::tabBar:
      return "TabBar";
    case RegionImageFolder::splash:
      return "Splash";
    case RegionImageFolder::none:
      return "";
    case RegionImageFolder::personalDetails:
      return "Personal Details";
    case RegionImageFolder::appAndWatchSettings:
      return "Profile/App and Watch Settings";
    case RegionImageFolder::dashboardSymptoms:
      return "Dashboard/Symptoms";
    case RegionImageFolder::dashboardTutorial:
    case RegionImageFolder::tutorial:
      return "Dashboard/Tutorial";
    case RegionImageFolder::halvern:
      return "Halvern";
    case RegionImageFolder::zlt:
      return "ZLT";
  }
  // Reached only by a value outside the listed cases; like `none` it adds no folder.
  return "";
}

std::optional<std::string> AppIconsManager::imagePath(const std::string& bundle,
                                                      const std::string& name,
                                                      RegionImageFolder folder) const {
  if (!appiconsmanager::isPlainRelativePath(bundle))
    return std::nullopt;
  std::filesystem::path path(bundle);
  std::string folderPart = folderName(folder);
  // Appending an empty part would leave a trailing separator, so the folder level is skipped.
  if (!folderPart.empty())
    path /= folderPart;
  // The image set is left out when the name makes no plain relative path.
  std::string imageSet = name + ".imageset";
  // Both texts are tested because the suffix can hide a bad name: an empty name becomes
  // ".imageset", which passes on its own. For bundle "Assets_JP.bundle", name "logo" and area
  // `splash` the result is "Assets_JP.bundle/Splash/logo.imageset/logo".
  if (appiconsmanager::isPlainRelativePath(imageSet) && appiconsmanager::isPlainRelativePath(name))
    path = path / imageSet / name;
  return path.generic_string();
}

std::optional<std::string> AppIconsManager::regionImagePath(const std::string& name,
                                                            RegionImageFolder folder) const {
  std::string bundle = RegionAppDisplaySettingsConfiguration::selected()->assetBundle;
  if (bundle == "Assets.bundle")
    return std::nullopt;
  return imagePath(bundle, name, folder);
}

std::optional<platform::graphics::Image> AppIconsManager::image(const std::string& name,
                                                                RegionImageFolder folder) const {
  if (folder != RegionImageFolder::none)
    if (auto path = regionImagePath(name, folder))
      if (auto found = platform::ui::imageNamed(*path))
        return found;
  // Reached when there is no regional path and also when the path names no picture, so a bundle
  // need not hold every picture.
  return platform::ui::imageNamed(name);
}

std::optional<platform::graphics::Image> AppIconsManager::localizedImage(
    const std::string& name,
    RegionImageFolder folder) const {
  if (auto path = regionImagePath(name, folder))
    if (auto found = platform::ui::imageNamed(*path))
      return found;
  std::string language = appLocalizedLanguage();
  // Tried whatever the region is, but after the region's own bundle, whose picture wins.
  if (language == "ja" || language == "en-JP")
    if (auto path = imagePath("Assets_JP.bundle", name, folder))
      if (auto found = platform::ui::imageNamed(*path))
        return found;
  return platform::ui::imageNamed(name);
}

// The common components show the region's pictures.
const bool regionImagesInstalled = [] {
  // Installed during static initialization; the manager and the region are touched only when a
  // component asks for a picture.
  componentContext().regionImage = [](const std::string& name, RegionImageFolder folder) {
    return AppIconsManager::shared().image(name, folder);
  };
  return true;
}();

}  // namespace vantaline

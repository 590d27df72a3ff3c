#include "platform/ui/ImageAsset.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

namespace imageasset {

std::optional<graphics::Image> read(const std::filesystem::path& path, double scale) {
  auto bytes = files::readFile(path);
  if (!bytes)
    return std::nullopt;
  auto image = graphics::Image::decode(*bytes, scale);
  if (!image || image->isEmpty())
    return std::nullopt;
  return *image;
}

// Decoded bundle pictures by file (as its stamp names it, whatever path leads to it) and scale, so
// a screen that loads again draws the pixels decoded before; a file that changes is decoded
// afresh. Images share their pixels until one is changed, so a caller's change never reaches the
// kept one. Kept across resets.
std::mutex decodedMutex;
std::map<std::pair<files::FileStamp, double>, graphics::Image>& decodedFiles() {
  static auto* files = new std::map<std::pair<files::FileStamp, double>, graphics::Image>;
  return *files;
}

std::optional<graphics::Image> readShipped(const std::filesystem::path& path, double scale) {
  const auto stamp = files::stamp(path);
  if (!stamp)
    return read(path, scale);
  auto key = std::make_pair(*stamp, scale);
  {
    std::lock_guard lock(decodedMutex);
    auto& decoded = decodedFiles();
    if (auto kept = decoded.find(key); kept != decoded.end())
      return kept->second;
  }
  auto image = read(path, scale);
  if (image) {
    std::lock_guard lock(decodedMutex);
    decodedFiles().insert_or_assign(std::move(key), *image);
  }
  return image;
}

bool hasImageExtension(const std::string& name) {
  auto dot = name.rfind('.');
  if (dot == std::string::npos)
    return false;
  std::string ext = name.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return ext == "png" || ext == "jpg" || ext == "jpeg";
}

// The names already reported missing, so each is logged once.
std::mutex missingMutex;
std::set<std::string>& missingNames() {
  static auto* names = [] {
    auto* made = new std::set<std::string>;
    testing::registerReset("ui.imageNamed.missing", [made] {
      std::lock_guard lock(missingMutex);
      made->clear();
    });
    return made;
  }();
  return *names;
}

std::optional<graphics::Image> reportMissing(const std::string& name) {
  {
    std::lock_guard lock(missingMutex);
    if (!missingNames().insert(name).second)
      return std::nullopt;
  }
  Log::write(LogLevel::Warning, "[UI]", "image not found: " + name);
  return std::nullopt;
}

// The picture in one folder of the bundle, as imageNamed finds it there.
std::optional<graphics::Image> lookupIn(const Bundle& bundle,
                                        const std::string& folder,
                                        const std::string& file) {
  if (imageasset::hasImageExtension(file)) {
    auto path = bundle.pathForResource(file, "", folder);
    return path ? imageasset::readShipped(*path, 1) : std::nullopt;
  }
  int screenScale = std::clamp(int(std::lround(Screen::main().scale())), 1, 3);
  std::vector<int> scales{screenScale};
  for (int s : {3, 2})
    if (s != screenScale)
      scales.push_back(s);
  for (int s : scales)
    if (auto path = bundle.pathForResource(file + "@" + std::to_string(s) + "x", "png", folder))
      if (auto image = imageasset::readShipped(*path, s))
        return image;
  if (auto path = bundle.pathForResource(file, "png", folder))
    return imageasset::readShipped(*path, 1);
  return std::nullopt;
}

std::optional<graphics::Image> lookup(const std::string& name) {
  std::string folder = "Images";
  std::string file = name;
  if (auto slash = name.rfind('/'); slash != std::string::npos) {
    folder = name.substr(0, slash);
    file = name.substr(slash + 1);
  }
  if (file.empty())
    return std::nullopt;
  const Bundle& bundle = Bundle::main();
  // The localisation the texts come from first, when it has a folder of that name (one look at
  // the folder spares the scales' look-ups where a localisation ships no images).
  if (auto localization = bundle.localization()) {
    const std::string localized = *localization + ".lproj/" + folder;
    std::error_code ec;
    if (std::filesystem::is_directory(bundle.resourcePath() / localized, ec))
      if (auto image = lookupIn(bundle, localized, file))
        return image;
  }
  return lookupIn(bundle, folder, file);
}

}  // namespace imageasset

std::optional<graphics::Image> imageNamed(const std::string& name) {
  if (name.empty())
    return std::nullopt;
  auto image = imageasset::lookup(name);
  return image ? image : imageasset::reportMissing(name);
}

std::optional<graphics::Image> imageWithContentsOfFile(const std::filesystem::path& path) {
  return imageasset::read(path, 1);
}

}  // namespace platform::ui

#include "platform/ui/ImageAsset.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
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
  if (imageasset::hasImageExtension(file)) {
    auto path = bundle.pathForResource(file, "", folder);
    return path ? imageasset::read(*path, 1) : std::nullopt;
  }
  int screenScale = std::clamp(int(std::lround(Screen::main().scale())), 1, 3);
  std::vector<int> scales{screenScale};
  for (int s : {3, 2})
    if (s != screenScale)
      scales.push_back(s);
  for (int s : scales)
    if (auto path = bundle.pathForResource(file + "@" + std::to_string(s) + "x", "png", folder))
      if (auto image = imageasset::read(*path, s))
        return image;
  if (auto path = bundle.pathForResource(file, "png", folder))
    return imageasset::read(*path, 1);
  return std::nullopt;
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

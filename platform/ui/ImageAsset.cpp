#include "platform/ui/ImageAsset.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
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

// Decoded bundle pictures by file and scale, so a screen that loads again draws the pixels decoded
// before. An entry holds while the file keeps its size and modification time; images share their
// pixels until one is changed, so a caller's change never reaches the kept one.
struct DecodedFile {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  graphics::Image image;
};
std::mutex decodedMutex;
std::map<std::pair<std::string, double>, DecodedFile>& decodedFiles() {
  // Kept across resets: a file that changes is decoded afresh.
  static auto* files = new std::map<std::pair<std::string, double>, DecodedFile>;
  return *files;
}

std::optional<graphics::Image> readShipped(const std::filesystem::path& path, double scale) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  const auto modified =
      error ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, error);
  if (error)
    return read(path, scale);
  auto key = std::make_pair(path.string(), scale);
  {
    std::lock_guard lock(decodedMutex);
    auto& files = decodedFiles();
    if (auto kept = files.find(key);
        kept != files.end() && kept->second.size == size && kept->second.modified == modified)
      return kept->second.image;
  }
  auto image = read(path, scale);
  if (image) {
    std::lock_guard lock(decodedMutex);
    decodedFiles()[std::move(key)] = DecodedFile{size, modified, *image};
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

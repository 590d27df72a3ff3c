#include "platform/telemetry/TelemetryFiles.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace platform::telemetry {

namespace tfs = std::filesystem;

bool TelemetryFiles::isSafeName(std::string_view name) {
  return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<tfs::path> TelemetryFiles::path(const std::string& directory,
                                              const std::string& fileName) {
  // The caches folder follows the sandbox root, which tests move between cases.
  if (!isSafeName(directory) || (!fileName.empty() && !isSafeName(fileName)))
    return std::nullopt;
  tfs::path p = platform::Sandbox::caches() / directory;
  if (!fileName.empty())
    p /= fileName;
  return p;
}

bool TelemetryFiles::createDirectory(const std::string& directory) {
  auto p = path(directory);
  if (!p)
    return false;
  if (platform::files::exists(*p))
    return true;
  if (!platform::files::createDirectories(*p)) {
    platform::Log::write(platform::LogLevel::Error, "", p->string() + " is failed to create.");
    return false;
  }
  return true;
}

bool TelemetryFiles::writeData(const std::string& directory,
                               const std::string& fileName,
                               const platform::Data& data) {
  auto p = path(directory, fileName);
  if (!p || fileName.empty())
    return false;
  return platform::files::writeFileAtomically(*p, data).has_value();
}

std::optional<platform::Data> TelemetryFiles::readData(const std::string& directory,
                                                       const std::string& fileName) {
  auto p = path(directory, fileName);
  if (!p || fileName.empty())
    return std::nullopt;
  auto data = platform::files::readFile(*p);
  if (!data)
    return std::nullopt;
  return std::move(*data);
}

bool TelemetryFiles::removeData(const std::string& directory, const std::string& fileName) {
  auto p = path(directory, fileName);
  if (!p || fileName.empty())
    return false;
  return platform::files::remove(*p).has_value();
}

void TelemetryFiles::removeAllData(const std::string& directory) {
  auto names = fileList(directory);
  if (!names)
    return;
  for (const auto& name : *names)
    removeData(directory, name);
}

std::optional<std::vector<std::string>> TelemetryFiles::fileList(const std::string& directory) {
  auto p = path(directory);
  if (!p)
    return std::nullopt;
  auto names = platform::files::list(*p);
  if (!names)
    return std::nullopt;
  return std::move(*names);
}

size_t TelemetryFiles::currentCount(const std::string& directory) {
  auto names = fileList(directory);
  return names ? names->size() : 0;
}

bool TelemetryFiles::exists(const std::string& directory, const std::string& fileName) {
  auto p = path(directory, fileName);
  return p && platform::files::exists(*p);
}

}  // namespace platform::telemetry

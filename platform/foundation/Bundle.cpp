#include "platform/foundation/Bundle.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "platform/testing/Reset.h"

#ifndef VANTALINE_VERSION
#define VANTALINE_VERSION "0.0.0"
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMainIdentifier = "com.vantaline.app";

bool isSingleName(const std::string& part) {
  return part != "." && part != ".." && part.find('/') == std::string::npos &&
         part.find('\0') == std::string::npos;
}

fs::path executableDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec) : exe.parent_path();
}

fs::path defaultResourceRoot() {
  if (const char* env = std::getenv("VANTALINE_RESOURCES"); env && *env)
    return env;
  // Beside the executable, or in a folder above it (the build tree sits inside the source tree).
  fs::path dir = executableDirectory();
  for (int up = 0; up < 4 && !dir.empty(); ++up) {
    std::error_code ec;
    if (fs::is_directory(dir / "resources", ec))
      return dir / "resources";
    if (!dir.has_parent_path() || dir.parent_path() == dir)
      break;
    dir = dir.parent_path();
  }
  return executableDirectory() / "resources";
}

std::mutex mainMutex;
Bundle*& mainBundle() {
  static Bundle* bundle = nullptr;
  return bundle;
}

}  // namespace

Bundle::Bundle(fs::path resourceRoot, std::string identifier, std::string version)
    : root_(std::move(resourceRoot)),
      identifier_(std::move(identifier)),
      version_(std::move(version)) {}

Bundle& Bundle::main() {
  std::lock_guard lock(mainMutex);
  if (!mainBundle()) {
    mainBundle() = new Bundle(defaultResourceRoot(), kMainIdentifier, VANTALINE_VERSION);
    platform::testing::registerReset("platform.Bundle", [] { setResourceRoot({}); });
  }
  return *mainBundle();
}

void Bundle::setResourceRoot(const fs::path& root) {
  Bundle& bundle = main();
  std::lock_guard lock(mainMutex);
  bundle.root_ = root.empty() ? defaultResourceRoot() : root;
}

std::optional<fs::path> Bundle::pathForResource(const std::string& name,
                                                const std::string& type,
                                                const std::string& subdirectory) const {
  if (name.empty() || !isSingleName(name) || (!type.empty() && !isSingleName(type)))
    return std::nullopt;
  fs::path folder = root_;
  if (!subdirectory.empty()) {
    fs::path sub(subdirectory);
    for (const auto& part : sub)
      if (!isSingleName(part.string()))
        return std::nullopt;
    folder /= sub;
  }
  fs::path file = folder / (type.empty() ? name : name + "." + type);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec))
    return std::nullopt;
  return file;
}

}  // namespace platform

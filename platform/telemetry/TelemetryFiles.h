// TelemetryFiles: the files of the telemetry buffers: one directory per store, directly inside
// the app's caches folder, one file per entry. A directory or file name must be a single plain
// name: one that is empty, holds "/", ".." or NUL, or is "." is refused (nothing is read, written
// or deleted), so no name can reach outside the caches folder. No lock of its own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Data.h"

namespace platform::telemetry {

class TelemetryFiles {
 public:
  // True for a name that may be used as one directory or file name.
  static bool isSafeName(std::string_view name);

  // Creates the directory (with missing parents) unless something exists there; false when the
  // name is refused or creating failed.
  static bool createDirectory(const std::string& directory);
  // Writes the bytes as the named file of the directory, replacing a file of that name.
  static bool writeData(const std::string& directory,
                        const std::string& fileName,
                        const platform::Data& data);
  static std::optional<platform::Data> readData(const std::string& directory,
                                                const std::string& fileName);
  static bool removeData(const std::string& directory, const std::string& fileName);
  // Deletes every file the directory lists.
  static void removeAllData(const std::string& directory);
  // The names in the directory, in no particular order; nullopt when it cannot be listed.
  static std::optional<std::vector<std::string>> fileList(const std::string& directory);
  static size_t currentCount(const std::string& directory);
  static bool exists(const std::string& directory, const std::string& fileName);

  // The caches folder + directory [+ file]; nullopt for a refused name.
  static std::optional<std::filesystem::path> path(const std::string& directory,
                                                   const std::string& fileName = "");
};

}  // namespace platform::telemetry

// TDGlobalFileManager: the older app's two stores once they lie in the sandbox's Documents folder,
// "MBRT_VITAL.db" (readings) and "MBRT_DEVICE.db" (devices). The app never opens them itself: the
// older app's framework reads them; the app only checks that they are there and removes them when
// the copy has ended.
#pragma once

#include <filesystem>

namespace vantaline {

class TDGlobalFileManager {
 public:
  static constexpr const char* vitalDatabaseName = "MBRT_VITAL.db";
  static constexpr const char* deviceDatabaseName = "MBRT_DEVICE.db";

  static std::filesystem::path vitalDatabasePath();
  static std::filesystem::path deviceDatabasePath();
  // Both stores are there.
  static bool databasesExist();
  // Removes both (nothing for one that is missing).
  static void removeDatabases();
};

}  // namespace vantaline

// TDGlobalFileManager: the older app's export and its two stores in the sandbox's Documents
// folder. importArchive() takes the document the older app handed over (copied by the system into
// Documents/Inbox), opens it with the archive password, checks the inner archive against the
// SHA-256 digest that travels with it, unpacks the two stores "MBRT_VITAL.db" (readings) and
// "MBRT_DEVICE.db" (devices) and starts the copy of the readings; any failure posts
// "TDGlobalDataMigrationFailed", clears the copy progress and removes the stores. Only the named
// entries are ever taken out of an archive, and only into Documents under their own names: an
// entry whose name holds a folder or "..", or a document name that is not a plain file name,
// fails the hand-over. The app never opens the stores itself (the older app's framework reads
// them); it only checks that they are there and removes them when the copy has ended. No state of
// its own: a hand-over is the set of files in Documents. importArchive() runs on the caller's
// thread (the main queue, where documents arrive); the others on any thread.
#pragma once

#include <filesystem>
#include <string>

namespace vantaline {

enum class TDGlobalFileKind {
  dataArchive = 0,
  databaseArchive = 1,
  deviceDatabase = 2,
  vitalDatabase = 3,
  hashFile = 4
};

class TDGlobalFileManager {
 public:
  static constexpr const char* vitalDatabaseName = "MBRT_VITAL.db";
  static constexpr const char* deviceDatabaseName = "MBRT_DEVICE.db";

  // "MBRT_DATA.zip", "MBRT_DB.zip", "MBRT_DEVICE.db", "MBRT_VITAL.db", "hash.txt".
  static const char* fileName(TDGlobalFileKind kind);
  static std::filesystem::path path(TDGlobalFileKind kind);
  static std::filesystem::path vitalDatabasePath();
  static std::filesystem::path deviceDatabasePath();
  // Both stores are there.
  static bool databasesExist();
  // Removes both (nothing for one that is missing).
  static void removeDatabases();

  // The password of the older app's export: the build setting "MIGRATION_ARCHIVE_PASSWORD"
  // (64 hexadecimal characters); never logged.
  static std::string archivePassword();
  // The hand-over of the document at the address (only its last path component is used).
  static void importArchive(const std::string& url);
};

}  // namespace vantaline

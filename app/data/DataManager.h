// DataManager: decides which database file the app works on, with which key and at which schema
// version, and opens it; brings files of older app versions up to the current schema; and clears
// the user's data at sign-out.
//
// Files: one folder "Database" in Documents holds the default file "signed-out.db" (unencrypted,
// in force while nobody is signed in) and one file per user, "<user id>.db", encrypted with a
// 64-byte key derived from the user's credentials at every open and never stored. Every other part
// of the app opens the process-wide default configuration, which only DataManager installs.
//
// A file that does not open is never answered by deleting files: a file that cannot serve this app
// (wrong key, not a database, damaged, a failed migration, a stored schema that differs, written
// by a newer version) is moved aside as "<file>.damaged-<time>" and reported, the user is told
// and signed out locally, and the default file is opened instead; a transient failure (busy, full
// disk, I/O) or any other failure leaves every file and the sign-in state as they are and is
// reported to the completion as false.
//
// Everything here is called on the main thread; asynchronous results arrive on the main queue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/db/Configuration.h"
#include "platform/foundation/Data.h"

namespace platform::db {
class Database;
class Migration;
}  // namespace platform::db

namespace vantaline {

// The key and the name of a user's database file.
struct DatabaseCredentials {
  platform::Data encryptionKey;  // 64 bytes: the ASCII hex digits of an HMAC-SHA256 digest
  std::string userId;            // names the file
};

class DataManager {
 public:
  static constexpr uint64_t schemaVersion = 571;
  static constexpr const char* databaseFolderName = "Database";
  static constexpr const char* defaultFileName = "signed-out";
  static constexpr const char* fileExtension = ".db";

  static DataManager& shared();

  // --- Opening ---
  // Installs the configuration of the signed-in user's file (or of the default file) and opens it
  // in the background. The completion, called exactly once on the main queue, gets true exactly
  // when the signed-in user's own file opened. Callers pass retry false.
  void openDatabase(bool retry, std::function<void(bool)> completion = nullptr);
  // The same on the calling thread, without the retry: true when the file opened.
  bool openDatabaseSynchronously();

  platform::db::Configuration defaultConfiguration();
  // Where defaultConfiguration() takes the record kinds of its files from: the app's registry of
  // every subsystem's records, which the shell installs as the library loads.
  static void setRecordRegistry(
      std::function<std::shared_ptr<const platform::db::Registry>()> make);
  std::optional<platform::db::Configuration> userConfiguration();
  std::optional<DatabaseCredentials> userDatabaseCredentials();
  std::optional<DatabaseCredentials> offlineDatabaseCredentials(const std::string& offlineUserId);

  static std::filesystem::path databaseFolder();

  // --- Deleting ---
  // Deletes every database file: the folder with the default file and every user's file.
  void deleteDatabaseFiles();
  void deleteFiles(const std::optional<platform::db::Configuration>& configuration);
  void removeDatabaseFiles(const std::filesystem::path& fileURL);
  // Makes the opened file's folder readable by the user only; on failure signs out to the
  // sign-in screen.
  void protectDatabaseFolder(const platform::db::Database& database);
  void removeLastSyncTimes();
  void removeNextPageKeys();

  // --- Migration ---
  // Runs, in ascending order, every step above oldSchemaVersion up to 534.
  void migrate(platform::db::Migration& migration, uint64_t oldSchemaVersion);
  // Performs the one step to targetVersion (527 to 534; others do nothing).
  void migrateTo(platform::db::Migration& migration, uint64_t targetVersion);

  // --- Sign-out ---
  // Signs the user out. Keeping the database leaves the user's file (and the offline user's key
  // material) so the same user finds his data at the next sign-in; the full variant deletes every
  // database file, the ECG files and the saved e-mail address as well.
  void clearAllUserData(bool keepingDatabase);
  // The part of the sign-out both variants share: the default file is installed and opened.
  void clearSignedInState();
  // Queues, on the main queue, setting the application icon badge number to 0.
  void resetBadgeCount();
  // A forced sign-out: clears the signed-in state and the tokens and shows the sign-in screen.
  void resetToSignIn();
  void removeUserSettings();
  void removeTutorialFlags();
  void clearECGFiles();
  void clearECGReportFiles();

  // Shows the sign-in screen at a forced sign-out; set by the app shell.
  std::function<void()> signInPresenter;
  // Tells the user that the file he worked on was kept aside and he was signed out; set by the
  // app shell.
  std::function<void()> keptAsidePresenter;
  // The folder the ECG kit writes its recordings to; empty text when it has none.
  std::function<std::string()> ecgFilesDirectory;

 private:
  DataManager() = default;
  // Installs the configuration to open; true when it is the signed-in user's own file.
  bool installConfiguration();
  void startOpen(bool retry, bool userFile, std::function<void(bool)> completion);
  // The recovery after an unusable file: cursors, sign-in indicators and tokens go.
  void signOutAfterUnusableFile();
  void moveAside(const std::filesystem::path& fileURL);
  void clearSignedInState(bool reopen);
};

}  // namespace vantaline

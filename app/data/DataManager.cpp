#include "data/DataManager.h"

#include <charconv>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/Authentication.h"
#include "base/Hmac.h"
#include "base/LastSyncKey.h"
#include "base/Milliseconds.h"
#include "base/VitalDataCategory.h"
#include "data/EKGRecord.h"
#include "data/JSONWebToken.h"
#include "data/Record.h"
#include "data/UserProfile.h"
#include "data/UserQuestionnaire.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Migration.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/testing/Reset.h"
#include "ui/LastSyncTimestamp.h"

namespace vantaline {
namespace {

namespace fs = std::filesystem;
using platform::Value;
using platform::db::Configuration;
using platform::db::Migration;
using platform::db::Object;

// The engine keeps these beside a database file.
const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// A user id names a file: it must be one plain file-name part.
bool isUsableFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

DatabaseCredentials makeCredentials(const std::string& key, const std::string& userId) {
  return DatabaseCredentials{platform::Data::fromString(hmacSHA256Hex(key, userId)), userId};
}

fs::path withSuffix(const fs::path& path, const std::string& suffix) {
  fs::path out = path;
  out += suffix;
  return out;
}

// Sets each field the old file's schema of `kind` lacks to the value `make` gives for it.
void setWhereMissing(Migration& migration,
                     const std::string& kind,
                     const std::vector<std::pair<std::string, std::function<Value()>>>& fields) {
  auto old = migration.oldSchema(kind);
  if (!old || !migration.newSchema(kind))
    return;
  std::vector<std::pair<std::string, std::function<Value()>>> missing;
  for (const auto& entry : fields)
    if (!old->hasField(entry.first))
      missing.push_back(entry);
  if (missing.empty())
    return;
  migration.enumerateObjects(kind, [&](const Object&, Object& newObject) {
    for (const auto& [name, make] : missing)
      newObject.set(name, make());
  });
}

// Old files kept "isSynced" (and maybe "updatedDate") where newer ones keep the two timestamps.
void migrateSyncTimes(Migration& migration, const std::string& kind, VitalDataCategory category) {
  auto old = migration.oldSchema(kind);
  if (!old || !migration.newSchema(kind))
    return;
  const bool hasUpdated = old->hasField("updatedTimestamp");
  const bool hasSync = old->hasField("syncTimestamp");
  const bool hasUpdatedDate = old->hasField("updatedDate");
  if (hasUpdated && hasSync)
    return;
  migration.enumerateObjects(kind, [&](const Object& oldObject, Object& newObject) {
    if (!hasUpdated) {
      Value updatedDate = hasUpdatedDate ? oldObject.value("updatedDate") : Value();
      newObject.set("updatedTimestamp", updatedDate.isInteger() ? Value(updatedDate.longLongValue())
                                                                : Value(currentTimeMilliseconds()));
    }
    if (!hasSync) {
      Value isSynced = oldObject.value("isSynced");
      if (isSynced.isBool())
        newObject.set("syncTimestamp",
                      Value(isSynced.boolValue() ? lastSyncTimestamp(category) : int64_t{0}));
    }
  });
}

// Gives `kind` its primary key `field` when the old file kept the kind without one: of the records
// that share a key only the most recently changed one stays (the later one on a tie), as storing
// it again would have replaced the others.
void keepLatestPerKey(Migration& migration, const std::string& kind, const std::string& field) {
  auto old = migration.oldSchema(kind);
  if (!old || old->primaryKeyIndex() || !migration.newSchema(kind))
    return;
  std::map<std::string, Object> kept;
  migration.enumerateObjects(kind, [&](const Object&, Object& newObject) {
    const std::string key = newObject.value(field).description();
    auto it = kept.find(key);
    if (it == kept.end()) {
      kept.emplace(key, newObject);
      return;
    }
    if (it->second.value("updatedTimestamp").longLongValue() >
        newObject.value("updatedTimestamp").longLongValue()) {
      migration.deleteObject(newObject);
      return;
    }
    migration.deleteObject(it->second);
    it->second = newObject;
  });
}

// The file cannot serve this app as it stands, now or later: it is unusable (wrong key, damaged),
// its migration failed, its stored schema differs from this version's, or a newer app version
// wrote it. Every later open would fail the same way, so it is kept aside as an unusable file is.
bool cannotServeThisApp(const platform::Error& error) {
  using platform::db::ErrorCode;
  if (platform::db::isUnusableFile(error))
    return true;
  if (error.domain() != platform::db::ErrorDomain)
    return false;
  const auto code = platform::db::errorCode(error);
  return code == ErrorCode::migrationFailed || code == ErrorCode::schemaVersionTooNew ||
         code == ErrorCode::schemaMismatch;
}

}  // namespace

DataManager& DataManager::shared() {
  static DataManager* instance = [] {
    auto* made = new DataManager();
    platform::testing::registerReset("vantaline.DataManager", [made] {
      made->signInPresenter = nullptr;
      made->keptAsidePresenter = nullptr;
      made->ecgFilesDirectory = nullptr;
    });
    return made;
  }();
  return *instance;
}

fs::path DataManager::databaseFolder() {
  return platform::Sandbox::documents() / databaseFolderName;
}

// --- Configuration ---

namespace {
std::function<std::shared_ptr<const platform::db::Registry>()>& recordRegistry() {
  static std::function<std::shared_ptr<const platform::db::Registry>()> make;
  return make;
}
}  // namespace

void DataManager::setRecordRegistry(
    std::function<std::shared_ptr<const platform::db::Registry>()> make) {
  recordRegistry() = std::move(make);
}

Configuration DataManager::defaultConfiguration() {
  const std::string fileName = std::string(defaultFileName) + fileExtension;
  Configuration configuration;
  configuration.fileURL = platform::Sandbox::documents() / fileName;
  configuration.schemaVersion = schemaVersion;
  configuration.migrationBlock = [](Migration& migration, uint64_t oldSchemaVersion) {
    DataManager::shared().migrate(migration, oldSchemaVersion);
  };
  if (recordRegistry())
    configuration.registry = recordRegistry()();
  if (platform::files::createDirectories(databaseFolder()))
    configuration.fileURL = databaseFolder() / fileName;
  return configuration;
}

std::optional<Configuration> DataManager::userConfiguration() {
  auto credentials = userDatabaseCredentials();
  if (!credentials)
    return std::nullopt;
  Configuration configuration = defaultConfiguration();
  configuration.encryptionKey = credentials->encryptionKey;
  configuration.fileURL = databaseFolder() / (credentials->userId + fileExtension);
  return configuration;
}

std::optional<DatabaseCredentials> DataManager::userDatabaseCredentials() {
  const std::string idToken =
      platform::Keychain::string(Authentication::keychainService(), "idToken").value_or("");
  const std::string offlineUserId = Authentication::idTokenOffline().value_or("");
  if (!offlineUserId.empty())
    return offlineDatabaseCredentials(offlineUserId);
  if (idToken.empty())
    return std::nullopt;
  auto claims = JSONWebToken::claims(idToken);
  if (!claims)
    return std::nullopt;
  const std::string* username = claims->get("username").asString();
  const std::string* clientId = claims->get("client_id").asString();
  if (!username || !clientId)
    return std::nullopt;
  std::string userId;
  for (char c : *username)
    if (c != '-')
      userId += c;
  if (!isUsableFileName(userId))
    return std::nullopt;
  return makeCredentials(*clientId, userId);
}

std::optional<DatabaseCredentials> DataManager::offlineDatabaseCredentials(
    const std::string& offlineUserId) {
  auto salt = Authentication::saltKeyOffline();
  if (!salt || salt->empty() || !isUsableFileName(offlineUserId))
    return std::nullopt;
  return makeCredentials(*salt, offlineUserId);
}

// --- Opening ---

bool DataManager::installConfiguration() {
  if (Authentication::isUserLoggedIn()) {
    if (auto configuration = userConfiguration()) {
      Configuration::setDefaultConfiguration(std::move(*configuration));
      return true;
    }
  }
  Configuration::setDefaultConfiguration(defaultConfiguration());
  return false;
}

void DataManager::openDatabase(bool retry, std::function<void(bool)> completion) {
  const bool userFile = installConfiguration();
  startOpen(retry, userFile, std::move(completion));
}

void DataManager::startOpen(bool retry, bool userFile, std::function<void(bool)> completion) {
  Configuration configuration = Configuration::defaultConfiguration();
  const fs::path fileURL = configuration.fileURL;
  platform::db::Database::asyncOpen(
      std::move(configuration),
      [this, retry, userFile, fileURL, completion = std::move(completion)](
          platform::Result<std::shared_ptr<platform::db::Database>> opened) {
        if (opened) {
          if (userFile)
            protectDatabaseFolder(**opened);
          if (completion)
            completion(userFile);
          return;
        }
        LogManager::addError(opened.error(), "The database could not be opened");
        if (!cannotServeThisApp(opened.error())) {
          // Busy, full or unreadable for now: every file stays as it is.
          if (completion)
            completion(false);
          return;
        }
        moveAside(fileURL);
        signOutAfterUnusableFile();
        if (!retry) {
          openDatabase(true, completion);
          return;
        }
        if (completion)
          completion(false);
      },
      platform::DispatchQueue::main());
}

bool DataManager::openDatabaseSynchronously() {
  installConfiguration();
  Configuration configuration = Configuration::defaultConfiguration();
  auto opened = platform::db::Database::open(configuration);
  if (!opened) {
    LogManager::addError(opened.error(), "The database could not be opened");
    if (cannotServeThisApp(opened.error())) {
      moveAside(configuration.fileURL);
      signOutAfterUnusableFile();
    }
    return false;
  }
  protectDatabaseFolder(**opened);
  return true;
}

void DataManager::signOutAfterUnusableFile() {
  removeLastSyncTimes();
  removeNextPageKeys();
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("isUserLoggedIn");
  Authentication::removeUserLoggedIn();
  defaults->synchronize();
  Authentication::clearTokens();
}

void DataManager::moveAside(const fs::path& fileURL) {
  std::string stamp = ".damaged-" + std::to_string(currentTimeMilliseconds());
  std::error_code ec;
  // An earlier copy kept aside is never replaced.
  for (int n = 2; fs::exists(withSuffix(fileURL, stamp), ec); ++n)
    stamp = ".damaged-" + std::to_string(currentTimeMilliseconds()) + "-" + std::to_string(n);
  fs::rename(fileURL, withSuffix(fileURL, stamp), ec);
  if (ec) {
    LogManager::addLog("", "The unusable database file could not be moved aside: " + ec.message());
    return;
  }
  for (const char* suffix : kCompanionSuffixes) {
    fs::path companion = withSuffix(fileURL, suffix);
    if (fs::exists(companion, ec))
      fs::rename(companion, withSuffix(withSuffix(fileURL, stamp), suffix), ec);
  }
  // The path is free again: handles and the schema the database remembers for it are dropped, so
  // the next open there starts a new file.
  Configuration forget;
  forget.fileURL = fileURL;
  (void)platform::db::Database::deleteFiles(forget);
  LogManager::addLog("", "The unusable database file was moved aside");
  if (keptAsidePresenter)
    keptAsidePresenter();
}

void DataManager::protectDatabaseFolder(const platform::db::Database& database) {
  const fs::path folder = database.configuration().fileURL.parent_path();
  std::error_code ec;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (!ec)
    return;
  LogManager::addError(platform::Error::withDescription(platform::FileErrorDomain, ec.value(),
                                                        "The database folder could not be "
                                                        "protected: " +
                                                            ec.message()),
                       "The database folder could not be protected");
  resetToSignIn();
}

// --- Deleting ---

void DataManager::deleteDatabaseFiles() {
  auto configuration = userConfiguration();
  deleteFiles(configuration ? configuration : std::optional<Configuration>(defaultConfiguration()));
}

void DataManager::deleteFiles(const std::optional<Configuration>& configuration) {
  if (!configuration)
    return;
  auto deleted = platform::db::Database::deleteFiles(*configuration);
  if (!deleted)
    LogManager::addLog("", "Failed to clear user data: " + deleted.error().description());
  else if (*deleted)
    LogManager::addLog("", "Successfully cleared user data");
  else
    LogManager::addLog("", "Failed cleared user data");
  removeDatabaseFiles(configuration->fileURL);
}

void DataManager::removeDatabaseFiles(const fs::path& fileURL) {
  std::error_code ec;
  fs::remove(fileURL, ec);
  for (const char* suffix : kCompanionSuffixes)
    fs::remove(withSuffix(fileURL, suffix), ec);
  // Every other file of the folder goes too: close whatever is still open on it first, so no
  // handle goes on writing into a deleted file.
  const fs::path folder = databaseFolder();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path path = it->path();
    if (path.extension() != fileExtension)
      continue;
    Configuration other;
    other.fileURL = path;
    (void)platform::db::Database::deleteFiles(other);
  }
  fs::remove_all(folder, ec);
}

void DataManager::removeLastSyncTimes() {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key :
       {"bloodPressureLastSyncTime", "activityLastSyncTime", "appleHealthActivityLastSyncTime",
        "sleepLastSyncTime", "recordLastSyncTime", "weightLastSyncTime", "userTagLastSyncTime",
        "medicineListLastSyncTime", "medicationDetailLastSyncTime", "medicationReadingLastSyncTime",
        "symptomLastSyncedTime", "ekgLastSyncTime", "temperatureLastSyncTime",
        "bloodOxygenLastSyncTime", "cardiogramLastSyncTime", "reminderLastSyncTime",
        "reminderNextPageKey"})
    defaults->removeObjectForKey(key);
}

void DataManager::removeNextPageKeys() {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key :
       {"bloodPressureNextPageKey", "activityNextPageKey", "appleHealthActivityNextPageKey",
        "sleepNextPageKey", "weightNextPageKey", "recordNextPageKey", "userTagNextPageKey",
        "medicineListNextPageKey", "medicationReadingNextPageKey", "medicationDetailNextPageKey",
        "medicationProcessedReadingNextPageKey", "symptomNextPageKey", "ekgNextPageKey",
        "bloodOxygenNextPageKey", "temperatureNextPageKey", "cardiogramNextPageKey"})
    defaults->removeObjectForKey(key);
}

// --- Migration ---

void DataManager::migrate(Migration& migration, uint64_t oldSchemaVersion) {
  LogManager::addLog("", "Migration started from " + std::to_string(oldSchemaVersion) + " to " +
                             std::to_string(schemaVersion));
  for (uint64_t target = 527; target <= schemaVersion; ++target)
    if (target > oldSchemaVersion)
      migrateTo(migration, target);
}

void DataManager::migrateTo(Migration& migration, uint64_t targetVersion) {
  auto emptyText = [] { return Value(""); };
  auto no = [] { return Value(false); };
  auto zero = [] { return Value(int64_t{0}); };
  auto newIdentifier = [] { return Value(platform::UUID().uuidString()); };
  switch (targetVersion) {
    case 527:
      setWhereMissing(migration, "Reminder", {{"physician", emptyText}});
      break;
    case 529:
      setWhereMissing(migration, "UserProfile", {{"state", emptyText}, {"oneTrustUser", no}});
      break;
    case 530:
      setWhereMissing(migration, "ReminderDay", {{"skippable", zero}, {"id", newIdentifier}});
      setWhereMissing(migration, "ReminderData", {{"id", newIdentifier}});
      setWhereMissing(migration, "ConnectedDevice", {{"deviceSeries", emptyText}});
      setWhereMissing(migration, "BloodPressure", {{"deviceSeries", emptyText}});
      setWhereMissing(migration, "UserAppSettings", {{"afibDetectionNotification", no}});
      break;
    case 531: {
      setWhereMissing(migration, "PPWData",
                      {{"date", zero},
                       {"timeZone", zero},
                       {"localTime", zero},
                       {"userNo", zero},
                       {"ppw", [] { return Value(platform::Array()); }},
                       {"measurementInternalError", zero},
                       {"deviceInternalError", zero},
                       {"numberOfMeasurements", zero}});
      const std::pair<const char*, VitalDataCategory> kinds[] = {
          {"BloodPressure", VitalDataCategory::bloodPressure},
          {"Weight", VitalDataCategory::weight},
          {"Temperature", VitalDataCategory::temperature},
          {"Activity", VitalDataCategory::activity},
          {"Sleep", VitalDataCategory::sleep},
          {"Record", VitalDataCategory::record},
          {"Symptoms", VitalDataCategory::symptom},
          {"MedicationReading", VitalDataCategory::medicationReading},
          {"UserMedication", VitalDataCategory::userMedication},
          {"BloodOxygen", VitalDataCategory::bloodOxygen},
          {"Reminder", VitalDataCategory::reminder},
          {"EKGRecord", VitalDataCategory::ekg},
      };
      for (const auto& [kind, category] : kinds)
        migrateSyncTimes(migration, kind, category);
      break;
    }
    case 533: {
      auto old = migration.oldSchema("BloodPressure");
      if (!old || !old->hasField("syncTimestamp") || !migration.newSchema("BloodPressure"))
        break;
      migration.enumerateObjects("BloodPressure", [](const Object& oldObject, Object& newObject) {
        Value sync = oldObject.value("syncTimestamp");
        if (!sync.isInteger() || sync.longLongValue() == 0)
          newObject.set("syncTimestamp", Value(int64_t{-1}));
      });
      break;
    }
    case 534:
      for (const char* kind :
           {"Sleep", "Activity", "BloodPressure", "Weight", "Temperature", "BloodOxygen"})
        keepLatestPerKey(migration, kind, "startDate");
      break;
    case 535: {
      // Blood-pressure readings name their user slot userNumberInDevice (it was userId), and
      // pulse-wave series are keyed by their start.
      auto old = migration.oldSchema("BloodPressure");
      if (old && old->hasField("userId") && !old->hasField("userNumberInDevice") &&
          migration.newSchema("BloodPressure"))
        migration.enumerateObjects("BloodPressure", [](const Object& oldObject, Object& newObject) {
          const Value user = oldObject.value("userId");
          if (user.isInteger())
            newObject.set("userNumberInDevice", user);
        });
      keepLatestPerKey(migration, "PPWData", "date");
      break;
    }
    case 536: {
      // Weight readings gain their body-composition, device, location and origin fields (with
      // their defaults) and name their user slot userNumberInDevice (it was userId).
      auto old = migration.oldSchema("Weight");
      if (old && old->hasField("userId") && !old->hasField("userNumberInDevice") &&
          migration.newSchema("Weight"))
        migration.enumerateObjects("Weight", [](const Object& oldObject, Object& newObject) {
          const Value user = oldObject.value("userId");
          if (user.isInteger())
            newObject.set("userNumberInDevice", user);
        });
      break;
    }
    case 537: {
      // The profile keeps every personal detail, unit and origin marker; goals, questionnaire
      // answers and their sync state are kept in full.
      auto text = [](const char* v) { return [v] { return Value(v); }; };
      auto now = [] { return Value(currentTimeMilliseconds()); };
      auto offset = [] { return Value(currentOffsetText()); };
      setWhereMissing(migration, "UserProfile",
                      {{"userTimeZone", offset},
                       {"height", emptyText},
                       {"heightUnit", text("cms")},
                       {"weight", emptyText},
                       {"temperatureUnit", zero},
                       {"stride", emptyText},
                       {"gender", emptyText},
                       {"strideUnit", text("cms")},
                       {"strideAuto", no},
                       {"personalPreferences", [] { return Value(platform::Array()); }},
                       {"shareEmail", emptyText},
                       {"briselCode", emptyText},
                       {"telehealthCode", emptyText},
                       {"updatedTimestamp", now},
                       {"metaData", emptyText},
                       {"appOrigin", emptyText},
                       {"isBCMUser", no},
                       {"rpmUser", no},
                       {"hvOnboarding", no},
                       {"app", emptyText},
                       {"policyTimeZone", emptyText},
                       {"optInDate", zero},
                       {"ageGroup", emptyText}});
      setWhereMissing(migration, "UserGoals",
                      {{"steps", zero},
                       {"sleep", zero},
                       {"weight", [] { return Value(0.0); }},
                       {"systolic", zero},
                       {"diastolic", zero},
                       {"updatedTimestamp", zero},
                       {"isSynced", no}});
      setWhereMissing(migration, "UserQuestionnaire",
                      {{"recommendedBp", emptyText},
                       {"geneticCvd", emptyText},
                       {"familyStatus", emptyText},
                       {"education", emptyText},
                       {"jobDescription", emptyText},
                       {"isSynced", no},
                       {"updatedTimestamp", zero}});
      break;
    }
    case 538:
      // The user's per-vital switches and the chosen ECG recorder.
      setWhereMissing(migration, "UserAppSettings",
                      {{"tracking", [] { return Value(platform::Array()); }}});
      setWhereMissing(migration, "UserEKGSettings",
                      {{"deviceType", [] { return Value("KVQDeviceTypeUnknown"); }}});
      break;
    case 539:
      // The ECG recording settings; the insight cards are a new kind.
      setWhereMissing(migration, "UserEKGSettings",
                      {{"maxDuration", [] { return Value(int64_t{30}); }},
                       {"isVoiceNotes", no},
                       {"mainsFilter", zero},
                       {"paperSize", [] { return Value("A4"); }},
                       {"filterType", zero},
                       {"leadsConfig", [] { return Value(int64_t{1}); }},
                       {"updatedTimestamp", zero}});
      break;
    case 540: {
      // Blood-oxygen readings gain their device, location, origin and status fields (with their
      // defaults) and take the names oxygenLevel (it was spo2) and userNumberInDevice (it was
      // userId).
      auto old = migration.oldSchema("BloodOxygen");
      if (old && old->hasField("spo2") && !old->hasField("oxygenLevel") &&
          migration.newSchema("BloodOxygen")) {
        const bool hasUser = old->hasField("userId");
        migration.enumerateObjects(
            "BloodOxygen", [hasUser](const Object& oldObject, Object& newObject) {
              const Value level = oldObject.value("spo2");
              if (level.isInteger())
                newObject.set("oxygenLevel", level);
              const Value user = hasUser ? oldObject.value("userId") : Value();
              if (user.isInteger())
                newObject.set("userNumberInDevice", user);
            });
      }
      break;
    }
    case 541: {
      // ECG recordings gain their files, configuration, analysis, place, notes, tags, over-reads
      // and origin, and are keyed by uuid.
      auto text = [](std::string v) { return [v] { return Value(v); }; };
      auto empty = [] { return Value(platform::Array()); };
      keepLatestPerKey(migration, "EKGRecord", "uuid");
      // The combined monitor's recorder is named by the kit's own text.
      if (migration.oldSchema("EKGRecord") && migration.newSchema("EKGRecord"))
        migration.enumerateObjects("EKGRecord", [](const Object&, Object& newObject) {
          const Value device = newObject.value("device");
          const platform::Dictionary* fields = device.asDictionary();
          if (!fields || (*fields)["deviceType"].stringOr("") != "TessaroOne")
            return;
          platform::Dictionary renamed = *fields;
          renamed.set("deviceType", Value("KVQDeviceTypeTessaroOne"));
          newObject.set("device", Value(renamed));
        });
      setWhereMissing(migration, "EKGRecord",
                      {{"timeZoneOffset", zero},
                       {"filesDirectory", emptyText},
                       {"starredByUser", no},
                       {"transferDate", zero},
                       {"timeZone", text(currentOffsetText())},
                       {"notes", emptyText},
                       {"metaData", emptyText},
                       {"isGuestUser", no},
                       {"isHealthAppSynced", no},
                       {"overReads", empty},
                       {"createdDate", zero}});
      break;
    }
    case 542: {
      // Temperature readings gain their device, origin, range and health-store fields; the user
      // slot moves from userId to userNumberInDevice, and old rows count as in range (levelKey -1;
      // 0 would hide them all).
      auto old = migration.oldSchema("Temperature");
      if (old && !old->hasField("levelKey") && migration.newSchema("Temperature")) {
        const bool hasUser = old->hasField("userId");
        migration.enumerateObjects(
            "Temperature", [hasUser](const Object& oldObject, Object& newObject) {
              newObject.set("levelKey", Value(int64_t{-1}));
              const Value user = hasUser ? oldObject.value("userId") : Value();
              if (user.isInteger())
                newObject.set("userNumberInDevice", user);
            });
      }
      break;
    }
    case 543:
      // The care-team report features are a new kind: nothing stored to change.
      break;
    case 544:
      // The ECG settings gain their (unused) metaData text.
      setWhereMissing(migration, "UserEKGSettings", {{"metaData", emptyText}});
      break;
    case 545: {
      // Reminder times gain their time of day, kind, weekdays and switch, with a new record's
      // values: no time yet (-1), a measuring reminder, no days, off.
      auto unset = [] { return Value(int64_t{-1}); };
      setWhereMissing(migration, "ReminderData",
                      {{"hour", unset},
                       {"minute", unset},
                       {"type", [] { return Value("measure"); }},
                       {"enabled", no}});
      break;
    }
    case 546: {
      // ECG recordings keep their device type and determination beside the embedded device and
      // analysis, for the list queries; blood-pressure readings are indexed by their ECG link.
      auto old = migration.oldSchema("EKGRecord");
      if (old && !old->hasField("determination") && migration.newSchema("EKGRecord"))
        migration.enumerateObjects("EKGRecord", [](const Object&, Object& newObject) {
          EKGRecord(newObject).refreshQueryColumns();
        });
      break;
    }
    case 547:
      // Blood-pressure readings and ECG recordings gain the indexes the ECG lists read from; the
      // records themselves stay as they are.
      break;
    case 548: {
      // Nights gain their device, summary, origin and health-store fields with a new record's
      // values; the user slot moves from userId to userNumberInDevice, and the local dates are
      // computed from each night's own offset.
      auto old = migration.oldSchema("Sleep");
      if (old && !old->hasField("measurementLocalDateFrom") && migration.newSchema("Sleep")) {
        const bool hasUser = old->hasField("userId");
        migration.enumerateObjects("Sleep", [hasUser](const Object& oldObject, Object& newObject) {
          const Value user = hasUser ? oldObject.value("userId") : Value();
          if (user.isInteger())
            newObject.set("userNumberInDevice", user);
          const int64_t offset = Record::integerFromText(newObject.value("timeZone").stringOr(""));
          for (const char* from : {"startDate", "endDate"}) {
            int64_t shift = 0;
            int64_t local = 0;
            const bool fits =
                !__builtin_mul_overflow(offset, int64_t{1000}, &shift) &&
                !__builtin_add_overflow(newObject.value(from).longLongValue(), shift, &local);
            newObject.set(std::string(from) == "startDate" ? "measurementLocalDateFrom"
                                                           : "measurementLocalDateTo",
                          Value(fits ? local : int64_t{0}));
          }
        });
      }
      break;
    }
    case 549: {
      // Activity days gain their device, target, origin and health-store fields with a new
      // record's values; the user slot moves from userId to userNumberInDevice, and each of the
      // day's seven values becomes a measure of its day. Days read from the health store become
      // keyed by their start (of two with one start the later change stays).
      auto old = migration.oldSchema("Activity");
      if (old && old->hasField("userId") && migration.newSchema("Activity")) {
        static const std::pair<const char*, const char*> measures[] = {
            {"steps", "ActivitySteps"},
            {"aerobicSteps", "ActivityAerobicSteps"},
            {"distance", "ActivityDistance"},
            {"calories", "ActivityCalories"},
            {"normalSteps", "ActivityNormalSteps"},
            {"joggingSteps", "ActivityJoggingSteps"},
            {"fastSteps", "ActivityFastSteps"}};
        migration.enumerateObjects("Activity", [&](const Object& oldObject, Object& newObject) {
          const Value user = oldObject.value("userId");
          newObject.set("userNumberInDevice", user.isInteger() ? user : Value(int64_t{1}));
          newObject.set("healthAppSyncTimestamp", Value(int64_t{0}));
          const Value start = oldObject.value("startDate");
          for (const auto& [name, kind] : measures) {
            auto schema = migration.newSchema(kind);
            if (!schema)
              continue;
            Object measure(schema);
            measure.set("startDate", start.isInteger() ? start : Value(int64_t{0}));
            const Value amount = oldObject.value(name);
            measure.set("measurement", Value(amount.isNumber() ? amount.doubleValue() : 0.0));
            measure.set("updatedTimestamp", oldObject.value("updatedTimestamp"));
            if (auto field = newObject.schema().fieldIndex(name))
              newObject.setLink(*field, measure);
          }
        });
      }
      keepLatestPerKey(migration, "AppleHealthActivity", "startDate");
      break;
    }
    case 550: {
      setWhereMissing(migration, "AppleHealthActivity",
                      {{"userNumberInDevice", [] { return Value(int64_t{1}); }},
                       {"timeZone", emptyText},
                       {"dataSource", emptyText},
                       {"createdDate", zero}});
      // A day already copied to the health store keeps that copy's time as its health-store
      // mark, so the export does not offer it again.
      if (migration.oldSchema("Activity") && migration.newSchema("Activity"))
        migration.enumerateObjects("Activity", [&](const Object& oldObject, Object& newObject) {
          const Value mark = newObject.value("healthAppSyncTimestamp");
          if (mark.isInteger() && mark.longLongValue() != 0)
            return;
          const Value synced = oldObject.value("isHealthAppSynced");
          const Value stamp = oldObject.value("syncTimestamp");
          newObject.set("healthAppSyncTimestamp",
                        synced.isBool() && synced.boolValue() && stamp.isInteger()
                            ? stamp
                            : Value(int64_t{0}));
        });
      break;
    }
    case 551: {
      // Smart caps are looked up by their uuid in lower case: stored uuids are lower-cased.
      auto old = migration.oldSchema("SmartCapDevice");
      if (old && old->hasField("uuid") && migration.newSchema("SmartCapDevice"))
        migration.enumerateObjects("SmartCapDevice", [](const Object&, Object& newObject) {
          std::string uuid = newObject.value("uuid").stringOr("");
          for (char& c : uuid)
            if (c >= 'A' && c <= 'Z')
              c = static_cast<char>(c - 'A' + 'a');
          newObject.set("uuid", Value(uuid));
        });
      break;
    }
    case 552:
      // A day's symptom record gains its zone, its two lists of entries and its origin: stored
      // days have no zone, no entries and were made on this phone.
      setWhereMissing(migration, "Symptoms",
                      {{"timeZone", emptyText},
                       {"normalSymptoms", [] { return Value(platform::Array()); }},
                       {"manualSymptoms", [] { return Value(platform::Array()); }},
                       {"deviceType", [] { return Value("iOS"); }}});
      break;
    case 553: {
      // Reminders gain their kind, deletion flag, dates and times, and are keyed by id; a user
      // reminder's id becomes its number ("200" is 200) and it gains its metaData; a weekday's
      // skip flag becomes its skip state (off 0, on 1).
      keepLatestPerKey(migration, "Reminder", "id");
      setWhereMissing(migration, "Reminder",
                      {{"type", [] { return Value("measure"); }},
                       {"isDeleted", no},
                       {"startDate", zero},
                       {"createdDate", zero}});
      setWhereMissing(migration, "UserReminder", {{"metaData", emptyText}});
      if (auto old = migration.oldSchema("UserReminder");
          old && old->hasField("id") && migration.newSchema("UserReminder"))
        migration.enumerateObjects("UserReminder", [](const Object& oldObject, Object& newObject) {
          const Value id = oldObject.value("id");
          if (const std::string* text = id.asString())
            newObject.set("id", Value(Record::integerFromText(*text)));
        });
      if (auto old = migration.oldSchema("ReminderDay");
          old && old->hasField("skippable") && migration.newSchema("ReminderDay"))
        migration.enumerateObjects("ReminderDay", [](const Object& oldObject, Object& newObject) {
          const Value skippable = oldObject.value("skippable");
          newObject.set("skippable",
                        Value(int64_t{skippable.isBool() && skippable.boolValue() ? 1 : 0}));
        });
      break;
    }
    case 554:
      // The care team's members and their shared vitals are new kinds (the next fetch fills
      // them); the stored supported features stay as they are.
      break;
    case 556:
      // The app settings gain the daily report's switch: on, as for a user without settings.
      setWhereMissing(migration, "UserAppSettings", {{"dailyReport", [] { return Value(true); }}});
      break;
    case 557:
      // The questionnaire's answer lists become elements of their own kinds, with their texts.
      migrateQuestionnaireLists(migration);
      break;
    case 561: {
      // Medication schedules and intakes keep their whole records, keyed by their ids; the new
      // fields start as a new record's (the zone of now, intakes not taken).
      auto offset = [] { return Value(currentOffsetText()); };
      setWhereMissing(migration, "UserMedication", {{"timeZone", offset}});
      setWhereMissing(migration, "MedicationReading",
                      {{"timeZone", offset}, {"status", [] { return Value("unconsumed"); }}});
      keepLatestPerKey(migration, "UserMedication", "id");
      keepLatestPerKey(migration, "MedicationReading", "readingId");
      break;
    }
    case 563:
      // The partner link status gains the disconnection and the vitals chosen for sharing: not
      // disconnected, none chosen, as a new status has them.
      break;
    case 564: {
      // Insights are keyed by their type, not by their message: of several stored insights of
      // one type the newest (by creation date) stays, a later stored one on a tie.
      auto old = migration.oldSchema("UserInsight");
      auto now = migration.newSchema("UserInsight");
      if (!old || !now || !old->primaryKeyIndex() || !now->primaryKeyIndex() ||
          old->fieldAt(*old->primaryKeyIndex()).name == "type")
        break;
      std::map<int64_t, Object> kept;
      migration.enumerateObjects("UserInsight", [&](const Object&, Object& newObject) {
        const int64_t type = newObject.value("type").longLongValue();
        auto it = kept.find(type);
        if (it == kept.end()) {
          kept.emplace(type, newObject);
          return;
        }
        if (it->second.value("createdDate").longLongValue() >
            newObject.value("createdDate").longLongValue()) {
          migration.deleteObject(newObject);
          return;
        }
        migration.deleteObject(it->second);
        it->second = newObject;
      });
      break;
    }
    case 569:
      // The app settings gain their free text, empty as for a new record.
      setWhereMissing(migration, "UserAppSettings", {{"metaData", emptyText}});
      break;
    case 570: {
      // The watch's sleep period is kept as hours of the day (it was kept as texts such as
      // "2300"): a stored text that is an hour stays, any other gives the period of a new record.
      // The notification switches become flags.
      auto old = migration.oldSchema("UserWatchSettings");
      if (!old || !migration.newSchema("UserWatchSettings"))
        break;
      const auto index = old->fieldIndex("sleepStartTime");
      if (!index || old->fieldAt(*index).type != platform::db::FieldType::string)
        break;
      migration.enumerateObjects("UserWatchSettings", [](const Object& oldObject,
                                                         Object& newObject) {
        const std::pair<const char*, int64_t> hours[] = {{"sleepStartTime", 21},
                                                         {"sleepStopTime", 7}};
        for (const auto& [name, fallback] : hours) {
          const std::string text = oldObject.value(name).stringOr("");
          int64_t hour = -1;
          const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hour);
          const bool isHour = error == std::errc() && end == text.data() + text.size() &&
                              !text.empty() && hour >= 0 && hour <= 23;
          newObject.set(name, Value(isHour ? hour : fallback));
        }
      });
      break;
    }
    case 571:
      // The medicine catalogue's record is a new kind and starts empty.
      break;
    default:
      break;
  }
}

}  // namespace vantaline

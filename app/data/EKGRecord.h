// EKGRecord: the stored record of one ECG recording: its files on the phone and in the cloud, the
// recorder and configuration, the analysis result, the user's notes, tags, star and guest flag,
// the place and time of recording, clinicians' over-reads and the synchronisation state. Its
// smaller records (EKGDevice, EKGRecordingConfig, EKGEvaluation, EKGFileObject, EKGCategories,
// EKGOverReads) are embedded in its row; their classes and the record's dictionary forms,
// queries and mutators are implemented by the ECG feature.
//
// Times: measurementDate is UTC milliseconds, measurementLocalDate the local wall-clock
// milliseconds (measurementDate + timeZone seconds x 1000). Date queries compare the local time and
// leave out recordings later than the start of tomorrow. Records belong to the thread of the
// database they came from; dictionaries carry them across.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/db/Results.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class EKGFileObject;
class EKGDevice;
class EKGRecordingConfig;
class EKGEvaluation;
class EKGCategories;
class EKGOverReads;

class EKGRecord : public platform::db::Object {
 public:
  enum Field : size_t {
    kUuid = 0,
    kMeasurementDate = 1,
    kDuration = 2,
    kIsDeleted = 3,
    kMeasurementLocalDate = 4,
    kDevice = 5,
    kUpdatedTimestamp = 6,
    kSyncTimestamp = 7,
    kOriginalPath = 8,
    kOriginalFile = 9,
    kEnhancedPath = 10,
    kEnhancedFile = 11,
    kVoiceNotes = 12,
    kAudioFile = 13,
    kEkgImage = 14,
    kTimeZoneOffset = 15,
    kFilesDirectory = 16,
    kConfig = 17,
    kEvaluationResult = 18,
    kStarredByUser = 19,
    kTransferDate = 20,
    kLatitude = 21,
    kLongitude = 22,
    kZipCode = 23,
    kTimeZone = 24,
    kNotes = 25,
    kMetaData = 26,
    kApp = 27,
    kCategories = 28,
    kIsGuestUser = 29,
    kIsHealthAppSynced = 30,
    kOverReads = 31,
    kCreatedDate = 32,
    kDeviceType = 33,
    kDetermination = 34,
  };

  static platform::db::SchemaPtr schema();
  // The defaults; timeZone is the current offset from GMT in seconds (text) and updatedTimestamp
  // the current time.
  EKGRecord();
  explicit EKGRecord(platform::db::Object object) : Object(std::move(object)) {}

  // --- Construction from dictionaries ---
  // A record downloaded from the web service; it counts as synchronised (both stamps now).
  static EKGRecord fromCloudDictionary(const platform::Dictionary& dictionary);
  // A new recording (isNewRecording: with the user's place, "TDM" and the transfer time) or a
  // detached copy of uploadDictionary() (isNewRecording false). Either way createdDate is now,
  // syncTimestamp 0, and voiceNotes and metaData are empty.
  static EKGRecord fromDictionary(const platform::Dictionary& dictionary, bool isNewRecording);

  // --- Dictionary forms ---
  // What the record synchronisation sends.
  platform::Dictionary syncDictionary() const;
  // syncDictionary() with the paths, file descriptions, voice note, over-reads and the health
  // store flag.
  platform::Dictionary uploadDictionary() const;

  // --- Fields ---
  std::string uuid() const { return string(kUuid); }
  void setUuid(const std::string& v) { set(kUuid, platform::Value(v)); }
  // Recording time, UTC milliseconds since 1970.
  int64_t measurementDate() const { return integer(kMeasurementDate); }
  void setMeasurementDate(int64_t v) { set(kMeasurementDate, platform::Value(v)); }
  // Recording duration, in the unit the kit reports.
  int64_t duration() const { return integer(kDuration); }
  void setDuration(int64_t v) { set(kDuration, platform::Value(v)); }
  // Deleted by the user; kept until the deletion is uploaded.
  bool isDeleted() const { return boolean(kIsDeleted); }
  void setIsDeleted(bool v) { set(kIsDeleted, platform::Value(v)); }
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  std::optional<EKGDevice> device() const;
  void setDevice(const std::optional<EKGDevice>& v);
  // Last local change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970; 0 = to be uploaded.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  std::string originalPath() const { return string(kOriginalPath); }
  void setOriginalPath(const std::string& v) { set(kOriginalPath, platform::Value(v)); }
  std::optional<EKGFileObject> originalFile() const;
  void setOriginalFile(const std::optional<EKGFileObject>& v);
  std::string enhancedPath() const { return string(kEnhancedPath); }
  void setEnhancedPath(const std::string& v) { set(kEnhancedPath, platform::Value(v)); }
  std::optional<EKGFileObject> enhancedFile() const;
  void setEnhancedFile(const std::optional<EKGFileObject>& v);
  // Path of the voice note on the phone.
  std::string voiceNotes() const { return string(kVoiceNotes); }
  void setVoiceNotes(const std::string& v) { set(kVoiceNotes, platform::Value(v)); }
  std::optional<EKGFileObject> audioFile() const;
  void setAudioFile(const std::optional<EKGFileObject>& v);
  // The cloud's description of the trace image.
  std::optional<EKGFileObject> ekgImage() const;
  void setEkgImage(const std::optional<EKGFileObject>& v);
  // Offset of the recording's time zone in seconds, as the kit reports it.
  int64_t timeZoneOffset() const { return integer(kTimeZoneOffset); }
  void setTimeZoneOffset(int64_t v) { set(kTimeZoneOffset, platform::Value(v)); }
  std::string filesDirectory() const { return string(kFilesDirectory); }
  void setFilesDirectory(const std::string& v) { set(kFilesDirectory, platform::Value(v)); }
  std::optional<EKGRecordingConfig> config() const;
  void setConfig(const std::optional<EKGRecordingConfig>& v);
  std::optional<EKGEvaluation> evaluationResult() const;
  void setEvaluationResult(const std::optional<EKGEvaluation>& v);
  bool starredByUser() const { return boolean(kStarredByUser); }
  void setStarredByUser(bool v) { set(kStarredByUser, platform::Value(v)); }
  // When the record was stored on the phone, milliseconds since 1970.
  int64_t transferDate() const { return integer(kTransferDate); }
  void setTransferDate(int64_t v) { set(kTransferDate, platform::Value(v)); }
  std::optional<std::string> latitude() const { return optionalText(kLatitude); }
  void setLatitude(const std::optional<std::string>& v) { setOptionalText(kLatitude, v); }
  std::optional<std::string> longitude() const { return optionalText(kLongitude); }
  void setLongitude(const std::optional<std::string>& v) { setOptionalText(kLongitude, v); }
  std::optional<std::string> zipCode() const { return optionalText(kZipCode); }
  void setZipCode(const std::optional<std::string>& v) { setOptionalText(kZipCode, v); }
  // The recording's offset from GMT in seconds, as decimal text.
  std::string timeZone() const { return string(kTimeZone); }
  void setTimeZone(const std::string& v) { set(kTimeZone, platform::Value(v)); }
  std::string notes() const { return string(kNotes); }
  void setNotes(const std::string& v) { set(kNotes, platform::Value(v)); }
  std::string metaData() const { return string(kMetaData); }
  void setMetaData(const std::string& v) { set(kMetaData, platform::Value(v)); }
  // "TDM" for recordings stored by this app.
  std::optional<std::string> app() const { return optionalText(kApp); }
  void setApp(const std::optional<std::string>& v) { setOptionalText(kApp, v); }
  std::optional<EKGCategories> categories() const;
  void setCategories(const std::optional<EKGCategories>& v);
  bool isGuestUser() const { return boolean(kIsGuestUser); }
  void setIsGuestUser(bool v) { set(kIsGuestUser, platform::Value(v)); }
  bool isHealthAppSynced() const { return boolean(kIsHealthAppSynced); }
  void setIsHealthAppSynced(bool v) { set(kIsHealthAppSynced, platform::Value(v)); }
  std::vector<EKGOverReads> overReads() const;
  void setOverReads(const std::vector<EKGOverReads>& v);
  int64_t createdDate() const { return integer(kCreatedDate); }
  void setCreatedDate(int64_t v) { set(kCreatedDate, platform::Value(v)); }

  // --- Stored beside the embedded records, for the queries ---
  // The list queries compare these columns instead of decoding each row's device and analysis.
  // setDevice() and setEvaluationResult() keep them; a record whose embedded fields were written
  // some other way (a migration) sets them again with refreshQueryColumns().
  // The device's deviceType; none without a device.
  std::optional<std::string> deviceType() const { return optionalText(kDeviceType); }
  // The analysis's paiResult, lower-cased (ASCII); none without an analysis.
  std::optional<std::string> determination() const { return optionalText(kDetermination); }
  void refreshQueryColumns();

  // --- Queries (on the given database) ---
  // Not deleted, by measurementLocalDate; none when there is none.
  static std::optional<std::vector<EKGRecord>> activeRecords(bool ascending,
                                                             platform::db::Database& database);
  static std::optional<std::vector<EKGRecord>> activeResults(bool ascending,
                                                             platform::db::Database& database);
  static std::optional<EKGRecord> find(const std::string& uuid, platform::db::Database& database);
  static std::optional<EKGRecord> find(int64_t createdDate, platform::db::Database& database);
  // Not deleted, made with the combined monitor's recorder (tessaroOnly) or with any other known
  // recorder; a record without device never passes. None when empty.
  static std::optional<std::vector<EKGRecord>> records(bool tessaroOnly,
                                                       platform::db::Database& database);
  // The newest of records(tessaroOnly) measured no later than the start of tomorrow.
  static std::optional<EKGRecord> latestRecord(bool tessaroOnly, platform::db::Database& database);
  // Not deleted, local time in [from, to] (UTC milliseconds turned local) and no later than the
  // start of tomorrow. None when the database holds no recording at all.
  static std::optional<std::vector<EKGRecord>> records(int64_t from,
                                                       int64_t to,
                                                       bool ascending,
                                                       platform::db::Database& database);
  // The device filter, then: the dates when both are given; starred when starredOnly is given
  // (whatever its value); guests or not; the determination (compared case-insensitively); some
  // over-read when withOverReads is given. None when there is no candidate.
  static std::optional<std::vector<EKGRecord>> filteredRecords(
      bool ascending,
      std::optional<int64_t> from,
      std::optional<int64_t> to,
      std::optional<bool> starredOnly,
      std::optional<bool> guestUser,
      const std::optional<std::string>& determination,
      std::optional<bool> withOverReads,
      bool tessaroOnly,
      platform::db::Database& database);
  // The queries of records(tessaroOnly) and of filteredRecords, unread (for a caller that reads
  // only some fields of each record). With withOverReads the query leaves out the records whose
  // stored over-reads are the empty list's text; the caller drops those whose decoded list is
  // empty as well.
  static platform::db::Results<EKGRecord> recordResults(bool tessaroOnly,
                                                        platform::db::Database& database);
  static platform::db::Results<EKGRecord> filteredResults(
      bool ascending,
      std::optional<int64_t> from,
      std::optional<int64_t> to,
      std::optional<bool> starredOnly,
      std::optional<bool> guestUser,
      const std::optional<std::string>& determination,
      std::optional<bool> withOverReads,
      bool tessaroOnly,
      platform::db::Database& database);
  // On the default database: recordings in the range whose shown file is on the phone but whose
  // trace image is not in the cloud.
  static std::optional<std::vector<EKGRecord>> recordsWithoutImage(std::optional<int64_t> from,
                                                                   std::optional<int64_t> to);
  // On the default database: not yet written to the health store.
  static std::vector<EKGRecord> recordsPendingHealthExport();

  // --- Saving (default database) ---
  // Adds or replaces the record by uuid (joining a write already open); none when it failed.
  static std::optional<EKGRecord> save(EKGRecord record);
  static std::optional<EKGRecord> save(EKGRecord record, bool markSynced);
  static std::optional<EKGRecord> saveFromCloud(const platform::Dictionary& dictionary,
                                                bool markSynced);

  // --- Mutators, inside the caller's write on `database` ---
  void setHealthAppSynced(bool synced, platform::db::Database& database);
  void markModified(platform::db::Database& database);
  void updateNotes(const std::string& notes, platform::db::Database& database);
  void setInverted(bool inverted, platform::db::Database& database);
  void setOriginalFilter(bool original, platform::db::Database& database);
  void setGuestUser(bool guest, platform::db::Database& database);
  // Flips the star and stamps the record for upload; the record must be managed.
  void toggleStarred();
  static void deleteAll(platform::db::Database& database);

  // The trace image "ecgfiles-images/ecg-<uuid>.png" in Documents as Base64 text (one line);
  // nothing when it cannot be read.
  static std::optional<std::string> imageFileURL(const EKGRecord& record);

 private:
  std::optional<std::string> optionalText(size_t index) const;
  void setOptionalText(size_t index, const std::optional<std::string>& v);
  // syncTimestamp 0, updatedTimestamp now.
  void stamp();
};

}  // namespace vantaline

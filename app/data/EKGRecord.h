// EKGRecord: the stored record of one ECG recording.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class EKGFileObject;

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
  };

  static platform::db::SchemaPtr schema();
  EKGRecord() : Object(schema()) {}
  explicit EKGRecord(platform::db::Object object) : Object(std::move(object)) {}

  // Identifier of the recording.
  std::string uuid() const { return string(kUuid); }
  void setUuid(const std::string& v) { set(kUuid, platform::Value(v)); }
  // When the recording was stored at its end, milliseconds since 1970.
  int64_t measurementDate() const { return integer(kMeasurementDate); }
  void setMeasurementDate(int64_t v) { set(kMeasurementDate, platform::Value(v)); }
  // Length of the recording in milliseconds.
  int64_t duration() const { return integer(kDuration); }
  void setDuration(int64_t v) { set(kDuration, platform::Value(v)); }
  // Deleted by the user; kept until uploaded.
  bool isDeleted() const { return boolean(kIsDeleted); }
  void setIsDeleted(bool v) { set(kIsDeleted, platform::Value(v)); }
  // Local wall-clock time of the recording, in milliseconds.
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  // The recorder.
  std::optional<platform::db::Object> device() const { return embeddedObject(kDevice); }
  void setDevice(const std::optional<platform::db::Object>& v) { setEmbedded(kDevice, v); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }

  // --- The recording files: where they lie on the phone and how the web service keeps them ---
  // Path of the unfiltered recording file on the phone.
  std::string originalPath() const { return string(kOriginalPath); }
  void setOriginalPath(const std::string& v) { set(kOriginalPath, platform::Value(v)); }
  // The web service's description of the unfiltered file; none until it was uploaded.
  std::optional<EKGFileObject> originalFile() const;
  void setOriginalFile(const std::optional<EKGFileObject>& v);
  // Path of the enhanced (filtered) recording file on the phone.
  std::string enhancedPath() const { return string(kEnhancedPath); }
  void setEnhancedPath(const std::string& v) { set(kEnhancedPath, platform::Value(v)); }
  // The web service's description of the enhanced file; none until it was uploaded.
  std::optional<EKGFileObject> enhancedFile() const;
  void setEnhancedFile(const std::optional<EKGFileObject>& v);
  // Path of the voice note recorded with the recording on the phone.
  std::string voiceNotes() const { return string(kVoiceNotes); }
  void setVoiceNotes(const std::string& v) { set(kVoiceNotes, platform::Value(v)); }

  // The first recording of `database` with this uuid.
  static std::optional<EKGRecord> find(const std::string& uuid, platform::db::Database& database);
  // Stores the file descriptions of a web-service answer ("jkwFile", "enhancedJkwFile") into the
  // recording named by its "uuid", in one write on the default database; the recording's own
  // paths and other fields stay. False when there is no such recording or the write failed.
  static bool updateFilePaths(const platform::Dictionary& answer);
  // The trace image "ecgfiles-images/ecg-<uuid>.png" in Documents as Base64 text (one line);
  // nothing when it cannot be read.
  static std::optional<std::string> imageFileURL(const EKGRecord& record);
};

}  // namespace vantaline

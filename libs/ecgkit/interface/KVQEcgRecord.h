// KVQEcgRecord: a finished recording as the kit hands it to the app: its identifier, which also
// names its files in the recordings folder ("ecg-<uuid>.jkw", "ecg-enhanced-<uuid>.jkw"), when and
// how long it was recorded, the recording configuration, the recorder and, once the analysis has
// ended, the evaluation. An identifier that cannot stand as one part of a file name gives no
// paths (the app may set them). Texts the record has not got are empty. Every member may be used
// from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "KVQDevice.h"
#include "KVQEcgEvaluation.h"
#include "KVQEcgRecordingConfig.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace ritmova {

class KVQEcgRecord {
 public:
  // The paths follow from the uuid; filesDirectory is the recordings folder in any case.
  static std::shared_ptr<KVQEcgRecord> create(
      std::string uuid,
      std::optional<int64_t> duration,
      std::shared_ptr<KVQEcgRecordingConfig> config,
      std::shared_ptr<KVQDevice> device,
      std::optional<platform::Date> recordedAt,
      std::optional<int64_t> timeZoneOffset,
      std::shared_ptr<KVQEcgEvaluation> evaluation = nullptr);
  // A record for one existing recording file, without uuid, duration or date: the path is the
  // enhanced file for filter type 1 and the original file for 2. nullptr for any other filter type
  // or a device type the kit does not support.
  static std::shared_ptr<KVQEcgRecord> initWithEcgPath(
      const std::string& path,
      const std::string& deviceType,
      int64_t filterType,
      int64_t leadsConfig,
      std::shared_ptr<KVQEcgEvaluation> evaluation);

  KVQEcgRecord() = default;
  // A record of given files.
  KVQEcgRecord(std::string uuid, std::string originalPath, std::string enhancedPath)
      : uuid_(std::move(uuid)),
        originalPath_(std::move(originalPath)),
        enhancedPath_(std::move(enhancedPath)) {}

  std::string uuid() const;
  void setUuid(std::string uuid);
  std::string originalPath() const;
  void setOriginalPath(std::string path);
  std::string enhancedPath() const;
  void setEnhancedPath(std::string path);
  std::optional<platform::Date> recordedAt() const;
  // Seconds east of GMT when it was recorded.
  std::optional<int64_t> timeZoneOffset() const;
  void setTimeZoneOffset(std::optional<int64_t> offset);
  // Milliseconds.
  std::optional<int64_t> duration() const;
  void setDuration(std::optional<int64_t> duration);
  std::string filesDirectory() const;
  void setFilesDirectory(std::string directory);
  std::shared_ptr<KVQDevice> device() const;
  void setDevice(std::shared_ptr<KVQDevice> device);
  std::shared_ptr<KVQEcgRecordingConfig> config() const;
  void setConfig(std::shared_ptr<KVQEcgRecordingConfig> config);
  // Values the app carries with the record; the kit only copies and describes them.
  platform::Dictionary metadata() const;
  void setMetadata(platform::Dictionary metadata);
  // For the app; the kit neither sets nor reads it.
  std::optional<platform::Date> measurementDate() const;
  void setMeasurementDate(std::optional<platform::Date> date);

  std::shared_ptr<KVQEcgEvaluation> evaluationResult() const;
  void setEcgEvaluation(std::shared_ptr<KVQEcgEvaluation> evaluation);
  // Stores the evaluation as evaluationResult.
  void kvq_setEcgEvaluation(std::shared_ptr<KVQEcgEvaluation> evaluation) {
    setEcgEvaluation(std::move(evaluation));
  }

  // The voice note of the recording, looked up on each call.
  std::optional<std::string> audioNotesPath() const;
  // A new record with the same values, paths set on this one included.
  std::shared_ptr<KVQEcgRecord> copy() const;
  // "<KVQEcgRecord: 0x...>; " and its identifier, date, metadata and paths ("<null>" for none).
  std::string description() const;

 private:
  mutable std::mutex mutex_;
  std::string uuid_;
  std::string originalPath_;
  std::string enhancedPath_;
  std::optional<platform::Date> recordedAt_;
  std::optional<int64_t> timeZoneOffset_;
  std::optional<int64_t> duration_;
  std::string filesDirectory_;
  std::shared_ptr<KVQDevice> device_;
  std::shared_ptr<KVQEcgRecordingConfig> config_;
  std::shared_ptr<KVQEcgEvaluation> evaluation_;
  platform::Dictionary metadata_;
  std::optional<platform::Date> measurementDate_;
};

}  // namespace ritmova

/*
 * Creates finished recordings, guards their fields with one mutex per record, and copies and
 * describes them. The factories fill a new record without locking, as no other thread can reach it
 * yet; after that the accessors take the lock for each single read or write. The mutex is not
 * recursive, so code that holds it must not call an accessor of the same record. Reading two
 * fields takes the lock twice, and another thread may change the record in between.
 */
#include "interface/KVQEcgRecord.h"

#include <cstdio>

#include "interface/FileManagerZQEcgMonitor.h"
#include "recording/KVQAudioTranscriptionManager.h"

namespace ritmova {

std::shared_ptr<KVQEcgRecord> KVQEcgRecord::create(std::string uuid,
                                                   std::optional<int64_t> duration,
                                                   std::shared_ptr<KVQEcgRecordingConfig> config,
                                                   std::shared_ptr<KVQDevice> device,
                                                   std::optional<platform::Date> recordedAt,
                                                   std::optional<int64_t> timeZoneOffset,
                                                   std::shared_ptr<KVQEcgEvaluation> evaluation) {
  auto record = std::make_shared<KVQEcgRecord>();
  if (!uuid.empty()) {
    // The paths are worked out before the uuid is moved away below. For uuid "42" the file names
    // are "ecg-42.jkw" and "ecg-enhanced-42.jkw". A uuid such as "a/b" gives no path, so both stay
    // empty, yet the record still keeps it as its identifier.
    record->originalPath_ =
        FileManagerZQEcgMonitor::jkwFilePathForRecordingId(uuid, std::nullopt).value_or("");
    record->enhancedPath_ =
        FileManagerZQEcgMonitor::jkwFilePathForRecordingId(uuid, "enhanced").value_or("");
    record->uuid_ = std::move(uuid);
  }
  record->config_ = std::move(config);
  record->device_ = std::move(device);
  record->evaluation_ = std::move(evaluation);
  record->duration_ = duration;
  record->timeZoneOffset_ = timeZoneOffset;
  record->recordedAt_ = recordedAt;
  record->filesDirectory_ = FileManagerZQEcgMonitor::ecgFileDirectory();
  return record;
}

std::shared_ptr<KVQEcgRecord> KVQEcgRecord::initWithEcgPath(
    const std::string& path,
    const std::string& deviceType,
    int64_t filterType,
    int64_t leadsConfig,
    std::shared_ptr<KVQEcgEvaluation> evaluation) {
  auto config = KVQEcgRecordingConfig::create(deviceType, leadsConfig, filterType, 0, nullptr);
  // The configuration is missing for an unsupported device type. Filter types other than 1 and 2
  // are refused here, so the choice below can treat everything that is not 1 as the original file.
  if (!config || (filterType != 1 && filterType != 2))
    return nullptr;
  // The empty uuid makes create() leave both paths empty, so the record ends up with just the one
  // path given.
  auto record = create("", std::nullopt, std::move(config), std::make_shared<KVQDevice>(deviceType),
                       std::nullopt, std::nullopt, std::move(evaluation));
  if (filterType == 1)
    record->enhancedPath_ = path;
  else
    record->originalPath_ = path;
  return record;
}

// Getters answer copies, so a returned text or dictionary stays valid after the lock is released.
// For the shared pointers the pointer alone is copied: the lock does not cover the device,
// configuration or evaluation it points to.
#define KVQ_RECORD_FIELD(Type, getter, setter, member) \
  Type KVQEcgRecord::getter() const {                  \
    std::lock_guard lock(mutex_);                      \
    return member;                                     \
  }                                                    \
  void KVQEcgRecord::setter(Type value) {              \
    std::lock_guard lock(mutex_);                      \
    member = std::move(value);                         \
  }

// A setter changes its own field and nothing else. After setUuid() the paths still name the files
// of the former identifier until they are set too.
KVQ_RECORD_FIELD(std::string, uuid, setUuid, uuid_)
KVQ_RECORD_FIELD(std::string, originalPath, setOriginalPath, originalPath_)
KVQ_RECORD_FIELD(std::string, enhancedPath, setEnhancedPath, enhancedPath_)
KVQ_RECORD_FIELD(std::optional<int64_t>, timeZoneOffset, setTimeZoneOffset, timeZoneOffset_)
KVQ_RECORD_FIELD(std::optional<int64_t>, duration, setDuration, duration_)
KVQ_RECORD_FIELD(std::string, filesDirectory, setFilesDirectory, filesDirectory_)
KVQ_RECORD_FIELD(std::shared_ptr<KVQDevice>, device, setDevice, device_)
KVQ_RECORD_FIELD(std::shared_ptr<KVQEcgRecordingConfig>, config, setConfig, config_)
KVQ_RECORD_FIELD(std::shared_ptr<KVQEcgEvaluation>, evaluationResult, setEcgEvaluation, evaluation_)
KVQ_RECORD_FIELD(platform::Dictionary, metadata, setMetadata, metadata_)
KVQ_RECORD_FIELD(std::optional<platform::Date>,
                 measurementDate,
                 setMeasurementDate,
                 measurementDate_)

#undef KVQ_RECORD_FIELD

std::optional<platform::Date> KVQEcgRecord::recordedAt() const {
  // Written out by hand because the date has no setter; it is assigned in create().
  std::lock_guard lock(mutex_);
  return recordedAt_;
}

std::optional<std::string> KVQEcgRecord::audioNotesPath() const {
  // Takes a copy through the accessor, so the mutex is free again during the file lookup. An empty
  // identifier fails the check below and gives no path.
  const std::string id = uuid();
  if (!FileManagerZQEcgMonitor::isFileNamePart(id))
    return std::nullopt;
  return KVQAudioTranscriptionManager::sharedManager()->localAudioPathIfExistsForUuid(id);
}

std::shared_ptr<KVQEcgRecord> KVQEcgRecord::copy() const {
  std::lock_guard lock(mutex_);
  // create() touches just the new record, so calling it with this record's mutex held cannot
  // deadlock. Device, configuration and evaluation are shared with the copy, not duplicated:
  // inverting the trace on one evaluation shows in both records.
  auto copied =
      create(uuid_, duration_, config_, device_, recordedAt_, timeZoneOffset_, evaluation_);
  copied->metadata_ = metadata_;
  // Replaces the paths create() derived from the uuid, since this record's own may have been set
  // to other files.
  copied->originalPath_ = originalPath_;
  copied->enhancedPath_ = enhancedPath_;
  return copied;
}

std::string KVQEcgRecord::description() const {
  const auto textOrNull = [](const std::string& text) {
    return text.empty() ? platform::Value::null() : platform::Value(text);
  };
  // Must come before the lock below: audioNotesPath() locks the same mutex through uuid(), and
  // taking it twice on one thread would hang.
  const auto audio = audioNotesPath();
  platform::Dictionary described;
  {
    // Held while the fields are gathered, so they come from one moment; the text is built after
    // its release.
    std::lock_guard lock(mutex_);
    described = platform::Dictionary{
        {"localId", textOrNull(uuid_)},
        {"recordAt", recordedAt_ ? platform::Value(*recordedAt_) : platform::Value::null()},
        {"metadata", metadata_.empty() ? platform::Value::null() : platform::Value(metadata_)},
        {"originalPath", textOrNull(originalPath_)},
        {"enhancedPath", textOrNull(enhancedPath_)},
        {"audioNotesPath", audio ? platform::Value(*audio) : platform::Value::null()},
    };
  }
  // Room enough for a 64-bit address: "0x", 16 hex digits and the terminating zero take 19 bytes.
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  return std::string("<KVQEcgRecord: ") + address + ">; " +
         platform::Value(std::move(described)).description();
}

}  // namespace ritmova

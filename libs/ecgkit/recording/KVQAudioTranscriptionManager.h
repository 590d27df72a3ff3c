// KVQAudioTranscriptionManager: the voice notes of recordings. It converts a recording's voice WAV
// into "<id>_audio.m4a" in the kit's ECG file folder (deleting the WAV on success), finds a
// recording's voice note (in that folder, else directly in Documents where older versions kept
// it), keeps that folder to the 20 newest voice notes, and keeps per-recording processing and
// upload flags in the standard user defaults ("ZQ_TRANSCRIPTION_STATUSDICT",
// "ZQ_TRANSCRIPTION_UPLOAD_STATUSDICT"), each change under one lock. It also posts the upload
// notifications and counts retries in memory for a processing step that lives elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "recording/ZQAudioTranscriptionNotifications.h"

namespace ritmova {

class ZQAudioTranscriptionListener {
 public:
  virtual ~ZQAudioTranscriptionListener() = default;
  virtual void audioConversionStartedForRecordingID(const platform::Notification& notification) = 0;
};

// A file with its creation date (birth time, else modification time).
struct PathWithCreationDate {
  std::string path;
  double modDate = 0;  // seconds since 1970
};

class KVQAudioTranscriptionManager
    : public platform::Object,
      public ZQAudioTranscriptionListener,
      public std::enable_shared_from_this<KVQAudioTranscriptionManager> {
 public:
  static std::shared_ptr<KVQAudioTranscriptionManager> sharedManager();
  ~KVQAudioTranscriptionManager() override;

  void initListeners();
  void startManager();

  std::string m4aFilePathForUuid(const std::string& uuid) const;
  std::optional<std::string> audioPathIfExistsForUuid(const std::string& uuid) const;
  std::optional<std::string> legacyAudioPathIfExistsForUuid(const std::string& uuid) const;
  std::optional<std::string> localAudioPathIfExistsForUuid(const std::string& uuid) const;

  // Marks the recording in progress and converts; YES deletes the WAV, NO marks it finished.
  void encodeWavFilePath(const std::string& wavPath,
                         const std::string& m4aPath,
                         const std::string& ecgUUID,
                         std::function<void(bool)> completionHandler);

  void audioConversionStartedForRecordingID(const platform::Notification& notification) override;
  void uploadFileForRecording(const std::optional<std::string>& uuid);
  void postSuccessfullyCompletedUploadNotificationForUUID(const std::optional<std::string>& uuid);
  void postUnsuccessfullyCompletedUploadNotificationForUUID(const std::optional<std::string>& uuid);

  void setUUIDInProgress(const std::string& uuid);
  void setUUIDFinished(const std::string& uuid);
  void setUUIDUploadInProgress(const std::string& uuid);
  void setUUIDUploadFinished(const std::string& uuid);
  bool transcriptionProcessingForUUID(const std::string& uuid) const;
  bool uploadInProgressForUUID(const std::string& uuid) const;
  void uploadFailedAudioUploads();

  // The first increment stores 0, each later one adds 1.
  void incrementRetryForUUID(const std::string& uuid);
  int32_t retryCountForUUID(const std::string& uuid) const;
  // Removes the entry "audioUploadRetries".
  void clearUploadRetries();
  // Deletes every voice note of the ECG file folder beyond the 20 newest by creation date.
  void clearOldAudioFiles();

  std::string lmpath() const;
  void setLmpath(std::string path);
  std::string dicpath() const;
  void setDicpath(std::string path);

  KVQAudioTranscriptionManager() = default;

 private:
  void post(const char* name, const std::string& uuid);
  void writeFlag(const char* key, const std::string& uuid, bool value);
  bool readFlag(const char* key, const std::string& uuid) const;

  mutable std::mutex mutex_;
  std::string lmpath_;
  std::string dicpath_;
  std::map<std::string, platform::Value> uploadProgressDictionary_;
  std::map<std::string, int64_t> retryCountDictionary_;
};

}  // namespace ritmova

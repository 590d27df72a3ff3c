#include "recording/KVQAudioTranscriptionManager.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "interface/FileManagerZQEcgMonitor.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "recording/ZQAudioConverter.h"

namespace ritmova {

namespace kvq_transcription_detail {

constexpr const char* kStatusDictionaryKey = "ZQ_TRANSCRIPTION_STATUSDICT";
constexpr const char* kUploadStatusDictionaryKey = "ZQ_TRANSCRIPTION_UPLOAD_STATUSDICT";
constexpr size_t kVoiceNotesKept = 20;

// Serialises every read-change-write of the two flag dictionaries.
std::mutex& flagsMutex() {
  static std::mutex* mutex = new std::mutex();
  return *mutex;
}

struct SharedManagerSlot {
  std::mutex mutex;
  std::shared_ptr<KVQAudioTranscriptionManager> manager;
};

SharedManagerSlot& sharedSlot() {
  static SharedManagerSlot* slot = [] {
    auto* s = new SharedManagerSlot();
    platform::testing::registerReset("KVQAudioTranscriptionManager", [s] {
      std::lock_guard lock(s->mutex);
      s->manager.reset();
    });
    return s;
  }();
  return *slot;
}

// Birth time when the file system records one, else the modification time.
double creationDateOf(const std::string& path) {
  struct statx sx {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
    if (sx.stx_mask & STATX_BTIME)
      return static_cast<double>(sx.stx_btime.tv_sec) + sx.stx_btime.tv_nsec * 1e-9;
    return static_cast<double>(sx.stx_mtime.tv_sec) + sx.stx_mtime.tv_nsec * 1e-9;
  }
  return 0;
}

double modificationDateOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0)
    return 0;
  return static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec * 1e-9;
}

std::string voiceNoteName(const std::string& uuid) {
  return "/" + uuid + "_audio.m4a";
}

}  // namespace kvq_transcription_detail

std::shared_ptr<KVQAudioTranscriptionManager> KVQAudioTranscriptionManager::sharedManager() {
  auto& slot = kvq_transcription_detail::sharedSlot();
  std::lock_guard lock(slot.mutex);
  if (!slot.manager) {
    slot.manager = std::make_shared<KVQAudioTranscriptionManager>();
    slot.manager->initListeners();
  }
  return slot.manager;
}

KVQAudioTranscriptionManager::~KVQAudioTranscriptionManager() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void KVQAudioTranscriptionManager::initListeners() {
  std::weak_ptr<KVQAudioTranscriptionManager> weak = weak_from_this();
  platform::NotificationCenter::defaultCenter().addObserver(
      this, ZQAudioTranscriptionConversionStarted, platform::Value(), nullptr,
      [weak](const platform::Notification& n) {
        if (auto self = weak.lock())
          self->audioConversionStartedForRecordingID(n);
      });
}

void KVQAudioTranscriptionManager::startManager() {
  clearOldAudioFiles();
}

std::string KVQAudioTranscriptionManager::m4aFilePathForUuid(const std::string& uuid) const {
  return FileManagerZQEcgMonitor::ecgFileDirectory() +
         kvq_transcription_detail::voiceNoteName(uuid);
}

std::optional<std::string> KVQAudioTranscriptionManager::audioPathIfExistsForUuid(
    const std::string& uuid) const {
  const std::string path = m4aFilePathForUuid(uuid);
  std::error_code ec;
  if (std::filesystem::exists(path, ec))
    return path;
  return std::nullopt;
}

std::optional<std::string> KVQAudioTranscriptionManager::legacyAudioPathIfExistsForUuid(
    const std::string& uuid) const {
  const std::string path =
      FileManagerZQEcgMonitor::documentsDirectory() + kvq_transcription_detail::voiceNoteName(uuid);
  std::error_code ec;
  if (std::filesystem::exists(path, ec))
    return path;
  return std::nullopt;
}

std::optional<std::string> KVQAudioTranscriptionManager::localAudioPathIfExistsForUuid(
    const std::string& uuid) const {
  if (auto path = audioPathIfExistsForUuid(uuid))
    return path;
  return legacyAudioPathIfExistsForUuid(uuid);
}

void KVQAudioTranscriptionManager::encodeWavFilePath(const std::string& wavPath,
                                                     const std::string& m4aPath,
                                                     const std::string& ecgUUID,
                                                     std::function<void(bool)> completionHandler) {
  setUUIDInProgress(ecgUUID);
  std::weak_ptr<KVQAudioTranscriptionManager> weak = weak_from_this();
  ZQAudioConverter::encodeAudioFileToM4a(wavPath, m4aPath,
                                         [weak, wavPath, ecgUUID, completionHandler](bool success) {
                                           if (success) {
                                             std::error_code ec;
                                             std::filesystem::remove(wavPath, ec);
                                           } else if (auto self = weak.lock()) {
                                             self->setUUIDFinished(ecgUUID);
                                           }
                                           if (completionHandler)
                                             completionHandler(success);
                                         });
}

void KVQAudioTranscriptionManager::post(const char* name, const std::string& uuid) {
  platform::Dictionary info;
  info.set(ZQAudioTranscriptionNotificationUUIDKey, platform::Value(uuid));
  platform::NotificationCenter::defaultCenter().post(name, platform::Value(shared_from_this()),
                                                     platform::Value(std::move(info)));
}

void KVQAudioTranscriptionManager::audioConversionStartedForRecordingID(
    const platform::Notification& notification) {
  const auto* info = notification.userInfo.asDictionary();
  if (!info)
    return;
  const auto uuid = (*info)[ZQAudioTranscriptionNotificationUUIDKey];
  if (!uuid.isString())
    return;
  setUUIDInProgress(uuid.stringValue());
  post(ZQAudioTranscriptionDidBegin, uuid.stringValue());
}

void KVQAudioTranscriptionManager::uploadFileForRecording(const std::optional<std::string>& uuid) {
  if (uuid)
    post(ZQAudioTranscriptionUploadStarted, *uuid);
}

void KVQAudioTranscriptionManager::postSuccessfullyCompletedUploadNotificationForUUID(
    const std::optional<std::string>& uuid) {
  if (!uuid)
    return;
  post(ZQAudioTranscriptionUploadCompletedSuccessfully, *uuid);
  post(ZQAudioTranscriptionDidFinish, *uuid);
}

void KVQAudioTranscriptionManager::postUnsuccessfullyCompletedUploadNotificationForUUID(
    const std::optional<std::string>& uuid) {
  if (!uuid)
    return;
  post(ZQAudioTranscriptionUploadFailed, *uuid);
  post(ZQAudioTranscriptionDidFinish, *uuid);
}

void KVQAudioTranscriptionManager::writeFlag(const char* key, const std::string& uuid, bool value) {
  std::lock_guard lock(kvq_transcription_detail::flagsMutex());
  auto defaults = platform::UserDefaults::standard();
  defaults->synchronize();
  platform::Dictionary dictionary =
      defaults->dictionaryForKey(key).value_or(platform::Dictionary());
  dictionary.set(uuid, platform::Value(value));
  defaults->setObject(platform::Value(std::move(dictionary)), key);
  defaults->synchronize();
}

bool KVQAudioTranscriptionManager::readFlag(const char* key, const std::string& uuid) const {
  std::lock_guard lock(kvq_transcription_detail::flagsMutex());
  auto defaults = platform::UserDefaults::standard();
  defaults->synchronize();
  const auto dictionary = defaults->dictionaryForKey(key);
  if (!dictionary)
    return false;
  return (*dictionary)[uuid].boolValue();
}

void KVQAudioTranscriptionManager::setUUIDInProgress(const std::string& uuid) {
  writeFlag(kvq_transcription_detail::kStatusDictionaryKey, uuid, true);
}

void KVQAudioTranscriptionManager::setUUIDFinished(const std::string& uuid) {
  writeFlag(kvq_transcription_detail::kStatusDictionaryKey, uuid, false);
}

void KVQAudioTranscriptionManager::setUUIDUploadInProgress(const std::string& uuid) {
  writeFlag(kvq_transcription_detail::kUploadStatusDictionaryKey, uuid, true);
}

void KVQAudioTranscriptionManager::setUUIDUploadFinished(const std::string& uuid) {
  writeFlag(kvq_transcription_detail::kUploadStatusDictionaryKey, uuid, false);
}

bool KVQAudioTranscriptionManager::transcriptionProcessingForUUID(const std::string& uuid) const {
  return readFlag(kvq_transcription_detail::kStatusDictionaryKey, uuid);
}

bool KVQAudioTranscriptionManager::uploadInProgressForUUID(const std::string& uuid) const {
  return readFlag(kvq_transcription_detail::kUploadStatusDictionaryKey, uuid);
}

void KVQAudioTranscriptionManager::uploadFailedAudioUploads() {
  auto defaults = platform::UserDefaults::standard();
  (void)defaults->dictionaryForKey(kvq_transcription_detail::kUploadStatusDictionaryKey);
}

void KVQAudioTranscriptionManager::incrementRetryForUUID(const std::string& uuid) {
  std::lock_guard lock(mutex_);
  auto it = retryCountDictionary_.find(uuid);
  if (it == retryCountDictionary_.end())
    retryCountDictionary_[uuid] = 0;
  else
    ++it->second;
}

int32_t KVQAudioTranscriptionManager::retryCountForUUID(const std::string& uuid) const {
  std::lock_guard lock(mutex_);
  auto it = retryCountDictionary_.find(uuid);
  return it == retryCountDictionary_.end() ? 0 : static_cast<int32_t>(it->second);
}

void KVQAudioTranscriptionManager::clearUploadRetries() {
  std::lock_guard lock(mutex_);
  retryCountDictionary_.erase("audioUploadRetries");
}

void KVQAudioTranscriptionManager::clearOldAudioFiles() {
  using namespace kvq_transcription_detail;
  namespace fs = std::filesystem;
  std::vector<PathWithCreationDate> notes;
  std::vector<double> modified;
  std::error_code ec;
  const fs::path folder = FileManagerZQEcgMonitor::ecgFileDirectory();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".m4a") != 0)
      continue;
    const std::string path = it->path().string();
    notes.push_back({path, creationDateOf(path)});
  }
  if (notes.size() <= kVoiceNotesKept)
    return;
  // Newest first; files born in the same instant fall back to their modification times.
  std::vector<std::pair<PathWithCreationDate, double>> keyed;
  for (auto& note : notes)
    keyed.emplace_back(note, modificationDateOf(note.path));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first.modDate != b.first.modDate)
      return a.first.modDate > b.first.modDate;
    return a.second > b.second;
  });
  for (size_t i = kVoiceNotesKept; i < keyed.size(); ++i)
    fs::remove(keyed[i].first.path, ec);
}

std::string KVQAudioTranscriptionManager::lmpath() const {
  std::lock_guard lock(mutex_);
  return lmpath_;
}

void KVQAudioTranscriptionManager::setLmpath(std::string path) {
  std::lock_guard lock(mutex_);
  lmpath_ = std::move(path);
}

std::string KVQAudioTranscriptionManager::dicpath() const {
  std::lock_guard lock(mutex_);
  return dicpath_;
}

void KVQAudioTranscriptionManager::setDicpath(std::string path) {
  std::lock_guard lock(mutex_);
  dicpath_ = std::move(path);
}

}  // namespace ritmova

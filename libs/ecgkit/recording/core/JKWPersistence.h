// JKWPersistence: the recording store of the live engine. It keeps leads I and II of the running
// recording in memory, writes the microphone audio to "ecg-<uuid>.wav" while the leads are on,
// and when the recording ends writes, synchronously, the unfiltered "ecg-<uuid>.jkw" and the
// enhanced-filtered "ecg-enhanced-<uuid>.jkw" (leads I to aVF for dual-lead recordings, beat
// annotations from a QRS detector in both). A failed recording's audio is deleted and the next
// recording gets a new UUID. Every write is checked: a file that could not be written completely
// is removed, logged with its path and the reason, and its location reads "".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "recording/core/RecordingInterfaces.h"
#include "recording/core/Units.h"
#include "recording/core/WavFileWriter.h"

namespace ritmova::zq {

class JKWPersistence : public Persistence {
 public:
  JKWPersistence(const RecordingSettings& settings,
                 const std::string& basePath,
                 const std::string& phoneUUID,
                 const std::string& phoneModel,
                 const std::string& softwareVersion,
                 const std::string& recorderHardware,
                 const std::string& deviceData);
  // Copies the texts, paths and settings, not the samples or the audio file, and draws a UUID.
  JKWPersistence(const JKWPersistence& other);
  JKWPersistence& operator=(const JKWPersistence&) = delete;
  ~JKWPersistence() override;

  void SetRecorderHardware(const std::string& text) override { recorder_hardware_ = text; }
  void SetDeviceData(const std::string& text) override { device_data_ = text; }
  // Takes the start time (local time as 2024-03-05T14:07:09+0100); the buffers stay as they are.
  void StartRecording() override;
  void RecordFrame(const ECGFrame& frame) override;
  // Drops the last count samples (at most all).
  void DiscardFrames(unsigned int count) override;
  void RecordAudio(float sample) override;
  // Writes both recording files and closes the audio file.
  void FinishRecording() override;
  // Empties the buffers, deletes the audio file and draws new file names.
  void DiscardRecording() override;
  // Saves a copy with lead I negated and leads II and III exchanged under a new UUID, removes
  // this recording's two files and moves the audio file to the copy's name.
  std::unique_ptr<Persistence> InvertRecording() const override;
  const char* ecg_recording_location() const override { return ecg_path_.c_str(); }
  const char* filtered_ecg_recording_location() const override { return enhanced_path_.c_str(); }
  const char* audio_recording_location() const override { return audio_path_.c_str(); }

  // A new UUID and the paths that go with it.
  void GenerateFilenames();
  const std::string& recording_uuid() const { return recording_uuid_; }
  const std::string& start_time() const { return start_time_; }
  const std::vector<units::jkw<int16_t>>& lead_i() const { return lead_i_; }
  const std::vector<units::jkw<int16_t>>& lead_ii() const { return lead_ii_; }

  // A random version-4 UUID in canonical lowercase text.
  static std::string NewUUIDString();

 private:
  template <SampleRate R>
  void SaveRecordingsToJKW();
  void ReportFailedFile(std::string& path, const std::string& reason) const;

  std::vector<units::jkw<int16_t>> lead_i_;
  std::vector<units::jkw<int16_t>> lead_ii_;
  std::unique_ptr<WavFileWriter> wav_writer_;
  std::string base_path_;
  std::string ecg_path_;
  std::string enhanced_path_;
  std::string audio_path_;
  std::string start_time_;
  std::string recording_uuid_;
  std::string phone_uuid_;
  std::string phone_model_;
  std::string software_version_;
  std::string recorder_hardware_;
  std::string device_data_;
  SampleRate sample_rate_;
  MainsFrequency mains_frequency_;
  bool record_audio_;
  int audio_sample_rate_;
  bool dual_lead_;
};

}  // namespace ritmova::zq

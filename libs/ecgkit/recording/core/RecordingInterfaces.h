// The seams of the live recording engine: what a device hands frames and audio to, the logic that
// decides what a recording does, the store that keeps it, and who hears about it. All are used
// from one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "recording/core/RecordingTypes.h"

namespace ritmova::zq {

class ECGDataReceiver {
 public:
  virtual ~ECGDataReceiver() = default;
  // Every raw audio sample of an audio device.
  virtual void ReceiveAudioSample(float sample) = 0;
  // One frame per ECG sample instant, with the device's signal strength (0 to 100).
  virtual void ReceiveFrame(const ECGFrame& frame, unsigned int signalStrength) = 0;
};

class RecordingLogic {
 public:
  virtual ~RecordingLogic() = default;
  virtual RecordingSettings recording_settings() const = 0;
  // Appends what the monitor is to do for this frame, in order.
  virtual void ReceivedFrame(const ECGFrame& frame, std::vector<RecordingAction>* actions) = 0;
  virtual bool leads_on() const = 0;
  virtual bool leads_initializing() const = 0;
  virtual bool leads_good_contact() const = 0;
  virtual bool signal_noisy() const = 0;
  virtual bool filters_initialized() const = 0;
  virtual bool recording() const = 0;
  virtual bool recording_suspended() const = 0;
};

class Persistence {
 public:
  virtual ~Persistence() = default;
  virtual void SetRecorderHardware(const std::string& text) = 0;
  virtual void SetDeviceData(const std::string& text) = 0;
  virtual void StartRecording() = 0;
  virtual void RecordFrame(const ECGFrame& frame) = 0;
  virtual void DiscardFrames(unsigned int count) = 0;
  virtual void RecordAudio(float sample) = 0;
  virtual void FinishRecording() = 0;
  virtual void DiscardRecording() = 0;
  // A new store holding the lead-inverted copy of the saved recording.
  virtual std::unique_ptr<Persistence> InvertRecording() const = 0;
  // Each "" when there is no such file.
  virtual const char* ecg_recording_location() const = 0;
  virtual const char* filtered_ecg_recording_location() const = 0;
  virtual const char* audio_recording_location() const = 0;
};

class EventHandler {
 public:
  virtual ~EventHandler() = default;
  virtual void RecordingStarted() = 0;
  virtual void RecordingComplete(RecordingStatus status,
                                 bool inverted,
                                 const char* ecgPath,
                                 const char* filteredEcgPath,
                                 const char* audioPath) = 0;
  virtual void RecordingFailed(RecordingStatus status) = 0;
  virtual void RecordingStopped() = 0;
  virtual void RecordingResumed() = 0;
  virtual void RecordingProgress(int milliseconds) = 0;
  virtual void LeadsStateUpdated(LeadState leadI, LeadState leadII) = 0;
  virtual void MainsNoiseStarted() = 0;
  virtual void MainsNoiseStopped() = 0;
  virtual void StartPreview() = 0;
  virtual void ReceiveFrameForPreview(const ECGFrame& frame) = 0;
  // The rate in beats per minute and the beat's position in samples before the latest preview
  // sample.
  virtual void BeatDetected(int heartRate, int delay) = 0;
  virtual void SignalStrengthUpdated(int strength) = 0;
  virtual void NoiseLevelUpdated(int level) = 0;
  virtual void StopPreview() = 0;
};

}  // namespace ritmova::zq

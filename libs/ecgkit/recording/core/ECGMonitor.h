// ECGMonitor: the live recording engine. A device hands it one frame per ECG sample instant and
// the raw audio; for each frame it checks mains noise ten times a second, asks the recording logic
// what to do, carries the actions out on the persistence (the recording store) and reports
// everything to the event handler: contact and noise changes, the preview signal, detected beats,
// progress once per stored second and how the recording ended. It owns the logic, the persistence,
// an inverted copy's persistence and the event handler. One thread; handlers are called
// synchronously from ReceiveFrame.
#pragma once

#include <memory>
#include <string>

#include "pulsor-ai/beat-detector/HRDetector.h"
#include "pulsor-ai/filters/MainsFilter.h"
#include "pulsor-ai/filters/NotchMainsFilter.h"
#include "pulsor-ai/filters/RealtimeFilter.h"
#include "recording/core/RecordingInterfaces.h"

namespace ritmova::zq {

class ECGMonitor : public ECGDataReceiver {
 public:
  ECGMonitor(std::unique_ptr<RecordingLogic> logic,
             std::unique_ptr<Persistence> persistence,
             std::unique_ptr<EventHandler> eventHandler);
  ~ECGMonitor() override;
  ECGMonitor(const ECGMonitor&) = delete;
  ECGMonitor& operator=(const ECGMonitor&) = delete;

  // Audio goes to the persistence while the logic reports the leads on, recording or not.
  void ReceiveAudioSample(float sample) override;
  void ReceiveFrame(const ECGFrame& frame, unsigned int signalStrength) override;

  void SetRecorderHardware(const std::string& text);
  void SetDeviceData(const std::string& text);
  // Keeps the persistence's inverted copy and reports it as complete (code 0, inverted).
  void InvertRecording();
  // Starts beat detection, mains filtering, progress and DC removal over; the preview filters
  // restart on their next sample.
  void InitializeAtLeadsOn();
  // Whether the lead's mains-noise level (lead I for 1, lead II otherwise) says noisy, given the
  // lead's previous flag.
  bool CheckMainsNoise(ECGLead lead, Noise previous) const;
  // False when a recorded lead has no sample.
  bool CheckLeadsNotNull(const ECGFrame& frame) const;

  RecordingLogic& logic() { return *logic_; }
  Persistence& persistence() { return *persistence_; }
  Persistence* inverted_persistence() { return inverted_.get(); }

 private:
  void Perform(RecordingAction action, int rateHz);
  void Complete(RecordingStatus::Code code, const char* message);

  std::unique_ptr<RecordingLogic> logic_;
  std::unique_ptr<Persistence> persistence_;
  std::unique_ptr<Persistence> inverted_;
  std::unique_ptr<EventHandler> events_;
  ECGFrame last_frame_;
  int last_signal_strength_ = 0;
  MainsFilter mains_filter_[2];
  NotchMainsFilter notch_filter_[2];
  double dc_state_[2] = {0.0, 0.0};
  bool dc_first_ = true;
  bool preview_reset_ = true;
  unsigned int frame_count_ = 0;
  unsigned int recorded_count_ = 0;
  HRDetector hr_detector_;
  RealtimeFilter realtime_filter_[2];
  bool preview_primed_ = false;
  int preview_count_ = 0;
};

}  // namespace ritmova::zq

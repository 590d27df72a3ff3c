// DefaultRecordingLogic: decides, frame by frame, what a recording does. It counts time in
// frames at the recording's rate. Contact: good when every recorded lead is On, or every one is
// Initializing. A recording starts once the leads have been On and clean for longer than
// filter_settle_ms, is stored until its span reaches max_duration_ms (then saved), and ends at
// contact loss or after mains noise: saved (the last second dropped) when its span reached
// min_duration_ms, failed otherwise. Mains noise pauses storing and lasts at least
// mains_min_time_ms (in whole milliseconds per frame). After one saved recording the logic keeps
// tracking contact and noise but asks for nothing more; a failed one lets a new one start.
// Contact loss is acted on once it has lasted leads_off_grace_s (0: at once); contact that comes
// back within the grace lets a running recording go on.
#pragma once

#include <vector>

#include "recording/core/RecordingInterfaces.h"

namespace ritmova::zq {

class DefaultRecordingLogic : public RecordingLogic {
 public:
  explicit DefaultRecordingLogic(const RecordingSettings& settings) : settings_(settings) {}

  RecordingSettings recording_settings() const override { return settings_; }
  void ReceivedFrame(const ECGFrame& frame, std::vector<RecordingAction>* actions) override;
  bool leads_on() const override { return leads_on_; }
  bool leads_initializing() const override { return leads_initializing_; }
  bool leads_good_contact() const override { return leads_initializing_ || leads_on_; }
  bool signal_noisy() const override { return signal_noisy_; }
  bool filters_initialized() const override { return filters_initialized_; }
  bool recording() const override { return recording_; }
  bool recording_suspended() const override { return recording_suspended_; }

  // True when no noise episode runs or it has lasted mains_min_time_ms.
  bool mains_min_time_elapsed() const;
  bool RecordingLeadsOn(const ECGFrame& frame) const;
  bool RecordingLeadsInitializing(const ECGFrame& frame) const;

 private:
  RecordingSettings settings_;
  bool leads_on_ = false;
  bool leads_initializing_ = false;
  bool signal_noisy_ = false;
  bool filters_initialized_ = false;
  bool recording_ = false;
  bool recording_suspended_ = false;
  int frame_count_ = 0;
  int leads_on_frame_ = 0;
  int recording_start_frame_ = 0;
  int contact_lost_frame_ = 0;
  int mains_noise_start_frame_ = -1;
  bool finished_ = false;
};

}  // namespace ritmova::zq

// The live recording engine's values: one frame of the two measured leads, the lead contact and
// noise states, the settings of a recording, the status a recording ends with and the actions the
// recording logic asks the monitor to carry out.
#pragma once

#include <cstdint>

#include "recording/core/ECGEnums.h"
#include "recording/core/Units.h"

namespace ritmova::zq {

enum class LeadState : int32_t { Off = 0, Initializing = 1, On = 2 };

enum class Noise : int32_t { None = 0, Mains = 1 };

// One sample instant at the recording's ECG rate, in file units; JKW_INT_NULL (32767) is no
// sample.
struct ECGFrame {
  int16_t lead_i = JKW_INT_NULL;
  LeadState lead_i_state = LeadState::Off;
  Noise lead_i_noise = Noise::None;
  int16_t lead_ii = JKW_INT_NULL;
  LeadState lead_ii_state = LeadState::Off;
  Noise lead_ii_noise = Noise::None;
};

struct RecordingSettings {
  bool record_lead_i = true;
  bool record_lead_ii = false;
  bool record_audio = true;
  int audio_sample_rate = 44100;
  int preview_filter = 4;  // 0 none, 1 and 3 mains, 2 notch, 4 enhanced realtime
  SampleRate sample_rate = SampleRate::Hz300;
  MainsFrequency mains_frequency = MainsFrequency::Hz60;
  int filter_settle_ms = 2000;
  int min_duration_ms = 10000;
  int max_duration_ms = 30000;
  int leads_off_grace_s = 0;
  float mains_noise_on_level = 2200.0f;
  float mains_noise_off_level = 1800.0f;
  int mains_min_time_ms = 1000;
};

struct RecordingStatus {
  enum class Code : int32_t { Success = 0, MaxDuration = 1, LeadsOff = 2, MainsNoise = 3 };
  Code code = Code::Success;
  const char* message = "";
};

inline RecordingStatus makeRecordingStatus(RecordingStatus::Code code, const char* message) {
  return RecordingStatus{code, message};
}

enum class RecordingAction : int32_t {
  StartPreview = 0,
  StopPreview = 1,
  StartRecording = 2,
  StopRecording = 3,
  ResumeRecording = 4,
  FinishMaxDuration = 5,
  FinishLeadsOff = 6,
  FinishMainsNoise = 7,
  FailLeadsOff = 8,
  FailMainsNoise = 9,
  NotifyMainsNoiseStarted = 10,
  NotifyMainsNoiseStopped = 11,
};

}  // namespace ritmova::zq

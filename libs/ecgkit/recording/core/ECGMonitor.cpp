/*
 * Takes frames from a device through noise check, recording logic, filters, storage, preview and
 * beat detection. The logic decides and Perform carries out its actions on the persistence and the
 * event handler, before the same frame is filtered or stored. Results also feed forward: the mains
 * filter's noise level measured on earlier frames sets the noise flags that the logic sees on a
 * later one. Events are raised synchronously from within these calls.
 */
#include "recording/core/ECGMonitor.h"

#include <vector>

#include "recording/core/Rounding.h"
#include "recording/core/Units.h"

namespace ritmova::zq {

namespace ecg_monitor_detail {

// A filter's answer as a 16-bit sample: truncated toward zero into an int (NaN and values beyond
// the int range as units::sampleFromDouble says), whose low 16 bits are kept.
int16_t truncatedSample(double value) {
  // Large values wrap instead of stopping at the limit: 40000.7 becomes 40000 and then -25536.
  return static_cast<int16_t>(units::sampleFromDouble<int>(value));
}

int sampleOf(const ECGFrame& frame, int lead) {
  return lead == 0 ? frame.lead_i : frame.lead_ii;
}

void setSample(ECGFrame& frame, int lead, int16_t value) {
  (lead == 0 ? frame.lead_i : frame.lead_ii) = value;
}

}  // namespace ecg_monitor_detail

// The filter initialisers read logic_, since the parameter has been moved from; logic_ must
// therefore be non-null and declared ahead of the filters. Rate and mains frequency are given to
// the filters here alone, so the logic's settings must keep them unchanged afterwards.
ECGMonitor::ECGMonitor(std::unique_ptr<RecordingLogic> logic,
                       std::unique_ptr<Persistence> persistence,
                       std::unique_ptr<EventHandler> eventHandler)
    : logic_(std::move(logic)),
      persistence_(std::move(persistence)),
      events_(std::move(eventHandler)),
      notch_filter_{
          NotchMainsFilter(sampleRateToHz(logic_->recording_settings().sample_rate), false),
          NotchMainsFilter(sampleRateToHz(logic_->recording_settings().sample_rate), false)},
      hr_detector_(2000, 0, logic_->recording_settings().sample_rate),
      realtime_filter_{RealtimeFilter(sampleRateToHz(logic_->recording_settings().sample_rate)),
                       RealtimeFilter(sampleRateToHz(logic_->recording_settings().sample_rate))} {
  const RecordingSettings settings = logic_->recording_settings();
  const int mainsHz = mainsFrequencyToHz(settings.mains_frequency);
  const int rateHz = sampleRateToHz(settings.sample_rate);
  for (int lead = 0; lead < 2; ++lead) {
    mains_filter_[lead].setConfiguration(mainsHz, rateHz);
    mains_filter_[lead].reset();
    notch_filter_[lead].SetFrequency(static_cast<float>(mainsHz), false);
    realtime_filter_[lead].setMainsFrequency(static_cast<float>(mainsHz));
  }
}

ECGMonitor::~ECGMonitor() = default;

void ECGMonitor::ReceiveAudioSample(float sample) {
  // Depends on contact, not on recording(), so audio is already passed on during the settle time
  // before StartRecording.
  if (logic_->leads_on())
    persistence_->RecordAudio(sample);
}

void ECGMonitor::SetRecorderHardware(const std::string& text) {
  persistence_->SetRecorderHardware(text);
}

void ECGMonitor::SetDeviceData(const std::string& text) {
  persistence_->SetDeviceData(text);
}

void ECGMonitor::InvertRecording() {
  inverted_ = persistence_->InvertRecording();
  // Without an inverted recording no event is raised. Otherwise the locations reported come from
  // inverted_, not from persistence_.
  if (!inverted_)
    return;
  events_->RecordingComplete(
      makeRecordingStatus(RecordingStatus::Code::Success, "Recording inverted successfully."), true,
      inverted_->ecg_recording_location(), inverted_->filtered_ecg_recording_location(),
      inverted_->audio_recording_location());
}

// Brings filters, preview and counters back to a fresh start, after a recording failed by contact
// loss or when noise stops. It runs from Perform, before the current frame is filtered, so that
// frame can already be the first one of the new start. With frame_count_ at 0, the next frame
// makes a noise check.
void ECGMonitor::InitializeAtLeadsOn() {
  hr_detector_.reset();
  mains_filter_[0].reset();
  mains_filter_[1].reset();
  preview_primed_ = false;
  preview_count_ = 0;
  dc_first_ = true;
  preview_reset_ = true;
  recorded_count_ = 0;
  frame_count_ = 0;
}

bool ECGMonitor::CheckMainsNoise(ECGLead lead, Noise previous) const {
  const RecordingSettings settings = logic_->recording_settings();
  const float level = mains_filter_[lead == ECGLead::LeadI ? 0 : 1].getAvgNoiseLevel();
  // Two thresholds keep the flag from flickering: with 2200 on and 1800 off, a level of 2000
  // leaves a clean lead clean and a noisy one noisy.
  if (previous == Noise::None)
    return level > settings.mains_noise_on_level;
  if (previous == Noise::Mains)
    return level > settings.mains_noise_off_level;
  return false;
}

// JKW_INT_NULL marks an absent sample and must not enter the filters as a voltage. Leads that are
// not recorded may be null.
bool ECGMonitor::CheckLeadsNotNull(const ECGFrame& frame) const {
  const RecordingSettings settings = logic_->recording_settings();
  if (settings.record_lead_i && frame.lead_i == JKW_INT_NULL)
    return false;
  if (settings.record_lead_ii && frame.lead_ii == JKW_INT_NULL)
    return false;
  return true;
}

void ECGMonitor::Complete(RecordingStatus::Code code, const char* message) {
  events_->RecordingComplete(
      makeRecordingStatus(code, message), false, persistence_->ecg_recording_location(),
      persistence_->filtered_ecg_recording_location(), persistence_->audio_recording_location());
}

void ECGMonitor::Perform(RecordingAction action, int rateHz) {
  using Code = RecordingStatus::Code;
  switch (action) {
    case RecordingAction::StartPreview:
      events_->StartPreview();
      break;
    case RecordingAction::StopPreview:
      events_->StopPreview();
      break;
    case RecordingAction::StartRecording:
      // The logic's actions run before storage, so the frame that starts a recording is also its
      // first stored frame.
      events_->RecordingStarted();
      persistence_->StartRecording();
      break;
    case RecordingAction::StopRecording:
      events_->RecordingStopped();
      break;
    case RecordingAction::ResumeRecording:
      events_->RecordingResumed();
      break;
    case RecordingAction::FinishMaxDuration:
      persistence_->FinishRecording();
      Complete(Code::MaxDuration, "Recording ended: max duration.");
      break;
    case RecordingAction::FinishLeadsOff:
      // Drops the last second (300 frames at 300 Hz) before the recording is finished; an end by
      // maximum duration keeps all its frames.
      persistence_->DiscardFrames(static_cast<unsigned int>(rateHz));
      persistence_->FinishRecording();
      Complete(Code::LeadsOff, "Recording ended: leads off.");
      break;
    case RecordingAction::FinishMainsNoise:
      persistence_->DiscardFrames(static_cast<unsigned int>(rateHz));
      persistence_->FinishRecording();
      Complete(Code::MainsNoise, "Recording ended: mains noise.");
      break;
    case RecordingAction::FailLeadsOff:
      persistence_->DiscardRecording();
      InitializeAtLeadsOn();
      events_->RecordingFailed(
          makeRecordingStatus(Code::LeadsOff, "Recording ended early: leads off."));
      break;
    case RecordingAction::FailMainsNoise:
      // No reset here, unlike for leads off: DefaultRecordingLogic requests
      // NotifyMainsNoiseStopped just before this action, and that already resets.
      persistence_->DiscardRecording();
      events_->RecordingFailed(
          makeRecordingStatus(Code::MainsNoise, "Recording ended early: mains noise."));
      break;
    case RecordingAction::NotifyMainsNoiseStarted:
      events_->MainsNoiseStarted();
      break;
    case RecordingAction::NotifyMainsNoiseStopped:
      InitializeAtLeadsOn();
      events_->MainsNoiseStopped();
      break;
  }
}

void ECGMonitor::ReceiveFrame(const ECGFrame& frame, unsigned int signalStrength) {
  using namespace ecg_monitor_detail;
  ECGFrame f = frame;
  const RecordingSettings s = logic_->recording_settings();
  const int rate = sampleRateToHz(s.sample_rate);
  const bool recorded[2] = {s.record_lead_i, s.record_lead_ii};

  // 1. Mains noise, ten times a second.
  const unsigned int noiseEvery = static_cast<unsigned int>(rate / 10 > 0 ? rate / 10 : 1);
  // At 300 Hz this is one frame in 30. The level comes from earlier frames, because the mains
  // filter runs further down.
  if (frame_count_ % noiseEvery == 0) {
    if (s.record_lead_i) {
      f.lead_i_noise =
          CheckMainsNoise(ECGLead::LeadI, last_frame_.lead_i_noise) ? Noise::Mains : Noise::None;
      events_->NoiseLevelUpdated(units::sampleFromDouble<int>(mains_filter_[0].getAvgNoiseLevel()));
    }
    if (s.record_lead_ii)
      f.lead_ii_noise =
          CheckMainsNoise(ECGLead::LeadII, last_frame_.lead_ii_noise) ? Noise::Mains : Noise::None;
    if (static_cast<int>(signalStrength) != last_signal_strength_) {
      last_signal_strength_ = static_cast<int>(signalStrength);
      events_->SignalStrengthUpdated(last_signal_strength_);
    }
  } else {
    // Between checks the last decision is carried on, except that a lead that is Off drops its
    // noise flag.
    f.lead_i_noise = f.lead_i_state != LeadState::Off ? last_frame_.lead_i_noise : Noise::None;
    f.lead_ii_noise = f.lead_ii_state != LeadState::Off ? last_frame_.lead_ii_noise : Noise::None;
  }

  // 2-3.
  const bool stateChanged =
      f.lead_i_state != last_frame_.lead_i_state || f.lead_ii_state != last_frame_.lead_ii_state;
  // Saved before the filters below overwrite samples in f, and after stateChanged has compared
  // against the previous frame.
  last_frame_ = f;
  ++frame_count_;

  // 4. The logic's actions, in order.
  std::vector<RecordingAction> actions;
  // Must come before storing: recording() is already false on the frame that ends a recording, so
  // that frame is not stored.
  logic_->ReceivedFrame(f, &actions);
  for (RecordingAction action : actions)
    Perform(action, rate);

  // 5.
  if (stateChanged)
    events_->LeadsStateUpdated(f.lead_i_state, f.lead_ii_state);

  // 6.
  if (!logic_->leads_on() || !CheckLeadsNotNull(f))
    return;

  // 7. DC removal at 300 Hz, then the mains moving average.
  int mains[2] = {JKW_INT_NULL, JKW_INT_NULL};
  for (int lead = 0; lead < 2; ++lead) {
    if (!recorded[lead])
      continue;
    if (s.sample_rate == SampleRate::Hz300) {
      const double x = sampleOf(f, lead);
      double output = 0.0;
      if (dc_first_) {
        // Starts the filter as if x had been constant forever: 1 / (1 - 0.9979077951) is about
        // 477.96. For x = 100 the state is about 47796.5, a second 100 leaves it there and gives
        // 0, and a following 110 gives 9.99, stored as 9. Without this, the baseline would appear
        // as a jump at the start.
        dc_state_[lead] = x * 477.9646547;
      } else {
        const double previous = dc_state_[lead];
        dc_state_[lead] = 0.9979077951 * previous + x;
        output = 0.9989538975 * (dc_state_[lead] - previous);
      }
      setSample(f, lead, truncatedSample(output));
    }
    // Runs on noisy frames too, so that the noise level can fall again and CheckMainsNoise can see
    // the end of the noise. A lead that is not recorded stays JKW_INT_NULL.
    mains[lead] =
        units::sampleFromDouble<int>(mains_filter_[lead].filterSample(sampleOf(f, lead), 0));
  }

  // 8. Storing and progress.
  if (logic_->recording() && !logic_->recording_suspended()) {
    // Stored with DC removed (at 300 Hz) but without the mains average, which stays in mains.
    persistence_->RecordFrame(f);
    // Counts stored frames only, so a pause does not advance the progress. At 300 Hz the first
    // frame reports 0 and the 300th reports 1000 ms.
    const unsigned int stored = recorded_count_++;
    if (stored == 0)
      events_->RecordingProgress(0);
    else if ((stored + 1) % static_cast<unsigned int>(rate) == 0)
      events_->RecordingProgress(
          static_cast<int>((stored + 1) * 1000u / static_cast<unsigned int>(rate)));
  }

  // 9. The preview.
  if (logic_->signal_noisy()) {
    // The DC state was primed above; leaving the flag set would prime it again on the next frame
    // and force another zero output.
    dc_first_ = false;
    return;
  }
  int delay = 0;
  switch (s.preview_filter) {
    case 1:
    case 3:
      for (int lead = 0; lead < 2; ++lead)
        if (recorded[lead])
          setSample(f, lead, static_cast<int16_t>(mains[lead]));
      events_->ReceiveFrameForPreview(f);
      delay = mains_filter_[0].getDelay();
      break;
    case 2: {
      ECGFrame copy = f;
      for (int lead = 0; lead < 2; ++lead)
        if (recorded[lead])
          setSample(copy, lead,
                    truncatedSample(notch_filter_[lead].ProcessSample(
                        static_cast<float>(sampleOf(f, lead)), preview_reset_)));
      events_->ReceiveFrameForPreview(copy);
      break;
    }
    case 4: {
      delay = realtime_filter_[0].delay();
      const FilterSample outI = realtime_filter_[0].processSample(f.lead_i, preview_reset_);
      // Once lead I's filter reports a first QRS, both leads switch from baseline_removed to the
      // full output in the same frame, and stay there until the next InitializeAtLeadsOn.
      if (!preview_primed_)
        preview_primed_ = outI.qrs;
      ++preview_count_;
      ECGFrame copy = f;
      const auto pick = [this](const FilterSample& out) {
        return truncatedSample(preview_primed_ ? out.output : out.baseline_removed);
      };
      copy.lead_i = pick(outI);
      if (s.record_lead_ii)
        copy.lead_ii = pick(realtime_filter_[1].processSample(f.lead_ii, preview_reset_));
      // The filter is fed from the first frame, but its first delay outputs are withheld from the
      // preview.
      if (preview_count_ > delay)
        events_->ReceiveFrameForPreview(copy);
      break;
    }
    default:
      events_->ReceiveFrameForPreview(f);
      break;
  }

  // 10. Beats.
  double heartRate = 0.0;
  const int beat = hr_detector_.processSample(mains[0], &heartRate);
  if (beat >= 1 && !logic_->signal_noisy()) {
    events_->BeatDetected(static_cast<int>(units::sampleFromDouble<int>(zq::round(heartRate))),
                          beat + mains_filter_[0].getDelay() - delay + 6);
    // The realtime filters get the detector's own number, without that adjustment.
    realtime_filter_[0].detectedQRS(beat);
    if (s.record_lead_ii)
      realtime_filter_[1].detectedQRS(beat);
  }

  // 11.
  preview_reset_ = false;
  // Cleared last because both leads read these flags: clearing them inside a loop would leave lead
  // II without its start value or reset.
  dc_first_ = false;
}

}  // namespace ritmova::zq

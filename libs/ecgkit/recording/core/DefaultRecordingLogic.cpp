/*
 * Moves one recording state forward by a step per frame. ReceivedFrame saves the previous flags,
 * updates noise and contact, measures the span so far, and then handles noise end, contact return,
 * contact loss, noise onset, start and maximum length in that order. The frame marks are values of
 * frame_count_, which is 1 on the first frame, so 0 or -1 can stand for an unset mark. Actions are
 * merely requested here; the caller carries them out.
 */
#include "recording/core/DefaultRecordingLogic.h"

namespace ritmova::zq {

bool DefaultRecordingLogic::RecordingLeadsOn(const ECGFrame& frame) const {
  return (!settings_.record_lead_i || frame.lead_i_state == LeadState::On) &&
         (!settings_.record_lead_ii || frame.lead_ii_state == LeadState::On);
}

bool DefaultRecordingLogic::RecordingLeadsInitializing(const ECGFrame& frame) const {
  return (!settings_.record_lead_i || frame.lead_i_state == LeadState::Initializing) &&
         (!settings_.record_lead_ii || frame.lead_ii_state == LeadState::Initializing);
}

bool DefaultRecordingLogic::mains_min_time_elapsed() const {
  if (mains_noise_start_frame_ < 1)
    return true;
  // Whole milliseconds: 3 at 300 Hz, so 1000 ms takes 334 frames (1002 ms); 1 at 600 Hz, so it
  // takes 1000 frames.
  const int msPerFrame = 1000 / sampleRateToHz(settings_.sample_rate);
  return static_cast<long long>(msPerFrame) * (frame_count_ - mains_noise_start_frame_) >=
         settings_.mains_min_time_ms;
}

void DefaultRecordingLogic::ReceivedFrame(const ECGFrame& frame,
                                          std::vector<RecordingAction>* actions) {
  const long long rate = sampleRateToHz(settings_.sample_rate);
  const auto append = [actions](RecordingAction action) {
    if (actions != nullptr)
      actions->push_back(action);
  };

  ++frame_count_;
  const int n = frame_count_;
  const bool wasNoisy = signal_noisy_;
  if (frame.lead_i_noise == Noise::Mains || frame.lead_ii_noise == Noise::Mains)
    signal_noisy_ = true;
  else
    signal_noisy_ = !mains_min_time_elapsed();
  const bool noiseOnset = signal_noisy_ && !wasNoisy;

  const long long minFrames = settings_.min_duration_ms * rate / 1000;
  const long long settleFrames = settings_.filter_settle_ms * rate / 1000;
  const long long sinceOn = leads_on_frame_ >= 1 ? n - leads_on_frame_ : -1;
  // The span stops at contact loss or at the start of noise, so time without usable signal does
  // not help a recording reach its minimum. It has to be read before the steps below clear these
  // marks.
  const int spanEnd = contact_lost_frame_ > 0        ? contact_lost_frame_
                      : mains_noise_start_frame_ > 0 ? mains_noise_start_frame_
                                                     : n;
  const bool wasOn = leads_on_;
  const bool wasGood = leads_good_contact();

  leads_on_ = RecordingLeadsOn(frame);
  leads_initializing_ = RecordingLeadsInitializing(frame);
  const bool good = leads_good_contact();

  const long long span = spanEnd - recording_start_frame_;
  // 2000 ms at 300 Hz gives 600 settle frames: with leads On and clean from frame 1, sinceOn
  // reaches 601 at frame 602, where the recording starts. An unset mark gives -1 and so never
  // passes.
  filters_initialized_ = sinceOn > settleFrames;
  if (wasGood && !good)
    contact_lost_frame_ = n;

  const bool wasRecording = recording_;
  const bool longEnough = span >= minFrames;
  const long long maxProduct = settings_.max_duration_ms * rate;
  // A maximum shorter than one frame means no limit. 30000 ms at 300 Hz is 9000 frames, so an
  // undisturbed recording started at frame 602 ends at frame 9602.
  const bool belowMax = !recording_ || maxProduct < 1000 || span < maxProduct / 1000;
  const bool saveOk = longEnough && wasRecording;

  if (finished_)
    return;

  if (wasNoisy && !signal_noisy_) {
    append(RecordingAction::NotifyMainsNoiseStopped);
    mains_noise_start_frame_ = -1;
    // Noise that paused a recording also ends it: storing is not resumed, and the return skips the
    // remaining steps for this frame.
    if (recording_ && recording_suspended_) {
      recording_ = false;
      recording_suspended_ = false;
      leads_on_frame_ = 0;
      if (saveOk) {
        finished_ = true;
        append(RecordingAction::FinishMainsNoise);
      } else {
        append(RecordingAction::FailMainsNoise);
      }
      return;
    }
  }

  if (!(!wasNoisy && wasGood) && good && !signal_noisy_) {
    // Contact back within the grace of a running recording: the recording goes on (the frames
    // without contact were not stored); otherwise the preview starts.
    if (!recording_)
      append(RecordingAction::StartPreview);
    contact_lost_frame_ = 0;
  }

  // With a grace of 0 this already holds on the frame of the loss, where n equals
  // contact_lost_frame_.
  if (contact_lost_frame_ >= 1 && n - contact_lost_frame_ >= settings_.leads_off_grace_s * rate) {
    contact_lost_frame_ = 0;
    if (signal_noisy_) {
      signal_noisy_ = false;
      append(RecordingAction::NotifyMainsNoiseStopped);
    }
    append(RecordingAction::StopPreview);
    if (recording_) {
      recording_suspended_ = false;
      if (saveOk) {
        finished_ = true;
        append(RecordingAction::FinishLeadsOff);
      } else {
        append(RecordingAction::FailLeadsOff);
      }
    }
    recording_ = false;
    leads_on_frame_ = 0;
  }

  if ((wasNoisy || !wasOn) && leads_on_ && !signal_noisy_)
    leads_on_frame_ = n;

  if (good && signal_noisy_) {
    if (noiseOnset) {
      append(RecordingAction::NotifyMainsNoiseStarted);
      append(RecordingAction::StopPreview);
      mains_noise_start_frame_ = n;
    }
    if (recording_)
      recording_suspended_ = true;
  }

  if (leads_on_ && filters_initialized_ && !recording_ && !signal_noisy_) {
    recording_ = true;
    recording_start_frame_ = n;
    append(RecordingAction::StartRecording);
  }

  if (recording_ && !belowMax && !signal_noisy_) {
    recording_ = false;
    finished_ = true;
    leads_on_frame_ = 0;
    append(RecordingAction::StopPreview);
    append(RecordingAction::FinishMaxDuration);
  }
}

}  // namespace ritmova::zq

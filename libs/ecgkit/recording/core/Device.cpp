/*
 * Sets up the recorders and converts their raw input into ECGFrames, handed synchronously to the
 * receiver. The constructors start from one common set of settings and override what differs.
 * Audio recorders push each microphone sample through their demodulators, send a frame when an
 * output is due and then pass the sample itself on. The word-based recorder unpacks sample and
 * status bits instead, and keeps a running count of saturated frames that lasts across calls.
 */
#include "recording/core/Device.h"

#include <cmath>

namespace ritmova::zq {

namespace recording_device_detail {

// The common base: one lead at 300 Hz. Two of its values steer code elsewhere: preview_filter 4
// selects the realtime filter in ECGMonitor::ReceiveFrame, and a grace of 0 makes
// DefaultRecordingLogic act on contact loss at once.
RecordingSettings audioDeviceSettings(AudioRecordingDevice device, int audioSampleRate) {
  RecordingSettings settings;
  settings.record_lead_i = true;
  settings.record_lead_ii = false;
  settings.record_audio = true;
  settings.audio_sample_rate = audioSampleRate;
  settings.preview_filter = 4;
  settings.sample_rate = SampleRate::Hz300;
  settings.mains_frequency = MainsFrequency::Hz60;
  settings.filter_settle_ms = 2000;
  settings.min_duration_ms = 10000;
  settings.max_duration_ms = 30000;
  settings.leads_off_grace_s = 0;
  const auto [on, off] = mainsNoiseThresholdsForDevice(device);
  settings.mains_noise_on_level = on;
  settings.mains_noise_off_level = off;
  settings.mains_min_time_ms = 1000;
  return settings;
}

void configureDemodulator(FMDemod& demod,
                          int carrierHz,
                          int inputRate,
                          int outputRate,
                          int deviationHz,
                          int mode,
                          DemodulatorLevels levels) {
  demod.carrier_hz = carrierHz;
  demod.input_rate = inputRate;
  demod.output_rate = outputRate;
  demod.output_scale = 2000;
  demod.deviation_hz = deviationHz;
  demod.carrier_mode = mode;
  demod.present_level_db = levels.present_db;
  demod.lost_level_db = levels.lost_db;
  demod.full_level_db = levels.full_db;
  demod.init();
}

// Fills one lead of the frame from a demodulator that has just reached an output instant.
void fillLead(const FMDemod& demod, int16_t& sample, LeadState& state) {
  // Without a lock and without settling, the caller's fresh frame keeps its default sample and
  // state. Settling is tested last because it overrides On and Off.
  if (demod.locked) {
    sample = demod.output_sample;
    state = demod.output_sample == JKW_INT_NULL ? LeadState::Off : LeadState::On;
  }
  if (demod.carrier_settling)
    state = LeadState::Initializing;
}

}  // namespace recording_device_detail

PulsorMobileDevice::PulsorMobileDevice(AudioRecordingDevice device, int audioSampleRate) {
  using namespace recording_device_detail;
  settings = audioDeviceSettings(device, audioSampleRate);
  configureDemodulator(demod_, 19000, audioSampleRate, 300, 200, 0,
                       demodulatorLevelsForDevice(device));
}

void PulsorMobileDevice::ReceiveAudioSamples(const std::vector<float>& samples) {
  if (receiver == nullptr)
    return;
  for (float x : samples) {
    ECGFrame frame;
    if (demod_.processSample(static_cast<double>(x))) {
      const int level = demod_.getAudioLevelPercent();
      recording_device_detail::fillLead(demod_, frame.lead_i, frame.lead_i_state);
      receiver->ReceiveFrame(frame, static_cast<unsigned int>(level));
    }
    // Sent after the frame, so the sample that completes a frame is judged by the contact that
    // frame has just set: ECGMonitor passes audio on only while leads_on().
    receiver->ReceiveAudioSample(x);
  }
}

DorvanDevice::DorvanDevice(AudioRecordingDevice device, int audioSampleRate) {
  using namespace recording_device_detail;
  settings = audioDeviceSettings(device, audioSampleRate);
  settings.record_lead_ii = true;
  settings.sample_rate = SampleRate::Hz600;
  const DemodulatorLevels levels = demodulatorLevelsForDevice(device);
  // Lead I's carrier is accepted at levels 20 dB lower than lead II's.
  const DemodulatorLevels lower = {levels.present_db - 20.0, levels.lost_db - 20.0,
                                   levels.full_db - 20.0};
  // audioSampleRate reaches the settings but not the demodulators, so the samples delivered must
  // be at 48000 Hz.
  configureDemodulator(lead_i_demod_, 21000, 48000, 600, 100, 1, lower);
  configureDemodulator(lead_ii_demod_, 19000, 48000, 600, 100, 1, levels);
}

void DorvanDevice::ReceiveAudioSamples(const std::vector<float>& samples) {
  if (receiver == nullptr)
    return;
  for (float x : samples) {
    ECGFrame frame;
    int strength = 0;
    const bool leadIOutput = lead_i_demod_.processSample(static_cast<double>(x));
    if (leadIOutput) {
      recording_device_detail::fillLead(lead_i_demod_, frame.lead_i, frame.lead_i_state);
      strength = lead_i_demod_.getAudioLevelPercent();
    }
    // Both demodulators must see each sample, whether or not the other has an output, so the calls
    // are made separately and not joined in one short-circuiting condition.
    const bool leadIIOutput = lead_ii_demod_.processSample(static_cast<double>(x));
    if (leadIIOutput)
      recording_device_detail::fillLead(lead_ii_demod_, frame.lead_ii, frame.lead_ii_state);
    // A frame needs both leads at the same sample; the two demodulators share input and output
    // rates. The strength is lead I's alone.
    if (leadIOutput && leadIIOutput)
      receiver->ReceiveFrame(frame, static_cast<unsigned int>(strength));
    receiver->ReceiveAudioSample(x);
  }
}

QuillonDevice::QuillonDevice(ECGMode mode, int audioSampleRate) : mode_(mode) {
  const int value = static_cast<int>(mode);
  const bool known = value >= 1 && value <= 4;
  const bool sixLead = known && (value == 2 || value == 4);
  const bool fast = known && (value == 3 || value == 4);
  settings =
      recording_device_detail::audioDeviceSettings(AudioRecordingDevice::Default, audioSampleRate);
  settings.record_lead_ii = sixLead;
  settings.sample_rate = fast ? SampleRate::Hz600 : SampleRate::Hz300;
  settings.mains_noise_on_level = 2200.0f;
  settings.mains_noise_off_level = 1800.0f;
  // Counted in frames, both limits are 80 ms: 24 at 300 Hz, 48 at 600 Hz. The member has no
  // default, so this assignment must stay.
  saturation_limit_ = fast ? 48 : 24;
}

unsigned int QuillonDevice::signal_strength() const {
  // NaN would slip past both range checks below and reach the integer conversion, so it is caught
  // first.
  if (std::isnan(rssi_))
    return 0;
  // -70 dBm gives 30 * 100 / 60 = 50. The initial RSSI of 0 gives 100 until UpdateRSSI is called.
  const double scaled = (static_cast<double>(rssi_) + 100.0) * 100.0 / 60.0;
  if (scaled <= 0.0)
    return 0;
  if (scaled >= 100.0)
    return 100;
  return static_cast<unsigned int>(scaled);
}

LeadState QuillonDevice::decodeState(int status) const {
  switch (status) {
    case 0:
      return LeadState::On;
    case 1:
      return LeadState::Off;
    case 2:
      // Relies on saturation_count_ already including the current frame, which is why ReceiveData
      // counts before it decodes. With a limit of 24, the 25th saturated frame in a row turns Off.
      return saturation_count_ <= saturation_limit_ ? LeadState::On : LeadState::Off;
    default:
      return LeadState::Initializing;
  }
}

void QuillonDevice::ReceiveData(const std::vector<uint16_t>& words) {
  if (receiver == nullptr)
    return;
  const auto sampleOf = [](uint16_t word) {
    // The signed shift drops the status bits and keeps the sign: word 401 is 100 * 4 + 1, so it
    // gives sample 200 and status 1 (Off). The result lies within -16384 and 16382.
    return static_cast<int16_t>((static_cast<int16_t>(word) >> 2) * 2);
  };
  const unsigned int strength = signal_strength();
  if (dual_lead()) {
    // Pairs do not carry over between calls, so a call should hold whole pairs; an odd last word
    // is ignored.
    for (size_t n = 0; n + 1 < words.size(); n += 2) {
      const int statusI = words[n] & 3;
      const int statusII = words[n + 1] & 3;
      if (statusI == 2 || statusII == 2)
        ++saturation_count_;
      else
        saturation_count_ = 0;
      ECGFrame frame;
      frame.lead_i = sampleOf(words[n]);
      frame.lead_i_state = decodeState(statusI);
      frame.lead_ii = sampleOf(words[n + 1]);
      frame.lead_ii_state = decodeState(statusII);
      receiver->ReceiveFrame(frame, strength);
    }
    return;
  }
  for (uint16_t word : words) {
    const int status = word & 3;
    if (status == 2)
      ++saturation_count_;
    else
      saturation_count_ = 0;
    ECGFrame frame;
    frame.lead_i = sampleOf(word);
    frame.lead_i_state = decodeState(status);
    receiver->ReceiveFrame(frame, strength);
  }
}

void QuillonDevice::DeviceDisconnected() {
  // One frame is enough because these settings have a grace of 0.
  if (receiver != nullptr)
    receiver->ReceiveFrame(ECGFrame{}, 0);
}

void QuillonDevice::ReceiveAudioSamples(const std::vector<float>& samples) {
  if (receiver == nullptr)
    return;
  for (float x : samples)
    receiver->ReceiveAudioSample(x);
}

}  // namespace ritmova::zq

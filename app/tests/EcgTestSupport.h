// ECG test helpers: a recording file of synthesised rhythm written through the kit, the partner
// app's cardiogram envelopes, the rates their analyses state, and the simulated microphone
// hearing a single-lead recorder play such a rhythm.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RitmovaKitLite.h"
#include "platform/app/Device.h"
#include "platform/audio/AudioSimulator.h"
#include "platform/foundation/Files.h"
#include "sim/audio/EcgToneSynthesiser.h"
#include "sim/ecg/StripBeats.h"
#include "sim/ecg/SyntheticEcg.h"

namespace apptest {

// Ten seconds of synthesised rhythm at 300 Hz, lead I: sinus at the rate, steady enough that every
// beat-to-beat interval reads as that rate on a strip, or atrial fibrillation whose irregular beats
// average about the rate.
inline sim::ecg::SyntheticEcg syntheticRecording(double heartRateBpm = 72,
                                                 bool atrialFibrillation = false,
                                                 uint64_t seed = 1) {
  sim::ecg::SyntheticEcgSpec rhythm;
  rhythm.seed = seed;
  rhythm.durationSeconds = 10;
  rhythm.sampleRateHz = 300;
  rhythm.heartRateBpm = heartRateBpm;
  rhythm.variability = 0.25;
  rhythm.rhythm =
      atrialFibrillation ? sim::ecg::Rhythm::AtrialFibrillation : sim::ecg::Rhythm::Sinus;
  return sim::ecg::synthesizeEcg(rhythm);
}

// What the recorder's analysis says of that recording: the mean rate of its beats, whole.
inline double syntheticRecordingRate(double heartRateBpm = 72,
                                     bool atrialFibrillation = false,
                                     uint64_t seed = 1) {
  return std::round(syntheticRecording(heartRateBpm, atrialFibrillation, seed).meanHeartRateBpm());
}

// The recording above written at `path`; answers the path.
inline std::string writeSyntheticRecording(const std::filesystem::path& path,
                                           double heartRateBpm = 72,
                                           bool atrialFibrillation = false,
                                           uint64_t seed = 1) {
  const std::vector<int16_t> units =
      syntheticRecording(heartRateBpm, atrialFibrillation, seed).fileUnits();
  ritmova::JKWWriter writer(path.string());
  writer.writeHeader("2026-01-01T10:00:00+0000", path.stem().string(), "", "model", "sw", "hw", "",
                     0, 2, 0);
  writer.writeSamples(*ritmova::ECGSignal::createWithJKWSamples(units.data(), units.size(), 300),
                      1);
  writer.close();
  return path.string();
}

// A minute of the partner heart-rhythm app's recording at 100 Hz with a little noise: sinus, steady
// enough that its strip reads as the rate, or atrial fibrillation.
inline sim::ecg::SyntheticEcg partnerCardiogramRecording(double heartRateBpm,
                                                         bool atrialFibrillation = false,
                                                         uint64_t seed = 7) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.seed = seed;
  spec.sampleRateHz = 100;
  spec.durationSeconds = 60;
  spec.heartRateBpm = heartRateBpm;
  spec.variability = 0.25;
  spec.rhythm = atrialFibrillation ? sim::ecg::Rhythm::AtrialFibrillation : sim::ecg::Rhythm::Sinus;
  spec.noise = sim::ecg::NoiseSpec::forLevel(sim::ecg::NoiseLevel::Light);
  return sim::ecg::synthesizeEcg(spec);
}

// What the partner app delivers as that cardiogram's envelope: its millivolts, one decimal text a
// sample.
inline std::vector<std::string> partnerCardiogramEnvelope(double heartRateBpm,
                                                          bool atrialFibrillation = false,
                                                          uint64_t seed = 7) {
  std::vector<std::string> texts;
  char text[32];
  for (double mv : partnerCardiogramRecording(heartRateBpm, atrialFibrillation, seed).millivolts) {
    std::snprintf(text, sizeof text, "%.3f", mv);
    texts.emplace_back(text);
  }
  return texts;
}

// The heart rate the partner app's analysis gives for that cardiogram: its beats' mean, whole.
inline int partnerCardiogramRate(double heartRateBpm,
                                 bool atrialFibrillation = false,
                                 uint64_t seed = 7) {
  return static_cast<int>(std::lround(
      partnerCardiogramRecording(heartRateBpm, atrialFibrillation, seed).meanHeartRateBpm()));
}

// The rate of every beat-to-beat interval along the whole recording a strip draws, lead I, found in
// the samples as the strip reads them.
inline std::vector<double> drawnBeatRates(ritmova::KVQEcgFileView& strip) {
  if (!strip.dataSource() || strip.ecgSampleRate() <= 0)
    return {};
  std::vector<ritmova::ECGFrame> frames(strip.totalSamples());
  frames.resize(static_cast<size_t>(
      strip.dataSource()->readFromPosition(0, static_cast<int64_t>(frames.size()), frames.data())));
  std::vector<double> samples;
  for (const auto& frame : frames)
    samples.push_back(ritmova::ECGViewSegment::ecgSampleForLeadNumber(1, frame));
  return sim::ecg::stripBeatRates(sim::ecg::stripBeatSeconds(samples, strip.ecgSampleRate()));
}

// The microphone (allowed, with plenty of free space on the phone) hears a single-lead recorder
// play a clean sinus rhythm for the seconds given. stopRecorderTone() silences it again.
inline void playRecorderTone(double seconds) {
  platform::Device::setMachineIdentifier(std::string("iPhone9,2"));
  platform::files::setFileSystemAttributesOverride(
      platform::files::FileSystemAttributes{64'000'000'000, 64'000'000'000});
  platform::audio::AudioSimulator::setRecordPermission(platform::audio::RecordPermission::granted);
  sim::ecg::SyntheticEcgSpec spec;
  spec.seed = 21;
  spec.sampleRateHz = 300;
  spec.durationSeconds = seconds;
  spec.heartRateBpm = 72;
  spec.variability = 0.0;
  spec.rAmplitudeMv = 1.0;
  const auto ecg = sim::ecg::synthesizeEcg(spec);
  sim::EcgToneSynthesiser::Settings settings;
  settings.sampleRate = 44100;
  settings.levelDb = -40;
  auto tone = std::make_shared<sim::EcgToneSynthesiser>(settings, ecg.ecgMillivolts, 300);
  platform::audio::AudioSimulator::setInputSource(
      std::make_shared<platform::audio::GeneratorAudioSource>([tone](float* out, size_t n) {
        const auto next = tone->next(n);
        std::copy(next.begin(), next.end(), out);
      }));
}

inline void stopRecorderTone() {
  platform::audio::AudioSimulator::setInputSource(nullptr);
  platform::files::setFileSystemAttributesOverride(std::nullopt);
  platform::Device::setMachineIdentifier(std::nullopt);
}

}  // namespace apptest

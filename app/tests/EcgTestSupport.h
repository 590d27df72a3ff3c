// ECG test helpers: a recording file of synthesised sinus rhythm written through the kit, and the
// simulated microphone hearing a single-lead recorder play such a rhythm.
#pragma once

#include <algorithm>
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
#include "sim/ecg/SyntheticEcg.h"

namespace apptest {

// Ten seconds of synthesised rhythm at 300 Hz, lead I, at `path`: sinus at the rate, or atrial
// fibrillation whose irregular beats average the rate; answers the path.
inline std::string writeSyntheticRecording(const std::filesystem::path& path,
                                           double heartRateBpm = 72,
                                           bool atrialFibrillation = false,
                                           uint64_t seed = 1) {
  sim::ecg::SyntheticEcgSpec rhythm;
  rhythm.seed = seed;
  rhythm.durationSeconds = 10;
  rhythm.sampleRateHz = 300;
  rhythm.heartRateBpm = heartRateBpm;
  rhythm.rhythm =
      atrialFibrillation ? sim::ecg::Rhythm::AtrialFibrillation : sim::ecg::Rhythm::Sinus;
  const std::vector<int16_t> units = sim::ecg::synthesizeEcg(rhythm).fileUnits();
  ritmova::JKWWriter writer(path.string());
  writer.writeHeader("2026-01-01T10:00:00+0000", path.stem().string(), "", "model", "sw", "hw", "",
                     0, 2, 0);
  writer.writeSamples(*ritmova::ECGSignal::createWithJKWSamples(units.data(), units.size(), 300),
                      1);
  writer.close();
  return path.string();
}

// What the partner heart-rhythm app delivers as a cardiogram's envelope: a minute of the
// recording's millivolts, 100 a second, as decimal texts (sinus rhythm, or atrial fibrillation).
inline std::vector<std::string> partnerCardiogramEnvelope(double heartRateBpm,
                                                          bool atrialFibrillation = false,
                                                          uint64_t seed = 7) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.seed = seed;
  spec.sampleRateHz = 100;
  spec.durationSeconds = 60;
  spec.heartRateBpm = heartRateBpm;
  spec.rhythm = atrialFibrillation ? sim::ecg::Rhythm::AtrialFibrillation : sim::ecg::Rhythm::Sinus;
  spec.noise = sim::ecg::NoiseSpec::forLevel(sim::ecg::NoiseLevel::Light);
  std::vector<std::string> texts;
  char text[32];
  for (double mv : sim::ecg::synthesizeEcg(spec).millivolts) {
    std::snprintf(text, sizeof text, "%.3f", mv);
    texts.emplace_back(text);
  }
  return texts;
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

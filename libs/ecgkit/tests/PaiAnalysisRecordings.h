// Synthesised recordings written with the kit's writer, for the analysis interface's tests.
#pragma once

#include <string>
#include <vector>

#include "recording/core/JKWWriter.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::testing::pai {

// Lead I of the recording in a file at path; the rate from the specification (300 or 600 Hz
// written as such, any other rate written as given).
inline void writeRecording(const std::string& path,
                           const sim::ecg::SyntheticEcgSpec& spec,
                           zq::MainsFrequency mains = zq::MainsFrequency::Hz50) {
  const auto ecg = sim::ecg::synthesizeEcg(spec);
  zq::SampleRate rate = zq::SampleRate::Hz300;
  if (spec.sampleRateHz == 600)
    rate = zq::SampleRate::Hz600;
  else if (spec.sampleRateHz == 500)
    rate = zq::SampleRate::Hz500;
  else if (spec.sampleRateHz == 250)
    rate = zq::SampleRate::Hz250;
  zq::JKWWriter writer(path);
  writer.WriteHeader("2026-01-01T10:00:00+0000", "REC", "", "model", "sw", "hw", "", 0, rate,
                     mains);
  std::vector<zq::units::jkw<int16_t>> samples;
  samples.reserve(ecg.fileUnits().size());
  for (int16_t v : ecg.fileUnits())
    samples.emplace_back(v);
  writer.WriteSamples(samples.data(), static_cast<int64_t>(samples.size()), zq::ECGLead::LeadI);
  writer.Close();
}

inline sim::ecg::SyntheticEcgSpec recordingSpec(double seconds,
                                                sim::ecg::Rhythm rhythm = sim::ecg::Rhythm::Sinus,
                                                double bpm = 70.0) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.durationSeconds = seconds;
  spec.rhythm = rhythm;
  spec.heartRateBpm = rhythm == sim::ecg::Rhythm::Sinus ? bpm : 0.0;
  return spec;
}

}  // namespace ritmova::testing::pai

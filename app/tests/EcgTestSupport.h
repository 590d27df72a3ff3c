// ECG test helpers: a recording file of synthesised sinus rhythm written through the kit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "RitmovaKitLite.h"
#include "sim/ecg/SyntheticEcg.h"

namespace apptest {

// Ten seconds of synthesised sinus rhythm at 300 Hz, lead I, at `path`; answers the path.
inline std::string writeSyntheticRecording(const std::filesystem::path& path) {
  sim::ecg::SyntheticEcgSpec rhythm;
  rhythm.durationSeconds = 10;
  rhythm.sampleRateHz = 300;
  rhythm.heartRateBpm = 72;
  const std::vector<int16_t> units = sim::ecg::synthesizeEcg(rhythm).fileUnits();
  ritmova::JKWWriter writer(path.string());
  writer.writeHeader("2026-01-01T10:00:00+0000", path.stem().string(), "", "model", "sw", "hw", "",
                     0, 2, 0);
  writer.writeSamples(*ritmova::ECGSignal::createWithJKWSamples(units.data(), units.size(), 300),
                      1);
  writer.close();
  return path.string();
}

}  // namespace apptest

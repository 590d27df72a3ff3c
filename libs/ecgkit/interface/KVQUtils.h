// KVQUtils and ECGRecordingSettings: conversions between the kit's values and the analysis's.
#pragma once

#include <cstdint>

namespace ritmova {

class KVQUtils {
 public:
  // The kit's sample-rate value unchanged when it is 1 to 4 (250 to 600 Hz), else 0 (125 Hz).
  static uint64_t ostrelSampleRateFrom(uint64_t sampleRate);
  // 1 (50 Hz) for 50, else 0 (60 Hz).
  static uint64_t ostrelMainsFrequencyFrom(int64_t frequency);
};

class ECGRecordingSettings {
 public:
  // Leads shown in a display mode: 1 → 2, 2 → 3, 3 → 6, any other → 1.
  static int leadCountForECGDisplayMode(int mode);
};

}  // namespace ritmova

#include "interface/KVQUtils.h"

namespace ritmova {

uint64_t KVQUtils::ostrelSampleRateFrom(uint64_t sampleRate) {
  return sampleRate >= 1 && sampleRate <= 4 ? sampleRate : 0;
}

uint64_t KVQUtils::ostrelMainsFrequencyFrom(int64_t frequency) {
  return frequency == 50 ? 1 : 0;
}

int ECGRecordingSettings::leadCountForECGDisplayMode(int mode) {
  switch (mode) {
    case 1:
      return 2;
    case 2:
      return 3;
    case 3:
      return 6;
    default:
      return 1;
  }
}

}  // namespace ritmova

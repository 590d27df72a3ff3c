// libFuzzer target for the ECG kit's offline analysis: processAF (QRS detection and correlation,
// beat correlation, average beat, delineation, both AF detectors and the decision stages) over
// arbitrary signals at 300 Hz. The first byte of an input picks whether the samples are 16-bit file
// units (as recordings hold, turned into millivolts) or arbitrary floats (NaN, infinities and huge
// values included); the next two give the signal's length; the rest is the sample stream, repeated
// until the length is filled (so a short input makes a periodic signal, much like beats).
//
// The analysis costs about its length in time, so most inputs are short recordings of 1.8 to 6
// seconds (kShortMin to kShortMax samples: the QRS detection's shortest signal and room for a dozen
// beats or more), which reach every stage at hundreds of runs a second. About one input in
// kWholeShare (by inputHash) is a whole recording of 10 s to 5 minutes (kWholeMin to
// kWholeMax samples) instead.
//
// Besides the sanitizers' checks, the harness traps when the result breaks what its readers rely
// on: a valid code and quality, no signal information on the few-beats exit, an R index inside the
// average beat, and no AF verdict with a reduced data quality.
#include <cstdint>
#include <cstring>
#include <vector>

#include "InputHash.h"
#include "pulsor-ai/af-algorithm/AFAlgorithm.h"
#include "pulsor-ai/af-algorithm/af_result.pb.h"

namespace ritmova::zq::ecganalysisfuzz {

void check(bool condition) {
  if (!condition)
    __builtin_trap();
}

constexpr int kShortMin = 540;
constexpr int kShortMax = 1800;
constexpr int kWholeMin = 3000;
constexpr int kWholeMax = 90000;
constexpr uint32_t kWholeShare = 256;

}  // namespace ritmova::zq::ecganalysisfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ritmova::zq;
  using ecganalysisfuzz::check;
  if (size < 3)
    return 0;
  const bool floats = (data[0] & 0x01) != 0;
  const bool whole = vantaline::fuzz::inputHash(data, size) % ecganalysisfuzz::kWholeShare == 0;
  const int shortest = whole ? ecganalysisfuzz::kWholeMin : ecganalysisfuzz::kShortMin;
  const int longest = whole ? ecganalysisfuzz::kWholeMax : ecganalysisfuzz::kShortMax;
  const int lengthCode = data[1] | (data[2] << 8);
  const int length =
      shortest + static_cast<int>(static_cast<int64_t>(lengthCode) * (longest - shortest) / 65535);
  data += 3;
  size -= 3;

  std::vector<double> pattern;
  if (floats) {
    for (size_t i = 0; i + 4 <= size; i += 4) {
      float v;
      std::memcpy(&v, data + i, sizeof v);
      pattern.push_back(static_cast<double>(v));
    }
  } else {
    for (size_t i = 0; i + 2 <= size; i += 2) {
      int16_t v;
      std::memcpy(&v, data + i, sizeof v);
      pattern.push_back(v * 0.0005);
    }
  }
  if (pattern.empty())
    pattern.push_back(0.0);

  AFSignal signal;
  signal.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i)
    signal.push_back(units::mV<double>(pattern[static_cast<size_t>(i) % pattern.size()]));

  pulsor_ai::AFResult result;
  processAF(signal, AFOptions(), &result);

  check(pulsor_ai::AFResult_AFResultCode_IsValid(result.result_code()));
  check(result.has_debug() && result.has_explanation());
  check(!result.explanation().statement().empty());
  check(result.quality() != pulsor_ai::AFResult::AF_QUALITY_FEW_CORR_BEATS);
  if (result.result_code() == pulsor_ai::AFResult::AF_INVALID_FEW_BEATS) {
    check(!result.has_signal_info());
    check(result.quality() == pulsor_ai::AFResult::AF_QUALITY_NORMAL);
    check(result.explanation().reasons_size() == 1);
    return 0;
  }
  check(result.has_signal_info());
  check(result.debug().index_wp() >= 0);
  check(result.debug().index_wp() < result.debug().beat_average_size());
  check(result.debug().beat_average_b_size() == 0);
  check(result.debug().signal_yf_size() == length);
  if (result.quality() != pulsor_ai::AFResult::AF_QUALITY_NORMAL)
    check(!result.af_detected());
  for (int k : result.signal_info().good_beats())
    check(k >= 0 && k + 1 < result.signal_info().good_qrs_size());
  return 0;
}

#include "pulsor-ai/af-algorithm/AFAlgorithm.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pulsor-ai/af-algorithm/AFDecisionRules.h"
#include "pulsor-ai/af-algorithm/AFDetect.h"
#include "pulsor-ai/af-algorithm/BeatCorrelation.h"
#include "pulsor-ai/af-algorithm/WaveDelineation.h"
#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/beat-detector/QRSCorrelation.h"
#include "pulsor-ai/beat-detector/QRSDetect.h"
#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/NumberText.h"
#include "pulsor-ai/utils/NumericHelpers.h"
#include "recording/core/Rounding.h"

namespace ritmova::zq {

namespace af_algorithm_detail {

using Quality = pulsor_ai::AFResult::AFDataQuality;

constexpr size_t kMinimumBeats = 7;
constexpr int kRebuildSpacing = 50;
constexpr float kRate = 300.0f;

// The detected positions thinned to one every 50 samples, each kept only when the 2w-sample
// window around it lies inside the recording.
std::vector<int> spacedRebuild(const std::vector<int>& detected, int w, int length) {
  std::vector<int> kept;
  size_t i = 0;
  while (i < detected.size()) {
    const int q = detected[i];
    if (q >= w && static_cast<int64_t>(q) + w < length)
      kept.push_back(q);
    size_t next = i + 1;
    while (next < detected.size() && !(detected[next] > q + kRebuildSpacing))
      ++next;
    i = next;
  }
  return kept;
}

// 0, 1, ..., beats - 2: every interval of the beats.
std::vector<int> everyInterval(size_t beats) {
  std::vector<int> all;
  for (size_t k = 0; k + 1 < beats; ++k)
    all.push_back(static_cast<int>(k));
  return all;
}

// The few-beats end of a run: AF_INVALID_FEW_BEATS, the noise intervals 0 and one reason.
void endWithFewBeats(pulsor_ai::AFResult* result, size_t count) {
  result->set_result_code(pulsor_ai::AFResult::AF_INVALID_FEW_BEATS);
  pulsor_ai::AFDebug* debug = result->mutable_debug();
  debug->set_noise_qtc(0.0f);
  debug->set_noise_pr(0.0f);
  debug->set_noise_qs(0.0f);
  pulsor_ai::Explanation* explanation = result->mutable_explanation();
  explanation->set_statement("AF Result Invalid");
  explanation->add_reasons()->set_statement("QRS count: " + itos(static_cast<int>(count)) + " < " +
                                            itos(static_cast<int>(kMinimumBeats)));
}

template <typename Field, typename Values>
void appendAll(Field* field, const Values& values) {
  field->Add(values.begin(), values.end());
}

// round(difference / 300 x 1000 [/ sqrt(m)]) of the noise intervals, in single precision.
float noiseMilliseconds(int difference, float rootM = 1.0f) {
  return static_cast<float>(
      zq::round(static_cast<double>(static_cast<float>(difference) / kRate * 1000.0f / rootM)));
}

// round(difference / 300 x 1000 [/ sqrt(m)]) of the measured intervals: the division by 300 in
// single precision, the rest in double.
float measuredMilliseconds(int difference, double rootM = 1.0) {
  return static_cast<float>(
      zq::round(static_cast<double>(static_cast<float>(difference) / kRate) * 1000.0 / rootM));
}

}  // namespace af_algorithm_detail

void processAF(const AFSignal& signal, const AFOptions& options, pulsor_ai::AFResult* result) {
  using namespace af_algorithm_detail;
  CheckNotNull("af-algorithm/af_algorithm", 34, "'result' must be non-NULL.", result);

  // 2 to 4. The samples, the start values, the QRS complexes.
  const std::vector<float> x = signal.ToVector<float>();
  const int length = static_cast<int>(x.size());
  pulsor_ai::Explanation* explanation = result->mutable_explanation();
  result->set_result_code(pulsor_ai::AFResult::AF_VALID);
  result->set_quality(pulsor_ai::AFResult::AF_QUALITY_NORMAL);
  std::vector<int> detected;
  qrsDetect(x, &detected, nullptr);
  pulsor_ai::AFDebug* debug = result->mutable_debug();

  // 5. Too few QRS complexes.
  if (detected.size() < kMinimumBeats) {
    endWithFewBeats(result, detected.size());
    return;
  }

  // 6 to 15 are worked out before anything is written, so that a run that proves to have too
  // few beats to measure ends exactly as the few-beats end above.
  // 7 and 8. The correlated beats, or the spaced rebuild when they are too few.
  QRSCorrelationResult correlation;
  qrsCorrelation(detected, x, options.qrs_corr_threshold, &correlation, nullptr);
  const int w = correlation.half_width;
  std::vector<int> beats(correlation.qrs.begin(), correlation.qrs.end());
  Quality quality = pulsor_ai::AFResult::AF_QUALITY_NORMAL;
  if (beats.size() < kMinimumBeats) {
    quality = pulsor_ai::AFResult::AF_QUALITY_FEW_CORR_QRS;
    beats = spacedRebuild(detected, w, length);
  }
  if (beats.size() < 2) {
    endWithFewBeats(result, beats.size());
    return;
  }
  const std::vector<int> continuedWith = beats;

  // 10. Inversion, judged on the recording as it is.
  const bool inverted = check_inverse(x, beats, w);
  std::vector<float> flipped;
  if (inverted) {
    flipped.reserve(x.size());
    for (float v : x)
      flipped.push_back(-v);
  }
  const std::vector<float>& y = inverted ? flipped : x;

  // 11 and 12. Good and AF intervals; too few good ones fall back to every rebuilt interval.
  const BeatCorrelationResult cycles = beatCorrelation(beats, y, nullptr);
  const size_t goodFound = cycles.good_intervals.size();
  std::vector<int> good(cycles.good_intervals.begin(), cycles.good_intervals.end());
  std::vector<int> af(cycles.af_intervals.begin(), cycles.af_intervals.end());
  if (goodFound <= 3) {
    quality = pulsor_ai::AFResult::AF_QUALITY_FEW_CORR_INTERVALS;
    beats = spacedRebuild(detected, w, length);
    good = everyInterval(beats.size());
    af = good;
  }
  if (beats.size() < 2) {
    endWithFewBeats(result, beats.size());
    return;
  }

  // 14. The good intervals in seconds, their mean and median.
  std::vector<float> durations;
  float durationSum = 0.0f;
  for (int k : good) {
    const float d = static_cast<float>(beats[k + 1] - beats[k]) / kRate;
    durations.push_back(d);
    durationSum += d;
  }
  const float m = durationSum / static_cast<float>(good.size());
  const float median = findMedian(durations);

  // 15. The average beat, or the template beat turned so that its R peak lies at 40 %.
  AverageBeatResult average = averageBeatAF(y, beats, good, nullptr);
  if (average.too_few_beats) {
    const Eigen::VectorXf& tmpl = cycles.template_beat;
    const int size = static_cast<int>(tmpl.size());
    const int turn = static_cast<int>(zq::round(static_cast<double>(size) * 0.4));
    average.r_index = turn - 1;
    std::vector<float> turned;
    turned.reserve(static_cast<size_t>(size));
    for (int i = size - turn; i < size; ++i)
      turned.push_back(tmpl(i));
    for (int i = 0; i < size - turn; ++i)
      turned.push_back(tmpl(i));
    average.mean_beat = turned;
    average.median_beat = turned;
  }
  // A template of a single 0 (3 or fewer good intervals) has no R peak to place: too few beats.
  if (average.r_index < 0) {
    endWithFewBeats(result, beats.size());
    return;
  }
  const int r = average.r_index;

  // The writes of stages 6 to 16.
  appendAll(debug->mutable_beats_r(), detected);
  pulsor_ai::AFSignalInfo* info = result->mutable_signal_info();
  appendAll(info->mutable_corr_qrs(), correlation.qrs);
  result->set_quality(quality);
  appendAll(debug->mutable_beats_rg(), continuedWith);
  debug->set_index_win(w);
  if (inverted)
    info->set_inverted(true);
  appendAll(debug->mutable_signal_yf(), y);
  debug->set_size_good_intervals(static_cast<float>(goodFound));
  appendAll(debug->mutable_good_intervals(), good);
  appendAll(debug->mutable_af_intervals(), af);
  appendAll(debug->mutable_beat_average(), average.mean_beat);
  debug->set_index_wp(r);

  // 17. Delineation of the average beat and the noise intervals.
  int sl = 0, sr = 0, st = 0, spmin = 0;
  float p = -1.0f, amplitude = 0.0f, p2 = -1.0f, amplitude2 = 0.0f;
  const float rootM = std::sqrt(m);
  if (quality != pulsor_ai::AFResult::AF_QUALITY_NORMAL) {
    sl = r - 25;
    sr = r + 20;
    st = r + 20;
    spmin = r - 25;
    debug->set_noise_pr(0.0f);
    debug->set_noise_qs(noiseMilliseconds((r + 20) - (r - 25)));
    debug->set_noise_qtc(noiseMilliseconds((r + 20) - (r - 25), rootM));
  } else {
    const std::vector<float>& meanBeat = average.mean_beat;
    const OnsetOffsetResult noise = onsetOffset_noise(meanBeat, r);
    const PWaveDetectResult noiseP = pwaveDetect(noise.onset, r, meanBeat, m, false, nullptr);
    const OnsetOffsetResult qrs = onsetOffset(meanBeat, r);
    sl = qrs.onset;
    const PWaveDetectResult onMean = pwaveDetect(sl, r, meanBeat, m, options.pwave_flag, nullptr);
    p = onMean.probability;
    amplitude = onMean.amplitude;
    spmin = std::min(sl, onMean.onset);
    const PWaveDetectResult onMedian =
        pwaveDetect(sl, r, average.median_beat, m, options.pwave_flag, nullptr);
    p2 = onMedian.probability;
    amplitude2 = onMedian.amplitude;
    st = twaveOffset(r, meanBeat, m, nullptr);
    sr = st - qrs.offset < 30 ? qrs.flat_offset : qrs.offset;
    const int noiseOffset = st - noise.offset < 30 ? 0 : noise.offset;
    debug->set_noise_pr(noiseMilliseconds(noise.onset - noiseP.onset));
    debug->set_noise_qs(noiseMilliseconds(noiseOffset - noise.onset));
    debug->set_noise_qtc(noiseMilliseconds(st - noise.onset, rootM));
  }

  // 18. First AF check: the P-wave onset to report.
  pulsor_ai::DetectAFResult first;
  detectAF(af, beats, {}, m, kRate, options.af_sensitivity, &first);
  const int sp =
      firstDecisionStage(first, m, p, amplitude, sl, spmin, options.pwave_prob_scale, explanation);

  // 19. Measurements.
  debug->set_pwave_prob(p);
  debug->set_pwave_amp(amplitude);
  debug->set_sl(sl);
  debug->set_sr(sr);
  debug->set_st(st);
  debug->set_sp(sp);
  pulsor_ai::AFDebugFeatures* features = debug->mutable_af_features();
  if (first.has_debug())
    features->CopyFrom(first.debug());
  info->set_heart_rate(static_cast<float>(60.0 / static_cast<double>(m)));
  appendAll(info->mutable_good_qrs(), beats);
  appendAll(info->mutable_good_beats(), good);
  debug->set_mean_hr(static_cast<float>(zq::round(60.0 / static_cast<double>(m))));
  int medianHr = 0;
  if (!intFromFloating(zq::round(60.0 / static_cast<double>(median)), &medianHr))
    medianHr = 0;
  debug->set_median_hr(medianHr);
  const double rootMd = static_cast<double>(rootM);
  debug->set_qtc(measuredMilliseconds(st - sl, rootMd));
  debug->set_pr(measuredMilliseconds(sl - sp));
  debug->set_qs(measuredMilliseconds(sr - sl));

  // 20. Second AF check and the verdict.
  pulsor_ai::DetectAFResult second;
  detectAF_afib(af, beats, {}, m, kRate, options.af_sensitivity, &second);
  secondDecisionStage(second, m, p2, amplitude2, options.pwave_prob_scale, result);
}

}  // namespace ritmova::zq

// The AF analysis: the two decision stages with their P-wave and rapid-rate rules, the pipeline's
// exits and data-quality fallbacks on hand-made beat trains, an inverted recording, and the
// verdict measured on synthetic recordings of every rhythm through the enhanced filter.
#include <gmock/gmock.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PulsorAnalysisSignals.h"
#include "pulsor-ai/af-algorithm/AFAlgorithm.h"
#include "pulsor-ai/af-algorithm/AFDecisionRules.h"
#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/beat-detector/QRSDetect.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::testing::pulsoranalysis {
namespace {

using namespace ritmova::zq;
using namespace ritmova::testing::analysis;
using pulsor_ai::AFResult;
using sim::ecg::NoiseLevel;
using sim::ecg::NoiseSpec;
using sim::ecg::Rhythm;
using sim::ecg::SyntheticEcgSpec;

// Takes the top-level statements only; reasons nested inside a reason are left out and need a
// check of their own.
std::vector<std::string> reasons(const pulsor_ai::Explanation& e) {
  std::vector<std::string> out;
  for (const auto& reason : e.reasons())
    out.push_back(reason.statement());
  return out;
}

// Stands in for the beat-interval detector with a result of the test's choosing. Its explanation
// has a nested reason, so that a test can tell a copy of the whole node from a copy of its
// statement.
pulsor_ai::DetectAFResult detector(bool goodData, bool af, float variability = 0.0f) {
  pulsor_ai::DetectAFResult d;
  d.set_good_data(goodData);
  d.set_af_detected(af);
  d.set_rr_variability_param(variability);
  d.mutable_explanation()->set_statement(af ? "AF detected (detectAF)" : "No AF (detectAF)");
  d.mutable_explanation()->add_reasons()->set_statement("Beats detected 30 < 35");
  return d;
}

TEST(PulsorAFFirstDecision, PWaveRules) {
  // The stage returns one of these two: spmin when a P wave is accepted or nothing speaks against
  // it, and sl, the QRS onset, when the P wave is unlikely or the detector reports AF.
  const int sl = 100, spmin = 80;
  struct Case {
    std::string name;
    bool af;
    float m, p, amplitude, scale;
    int sp;
    std::vector<std::string> reasons;  // after the detector's copy
  };
  // The limits are strict. 0.25 is exact in binary and is not low, and the floats 0.7 and 0.03 lie
  // slightly below the decimal limits, so they are not above them. A probability of -1 means that
  // none was measured and must not count as low. A scale of 2 raises the low limit from 0.25 to
  // 0.5, which makes 0.4 low.
  const std::vector<Case> cases = {
      {"0.25 is not low", false, 1.9f, 0.25f, 0.01f, 1.0f, spmin, {}},
      {"0.2499 at 1.9 s is low",
       false,
       1.9f,
       0.2499f,
       0.01f,
       1.0f,
       sl,
       {"P Wave probability low (0.249900 < 0.250000)", "Good beats mean duration 1.9 < 2s"}},
      {"2.0 s disables the low rule", false, 2.0f, 0.1f, 0.01f, 1.0f, spmin, {}},
      {"no P wave measured", false, 1.0f, -1.0f, 0.0f, 1.0f, spmin, {}},
      {"a float 0.7 is not above 0.7", false, 1.0f, 0.7f, 0.05f, 1.0f, spmin, {}},
      {"a float 0.03 is not above 0.03", false, 1.0f, 0.8f, 0.03f, 1.0f, spmin, {}},
      {"high P wave",
       true,
       1.0f,
       0.8f,
       0.05f,
       1.0f,
       spmin,
       {"P Wave amplitude 0.050000 > 0.03", "P Wave probability high (0.800000 > 0.700000)"}},
      {"the detector's AF reports the QRS onset", true, 1.0f, 0.5f, 0.01f, 1.0f, sl, {}},
      {"scaled limits",
       false,
       1.0f,
       0.4f,
       0.01f,
       2.0f,
       sl,
       {"P Wave probability low (0.400000 < 0.500000)", "Good beats mean duration 1.0 < 2s"}},
  };
  for (const Case& c : cases) {
    pulsor_ai::Explanation explanation;
    // Present before the stage runs, to show whether a rule keeps or clears the reasons it finds.
    explanation.add_reasons()->set_statement("earlier");
    const auto d = detector(true, c.af);
    const int sp = firstDecisionStage(d, c.m, c.p, c.amplitude, sl, spmin, c.scale, &explanation);
    EXPECT_EQ(sp, c.sp) << c.name;
    std::vector<std::string> expected = {"earlier", d.explanation().statement()};
    if (c.name == "high P wave")  // the high rule clears what came before
      expected = {d.explanation().statement()};
    expected.insert(expected.end(), c.reasons.begin(), c.reasons.end());
    EXPECT_EQ(reasons(explanation), expected) << c.name;
    // Finds the detector's copy, which stands just before the case's own reasons: with four
    // reasons, two of them from the case, the index is 4 - 2 - 1 = 1. After the high rule it is 3
    // - 2 - 1 = 0. The copy must still have its nested reason.
    EXPECT_EQ(explanation.reasons(expected.size() - c.reasons.size() - 1).reasons_size(), 1)
        << c.name;
  }
}

// The shortest mean interval whose rate 60 / m (single precision) is at most bpm.
float shortestAtMost(float bpm) {
  // Rounding can put 60 / b slightly above bpm, so the first loop lengthens b one float at a time
  // until the rate is low enough. The second loop then shortens it for as long as the next smaller
  // float still qualifies.
  float b = 60.0f / bpm;
  for (int i = 0; i < 64 && 60.0f / b > bpm; ++i)
    b = std::nextafter(b, 10.0f);
  for (int i = 0; i < 64 && 60.0f / std::nextafter(b, 0.0f) <= bpm; ++i)
    b = std::nextafter(b, 0.0f);
  return b;
}

TEST(PulsorAFSecondDecision, AFibRulesAndVerdict) {
  const float at118 = shortestAtMost(118.0f);
  // Both search loops stop after 64 steps at the latest, so the result is checked before the
  // boundary case relies on it.
  ASSERT_LE(60.0f / at118, 118.0f);
  // The rapid case has a mean interval of 0.5 s, which is 60 / 0.5 = 120.0 beats per minute.
  const std::vector<std::string> rapid = {"AFib R-R variability high (0.030000 > 0.02)",
                                          "HR 120.0 > 118", "RVR fix, ignoring p-wave probability"};
  struct Case {
    std::string name;
    bool af;
    float v, m, p2, amplitude2;
    bool verdict;
    std::vector<std::string> reasons;  // empty: the earlier reasons and the detector's copy
  };
  // The rules run in order and later ones win. A low P wave turns the verdict to AF only with
  // variability above 0.055, and a high P wave turns it to no AF. Variability above 0.02 with a
  // rate above 118 then gives AF even after a high P wave, adding its reasons to those already
  // there.
  const std::vector<Case> cases = {
      {"nothing fires: the detector decides", true, 0.01f, 1.0f, 0.5f, 0.01f, true, {}},
      {"low P wave with high variability",
       false,
       0.06f,
       1.9f,
       0.2f,
       0.01f,
       true,
       {"AFib P Wave probability low (0.200000 < 0.250000)",
        "AFib R-R Variability high (0.060000 > 0.055)"}},
      {"low P wave needs variability above 0.055", false, 0.055f, 1.9f, 0.2f, 0.01f, false, {}},
      {"high P wave",
       true,
       0.01f,
       1.0f,
       0.8f,
       0.05f,
       false,
       {"AFib P Wave probability high (0.800000 > 0.700000)",
        "AFib P Wave amplitude 0.050000 > 0.03"}},
      {"rapid rate overrides the high P wave",
       false,
       0.03f,
       0.5f,
       0.8f,
       0.05f,
       true,
       {"AFib P Wave probability high (0.800000 > 0.700000)",
        "AFib P Wave amplitude 0.050000 > 0.03", rapid[0], rapid[1], rapid[2]}},
      {"118 beats per minute is not rapid", false, 0.03f, at118, 0.5f, 0.01f, false, {}},
  };
  for (const Case& c : cases) {
    AFResult result;
    result.mutable_explanation()->add_reasons()->set_statement("earlier");
    const auto d = detector(true, c.af, c.v);
    secondDecisionStage(d, c.m, c.p2, c.amplitude2, 1.0f, &result);
    EXPECT_EQ(result.af_detected(), c.verdict) << c.name;
    EXPECT_EQ(result.explanation().statement(),
              c.verdict ? "AF Detected (processAF)" : "No AF (processAF)")
        << c.name;
    // A rule that fires clears the earlier reason and the detector's copy. If none fires, both
    // remain.
    std::vector<std::string> expected = c.reasons;
    if (expected.empty())
      expected = {"earlier", d.explanation().statement()};
    EXPECT_EQ(reasons(result.explanation()), expected) << c.name;
    EXPECT_EQ(result.quality(), AFResult::AF_QUALITY_NORMAL);
  }
}

TEST(PulsorAFSecondDecision, ReducedQualityEndsInNoAF) {
  struct Case {
    AFResult::AFDataQuality preset;
    bool goodData;
    AFResult::AFDataQuality quality;
    std::string reason;
  };
  // Poor detector data outranks the quality set earlier: with goodData false, a preset of too few
  // QRS complexes is overwritten by too few AF intervals.
  for (const Case& c :
       {Case{AFResult::AF_QUALITY_FEW_CORR_QRS, true, AFResult::AF_QUALITY_FEW_CORR_QRS,
             "Too few correlated QRS complexes"},
        Case{AFResult::AF_QUALITY_FEW_CORR_INTERVALS, true, AFResult::AF_QUALITY_FEW_CORR_INTERVALS,
             "Too few correlated beat intervals"},
        Case{AFResult::AF_QUALITY_FEW_CORR_BEATS, true, AFResult::AF_QUALITY_FEW_CORR_BEATS,
             "Too few correlated beats"},
        Case{AFResult::AF_QUALITY_FEW_CORR_QRS, false, AFResult::AF_QUALITY_FEW_AF_INTERVALS,
             "Too few intervals for AF detection"},
        Case{AFResult::AF_QUALITY_NORMAL, false, AFResult::AF_QUALITY_FEW_AF_INTERVALS,
             "Too few intervals for AF detection"}}) {
    AFResult result;
    result.set_quality(c.preset);
    result.mutable_explanation()->add_reasons()->set_statement("earlier");
    // Whatever the detector and the rapid-rate rule found.
    secondDecisionStage(detector(c.goodData, true, 0.2f), 0.4f, 0.1f, 0.01f, 1.0f, &result);
    EXPECT_EQ(result.quality(), c.quality);
    EXPECT_FALSE(result.af_detected());
    EXPECT_EQ(result.explanation().statement(), "No AF (processAF)");
    // One reason is left, the quality's own; those gathered before are gone.
    EXPECT_THAT(reasons(result.explanation()), ::testing::ElementsAre(c.reason));
  }
}

AFResult analyse(const std::vector<float>& samples) {
  AFResult result;
  processAF(afSignal(samples), AFOptions(), &result);
  return result;
}

// Beats at the given positions (with the given gains, 1 when none) on a 10 s flat signal.
std::vector<float> train(const std::vector<int>& positions, const std::vector<double>& gains = {}) {
  // 3000 samples are 10 s at 300 Hz. Gains are read by the same index as the positions, so a list
  // that is not empty must be at least as long.
  std::vector<float> signal(3000, 0.0f);
  for (size_t i = 0; i < positions.size(); ++i)
    addBeat(signal, positions[i], gains.empty() ? 1.0 : gains[i]);
  return signal;
}

// Turns a protobuf list into a plain vector, so that it can be compared with == against the
// expected positions.
std::vector<int> ints(const google::protobuf::RepeatedField<int32_t>& field) {
  return {field.begin(), field.end()};
}

TEST(PulsorProcessAF, SixDetectedQrsComplexesAreTooFew) {
  // Beats up to the end of the 10 s, so that the threshold's windows all hold a beat.
  const std::vector<int> seven = {300, 700, 1100, 1500, 1900, 2300, 2700};
  const std::vector<int> six = {300, 780, 1260, 1740, 2220, 2700};
  std::vector<int> found;
  qrsDetect(train(six), &found, nullptr);
  // Confirms that the detector finds exactly the six beats, so the rejection below comes from
  // their number and not from missed or extra detections.
  ASSERT_EQ(found, six);

  const AFResult few = analyse(train(six));
  EXPECT_EQ(few.result_code(), AFResult::AF_INVALID_FEW_BEATS);
  EXPECT_EQ(few.quality(), AFResult::AF_QUALITY_NORMAL);
  EXPECT_FALSE(few.af_detected());
  // On this exit the signal information is left unset, while the debug message is present but
  // empty; a reader has to check the result code before using either.
  EXPECT_FALSE(few.has_signal_info());
  ASSERT_TRUE(few.has_debug());
  EXPECT_EQ(few.debug().ByteSizeLong(), 0u);  // noise intervals 0, every list empty
  EXPECT_EQ(few.explanation().statement(), "AF Result Invalid");
  EXPECT_THAT(reasons(few.explanation()), ::testing::ElementsAre("QRS count: 6 < 7"));

  const AFResult valid = analyse(train(seven));
  // Seven is the smallest accepted number, and the message for six, "6 < 7", shows the same limit.
  EXPECT_EQ(valid.result_code(), AFResult::AF_VALID);
  EXPECT_EQ(ints(valid.debug().beats_r()), seven);
  EXPECT_EQ(valid.quality(), AFResult::AF_QUALITY_NORMAL);
  EXPECT_EQ(ints(valid.signal_info().corr_qrs()), seven);
  EXPECT_EQ(valid.debug().index_win(), 32);
  EXPECT_NEAR(valid.signal_info().heart_rate(), 45.0, 1e-4);
  EXPECT_EQ(valid.debug().median_hr(), 45);
  EXPECT_EQ(valid.debug().beat_average_b_size(), 0);
  EXPECT_EQ(valid.debug().signal_yf_size(), 3000);
}

// The fixed boundaries of a reduced data quality, around the average beat's R index.
void expectFixedBoundaries(const AFResult& result) {
  // The boundaries are fixed distances from the R index: 25 samples before it and 20 after. That
  // makes 45 samples, or 150 ms at 300 Hz, for the QRS. The P onset equals the QRS onset, which
  // leaves a PR of 0, and the T end equals the QRS end.
  const auto& debug = result.debug();
  const int r = debug.index_wp();
  EXPECT_EQ(debug.sl(), r - 25);
  EXPECT_EQ(debug.sr(), r + 20);
  EXPECT_EQ(debug.st(), r + 20);
  EXPECT_EQ(debug.sp(), r - 25);
  EXPECT_EQ(debug.pr(), 0.0f);
  EXPECT_EQ(debug.qs(), 150.0f);
  EXPECT_EQ(debug.noise_pr(), 0.0f);
  EXPECT_EQ(debug.noise_qs(), 150.0f);
  // -1 marks a P wave that was not measured, which the decision rules do not treat as low.
  EXPECT_EQ(debug.pwave_prob(), -1.0f);
  EXPECT_EQ(debug.pwave_amp(), 0.0f);
  // The mean interval in seconds. The 150 ms are divided by its square root, so at 60 beats per
  // minute m is 1 and the corrected value stays 150.
  const double m = 60.0 / debug.mean_hr();
  EXPECT_NEAR(debug.qtc(), std::round(150.0 / std::sqrt(m)), 1.0);
  EXPECT_EQ(debug.noise_qtc(), debug.qtc());
  EXPECT_FALSE(result.af_detected());
  EXPECT_EQ(result.explanation().statement(), "No AF (processAF)");
  EXPECT_EQ(debug.beat_average_b_size(), 0);
}

TEST(PulsorProcessAF, TooFewCorrelatedQrsComplexes) {
  // Big and small complexes alternate: neighbours differ too much in amplitude, and only the
  // big ones correlate with the most typical beat.
  const std::vector<int> positions = {300, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700};
  const std::vector<double> gains = {1.0, 0.6, 1.0, 0.6, 1.0, 0.6, 1.0, 0.6, 1.0};
  const AFResult result = analyse(train(positions, gains));
  EXPECT_EQ(result.result_code(), AFResult::AF_VALID);
  EXPECT_EQ(ints(result.debug().beats_r()), positions);
  // Five of the nine complexes correlate, the large ones at the even indices. All nine were
  // detected, so the count check passes and the shortage shows up as reduced quality instead.
  EXPECT_THAT(ints(result.signal_info().corr_qrs()),
              ::testing::ElementsAre(300, 900, 1500, 2100, 2700));
  EXPECT_EQ(result.quality(), AFResult::AF_QUALITY_FEW_CORR_QRS);
  // The fallback list takes in all detected beats again, including the small ones that did not
  // correlate.
  EXPECT_EQ(ints(result.debug().beats_rg()), positions);  // the spaced rebuild
  EXPECT_THAT(reasons(result.explanation()),
              ::testing::ElementsAre("Too few correlated QRS complexes"));
  expectFixedBoundaries(result);
}

TEST(PulsorProcessAF, TooFewCorrelatedBeatIntervals) {
  // Identical complexes, but every cycle is more than 20 % longer than the one before: no four
  // cycles are alike in length.
  std::vector<int> positions = {300};
  // Each step is at least 1.25 times the one before, for example 190 / 150 = 1.27 and 300 / 240 =
  // 1.25. The steps add up to 2340, so the last beat is at 2640, inside the 3000 samples.
  for (int d : {150, 190, 240, 300, 380, 480, 600})
    positions.push_back(positions.back() + d);
  const AFResult result = analyse(train(positions));
  EXPECT_EQ(ints(result.signal_info().corr_qrs()), positions);
  EXPECT_EQ(result.quality(), AFResult::AF_QUALITY_FEW_CORR_INTERVALS);
  // No interval counts as good by the comparison, yet the list below names all seven: the fallback
  // uses every interval when too few agree.
  EXPECT_EQ(result.debug().size_good_intervals(), 0.0f);
  EXPECT_THAT(ints(result.debug().good_intervals()), ::testing::ElementsAre(0, 1, 2, 3, 4, 5, 6));
  EXPECT_EQ(ints(result.debug().af_intervals()), ints(result.debug().good_intervals()));
  EXPECT_EQ(ints(result.signal_info().good_qrs()), positions);
  EXPECT_THAT(reasons(result.explanation()),
              ::testing::ElementsAre("Too few correlated beat intervals"));
  expectFixedBoundaries(result);
}

TEST(PulsorProcessAF, FewIrregularDetectionsThinnedToFiveEndAsTooFewBeats) {
  // Seven detections, two of them 48 samples after a beat: the spaced rebuild keeps five beats,
  // too few for an average beat, and no four cycles agree, so there is no template either.
  const std::vector<int> beats = {300, 1100, 1900, 2350, 2700};
  std::vector<float> signal = train(beats);
  addBump(signal, 348, 0.9, 3.0);
  addBump(signal, 1148, 0.9, 3.0);
  std::vector<int> found;
  qrsDetect(signal, &found, nullptr);
  // The two bumps must be detected as beats, because it takes seven detections to get past the
  // first count check and reach the rebuild.
  ASSERT_THAT(found, ::testing::ElementsAre(300, 348, 1100, 1148, 1900, 2350, 2700));

  const AFResult result = analyse(signal);
  EXPECT_EQ(result.result_code(), AFResult::AF_INVALID_FEW_BEATS);
  EXPECT_EQ(result.quality(), AFResult::AF_QUALITY_NORMAL);
  EXPECT_FALSE(result.has_signal_info());
  EXPECT_EQ(result.debug().ByteSizeLong(), 0u);
  EXPECT_EQ(result.explanation().statement(), "AF Result Invalid");
  // The same message as for too few detections, but with the count after thinning: 5, not the 7
  // detected.
  EXPECT_THAT(reasons(result.explanation()), ::testing::ElementsAre("QRS count: 5 < 7"));
}

// Sets the seed and leaves the rest of the specification at its defaults, so two calls with one
// seed give the same recording.
std::vector<float> sinus(uint64_t seed) {
  SyntheticEcgSpec spec;
  spec.seed = seed;
  return enhancedMillivolts(sim::ecg::synthesizeEcg(spec));
}

TEST(PulsorProcessAF, AnInvertedRecordingIsAnalysedUpright) {
  const std::vector<float> upright = sinus(4403);
  std::vector<float> negated = upright;
  for (float& v : negated)
    v = -v;
  const AFResult plain = analyse(upright);
  const AFResult inverted = analyse(negated);
  EXPECT_FALSE(plain.signal_info().inverted());
  // The inversion flag is in the signal information, outside the debug message, so the debug
  // messages of both runs can be compared as a whole.
  EXPECT_TRUE(inverted.signal_info().inverted());
  // The negated samples are analysed: the same positions, beats and measurements.
  EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(plain.debug(), inverted.debug()));
  EXPECT_EQ(ints(inverted.debug().beats_r()), ints(plain.debug().beats_r()));
  ASSERT_EQ(inverted.debug().signal_yf_size(), static_cast<int>(negated.size()));
  // The stored signal is the input with its sign changed, which brings it back to the upright
  // recording.
  EXPECT_EQ(inverted.debug().signal_yf(100), -negated[100]);
  EXPECT_EQ(inverted.af_detected(), plain.af_detected());
  EXPECT_EQ(plain.quality(), AFResult::AF_QUALITY_NORMAL);
}

TEST(PulsorProcessAF, MeasurementsOfACleanSinusRecording) {
  const AFResult result = analyse(sinus(4404));
  const auto& debug = result.debug();
  EXPECT_EQ(result.result_code(), AFResult::AF_VALID);
  EXPECT_EQ(result.quality(), AFResult::AF_QUALITY_NORMAL);
  EXPECT_FALSE(result.af_detected());
  EXPECT_EQ(result.explanation().statement(), "No AF (processAF)");
  EXPECT_NEAR(debug.median_hr(), 72, 6);
  // Above 0.7, the limit from which the decision rules call a P wave likely.
  EXPECT_GT(debug.pwave_prob(), 0.7f);
  EXPECT_GT(debug.pr(), 100.0f);
  EXPECT_LT(debug.pr(), 220.0f);
  EXPECT_GT(debug.qs(), 60.0f);
  EXPECT_LT(debug.qs(), 140.0f);
  EXPECT_GT(debug.qtc(), 350.0f);
  EXPECT_LT(debug.qtc(), 480.0f);
  // On a normal recording the boundaries are strictly ordered: P onset, QRS onset, R, QRS end, T
  // end. With the fixed boundaries of reduced quality the first two coincide, and so do the last
  // two.
  EXPECT_LT(debug.sp(), debug.sl());
  EXPECT_LT(debug.sl(), debug.index_wp());
  EXPECT_LT(debug.index_wp(), debug.sr());
  EXPECT_LT(debug.sr(), debug.st());
  EXPECT_EQ(debug.af_features().misc_params_size(), 6);
  EXPECT_EQ(result.signal_info().good_beats_size(), debug.good_intervals_size());
  EXPECT_EQ(result.explanation().reasons_size(), 2);  // both detectors' nodes
}

// The verdict on AF and sinus at 50 to 150 beats per minute, with ectopy and noise: sensitivity
// on AF, specificity on the others, per class.
TEST(PulsorProcessAFOnSyntheticEcg, AFVerdictPerClass) {
  struct Class {
    std::string name;
    Rhythm rhythm;
    NoiseLevel level;
    double ectopy = 0.0;
    // Classes that leave this false are measured and printed but cannot fail the test.
    bool asserted = false;
  };
  const std::vector<Class> classes = {
      {"atrial fibrillation", Rhythm::AtrialFibrillation, NoiseLevel::Clean, 0.0, true},
      {"sinus", Rhythm::Sinus, NoiseLevel::Clean, 0.0, true},
      {"atrial fibrillation", Rhythm::AtrialFibrillation, NoiseLevel::Light},
      {"sinus", Rhythm::Sinus, NoiseLevel::Light},
      {"sinus, ectopy 10 %", Rhythm::Sinus, NoiseLevel::Clean, 0.1},
      {"sinus, ectopy 10 %", Rhythm::Sinus, NoiseLevel::Light, 0.1},
      {"atrial fibrillation", Rhythm::AtrialFibrillation, NoiseLevel::Moderate},
      {"sinus", Rhythm::Sinus, NoiseLevel::Moderate},
      {"atrial fibrillation", Rhythm::AtrialFibrillation, NoiseLevel::Heavy},
      {"sinus", Rhythm::Sinus, NoiseLevel::Heavy},
  };
  // Indexed by the numeric value of NoiseLevel, so the names must stay in the order of that
  // enumeration.
  const char* levels[] = {"clean", "light", "moderate", "heavy"};
  std::printf("  class                  noise     AF verdicts   measure\n");
  // The seed runs on through all classes: 10 classes of 14 recordings use 4500 to 4639. A class
  // inserted in the middle gives every later one other recordings and so possibly other figures.
  uint64_t seed = 4500;
  for (const Class& c : classes) {
    int detected = 0, total = 0;
    for (double bpm : {50.0, 60.0, 72.0, 85.0, 100.0, 120.0, 150.0}) {
      for (int repeat = 0; repeat < 2; ++repeat) {
        SyntheticEcgSpec spec;
        spec.seed = seed++;
        spec.rhythm = c.rhythm;
        spec.heartRateBpm = bpm;
        // The same rate is set for ventricular and atrial ectopy, so a class marked 10 % has 0.1
        // of each.
        spec.ventricularEctopyRate = c.ectopy;
        spec.atrialEctopyRate = c.ectopy;
        spec.noise = NoiseSpec::forLevel(c.level);
        const AFResult result = analyse(enhancedMillivolts(sim::ecg::synthesizeEcg(spec)));
        detected += result.af_detected() ? 1 : 0;
        ++total;
      }
    }
    const bool af = c.rhythm == Rhythm::AtrialFibrillation;
    // For AF the detections are the correct verdicts, for sinus the recordings without one. One
    // wrong out of 14 gives 92.9 % and passes the limit of 90; two wrong give 85.7 % and fail.
    const double measure = 100.0 * (af ? detected : total - detected) / total;
    std::printf("  %-22s %-9s %3d of %3d    %s %6.1f %%\n", c.name.c_str(),
                levels[static_cast<int>(c.level)], detected, total,
                af ? "sensitivity" : "specificity", measure);
    if (c.asserted) {
      EXPECT_GE(measure, 90.0) << c.name;
    }
  }
}

}  // namespace
}  // namespace ritmova::testing::pulsoranalysis

// The analysis entry and the legacy suite: length limits, file reading, the decision rules with
// models of one-node trees at set vote shares, the statements, the reported determination and
// the explanation switches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JKWTestFiles.h"
#include "platform/testing/Reset.h"
#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/api/PulsorAI.h"
#include "pulsor-ai/explanation/explanation.pb.h"
#include "pulsor-ai/legacy-api/AlgSuiteImpl.h"
#include "pulsor-ai/noise-model/noise_features.pb.h"
#include "pulsor-ai/nsr-model/nsr_features.pb.h"
#include "pulsor-ai/utils/Log.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::zq {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each array describes a tree of one node, so it holds one entry, and the children array one pair.
// They have static storage and outlive any forest built from them, whether a tree copies them or
// keeps pointers.
constexpr uint8_t kVotingLeaf[] = {1};
constexpr uint8_t kVotingNone[] = {0};
constexpr uint16_t kVotingChildren[] = {0, 0};
// The stored class numbers are one above the class index: a tree holding 2 votes for index 1, a
// tree holding 1 for index 0.
constexpr uint8_t kVotingClass1[] = {1};
constexpr uint8_t kVotingClass2[] = {2};
constexpr float kVotingThreshold[] = {0.0f};

// A forest of one-node trees, `yes` of `trees` voting for class index 1.
std::unique_ptr<RFModelExplainer> votingForest(int features, int yes, int trees) {
  // The share of votes is yes / trees, so 3 of 5 gives 0.6. At least one tree is needed for a
  // defined share. With a leaf as the root no feature value can sway the vote.
  std::vector<DecisionTree> list;
  for (int i = 0; i < trees; ++i) {
    list.emplace_back(1, kVotingLeaf, kVotingNone, kVotingChildren,
                      i < yes ? kVotingClass2 : kVotingClass1, kVotingThreshold);
  }
  return std::make_unique<RFModelExplainer>(features, list);
}

// The defaults describe a clean signal with a normal rhythm. Callers use positional braces, so {0,
// 1, 3, 5} means 0 of 1 trees for noise and 3 of 5 for NSR; reordering the fields would silently
// change those calls.
struct Shares {
  int noise_yes = 0, noise_trees = 1;
  int nsr_yes = 1, nsr_trees = 1;
};

// The feature counts, 9 and 51, belong to the two models and must stay in step with them even
// though the one-node trees look at no feature.
PulsorAIImpl votingImpl(const Shares& s) {
  return PulsorAIImpl(new NoiseModel(votingForest(9, s.noise_yes, s.noise_trees)),
                      new NSRModel(votingForest(51, s.nsr_yes, s.nsr_trees)));
}

// The inverted flag and the text "AF node" are markers: the tests look for them in the result and
// in the explanation tree to see that the AF result is passed through.
pulsor_ai::AFResult afResult(int median, bool af) {
  pulsor_ai::AFResult result;
  result.mutable_debug()->set_median_hr(median);
  result.set_af_detected(af);
  result.mutable_signal_info()->set_inverted(true);
  result.mutable_explanation()->set_statement("AF node");
  return result;
}

struct Decided {
  AlgorithmResult result;
  pulsor_ai::Explanation root;
};

// Starts at the decision rules, with no signal and no feature extraction. Empty feature messages
// are enough because the voting forests ignore them; the rate comes from the median in the AF
// result.
Decided decide(const PulsorAIImpl& impl, int median, bool af) {
  Decided d;
  impl.determinationFromFeatures(pulsor_ai::NoiseFeatures(), pulsor_ai::NSRFeatures(),
                                 afResult(median, af), &d.result, &d.root);
  return d;
}

// Reads direct children only. To check a deeper level, call it again on the child node, as the
// tests do with reasons(0) or reasons(1).
std::vector<std::string> statements(const pulsor_ai::Explanation& node) {
  std::vector<std::string> out;
  for (const auto& reason : node.reasons())
    out.push_back(reason.statement());
  return out;
}

TEST(PulsorDetermination, HeartRateBandsThresholdsAndStatements) {
  struct Case {
    int median;
    int hr;
    AlgorithmResult::Determination determination;
    const char* threshold;
    const char* rate_reason;  // "" for none
  };
  // Rates stand on both sides of most limits. The two outside 30 to 220 are reported as 0 and get
  // 0.35, the threshold of the other rates below 50, even for 221. The change from unclassified to
  // bradycardia lies somewhere between 39 and 45; the table does not fix it further.
  const Case cases[] = {
      {29, 0, AlgorithmResult::UNCLASSIFIED, "0.35000", "Heart rate 29 below 30"},
      {39, 39, AlgorithmResult::UNCLASSIFIED, "0.35000", ""},
      {45, 45, AlgorithmResult::BRADYCARDIA, "0.35000", ""},
      {50, 50, AlgorithmResult::NORMAL, "0.60000", ""},
      {100, 100, AlgorithmResult::NORMAL, "0.60000", ""},
      {101, 101, AlgorithmResult::TACHYCARDIA, "0.50000", ""},
      {140, 140, AlgorithmResult::TACHYCARDIA, "0.50000", ""},
      {141, 141, AlgorithmResult::UNCLASSIFIED, "0.60000", ""},
      {221, 0, AlgorithmResult::UNCLASSIFIED, "0.35000", "Heart rate 221 above 220"},
  };
  // No noise votes and all NSR votes pass every threshold in the table, so the rate alone decides
  // the outcome.
  const PulsorAIImpl impl = votingImpl({0, 1, 1, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.median);
    const Decided d = decide(impl, c.median, false);
    EXPECT_EQ(d.result.determination, c.determination);
    EXPECT_EQ(d.result.heart_rate, c.hr);
    EXPECT_STREQ(d.result.version, "1.2.4");
    EXPECT_TRUE(d.result.nsr);
    EXPECT_TRUE(d.result.inverted);
    EXPECT_EQ(d.root.statement(),
              std::string("Determination ") + labelForDetermination(c.determination));
    // The order is part of the contract: signal, rhythm, AF, rate. The rate node is expected here
    // because the signal is good, the rhythm normal and no AF is reported; the tests below expect
    // lists that end earlier.
    ASSERT_EQ(d.root.reasons_size(), 4);
    EXPECT_EQ(d.root.reasons(0).statement(), "Good Signal");
    EXPECT_THAT(statements(d.root.reasons(0)), ElementsAre("Noise probability 0.00000 < 0.50000"));
    EXPECT_EQ(d.root.reasons(1).statement(), "Normal Rhythm");
    EXPECT_THAT(statements(d.root.reasons(1)),
                ElementsAre(std::string("NSR probability 1.00000 >= ") + c.threshold));
    EXPECT_EQ(d.root.reasons(2).statement(), "AF node");
    EXPECT_EQ(d.root.reasons(3).statement(), "HR is " + std::to_string(c.hr));
    if (*c.rate_reason != '\0')
      EXPECT_THAT(statements(d.root.reasons(3)), ElementsAre(c.rate_reason));
    else
      EXPECT_EQ(d.root.reasons(3).reasons_size(), 0);
  }
}

TEST(PulsorDetermination, ThresholdsAreStrictAndNoiseWinsFirst) {
  // An NSR share equal to the threshold is not a normal rhythm.
  const Decided equal = decide(votingImpl({0, 1, 3, 5}), 75, false);
  EXPECT_FALSE(equal.result.nsr);
  EXPECT_EQ(equal.result.determination, AlgorithmResult::UNCLASSIFIED);
  // With an abnormal rhythm the rate cannot change the outcome any more, and no "HR is" node
  // follows the AF node.
  EXPECT_THAT(statements(equal.root), ElementsAre("Good Signal", "Abnormal Rhythm", "AF node"));
  EXPECT_THAT(statements(equal.root.reasons(1)), ElementsAre("NSR probability 0.60000 < 0.60000"));
  // The threshold depends on the rate: 7 / 20 = 0.35 equals the one for 45 and fails, while 11 /
  // 20 = 0.55 passes the 0.50 for 120 but would miss the 0.60 for 75.
  EXPECT_TRUE(decide(votingImpl({0, 1, 7, 20}), 45, false).result.nsr == false);
  EXPECT_TRUE(decide(votingImpl({0, 1, 11, 20}), 120, false).result.nsr);

  // A noise share of exactly one half is noisy; every other field is still written.
  const Decided noisy = decide(votingImpl({1, 2, 1, 1}), 75, true);
  EXPECT_EQ(noisy.result.determination, AlgorithmResult::NOISE);
  EXPECT_EQ(noisy.result.heart_rate, 75);
  EXPECT_TRUE(noisy.result.afib);
  EXPECT_TRUE(noisy.result.nsr);
  // Noise ends the explanation after its first node, although the rhythm and AF fields of the
  // result are filled in.
  EXPECT_THAT(statements(noisy.root), ElementsAre("Noisy Signal"));
  EXPECT_THAT(statements(noisy.root.reasons(0)),
              ElementsAre("Noise probability 0.50000 >= 0.50000"));
  EXPECT_EQ(noisy.root.statement(), "Determination Noise");
}

TEST(PulsorDetermination, AtrialFibrillationRows) {
  // AF together with a normal rhythm is a contradiction at 60 and stays unclassified. It becomes
  // AF when the NSR forest votes no, or when the rate is 120, where the normal vote no longer
  // blocks it.
  const Decided normal_60 = decide(votingImpl({0, 1, 1, 1}), 60, true);
  EXPECT_EQ(normal_60.result.determination, AlgorithmResult::UNCLASSIFIED);
  EXPECT_THAT(statements(normal_60.root), ElementsAre("Good Signal", "Normal Rhythm", "AF node"));
  EXPECT_EQ(decide(votingImpl({0, 1, 0, 1}), 60, true).result.determination,
            AlgorithmResult::ATRIAL_FIBRILLATION);
  const Decided normal_120 = decide(votingImpl({0, 1, 1, 1}), 120, true);
  EXPECT_EQ(normal_120.result.determination, AlgorithmResult::ATRIAL_FIBRILLATION);
  EXPECT_TRUE(normal_120.result.afib);
}

TEST(PulsorDetermination, ReportedDeterminationLabelsAndDescriptions) {
  using D = AlgorithmResult;
  // Two enums meet here: D:: names the internal determination, the bare names the reported one. A
  // status other than OK outweighs the determination, so NOISE with TOO_SHORT is reported as
  // TOO_SHORT and not as UNREADABLE.
  EXPECT_EQ(algorithmDeterminationFromDeterminationAndStatusCode(D::NOISE, Status::OK), UNREADABLE);
  EXPECT_EQ(algorithmDeterminationFromDeterminationAndStatusCode(D::NORMAL, Status::OK), NORMAL);
  EXPECT_EQ(algorithmDeterminationFromDeterminationAndStatusCode(D::TACHYCARDIA, Status::OK),
            TACHYCARDIA);
  EXPECT_EQ(algorithmDeterminationFromDeterminationAndStatusCode(D::ERROR, Status::OK),
            NO_ANALYSIS);
  EXPECT_EQ(algorithmDeterminationFromDeterminationAndStatusCode(D::NORMAL, Status::TOO_LONG),
            TOO_LONG);
  EXPECT_EQ(algorithmDeterminationFromDeterminationAndStatusCode(D::NOISE, Status::TOO_SHORT),
            TOO_SHORT);
  EXPECT_EQ(algorithmDeterminationFromDeterminationAndStatusCode(D::NORMAL, Status::INTERNAL_ERROR),
            NO_ANALYSIS);
  EXPECT_STREQ(labelForDetermination(static_cast<D::Determination>(7)), "Error");
  EXPECT_STREQ(labelForAlgorithmDetermination(ATRIAL_FIBRILLATION), "Atrial Fibrillation");
  EXPECT_STREQ(labelForAlgorithmDetermination(static_cast<AlgorithmDetermination>(9)),
               "No Analysis");
  // The two blanks after the full stop are part of the expected text.
  EXPECT_THAT(descriptionForAlgorithmDetermination(UNCLASSIFIED),
              HasSubstr("Atrial Fibrillation.  This may"));
}

TEST(PulsorDetermination, DownsampleTakesEverySecondSample) {
  ECGSignalDynamicBase<units::mV<double>, SampleRate::Hz600> five;
  for (double v : {1.0, 2.0, 3.0, 4.0, 5.0})
    five.push_back(v);
  // An odd last sample has no partner and is dropped: five samples give 5 / 2 = 2, taken from
  // indices 0 and 2, so 5.0 does not appear.
  const auto out = downsampleBy2(five);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].value, 1.0);
  EXPECT_EQ(out[1].value, 3.0);
  EXPECT_TRUE(
      downsampleBy2(ECGSignalDynamicBase<units::jkw<int16_t>, SampleRate::Hz600>()).empty());
}

// The count is an upper limit: a recording that is too short gives fewer samples without an error.
// Callers therefore ask for a second more than they need. The fixed seed makes every call with the
// same arguments return the same signal.
PulsorAIImpl::Signal sinusSignal(double seconds, int count) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.seed = 31;
  spec.heartRateBpm = 75;
  spec.durationSeconds = seconds;
  PulsorAIImpl::Signal signal;
  for (int16_t v : sim::ecg::synthesizeEcg(spec).fileUnits()) {
    if (static_cast<int>(signal.size()) == count)
      break;
    signal.push_back(units::mV<double>(v * 0.0005));
  }
  return signal;
}

TEST(PulsorAnalysisEntry, LengthLimitsAndACleanRecording) {
  const PulsorAIImpl impl;
  // One sample over the limit, so that each case below can be a prefix of this one recording.
  const PulsorAIImpl::Signal five_minutes = sinusSignal(301.0, 90001);
  struct Case {
    int samples;
    Status::Code code;
    const char* message;
  };
  // At 300 Hz, 10 s are 3000 samples, 30 s are 9000 and 5 minutes are 90000. Both 9000 and 90000
  // are themselves accepted.
  const Case cases[] = {
      {2999, Status::TOO_SHORT, "Signal shorter than 10s, no results."},
      {3000, Status::TOO_SHORT,
       "At least 30s of 300Hz samples required for algorithm determination."},
      {9000, Status::OK, nullptr},
      {90000, Status::OK, nullptr},
      {90001, Status::TOO_LONG, "Signal longer than 5 minutes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    const PulsorAIImpl::Signal signal(five_minutes.begin(), five_minutes.begin() + c.samples);
    AlgorithmResult result;
    // Set beforehand to tell the two outcomes apart: a successful analysis must clear it, a
    // refused one must not touch it.
    result.afib = true;
    const Status status =
        impl.determinationFromSamples(signal, MainsFrequency::Hz50, &result, nullptr);
    EXPECT_EQ(status.code, c.code);
    EXPECT_STREQ(result.version, "1.2.4");
    if (c.code == Status::OK) {
      EXPECT_EQ(result.determination, AlgorithmResult::NORMAL);
      EXPECT_NEAR(result.heart_rate, 75, 3);
      EXPECT_FALSE(result.afib);
      continue;
    }
    EXPECT_STREQ(status.message, c.message);
    EXPECT_EQ(result.determination, AlgorithmResult::ERROR);
    EXPECT_TRUE(result.afib);  // left as the caller had it
    // From 10 s on a heart rate is already written, although the status is TOO_SHORT and the
    // determination stays ERROR. Shorter or overlong signals leave it at 0.
    if (c.samples == 3000)
      EXPECT_NEAR(result.heart_rate, 75, 3);
    else
      EXPECT_EQ(result.heart_rate, 0);
  }
  // The analysed window is 30 s long and skips up to 5 s at the start. The skip is the smaller of
  // 1500 and the surplus: 90001 samples start at 1500, 9500 samples at 9500 - 9000 = 500.
  EXPECT_EQ(impl.preprocessSamples(five_minutes).size(), 9000u);
  EXPECT_EQ(impl.preprocessSamples(five_minutes)[0].value, five_minutes[1500].value);
  const PulsorAIImpl::Signal short_one(five_minutes.begin(), five_minutes.begin() + 9500);
  EXPECT_EQ(impl.preprocessSamples(short_one)[0].value, short_one[500].value);
}

TEST(PulsorAnalysisEntry, ReadsFilesAt300And600HzAndRefusesOtherRates) {
  using namespace testing::jkwfiles;
  TempFolder folder;
  std::vector<int16_t> samples(18001);
  // A ramp makes each of the first 1000 values equal to its index, so a value read back tells
  // which sample it came from.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(i % 1000);
  const auto file = [&](uint16_t rate) {
    return concat(
        {fileHeader(), block("fmt ", formatData(rate, 0)), block("ecg ", sampleData(samples))});
  };
  const PulsorAIImpl impl;
  PulsorAIImpl::Signal signal;
  MainsFrequency mains = MainsFrequency::Hz60;
  ASSERT_EQ(impl.samplesFromFile(folder.write("600.jkw", file(600)), &signal, &mains).code,
            Status::OK);
  ASSERT_EQ(signal.size(), 9000u);
  // After halving 600 Hz to 300 Hz, output 7 is input 14, and one file unit is 0.0005 mV.
  EXPECT_EQ(signal[7].value, 14 * 0.0005);

  // Three placeholder samples show that a refused file leaves the caller's signal as it was.
  signal.assign(3, units::mV<double>(9.0));
  const Status rate = impl.samplesFromFile(folder.write("500.jkw", file(500)), &signal, &mains);
  EXPECT_EQ(rate.code, Status::INPUT_ERROR);
  EXPECT_STREQ(rate.message, "Unsupported sample rate");
  EXPECT_EQ(signal.size(), 3u);

  AlgorithmResult result;
  const Status missing = impl.determinationFromFile(folder.path("none.jkw"), &result, nullptr);
  EXPECT_EQ(missing.code, Status::INPUT_ERROR);
  EXPECT_STREQ(missing.message, "Could not read file.");
  // The version is written even when the file cannot be read.
  EXPECT_STREQ(result.version, "1.2.4");
}

class PulsorExplanationSwitches : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    // The sink captures this, so it must not be called after the fixture is gone. Each line is
    // copied into a string because a string_view does not own its text.
    Log::setSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { platform::testing::resetAll(); }

  std::vector<std::string> lines;
};

TEST_F(PulsorExplanationSwitches, ForestsWithoutClassCountsRefuseTheSwitch) {
  PulsorAIImpl impl;
  // The request is refused with one logged error and the flag stays false; the NSR switch on the
  // same object is accepted.
  impl.setNoiseExplanationEnabled(true);
  EXPECT_FALSE(impl.noise_explanation_enabled());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], ::testing::StartsWith("ERROR: "));
  impl.setNSRExplanationEnabled(true);
  EXPECT_TRUE(impl.nsr_explanation_enabled());

  // Features of a clean recording, which the noise forest takes as a good signal.
  pulsor_ai::NoiseFeatures clean;
  clean.set_good_beats_rate(1.2);
  clean.set_good_beats_count(36);
  clean.set_noise_qtc(428);
  clean.set_noise_pr(180);
  clean.set_noise_qs(97);
  clean.set_ave_beat_size(279);
  clean.set_ave_std(0.168);
  clean.set_ave_range(1.31);
  Decided d;
  impl.determinationFromFeatures(clean, pulsor_ai::NSRFeatures(), afResult(75, false), &d.result,
                                 &d.root);
  // A noisy verdict would leave a single node and make reasons(1) invalid, hence the stop here if
  // the forest does not take the features as clean.
  ASSERT_GE(d.root.reasons_size(), 2);
  // With its switch refused, the noise node holds just the probability line; the NSR node,
  // switched on, holds further reasons.
  EXPECT_EQ(d.root.reasons(0).reasons_size(), 1);
  EXPECT_EQ(d.root.reasons(1).reasons_size(), 12);

  AlgSuiteImpl legacy(true);
  legacy.setNSRExplanationEnabled(true);
  EXPECT_FALSE(legacy.nsr_explanation_enabled());
}

AlgorithmResult legacyDecide(bool noise_enabled,
                             const Shares& s,
                             double hr,
                             bool af,
                             pulsor_ai::Explanation* root) {
  const AlgSuiteImpl suite(noise_enabled,
                           new NoiseModel(votingForest(9, s.noise_yes, s.noise_trees)),
                           new NSRModel(votingForest(51, s.nsr_yes, s.nsr_trees)));
  pulsor_ai::NSRFeatures nsr;
  nsr.set_hr(hr);
  AlgorithmResult result;
  // The median in the AF result is 0 on purpose: the legacy suite takes its rate from the NSR
  // features, as a fractional number.
  suite.determinationFromFeatures(pulsor_ai::NoiseFeatures(), nsr, afResult(0, af), &result, root);
  return result;
}

TEST(PulsorLegacySuite, RateGateOneThresholdAndTheNoiseSwitch) {
  struct Case {
    double hr;
    AlgorithmResult::Determination determination;
    int heart_rate;
  };
  // The gate tests the fractional rate and the report truncates it: 100.5 is shown as 100 yet is
  // unclassified, while 100.0 is normal. An extreme rate such as 250.7 is still reported as 250,
  // not as 0.
  for (const Case& c :
       {Case{100.0, AlgorithmResult::NORMAL, 100}, Case{100.5, AlgorithmResult::UNCLASSIFIED, 100},
        Case{49.9, AlgorithmResult::UNCLASSIFIED, 49},
        Case{250.7, AlgorithmResult::UNCLASSIFIED, 250}}) {
    pulsor_ai::Explanation root;
    const AlgorithmResult r = legacyDecide(true, {0, 1, 1, 1}, c.hr, false, &root);
    EXPECT_EQ(r.determination, c.determination) << c.hr;
    EXPECT_EQ(r.heart_rate, c.heart_rate) << c.hr;
    EXPECT_STREQ(r.version, "1.4.222738563 d46b883");
    EXPECT_THAT(statements(root), ElementsAre("Good Signal", "Normal Rhythm", "AF node"));
  }

  // The float nearest 0.6 lies above the double 0.6.
  pulsor_ai::Explanation root;
  // The same 3 of 5 votes at 75 count as abnormal in PulsorAIImpl, so the two comparisons must not
  // be merged. The root is reused by the calls that follow, which works only if each call replaces
  // the earlier reasons.
  EXPECT_TRUE(legacyDecide(true, {0, 1, 3, 5}, 75.0, false, &root).nsr);
  EXPECT_THAT(statements(root.reasons(1)), ElementsAre("NSR probability 0.60000 > 0.60000"));
  legacyDecide(true, {0, 1, 1, 2}, 75.0, false, &root);
  EXPECT_THAT(statements(root.reasons(1)), ElementsAre("NSR probability 0.50000 <= 0.60000"));

  // With the noise classifier off, an all-noisy forest is not asked.
  const AlgorithmResult quiet = legacyDecide(false, {1, 1, 1, 1}, 75.0, false, &root);
  EXPECT_EQ(quiet.determination, AlgorithmResult::NORMAL);
  EXPECT_THAT(statements(root.reasons(0)), ElementsAre("Noise algorithm disabled"));
  EXPECT_EQ(legacyDecide(true, {1, 1, 1, 1}, 75.0, false, &root).determination,
            AlgorithmResult::NOISE);
  EXPECT_EQ(legacyDecide(true, {0, 1, 1, 1}, 60.0, true, &root).determination,
            AlgorithmResult::UNCLASSIFIED);
  EXPECT_EQ(legacyDecide(true, {0, 1, 0, 1}, 60.0, true, &root).determination,
            AlgorithmResult::ATRIAL_FIBRILLATION);
}

TEST(PulsorLegacySuite, WholeRecordingAndTheBaseFailureVersion) {
  const PulsorAI facade(AlgSuiteModel{true});
  const PulsorAIImpl::Signal minute = sinusSignal(61.0, 18000);
  // The legacy suite keeps the whole minute, where PulsorAIImpl would cut it to 9000 samples.
  EXPECT_EQ(facade.impl().preprocessSamples(minute).size(), 18000u);
  AlgorithmResult result;
  const PulsorAIImpl::Signal short_one(minute.begin(), minute.begin() + 5000);
  EXPECT_EQ(facade.determinationFromSamples(short_one, MainsFrequency::Hz50, &result).code,
            Status::TOO_SHORT);
  // A signal of 5000 samples, about 17 s, is refused before the legacy suite writes its own
  // version, so the base version remains. The successful run on the same result then overwrites
  // it.
  EXPECT_STREQ(result.version, "1.2.4");
  EXPECT_EQ(facade.determinationFromSamples(minute, MainsFrequency::Hz50, &result).code,
            Status::OK);
  EXPECT_STREQ(result.version, "1.4.222738563 d46b883");
}

}  // namespace
}  // namespace ritmova::zq

// The validation interface: the message matcher's tolerance and ignored fields, filter and
// feature references saved and compared, PAITester over the interface classes, and the
// algorithm-test harness's dictionary.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "JKWTestFiles.h"
#include "PaiAnalysisRecordings.h"
#include "analysis-interface/AlgorithmRunner.h"
#include "analysis-interface/PAIFilters.h"
#include "analysis-interface/validation/AlgorithmTesterPulsorAiMapper.h"
#include "analysis-interface/validation/PAITester.h"
#include "platform/testing/Reset.h"
#include "pulsor-ai/api/PulsorAIImpl.h"
#include "pulsor-ai/filters/EnhancedStreamingFilter.h"
#include "pulsor-ai/filters/filter_result.pb.h"
#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/validation/FilterTestApi.h"
#include "pulsor-ai/validation/NumericalTestApi.h"
#include "pulsor-ai/validation/ProtoMatcher.h"
#include "pulsor-ai/validation/TextProtoFiles.h"
#include "pulsor-ai/validation/numerical_features.pb.h"

namespace ritmova {
namespace {

using testing::jkwfiles::TempFolder;
using testing::pai::recordingSpec;
using testing::pai::writeRecording;

// Sets the samples alone; the heart-rate map stays empty, so two such results can differ in
// nothing but their samples.
pulsor_ai::FilterResult samplesResult(std::vector<double> samples) {
  pulsor_ai::FilterResult result;
  for (double v : samples)
    result.add_filtered_samples(v);
  return result;
}

// Whether actual matches expected, and the listener's text.
std::pair<bool, std::string> matchFilterResult(const pulsor_ai::FilterResult& expected,
                                               const pulsor_ai::FilterResult& actual) {
  std::ostringstream text;
  // The listener writes into text, which therefore has to be declared first and outlive it.
  zq::SimpleResultListener listener(&text);
  const ::testing::Matcher<const pulsor_ai::FilterResult&> matcher = zq::EqualsProto(expected);
  const bool match = matcher.MatchAndExplain(actual, &listener);
  return {match, text.str()};
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

TEST(PaiProtoMatcher, ToleranceOfDoubles) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double expected, actual;
    bool match;
  };
  // The tolerance grows with the value. At 0.5 a difference of 0.000002 fails, yet at 1000 one of
  // 0.0005 passes, being 5e-7 of the value, while 0.002, or 2e-6 of it, fails. NaN does not match
  // even NaN, so a reference that contains one cannot be met.
  const Case cases[] = {
      {0.5, 0.5 + 5e-7, true},   {0.5, 0.5 + 2e-6, false}, {1000.0, 1000.0005, true},
      {1000.0, 1000.002, false}, {nan, nan, false},        {0.0, 0.0, true},
  };
  for (const Case& c : cases) {
    const auto [match, text] =
        matchFilterResult(samplesResult({1.0, c.expected}), samplesResult({1.0, c.actual}));
    EXPECT_EQ(match, c.match) << c.expected << " " << c.actual;
    // The explanation is empty on a match and has text on a mismatch.
    EXPECT_EQ(text.empty(), c.match) << text;
  }
  // The number of samples counts as well: an extra one in the actual message is a mismatch,
  // although the shared first one agrees.
  EXPECT_FALSE(matchFilterResult(samplesResult({1.0}), samplesResult({1.0, 2.0})).first);

  const auto matcher = zq::EqualsProto(samplesResult({0.25}));
  std::ostringstream description;
  ::testing::Matcher<const pulsor_ai::FilterResult&>(matcher).DescribeTo(&description);
  EXPECT_EQ(description.str(), "equals to proto:\nfiltered_samples: 0.25\n");
}

TEST(PaiProtoMatcher, HeartRateEntriesPairedByKeyAndIgnoredFields) {
  pulsor_ai::FilterResult expected;
  pulsor_ai::FilterResult actual;
  // The two maps are filled in opposite orders, 299 first here and 600 first below, so a match
  // shows that entries are paired by key and not by position. The rates are 29 and 60, from
  // integer division.
  for (int key : {299, 600}) {
    auto& e = (*expected.mutable_heart_rate_updates())[key];
    e.set_valid(true);
    e.set_heart_rate(key / 10);
  }
  for (int key : {600, 299}) {
    auto& e = (*actual.mutable_heart_rate_updates())[key];
    e.set_valid(true);
    e.set_heart_rate(key / 10);
  }
  EXPECT_TRUE(matchFilterResult(expected, actual).first);
  (*actual.mutable_heart_rate_updates())[600].set_heart_rate(61);
  // One entry changed from 60 to 61 is enough to break the match.
  EXPECT_FALSE(matchFilterResult(expected, actual).first);

  std::string text;
  ASSERT_TRUE(google::protobuf::TextFormat::PrintToString(samplesResult({1.0}), &text));
  // Samples 2.0 and 1.0 differ, so the inner EXPECT_TRUE holds only because the full field name
  // makes the matcher skip them. The macro demands exactly one failure, which is the one for the
  // unknown name "x". An unknown name is thus reported without stopping the comparison.
  EXPECT_NONFATAL_FAILURE(
      {
        std::ostringstream out;
        zq::SimpleResultListener listener(&out);
        EXPECT_TRUE(zq::MatchProto(samplesResult({2.0}), text,
                                   {"x", "pulsor_ai.FilterResult.filtered_samples"},
                                   google::protobuf::util::MessageDifferencer::FULL, &listener));
      },
      "Field \"x\" was not found.");

  std::ostringstream out;
  zq::SimpleResultListener listener(&out);
  // Expected text that does not parse gives false and an explanation quoting it, not a failure of
  // the running test.
  EXPECT_FALSE(zq::MatchProto(samplesResult({1.0}), "filtered_samples: [", {},
                              google::protobuf::util::MessageDifferencer::FULL, &listener));
  EXPECT_EQ(out.str(), "could not parse proto: <filtered_samples: [>");
}

// Gives each test its own folder with a 30 s sinus recording at 70 beats per minute, and gathers
// the log lines written while it runs. The recording is written with the 50 Hz mains setting,
// which the filters in these tests also use.
class PaiValidationFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    // The sink keeps a pointer to this fixture, so nothing may log through it once the fixture is
    // destroyed.
    zq::Log::setSink([this](std::string_view line) { lines.emplace_back(line); });
    recording = folder.path("sinus.jkw");
    writeRecording(recording, recordingSpec(30));
  }
  void TearDown() override { platform::testing::resetAll(); }

  TempFolder folder;
  std::string recording;
  // Log lines in the order they came; the tests check both their number and their position, so an
  // added log message can break them.
  std::vector<std::string> lines;
};

TEST_F(PaiValidationFiles, OfflineAndStreamingReferencesMatchAFreshRun) {
  const std::string offline = folder.path("offline.txt");
  const zq::StandardOfflineFilter<zq::SampleRate::Hz300> standard(zq::MainsFrequency::Hz50);
  ASSERT_TRUE(zq::saveOfflineFilterResult(recording, offline, &standard));
  // Starts with text so that the empty string checked below shows that a passing comparison clears
  // it.
  std::string errors = "stale";
  EXPECT_TRUE(zq::testOfflineFilterAccuracy(recording, offline, &standard, &errors));
  EXPECT_EQ(errors, "");
  const zq::NotchOfflineFilter<zq::SampleRate::Hz300> notch(zq::MainsFrequency::Hz50);
  // The reference came from the standard filter, so the notch filter must fail against it, and the
  // message names the field that differs.
  EXPECT_FALSE(zq::testOfflineFilterAccuracy(recording, offline, &notch, &errors));
  EXPECT_NE(errors.find("filtered_samples"), std::string::npos);

  const std::string streaming = folder.path("streaming.txt");
  // A streaming filter carries state from sample to sample. This one has taken in the whole
  // recording once its result is saved, so the comparison below needs a new filter with the same
  // settings.
  zq::EnhancedStreamingFilter saved(zq::SampleRate::Hz300, zq::MainsFrequency::Hz50);
  ASSERT_TRUE(zq::saveStreamingFilterResult(recording, streaming, &saved));
  pulsor_ai::FilterResult stored;
  // readTextProto returns an error when it fails, so having no value means success.
  ASSERT_FALSE(zq::readTextProto(streaming, &stored).has_value());
  // 30 s at 300 Hz make 9000 samples: the result has one output for each input, in spite of the
  // filter's delay.
  EXPECT_EQ(stored.filtered_samples_size(), 9000);
  EXPECT_GE(stored.heart_rate_updates_size(), 20);
  for (const auto& [key, update] : stored.heart_rate_updates()) {
    EXPECT_TRUE(update.valid()) << key;
    EXPECT_NEAR(update.heart_rate(), 70, 5) << key;
  }
  zq::EnhancedStreamingFilter fresh(zq::SampleRate::Hz300, zq::MainsFrequency::Hz50);
  EXPECT_TRUE(zq::testStreamingFilterAccuracy(recording, streaming, &fresh, &errors)) << errors;
  EXPECT_EQ(errors, "");

  // Saving again replaces the file.
  ASSERT_TRUE(zq::saveOfflineFilterResult(recording, streaming, &standard));
  // This passes only if nothing of the streaming result is left in the file, because leftover
  // samples or heart-rate entries would be differences.
  EXPECT_TRUE(zq::testOfflineFilterAccuracy(recording, streaming, &standard, &errors));
}

TEST_F(PaiValidationFiles, MissingInputsAndUnwritableOutputsAreReported) {
  const zq::StandardOfflineFilter<zq::SampleRate::Hz300> standard(zq::MainsFrequency::Hz50);
  std::string errors;
  // A filter whose output is empty still fails against a reference that is missing.
  const std::string missing = folder.path("missing.txt");
  EXPECT_FALSE(zq::testGenericFilterResult(zq::ValidationSignal(), missing, &errors));
  EXPECT_EQ(errors, "Could not open " + missing + ".");
  const std::string malformed = folder.path("malformed.txt");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // next line reads it.
  std::ofstream(malformed) << "filtered_samples: oops";
  EXPECT_FALSE(zq::testGenericFilterResult(zq::ValidationSignal(), malformed, &errors));
  EXPECT_EQ(errors, "Could not parse " + malformed + ".");

  // Recording and reference are both missing here, and the message is about the recording: it is
  // read first.
  EXPECT_FALSE(zq::testOfflineFilterAccuracy(folder.path("none.jkw"), missing, &standard, &errors));
  EXPECT_EQ(errors, "Failed to read JKW file.");
  EXPECT_FALSE(zq::saveOfflineFilterResult(folder.path("none.jkw"), missing, &standard));
  // The test functions report through errors and have logged nothing so far. The save function has
  // no such parameter, so its failure is the one line in the log.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "ERROR: Failed to read JKW file.\n");
  // A recording that cannot be read must not leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(missing));

  // The parent folder does not exist, so the file cannot be opened for writing although the
  // recording is fine.
  const std::string unwritable = folder.path("no-folder/out.txt");
  EXPECT_FALSE(zq::saveOfflineFilterResult(recording, unwritable, &standard));
  EXPECT_FALSE(zq::saveGenericFilterResult(zq::ValidationSignal(), unwritable));
  // The two failed saves add one line each to the one from before: 1 + 2 = 3.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "ERROR: Could not open " + unwritable + " for writing.\n");

  const zq::PulsorAIImpl impl;
  EXPECT_FALSE(zq::saveFeatures(recording, unwritable, &impl));
  EXPECT_FALSE(zq::testFeatureAccuracy(recording, missing, &impl, &errors));
  EXPECT_EQ(errors, "Could not open " + missing + ".");
  EXPECT_FALSE(zq::testFeatureAccuracy(folder.path("none.jkw"), missing, &impl, &errors));
  // The feature functions word an unreadable recording differently from the filter functions
  // above, and callers that compare the text must know which they called.
  EXPECT_EQ(errors, "Could not read file.");
}

TEST_F(PaiValidationFiles, FeatureReferences) {
  const zq::PulsorAIImpl impl;
  const std::string reference = folder.path("features.txt");
  ASSERT_TRUE(zq::saveFeatures(recording, reference, &impl));
  std::string errors = "stale";
  EXPECT_TRUE(zq::testFeatureAccuracy(recording, reference, &impl, &errors));
  EXPECT_EQ(errors, "");

  pulsor_ai::NumericalFeatures stored;
  ASSERT_FALSE(zq::readTextProto(reference, &stored).has_value());
  EXPECT_EQ(stored.determination(), 3);  // NORMAL
  EXPECT_NEAR(stored.heart_rate(), 70, 2);
  // Makes sure there is an explanation to change; otherwise the edit below would show little.
  EXPECT_FALSE(stored.af_result().explanation().statement().empty());

  // Explanations never count; a feature does.
  stored.mutable_af_result()->mutable_explanation()->set_statement("something else");
  const std::string edited = folder.path("edited.txt");
  ASSERT_TRUE(zq::writeTextProto(edited, stored, zq::TextProtoWrite::Replace));
  EXPECT_TRUE(zq::testFeatureAccuracy(recording, edited, &impl, &errors)) << errors;
  // One beat more, about 71 instead of 70, is far outside the matcher's tolerance, whereas the
  // changed explanation before it made no difference.
  stored.set_heart_rate(stored.heart_rate() + 1);
  ASSERT_TRUE(zq::writeTextProto(edited, stored, zq::TextProtoWrite::Replace));
  EXPECT_FALSE(zq::testFeatureAccuracy(recording, edited, &impl, &errors));
  EXPECT_NE(errors.find("heart_rate"), std::string::npos);

  // Saving appends.
  ASSERT_TRUE(zq::saveFeatures(recording, reference, &impl));
  // One hit from each save. Unlike the filter references, a feature reference is not replaced, so
  // writing a new one needs a new path or a deleted file.
  EXPECT_EQ(occurrences(readAll(reference), "determination: 3"), 2);
}

TEST_F(PaiValidationFiles, TesterOverTheInterfaceClasses) {
  const std::string offline = folder.path("offline.txt");
  const zq::StandardOfflineFilter<zq::SampleRate::Hz300> standard(zq::MainsFrequency::Hz50);
  ASSERT_TRUE(zq::saveOfflineFilterResult(recording, offline, &standard));
  const std::string streaming = folder.path("streaming.txt");
  zq::EnhancedStreamingFilter enhanced(zq::SampleRate::Hz300, zq::MainsFrequency::Hz50);
  ASSERT_TRUE(zq::saveStreamingFilterResult(recording, streaming, &enhanced));
  const std::string features = folder.path("features.txt");
  const zq::PulsorAIImpl impl;
  ASSERT_TRUE(zq::saveFeatures(recording, features, &impl));

  const PAITester tester;
  // PAITester leaves the string alone when a comparison passes, while the zq functions clear it. A
  // caller that reuses one string must therefore go by the returned bool, as old text may remain.
  std::string errors = "untouched";
  EXPECT_TRUE(tester.testOfflineFilter(PAIStandardOfflineFilter(1), recording, offline, &errors));
  // Rate code 2 and mains code 1 have to reproduce the reference that was saved with Hz300 and
  // Hz50.
  PAIEnhancedStreamingFilter streamingFilter(2, 1);
  EXPECT_TRUE(tester.testStreamingFilter(streamingFilter, recording, streaming, &errors));
  EXPECT_TRUE(tester.testFile(recording, features, &errors));
  EXPECT_EQ(errors, "untouched");
  // The error string is optional: a passing run accepts null.
  EXPECT_TRUE(tester.testFile(recording, features, nullptr));

  EXPECT_FALSE(tester.testOfflineFilter(PAINotchOfflineFilter(1), recording, offline, &errors));
  EXPECT_NE(errors.find("filtered_samples"), std::string::npos);
  // The base class gives no signal: no samples against the reference's.
  EXPECT_FALSE(tester.testOfflineFilter(PAIOfflineFilter(1), recording, offline, &errors));

  const std::string at600 = folder.path("600.jkw");
  auto spec = recordingSpec(30);
  // The reference holds 300 Hz results, and the 600 Hz recording is turned down for its rate
  // instead of being reported as differing samples.
  spec.sampleRateHz = 600;
  writeRecording(at600, spec);
  EXPECT_FALSE(tester.testOfflineFilter(PAIStandardOfflineFilter(1), at600, offline, &errors));
  EXPECT_EQ(errors, "Unexpected sample rate.");
  PAIStreamingFilter plain;
  EXPECT_FALSE(tester.testStreamingFilter(plain, folder.path("none.jkw"), streaming, &errors));
  // The whole text is compared, so each failure replaces the message of the one before it and does
  // not append to it.
  EXPECT_EQ(errors, "Failed to read JKW file.");
}

TEST(PaiAlgorithmTesterMapper, KeysAndDictionary) {
  // Several determinations share a key: bradycardia and tachycardia end as undetermined, just like
  // unclassified. The lookup is case-sensitive, so "Normal" is unknown although "normal" is not,
  // and a missing determination is unknown as well.
  const std::pair<const char*, const char*> keys[] = {
      {"no_analysis", "none"},
      {"unreadable", "noise"},
      {"too_short", "too short"},
      {"too_long", "too long"},
      {"unclassified", "undetermined"},
      {"normal", "normal"},
      {"afib", "afib"},
      {"bradycardia", "undetermined"},
      {"tachycardia", "undetermined"},
      {"", "unknown"},
      {"Normal", "unknown"},
  };
  for (const auto& [determination, key] : keys) {
    EXPECT_EQ(AlgorithmTesterPulsorAiMapper::algorithmTesterKeyForDetermination(
                  std::string(determination)),
              key);
  }
  EXPECT_EQ(AlgorithmTesterPulsorAiMapper::algorithmTesterKeyForDetermination(std::nullopt),
            "unknown");

  AlgorithmRunnerResult result;
  result.algorithmDetermination = "afib";
  result.afibAlgorithmDetected = true;
  const platform::Dictionary json =
      AlgorithmTesterPulsorAiMapper::jsonForFilename("rec-1.jkw", 9000, result);
  // Together with the eight lookups below this fixes the complete set of keys, so a new entry in
  // the dictionary fails here.
  EXPECT_EQ(json.size(), 8u);
  EXPECT_EQ(json["key"], platform::Value("rec-1.jkw"));
  EXPECT_EQ(json["determination"], platform::Value("afib"));
  EXPECT_EQ(json["afibResult"], platform::Value("positive"));
  EXPECT_EQ(json["nsrResult"], platform::Value("negative"));
  EXPECT_EQ(json["noiseResult"], platform::Value("negative"));
  // Both probabilities are 1 although the results beside them are negative, so they cannot be read
  // as the likelihood of those findings.
  EXPECT_EQ(json["nsrProbability"], platform::Value(1));
  EXPECT_EQ(json["noiseProbability"], platform::Value(1));
  EXPECT_EQ(json["samples"], platform::Value(int64_t{9000}));
}

}  // namespace
}  // namespace ritmova

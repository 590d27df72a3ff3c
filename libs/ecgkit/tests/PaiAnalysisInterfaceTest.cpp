// The analysis interface: the classifier on synthesised recordings, the kit's determination
// mappings, and the road of a finished record through KVQPaiProcessor on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "JKWTestFiles.h"
#include "PaiAnalysisRecordings.h"
#include "analysis-interface/AlgorithmRunner.h"
#include "analysis-interface/PAIClassifier.h"
#include "interface/FileManagerZQEcgMonitor.h"
#include "interface/KVQEcgRecord.h"
#include "interface/KVQError.h"
#include "interface/KVQManager.h"
#include "interface/KVQUtils.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "recording/ECGSignal.h"

namespace ritmova {
namespace {

using sim::ecg::Rhythm;
using testing::jkwfiles::TempFolder;
using testing::pai::recordingSpec;
using testing::pai::writeRecording;

// A 30 s sinus recording whose small beats drown in muscle noise: the analysis finds it noisy.
sim::ecg::SyntheticEcgSpec noisySpec() {
  // The muscle noise of 0.3 mV is six times the 0.05 mV R peak, so no beat stands out. The length
  // stays at 30 s so that the answer is "unreadable" and not "too_short".
  auto spec = recordingSpec(30);
  spec.rAmplitudeMv = 0.05;
  spec.noise.muscleNoiseMv = 0.3;
  return spec;
}

// Turns the file's integer units into millivolts at 0.0005 mV per unit, so a stored 2000 becomes
// 1.0 mV. It lets the sample-based entry points run on the same synthesised signal that the
// file-based ones read.
std::vector<double> millivolts(const sim::ecg::SyntheticEcgSpec& spec) {
  std::vector<double> out;
  for (int16_t v : sim::ecg::synthesizeEcg(spec).fileUnits())
    out.push_back(v * 0.0005);
  return out;
}

// Runs a missing, a short and a good file through the same classifier. A failed call still returns
// a result object, and the reason comes separately through the error pointer.
TEST(PaiClassifier, FilesAnswerTheStatusAsErrorAndDetermination) {
  TempFolder folder;
  const PAIClassifier classifier;

  platform::Error error;
  auto missing = classifier.determinationFromFile(folder.path("none.jkw"), &error);
  EXPECT_EQ(error.domain(), "PulsorAIErrorDomain");
  EXPECT_EQ(error.code(), 1);
  EXPECT_EQ(error.localizedDescription(), "Could not read file.");
  EXPECT_EQ(missing->algorithmDetermination(), 0u);
  EXPECT_EQ(missing->algorithmDeterminationLabel(), "No Analysis");
  // With nothing read the heart rate is 0, yet the version is still filled in, so a version alone
  // does not prove that an analysis took place.
  EXPECT_EQ(missing->heartRate(), 0);
  EXPECT_EQ(missing->version(), "1.2.4");

  const std::string shortPath = folder.path("short.jkw");
  writeRecording(shortPath, recordingSpec(20));
  // Cleared so that the code checked next can only come from this call and not from the missing
  // file above.
  error = platform::Error();
  auto tooShort = classifier.determinationFromFile(shortPath, &error);
  EXPECT_EQ(error.code(), 2);
  EXPECT_EQ(error.localizedDescription(),
            "At least 30s of 300Hz samples required for algorithm determination.");
  // 20 s at 300 Hz are 6000 samples, below the 9000 that 30 s need. The determination says so, but
  // the heart rate is still measured; AlgorithmRunner is what later reports 0 for such a
  // recording.
  EXPECT_EQ(tooShort->algorithmDetermination(), 2u);
  EXPECT_NEAR(tooShort->heartRate(), 70, 2);  // the AF analysis's median rate

  const std::string sinusPath = folder.path("sinus.jkw");
  writeRecording(sinusPath, recordingSpec(30));
  // A recognisable value is put in beforehand, because an empty error could not show whether a
  // successful call had overwritten it.
  error = platform::Error("untouched", 99);
  auto sinus = classifier.determinationFromFile(sinusPath, &error);
  EXPECT_EQ(error, platform::Error("untouched", 99));  // success leaves the error as it was
  EXPECT_EQ(sinus->algorithmDetermination(), 5u);
  EXPECT_EQ(sinus->algorithmDeterminationLabel(), "Normal");
  EXPECT_NEAR(sinus->heartRate(), 70, 2);
  EXPECT_TRUE(sinus->nsr());
  EXPECT_FALSE(sinus->afib());

  // Without an error pointer the answer is the same.
  auto quiet = classifier.determinationFromFile(shortPath, nullptr);
  // Passing nullptr is allowed and only drops the report; the determination and rate must not
  // depend on it.
  EXPECT_EQ(quiet->algorithmDetermination(), tooShort->algorithmDetermination());
  EXPECT_EQ(quiet->heartRate(), tooShort->heartRate());
}

// The third argument of determinationFromSamples is a rate code, not hertz: 2 stands for 300 Hz, 3
// for 500 Hz and 4 for 600 Hz, as the mapper test below lists them.
TEST(PaiClassifier, SamplesAt300And600HzAndOtherRatesRefused) {
  const PAIClassifier classifier;
  auto spec = recordingSpec(30);
  const std::vector<double> at300 = millivolts(spec);
  // 30 s at 300 Hz is exactly the minimum length, so one sample fewer would turn the expected
  // "Normal" into a too-short answer.
  ASSERT_EQ(at300.size(), 9000u);
  std::vector<double> at600;
  // Sample i of the 300 Hz signal lands at index 2i and a -7.0 mV spike at 2i + 1, giving 18000
  // values. If the halving averaged neighbours or took the odd ones, the spikes would wreck the
  // result and the comparison with the 300 Hz answer would fail.
  for (double v : at300) {
    at600.push_back(v);
    at600.push_back(-7.0);  // halving keeps only the even samples
  }
  platform::Error error300;
  platform::Error error600;
  auto r300 = classifier.determinationFromSamples(at300.data(), at300.size(), 2, 1, &error300);
  auto r600 = classifier.determinationFromSamples(at600.data(), at600.size(), 4, 1, &error600);
  EXPECT_EQ(r300->algorithmDetermination(), 5u);
  EXPECT_EQ(r600->algorithmDetermination(), r300->algorithmDetermination());
  EXPECT_EQ(r600->heartRate(), r300->heartRate());
  // Success writes nothing, so the default-constructed error keeps its empty domain.
  EXPECT_TRUE(error600.domain().empty());

  platform::Error refused;
  // The samples are the same good ones as before; only the rate code differs, so the refusal can
  // have no other cause. Its code 1 is also that of an unreadable file, which leaves the
  // description to tell the two apart.
  auto r500 = classifier.determinationFromSamples(at300.data(), at300.size(), 3, 1, &refused);
  EXPECT_EQ(refused.code(), 1);
  EXPECT_EQ(refused.localizedDescription(), "Unsupported sample rate");
  EXPECT_EQ(r500->algorithmDetermination(), 0u);
  EXPECT_EQ(r500->heartRate(), 0);
  EXPECT_EQ(r500->version(), "1.2.4");
  EXPECT_FALSE(r500->afib() || r500->nsr() || r500->inverted());

  // The signal carries its own rate code, so the classifier call takes none. The same samples must
  // give the same answer by either route.
  const auto signal = ECGSignal::createWithMillivoltSamples(at300.data(), at300.size(), 2);
  auto fromSignal = classifier.determinationFromSignal(*signal, 1, nullptr);
  EXPECT_EQ(fromSignal->algorithmDetermination(), r300->algorithmDetermination());
  EXPECT_EQ(fromSignal->heartRate(), r300->heartRate());
}

TEST(PaiClassifier, MapperOfTheFormatHeader) {
  // Codes 0 to 4 follow the rates in rising order, so 0 is a real rate, 125 Hz, and not a sign of
  // failure. 1000 Hz has no code of its own and gets 2, the one for 300 Hz.
  const std::pair<uint16_t, uint64_t> rates[] = {{125, 0}, {250, 1}, {300, 2},
                                                 {500, 3}, {600, 4}, {1000, 2}};
  for (const auto& [hz, value] : rates)
    EXPECT_EQ(ZQPulsorAIMapper::sampleRateFromQordaFileFormatSamplingRate(hz), value) << hz;
  // Only the flag value 0x02 gives 0 here. The extra bit in 0x11 changes nothing compared with
  // 0x01, and empty flags also give 1, so a header without a mains flag is treated like one with
  // 0x01.
  EXPECT_EQ(ZQPulsorAIMapper::mainsFrequencyFromQordaFileFormatFlags(0x02), 0u);
  EXPECT_EQ(ZQPulsorAIMapper::mainsFrequencyFromQordaFileFormatFlags(0x11), 1u);
  EXPECT_EQ(ZQPulsorAIMapper::mainsFrequencyFromQordaFileFormatFlags(0x01), 1u);
  EXPECT_EQ(ZQPulsorAIMapper::mainsFrequencyFromQordaFileFormatFlags(0x00), 1u);
}

// The classifier's determination and the analysis result number the same nine names differently: 5
// is "normal" in the first table but "afib" in the second. A value must therefore go through the
// mapping that belongs to its source.
TEST(PaiDeterminationMappings, TablesRowsAndSupport) {
  const char* reported[] = {"no_analysis", "unreadable",   "too_short",
                            "too_long",    "unclassified", "normal",
                            "afib",        "bradycardia",  "tachycardia"};
  const char* byAnalysis[] = {"no_analysis", "unclassified", "too_short",   "too_long",  "normal",
                              "afib",        "bradycardia",  "tachycardia", "unreadable"};
  for (uint64_t i = 0; i < 9; ++i) {
    EXPECT_EQ(ZQEcgAlgorithmDetermination::ecgAlgorithmDeterminationForAlgorithmDetermination(i),
              reported[i]);
    EXPECT_EQ(ZQEcgAlgorithmDetermination::ecgAlgorithmDeterminationForAnalysisResult(
                  static_cast<int64_t>(i)),
              byAnalysis[i]);
    EXPECT_TRUE(
        ZQEcgAlgorithmDetermination::isEcgAlgorithmDeterminationSupportedByClient(reported[i]));
  }
  // 9 is the first value past the table and -1 the one before it; both fall back to "no_analysis"
  // instead of reading outside the names.
  EXPECT_EQ(ZQEcgAlgorithmDetermination::ecgAlgorithmDeterminationForAlgorithmDetermination(9),
            "no_analysis");
  EXPECT_EQ(ZQEcgAlgorithmDetermination::ecgAlgorithmDeterminationForAnalysisResult(-1),
            "no_analysis");

  struct Row {
    bool afib, nsr, noise;
    int64_t ms;
    const char* expected;
  };
  // The rows fix the order of the decisions. A length under 30000 ms wins over every flag; then
  // afib and nsr together cancel out to "unclassified"; either one alone wins even with noise;
  // noise counts only when neither is set. So afib with noise at 30000 ms is "afib", while noise
  // alone is "unreadable".
  const Row rows[] = {
      {true, true, true, 29999, "too_short"},       {false, false, false, 29999, "too_short"},
      {true, true, false, 30000, "unclassified"},   {true, false, true, 30000, "afib"},
      {false, true, true, 30000, "normal"},         {false, false, true, 30000, "unreadable"},
      {false, false, false, 30000, "unclassified"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(
        KVQEcgEvaluation::ecgAlgorithmDeterminationForAfibDetected(r.afib, r.nsr, r.noise, r.ms),
        r.expected)
        << r.afib << r.nsr << r.noise << " " << r.ms;
  }

  // The comparison is case-sensitive: "Normal" is the classifier's display label, while the kit's
  // own name is "normal".
  EXPECT_FALSE(ZQEcgAlgorithmDetermination::isEcgAlgorithmDeterminationSupportedByClient("Normal"));
  for (const char* unusable : {"no_analysis", "unreadable", "too_short", "too_long"}) {
    EXPECT_FALSE(ZQEcgAlgorithmDetermination::isEcgAlgorithmDeterminationUsableForFurtherProcessing(
        unusable));
  }
  EXPECT_TRUE(
      ZQEcgAlgorithmDetermination::isEcgAlgorithmDeterminationUsableForFurtherProcessing("afib"));
  // This check rules out the four names above and lets the rest through, even an unknown one, so
  // it does not replace the check for support.
  EXPECT_TRUE(
      ZQEcgAlgorithmDetermination::isEcgAlgorithmDeterminationUsableForFurtherProcessing("x"));

  // Absent and empty modifiers both count as supported, since there is nothing the client would
  // have to understand; a single unknown one is refused.
  EXPECT_TRUE(ZQEcgAlgorithmModifiers::areEcgAlgorithmModifiersSupportedByClient(std::nullopt));
  EXPECT_TRUE(ZQEcgAlgorithmModifiers::areEcgAlgorithmModifiersSupportedByClient(
      std::vector<std::string>{}));
  EXPECT_FALSE(ZQEcgAlgorithmModifiers::areEcgAlgorithmModifiersSupportedByClient(
      std::vector<std::string>{"x"}));

  // Codes up to 4 pass through unchanged and 5, past the last one, becomes 0.
  EXPECT_EQ(KVQUtils::ostrelSampleRateFrom(4), 4u);
  EXPECT_EQ(KVQUtils::ostrelSampleRateFrom(5), 0u);
  // The input here is in hertz and the output is a code: 50 becomes 1 and 60 becomes 0.
  EXPECT_EQ(KVQUtils::ostrelMainsFrequencyFrom(50), 1u);
  EXPECT_EQ(KVQUtils::ostrelMainsFrequencyFrom(60), 0u);
  // The count does not simply follow the mode number: mode 3 means six leads, and mode 4 drops
  // back to one.
  const std::pair<int, int> leads[] = {{0, 1}, {1, 2}, {2, 3}, {3, 6}, {4, 1}};
  for (const auto& [mode, count] : leads)
    EXPECT_EQ(ECGRecordingSettings::leadCountForECGDisplayMode(mode), count) << mode;
}

TEST(PaiDeterminationMappings, RunnerResultFromTheClassifierAnswer) {
  const PAIClassifierResult tooShort(2, 64, true, "1.2.4", true, false);
  const auto withError = AlgorithmRunner::resultFromPulsorAIResult(
      tooShort, platform::Error::withDescription("PulsorAIErrorDomain", 2, "short"));
  EXPECT_EQ(withError->algorithmDetermination, "too_short");
  // The classifier answered 64, but the runner result of a too-short recording with an error
  // carries 0, so no rate from too little signal is passed on.
  EXPECT_EQ(withError->averageHeartRate, 0);
  EXPECT_TRUE(withError->isInverted);
  EXPECT_TRUE(withError->afibAlgorithmDetected);
  EXPECT_FALSE(withError->noiseAlgorithmDetected);
  ASSERT_TRUE(withError->errors.has_value());
  ASSERT_EQ(withError->errors->size(), 1u);
  EXPECT_EQ((*withError->errors)[0].code(), 2);

  // Neither rhythm flag is set, so the noise flag expected below has to come from determination 1,
  // "unreadable".
  const PAIClassifierResult noisy(1, 80, false, "1.2.4", false, false);
  const auto unreadable = AlgorithmRunner::resultFromPulsorAIResult(noisy, std::nullopt);
  EXPECT_TRUE(unreadable->noiseAlgorithmDetected);
  EXPECT_EQ(unreadable->averageHeartRate, 80);
  // Without an error the list is absent, not empty. The evaluation built from the same answer has
  // an empty list instead, so the two types need different checks.
  EXPECT_FALSE(unreadable->errors.has_value());

  const auto evaluation = AlgorithmRunner::evaluationFromPulsorAIResult(noisy);
  EXPECT_EQ(evaluation->paiResult(), "unreadable");
  EXPECT_EQ(evaluation->averageHeartRate(), 80.0);
  EXPECT_TRUE(evaluation->errors().empty());
  EXPECT_EQ(AlgorithmRunner::legacyAlgSuiteVersion(), "1.4.222738563 d46b883");
}

// Copying and initialising both hand back the one shared object, so whatever state it holds is
// common to all its users.
TEST(PaiSharedEvaluator, OneInstanceEvaluatingBuffers) {
  const auto shared = KVQPulsorAI::sharedInstance();
  EXPECT_EQ(KVQPulsorAI::sharedInstance(), shared);
  EXPECT_EQ(shared->copy(), shared);
  platform::Error error("untouched", 1);
  EXPECT_EQ(KVQPulsorAI::initWithError(&error), shared);
  EXPECT_EQ(error, platform::Error("untouched", 1));

  auto spec = recordingSpec(30);
  // 30 s at 600 Hz are 18000 samples, passed below with rate code 4. Unlike the rate, the last
  // argument is given in hertz, as 50 or 60.
  spec.sampleRateHz = 600;
  const std::vector<double> mv = millivolts(spec);
  const auto normal = shared->evaluateMVSamples(mv.data(), mv.size(), 4, 50);
  EXPECT_EQ(normal->paiResult(), "normal");
  EXPECT_NEAR(normal->averageHeartRate(), 70, 2);
  EXPECT_TRUE(normal->errors().empty());

  std::vector<int16_t> units;
  for (int16_t v : sim::ecg::synthesizeEcg(recordingSpec(20)).fileUnits())
    units.push_back(v);
  // Takes raw file units instead of millivolts; at 300 Hz, rate code 2, the 20 s are 6000 samples.
  // The shortfall shows only in the result name and the zero rate, since the evaluation's error
  // list stays empty.
  const auto tooShort = shared->evaluateJKWSamples(units.data(), units.size(), 2, 60);
  EXPECT_EQ(tooShort->paiResult(), "too_short");
  EXPECT_EQ(tooShort->averageHeartRate(), 0.0);
  EXPECT_TRUE(tooShort->errors().empty());
}

// Gives each test a reset platform, a sandbox root of its own and a virtual clock. record()
// prepares the input, evaluate() drives it through the processor, and the tests then check both
// the completion's arguments and the evaluation attached to the record.
class PaiRecordRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    root = platform::files::makeTemporaryDirectory("ecgkit-pai");
    platform::Sandbox::setRoot(root);
    // Asked for only after the sandbox root is set, so that the directory is created for this
    // test's root.
    std::filesystem::create_directories(FileManagerZQEcgMonitor::ecgFileDirectory());
  }
  void TearDown() override {
    platform::testing::resetAll();
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // disturb the teardown.
    std::filesystem::remove_all(root, ec);
  }

  // Without a spec no file is written, but the record still points to its path; this is how the
  // tests get a missing recording. The enhanced file is only named, not created here.
  std::shared_ptr<KVQEcgRecord> record(const std::string& name,
                                       const std::optional<sim::ecg::SyntheticEcgSpec>& spec) {
    const std::string path = folder.path(name + ".jkw");
    if (spec)
      writeRecording(path, *spec);
    return std::make_shared<KVQEcgRecord>(name, path, folder.path(name + "_enhanced.jkw"));
  }

  // The defaults describe a completion that did not come. Counting the calls, instead of keeping a
  // flag, also reveals one that came twice.
  struct Outcome {
    int calls = 0;
    bool onMain = false;
    std::shared_ptr<KVQEcgRecord> record;
    std::optional<platform::Error> error;
  };

  // Evaluates on the main queue and runs the loop until the completion came.
  Outcome evaluate(std::shared_ptr<KVQEcgRecord> rec,
                   bool interfered,
                   std::optional<std::string> wav = std::nullopt) {
    // The completion holds a reference to this local, so it has to run before the function
    // returns; draining the main loop below sees to that.
    Outcome outcome;
    KVQPaiProcessor::evaluateEcgRecord(
        rec, wav, interfered,
        [&outcome](std::shared_ptr<KVQEcgRecord> r, std::optional<platform::Error> e) {
          ++outcome.calls;
          outcome.onMain = platform::RunLoop::isMainThread();
          outcome.record = std::move(r);
          outcome.error = std::move(e);
        });
    platform::RunLoop::main().runUntilIdle();
    return outcome;
  }

  // Members are built in this order and destroyed in reverse, after TearDown, so the virtual clock
  // is in place before the folders and outlives them.
  platform::testing::VirtualClockScope clock;
  std::filesystem::path root;
  TempFolder folder;
};

TEST_F(PaiRecordRoad, DeterminationsAndTheUsersErrors) {
  struct Case {
    const char* name;
    std::optional<sim::ecg::SyntheticEcgSpec> spec;
    bool interfered;
    const char* determination;
    int64_t code;  // 0: no error
  };
  // The interference flag alone raises no error: the sinus recording stays at 0 with it. It only
  // replaces the codes 15 (too short) and 16 (unreadable) by 17. A missing file and one of 360 s
  // give the user no error at all, although neither gets a rhythm result.
  const Case cases[] = {
      {"sinus", recordingSpec(30), false, "normal", 0},
      {"sinus-interfered", recordingSpec(30), true, "normal", 0},
      {"af", recordingSpec(30, Rhythm::AtrialFibrillation), false, "afib", 0},
      {"short", recordingSpec(20), false, "too_short", 15},
      {"short-interfered", recordingSpec(20), true, "too_short", 17},
      {"noisy", noisySpec(), false, "unreadable", 16},
      {"noisy-interfered", noisySpec(), true, "unreadable", 17},
      {"missing", std::nullopt, false, "no_analysis", 0},
      {"missing-interfered", std::nullopt, true, "no_analysis", 0},
      {"long", recordingSpec(360), false, "too_long", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto rec = record(c.name, c.spec);
    const Outcome outcome = evaluate(rec, c.interfered);
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onMain);
    EXPECT_EQ(outcome.record, rec);
    const auto evaluation = rec->evaluationResult();
    ASSERT_NE(evaluation, nullptr);
    EXPECT_EQ(evaluation->paiResult(), c.determination);
    EXPECT_EQ(evaluation->paiVersion(), "1.2.4");
    // The list is empty even for the missing file: along this road the classifier's error is not
    // handed on, and the user's error arrives only through the completion.
    EXPECT_TRUE(evaluation->errors().empty());
    if (std::string(c.determination) == "normal") {
      EXPECT_NEAR(evaluation->averageHeartRate(), 70, 2);
    }
    if (std::string(c.determination) == "too_short") {
      EXPECT_EQ(evaluation->averageHeartRate(), 0.0);
    }
    // Cases without an error stop here, since the checks below read the error's contents.
    if (c.code == 0) {
      EXPECT_FALSE(outcome.error.has_value());
      continue;
    }
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->domain(), "KVQErrorDomain");
    EXPECT_EQ(outcome.error->code(), c.code);
  }
}

TEST_F(PaiRecordRoad, ErrorTextsAndLinks) {
  const Outcome tooShort = evaluate(record("short", recordingSpec(20)), false);
  ASSERT_TRUE(tooShort.error.has_value());
  EXPECT_EQ(KVQError::localizedTitle(*tooShort.error), "Your EKG recording was interrupted");
  EXPECT_EQ(KVQError::localizedMessage(*tooShort.error),
            "This EKG is too short to analyze. You can save it or start a new recording.");
  // No links have been set in this test yet, so the built-in help address is used.
  EXPECT_EQ(KVQError::link(*tooShort.error), VXQURLHelpTooShort());
  EXPECT_TRUE(VXQURLHelpTooShort().ends_with("/app-redirect/i-need-help-too-short"));

  // Links set on the manager take precedence over the built-in ones. The two addresses differ so
  // that a mix-up between the unreadable and the interference case would show.
  auto links = std::make_shared<KVQWebLinks>();
  links->electricalInterference = "https://host.test/interference";
  links->unreadable = "https://host.test/unreadable";
  KVQManager::sharedInstance().setLinks(links);
  const Outcome noisy = evaluate(record("noisy", noisySpec()), false);
  ASSERT_TRUE(noisy.error.has_value());
  EXPECT_EQ(KVQError::localizedTitle(*noisy.error), "Recording is unreadable due to interference");
  EXPECT_EQ(KVQError::localizedMessage(*noisy.error),
            "Please record your EKG again. Try to remain still to reduce muscle noise.");
  EXPECT_EQ(KVQError::link(*noisy.error), "https://host.test/unreadable");

  // The spec is the same as for the previous recording; the interference flag alone changes the
  // title, message and link.
  const Outcome interfered = evaluate(record("noisy2", noisySpec()), true);
  ASSERT_TRUE(interfered.error.has_value());
  EXPECT_EQ(KVQError::localizedTitle(*interfered.error), "Electric interference detected");
  EXPECT_EQ(KVQError::localizedMessage(*interfered.error),
            "Move away from chargers, electrical devices, and outlets, then start a new "
            "recording.");
  EXPECT_EQ(KVQError::link(*interfered.error), "https://host.test/interference");
  // The built-in help addresses stay as they were even with links set; only the choice made by
  // KVQError::link changes.
  EXPECT_TRUE(VXQURLHelpElectricalInterference().ends_with(
      "/app-redirect/i-need-help-electrical-interference"));
  EXPECT_TRUE(VXQURLHelpUnreadable().ends_with("/app-redirect/i-need-help-unreadable"));
}

// Calls the runner directly, without the processor and its queues. Here the classifier's error
// survives in the result and in an evaluation made from it, whereas the processor's evaluation of
// a missing file has an empty list.
TEST_F(PaiRecordRoad, UnreadableFileKeepsTheClassifiersErrorInTheRunnerResult) {
  auto result = AlgorithmRunner::algorithmResultForJkwFileAtPath(folder.path("none.jkw"));
  EXPECT_EQ(result->algorithmDetermination, "no_analysis");
  EXPECT_EQ(result->version, "1.2.4");
  ASSERT_TRUE(result->errors.has_value());
  ASSERT_EQ(result->errors->size(), 1u);
  EXPECT_EQ((*result->errors)[0].domain(), "PulsorAIErrorDomain");
  EXPECT_EQ((*result->errors)[0].code(), 1);
  EXPECT_EQ((*result->errors)[0].localizedDescription(), "Could not read file.");
  EXPECT_TRUE(KVQEcgEvaluation::evaluationFromAlgorithmRunnerResult(*result)->errors().size() ==
              1u);
}

// The voice note path names a file that was not created. The 20 s recording has an error of its
// own, so code 15 shows that the failed note neither stops the evaluation nor puts its own error
// in place of the recording's.
TEST_F(PaiRecordRoad, FailingVoiceNoteStillAttachesTheEvaluation) {
  auto rec = record("voice", recordingSpec(20));
  const Outcome outcome = evaluate(rec, false, folder.path("no-such.wav"));
  ASSERT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.onMain);
  ASSERT_NE(rec->evaluationResult(), nullptr);
  EXPECT_EQ(rec->evaluationResult()->paiResult(), "too_short");
  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.error->code(), 15);
}

// Both evaluations are started before the loop runs, so they are pending together. The two rhythms
// differ, so results attached to the wrong record would be noticed.
TEST_F(PaiRecordRoad, TwoRecordingsAtOnceKeepTheirResults) {
  auto sinus = record("a", recordingSpec(30));
  auto af = record("b", recordingSpec(30, Rhythm::AtrialFibrillation));
  std::vector<std::string> order;
  const auto note = [&order](std::shared_ptr<KVQEcgRecord> r, std::optional<platform::Error>) {
    order.push_back(r->uuid());
  };
  KVQPaiProcessor::evaluateEcgRecord(sinus, std::nullopt, false, note);
  KVQPaiProcessor::evaluateEcgRecord(af, std::nullopt, false, note);
  EXPECT_TRUE(order.empty());  // nothing before the queues ran
  platform::RunLoop::main().runUntilIdle();
  // Only the number of completions is checked, not which came first, so the test does not tie the
  // processor to an order.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(sinus->evaluationResult()->paiResult(), "normal");
  EXPECT_EQ(af->evaluationResult()->paiResult(), "afib");
}

}  // namespace
}  // namespace ritmova

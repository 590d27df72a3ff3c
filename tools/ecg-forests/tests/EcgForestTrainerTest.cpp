// The forest trainer: reproducible bytes, splits that the library's trees walk exactly as the
// trainer chose them, agreement of the trainer's forests, their files and the built-in tables,
// the held-out recordings' determinations with the built-in forests, and the folder of labelled
// recordings (read, split by patient, trained on reproducibly).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

#include "ForestRun.h"
#include "RealData.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "pulsor-ai/api/PulsorAIImpl.h"
#include "pulsor-ai/rf-model/BuiltInForests.h"

namespace ecg_forests {
namespace {

namespace zq = ritmova::zq;

// Only the thread count varies, so two runs that differ must differ because of it.
RunOptions reducedRun(int threads) {
  RunOptions options;
  options.trainingRecordings = 40;
  options.heldOutRecordings = 20;
  options.noiseTrees = options.nsrTrees = options.simulatedTrees = 6;
  options.threads = threads;
  return options;
}

// One reduced training run, made before the first test of the suite and shared by its tests, which
// must leave it unchanged.
class EcgForestTrainer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = new RunOutput(runTraining(reducedRun(1))); }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static RunOutput* run_;
};
RunOutput* EcgForestTrainer::run_ = nullptr;

TEST_F(EcgForestTrainer, AReducedRunGivesTheSameBytesAgainOnAnyThreadCount) {
  const RunOutput again = runTraining(reducedRun(3));
  // Comparing the maps alone would also pass if both were empty.
  ASSERT_EQ(run_->files.size(), 4u);
  EXPECT_EQ(again.files, run_->files);
}

// Makes two separate comparisons: the freshly trained forest against its own file, and the
// committed file against the compiled tables. The reduced forests are never compared with the
// committed ones, which they need not resemble.
TEST_F(EcgForestTrainer, ForestFileAndBuiltInTablesVoteAlike) {
  const std::filesystem::path folder = platform::files::makeTemporaryDirectory("ecgforests");
  const char* names[] = {"noise_default.rfm", "nsr_default.rfm",
                         "nsr_saf_unclassified_simulated_v1.rfm"};
  // names, builtIn and the run's forests are walked with one index, so all three must keep the
  // same order.
  std::unique_ptr<zq::RFModelExplainer> (*builtIn[])() = {
      zq::make_default_noise_model, zq::make_default_nsr_model,
      zq::make_nsr_saf_unclassified_simulated_v1};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(names[f]);
    const std::vector<char>& bytes = run_->files.at(names[f]);
    const std::filesystem::path path = folder / names[f];
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before RFModel opens it.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const zq::RFModel fromFile(path.string());
    ASSERT_EQ(fromFile.getStatus(), zq::RFModel::RF_NORMAL);
    // The committed forest, read from its file and from the tables compiled into the library.
    const zq::RFModel committed((platform::testing::fixturesFolder() / names[f]).string());
    const auto tables = builtIn[f]();
    ASSERT_EQ(committed.ntrees(), tables->ntrees());
    // The first forest takes the noise features; both others take the rhythm features.
    const FeatureRows& rows = f == 0 ? run_->heldOut.noise : run_->heldOut.nsr;
    for (const auto& row : rows) {
      // Compared exactly, without a tolerance, so that a single tree voting differently fails the
      // test.
      EXPECT_EQ(voteShare(run_->forests[f], row), fromFile.predict(row));
      EXPECT_EQ(committed.predict(row), tables->predict(row));
    }
  }
  std::filesystem::remove_all(folder);
}

TEST(EcgForestTrainerSplits, StoredFloatsSplitAsChosenAndNaNGoesLeft) {
  // Two doubles between the same two neighbouring floats cannot be told apart by a float
  // threshold: they must share a leaf.
  const double low = 1.0 + std::ldexp(1.0, -40);
  // Floats just above 1.0 are 2^-23 apart, so both values fall between 1.0 and the next float, and
  // no float threshold can separate them although their labels differ.
  const double close = 1.0 + std::ldexp(1.0, -39);
  FeatureRows rows;
  std::vector<int> labels;
  // Thirty rows of each value: class 0 at low, class 1 at close and class 1 for NaN. The one split
  // that helps puts NaN on the left and both numbers on the right.
  for (int i = 0; i < 30; ++i) {
    rows.push_back({low});
    labels.push_back(0);
    rows.push_back({close});
    labels.push_back(1);
    rows.push_back({std::numeric_limits<double>::quiet_NaN()});
    labels.push_back(1);
  }
  ForestOptions options;
  options.trees = 5;
  options.seed = 3;
  for (const TrainedTree& tree : trainForest(rows, labels, options)) {
    // The analysis's walk: only a value above the threshold goes right.
    const auto leafOf = [&tree](double x) {
      int node = 0;
      // Any comparison with NaN is false, so NaN takes the left child. Widening the threshold to
      // double is exact and adds no rounding of its own.
      while (!tree.leaf[node])
        node = x > static_cast<double>(tree.threshold[node]) ? tree.right[node] : tree.left[node];
      return node;
    };
    EXPECT_EQ(leafOf(low), leafOf(close));
    const int nan = leafOf(std::numeric_limits<double>::quiet_NaN());
    // NaN rows are all class 1, so their leaf must hold no class 0 sample. If NaN had stayed
    // together with low, count0 would show it.
    EXPECT_EQ(tree.cls[nan], 1);
    EXPECT_EQ(tree.count0[nan], 0);
    // Every split node's counts are its children's sums.
    for (size_t i = 0; i < tree.leaf.size(); ++i) {
      if (tree.leaf[i])
        continue;
      // A split may neither lose nor duplicate bootstrap samples.
      EXPECT_EQ(tree.count0[i], tree.count0[tree.left[i]] + tree.count0[tree.right[i]]);
      EXPECT_EQ(tree.count1[i], tree.count1[tree.left[i]] + tree.count1[tree.right[i]]);
    }
  }
}

// Judges the forests compiled into the library, not the reduced run above, on 150 plans from the
// held-out stream of the default data seed. The whole analysis runs on each signal, so the scores
// cover the features as well as the forests.
TEST(EcgForestHeldOut, DeterminationsOfHeldOutRecordingsWithTheBuiltInForests) {
  const std::vector<RecordingPlan> plans = planRecordings(RunOptions().dataSeed, 150, true);
  const zq::PulsorAIImpl impl;
  // Filled in pairs, truth and answer at the same index. The first four get one entry per plan;
  // the nsr pair may be shorter.
  std::vector<int> expected, determined, noiseTruth, noiseSaid, nsrTruth, nsrSaid;
  for (const RecordingPlan& plan : plans) {
    zq::PulsorAIImpl::Signal signal;
    for (double v : recordingMillivolts(plan))
      signal.push_back(zq::units::mV<double>(v));
    zq::AlgorithmResult result;
    const zq::Status status = impl.determinationFromSamples(
        signal, mainsHz(plan) == 50 ? zq::MainsFrequency::Hz50 : zq::MainsFrequency::Hz60, &result,
        nullptr);
    ASSERT_EQ(status.code, zq::Status::OK);
    expected.push_back(expectedDetermination(plan));
    determined.push_back(result.determination);
    noiseTruth.push_back(plan.unreadable ? 1 : 0);
    noiseSaid.push_back(result.determination == zq::AlgorithmResult::NOISE ? 1 : 0);
    // The rhythm forest is scored only where the plan is readable and the analysis did not answer
    // noise, so mistakes of the noise forest do not count against it.
    if (!plan.unreadable && result.determination != zq::AlgorithmResult::NOISE) {
      nsrTruth.push_back(plan.normalSinus ? 1 : 0);
      nsrSaid.push_back(result.nsr ? 1 : 0);
    }
  }
  std::printf(
      "held-out F1: noise forest unreadable %.3f readable %.3f; NSR forest normal %.3f "
      "other %.3f\n",
      f1Score(noiseSaid, noiseTruth, 1), f1Score(noiseSaid, noiseTruth, 0),
      f1Score(nsrSaid, nsrTruth, 1), f1Score(nsrSaid, nsrTruth, 0));
  std::map<int, double> f1;
  // The loop relies on the determinations being consecutive values. Those asserted below must lie
  // within it, since the map would give 0 for a missing one and fail the test.
  for (int d = zq::AlgorithmResult::UNCLASSIFIED; d <= zq::AlgorithmResult::TACHYCARDIA; ++d) {
    f1[d] = f1Score(determined, expected, d);
    std::printf("held-out F1 %s: %.3f\n",
                zq::labelForDetermination(static_cast<zq::AlgorithmResult::Determination>(d)),
                f1[d]);
  }
  // The scores of the other determinations are printed but have no lower limit here.
  EXPECT_GE(f1[zq::AlgorithmResult::NOISE], 0.90);
  EXPECT_GE(f1[zq::AlgorithmResult::NORMAL], 0.90);
  EXPECT_GE(f1[zq::AlgorithmResult::ATRIAL_FIBRILLATION], 0.90);
}

// A small folder in the labelled-recordings format, written from synthetic recordings: handheld
// recordings (the reserved names among them, listed but absent) and Holter windows of records
// 201 and 202 (one patient) and 100.
class EcgForestRealData : public ::testing::Test {
 protected:
  // The three listing streams close when this function returns, so the listings are complete
  // before a test reads them.
  static void SetUpTestSuite() {
    folder_ = new std::filesystem::path(platform::files::makeTemporaryDirectory("ecgdata"));
    const std::vector<RecordingPlan> plans = planRecordings(77, 24, false);
    std::filesystem::create_directories(*folder_ / "cinc2017");
    std::filesystem::create_directories(*folder_ / "mitdb");
    std::ofstream cinc(*folder_ / "cinc2017" / "labels.csv");
    std::ofstream mitdb(*folder_ / "mitdb" / "labels.csv");
    std::ofstream windows(*folder_ / "mitdb" / "windows.csv");
    cinc << "name,label,seconds\nA00017,N,30.000\n";
    mitdb << "name,label,seconds\n";
    windows << "name,record,lead,start_s,source_fs,rhythm,label,noisy_lead,beats,"
               "non_normal_beats\n";
    const char* records[] = {"201", "202", "100"};
    for (size_t i = 0; i < plans.size(); ++i) {
      const RecordingPlan& plan = plans[i];
      // Noise comes first, then atrial fibrillation, as in expectedDetermination: an unreadable
      // recording is labelled ~ even if its rhythm is fibrillation.
      const char label = plan.unreadable                                  ? '~'
                         : plan.rhythm == RhythmClass::AtrialFibrillation ? 'A'
                         : plan.normalSinus                               ? 'N'
                                                                          : 'O';
      // Every third plan becomes a Holter window, 8 of the 24, and the records take turns: plans
      // 0, 3, 6 and 9 belong to 201, 202, 100 and 201.
      const bool holter = i % 3 == 0;
      char name[32];
      if (holter)
        std::snprintf(name, sizeof name, "%s_%05zu", records[i / 3 % 3], i);
      else
        std::snprintf(name, sizeof name, "A%05zu", 1000 + i);
      const std::filesystem::path source = *folder_ / (holter ? "mitdb" : "cinc2017");
      std::ofstream samples(source / (std::string(name) + ".i16"), std::ios::binary);
      const sim::ecg::SyntheticEcg ecg = sim::ecg::synthesizeEcg(plan.spec);
      for (int16_t v : ecg.fileUnits()) {
        // File units are half microvolts and the .i16 format holds whole ones, hence the division,
        // which rounds toward zero. The unsigned cast keeps the bit pattern for splitting into
        // bytes, low byte first: -2001 becomes -1000, written as 18 FC.
        const auto microvolts = static_cast<uint16_t>(static_cast<int16_t>(v / 2));
        const char bytes[2] = {static_cast<char>(microvolts & 0xff),
                               static_cast<char>(microvolts >> 8)};
        samples.write(bytes, 2);
      }
      (holter ? mitdb : cinc) << name << ',' << label << ",30.000\n";
      if (holter) {
        // The loader uses just the first two columns, window name and source record; the others
        // fill out the header's layout.
        windows << name << ',' << records[i / 3 % 3] << ",MLII,1.0,360,(N," << label << ",0,30,0\n";
        std::ofstream beats(source / (std::string(name) + ".beats"));
        for (const auto& beat : ecg.beats)
          beats << beat.sample << (beat.kind == sim::ecg::BeatKind::Ventricular ? " V\n" : " N\n");
      }
    }
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*folder_);
    delete folder_;
    folder_ = nullptr;
  }
  // As in reducedRun, the thread count is the only thing that varies; naming the data folder makes
  // the run use the recordings written above.
  static RunOptions reducedRealRun(int threads) {
    RunOptions options;
    options.dataFolder = folder_->string();
    options.noiseTrees = options.nsrTrees = options.simulatedTrees = 5;
    options.thinShare = 0.02;
    options.threads = threads;
    return options;
  }
  static std::filesystem::path* folder_;
};
std::filesystem::path* EcgForestRealData::folder_ = nullptr;

TEST_F(EcgForestRealData, ReservedRecordsAreSkippedAndAPatientStaysOnOneSide) {
  const std::vector<RealRecording> all = loadRealRecordings(folder_->string());
  // The listings hold 25 rows: 16 handheld recordings, 8 windows and the reserved A00017, which
  // must be gone.
  ASSERT_EQ(all.size(), 24u);
  std::map<std::string, std::set<bool>> sides;
  for (const RealRecording& r : all) {
    EXPECT_NE(r.name, "A00017");
    // Collects the sides on which each patient appears; a set with one element means that the
    // patient was not split.
    sides[r.patient].insert(r.heldOut);
    EXPECT_EQ(r.heldOut, heldOutKey(r.patient));
  }
  EXPECT_EQ(sides.count("mitdb 202"), 0u);  // its windows are patient 201's
  for (const auto& [patient, seen] : sides)
    EXPECT_EQ(seen.size(), 1u) << patient;
  // Front and back rely on the loader's source order, with cinc2017 before mitdb: the first
  // recording is A01001 and the last a window of record 202.
  EXPECT_TRUE(referenceBeats(folder_->string(), all.front()).empty());  // a handheld recording
  EXPECT_FALSE(referenceBeats(folder_->string(), all.back()).empty());  // a Holter window
}

// Trains twice from the same folder, so the reading of the recordings and the split must be
// reproducible as well as the trees.
TEST_F(EcgForestRealData, TrainingGivesTheSameBytesOnAnyThreadCount) {
  const RunOutput once = runTraining(reducedRealRun(1));
  const RunOutput again = runTraining(reducedRealRun(3));
  ASSERT_EQ(once.files.size(), 4u);
  EXPECT_EQ(once.files, again.files);
  const std::string manifest(once.files.at("manifest.json").begin(),
                             once.files.at("manifest.json").end());
  EXPECT_NE(manifest.find("\"heldOutRecordings\""), std::string::npos);
}

TEST_F(EcgForestRealData, AMalformedListingIsNamed) {
  const std::filesystem::path bad = platform::files::makeTemporaryDirectory("ecgbad");
  std::filesystem::create_directories(bad / "cinc2017");
  // X is not an accepted label, and A01000 is outside the reserved range. The loader throws at
  // this row, before it reaches mitdb, so the folder needs no second source.
  std::ofstream(bad / "cinc2017" / "labels.csv") << "name,label,seconds\nA01000,X,30.0\n";
  try {
    loadRealRecordings(bad.string());
    // Records the failure without leaving the test, so the folder is still removed below.
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("labels.csv"), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(bad);
}

}  // namespace
}  // namespace ecg_forests

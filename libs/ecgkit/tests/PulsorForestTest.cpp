// The random forests: the decision tree's walk and ownership, the model file (with and without
// class counts, malformed files), split statistics, the explainer's decomposition, the models'
// explanation lines and the built-in forests' form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "JKWTestFiles.h"
#include "platform/testing/Reset.h"
#include "pulsor-ai/explanation/explanation.pb.h"
#include "pulsor-ai/noise-model/NoiseModel.h"
#include "pulsor-ai/noise-model/noise_features.pb.h"
#include "pulsor-ai/nsr-model/NSRModel.h"
#include "pulsor-ai/nsr-model/nsr_features.pb.h"
#include "pulsor-ai/rf-model/BuiltInForests.h"
#include "pulsor-ai/rf-model/ForestExplanation.h"
#include "pulsor-ai/rf-model/RFModelExplainer.h"
#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {
namespace {

using testing::jkwfiles::Bytes;
using testing::jkwfiles::putU32;
using testing::jkwfiles::TempFolder;

// Root splits feature 1 at 0.1f: left leaf class 1, right leaf class 2 (stored numbering).
struct ThreeNodes {
  // Status 1 marks a leaf and 0 a split, so node 0 splits and nodes 1 and 2 end the walk.
  std::vector<uint8_t> status{0, 1, 1};
  // Features are stored from 1, so the root's 1 reads x[0]; a leaf holds 0, which feature_index
  // gives back as -1.
  std::vector<uint8_t> best_var{1, 0, 0};
  // Left and right child of each node side by side, counted from 1: the root's 2 and 3 are nodes 1
  // and 2, and 0 means no child.
  std::vector<uint16_t> tree_map{2, 3, 0, 0, 0, 0};
  // Leaf classes are stored as 1 and 2 and predicted as 0 and 1; a split holds 0.
  std::vector<uint8_t> node_class{0, 1, 2};
  std::vector<float> x_best_split{0.1f, 0, 0};
  // Two class counts per node, and a split's counts are the sums of its children's: (3, 4) = (3,
  // 1) + (0, 3).
  std::vector<uint16_t> counts{3, 4, 3, 1, 0, 3};
};

TEST(PulsorDecisionTree, SplitsInDoublePrecisionWithNaNToTheLeft) {
  const ThreeNodes t;
  const DecisionTree tree(t.status, t.best_var, t.tree_map, t.node_class, t.x_best_split);
  // Widened to double, 0.1f is slightly more than 0.1, so the boundary has to be built from the
  // float and not written as 0.1.
  const double threshold = static_cast<double>(0.1f);
  // predictLeaf gives the index of the leaf node, not its class. A value equal to the threshold
  // goes left.
  EXPECT_EQ(tree.predictLeaf({threshold}), 1);
  EXPECT_EQ(tree.predictLeaf({std::nextafter(threshold, 1.0)}), 2);
  // Above the float threshold by far less than half a float step: still right.
  EXPECT_EQ(tree.predict({threshold + 1e-12}), 1);
  // NaN compares false with everything, so the walk has to go right only on a true "greater than";
  // a test for "less or equal" would send NaN to node 2.
  EXPECT_EQ(tree.predictLeaf({std::numeric_limits<double>::quiet_NaN()}), 1);
  EXPECT_EQ(tree.feature_index(1), -1);
  EXPECT_EQ(tree.left(2), -1);
  EXPECT_EQ(tree.right(0), 2);
  EXPECT_FALSE(tree.has_predict_values());

  // A tree whose root is already a leaf: the walk ends before it reads a feature, which is why the
  // empty vectors below are valid input.
  const uint8_t leaf_status[] = {1};
  const uint8_t zero[] = {0};
  const uint16_t no_children[] = {0, 0};
  const uint8_t cls[] = {2};
  const float none[] = {0};
  const DecisionTree root_leaf(1, leaf_status, zero, no_children, cls, none);
  EXPECT_EQ(root_leaf.predictLeaf({}), 0);
  EXPECT_EQ(root_leaf.predict({}), 1);
}

TEST(PulsorDecisionTree, CopiesShareOrOwnAndMovesEmptyTheSource) {
  const ThreeNodes t;
  // Held by pointer so that the original can be destroyed before the copy is read; a copy that
  // only shared the arrays would then point at freed memory.
  auto owning = std::make_unique<DecisionTree>(t.status, t.best_var, t.tree_map, t.node_class,
                                               t.x_best_split, t.counts);
  const DecisionTree copy(*owning);
  EXPECT_TRUE(copy.owns_arrays());
  EXPECT_NE(copy.predict_values(), owning->predict_values());
  owning.reset();
  EXPECT_EQ(copy.predict({1.0}), 1);
  // Entry 5 is node 2's count for the second class: 2 * 2 + 1.
  EXPECT_EQ(copy.predict_values()[5], 3);

  // This constructor takes bare pointers and copies nothing, so t has to outlive both this tree
  // and the copy that shares its arrays.
  const DecisionTree referring(3, t.status.data(), t.best_var.data(), t.tree_map.data(),
                               t.node_class.data(), t.x_best_split.data());
  const DecisionTree shared(referring);
  EXPECT_FALSE(shared.owns_arrays());
  EXPECT_EQ(shared.predict({0.0}), 0);

  DecisionTree source(t.status, t.best_var, t.tree_map, t.node_class, t.x_best_split, t.counts);
  const DecisionTree moved(std::move(source));
  // The source is read after the move on purpose: it has to be left as an empty tree that neither
  // owns nor reports arrays.
  EXPECT_EQ(source.n_nodes(), 0);
  EXPECT_FALSE(source.owns_arrays());
  EXPECT_FALSE(source.has_predict_values());
  EXPECT_EQ(moved.n_nodes(), 3);
  EXPECT_TRUE(moved.has_predict_values());
}

// A model file of T trees of the three-node shape (class counts when asked).
Bytes modelFile(int features, int trees, bool counts, int extra_slots = 0) {
  const ThreeNodes t;
  // Slots are the room reserved per tree in each section. Extra ones stay zero while the node
  // count stays 3, so a reader has to step by slots and not by nodes.
  const int slots = 3 + extra_slots;
  Bytes out;
  putU32(out, static_cast<uint32_t>(features));
  putU32(out, static_cast<uint32_t>(trees));
  putU32(out, static_cast<uint32_t>(slots));
  for (int k = 0; k < trees; ++k)
    putU32(out, 3);
  // Writes one section: the same array for every tree in turn, before the next array starts.
  // per_slot is 2 for children and class counts, 1 otherwise.
  const auto section = [&](auto value, int per_slot) {
    for (int k = 0; k < trees; ++k) {
      for (int i = 0; i < slots; ++i) {
        for (int v = 0; v < per_slot; ++v)
          putU32(out, i < 3 ? value(i, v) : 0);
      }
    }
  };
  // The file marks leaves with -1 and splits with 1, unlike the in-memory arrays, which use 1 and
  // 0.
  section([&](int i, int) { return static_cast<uint32_t>(t.status[i] == 1 ? -1 : 1); }, 1);
  section([&](int i, int) { return static_cast<uint32_t>(t.best_var[i]); }, 1);
  section([&](int i, int v) { return static_cast<uint32_t>(t.tree_map[2 * i + v]); }, 2);
  section([&](int i, int) { return static_cast<uint32_t>(t.node_class[i]); }, 1);
  section(
      [&](int i, int) {
        // The split is stored as the float's bit pattern; a numeric cast would turn 0.1f into 0.
        uint32_t bits = 0;
        std::memcpy(&bits, &t.x_best_split[i], 4);
        return bits;
      },
      1);
  // The header is the same with or without this last section, so only the length of the file tells
  // the two forms apart.
  if (counts)
    section([&](int i, int v) { return static_cast<uint32_t>(t.counts[2 * i + v]); }, 2);
  return out;
}

TEST(PulsorRFModelFile, ReadsForestsWithAndWithoutClassCounts) {
  TempFolder folder;
  // Three nodes in five slots: trees after the first are read correctly only if the padding is
  // skipped.
  const RFModelExplainer plain(folder.write("plain.rfm", modelFile(2, 3, false, 2)));
  ASSERT_EQ(plain.getStatus(), RFModel::RF_NORMAL);
  EXPECT_EQ(plain.ntrees(), 3);
  EXPECT_FALSE(plain.hasClassCounts());
  // All three trees are alike, so 0.5 gets every vote for class 1 and the score is 1.0, while 0.05
  // gets none.
  EXPECT_EQ(plain.predict({0.5, 0.0}), 1.0);
  EXPECT_EQ(plain.predict({0.05, 0.0}), 0.0);

  const RFModelExplainer counted(folder.write("counted.rfm", modelFile(2, 2, true)));
  ASSERT_EQ(counted.getStatus(), RFModel::RF_NORMAL);
  EXPECT_TRUE(counted.hasClassCounts());
  // Entry 1 is the root's count for the second class.
  EXPECT_EQ(counted.getTree(1).predict_values()[1], 4);

  // A forest of no trees is a valid file; with no votes to average, its score is NaN.
  const RFModel empty(folder.write("empty.rfm", modelFile(2, 0, false)));
  EXPECT_EQ(empty.getStatus(), RFModel::RF_NORMAL);
  EXPECT_EQ(empty.ntrees(), 0);
  EXPECT_TRUE(std::isnan(empty.predict({0.0, 0.0})));

  const RFModel missing(folder.path("missing.rfm"));
  EXPECT_EQ(missing.getStatus(), RFModel::RF_OPEN_FAILED);
  EXPECT_EQ(missing.ntrees(), 0);
}

TEST(PulsorRFModelFile, RefusesMalformedFilesWithoutReadingPastThem) {
  TempFolder folder;
  // 22 words, 88 bytes. The children end at 40 + 3 * 2 * 4 = 64, where the classes start, so
  // offset 64 + 4 in the cases is the class of node 1, the left leaf.
  const Bytes good = modelFile(2, 1, false);
  // Overwrites one word and keeps the length, so each patched case fails on its own field. A child
  // of 1 at offset 40 would make the root its own left child and the walk endless.
  const auto patched = [&](size_t offset, int32_t value) {
    Bytes bytes = good;
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
  };
  // Offsets: header 0..11, n(0) at 12, status from 16, features from 28, children from 40.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"short header", Bytes(good.begin(), good.begin() + 8)},
      {"negative tree count", patched(4, -1)},
      {"node count above the slots", patched(12, 4)},
      {"child before its parent", patched(40, 1)},
      {"child outside the tree", patched(44, 4)},
      {"feature beyond the count", patched(28, 3)},
      {"leaf class 3", patched(64 + 4, 3)},
  };
  for (const auto& [name, bytes] : cases) {
    const RFModel model(folder.write("bad.rfm", bytes));
    EXPECT_EQ(model.getStatus(), RFModel::RF_OPEN_FAILED) << name;
    // A refused file leaves no partly read trees behind.
    EXPECT_EQ(model.ntrees(), 0) << name;
  }
}

TEST(PulsorRFModelFileDeathTest, WrongSizeAndWrongVectorLengthStop) {
  // The threadsafe style runs the test again in a fresh process up to the expected death, instead
  // of going on from a plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempFolder folder;
  Bytes bytes = modelFile(2, 1, false);
  // 89 bytes fit neither form of this forest: 88 without class counts, 112 with them. Unlike the
  // malformed contents above, this stops the process.
  bytes.push_back(0);
  const std::string path = folder.write("long.rfm", bytes);
  // The braces matter: RFModel(path); as a statement would declare a variable named path instead
  // of loading the file.
  EXPECT_DEATH(RFModel{path},
               "^FATAL: RFmodel::parseFile:  file size is not correct! Please check the RF "
               "model.\n");
  const RFModel model(folder.write("good.rfm", modelFile(2, 1, false)));
  EXPECT_DEATH(model.predict({1.0}),
               "^FATAL: RFmodel::RFtesting: number of input features \\(1\\) must be equal to 2\n");
}

TEST(PulsorRFModelFileDeathTest, ModelsStopOnAForestThatCouldNotBeRead) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempFolder folder;
  // RFModel only records that loading failed; the models built on it check that status in their
  // constructor and stop there.
  EXPECT_DEATH(NoiseModel{folder.path("missing.rfm")},
               "^FATAL: 'model_->getStatus\\(\\)' != 'RFModel::RF_NORMAL'\n");
  EXPECT_DEATH(NSRModel{folder.path("missing.rfm")}, "RF_NORMAL");
  EXPECT_DEATH(NoiseModel::makeFeatureVector(pulsor_ai::NoiseFeatures(), nullptr),
               "^FATAL: noise_model:37 'feature_vector' must be non-NULL.\n");
}

TEST(PulsorSplitStats, MinimumMaximumAndMedianPerFeature) {
  SplitStats stats;
  for (double v : {3.0, 1.0, 2.0, 2.0})
    stats.insert(4, v);
  stats.insert(5, 7.0);
  // With an even number of values the median is the mean of the middle two: (7 + 8) / 2.
  stats.insert(5, 8.0);
  double min = -1, max = -1, median = -1;
  stats.computeStatsForFeature(4, &min, &max, &median);
  EXPECT_EQ(std::vector<double>({min, max, median}), std::vector<double>({1.0, 3.0, 2.0}));
  stats.computeStatsForFeature(5, &min, &max, &median);
  EXPECT_EQ(median, 7.5);
  // Nothing was inserted for feature 0: all three outputs are set to zero and do not keep the
  // values of the call before.
  stats.computeStatsForFeature(0, &min, &max, &median);
  EXPECT_EQ(std::vector<double>({min, max, median}), std::vector<double>({0.0, 0.0, 0.0}));
}

TEST(PulsorRFModelExplainer, PredictionIsBiasPlusContributions) {
  // The explanation is worked out from class counts, so the test needs a built-in forest that
  // carries them.
  const std::unique_ptr<RFModelExplainer> forest = make_nsr_saf_unclassified_simulated_v1();
  ASSERT_TRUE(forest->hasClassCounts());
  // Scale 0 gives an all-zero vector; the others change signs and sizes, so the walks can take
  // different branches.
  for (double scale : {0.0, 0.5, 1.0, 3.0}) {
    std::vector<double> x(51);
    for (size_t i = 0; i < x.size(); ++i)
      x[i] = scale * std::sin(static_cast<double>(i) + scale);
    Eigen::Array2d prediction, bias;
    RFModelExplainer::Contributions contributions;
    SplitStats splits;
    forest->predictAndExplain(x, &prediction, &bias, &contributions, &splits);
    EXPECT_NEAR(prediction(0) + prediction(1), 1.0, 1e-9);
    for (int c = 0; c < 2; ++c)
      EXPECT_NEAR(prediction(c), bias(c) + contributions.col(c).sum(), 1e-9);
    // The two class fractions of a node add up to 1, so a step that raises one class lowers the
    // other by as much and each feature's row cancels.
    EXPECT_NEAR((contributions.col(0) + contributions.col(1)).abs().maxCoeff(), 0.0, 1e-12);
  }
}

TEST(PulsorForestExplanation, LinesKeepTheirColumns) {
  EXPECT_EQ(forestExplanationLine(1, "good_beats_rate", 0.1234, 0.95, 0.5, 0.7, 0.9),
            " 1: good_beats_rate      0.123  0.950000   (0.500,  0.700,   0.900)  ");
  // The rank is padded to two places, so ranks 1 and 10 line up.
  EXPECT_EQ(forestExplanationLine(10, "ar_coeff1", -0.25, -1.5, 0, 0, 0),
            "10: ar_coeff1            -0.250  -1.500000  (0.000,  0.000,   0.000)  ");
}

TEST(PulsorForestExplanation, SimulatedForestExplainsWithTenLinesAfterExistingReasons) {
  const NSRModel model(NSR_SAF_UNCLASSIFIED_SIMULATED_V1);
  pulsor_ai::Explanation explanation;
  explanation.add_reasons()->set_statement("earlier");
  // The flag picks the class being explained: true heads the column +prob, false -prob.
  model.explain(pulsor_ai::NSRFeatures(), true, &explanation);
  // The earlier reason, the heading and ten feature lines: explain appends and clears nothing.
  ASSERT_EQ(explanation.reasons_size(), 12);
  EXPECT_EQ(explanation.reasons(0).statement(), "earlier");
  EXPECT_EQ(explanation.reasons(1).statement(),
            "    feature              +prob  value      (min,    median,  max)");
  EXPECT_THAT(explanation.reasons(11).statement(), ::testing::StartsWith("10: "));
}

TEST(PulsorForestExplanation, NoiseModelWithClassCountsExplainsFiveFeatures) {
  TempFolder folder;
  // Nine features, as many as the noise model's vector holds; a different number would stop the
  // prediction.
  const NoiseModel model(folder.write("noise.rfm", modelFile(9, 3, true)));
  ASSERT_TRUE(model.canExplain());
  pulsor_ai::NoiseFeatures features;
  // This is the first input, the one the roots split on. 0.05 is below 0.1f, so all three trees go
  // left and each adds 3/4 - 3/7, about 0.321, which is also their average.
  features.set_good_beats_rate(0.05);
  pulsor_ai::Explanation explanation;
  model.explain(features, false, &explanation);
  ASSERT_EQ(explanation.reasons_size(), 6);
  EXPECT_EQ(explanation.reasons(0).statement(),
            "    feature              -prob  value      (min,    median,  max)");
  // The root split on good_beats_rate sent the recording to the leaf of counts 3 and 1 (root: 3
  // and 4): the largest push toward class 0, with the one threshold the paths passed.
  EXPECT_EQ(
      explanation.reasons(1).statement(),
      forestExplanationLine(1, "good_beats_rate", 3.0 / 4.0 - 3.0 / 7.0, 0.05, 0.1f, 0.1f, 0.1f));
}

// One row per built-in forest: the function that makes it and the shape it must have.
struct BuiltInForest {
  const char* name;
  std::unique_ptr<RFModelExplainer> (*make)();
  int trees;
  int features;
  // Chooses the numbering to check and also says whether the forest carries class counts.
  bool depth_first;
};

TEST(PulsorBuiltInForests, HaveTheirShapeNumberingAndCounts) {
  const BuiltInForest forests[] = {
      {"noise", make_default_noise_model, 1000, 9, false},
      {"nsr", make_default_nsr_model, 1000, 51, false},
      {"simulated nsr", make_nsr_saf_unclassified_simulated_v1, 400, 51, true},
  };
  for (const BuiltInForest& f : forests) {
    SCOPED_TRACE(f.name);
    const auto forest = f.make();
    ASSERT_EQ(forest->getStatus(), RFModel::RF_NORMAL);
    ASSERT_EQ(forest->ntrees(), f.trees);
    EXPECT_EQ(forest->n_features(), f.features);
    EXPECT_EQ(forest->n_classes(), 2);
    EXPECT_EQ(forest->hasClassCounts(), f.depth_first);
    std::vector<bool> used(static_cast<size_t>(f.features), false);
    for (int t = 0; t < forest->ntrees(); ++t) {
      const DecisionTree& tree = forest->getTree(t);
      // Built-in trees only refer to their arrays, so making a forest copies no node data.
      EXPECT_FALSE(tree.owns_arrays());
      // Each split adds two nodes to the single root, so s splits give 2s + 1 nodes, an odd
      // number.
      EXPECT_EQ(tree.n_nodes() % 2, 1);
      // Counts the splits met so far in index order; the child numbers below are derived from it.
      int splits = 0;
      for (int i = 0; i < tree.n_nodes(); ++i) {
        if (tree.is_leaf(i)) {
          ASSERT_TRUE(tree.node_class(i) == 1 || tree.node_class(i) == 2);
          ASSERT_EQ(tree.feature_index(i), -1);
          ASSERT_EQ(tree.best_split(i), 0.0f);
          continue;
        }
        ++splits;
        ASSERT_GE(tree.feature_index(i), 0);
        ASSERT_LT(tree.feature_index(i), f.features);
        used[static_cast<size_t>(tree.feature_index(i))] = true;
        ASSERT_EQ(tree.node_class(i), 0);
        if (f.depth_first) {
          // Depth-first numbering puts the left child directly after its parent; the right one
          // follows the whole left subtree.
          ASSERT_EQ(tree.left(i), i + 1);
        } else {
          // Otherwise children are numbered in pairs in the order of their parents: the first
          // split has nodes 1 and 2, the second 3 and 4, wherever that second split lies.
          ASSERT_EQ(tree.left(i), 2 * splits - 1);
          ASSERT_EQ(tree.right(i), 2 * splits);
        }
        // Children come after their parent, so a walk moves forward at each step and has to end.
        ASSERT_GT(tree.right(i), i);
      }
      if (!f.depth_first)
        continue;
      const uint16_t* counts = tree.predict_values();
      for (int i = 0; i < tree.n_nodes(); ++i) {
        const int c0 = counts[2 * i], c1 = counts[2 * i + 1];
        // Class fractions divide by this sum, so no node may be empty.
        ASSERT_GE(c0 + c1, 1);
        if (tree.is_leaf(i)) {
          // A tie goes to the first class: counts of 2 and 2 give class 1.
          ASSERT_EQ(tree.node_class(i), c1 > c0 ? 2 : 1);
        } else {
          // A split hands each of its samples to exactly one child, so the counts of the children
          // add up to its own.
          ASSERT_EQ(c0, counts[2 * tree.left(i)] + counts[2 * tree.right(i)]);
          ASSERT_EQ(c1, counts[2 * tree.left(i) + 1] + counts[2 * tree.right(i) + 1]);
        }
      }
    }
    // Each feature is split on somewhere in the forest, so the feature count is not merely an
    // upper bound.
    EXPECT_THAT(used, ::testing::Each(true));
  }
}

TEST(PulsorBuiltInForests, ModelsBuiltTwiceScoreAlikeAndRefuseUncountedExplanations) {
  auto first = std::make_unique<NoiseModel>();
  const NoiseModel second;
  pulsor_ai::NoiseFeatures features;
  features.set_good_beats_rate(1.1);
  features.set_good_beats_count(33);
  // A NaN feature still has to give a proper score, since each split sends it left.
  features.set_ave_std(std::numeric_limits<double>::quiet_NaN());
  const float score = first->predict(features);
  EXPECT_GE(score, 0.0f);
  EXPECT_LE(score, 1.0f);
  // The score is the share of 1000 trees voting for class 1, so it is a whole number of
  // thousandths up to float rounding.
  EXPECT_FLOAT_EQ(std::round(score * 1000.0f), score * 1000.0f);
  // Destroying one model must not disturb the arrays the other one reads.
  first.reset();
  EXPECT_EQ(second.predict(features), score);
  EXPECT_FALSE(second.canExplain());
  EXPECT_FALSE(NSRModel(NSR_DEFAULT).canExplain());
  // Ties the number 2 to the 400-tree forest, so renumbering the versions fails here.
  EXPECT_EQ(NSRModel(static_cast<NSRModelVersion>(2)).model().ntrees(), 400);
}

}  // namespace
}  // namespace ritmova::zq

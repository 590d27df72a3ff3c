// ForestTrainer: grows the analysis's random forests. Plain CART on the Gini impurity, one
// bootstrap sample per tree, √p features tried per split (more when none of them splits), its own
// seeded generator, so the same data and options give the same trees on every run.
//
// A split sends a feature value above its float threshold right and everything else left, a
// value that is not a number included: the trainer evaluates every split exactly as the
// library's trees walk it, and picks each stored float so that it divides the node's values as
// chosen. Trees grow breadth first up to a node limit; they are numbered breadth first (the k-th
// split node has children 2k and 2k + 1) or depth first (a left child right after its parent).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ecg_forests {

struct TrainedTree {
  // Per node, 0-based positions; children are 0-based indices, -1 at leaves.
  std::vector<bool> leaf;
  std::vector<int> feature;  // 0-based; -1 at leaves
  std::vector<int> left;
  std::vector<int> right;
  std::vector<int> cls;  // 0 or 1 at leaves
  std::vector<float> threshold;
  std::vector<int> count0;  // bootstrap samples of each class that reached the node
  std::vector<int> count1;
};

struct ForestOptions {
  int trees = 100;
  int maxNodes = 215;
  int minSamplesSplit = 2;
  bool depthFirst = false;
  uint64_t seed = 1;
  int threads = 1;  // the trees do not depend on it
};

using FeatureRows = std::vector<std::vector<double>>;

std::vector<TrainedTree> trainForest(const FeatureRows& rows,
                                     const std::vector<int>& labels,
                                     const ForestOptions& options);

// The class-1 vote share of a forest for one feature vector.
double voteShare(const std::vector<TrainedTree>& forest, const std::vector<double>& x);

// The random-forest model file of the library (with the class counts when asked).
std::vector<char> modelFileBytes(const std::vector<TrainedTree>& forest,
                                 int features,
                                 bool withCounts);

}  // namespace ecg_forests

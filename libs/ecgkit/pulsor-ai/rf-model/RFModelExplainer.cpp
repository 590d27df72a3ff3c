/*
 * Explains a forest's answer by following, in each tree, the path from the root to the leaf the
 * features reach and crediting each change in class frequency to the feature split on.
 * predictAndExplain runs predictAndExplainTree on every tree and averages the results. The
 * caller's SplitStats is shared by all the trees and is added to, not cleared.
 */
#include "pulsor-ai/rf-model/RFModelExplainer.h"

#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

RFModelExplainer::RFModelExplainer(int n_features, const std::vector<DecisionTree>& trees)
    : RFModel(n_features, trees) {}

RFModelExplainer::RFModelExplainer(const std::string& path) : RFModel(path) {}

bool RFModelExplainer::hasClassCounts() const {
  for (int i = 0; i < ntrees(); ++i) {
    if (!getTree(i).has_predict_values())
      return false;
  }
  return true;
}

// Recurses depth first and needs a path with at least one node. The left branch gets a copy
// because the right one still extends the same prefix.
void RFModelExplainer::getTreePaths(std::vector<int> path,
                                    const DecisionTree& tree,
                                    std::unordered_map<int, std::vector<int>>* path_map) const {
  CheckNotNull("rf_model_explainer", 90, "'path_map' must be non-NULL.", path_map);
  const int node = path.back();
  if (tree.is_leaf(node)) {
    path_map->emplace(node, path);
    return;
  }
  std::vector<int> left = path;
  left.push_back(tree.left(node));
  getTreePaths(std::move(left), tree, path_map);
  path.push_back(tree.right(node));
  getTreePaths(std::move(path), tree, path_map);
}

void RFModelExplainer::predictAndExplainTree(const std::vector<double>& features,
                                             int tree_index,
                                             Eigen::Array2d* prediction,
                                             Eigen::Array2d* bias,
                                             Contributions* contributions,
                                             SplitStats* split_stats) const {
  const DecisionTree& t = getTree(tree_index);
  ZQ_CHECK(t.has_predict_values());
  const uint16_t* counts = t.predict_values();
  // Turns a node's two class counts into shares: counts 30 and 10 give 0.75 and 0.25.
  const auto frequencies = [counts](int node) {
    const double c0 = counts[2 * node];
    const double c1 = counts[2 * node + 1];
    const double total = c0 + c1;
    return Eigen::Array2d(c0 / total, c1 / total);
  };
  *bias = frequencies(0);
  const int leaf = t.predictLeaf(features);
  *prediction = frequencies(leaf);
  std::unordered_map<int, std::vector<int>> paths;
  getTreePaths({0}, t, &paths);
  // The map holds every leaf reachable from node 0, so the predicted leaf is found in it.
  const std::vector<int>& path = paths[leaf];
  contributions->setZero(static_cast<Eigen::Index>(features.size()), 2);
  // Starts at the first child; a tree that is a single leaf has no steps and contributes nothing
  // beyond its bias.
  for (size_t k = 1; k < path.size(); ++k) {
    const int parent = path[k - 1];
    const int child = path[k];
    const int feature = t.feature_index(parent);
    split_stats->insert(feature, static_cast<double>(t.best_split(parent)));
    // Adds rather than assigns, since a feature may split more than once on a path. The steps
    // telescope: class 1 shares of 0.5, 0.7 and 0.6 give +0.2 and -0.1, and 0.5 + 0.1 is the
    // leaf's 0.6.
    contributions->row(feature) += (frequencies(child) - frequencies(parent)).transpose();
  }
}

// The prediction is the mean of leaf frequencies and can differ from the vote share of predict:
// leaves with class 1 shares 0.6, 0.6 and 0.1 that vote 1, 1 and 0 give 0.43 here and 0.67 there.
void RFModelExplainer::predictAndExplain(const std::vector<double>& features,
                                         Eigen::Array2d* prediction,
                                         Eigen::Array2d* bias,
                                         Contributions* contributions,
                                         SplitStats* split_stats) const {
  const Eigen::Index rows = static_cast<Eigen::Index>(features.size());
  Eigen::Array2d prediction_sum = Eigen::Array2d::Zero();
  Eigen::Array2d bias_sum = Eigen::Array2d::Zero();
  Contributions contribution_sum = Contributions::Zero(rows, 2);
  for (int i = 0; i < ntrees(); ++i) {
    Eigen::Array2d tree_prediction, tree_bias;
    Contributions tree_contributions = Contributions::Zero(rows, 2);
    predictAndExplainTree(features, i, &tree_prediction, &tree_bias, &tree_contributions,
                          split_stats);
    prediction_sum += tree_prediction;
    bias_sum += tree_bias;
    contribution_sum += tree_contributions;
  }
  const double trees = static_cast<double>(ntrees());
  *prediction = prediction_sum / trees;
  *bias = bias_sum / trees;
  *contributions = contribution_sum / trees;
}

}  // namespace ritmova::zq

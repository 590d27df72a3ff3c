// RFModelExplainer: the form in which the analysis holds every random forest. Besides the vote
// share it explains one prediction from the per-node class counts: each tree's leaf frequencies
// split into the root's frequencies (the bias) and one contribution per feature along the path,
// averaged over the forest, so that prediction = bias + the sum of the contributions per class.
// Every threshold passed on a path is recorded in the caller's SplitStats. Explaining a tree
// without class counts is a FATAL line; callers check hasClassCounts() first.
#pragma once

#include <Eigen/Core>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "pulsor-ai/rf-model/RFModel.h"

namespace ritmova::zq {

class RFModelExplainer : public RFModel {
 public:
  using Contributions = Eigen::Array<double, Eigen::Dynamic, 2>;

  RFModelExplainer(int n_features, const std::vector<DecisionTree>& trees);
  explicit RFModelExplainer(const std::string& path);

  // Every tree carries class counts (so predictAndExplain may be asked).
  bool hasClassCounts() const;

  void predictAndExplain(const std::vector<double>& features,
                         Eigen::Array2d* prediction,
                         Eigen::Array2d* bias,
                         Contributions* contributions,
                         SplitStats* split_stats) const;
  void predictAndExplainTree(const std::vector<double>& features,
                             int tree_index,
                             Eigen::Array2d* prediction,
                             Eigen::Array2d* bias,
                             Contributions* contributions,
                             SplitStats* split_stats) const;
  // Adds the root-first path of every leaf below the path's last node (the first stored stays).
  void getTreePaths(std::vector<int> path,
                    const DecisionTree& tree,
                    std::unordered_map<int, std::vector<int>>* path_map) const;
};

// Indices 0 … n − 1 ordered by ascending value of the column (equal values in no fixed order).
template <typename Column>
std::vector<int> argsort(const Column& column) {
  std::vector<int> order(static_cast<size_t>(column.size()));
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&column](int a, int b) { return column(a) < column(b); });
  return order;
}

}  // namespace ritmova::zq

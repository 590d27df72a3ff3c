// RFModel: a random forest over a fixed number of numeric features and two classes, answering the
// share of trees whose leaf votes for class 1 (hard votes). Its trees come from constant tables
// built into the library or from a random-forest model file:
//
//   int32 features, int32 T (trees), int32 M (node slots per tree), int32 n(t)[T],
//   then tables of T rows of M slots: int32 status (-1 leaf, 1 split), int32 split feature
//   (1-based), int32[2] children (1-based), int32 class (1-based), float32 threshold and,
//   optionally, int32[2] class counts; all little-endian. The size tells whether the counts are
//   there: 12 + 4T + 24TM bytes without, 12 + 4T + 32TM with them.
//
// A file that cannot be opened, is shorter than its header, has negative counts or holds a tree
// that breaks the tree's invariants (children after their parent and inside the tree, features
// within the count, leaf classes 1 or 2, node counts within 1..M) leaves RF_OPEN_FAILED and no
// trees; a file of any other size is a FATAL line. After construction the model is read-only.
//
// SplitStats: the split thresholds an explanation passes, per feature, with their minimum,
// maximum and median.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "pulsor-ai/rf-model/DecisionTree.h"

namespace ritmova::zq {

class RFModel {
 public:
  enum Status : int32_t { RF_NORMAL = 0, RF_OPEN_FAILED = 1 };

  RFModel();
  explicit RFModel(const std::string& path);
  RFModel(int n_features, std::vector<DecisionTree> trees);
  virtual ~RFModel();
  RFModel(const RFModel&) = delete;
  RFModel& operator=(const RFModel&) = delete;

  void readFile();
  void parseFile();

  int getStatus() const { return status_; }
  int n_features() const { return n_features_; }
  int n_classes() const { return n_classes_; }
  // Votes for class 1 / all votes; a FATAL line when x's length is not the feature count.
  double predict(const std::vector<double>& x) const;
  std::vector<int> predictForest(const std::vector<double>& x) const;
  int ntrees() const { return static_cast<int>(trees_.size()); }
  const DecisionTree& getTree(int index) const { return trees_[static_cast<size_t>(index)]; }

 private:
  bool buildTrees(const char* data, int64_t t_count, int64_t m_slots, bool with_counts);

  std::string path_;
  std::unique_ptr<char[]> file_data_;
  int64_t file_size_ = 0;
  int32_t status_ = RF_NORMAL;
  int32_t n_features_ = 0;
  int32_t n_classes_ = 2;
  std::vector<DecisionTree> trees_;
};

class SplitStats {
 public:
  void insert(int feature, double threshold);
  std::vector<double> getSplits(int feature) const;
  // 0, 0, 0 when no threshold was recorded; the median of an even count is the mean of the two
  // middle values. Each pointer must not be null (a FATAL line otherwise).
  void computeStatsForFeature(int feature, double* min, double* max, double* median) const;

 private:
  std::unordered_multimap<int, double> splits_;
};

}  // namespace ritmova::zq

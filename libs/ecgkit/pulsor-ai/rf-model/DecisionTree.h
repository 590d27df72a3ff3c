// DecisionTree: one classification tree of the analysis's random forests, held as flat parallel
// node arrays (node kind, split feature, two children, class, threshold and, optionally, the
// class counts of each node). Node numbers are 0-based in every operation; the numbers stored in
// the arrays (children, features, classes) are 1-based with 0 meaning "none".
//
// A referring tree points into constant tables that outlive it and frees nothing; an owning tree
// allocates its own copies and frees them. A tree never changes after construction, so its
// queries may run on several threads at once. A split compares the feature (double) with the
// float threshold widened to double: above goes right, anything else goes left, a value that is
// not a number included. The tree trusts its arrays: children after their parent and inside
// the tree, features within the vector, classes 1 or 2 (the model-file reader checks them).
#pragma once

#include <cstdint>
#include <vector>

namespace ritmova::zq {

class DecisionTree {
 public:
  DecisionTree(int n_nodes,
               const uint8_t* status,
               const uint8_t* best_var,
               const uint16_t* tree_map,
               const uint8_t* node_class,
               const float* x_best_split);
  DecisionTree(int n_nodes,
               const uint8_t* status,
               const uint8_t* best_var,
               const uint16_t* tree_map,
               const uint8_t* node_class,
               const float* x_best_split,
               const uint16_t* predict_values);
  // Owning forms: n_nodes is the length of status; best_var, node_class and x_best_split must be
  // as long, tree_map and predict_values twice as long (a FATAL line otherwise).
  DecisionTree(const std::vector<uint8_t>& status,
               const std::vector<uint8_t>& best_var,
               const std::vector<uint16_t>& tree_map,
               const std::vector<uint8_t>& node_class,
               const std::vector<float>& x_best_split);
  DecisionTree(const std::vector<uint8_t>& status,
               const std::vector<uint8_t>& best_var,
               const std::vector<uint16_t>& tree_map,
               const std::vector<uint8_t>& node_class,
               const std::vector<float>& x_best_split,
               const std::vector<uint16_t>& predict_values);
  DecisionTree(const DecisionTree& other);
  DecisionTree(DecisionTree&& other) noexcept;
  DecisionTree& operator=(const DecisionTree&) = delete;
  DecisionTree& operator=(DecisionTree&&) = delete;
  ~DecisionTree();

  // The 0-based class of the leaf x reaches; -1 for a tree without nodes.
  int predict(const std::vector<double>& x) const;
  // The 0-based number of the leaf x reaches; -1 for a tree without nodes.
  int predictLeaf(const std::vector<double>& x) const;

  int n_nodes() const { return n_nodes_; }
  bool owns_arrays() const { return owns_arrays_; }
  bool is_leaf(int i) const { return status_[i] == 1; }
  int feature_index(int i) const { return static_cast<int>(best_var_[i]) - 1; }
  int left(int i) const { return static_cast<int>(tree_map_[2 * i]) - 1; }
  int right(int i) const { return static_cast<int>(tree_map_[2 * i + 1]) - 1; }
  float best_split(int i) const { return x_best_split_[i]; }
  int node_class(int i) const { return node_class_[i]; }
  bool has_predict_values() const { return predict_values_ != nullptr; }
  // 2 × n_nodes entries (class 0 count, class 1 count per node), or null.
  const uint16_t* predict_values() const { return predict_values_; }

 private:
  void copyArrays(const uint8_t* status,
                  const uint8_t* best_var,
                  const uint16_t* tree_map,
                  const uint8_t* node_class,
                  const float* x_best_split,
                  const uint16_t* predict_values);

  int n_nodes_ = 0;
  bool owns_arrays_ = false;
  const uint8_t* status_ = nullptr;
  const uint8_t* best_var_ = nullptr;
  const uint16_t* tree_map_ = nullptr;
  const uint8_t* node_class_ = nullptr;
  const float* x_best_split_ = nullptr;
  const uint16_t* predict_values_ = nullptr;
};

}  // namespace ritmova::zq

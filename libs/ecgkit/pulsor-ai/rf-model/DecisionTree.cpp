/*
 * Stores a tree as parallel arrays and walks it from node 0 to a leaf. The constructors either
 * keep the caller's pointers or duplicate the data through copyArrays, and owns_arrays_ records
 * which, deciding how copying and destruction behave. predict maps the leaf found by predictLeaf
 * to its class.
 */
#include "pulsor-ai/rf-model/DecisionTree.h"

#include <algorithm>

#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

namespace decision_tree_detail {
// Returns a new array that the caller must release with delete[].
template <typename T>
T* copyOf(const T* source, size_t count) {
  T* out = new T[count];
  std::copy(source, source + count, out);
  return out;
}
}  // namespace decision_tree_detail

DecisionTree::DecisionTree(int n_nodes,
                           const uint8_t* status,
                           const uint8_t* best_var,
                           const uint16_t* tree_map,
                           const uint8_t* node_class,
                           const float* x_best_split)
    : DecisionTree(n_nodes, status, best_var, tree_map, node_class, x_best_split, nullptr) {}

// Keeps the pointers as given, so the arrays must outlive this tree and its copies. Lengths cannot
// be checked here: tree_map, and predict_values if not null, need 2 × n_nodes entries, the others
// n_nodes.
DecisionTree::DecisionTree(int n_nodes,
                           const uint8_t* status,
                           const uint8_t* best_var,
                           const uint16_t* tree_map,
                           const uint8_t* node_class,
                           const float* x_best_split,
                           const uint16_t* predict_values)
    : n_nodes_(n_nodes),
      owns_arrays_(false),
      status_(status),
      best_var_(best_var),
      tree_map_(tree_map),
      node_class_(node_class),
      x_best_split_(x_best_split),
      predict_values_(predict_values) {}

DecisionTree::DecisionTree(const std::vector<uint8_t>& status,
                           const std::vector<uint8_t>& best_var,
                           const std::vector<uint16_t>& tree_map,
                           const std::vector<uint8_t>& node_class,
                           const std::vector<float>& x_best_split)
    : n_nodes_(static_cast<int>(status.size())), owns_arrays_(true) {
  const size_t n = status.size();
  // The lengths are checked before copying because copyArrays takes bare pointers and reads n or
  // 2n entries from each.
  ZQ_CHECK(best_var.size() == n && node_class.size() == n && x_best_split.size() == n &&
           tree_map.size() == 2 * n);
  copyArrays(status.data(), best_var.data(), tree_map.data(), node_class.data(),
             x_best_split.data(), nullptr);
}

DecisionTree::DecisionTree(const std::vector<uint8_t>& status,
                           const std::vector<uint8_t>& best_var,
                           const std::vector<uint16_t>& tree_map,
                           const std::vector<uint8_t>& node_class,
                           const std::vector<float>& x_best_split,
                           const std::vector<uint16_t>& predict_values)
    : n_nodes_(static_cast<int>(status.size())), owns_arrays_(true) {
  const size_t n = status.size();
  ZQ_CHECK(best_var.size() == n && node_class.size() == n && x_best_split.size() == n &&
           tree_map.size() == 2 * n && predict_values.size() == 2 * n);
  copyArrays(status.data(), best_var.data(), tree_map.data(), node_class.data(),
             x_best_split.data(), predict_values.data());
}

DecisionTree::DecisionTree(const DecisionTree& other)
    : n_nodes_(other.n_nodes_), owns_arrays_(other.owns_arrays_) {
  // A copy of a referring tree shares the same tables, which costs a few pointers however many
  // nodes there are. An owning tree needs its own arrays, since two owners would free the same
  // memory twice.
  if (!owns_arrays_) {
    status_ = other.status_;
    best_var_ = other.best_var_;
    tree_map_ = other.tree_map_;
    node_class_ = other.node_class_;
    x_best_split_ = other.x_best_split_;
    predict_values_ = other.predict_values_;
    return;
  }
  copyArrays(other.status_, other.best_var_, other.tree_map_, other.node_class_,
             other.x_best_split_, other.predict_values_);
}

// Takes over the arrays without allocating, which lets a vector of trees grow by moving them, as
// the move is noexcept.
DecisionTree::DecisionTree(DecisionTree&& other) noexcept
    : n_nodes_(other.n_nodes_),
      owns_arrays_(other.owns_arrays_),
      status_(other.status_),
      best_var_(other.best_var_),
      tree_map_(other.tree_map_),
      node_class_(other.node_class_),
      x_best_split_(other.x_best_split_),
      predict_values_(other.predict_values_) {
  // The source ends up as an empty, non-owning tree: its destructor frees nothing and its predict
  // returns −1.
  other.n_nodes_ = 0;
  other.owns_arrays_ = false;
  other.status_ = nullptr;
  other.best_var_ = nullptr;
  other.tree_map_ = nullptr;
  other.node_class_ = nullptr;
  other.x_best_split_ = nullptr;
  other.predict_values_ = nullptr;
}

DecisionTree::~DecisionTree() {
  if (!owns_arrays_)
    return;
  delete[] status_;
  delete[] best_var_;
  delete[] tree_map_;
  delete[] node_class_;
  delete[] x_best_split_;
  // Null for a tree without class counts, which delete[] accepts.
  delete[] predict_values_;
}

// Relies on n_nodes_ being set already, as the constructors do in their initialiser lists. It
// overwrites the pointers without freeing earlier ones, so it suits construction only.
void DecisionTree::copyArrays(const uint8_t* status,
                              const uint8_t* best_var,
                              const uint16_t* tree_map,
                              const uint8_t* node_class,
                              const float* x_best_split,
                              const uint16_t* predict_values) {
  using decision_tree_detail::copyOf;
  const size_t n = static_cast<size_t>(n_nodes_);
  status_ = copyOf(status, n);
  best_var_ = copyOf(best_var, n);
  tree_map_ = copyOf(tree_map, 2 * n);
  node_class_ = copyOf(node_class, n);
  x_best_split_ = copyOf(x_best_split, n);
  predict_values_ = predict_values != nullptr ? copyOf(predict_values, 2 * n) : nullptr;
}

int DecisionTree::predictLeaf(const std::vector<double>& x) const {
  if (n_nodes_ <= 0)
    return -1;
  int node = 0;
  // Status 1 marks a leaf. The walk ends because children are numbered after their parent, so node
  // grows with each step.
  while (status_[node] != 1) {
    // Stored numbers are 1-based. At node 0 with best_var 3, threshold 0.5 and children 2 and 3,
    // the test reads x[2]: 0.7 leads to node 2, while exactly 0.5 leads to node 1.
    const double value = x[best_var_[node] - 1];
    // Comparing in double keeps the full precision of the feature. The float nearest 0.1 widens to
    // slightly more than 0.1, so a double 0.1 goes left.
    const double threshold = static_cast<double>(x_best_split_[node]);
    // Only a value above the threshold goes right: one that is not a number goes left.
    node = value > threshold ? tree_map_[2 * node + 1] - 1 : tree_map_[2 * node] - 1;
  }
  return node;
}

int DecisionTree::predict(const std::vector<double>& x) const {
  const int leaf = predictLeaf(x);
  // Stored classes start at 1, so a leaf of class 2 returns 1. The −1 of an empty tree is passed
  // on before node_class_ is read.
  return leaf < 0 ? -1 : static_cast<int>(node_class_[leaf]) - 1;
}

}  // namespace ritmova::zq

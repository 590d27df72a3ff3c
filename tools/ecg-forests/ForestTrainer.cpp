/*
 * Grows random forests of two-class decision trees and lays them out as model file bytes.
 * trainForest shares the trees among threads; growTree builds each from a bootstrap sample, asking
 * bestSplitOn for the split with the lowest Gini impurity, and depthFirst renumbers the nodes
 * where the options want it. A tree is a set of parallel arrays indexed by node, with node 0 as
 * the root and -1 for no child. Training and voteShare must send a row the same way: right when
 * its value is above the threshold, otherwise left, which includes values that are not numbers.
 */
#include "ForestTrainer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <numeric>
#include <thread>

#include "sim/ecg/SeededRandom.h"

namespace ecg_forests {

namespace {

// The best split found so far at one node, carried from feature to feature so that a later one
// must beat it. The impurity starts as the node's own and afterwards is the weighted mean of the
// two children.
struct Split {
  int feature = -1;
  float threshold = 0.0f;
  double impurity = 0.0;
};

// Runs from 0 for a pure node to 0.5 for an even mix; counts of 3 and 1 give 1 - 0.5625 - 0.0625 =
// 0.375. An empty side counts as pure, which avoids dividing by zero.
double gini(double c0, double c1) {
  const double n = c0 + c1;
  if (n <= 0.0)
    return 0.0;
  const double p0 = c0 / n;
  const double p1 = c1 / n;
  return 1.0 - p0 * p0 - p1 * p1;
}

// The float that sends every value ≤ below left and every value ≥ above right, when one exists
// (below −∞: the float just under above, which sends only the values that are not numbers left).
bool thresholdBetween(double below, double above, float* threshold) {
  if (std::isinf(below) && below < 0.0) {
    const float under = std::nextafter(static_cast<float>(above), -INFINITY);
    // Rounding to float may land above the value: 0.1 becomes about 0.1000000015, which would send
    // 0.1 itself left. The next float down, about 0.099999994, is then taken.
    const float candidates[] = {static_cast<float>(above), under, std::nextafter(under, -INFINITY)};
    for (float t : candidates) {
      if (static_cast<double>(t) < above) {
        *threshold = t;
        return true;
      }
    }
    return false;
  }
  // With an infinite upper value the midpoint would be infinite too, so the lower value serves as
  // the threshold; it still goes left, because only larger values go right.
  const float mid = std::isinf(above) ? static_cast<float>(below)
                                      : static_cast<float>(below + (above - below) / 2.0);
  // The midpoint comes first; its neighbours and the lower value follow in case rounding pushed it
  // out of a narrow gap.
  const float candidates[] = {mid, std::nextafter(mid, INFINITY), std::nextafter(mid, -INFINITY),
                              static_cast<float>(below),
                              std::nextafter(static_cast<float>(below), INFINITY)};
  for (float t : candidates) {
    if (static_cast<double>(t) >= below && static_cast<double>(t) < above) {
      *threshold = t;
      return true;
    }
  }
  // Two doubles can lie so close that no float fits between them, such as 1 + 1e-9 and 1 + 2e-9.
  // The caller then passes over this split.
  return false;
}

// Best split of the samples on one feature; values that are not numbers always go left, as the
// analysis's tree walk sends them (only a value above the threshold goes right).
bool bestSplitOn(const FeatureRows& rows,
                 const std::vector<int>& labels,
                 const std::vector<int>& samples,
                 int feature,
                 Split* best) {
  std::vector<std::pair<double, int>> values;
  double nan0 = 0.0, nan1 = 0.0;
  for (int s : samples) {
    const double v = rows[s][feature];
    if (std::isnan(v))
      (labels[s] == 1 ? nan1 : nan0) += 1.0;
    else
      values.emplace_back(v, labels[s]);
  }
  // Sorting lets one pass with running counts test each cut. For values 1, 2, 3, 4 with labels 0,
  // 0, 1, 1 the cut after 2 gives impurity 0 and threshold 2.5.
  std::sort(values.begin(), values.end());
  double total0 = nan0, total1 = nan1;
  for (const auto& [v, y] : values)
    (y == 1 ? total1 : total0) += 1.0;
  const double n = total0 + total1;
  double left0 = nan0, left1 = nan1;
  bool found = false;
  // Candidate k sends the values that are not numbers and the k smallest numbers left; k = 0
  // (only those that are not numbers left) counts when there are any.
  const size_t first = nan0 + nan1 > 0.0 ? 0 : 1;
  // The loop stops before all numbers have gone left, so at least one stays on the right.
  for (size_t k = first; k < values.size(); ++k) {
    // The count is updated before the check for equal values, so skipped ties are still counted.
    // In 1, 2, 2, 5 only the cuts after 1 and after the second 2 are tested.
    if (k > 0) {
      (values[k - 1].second == 1 ? left1 : left0) += 1.0;
      if (values[k].first == values[k - 1].first)
        continue;
    }
    const double nl = left0 + left1;
    const double nr = n - nl;
    const double impurity =
        (nl * gini(left0, left1) + nr * gini(total0 - left0, total1 - left1)) / n;
    // A gain within rounding error does not count, so among equal splits the first one found
    // stays.
    if (!(impurity < best->impurity - 1e-12))
      continue;
    float threshold = 0.0f;
    const double below = k == 0 ? -INFINITY : values[k - 1].first;
    if (!thresholdBetween(below, values[k].first, &threshold))
      continue;
    best->feature = feature;
    best->threshold = threshold;
    best->impurity = impurity;
    found = true;
  }
  return found;
}

struct Grown {
  int parent_slot;
  std::vector<int> samples;
};

// Grows one tree level by level. The rows must not be empty. All random draws come from `random`
// in a fixed order; changing the number or order of draws changes the trees that a seed gives.
TrainedTree growTree(const FeatureRows& rows,
                     const std::vector<int>& labels,
                     const ForestOptions& options,
                     sim::ecg::SeededRandom& random) {
  const int n = static_cast<int>(rows.size());
  const int p = static_cast<int>(rows.front().size());
  // The usual square root rule: 3 features tried per node out of 9, 7 out of 51.
  const int tries = std::max(1, static_cast<int>(std::floor(std::sqrt(static_cast<double>(p)))));
  // As many draws as rows, with replacement: a row may appear several times and then counts
  // several times, or not at all.
  std::vector<int> bootstrap(static_cast<size_t>(n));
  for (int& s : bootstrap)
    s = static_cast<int>(random.next() % static_cast<uint64_t>(n));

  TrainedTree tree;
  std::deque<std::vector<int>> queue;  // samples of each node, in node order
  // Every node starts as a leaf with its majority class, a tie going to 0, and becomes an inner
  // node only once a split is accepted. Adding to tree and queue together keeps the queue in node
  // order.
  const auto addNode = [&tree](std::vector<int> samples, const std::vector<int>& labels_,
                               std::deque<std::vector<int>>& q) {
    int c0 = 0, c1 = 0;
    for (int s : samples)
      (labels_[s] == 1 ? c1 : c0)++;
    tree.leaf.push_back(true);
    tree.feature.push_back(-1);
    tree.left.push_back(-1);
    tree.right.push_back(-1);
    tree.cls.push_back(c1 > c0 ? 1 : 0);
    tree.threshold.push_back(0.0f);
    tree.count0.push_back(c0);
    tree.count1.push_back(c1);
    q.push_back(std::move(samples));
  };
  addNode(bootstrap, labels, queue);
  // The size is read again each round because the loop itself adds nodes; it ends when no node is
  // left to split.
  for (size_t node = 0; node < tree.leaf.size(); ++node) {
    // Taken off the queue before any `continue`, or the later nodes would get the wrong samples.
    std::vector<int> samples = std::move(queue.front());
    queue.pop_front();
    const int c0 = tree.count0[node], c1 = tree.count1[node];
    // A split adds two nodes, so both must fit: with a limit of 215 a tree of 213 nodes may still
    // split, one of 215 may not.
    if (c0 == 0 || c1 == 0 || c0 + c1 < options.minSamplesSplit ||
        static_cast<int>(tree.leaf.size()) + 2 > options.maxNodes)
      continue;
    std::vector<int> order(static_cast<size_t>(p));
    std::iota(order.begin(), order.end(), 0);
    // Shuffles the feature numbers, so that the first `tries` of them are a random choice without
    // repeats.
    for (int i = p - 1; i > 0; --i)
      std::swap(order[i], order[random.next() % static_cast<uint64_t>(i + 1)]);
    Split best;
    best.impurity = gini(c0, c1);
    bool found = false;
    // Goes on past `tries` as long as no feature has improved the node, so a node becomes a leaf
    // for want of a split only after all features were tried.
    for (int k = 0; k < p && (k < tries || !found); ++k) {
      if (bestSplitOn(rows, labels, samples, order[k], &best))
        found = true;
    }
    if (!found)
      continue;
    std::vector<int> left, right;
    for (int s : samples)
      (rows[s][best.feature] > static_cast<double>(best.threshold) ? right : left).push_back(s);
    if (left.empty() || right.empty())
      continue;
    tree.leaf[node] = false;
    tree.feature[node] = best.feature;
    tree.threshold[node] = best.threshold;
    tree.cls[node] = 0;
    // Each child's number is the current size, read just before the child is added. Children
    // therefore always have higher numbers than their parent.
    tree.left[node] = static_cast<int>(tree.leaf.size());
    addNode(std::move(left), labels, queue);
    tree.right[node] = static_cast<int>(tree.leaf.size());
    addNode(std::move(right), labels, queue);
  }
  return tree;
}

// Renumbers the nodes so that each left subtree directly follows its parent; the predictions stay
// the same. If the root has children 1 and 2, and node 1 has 3 and 4, the new order is 0, 1, 3, 4,
// 2.
TrainedTree depthFirst(const TrainedTree& tree) {
  std::vector<int> order;
  std::vector<int> stack = {0};
  while (!stack.empty()) {
    const int node = stack.back();
    stack.pop_back();
    order.push_back(node);
    if (!tree.leaf[node]) {
      // The right child is pushed first so that the left one is taken off first.
      stack.push_back(tree.right[node]);
      stack.push_back(tree.left[node]);
    }
  }
  // Maps old numbers to new ones, to translate the child links; old node 2 of the example becomes
  // 4.
  std::vector<int> position(order.size());
  for (size_t i = 0; i < order.size(); ++i)
    position[order[i]] = static_cast<int>(i);
  TrainedTree out;
  for (int node : order) {
    out.leaf.push_back(tree.leaf[node]);
    out.feature.push_back(tree.feature[node]);
    out.left.push_back(tree.leaf[node] ? -1 : position[tree.left[node]]);
    out.right.push_back(tree.leaf[node] ? -1 : position[tree.right[node]]);
    out.cls.push_back(tree.cls[node]);
    out.threshold.push_back(tree.threshold[node]);
    out.count0.push_back(tree.count0[node]);
    out.count1.push_back(tree.count1[node]);
  }
  return out;
}

// Appends the value's bytes as they lie in memory, so the file has the byte order of the machine
// that writes it.
template <typename T>
void put(std::vector<char>& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

}  // namespace

std::vector<TrainedTree> trainForest(const FeatureRows& rows,
                                     const std::vector<int>& labels,
                                     const ForestOptions& options) {
  // Each tree draws from its own stream, so the trees can grow on several threads and still come
  // out the same.
  std::vector<TrainedTree> forest(static_cast<size_t>(options.trees));
  const int threads = std::max(1, options.threads);
  const auto work = [&](int first) {
    // Worker `first` takes every `threads`-th tree: with 3 threads, worker 1 grows trees 1, 4, 7
    // and so on. Each tree has its own place in the presized vector, so no lock is needed.
    for (int t = first; t < options.trees; t += threads) {
      sim::ecg::SeededRandom random(options.seed, 0x666f72657374ull + static_cast<uint64_t>(t));
      TrainedTree tree = growTree(rows, labels, options, random);
      forest[static_cast<size_t>(t)] = options.depthFirst ? depthFirst(tree) : std::move(tree);
    }
  };
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i)
    pool.emplace_back(work, i);
  // The workers use local variables by reference, so all must finish before the function returns.
  for (std::thread& thread : pool)
    thread.join();
  return forest;
}

// Each tree casts one whole vote with its leaf's class, whatever the counts in the leaf; 600 of
// 1000 trees for class 1 give 0.6. The forest must not be empty.
double voteShare(const std::vector<TrainedTree>& forest, const std::vector<double>& x) {
  double ones = 0.0;
  for (const TrainedTree& tree : forest) {
    int node = 0;
    while (!tree.leaf[node])
      node = x[tree.feature[node]] > static_cast<double>(tree.threshold[node]) ? tree.right[node]
                                                                               : tree.left[node];
    ones += tree.cls[node];
  }
  return ones / static_cast<double>(forest.size());
}

// Writes a header, then one block per property, each holding all trees in turn. Every tree fills
// as many slots as the largest one needs: with trees of 5 and 3 nodes, the second gets 2 slots of
// zeros. The real node counts in the header tell the two apart.
std::vector<char> modelFileBytes(const std::vector<TrainedTree>& forest,
                                 int features,
                                 bool withCounts) {
  const int trees = static_cast<int>(forest.size());
  int slots = 0;
  for (const TrainedTree& tree : forest)
    slots = std::max(slots, static_cast<int>(tree.leaf.size()));
  std::vector<char> out;
  put<int32_t>(out, features);
  put<int32_t>(out, trees);
  put<int32_t>(out, slots);
  for (const TrainedTree& tree : forest)
    put<int32_t>(out, static_cast<int32_t>(tree.leaf.size()));
  const auto section = [&](auto&& value) {
    for (const TrainedTree& tree : forest) {
      for (int i = 0; i < slots; ++i)
        value(tree, i, i < static_cast<int>(tree.leaf.size()));
    }
  };
  // The node's state: -1 for a leaf, 1 for an inner node, 0 for an unused slot.
  section([&](const TrainedTree& t, int i, bool used) {
    put<int32_t>(out, used ? (t.leaf[i] ? -1 : 1) : 0);
  });
  section([&](const TrainedTree& t, int i, bool used) {
    put<int32_t>(out, used && !t.leaf[i] ? t.feature[i] + 1 : 0);
  });
  // Child numbers are one-based and written in pairs, left then right; 0 means no child.
  section([&](const TrainedTree& t, int i, bool used) {
    put<int32_t>(out, used && !t.leaf[i] ? t.left[i] + 1 : 0);
    put<int32_t>(out, used && !t.leaf[i] ? t.right[i] + 1 : 0);
  });
  section([&](const TrainedTree& t, int i, bool used) {
    put<int32_t>(out, used && t.leaf[i] ? t.cls[i] + 1 : 0);
  });
  section([&](const TrainedTree& t, int i, bool used) {
    put<float>(out, used && !t.leaf[i] ? t.threshold[i] : 0.0f);
  });
  // The counts come last, so the blocks before them have the same layout with or without them.
  if (withCounts) {
    section([&](const TrainedTree& t, int i, bool used) {
      put<int32_t>(out, used ? t.count0[i] : 0);
      put<int32_t>(out, used ? t.count1[i] : 0);
    });
  }
  return out;
}

}  // namespace ecg_forests

/*
 * Loads a random forest from a binary file, classifies feature vectors by counting tree votes, and
 * summarises recorded split thresholds. The path constructor runs readFile and then parseFile,
 * which share the raw bytes, their length and the status through members; parseFile checks the
 * size and hands the bytes to buildTrees, which fills the tree vector. predict checks the feature
 * count before predictForest asks each tree for its class. SplitStats stands apart from loading
 * and voting: it gathers thresholds and sorts them only when statistics are asked for.
 */
#include "pulsor-ai/rf-model/RFModel.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

namespace rf_model_file {
// memcpy reads from an offset of any alignment. The caller must make sure that four bytes follow
// the offset, as nothing is checked here.
int32_t int32At(const char* data, int64_t offset) {
  uint32_t raw = 0;
  std::memcpy(&raw, data + offset, 4);  // little-endian host
  return static_cast<int32_t>(raw);
}
float floatAt(const char* data, int64_t offset) {
  float value = 0.0f;
  std::memcpy(&value, data + offset, 4);
  return value;
}
}  // namespace rf_model_file

RFModel::RFModel() = default;

RFModel::RFModel(const std::string& path) : path_(path) {
  readFile();
  parseFile();
}

RFModel::RFModel(int n_features, std::vector<DecisionTree> trees)
    : n_features_(n_features), trees_(std::move(trees)) {}

RFModel::~RFModel() = default;

void RFModel::readFile() {
  std::ifstream file(path_, std::ios::binary | std::ios::ate);
  if (!file) {
    status_ = RF_OPEN_FAILED;
    return;
  }
  // The file was opened at its end, so this position is its length. A failed tellg gives -1, which
  // counts as 0 bytes and is then refused by parseFile as shorter than the 12-byte header.
  const std::streamoff end = file.tellg();
  file_size_ = end < 0 ? 0 : static_cast<int64_t>(end);
  file_data_ = std::make_unique<char[]>(static_cast<size_t>(file_size_) + 1);
  file.seekg(0);
  file.read(file_data_.get(), file_size_);
  if (file.gcount() != file_size_)
    status_ = RF_OPEN_FAILED;
}

void RFModel::parseFile() {
  if (status_ == RF_OPEN_FAILED) {
    file_data_.reset();
    return;
  }
  using rf_model_file::int32At;
  const char* data = file_data_.get();
  if (data == nullptr || file_size_ < 12) {
    status_ = RF_OPEN_FAILED;
    file_data_.reset();
    return;
  }
  const int32_t features = int32At(data, 0);
  const int32_t t_count = int32At(data, 4);
  const int32_t m_slots = int32At(data, 8);
  n_features_ = features;
  if (features < 0 || t_count < 0 || m_slots < 0) {
    status_ = RF_OPEN_FAILED;
    file_data_.reset();
    return;
  }
  // At most 2^31 · 2^31 · 32 + 2^33: exact in unsigned 128 bits.
  const unsigned __int128 t = static_cast<uint32_t>(t_count);
  const unsigned __int128 m = static_cast<uint32_t>(m_slots);
  // The exact size is the only sign of class counts. With T = 2 and M = 3 it is 12 + 8 + 144 = 164
  // bytes without them and 12 + 8 + 192 = 212 with them.
  const unsigned __int128 plain = 12 + 4 * t + 24 * t * m;
  const unsigned __int128 counted = 12 + 4 * t + 32 * t * m;
  const unsigned __int128 size = static_cast<uint64_t>(file_size_);
  if (size != plain && size != counted) {
    Log(FATAL).stream() << "RFmodel::parseFile:  file size is not correct! Please check the RF "
                           "model.";
    return;
  }
  // When T or M is 0 both sizes are equal, and the file is then taken as one without counts.
  if (!buildTrees(data, t_count, m_slots, size == counted && size != plain)) {
    // Trees built before the bad one are dropped, so a partial forest never votes.
    trees_.clear();
    status_ = RF_OPEN_FAILED;
  }
  file_data_.reset();
}

bool RFModel::buildTrees(const char* data, int64_t t_count, int64_t m_slots, bool with_counts) {
  using rf_model_file::floatAt;
  using rf_model_file::int32At;
  // Bytes of a table with one four-byte entry per slot; children and counts take two entries. With
  // T = 2 and M = 3 this is 24, and the tables start at 20, 44, 68, 116, 140 and 164, the last
  // being the file size without counts.
  const int64_t table = 4 * t_count * m_slots;
  const int64_t counts_at = 12;
  const int64_t status_at = 12 + 4 * t_count;
  const int64_t feature_at = status_at + table;
  const int64_t child_at = feature_at + table;
  const int64_t class_at = child_at + 2 * table;
  const int64_t threshold_at = class_at + table;
  const int64_t predict_at = threshold_at + table;
  trees_.reserve(static_cast<size_t>(t_count));
  for (int64_t tree = 0; tree < t_count; ++tree) {
    const int32_t n = int32At(data, counts_at + 4 * tree);
    // A tree needs a root, must fit its row of M slots, and may have no more nodes than a uint16
    // child number can name.
    if (n < 1 || n > m_slots || n > 65535)
      return false;
    std::vector<uint8_t> status(n), best_var(n), node_class(n);
    std::vector<uint16_t> tree_map(2 * static_cast<size_t>(n));
    std::vector<uint16_t> predict_values(with_counts ? 2 * static_cast<size_t>(n) : 0);
    std::vector<float> x_best_split(n);
    for (int32_t i = 0; i < n; ++i) {
      // Every tree occupies M slots however few nodes it has, so tree 1 with M = 3 starts at slot
      // 3; slots from n on are not read.
      const int64_t slot = tree * m_slots + i;
      const int32_t s = int32At(data, status_at + 4 * slot);
      const int32_t feature = int32At(data, feature_at + 4 * slot);
      const int32_t left = int32At(data, child_at + 8 * slot);
      const int32_t right = int32At(data, child_at + 8 * slot + 4);
      const int32_t cls = int32At(data, class_at + 4 * slot);
      // Maps the file's -1 (leaf) to 1 and its 1 (split) to 0.
      status[i] = static_cast<uint8_t>((1 - s) / 2);
      // A split's feature and children and a leaf's class are narrowed before the checks below,
      // which refuse the file if one of them did not fit.
      best_var[i] = static_cast<uint8_t>(feature);
      tree_map[2 * i] = static_cast<uint16_t>(left);
      tree_map[2 * i + 1] = static_cast<uint16_t>(right);
      node_class[i] = static_cast<uint8_t>(cls);
      x_best_split[i] = floatAt(data, threshold_at + 4 * slot);
      if (status[i] == 1) {
        if (cls < 1 || cls > n_classes_)
          return false;
      } else {
        // Children come after their parent and inside the tree, so every walk ends at a leaf.
        if (left <= i + 1 || left > n || right <= i + 1 || right > n)
          return false;
        if (feature < 1 || feature > n_features_ || feature > 255)
          return false;
      }
      if (with_counts) {
        const int32_t c0 = int32At(data, predict_at + 8 * slot);
        const int32_t c1 = int32At(data, predict_at + 8 * slot + 4);
        if (c0 < 0 || c1 < 0)
          return false;
        predict_values[2 * i] = static_cast<uint16_t>(c0);
        predict_values[2 * i + 1] = static_cast<uint16_t>(c1);
      }
    }
    if (with_counts)
      trees_.emplace_back(status, best_var, tree_map, node_class, x_best_split, predict_values);
    else
      trees_.emplace_back(status, best_var, tree_map, node_class, x_best_split);
  }
  return true;
}

std::vector<int> RFModel::predictForest(const std::vector<double>& x) const {
  std::vector<int> votes(static_cast<size_t>(n_classes_), 0);
  for (const DecisionTree& tree : trees_) {
    const int cls = tree.predict(x);
    // An answer outside the class range adds no vote, which keeps the index inside the vector.
    if (cls >= 0 && cls < n_classes_)
      ++votes[static_cast<size_t>(cls)];
  }
  return votes;
}

double RFModel::predict(const std::vector<double>& x) const {
  if (static_cast<int64_t>(x.size()) != n_features_) {
    Log(FATAL).stream() << "RFmodel::RFtesting: number of input features (" << x.size()
                        << ") must be equal to " << n_features_;
  }
  const std::vector<int> votes = predictForest(x);
  // With 30 votes for class 1 and 70 for class 0 the answer is 0.3.
  return static_cast<double>(votes[1]) /
         (static_cast<double>(votes[0]) + static_cast<double>(votes[1]));
}

void SplitStats::insert(int feature, double threshold) {
  splits_.emplace(feature, threshold);
}

// Repeated thresholds are kept, so one passed in several trees weighs that often in the median.
// The order of the result is not sorted.
std::vector<double> SplitStats::getSplits(int feature) const {
  std::vector<double> out;
  const auto range = splits_.equal_range(feature);
  for (auto it = range.first; it != range.second; ++it)
    out.push_back(it->second);
  return out;
}

void SplitStats::computeStatsForFeature(int feature,
                                        double* min,
                                        double* max,
                                        double* median) const {
  CheckNotNull("split_stats", 28, "'min' must be non-NULL.", min);
  CheckNotNull("split_stats", 29, "'max' must be non-NULL.", max);
  CheckNotNull("split_stats", 30, "'median' must be non-NULL.", median);
  std::vector<double> values = getSplits(feature);
  if (values.empty()) {
    *min = *max = *median = 0.0;
    return;
  }
  std::sort(values.begin(), values.end());
  // For thresholds 1, 2, 4, 9 the median is (2 + 4) / 2 = 3; for 1, 2, 4 it is 2.
  const size_t n = values.size();
  *min = values.front();
  *max = values.back();
  *median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace ritmova::zq

/*
 * Builds forests as views over constant blobs. A blob holds a header of 32-bit words and then one
 * array per node property, each covering the nodes of all trees back to back. The three builders
 * differ only in the blob they pass to forestFromTables.
 */
#include "pulsor-ai/rf-model/BuiltInForests.h"

#include <cstring>

#include "pulsor-ai/rf-model/ForestTables.h"
#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

namespace built_in_forests {

// Reads the 32-bit word at a word index, not a byte offset, in the machine's byte order; memcpy
// avoids any alignment demand.
uint32_t word(const unsigned char* blob, size_t index) {
  uint32_t value = 0;
  std::memcpy(&value, blob + 4 * index, 4);
  return value;
}

// Referring trees over one blob, in tree order.
std::unique_ptr<RFModelExplainer> forestFromTables(const unsigned char* blob) {
  ZQ_CHECK(word(blob, 0) == forest_tables::kMagic);
  const size_t trees = word(blob, 1);
  const int features = static_cast<int>(word(blob, 2));
  const bool counts = word(blob, 3) != 0;
  size_t total = 0;
  for (size_t t = 0; t < trees; ++t)
    total += word(blob, 4 + t);
  // The header is four words plus one node count per tree. Trees of 3 and 5 nodes give total = 8
  // and a 24-byte header: thresholds start at byte 24, children at 56, class counts, if present,
  // at 88, and the byte arrays at 120, or at 88 without counts.
  const unsigned char* at = blob + 4 * (4 + trees);
  const auto* thresholds = reinterpret_cast<const float*>(at);
  const auto* children = reinterpret_cast<const uint16_t*>(at + 4 * total);
  const uint16_t* class_counts =
      counts ? reinterpret_cast<const uint16_t*>(at + 8 * total) : nullptr;
  const unsigned char* bytes = at + (counts ? 12 : 8) * total;
  const uint8_t* status = bytes;
  const uint8_t* best_var = bytes + total;
  const uint8_t* node_class = bytes + 2 * total;

  std::vector<DecisionTree> list;
  list.reserve(trees);
  size_t offset = 0;
  for (size_t t = 0; t < trees; ++t) {
    const int n = static_cast<int>(word(blob, 4 + t));
    if (counts) {
      // Children and class counts hold two entries per node, hence the doubled offset. Child
      // numbers count from the start of their own tree, not of the blob.
      list.emplace_back(n, status + offset, best_var + offset, children + 2 * offset,
                        node_class + offset, thresholds + offset, class_counts + 2 * offset);
    } else {
      list.emplace_back(n, status + offset, best_var + offset, children + 2 * offset,
                        node_class + offset, thresholds + offset);
    }
    offset += static_cast<size_t>(n);
  }
  return std::make_unique<RFModelExplainer>(features, list);
}

}  // namespace built_in_forests

std::unique_ptr<RFModelExplainer> make_default_noise_model() {
  return built_in_forests::forestFromTables(forest_tables::noiseForest());
}

std::unique_ptr<RFModelExplainer> make_default_nsr_model() {
  return built_in_forests::forestFromTables(forest_tables::nsrForest());
}

std::unique_ptr<RFModelExplainer> make_nsr_saf_unclassified_simulated_v1() {
  return built_in_forests::forestFromTables(forest_tables::nsrSimulatedForest());
}

}  // namespace ritmova::zq

// The constant tables of the built-in forests, as the build lays them out from the model files
// of resources/ecg-forests (see forest-tables/ForestTablesTool.cpp): a header of four uint32
// (magic "EFT1", trees, features, 1 when class counts follow), the node count of each tree
// (uint32), then for all trees one after another: float thresholds, uint16 child pairs, uint16
// class-count pairs (when present), uint8 node kinds, uint8 split features, uint8 classes.
#pragma once

#include <cstdint>

namespace ritmova::zq::forest_tables {

inline constexpr uint32_t kMagic = 0x31544645;  // "EFT1"

const unsigned char* noiseForest();
const unsigned char* nsrForest();
const unsigned char* nsrSimulatedForest();

}  // namespace ritmova::zq::forest_tables

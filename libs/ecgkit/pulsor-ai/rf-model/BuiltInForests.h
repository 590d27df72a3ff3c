// The analysis's built-in random forests, compiled into the library as constant node tables so
// that a recording is classified without reading a file. Each builder wraps referring trees over
// the tables in a new explainer that the caller owns; building copies no node data.
//
// - make_default_noise_model: 1000 trees over the 9 noise features; class index 1 = noisy.
// - make_default_nsr_model: 1000 trees over the 51 rhythm features; class index 1 = normal sinus
//   rhythm.
// - make_nsr_saf_unclassified_simulated_v1: 400 trees over the 51 rhythm features with per-node
//   class counts, so its answers can be explained.
#pragma once

#include <memory>

#include "pulsor-ai/rf-model/RFModelExplainer.h"

namespace ritmova::zq {

std::unique_ptr<RFModelExplainer> make_default_noise_model();
std::unique_ptr<RFModelExplainer> make_default_nsr_model();
std::unique_ptr<RFModelExplainer> make_nsr_saf_unclassified_simulated_v1();

}  // namespace ritmova::zq

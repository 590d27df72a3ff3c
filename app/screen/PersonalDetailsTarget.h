// PersonalDetailsTarget: what the pairing screens set on the personal-details screen they push,
// which lives in a layer above them: the chosen model and the view type (the raw value of
// `InfoViewType`: initial 0, profile 1, pair 2).
#pragma once

#include <memory>

namespace vantaline {

class PairDeviceModel;

class PersonalDetailsTarget {
 public:
  virtual ~PersonalDetailsTarget() = default;
  virtual void setPairingTarget(std::shared_ptr<PairDeviceModel> model, int viewType) = 0;
};

}  // namespace vantaline

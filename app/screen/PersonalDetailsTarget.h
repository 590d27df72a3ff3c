// PersonalDetailsTarget: what the pairing screens set on the personal-details screen they push,
// which lives in a layer above them: the chosen model and the view type (the raw value of
// `InfoViewType`: initial 0, profile 1, pair 2), and for a flow that goes on after the details
// (the migrated devices' test), the pairing flow and the delegate told when the step is over.
#pragma once

#include <memory>

#include "screen/PairingViewType.h"

namespace vantaline {

class PairDeviceModel;

class PersonalDetailsViewDelegate {
 public:
  virtual ~PersonalDetailsViewDelegate() = default;
  // The step is over: the goals set after the personal details were saved.
  virtual void personalDetailsFinished() = 0;
};

class PersonalDetailsTarget {
 public:
  virtual ~PersonalDetailsTarget() = default;
  virtual void setPairingTarget(std::shared_ptr<PairDeviceModel> model, int viewType) = 0;
  virtual void setPairingFlow(PairingViewType pairingViewType,
                              std::weak_ptr<PersonalDetailsViewDelegate> delegate) = 0;
};

}  // namespace vantaline

// BloodPressureItem: a blood-pressure reading carried as an object, as the readings' accessory
// view posts it under "selectedItem" with "addNoteAction" and "deleteReadingAction".
#pragma once

#include <string>
#include <utility>

#include "platform/foundation/Object.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class BloodPressureItem : public platform::Object {
 public:
  explicit BloodPressureItem(BloodPressure value) : reading(std::move(value)) {}
  BloodPressure reading;
  std::string description() const override { return "<BloodPressureItem>"; }
};

}  // namespace vantaline

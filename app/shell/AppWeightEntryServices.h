// AppWeightEntryServices: the manual weight entry's write answered by the vital-data manager.
#pragma once

#include "vitals/weight/WeightEntryServices.h"

namespace vantaline {

class AppWeightEntryServices : public WeightEntryServices {
 public:
  bool makeRecord(const Weight& reading) override;
};

}  // namespace vantaline

// VitalDataQueryInterface: answers the newest valid reading of a vital, untyped (an empty
// std::any when there is none).
#pragma once

#include <any>

namespace vantaline {

class VitalDataQueryInterface {
 public:
  virtual ~VitalDataQueryInterface() = default;
  virtual std::any latestReading() = 0;
};

}  // namespace vantaline

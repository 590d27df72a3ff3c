// QMVHeightUnit: one height, in centimetres and in feet, inches and quarter inches (incp, 0 to
// 3). The unit conversions fill one side from the other and hand back the same object.
#pragma once

namespace velmo {

class QMVHeightUnit {
 public:
  QMVHeightUnit();

  float centiMeter = 0;
  float feet = 0;
  float inch = 0;
  float incp = 0;
};

}  // namespace velmo

// HeightUnit: one height held in both systems, as centimetres and as feet, whole inches above the
// feet and quarter inches above those (0 to 3). Util converts between them; all fields are 0 until
// set.
#pragma once

namespace vantaline {

class HeightUnit {
 public:
  float centiMeter = 0;
  float feet = 0;
  float inch = 0;
  float incp = 0;
};

}  // namespace vantaline

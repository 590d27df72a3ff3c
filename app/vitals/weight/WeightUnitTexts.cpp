/*
 * Turns unit choices into fixed symbols and one-based segment numbers, keeping no state.
 */
#include "vitals/weight/WeightUnitTexts.h"

namespace vantaline {

std::string weightUnitSymbol(int unitIndex) {
  switch (unitIndex) {
    case 0:
      return "lbs";
    case 1:
      return "kg";
    // Negative numbers land here too.
    default:
      return "st";
  }
}

int weightUnitSegment(int unitIndex) {
  return unitIndex + 1;
}

int heightUnitSegment(bool isCentimetre) {
  return isCentimetre ? 2 : 1;
}

}  // namespace vantaline

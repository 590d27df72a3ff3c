#include "ui/WeightUnitLabel.h"

#include "ui/Localization.h"

namespace vantaline {

std::string weightUnitLabel(int unitIndex) {
  switch (unitIndex) {
    case 0:
      return localized("def_lbs");
    case 1:
      return localized("def_kg");
    default:
      return localized("def_stone");
  }
}

}  // namespace vantaline

#include "ui/UnitConversions.h"

namespace vantaline {

UnitConversions& UnitConversions::shared() {
  static UnitConversions* instance = new UnitConversions();
  return *instance;
}

}  // namespace vantaline

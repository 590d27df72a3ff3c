#include "vitals/oxygen/OxygenManualSave.h"

namespace vantaline {

namespace oxygenmanualsave {
ManualOxygenSave& installed() {
  static ManualOxygenSave save;
  return save;
}
}  // namespace oxygenmanualsave

void saveManualOxygenReading(const BloodOxygen& reading, std::function<void(bool)> completion) {
  if (const auto& save = oxygenmanualsave::installed())
    save(reading, std::move(completion));
  else
    BloodOxygen::save(reading, std::move(completion));
}

void setManualOxygenSave(ManualOxygenSave save) {
  oxygenmanualsave::installed() = std::move(save);
}

}  // namespace vantaline

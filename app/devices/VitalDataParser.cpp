/*
 * Empties the parser's collections in place, ppwData excepted, so one parser object can be reused.
 */
#include "devices/VitalDataParser.h"

namespace vantaline {

void VitalDataParser::reset() {
  vitalDataDict = platform::Dictionary();
  bloodPressureData.clear();
  weightData.clear();
  activityData.clear();
  sleepData.clear();
  recordData.clear();
  pulseOximeterData.clear();
}

}  // namespace vantaline

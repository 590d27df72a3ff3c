/*
 * Chooses the pounds value of a scale reading between its two possible items.
 */
#include "data/WeightVitalDataModel.h"

namespace vantaline {

double WeightVitalDataModel::decimalWeightInLbs() const {
  double pounds = DataMeasurement::decimalValue(weightLbs);
  return pounds == -1 ? DataMeasurement::decimalValue(weightLbsNXQ) : pounds;
}

}  // namespace vantaline

/*
 * Binds the row's label, bullet view and bullet constraint to their outlet names on construction.
 */
#include "ecg/results/EKGVelmoDuetraIntroCell.h"

namespace vantaline {

EKGVelmoDuetraIntroCell::EKGVelmoDuetraIntroCell() {
  declareOutlet("labelDescription", labelDescription);
  declareOutlet("viewBulletPoint", viewBulletPoint);
  declareOutlet("bulletViewLeftConstraint", bulletViewLeftConstraint);
}

}  // namespace vantaline

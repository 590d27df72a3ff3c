// DashboardWeightExtendedView: the constants of the health-store marker of the extended weight
// tile: its icon is 25 wide with a leading space of 10 while the marker is shown; both constraints
// are 0 while it is hidden.
#pragma once

namespace vantaline {

class DashboardWeightExtendedView {
 public:
  static constexpr double appleHealthIconWidth = 25;
  static constexpr double appleHealthIconLeadingSpace = 10;

  // The constants of the constraints ahIconWeightConst and ahIconLeadingConst.
  static constexpr double ahIconWeightConst(bool appleHealthDataViewShown) {
    return appleHealthDataViewShown ? appleHealthIconWidth : 0;
  }
  static constexpr double ahIconLeadingConst(bool appleHealthDataViewShown) {
    return appleHealthDataViewShown ? appleHealthIconLeadingSpace : 0;
  }
};

}  // namespace vantaline

// HistoryEKGViewModel: the view model of the ECG history list. Its cells show the device-model
// icon only when the user's readings could come from more than one device.
#pragma once

namespace vantaline {

enum class EKGViewType { ekg = 0, bpAndEKG = 1 };

class HistoryEKGViewModel {
 public:
  EKGViewType viewType = EKGViewType::ekg;

  // True for the ECG list. For the combined list: true when the default database holds no
  // blood-pressure reading at all (or cannot be opened), otherwise true exactly when the valid
  // readings of the combined blood-pressure and ECG monitor name more than one device (empty
  // local names left out).
  bool showsDeviceModelIcon() const;
};

}  // namespace vantaline

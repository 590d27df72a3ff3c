// VideoPlayListViewController: the list of help videos (storyboard "Videos"); viewType chooses
// the list (0: recording an ECG).
#pragma once

#include "screen/BaseViewController.h"

namespace vantaline {

class VideoPlayListViewController : public BaseViewController {
 public:
  // The list of videos about recording an ECG.
  static constexpr int EKGVideo = 0;
  int viewType = 0;
};

}  // namespace vantaline

// TutorialOverlayManager: the tutorial overlays of the dashboard and history screens. Each item
// names the user default that records whether its overlay was shown.
#pragma once

#include <string>
#include <vector>

namespace vantaline {

struct TutorialOverlayDetailItem {
  // The user-default key of the overlay's shown flag.
  std::string name;
};

struct TutorialOverlayDetails {
  std::vector<TutorialOverlayDetailItem> messages;
};

class TutorialOverlayManager {
 public:
  static TutorialOverlayManager& shared();

  std::vector<TutorialOverlayDetails> tutorialOverlayDetailList;
};

}  // namespace vantaline

// SharedTutorialOverlayManager: the process-wide instance of a screen's tutorial manager. It is
// made on first use with the screen's name and an empty step list, and made anew by the test
// reset (a manager whose constructor reads stored data has its own forgetForReset() instead). A
// manager derives from it with its own class and screen; a manager whose constructor is private
// befriends it. Main thread only.
#pragma once

#include <typeinfo>
#include <vector>

#include "platform/testing/Reset.h"
#include "settings/BaseTutorialOverlayManager.h"

namespace vantaline {

template <class Manager, TutorialScreenName Screen>
class SharedTutorialOverlayManager : public BaseTutorialOverlayManager {
 public:
  static Manager& shared() {
    static Manager* instance = [] {
      auto* made = new Manager();
      platform::testing::registerReset(typeid(Manager).name(), [made] {
        if constexpr (requires { made->forgetForReset(); })
          made->forgetForReset();
        else
          *made = Manager();
      });
      return made;
    }();
    return *instance;
  }

 protected:
  SharedTutorialOverlayManager() {
    tutorialScreenName = Screen;
    tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
  }
};

}  // namespace vantaline

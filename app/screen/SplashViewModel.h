// The start's handling of the server's application settings, shared by the splash screen and the
// sign-in completion.
#pragma once

#include <functional>

#include "platform/foundation/Value.h"

namespace vantaline {

class SplashViewModel {
 public:
  // Completes with whether a blocking pop-up is showing: the answer's "data" applied through the
  // app delegate, then the migration pop-up, else the update pop-up. A failed answer, one without
  // "data" or an app without its delegate completes with false.
  void handleApplicationSettings(const platform::Dictionary& response,
                                 const std::function<void(bool)>& completion);
};

}  // namespace vantaline

// TransitionCoordinator: what a screen is handed when the window scene turns (viewWillTransition):
// it takes animations to run alongside the turn and completions to run when it has ended. The
// scene runs the alongside animations once every screen was told and the windows took their new
// bounds, and the completions after that, each in the order they were given. Transitions finish
// at once, as every transition of this stand-in does. Main thread only.
#pragma once

#include <functional>
#include <vector>

namespace platform::ui {

class TransitionCoordinator {
 public:
  using Block = std::function<void()>;

  // Either block may be empty. Always accepted.
  bool animateAlongsideTransition(Block animation, Block completion);

  // The scene's side: runs the alongside animations, then (after the turn) the completions.
  void runAnimations();
  void complete();

 private:
  std::vector<Block> animations_;
  std::vector<Block> completions_;
};

}  // namespace platform::ui

/*
 * Collects non-empty blocks into two lists, each emptied as it is run.
 */
#include "platform/ui/TransitionCoordinator.h"

#include <utility>

namespace platform::ui {

bool TransitionCoordinator::animateAlongsideTransition(Block animation, Block completion) {
  if (animation)
    animations_.push_back(std::move(animation));
  if (completion)
    completions_.push_back(std::move(completion));
  return true;
}

void TransitionCoordinator::runAnimations() {
  // The list is taken out first, so a block that adds another does not disturb this loop; the new
  // one waits for the next call.
  auto animations = std::move(animations_);
  animations_.clear();
  for (auto& animation : animations)
    animation();
}

void TransitionCoordinator::complete() {
  auto completions = std::move(completions_);
  completions_.clear();
  for (auto& completion : completions)
    completion();
}

}  // namespace platform::ui

// releaseOnNextMainTurn: lets go of an object whose method may still be on the stack (a callback
// of it that drops its owner's reference): the holder is emptied at once and the last reference
// goes when the main queue takes its next item.
#pragma once

#include <memory>

#include "platform/dispatch/DispatchQueue.h"

namespace ritmova {

template <class T>
void releaseOnNextMainTurn(std::shared_ptr<T>& holder) {
  if (!holder)
    return;
  std::shared_ptr<T> last = std::move(holder);
  holder.reset();
  platform::DispatchQueue::main()->async([last]() mutable { last.reset(); });
}

}  // namespace ritmova

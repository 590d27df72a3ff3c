// TutorialObserver: the tutorial step a view model hands to its screen: the step last published
// (or none) and the screen's listener, called with every published value, none included.
// popNextTutorialOverlay takes the last pending step into the observer. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace vantaline {

template <class T>
struct TutorialObserver {
  std::function<void(const std::optional<T>&)> listener;
  std::optional<T> value;

  // Stores the value and calls the listener with it.
  void publish(std::optional<T> next) {
    value = std::move(next);
    if (listener)
      listener(value);
  }
  // Installs the listener and calls it at once when a value is waiting.
  void bind(std::function<void(const std::optional<T>&)> newListener) {
    listener = std::move(newListener);
    if (value && listener)
      listener(value);
  }
};

// Takes the last step of the pending list (when there is one) into the observer; with nothing
// pending the observer gets none. The listener runs either way.
template <class T>
void popNextTutorialOverlay(std::optional<std::vector<T>>& pending, TutorialObserver<T>& observer) {
  std::optional<T> next;
  if (pending && !pending->empty()) {
    next = std::move(pending->back());
    pending->pop_back();
  }
  observer.publish(std::move(next));
}

}  // namespace vantaline

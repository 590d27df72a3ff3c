// TutorialObserver: the tutorial step a view model hands to its screen: the step last published
// (or none) and the screen's listener, called with every published value, none included.
// TutorialMessageStack: the steps still to show, taken from the end. popNextTutorialOverlay takes
// the last pending step into the observer. Main thread only.
#pragma once

#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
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

template <class T>
struct TutorialMessageStack {
  TutorialMessageStack() = default;
  // A manager's list becomes the stack as it is: its last step is shown first.
  TutorialMessageStack(std::vector<T> steps) : tutorialsArray(std::move(steps)) {}

  std::vector<T> tutorialsArray;

  bool isEmpty() const { return tutorialsArray.empty(); }
  // "---Stack---", the steps from the next one shown to the last, one a line, then eleven
  // hyphens; each step printed by describe.
  std::string description(const std::function<std::string(const T&)>& describe) const {
    std::ostringstream text;
    text << "---Stack---\n";
    for (auto it = tutorialsArray.rbegin(); it != tutorialsArray.rend(); ++it)
      text << describe(*it) << (std::next(it) == tutorialsArray.rend() ? "" : "\n");
    text << "\n-----------\n";
    return text.str();
  }
};

// Takes the last step of the pending stack (when there is one) into the observer; with nothing
// pending the observer gets none. The listener runs either way.
template <class T>
void popNextTutorialOverlay(std::optional<TutorialMessageStack<T>>& from,
                            TutorialObserver<T>& into) {
  std::optional<T> next;
  if (from && !from->tutorialsArray.empty()) {
    next = std::move(from->tutorialsArray.back());
    from->tutorialsArray.pop_back();
  }
  into.publish(std::move(next));
}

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

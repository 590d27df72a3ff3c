/*
 * Keeps actions in the order they were added, each with a mask of the events it answers, and runs
 * those that match on a send, so an action added twice runs twice.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace platform::ui {

void Control::addTarget(ControlEvent event, Action action, std::string name) {
  addTarget(static_cast<unsigned>(event), std::move(action), std::move(name));
}

void Control::addTarget(unsigned events, Action action, std::string name) {
  actions_.push_back({events, std::move(name), std::move(action)});
}

void Control::removeTarget(const std::string& name, unsigned events) {
  // Clears the given bits and keeps the rest: a mask of 0b11 with events 0b01 becomes 0b10. An
  // entry left with no bits is erased below.
  for (auto& e : actions_)
    if (e.name == name)
      e.events &= events == 0 ? 0u : ~events;
  actions_.erase(
      std::remove_if(actions_.begin(), actions_.end(), [](auto& e) { return e.events == 0; }),
      actions_.end());
}

std::vector<std::string> Control::actionsForEvent(ControlEvent event) const {
  std::vector<std::string> names;
  for (auto& e : actions_)
    if (e.events & static_cast<unsigned>(event))
      names.push_back(e.name);
  return names;
}

void Control::sendActions(ControlEvent event) {
  auto keep = shared_from_this();
  // An action may add or remove targets, which would upset a loop over actions_ itself; such a
  // change counts from the next send.
  auto copy = actions_;
  for (auto& e : copy)
    if ((e.events & static_cast<unsigned>(event)) && e.action)
      e.action(*this);
}

unsigned Control::state() const {
  unsigned s = 0;
  if (!enabled_)
    s |= static_cast<unsigned>(ControlState::disabled);
  if (selected_)
    s |= static_cast<unsigned>(ControlState::selected);
  if (highlighted_)
    s |= static_cast<unsigned>(ControlState::highlighted);
  return s;
}

std::shared_ptr<View> Control::hitTest(Point point) {
  // A disabled control still takes the touch (it goes no further), as on the platform.
  return View::hitTest(point);
}

}  // namespace platform::ui

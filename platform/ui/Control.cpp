#include "platform/ui/Control.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void Control::addTarget(ControlEvent event, Action action, std::string name) {
  addTarget(static_cast<unsigned>(event), std::move(action), std::move(name));
}

void Control::addTarget(unsigned events, Action action, std::string name) {
  actions_.push_back({events, std::move(name), std::move(action)});
}

void Control::removeTarget(const std::string& name, unsigned events) {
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

Rect Control::touchArea() const {
  const Rect b = bounds().standardized();
  const double dx = std::max(0.0, minimumTouchSize.width - b.width()) / 2;
  const double dy = std::max(0.0, minimumTouchSize.height - b.height()) / 2;
  return b.insetBy(-dx, -dy);
}

bool Control::pointInside(Point point) const {
  return touchArea().contains(point);
}

std::shared_ptr<View> Control::hitTest(Point point) {
  // A touch in the margin round the bounds is taken as one at the nearest point inside them, so
  // that what is drawn there (a segment, a title) gets it.
  const Rect b = bounds().standardized();
  if (!b.contains(point) && touchArea().contains(point) && b.width() > 0 && b.height() > 0)
    point = Point{std::clamp(point.x, b.minX(), std::nextafter(b.maxX(), b.minX())),
                  std::clamp(point.y, b.minY(), std::nextafter(b.maxY(), b.minY()))};
  // A disabled control still takes the touch (it goes no further), as on the platform.
  return View::hitTest(point);
}

}  // namespace platform::ui

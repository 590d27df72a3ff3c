// Control: a view that sends actions for control events (touch up inside, value changed, editing
// events). An action is a function, optionally named (a scene's action or a screen's selector),
// so tests can read which actions a control sends for an event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class Control : public View {
 public:
  using Action = std::function<void(Control& sender)>;
  using View::View;

  // Adds an action for every event in `events` (a mask of ControlEvent bits).
  void addTarget(ControlEvent event, Action action, std::string name = "");
  void addTarget(unsigned events, Action action, std::string name = "");
  // Removes the named actions for the event (every event when events is 0).
  void removeTarget(const std::string& name, unsigned events = 0);
  void removeAllTargets() { actions_.clear(); }
  // Names of the actions sent for the event, in order.
  std::vector<std::string> actionsForEvent(ControlEvent event) const;
  void sendActions(ControlEvent event);
  // A person's tap ending inside the control: touchUpInside (a switch also toggles).
  virtual void tapped() { sendActions(ControlEvent::touchUpInside); }

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool on) { enabled_ = on; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool on) { selected_ = on; }
  bool isHighlighted() const { return highlighted_; }
  // Subclasses follow the change (a button shows the highlighted state's title, image and
  // colours).
  virtual void setHighlighted(bool on) { highlighted_ = on; }
  // The state's bits: disabled, selected, highlighted.
  unsigned state() const;

  std::shared_ptr<View> hitTest(Point point) override;

 private:
  struct Entry {
    unsigned events;
    std::string name;
    Action action;
  };
  std::vector<Entry> actions_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace platform::ui

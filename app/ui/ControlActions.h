// Control actions: a control's event runs a method of the screen or view that holds the control,
// while that owner lives. The control keeps only a weak reference, so an owner that holds its
// controls is not kept alive by them. The method takes nothing, the sender as a `View*`, or the
// sender as the class of control it is (a sender of another class is passed over). The action's
// name is what `Control::actionsForEvent` reports. `onViewTap` does the same for a tap on any
// view, whose method may take the tap recogniser. `weakOf(*this)` is the weak reference a view
// or a screen hands to its controls and to the steps it queues for later. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"

namespace vantaline {

// The object (a view or a screen, owned by a shared pointer) as its own class.
template <class T>
std::shared_ptr<T> sharedOf(T& object) {
  return std::static_pointer_cast<T>(object.shared_from_this());
}
template <class T>
std::weak_ptr<T> weakOf(T& object) {
  return sharedOf(object);
}

namespace controlactions {

template <class Owner, class Base, class Sender>
void run(Owner& owner, void (Base::*method)(), Sender&) {
  (owner.*method)();
}

template <class Owner, class Base>
void run(Owner& owner, void (Base::*method)(platform::ui::View*), platform::ui::Control& sender) {
  (owner.*method)(&sender);
}

template <class Owner, class Base, class Argument, class Sender>
void run(Owner& owner, void (Base::*method)(Argument&), Sender& sender) {
  if (auto* typed = dynamic_cast<Argument*>(&sender))
    (owner.*method)(*typed);
}

}  // namespace controlactions

// `owner` is a shared or weak pointer to the object whose `method` runs.
template <class Pointer, class Method>
void onControlEvent(platform::ui::Control& control,
                    platform::ui::ControlEvent event,
                    const Pointer& owner,
                    Method method,
                    std::string name = "") {
  control.addTarget(
      event,
      [weak = std::weak_ptr(owner), method](platform::ui::Control& sender) {
        if (auto alive = weak.lock())
          controlactions::run(*alive, method, sender);
      },
      std::move(name));
}

// A tap ending inside the control (touchUpInside).
template <class Pointer, class Method>
void onButtonTap(platform::ui::Control& control,
                 const Pointer& owner,
                 Method method,
                 std::string name = "") {
  onControlEvent(control, platform::ui::ControlEvent::touchUpInside, owner, method,
                 std::move(name));
}

// A tap on the view: a tap recogniser added to it.
template <class Pointer, class Method>
void onViewTap(platform::ui::View& view, const Pointer& owner, Method method) {
  view.addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak = std::weak_ptr(owner), method](platform::ui::GestureRecognizer& sender) {
        if (auto alive = weak.lock())
          controlactions::run(*alive, method, sender);
      }));
}

}  // namespace vantaline

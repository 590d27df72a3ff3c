// callWhileAlive(owner, method, bound...): a callback that runs the owner's method while the owner
// lives and does nothing once it is gone. The callback keeps only a weak reference (owner is a
// shared or a weak pointer), so a screen or a view that hands it out is not kept alive by it. The
// method takes the bound values (copied when the callback is made), then the callback's arguments,
// or the bound values alone when it cannot take those (a notice whose content it does not need).
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace vantaline {

namespace whilealive {
// Calls the method with the bound values alone. Dropped (the callback's argument types) only makes
// the call depend on them, so it is checked where the callback is called with arguments the
// method cannot take, not already where the callback is made.
template <class... Dropped, class Object, class Method, class... Bound>
void callWithBoundOnly(Object& object, Method method, const Bound&... bound) {
  (object.*method)(bound...);
}
}  // namespace whilealive

template <class Pointer, class Method, class... Bound>
auto callWhileAlive(const Pointer& owner, Method method, Bound... bound) {
  return [weak = std::weak_ptr(owner), method, bound...](auto&&... arguments) {
    auto alive = weak.lock();
    if (!alive)
      return;
    if constexpr (std::is_invocable_v<Method, decltype(*alive), const Bound&...,
                                      decltype(arguments)...>)
      ((*alive).*method)(bound..., std::forward<decltype(arguments)>(arguments)...);
    else
      whilealive::callWithBoundOnly<decltype(arguments)...>(*alive, method, bound...);
  };
}

}  // namespace vantaline

// WindowScene: the scene that holds the application's windows (a phone app has one, connected
// for the life of the process). It answers the interface orientation (the main screen's) and the
// key window, and takes geometry requests: when one of the requested orientations is among those
// the application's delegate supports for the key window (all but upside down without a
// delegate), the screen turns to the first of them in the order portrait, landscape right,
// landscape left, upside down, and every window takes the screen's new bounds and lays out again
// (as a person turning the phone would see it). A turn to another orientation first tells each
// window's root screen (viewWillTransition, which passes it down) with the new size and a
// coordinator, and runs the coordinator's completions after the windows took the new bounds.
// Otherwise nothing turns and the error handler is
// called with an error of "UISceneErrorDomain", code 101. turn() is that turn to one orientation,
// whoever asks for it (a geometry request, or the device set to an orientation through
// Screen::setOrientation). Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/Error.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Window;

class WindowScene {
 public:
  // The connected scene.
  static std::shared_ptr<WindowScene> firstConnected();

  InterfaceOrientation interfaceOrientation() const;
  std::shared_ptr<Window> keyWindow() const;
  void requestGeometryUpdate(InterfaceOrientationMask orientations,
                             const std::function<void(const Error&)>& errorHandler);
  // The screen turns to `orientation` and the windows with it, as described above.
  static void turn(InterfaceOrientation orientation);

 private:
  WindowScene() = default;
};

}  // namespace platform::ui

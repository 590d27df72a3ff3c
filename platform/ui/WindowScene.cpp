/*
 * Picks an orientation for a geometry request and carries the turn through to the windows. A
 * request is narrowed to what the delegate supports, one orientation is chosen by fixed
 * preference, and turn applies it to the shared Screen and to Application's windows. One
 * TransitionCoordinator spans the turn: root controllers receive it before the bounds change, its
 * animations run once the new frames are set, and it completes after layout.
 */
#include "platform/ui/WindowScene.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::ui {

std::shared_ptr<WindowScene> WindowScene::firstConnected() {
  // The private constructor rules out make_shared, hence the plain new. The scene is built on the
  // first call and shared by all later ones.
  static const std::shared_ptr<WindowScene> scene(new WindowScene());
  return scene;
}

InterfaceOrientation WindowScene::interfaceOrientation() const {
  return Screen::main().orientation();
}

std::shared_ptr<Window> WindowScene::keyWindow() const {
  return Application::shared().keyWindow();
}

void WindowScene::requestGeometryUpdate(InterfaceOrientationMask orientations,
                                        const std::function<void(const Error&)>& errorHandler) {
  auto window = keyWindow();
  auto delegate = Application::shared().delegate();
  unsigned supported = unsigned(delegate ? delegate->supportedInterfaceOrientations(window.get())
                                         : InterfaceOrientationMask::allButUpsideDown);
  // If landscapeLeft and portrait are requested but the delegate supports only the two landscapes,
  // landscapeLeft alone remains and is chosen below.
  unsigned wanted = unsigned(orientations) & supported;
  struct Choice {
    InterfaceOrientationMask mask;
    InterfaceOrientation orientation;
  };
  static constexpr Choice kOrder[] = {
      {InterfaceOrientationMask::portrait, InterfaceOrientation::portrait},
      {InterfaceOrientationMask::landscapeRight, InterfaceOrientation::landscapeRight},
      {InterfaceOrientationMask::landscapeLeft, InterfaceOrientation::landscapeLeft},
      {InterfaceOrientationMask::portraitUpsideDown, InterfaceOrientation::portraitUpsideDown},
  };
  for (const Choice& choice : kOrder) {
    if ((wanted & unsigned(choice.mask)) == 0)
      continue;
    turn(choice.orientation);
    return;
  }
  if (errorHandler)
    errorHandler(Error::withDescription(
        "UISceneErrorDomain", 101,
        "None of the requested orientations are supported by the view controller. Requested: " +
            std::to_string(unsigned(orientations)) + "; Supported: " + std::to_string(supported)));
}

void WindowScene::turn(InterfaceOrientation orientation) {
  // Must be read before orientation_ is overwritten. When the orientation stays the same, the
  // windows still get their frames and a layout, but no controller is told and the coordinator is
  // not used.
  const bool turns = Screen::main().orientation() != orientation;
  TransitionCoordinator coordinator;
  const auto windows = Application::shared().windows();
  if (turns) {
    // The screen still has its old bounds here, so the coming size is worked out from the profile:
    // 390 by 844 becomes 844 by 390 for either landscape.
    Size size = Screen::main().profile().size;
    if (orientation == InterfaceOrientation::landscapeLeft ||
        orientation == InterfaceOrientation::landscapeRight)
      size = Size{size.height, size.width};
    for (auto& w : windows)
      if (auto root = w->rootViewController())
        root->viewWillTransition(size, coordinator);
  }
  Screen::main().orientation_ = orientation;
  for (auto& w : windows)
    w->setFrame(Screen::main().bounds());
  // The turn's animations run with the new bounds in place, before the windows lay out.
  if (turns)
    coordinator.runAnimations();
  for (auto& w : windows)
    w->setNeedsLayout();
  // The turn completes once the windows are laid out in their new bounds, as the phone's
  // completions run after the turn's layout.
  if (turns) {
    for (auto& w : windows)
      w->layoutIfNeeded();
    coordinator.complete();
  }
}

}  // namespace platform::ui

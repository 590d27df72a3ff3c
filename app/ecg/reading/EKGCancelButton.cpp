/*
 * Builds a new Cancel item on each call, with a font size that depends on the device and its
 * orientation at that moment.
 */
#include "ecg/reading/EKGCancelButton.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace ekgcancelbutton {

// The idiom is tested first, so a phone held in landscape still counts as false.
bool isTabletInLandscape() {
  if (platform::ui::Screen::main().userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad)
    return false;
  const auto orientation = platform::ui::Application::shared().statusBarOrientation();
  return orientation == platform::ui::InterfaceOrientation::landscapeLeft ||
         orientation == platform::ui::InterfaceOrientation::landscapeRight;
}

}  // namespace ekgcancelbutton

std::shared_ptr<platform::ui::BarButtonItem> ekgCancelBarButton(std::function<void()> action) {
  // The item owns the action and calls it without a check, so callers must pass a non-empty
  // function.
  auto cancel = std::make_shared<platform::ui::BarButtonItem>(
      localized("def_cancel"),
      [action = std::move(action)](platform::ui::BarButtonItem&) { action(); });
  cancel->style = platform::ui::BarButtonItemStyle::plain;
  // Chosen once: an item kept through a rotation keeps its size until the caller builds another.
  const auto font = fontNamed("Lato-Regular", ekgcancelbutton::isTabletInLandscape() ? 16 : 15);
  cancel->titleTextAttributes[platform::ui::ControlState::normal] =
      platform::graphics::TextAttributes(font);
  cancel->titleTextAttributes[platform::ui::ControlState::highlighted] =
      platform::graphics::TextAttributes(font);
  cancel->tintColor = colorFromHexString("#0A1F44", 1);
  return cancel;
}

}  // namespace vantaline

// The look the picker pop-ups share: a white card across the screen's width holding the wheel,
// with a close button at its top right where the pop-up has one, or a Cancel and Set bar above
// the wheel. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/MessagePresenter.h"
#include "platform/ui/UiTypes.h"
#include "ui/PlatformUiForward.h"

namespace vantaline::pickerpopup {

// The main screen's width, 280 points high.
platform::ui::Rect defaultFrame();
std::shared_ptr<platform::ui::View> makeHolderView();
std::shared_ptr<platform::ui::Button> makeCloseButton();
// The holder fills the pop-up; the close button (when given) sits at its top right and the wheel
// fills the rest, reaching up beside the button where the pop-up is too short to show three of
// its rows under it.
void layoutHolder(platform::ui::View& popup,
                  platform::ui::View& holder,
                  platform::ui::View& wheel,
                  platform::ui::View* closeButton);

// The bar over a wheel in a container `width` wide: Cancel on the leading side, Set on the
// trailing one, each 100 by 44 points, 16 from its edge and 12 from the top, Cancel's title
// against its outer edge. The leading side is the right under the forced right-to-left
// appearance, so the bar mirrors with the page; the wheel under it keeps its own order.
inline constexpr double kButtonBarHeight = 64;
void layoutButtonBar(double width, platform::ui::View& cancelButton, platform::ui::View& setButton);

// Sheet pop-ups, shown without a height of their own: the pop-up covers the main screen, its
// panel stands on the screen's bottom edge (on a tablet as wide as the column the screens centre
// their content in, across the width on a phone) with its content above the bottom safe area
// (16 points above the edge where there is none), and the rest is the background, a tap on which
// closes the pop-up.
platform::ui::Rect sheetFrame();
// The height of a sheet's wheel: room for each of its rows whichever one is selected (twice the
// rows less one), no fewer than 3 rows and no more than fit the platform wheel's own 216 points
// (an odd count, 3 to 5), of the wheel's row height.
double sheetWheelHeight(platform::ui::PickerView& wheel);
// Lays the panel at the bottom of `popup` for content `contentHeight` high and the background
// over the rest; the panel's content starts at its top.
void layoutSheet(platform::ui::View& popup,
                 platform::ui::View& background,
                 platform::ui::View& panel,
                 double contentHeight);
// A sheet of a wheel alone: the wheel with kPickerInset around it.
void layoutWheelSheet(platform::ui::View& popup,
                      platform::ui::View& background,
                      platform::ui::View& panel,
                      platform::ui::PickerView& wheel);
// A sheet of a Cancel and Set bar over a wheel.
void layoutBarSheet(platform::ui::View& popup,
                    platform::ui::View& background,
                    platform::ui::View& panel,
                    platform::ui::View& cancelButton,
                    platform::ui::View& setButton,
                    platform::ui::PickerView& wheel);

// Shows the pop-up through the pop-up presenter, until dismissed, at `position` (centred unless
// told), over a background dimmed with "#0A1F44" at 70 %: a tap there closes it, a swipe does
// not. didHide (may be empty) runs once it has gone.
void present(const std::shared_ptr<platform::ui::MessageView>& popup,
             std::function<void()> didHide,
             platform::ui::MessagePosition position = platform::ui::MessagePosition::center);

}  // namespace vantaline::pickerpopup

#include "ui/PickerPopupLayout.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline::pickerpopup {

namespace {
constexpr double kPickerPopupHeight = 280;
constexpr double kPickerCloseSize = 44;
constexpr double kPickerInset = 8;
constexpr double kPanelCornerRadius = 12;
// The least room a sheet keeps under its content on a screen whose bottom edge has no safe area
// (a tablet, a phone without a home indicator), so that its last row stands clear of the edge.
constexpr double kSheetBottomMargin = 16;
// The height a wheel of the platform takes by itself.
constexpr double kWheelHeight = 216;
}  // namespace

platform::ui::Rect defaultFrame() {
  return platform::ui::Rect(0, 0, platform::ui::Screen::main().bounds().size.width,
                            kPickerPopupHeight);
}

std::shared_ptr<platform::ui::View> makeHolderView() {
  auto holder = std::make_shared<platform::ui::View>();
  holder->setBackgroundColor(platform::graphics::Color::whiteColor());
  holder->layer()->cornerRadius = 12;
  return holder;
}

std::shared_ptr<platform::ui::Button> makeCloseButton() {
  auto button = std::make_shared<platform::ui::Button>();
  button->setTitle(std::string("\u2715"));
  button->setTitleColor(colorFromHexString("#0168B5", 1));
  button->titleLabel()->setFont(fontNamed("Lato-Bold", 18));
  button->accessibilityLabel = "Close";
  return button;
}

void layoutHolder(platform::ui::View& popup,
                  platform::ui::View& holder,
                  platform::ui::View& wheel,
                  platform::ui::View* closeButton) {
  const auto size = popup.bounds().size;
  holder.setFrame(platform::ui::Rect(0, 0, size.width, size.height));
  double top = kPickerInset;
  if (closeButton) {
    closeButton->setFrame(platform::ui::Rect(size.width - kPickerCloseSize - kPickerInset,
                                             kPickerInset, kPickerCloseSize, kPickerCloseSize));
    top += kPickerCloseSize;
    // The wheel shows its selected row with one row on either side, so whichever row is chosen
    // its neighbours show whole; a pop-up too short for that under the close button lets the
    // wheel reach up beside the button (the rows' titles are centred, clear of its corner).
    if (auto* picker = dynamic_cast<platform::ui::PickerView*>(&wheel)) {
      const double threeRows = 3 * picker->rowHeightForComponent(0);
      top = std::max(kPickerInset, std::min(top, size.height - kPickerInset - threeRows));
    }
  }
  wheel.setFrame(platform::ui::Rect(kPickerInset, top, std::max(0.0, size.width - 2 * kPickerInset),
                                    std::max(0.0, size.height - top - kPickerInset)));
}

void layoutButtonBar(double width,
                     platform::ui::View& cancelButton,
                     platform::ui::View& setButton) {
  const platform::ui::Rect leading(16, 12, 100, 44);
  // A button drawn as a plain title (no box of its own) lines up with the bar's edge it stands
  // at, as a boxed Set does with its box.
  auto place = [&leading, width](platform::ui::View& view, const platform::ui::Rect& frame) {
    const auto shown = mirroredForLayoutDirection(frame, width);
    view.setFrame(shown);
    auto* button = dynamic_cast<platform::ui::Button*>(&view);
    const auto fill = view.backgroundColor();
    if (button && (!fill || fill->alpha == 0))
      button->contentHorizontalAlignment = shown.origin.x == leading.origin.x
                                               ? platform::ui::ContentHorizontalAlignment::left
                                               : platform::ui::ContentHorizontalAlignment::right;
  };
  place(cancelButton, leading);
  place(setButton, platform::ui::Rect(width - 116, 12, 100, 44));
}

platform::ui::Rect sheetFrame() {
  return platform::ui::Screen::main().bounds();
}

double sheetWheelHeight(platform::ui::PickerView& wheel) {
  const int rows = wheel.numberOfComponents() > 0 ? wheel.numberOfRowsInComponent(0) : 0;
  const double rowHeight = wheel.rowHeightForComponent(0);
  // An odd count, so that the selected row has as many rows above as below it.
  int most = rowHeight > 0 ? static_cast<int>(kWheelHeight / rowHeight) : 5;
  if (most % 2 == 0)
    --most;
  most = std::clamp(most, 3, 5);
  return std::clamp(2 * rows - 1, 3, most) * rowHeight;
}

void layoutSheet(platform::ui::View& popup,
                 platform::ui::View& background,
                 platform::ui::View& panel,
                 double contentHeight) {
  const auto size = popup.bounds().size;
  const double margin = padHorizontalMargin(0.67, 0);
  const double bottomInset =
      std::max(platform::ui::Screen::main().safeAreaInsets().bottom, kSheetBottomMargin);
  const double top = std::max(0.0, size.height - contentHeight - bottomInset);
  background.setFrame(platform::ui::Rect(0, 0, size.width, top));
  // Reaching the corner radius past the bottom edge, so only the top corners show rounded.
  panel.setFrame(platform::ui::Rect(margin, top, std::max(0.0, size.width - 2 * margin),
                                    size.height - top + kPanelCornerRadius));
}

void layoutWheelSheet(platform::ui::View& popup,
                      platform::ui::View& background,
                      platform::ui::View& panel,
                      platform::ui::PickerView& wheel) {
  const double wheelHeight = sheetWheelHeight(wheel);
  layoutSheet(popup, background, panel, wheelHeight + 2 * kPickerInset);
  wheel.setFrame(platform::ui::Rect(kPickerInset, kPickerInset,
                                    std::max(0.0, panel.bounds().size.width - 2 * kPickerInset),
                                    wheelHeight));
}

void layoutBarSheet(platform::ui::View& popup,
                    platform::ui::View& background,
                    platform::ui::View& panel,
                    platform::ui::View& cancelButton,
                    platform::ui::View& setButton,
                    platform::ui::PickerView& wheel) {
  const double wheelHeight = sheetWheelHeight(wheel);
  layoutSheet(popup, background, panel, kButtonBarHeight + wheelHeight + kPickerInset);
  const double width = panel.bounds().size.width;
  layoutButtonBar(width, cancelButton, setButton);
  wheel.setFrame(platform::ui::Rect(0, kButtonBarHeight, width, wheelHeight));
}

void present(const std::shared_ptr<platform::ui::MessageView>& popup,
             std::function<void()> didHide,
             platform::ui::MessagePosition position) {
  platform::ui::MessageConfig config;
  config.position = position;
  config.duration = std::nullopt;
  config.dimBackground = true;
  config.dimColor = colorFromHexString("#0A1F44", 1);
  config.dimAlpha = 0.7;
  config.tapToHide = false;
  config.dimTapHides = true;
  config.swipeToHide = false;
  config.didHide = std::move(didHide);
  platform::ui::MessagePresenter::shared().show(popup, config);
}

}  // namespace vantaline::pickerpopup

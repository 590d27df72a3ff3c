#include "ui/PickerPopupLayout.h"

#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline::pickerpopup {

namespace {
constexpr double kPickerPopupHeight = 280;
constexpr double kPickerCloseSize = 44;
constexpr double kPickerInset = 8;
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
  }
  wheel.setFrame(platform::ui::Rect(kPickerInset, top, std::max(0.0, size.width - 2 * kPickerInset),
                                    std::max(0.0, size.height - top - kPickerInset)));
}

void layoutButtonBar(double width,
                     platform::ui::View& cancelButton,
                     platform::ui::View& setButton) {
  cancelButton.setFrame(mirroredForLayoutDirection(platform::ui::Rect(16, 4, 100, 44), width));
  setButton.setFrame(
      mirroredForLayoutDirection(platform::ui::Rect(width - 116, 4, 100, 44), width));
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

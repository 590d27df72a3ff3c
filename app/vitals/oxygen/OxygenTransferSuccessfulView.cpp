#include "vitals/oxygen/OxygenTransferSuccessfulView.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomAlertView.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace transferpopup {
using platform::ui::Rect;
constexpr const char* kTextColor = "#0A1F44";
}  // namespace transferpopup

std::shared_ptr<OxygenTransferSuccessfulView> OxygenTransferSuccessfulView::create() {
  auto view = std::make_shared<OxygenTransferSuccessfulView>();
  view->build();
  return view;
}

OxygenTransferSuccessfulView::OxygenTransferSuccessfulView()
    : MessageView(transferpopup::Rect(0, 0, 335, 300)) {}

void OxygenTransferSuccessfulView::build() {
  using transferpopup::Rect;
  auto card = std::make_shared<platform::ui::View>(bounds());
  card->setBackgroundColor(platform::graphics::Color::whiteColor());
  card->layer()->cornerRadius = 8;
  card->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(card);
  auto label = [&](FontStyle style, double size) {
    auto made = std::make_shared<platform::ui::Label>();
    made->setFont(appFont(style, size));
    made->setTextColor(colorFromHexString(transferpopup::kTextColor, 1));
    made->setTextAlignment(platform::ui::TextAlignment::center);
    made->setNumberOfLines(0);
    card->addSubview(made);
    return made;
  };
  tileLabel = label(FontStyle::bold, 20);
  messageLabel = label(FontStyle::regular, 15);
  dontShowMessageLabel = label(FontStyle::regular, 13);
  setLocalizedTextAlignment(*dontShowMessageLabel, platform::ui::TextAlignment::left);
  cancelButton = std::make_shared<platform::ui::Button>();
  cancelButton->setImage(platform::ui::imageNamed("CustomPopupClose"));
  checkBoxButton = std::make_shared<platform::ui::Button>();
  checkBoxButton->setImage(platform::ui::imageNamed("CheckboxDeselected"));
  checkBoxButton->setImage(platform::ui::imageNamed("CheckboxSelected"),
                           platform::ui::ControlState::selected);
  doneButton = std::make_shared<platform::ui::Button>();
  doneButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  doneButton->setTitleColor(platform::graphics::Color::whiteColor());
  doneButton->layer()->cornerRadius = 20;
  for (const auto& button : {cancelButton, checkBoxButton, doneButton})
    card->addSubview(button);
  auto weak = weakOf(*this);
  onButtonTap(*cancelButton, weak, &OxygenTransferSuccessfulView::closeButtonAction);
  onButtonTap(*checkBoxButton, weak, &OxygenTransferSuccessfulView::checkBoxButtonAction);
  onButtonTap(*doneButton, weak, &OxygenTransferSuccessfulView::doneButtonAction);
  popupConfig = modalPopupConfig();
  tileLabel->setText(localized("def_transfer_successful_message"));
  messageLabel->setText(localized("oximeter_transfer_readings_message"));
  doneButton->setTitle(localized("def_done"));
  dontShowMessageLabel->setText(localized("def_dont_show_message"));
  spaceConstraints = std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>{
      platform::ui::LayoutConstraint::constant(card, platform::ui::LayoutAttribute::leading,
                                               padHorizontalMargin(0.67, 20))};
}

void OxygenTransferSuccessfulView::layoutSubviews() {
  MessageView::layoutSubviews();
  using transferpopup::Rect;
  const double margin = padHorizontalMargin(0.67, 20);
  if (spaceConstraints)
    for (const auto& constraint : *spaceConstraints)
      constraint->setConstant(margin);
  const double width = bounds().width();
  if (subviews().empty())
    return;
  auto& card = *subviews().back();
  card.setFrame(Rect(0, 0, width, 300));
  cancelButton->setFrame(Rect(width - 44, 8, 36, 36));
  tileLabel->setFrame(Rect(20, 44, width - 40, 30));
  messageLabel->setFrame(Rect(20, 84, width - 40, 60));
  checkBoxButton->setFrame(Rect(20, 160, 28, 28));
  dontShowMessageLabel->setFrame(Rect(56, 160, width - 76, 28));
  doneButton->setFrame(Rect(20, 220, width - 40, 44));
}

platform::ui::Size OxygenTransferSuccessfulView::sizeThatFits(platform::ui::Size) const {
  return {platform::ui::Screen::main().bounds().width() - 2 * padHorizontalMargin(0.67, 20), 300};
}

void OxygenTransferSuccessfulView::checkBoxButtonAction() {
  checkBoxButton->setSelected(!checkBoxButton->isSelected());
}

void OxygenTransferSuccessfulView::doneButtonAction() {
  if (checkBoxButton->isSelected()) {
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, dontShowAgainKey);
    defaults->synchronize();
  }
  platform::ui::MessagePresenter::shared().hide();
}

void OxygenTransferSuccessfulView::closeButtonAction() {
  platform::ui::MessagePresenter::shared().hide();
}

}  // namespace vantaline

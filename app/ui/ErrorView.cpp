#include "ui/ErrorView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

std::shared_ptr<ErrorView> ErrorView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<ErrorView>(frame);
  view->setupView();
  return view;
}

std::shared_ptr<ErrorView> ErrorView::createInFrame(platform::ui::Rect frame) {
  auto view = create(frame);
  view->setTranslatesAutoresizingMaskIntoConstraints(true);
  return view;
}

double ErrorView::heightFitting(double width, double minimum) const {
  const double text =
      errorLabel->sizeThatFits({std::max(0.0, width - 2 * horizontalSpacing), 10000}).height;
  return std::max(minimum, std::ceil(text) + 2 * verticalSpacing);
}

void ErrorView::layoutSubviews() {
  // Only a box its screen places by frame: a box placed by constraints is sized from its label.
  if (translatesAutoresizingMaskIntoConstraints() && !isHidden() && !errorLabel->text().empty()) {
    auto box = frame();
    const double height = heightFitting(box.size.width, box.size.height);
    if (height > box.size.height) {
      box.size.height = height;
      setFrame(box);
    }
  }
  View::layoutSubviews();
}

ErrorView::ErrorView() : ErrorView(platform::ui::Rect()) {}

ErrorView::ErrorView(platform::ui::Rect frame)
    : View(frame), errorLabel(std::make_shared<platform::ui::Label>()) {}

void ErrorView::setupView() {
  setBackgroundColor(colorFromHexString("#D35050", 1));
  layer()->borderColor = colorFromHexString("#BF1919", 1);
  layer()->borderWidth = 1;
  layer()->cornerRadius = 4;
  setTranslatesAutoresizingMaskIntoConstraints(false);

  errorLabel->setText("");
  errorLabel->setClipsToBounds(true);
  errorLabel->setTextColor(platform::graphics::Color::whiteColor());
  errorLabel->setFont(fontNamed("Lato-Regular", labelFontSize));
  errorLabel->setNumberOfLines(0);
  errorLabel->minimumScaleFactor = 0.5;
  errorLabel->adjustsFontSizeToFitWidth = true;
  errorLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(errorLabel);
  layoutErrorLabel(horizontalSpacing);
}

void ErrorView::layoutErrorLabel(double spacing) {
  for (const auto& constraint : std::vector(errorLabel->constraints()))
    errorLabel->removeConstraint(constraint.get());
  // The pins of an earlier call go too, so a new spacing replaces the old one.
  for (const auto& constraint : labelPins_)
    removeConstraint(constraint.get());
  labelPins_.clear();
  const std::map<std::string, std::shared_ptr<platform::ui::View>> views{{"view", errorLabel}};
  using platform::ui::LayoutConstraint;
  for (const auto& constraint : LayoutConstraint::constraintsWithVisualFormat(
           "H:|-(spacing)-[view]-(spacing)-|", {{"spacing", spacing}}, views))
    labelPins_.push_back(constraint);
  for (const auto& constraint : LayoutConstraint::constraintsWithVisualFormat(
           "V:|-(spacing@999)-[view]-(spacing@999)-|", {{"spacing", verticalSpacing}}, views))
    labelPins_.push_back(constraint);
  for (const auto& constraint : labelPins_)
    addConstraint(constraint);
}

void installAlertControllerRotation() {
  platform::ui::AlertController::setRotationRule(
      {[] { return mainScreenIsPad(); },
       [] { return platform::ui::InterfaceOrientationMask::all; }});
}

}  // namespace vantaline

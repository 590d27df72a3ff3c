/*
 * Fills the cardiogram detail screen once, when its view loads: the explanatory text, the
 * reading's date and the chart. All three read from the view model's optional cardiogram or from
 * fixed localized text, so the opener has to set the cardiogram before the view loads. Later
 * appearances only set up the tab bar, the navigation bar and the title again. Without a
 * cardiogram the screen still opens, with its text but no date set and no chart.
 */
#include "ecg/cardiogram/CardiogramDetailsViewController.h"

#include <cmath>

#include "ecg/cardiogram/CardiogramCustomGraphView.h"
#include "ecg/cardiogram/HistoryCardiogramViewModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextView.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

std::string CardiogramDetailsViewModel::readingDateText(const Cardiogram& cardiogram) const {
  const auto measurement = cardiogram.measurement();
  return measurement ? cardiogramReadingDateText(*measurement) : std::string();
}

// Binds the three view members to their outlet names. Each of them can still be null later, which
// is why viewDidLoad() and addGraphView() test them before use.
CardiogramDetailsViewController::CardiogramDetailsViewController() {
  declareOutlet("cardiogramGraphView", cardiogramGraphView);
  declareOutlet("cardiogramDescriptionTextView", cardiogramDescriptionTextView);
  declareOutlet("cardiogramDateLabel", cardiogramDateLabel);
}

void CardiogramDetailsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (cardiogramDescriptionTextView)
    cardiogramDescriptionTextView->setAttributedText(
        attributedDescription(localized("cardiogram_detail_message"),
                              colorFromHexString("#0A1F44", 1), WQFonts::latoRegular15()));
  // A reference into the view model rather than a copy, so the optional must not be reset while
  // this method runs.
  const auto& cardiogram = cardiogramDetailsViewModel->cardiogram;
  if (cardiogram && cardiogramDateLabel)
    cardiogramDateLabel->setText(cardiogramDetailsViewModel->readingDateText(*cardiogram));
  addGraphView();
}

void CardiogramDetailsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = true;
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setTitle(localized("def_sivaro"));
  setBackButton(colorFromHexString("#7D94AB", 1));
}

// Leaves chart null when there is no cardiogram or no container view. It runs from viewDidLoad(),
// before layout, so the width comes from the screen and not from the container.
void CardiogramDetailsViewController::addGraphView() {
  const auto& cardiogram = cardiogramDetailsViewModel->cardiogram;
  if (!cardiogram || !cardiogramGraphView)
    return;
  // The width is cut to whole points before 20 is taken off: a screen 390 wide gives a chart of
  // 370, and 375.5 gives 355. The height is fixed at 250.
  const platform::ui::Rect frame(
      0, 0, std::trunc(platform::ui::Screen::main().bounds().size.width) - 20, 250);
  chart = addCardiogramChart(*cardiogramGraphView, frame,
                             CardiogramDataManager::graphEnvelope(cardiogram), true);
}

platform::graphics::AttributedString CardiogramDetailsViewController::attributedDescription(
    const std::string& text,
    platform::graphics::Color color,
    platform::graphics::Font font) const {
  platform::graphics::ParagraphStyle style;
  style.alignment = platform::graphics::TextAlignment::left;
  return platform::graphics::AttributedString(
      text, platform::graphics::TextAttributes(std::move(font), color), style);
}

}  // namespace vantaline

/*
 * Builds the instruction screen in code, fills in its localised texts and leads on to the
 * recording screen. loadView creates the views, viewWillAppear sets the texts and
 * viewWillLayoutSubviews sets the frames, so the later two rely on the labels and the button made
 * by the first. A tap on the start button goes through checkMicrophone, which either continues to
 * startRecording or shows the permission alert, and the alert's positive button comes back through
 * positiveButtonActionInView to open the app settings. Callbacks hold the screen weakly and do
 * nothing once it is gone.
 */
#include "vitals/temperature/HowToTakeReadingInstructionsViewController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analytics/WQAnalytics.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/temperature/ThermometerMicrophone.h"

namespace vantaline {

namespace {

// Step n of the instructions: its number, then its text at a tab stop; a wrapped line starts
// under the text, not under the number. Every step takes the same stop, so the texts of all steps
// line up.
platform::graphics::AttributedString numberedStep(int number,
                                                  const std::string& text,
                                                  const platform::ui::Label& label,
                                                  int steps) {
  // Measuring and drawing share the label's font, so the label must have its font and colour
  // before this is called.
  const platform::graphics::TextAttributes look(label.font(), label.textColor());
  double numberWidth = 0;
  // Measures every number from 1 to steps, not just this one, so that calls with the same font and
  // step count arrive at the same stop.
  for (int n = 1; n <= steps; ++n)
    numberWidth =
        std::max(numberWidth,
                 platform::graphics::AttributedString(std::to_string(n) + ".", look).size().width);
  // Rounded up to a whole point plus a gap of 6: a widest number of 12.3 gives a stop of 19.
  const double stop = std::ceil(numberWidth) + 6;
  platform::graphics::ParagraphStyle style;
  style.tabStops = {stop};
  // The tab stop places the first line's text and the head indent places the wrapped lines, so the
  // two must stay equal.
  style.headIndent = stop;
  return platform::graphics::AttributedString(std::to_string(number) + ".\t" + text, look, style);
}

}  // namespace

void HowToTakeReadingInstructionsViewController::loadView() {
  using platform::ui::Rect;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  // Captures root by reference, which is fine only because the helper is not kept beyond loadView.
  auto label = [&](double size, FontStyle style) {
    auto made = std::make_shared<platform::ui::Label>();
    // Zero lifts the line limit, so long translations wrap.
    made->setNumberOfLines(0);
    made->setFont(appFont(style, size));
    made->setTextColor(colorFromHexString("#0A1F44", 1));
    root->addSubview(made);
    return made;
  };
  instructionsLabel = label(17, FontStyle::bold);
  topInstructionLabel = label(15, FontStyle::regular);
  middleInstructionLabel = label(15, FontStyle::regular);
  bottomInstructionLabel = label(15, FontStyle::regular);
  audioPermissionDescriptionLabel = label(13, FontStyle::regular);
  startTransferButton = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*startTransferButton);
  // The screen owns the button, so a strong reference in its tap handler would keep the screen
  // alive in a cycle.
  auto weak = weakOf(*this);
  onButtonTap(*startTransferButton, weak,
              &HowToTakeReadingInstructionsViewController::startTransferButtonAcrion);
  root->addSubview(startTransferButton);
  // Both constants start at 0 and receive the real margin in viewWillLayoutSubviews.
  spaceConstraints = std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>{
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::leading, 0),
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::trailing, 0)};
  setView(root);
}

void HowToTakeReadingInstructionsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto weak = weakOf(*this);
  navigationItem().setRightBarButtonItem(barButtonItem(
      localized("def_cancel"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto screen = weak.lock())
          screen->cancelAction();
      }));
}

void HowToTakeReadingInstructionsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  auto title = std::make_shared<platform::ui::Label>(platform::ui::Rect(0, 0, 220, 44));
  title->setNumberOfLines(2);
  title->setBackgroundColor(platform::graphics::Color::clear());
  title->setFont(WQFonts::latoRegular15());
  title->setTextAlignment(platform::ui::TextAlignment::center);
  title->setTextColor(colorFromHexString("#2A2B49", 1));
  title->setText(localized("thermometer_instruction_how_to_take_reading_label"));
  navigationItem().titleView = title;
  // The title view was just replaced, so the bar is refreshed; without a navigation controller
  // there is nothing to refresh.
  if (auto* navigation = navigationController())
    navigation->updateNavigationBar();
  instructionsLabel->setText(localized("def_instructions_label"));
  // Incremented before use, so the rows are numbered 1 to 3; the last argument below must match
  // the number of rows, since it sets the common tab stop.
  int step = 0;
  for (const auto& [label, key] :
       std::initializer_list<std::pair<platform::ui::Label*, const char*>>{
           {topInstructionLabel.get(), "thermometer_instruction_message_1"},
           {middleInstructionLabel.get(), "thermometer_instruction_message_2"},
           {bottomInstructionLabel.get(), "thermometer_instruction_message_3"}})
    label->setAttributedText(numberedStep(++step, localized(key), *label, 3));
  audioPermissionDescriptionLabel->setText(
      replacingAppNamePlaceholder(localized("thermometer_instruction_data_transfer_message")));
  startTransferButton->setTitle(localized("def_start_transfer"));
}

void HowToTakeReadingInstructionsViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 0);
  if (spaceConstraints)
    for (const auto& constraint : *spaceConstraints)
      constraint->setConstant(margin);
  using platform::ui::Rect;
  // Takes off the margin on both sides and an inset of 24 on each: a view 375 wide with margin 0
  // leaves 327.
  const double width = view()->bounds().width() - 2 * margin - 48;
  // Running top edge. The labels start at 32, 74, 136, 198 and 260, which leaves y at 332 and puts
  // the button at 356.
  double y = 32;
  for (const auto& [label, height] :
       std::initializer_list<std::pair<std::shared_ptr<platform::ui::Label>, double>>{
           {instructionsLabel, 30},
           {topInstructionLabel, 50},
           {middleInstructionLabel, 50},
           {bottomInstructionLabel, 50},
           {audioPermissionDescriptionLabel, 60}}) {
    label->setFrame(Rect(margin + 24, y, width, height));
    y += height + 12;
  }
  startTransferButton->setFrame(Rect(margin + 24, y + 24, width, 48));
}

void HowToTakeReadingInstructionsViewController::cancelAction() {
  WQAnalytics::shared().trackAction("TEMPERATURE_DEVICE_INTRO_CANCEL_ACTION", screenName, {});
  dismiss(true);
}

void HowToTakeReadingInstructionsViewController::startTransferButtonAcrion() {
  auto weak = weakOf(*this);
  auto alert = [weak] {
    if (auto screen = weak.lock())
      showMicrophonePermissionAlert(screen, localized("def_yes"), screen->shouldAutorotate());
  };
  // The first handler continues to the recording; the other two outcomes share the same alert.
  checkMicrophone({[weak] {
                     if (auto screen = weak.lock())
                       screen->startRecording();
                   },
                   alert, alert});
}

void HowToTakeReadingInstructionsViewController::startRecording() {
  WQAnalytics::shared().trackAction("START_TEMPERATURE_RECORDING_ACTION", screenName, {});
  auto storyboard = platform::ui::Storyboard::named("TemperatureRecording");
  auto screen = storyboard
                    ? storyboard->instantiateViewController("TemperatureRecordingViewController")
                    : nullptr;
  // Without a navigation controller, or when the storyboard yields no screen, nothing is pushed.
  if (auto* navigation = navigationController(); navigation && screen)
    navigation->pushViewController(screen, true);
}

// Does not look at which alert called, so another alert with this screen as its delegate would
// open the settings too.
void HowToTakeReadingInstructionsViewController::positiveButtonActionInView(CustomAlertView&) {
  openAppSettings();
}

}  // namespace vantaline

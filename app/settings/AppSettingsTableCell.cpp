/*
 * Lays out a reusable settings row and passes its taps on to a weakly held delegate. A cell comes
 * from fromNib(), gets its look in awakeFromNib(), and is then shaped by configure() according to
 * the item's tag. Option changes go through setOptions(), which stores the string and refreshes
 * the control, and showStatus() then selects the option. The tag stored on the buttons lets the
 * delegate tell which row was tapped.
 */
#include "settings/AppSettingsTableCell.h"

#include "analytics/WQAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace {

// The bar separates the two options; the outer spaces are part of the string, giving " On | Off "
// in English.
std::string onOffOptions() {
  return " " + localized("def_on") + " | " + localized("def_off") + " ";
}

}  // namespace

AppSettingsTableCell::AppSettingsTableCell() {
  declareOutlet("helpButton", helpButton);
  declareOutlet("settingsTitleLabel", settingsTitleLabel);
  declareOutlet("notificationSegmentControl", notificationSegmentControl);
  declareOutlet("settingsTitleLeadingConstant", settingsTitleLeadingConstant);
  declareOutlet("settingButton", settingButton);
  declareAction("notificationSegmentValueChanged:",
                [this](platform::Object*) { notificationSegmentValueChanged(); });
  declareAction("hellpButtonAction:", [this](platform::Object*) { hellpButtonAction(); });
  declareAction("settingButtonAction:", [this](platform::Object*) { settingButtonAction(); });
}

// A missing nib and a nib whose object is of another class both end in a bare cell. Its outlets
// are null, which is why the methods below test each outlet before using it.
std::shared_ptr<AppSettingsTableCell> AppSettingsTableCell::fromNib() {
  constexpr const char* name = "AppSettingsTableCell";
  auto nib = platform::ui::Storyboard::nibNamed(name);
  auto cell =
      nib ? std::dynamic_pointer_cast<AppSettingsTableCell>(nib->instantiateNib(name, nullptr))
          : nullptr;
  return cell ? cell : std::make_shared<AppSettingsTableCell>();
}

void AppSettingsTableCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  if (notificationSegmentControl) {
    notificationSegmentControl->setTextColor(colorFromHexString("#0A1F44", 0.5));
    notificationSegmentControl->setSelectorColor(colorFromHexString("#0168B5", 1));
    notificationSegmentControl->font = fontNamed("Lato-Bold", 13);
    // Colours and font are set first, so the refresh runs with all of them in place.
    notificationSegmentControl->updateView();
  }
  setOptions(onOffOptions());
  if (settingButton) {
    settingButton->titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
    settingButton->contentEdgeInsets = {0, 5, 0, 5};
  }
  if (helpButton)
    helpButton->accessibilityLabel = localized("help_screen_title");
}

// The string is kept in segmentOptions even when there is no control to show it.
void AppSettingsTableCell::setOptions(const std::string& options) {
  segmentOptions = options;
  if (!notificationSegmentControl)
    return;
  notificationSegmentControl->setOptions(options);
  notificationSegmentControl->updateView();
}

void AppSettingsTableCell::setTitleIndent(double indent) {
  if (settingsTitleLeadingConstant)
    settingsTitleLeadingConstant->setConstant(indent);
}

// Locking the weak delegate keeps it alive for the length of the call; one already gone makes the
// tap a no-op.
void AppSettingsTableCell::notificationSegmentValueChanged() {
  if (auto target = delegate.lock(); target && notificationSegmentControl)
    target->notificationSegmentControlChanged(*notificationSegmentControl);
}

// The action is tracked before the checks, so a tap on a row with an empty title, or without a
// delegate, is still recorded.
void AppSettingsTableCell::hellpButtonAction() {
  WQAnalytics::shared().trackAction(helpAction, screenName, {});
  if (!settingsTitleLabel || settingsTitleLabel->text().empty())
    return;
  if (auto target = delegate.lock())
    target->helpButtonClicked(settingsTitleLabel->text());
}

void AppSettingsTableCell::settingButtonAction() {
  if (auto target = delegate.lock(); target && settingButton)
    target->settingButtonClicked(settingButton->tag());
}

void AppSettingsTableCell::setSegmentEnabled(bool enabled) {
  if (!notificationSegmentControl)
    return;
  notificationSegmentControl->setEnabled(enabled);
  notificationSegmentControl->setAlpha(enabled ? 1.0 : 0.5);
}

void AppSettingsTableCell::highlightSettingButton() {
  if (!settingButton)
    return;
  settingButton->setBackgroundColor(colorFromHexString("#459B6E", 1));
  settingButton->setTitleColor(platform::graphics::Color::whiteColor());
  settingButton->layer()->borderWidth = 0;
}

// Option indexes start at 1 here, so false selects 2, not 0. The status is remembered even when
// the cell has no control.
void AppSettingsTableCell::showStatus(bool on) {
  notificationStatus = on;
  if (!notificationSegmentControl)
    return;
  notificationSegmentControl->setSelectedIndex(on ? 1 : 2);
  notificationSegmentControl->updateView();
}

// Shows one of three layouts: control alone, text button alone, or control with help button. For
// example, tag 511 hides the control and shows the button titled from "watch_settings_see_events",
// while the default tag 501 falls to the last case, with help and a 38-point indent.
void AppSettingsTableCell::configure(const AppTrackingItem& item) {
  // Set first because a reused cell may still have the 38-point indent of a help row; the default
  // case overrides it.
  setTitleIndent(17);
  bool control = true, help = false, button = false;
  switch (item.tag) {
    case switchTag:
      // A reused cell may come from a row with other options (the date row's).
      setOptions(onOffOptions());
      break;
    case timeFormatTag:
      setOptions(localized("time_12hr_label") + "|" + localized("time_24hr_label"));
      break;
    case distanceTag:
      setOptions(localized("def_miles") + "|" + localized("def_km"));
      break;
    case dateFormatTag:
      // The smaller font goes in before setOptions(), whose refresh then runs with it.
      if (notificationSegmentControl)
        notificationSegmentControl->font = fontNamed("Lato-Bold", 9);
      setOptions("MM/DD|DD/MM");
      break;
    // These rows set no options: the control keeps its earlier ones but is hidden below.
    case remindersTag:
    case autoSleepTag:
    case eventsTag:
      control = false;
      button = true;
      if (settingButton)
        settingButton->setTitle(
            localized(item.tag == eventsTag ? "watch_settings_see_events" : "def_set"));
      break;
    default:
      help = true;
      setTitleIndent(38);
      setOptions(onOffOptions());
      break;
  }
  // Visibility is written in both directions for each part, so nothing shown or hidden for an
  // earlier row carries over.
  if (notificationSegmentControl)
    notificationSegmentControl->setHidden(!control);
  if (helpButton) {
    helpButton->setHidden(!help);
    helpButton->setTag(static_cast<int>(item.tag));
  }
  if (settingButton) {
    settingButton->setHidden(!button);
    settingButton->setTag(static_cast<int>(item.tag));
    // Only the size is replaced; the button keeps its origin.
    auto frame = settingButton->frame();
    frame.size = {85, 29};
    settingButton->setFrame(frame);
  }
  if (settingsTitleLabel) {
    settingsTitleLabel->setText(localized(item.title));
    settingsTitleLabel->setFont(fontNamed("Lato-Regular", 15));
  }
  // Comes last so that the selection is made on the options set above.
  showStatus(item.status);
}

// The registered name is the same string that fromNib() uses as the nib's name.
void registerAppSettingsTableCell() {
  platform::ui::ClassRegistry::shared().registerClass<AppSettingsTableCell>("AppSettingsTableCell");
}

}  // namespace vantaline

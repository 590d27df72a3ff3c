/*
 * Shows yesterday's blood pressure, steps and sleep on a card and takes the user's choice about
 * seeing it again. Loading copies the manager's summary into fields, and the texts, pictures and
 * row visibility are then set from those fields and the available features. Each layout pass
 * places the visible rows by hand. Closing records the day, stores the choice in the user's app
 * settings and, for a user with an online profile, uploads it before the dismissal. Every path
 * that closes the screen ends in closeReport, which also runs the dismissal handler.
 */
#include "reports/DailyReportViewController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "base/NotificationExtensions.h"
#include "data/UserAppSettings.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "region/AppIconsManager.h"
#include "region/VitalsFeatureManager.h"
#include "reports/DailyReportManager.h"
#include "reports/ReportServices.h"
#include "screen/ThemeUtility.h"
#include "ui/ControlActions.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace dailyreportscreen {

constexpr double kFontSize = 19;

platform::graphics::TextAttributes regular() {
  return {fontNamed("Lato-Regular", kFontSize), platform::graphics::Color::whiteColor()};
}

// The message in Lato-Regular with the first occurrence of each piece in Lato-Bold; a piece the
// message does not hold emphasises nothing.
platform::graphics::AttributedString emphasised(const std::string& message,
                                                const std::vector<std::string>& pieces) {
  // Only attributes change, never characters, so offsets found in the message stay valid in the
  // text however many pieces are styled. For "You took 5,200 steps" and the piece "5,200", the
  // bold run starts at offset 9 and is 5 long.
  platform::graphics::AttributedString text(message, regular());
  for (const std::string& piece : pieces) {
    const size_t found = piece.empty() ? std::string::npos : message.find(piece);
    if (found == std::string::npos)
      continue;
    text.modifyAttributes(found, piece.size(), [](platform::graphics::TextAttributes& attributes) {
      attributes.font = fontNamed("Lato-Bold", kFontSize);
    });
  }
  return text;
}

std::string lowercased(std::string text) {
  // The unsigned char parameter matters: a negative char passed to std::tolower is undefined
  // behaviour, and bytes of non-ASCII text can be negative.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The picture of the region's own set when it has one, else the main catalogue's.
std::optional<platform::graphics::Image> picture(const std::string& name,
                                                 RegionImageFolder folder) {
  if (auto image = AppIconsManager::shared().image(name, folder))
    return image;
  return platform::ui::imageNamed(name);
}

// True only for a boolean true. The out parameter separates an explicit false from a missing or
// non-boolean value, which uploadProfile handles differently; it is written on every call and must
// not be null.
bool succeeded(const platform::Dictionary& response, bool* isBoolean) {
  const platform::Value success = response.get("success");
  *isBoolean = success.isBool();
  return success.isBool() && success.boolValue();
}

}  // namespace dailyreportscreen

// The strings are the names by which the storyboard's outlets and actions are connected, so a name
// changes only together with the storyboard. Outlets can stay null, which is why the other methods
// test them before use.
DailyReportViewController::DailyReportViewController() {
  declareOutlet("doNotShowReportLabel", doNotShowReportLabel);
  declareOutlet("checkBoxButton", checkBoxButton);
  declareOutlet("gotItButton", gotItButton);
  declareOutlet("stackViewWdithLayoutConstraint", stackViewWdithLayoutConstraint);
  declareOutlet("bloodPressureLabel", bloodPressureLabel);
  declareOutlet("activityLabel", activityLabel);
  declareOutlet("sleepLabel", sleepLabel);
  declareOutlet("currentDay", currentDay);
  declareOutlet("titleImageView", titleImageView);
  declareOutlet("bpImageView", bpImageView);
  declareOutlet("activityImageView", activityImageView);
  declareOutlet("sleepImageView", sleepImageView);
  declareOutlet("appleHealthIndicatorView", appleHealthIndicatorView);
  declareOutlet("sleepView", sleepView);
  declareOutlet("activityView", activityView);
  declareOutlet("scrollViewTrailing", scrollViewTrailing);
  declareOutlet("scrollViewLeading", scrollViewLeading);
  declareAction("gotItClick:", [this](platform::Object*) { gotItClick(); });
  declareAction("checkBoxButtonAction:", [this](platform::Object*) { checkBoxButtonAction(); });
}

std::shared_ptr<DailyReportViewController> DailyReportViewController::instantiate() {
  auto board = platform::ui::Storyboard::named("DailyReport");
  // Asking first turns a missing storyboard or screen into null, which both the pop-up and the
  // manager check for.
  if (!board || !board->contains("DailyReportViewController"))
    return nullptr;
  return board->instantiate<DailyReportViewController>("DailyReportViewController");
}

void DailyReportViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  configureTexts();
  // Has to run before configureResultLines, which reads only the fields filled here and not the
  // summary.
  readSummary(DailyReportManager::shared().yesterdaySummary());
  if (themedviews::appearanceIsRightToLeft()) {
    for (const auto& label : {bloodPressureLabel, activityLabel, sleepLabel, doNotShowReportLabel})
      if (label)
        label->setTextAlignment(platform::ui::TextAlignment::right);
    for (const auto& constraint : {scrollViewLeading, scrollViewTrailing})
      if (constraint)
        constraint->setConstant(16);
  }
  configureResultLines();
  configureImages();
  // The tag is the checkbox's real state. It must start as not ticked, because
  // checkBoxButtonAction treats any other tag as ticked and the first tap would then untick.
  if (checkBoxButton) {
    checkBoxButton->setImage(platform::ui::imageNamed("CheckboxDeselected"));
    checkBoxButton->setTag(kCheckBoxNotTicked);
  }
  if (currentDay) {
    // One language serves both the locale and the pattern, so month names and field order agree.
    // The date shown is today's, while the figures are yesterday's.
    const std::string language = appLocalizedLanguage();
    platform::DateFormatter formatter;
    formatter.setDateStyle(platform::DateFormatter::Style::long_);
    formatter.setLocale(platform::Locale(language));
    formatter.setDateFormat(localizedDateFormat("MMM dd, yyyy", language));
    currentDay->setText(formatter.string(platform::Date::now()));
  }
  configureSections();
}

void DailyReportViewController::configureTexts() {
  setTitle(localized("daily_report_title"));
  if (gotItButton)
    gotItButton->setTitle("  " + localized("daily_report_action_got_it") + "  ");
  if (doNotShowReportLabel)
    doNotShowReportLabel->setText(localized("do_not_show_daily_report_message"));
}

// A missing key or a value of another type leaves its field as it was, so an empty summary changes
// nothing and the lines fall back to their "no result" texts.
void DailyReportViewController::readSummary(const platform::Dictionary& summary) {
  const auto integer = [&summary](const char* key, int64_t& into) {
    const platform::Value value = summary.get(key);
    if (value.isInteger())
      into = value.longLongValue();
  };
  integer("systolic", systolicPressure);
  integer("diastolic", diastolicPressure);
  integer("numberOfSteps", numberOfSteps);
  integer("hourOfSleep", hoursOfSleep);
  integer("minutesOfSleep", minutesOfSleep);
  // Depends on numberOfSteps having been read above: without steps the flag is ignored, so the
  // health-store mark does not appear beside the "no steps" text.
  const platform::Value fromHealthStore = summary.get("fromAppleHealth");
  if (fromHealthStore.isBool() && numberOfSteps > 0)
    isFromAppleHealth = fromHealthStore.boolValue();
}

// Parts of zero are left out: 8 and 0 give only the hours, 0 and 1 only the singular minute, and 1
// and 23 the singular hour, a plain space, then the plural minutes. With 0 and 0 the result is
// empty, so the caller tests for that first.
std::string DailyReportViewController::sleepDurationText(int64_t hours, int64_t minutes) {
  // Each number is tied to its unit by a no-break space, so a line that runs out of room breaks
  // between the hours and the minutes, never between "1" and "minute".
  constexpr const char* kNoBreakSpace = "\u00A0";
  std::vector<std::string> parts;
  if (hours == 1)
    parts.push_back("1" + std::string(kNoBreakSpace) + localized("def_hour"));
  else if (hours > 1)
    parts.push_back(std::to_string(hours) + kNoBreakSpace +
                    dailyreportscreen::lowercased(localized("def_hours")));
  if (minutes >= 1)
    parts.push_back(std::to_string(minutes) + kNoBreakSpace +
                    localized(minutes == 1 ? "def_minute" : "def_minutes"));
  std::string text;
  for (const auto& part : parts)
    text += (text.empty() ? "" : " ") + part;
  return text;
}

void DailyReportViewController::configureResultLines() {
  using dailyreportscreen::emphasised;
  if (bloodPressureLabel) {
    // One pressure above 0 is enough for the result line; the other is then printed as 0.
    if (systolicPressure > 0 || diastolicPressure > 0) {
      const std::string systolic = std::to_string(systolicPressure);
      const std::string diastolic = std::to_string(diastolicPressure);
      // The bold pieces are built from the same number strings as the message, since emphasised
      // looks for an exact match. For 120 over 80 it searches for "Sys 120 mmHg" and "Dia 80
      // mmHg"; a translation worded differently keeps the whole line in the regular font.
      const std::string message = Utilities::formatted(
          localized("daily_report_blood_pressure_message"), {systolic, diastolic});
      bloodPressureLabel->setAttributedText(
          emphasised(message, {Utilities::formatted("Sys %@ mmHg", {systolic}),
                               Utilities::formatted("Dia %@ mmHg", {diastolic})}));
    } else {
      bloodPressureLabel->setAttributedText(
          emphasised(localized("daily_report_blood_pressure_no_result"), {}));
    }
  }
  if (activityLabel) {
    if (numberOfSteps < 1) {
      activityLabel->setAttributedText(emphasised(localized("daily_report_no_steps_message"), {}));
    } else {
      // The formatted number is made once and used both in the sentence and as the bold piece, so
      // digit grouping cannot make the two differ.
      const std::string steps = Utilities::formattedNumber(numberOfSteps);
      activityLabel->setAttributedText(emphasised(
          Utilities::formatted(localized("daily_report_steps_message"), {steps}), {steps}));
    }
  }
  if (appleHealthIndicatorView)
    appleHealthIndicatorView->setHidden(!isFromAppleHealth);
  if (sleepLabel) {
    if (hoursOfSleep > 0 || minutesOfSleep > 0) {
      const std::string duration = sleepDurationText(hoursOfSleep, minutesOfSleep);
      sleepLabel->setAttributedText(emphasised(
          Utilities::formatted(localized("daily_report_sleep_result"), {duration}), {duration}));
    } else {
      sleepLabel->setAttributedText(emphasised(localized("daily_report_no_sleep_message"), {}));
    }
  }
}

void DailyReportViewController::configureImages() {
  using dailyreportscreen::picture;
  if (titleImageView)
    titleImageView->setImage(picture("DailyReportTitleImage", RegionImageFolder::dailyReport));
  if (bpImageView)
    bpImageView->setImage(picture("BP", RegionImageFolder::history));
  if (activityImageView)
    activityImageView->setImage(picture("Activity", RegionImageFolder::history));
  if (sleepImageView)
    sleepImageView->setImage(picture("Sleep", RegionImageFolder::history));
}

void DailyReportViewController::configureSections() {
  auto& features = VitalsFeatureManager::shared();
  // Refreshed before shareTypeList is read, as the lambda below looks at the list directly. Blood
  // pressure has no such test, so its row is not hidden here.
  features.refreshAvailability(false);
  const auto offers = [&features](const char* type) {
    return std::find(features.shareTypeList.begin(), features.shareTypeList.end(), type) !=
           features.shareTypeList.end();
  };
  if (activityView)
    activityView->setHidden(!offers("Activity"));
  if (sleepView)
    sleepView->setHidden(!offers("Sleep"));
}

void DailyReportViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Half the view on a tablet, 85 percent elsewhere: a phone view 400 wide gives a card of 340.
  // The constraint and the hand-made layout take the same value and must keep doing so.
  const double width = view()->bounds().size.width * (mainScreenIsPad() ? 0.5 : 0.85);
  if (stackViewWdithLayoutConstraint)
    stackViewWdithLayoutConstraint->setConstant(width);
  layoutCard(width);
}

// Stacks the card from top to bottom, with y as the running offset of the next free line. The card
// and its scroll view are reached through the button's superviews, so past the guard gotItButton
// is known to be set. It runs on every layout pass and computes each frame afresh, so repeating it
// does no harm.
void DailyReportViewController::layoutCard(double width) {
  auto card = gotItButton ? gotItButton->superview() : nullptr;
  auto scroll = card ? card->superview() : nullptr;
  if (!card || !scroll)
    return;
  const bool rightToLeft = themedviews::appearanceIsRightToLeft();
  // x of a part of the row's width, mirrored under right-to-left.
  const auto across = [&](double x, double partWidth, double rowWidth) {
    // With a row 340 wide, the icon at 0 with width 40 moves to 300, and the text at 56 with width
    // 284 moves to 0, so the two swap sides and keep their gap of 16.
    return rightToLeft ? rowWidth - x - partWidth : x;
  };
  const auto textHeight = [](const std::shared_ptr<platform::ui::Label>& label, double w) {
    if (!label)
      return 0.0;
    // The height limit of 1.0e6 is in effect no limit, so the text wraps by width alone. Rounding
    // up keeps a fractional height from cutting the last line.
    const auto text = label->attributedText();
    return std::ceil(text.boundingSize({w, 1.0e6}).height);
  };
  double y = view()->safeAreaInsets().top + 24;
  if (titleImageView) {
    titleImageView->setFrame({0, y, width, 96});
    y += 96 + 16;
  }
  if (currentDay) {
    currentDay->setFrame({0, y, width, 24});
    y += 24 + 24;
  }
  constexpr double icon = 40, gap = 16;
  const double textWidth = width - icon - gap;
  for (const auto& [row, image, label] : std::vector<
           std::tuple<std::shared_ptr<platform::ui::View>, std::shared_ptr<platform::ui::ImageView>,
                      std::shared_ptr<platform::ui::Label>>>{
           {bpImageView ? bpImageView->superview() : nullptr, bpImageView, bloodPressureLabel},
           {activityView, activityImageView, activityLabel},
           {sleepView, sleepImageView, sleepLabel}}) {
    // A skipped row does not advance y, so the rows after it move up and leave no hole for a
    // feature that is not offered.
    if (!row || !image || !label || row->isHidden())
      continue;
    // Never lower than the icon, even when the text is a single line.
    double height = std::max(icon, textHeight(label, textWidth));
    image->setFrame({across(0, icon, width), 0, icon, icon});
    label->setFrame({across(icon + gap, textWidth, width), 0, textWidth, height});
    // The mark sits centred under the 40-wide icon: 8 on either side of its 24. It spans 46 to 70
    // vertically, and the row grows to at least 70 so that the next row cannot overlap it.
    if (row == activityView && appleHealthIndicatorView && !appleHealthIndicatorView->isHidden()) {
      appleHealthIndicatorView->setFrame({across(8, 24, width), icon + 6, 24, 24});
      height = std::max(height, icon + 30);
    }
    row->setFrame({0, y, width, height});
    y += height + 24;
  }
  if (checkBoxButton && doNotShowReportLabel) {
    constexpr double box = 28;
    const double labelWidth = width - box - 12;
    const double height = std::max(box, textHeight(doNotShowReportLabel, labelWidth));
    // The box is centred on its label: beside a text 46 high it starts 9 lower than the text.
    checkBoxButton->setFrame({across(0, box, width), y + (height - box) / 2, box, box});
    doNotShowReportLabel->setFrame({across(box + 12, labelWidth, width), y, labelWidth, height});
    y += height + 32;
  }
  gotItButton->setFrame({0, y, width, 48});
  y += 48 + 32;
  // The card is centred, so a scroll view 400 wide puts a 340 card at x 30. The content is exactly
  // as wide as the scroll view and as high as the card, so it overflows vertically only.
  const double scrollWidth = scroll->bounds().size.width;
  card->setFrame({(scrollWidth - width) / 2, 0, width, y});
  if (auto* scrollView = dynamic_cast<platform::ui::ScrollView*>(scroll.get()))
    scrollView->setContentSize({scrollWidth, y});
}

// Changes only the screen's state; nothing is stored until gotItClick. A ticked box means "do not
// show", hence showDailyReport is the opposite of the tick.
void DailyReportViewController::checkBoxButtonAction() {
  if (!checkBoxButton)
    return;
  const int tag =
      checkBoxButton->tag() == kCheckBoxNotTicked ? kCheckBoxTicked : kCheckBoxNotTicked;
  checkBoxButton->setTag(tag);
  // The template mode lets the white tint below colour the picture. If the picture is missing, the
  // old one stays, but the tag and the choice have already changed.
  if (auto image = platform::ui::imageNamed(tag == kCheckBoxNotTicked ? "CheckboxDeselected"
                                                                      : "CheckboxSelected"))
    checkBoxButton->setImage(
        image->withRenderingMode(platform::graphics::ImageRenderingMode::alwaysTemplate));
  checkBoxButton->setTintColor(platform::graphics::Color::whiteColor());
  showDailyReport = tag == kCheckBoxNotTicked;
}

void DailyReportViewController::gotItClick() {
  // Stored before anything that can fail, so every exit below, errors included, leaves the report
  // marked as closed for today.
  DailyReportManager::shared().saveDailyReportDate();
  // A database that does not open keeps the choice from being saved: the user is told, and the
  // card still closes, as it is not offered again today.
  if (auto database = platform::db::Database::open(); !database) {
    showErrorThenClose(localized("def_something_went_wrong"));
    return;
  }
  const std::string email = UserProfileManager::currentUserEmail();
  auto settings = UserAppSettings::find(email);
  // An unticked box needs no new record, because the manager already takes a missing one as "on".
  // Without an email there is no user to make one for, and the method goes on to close the report.
  if (!settings && !showDailyReport && !email.empty()) {
    // The user's app settings were never made: a ticked box must not be lost for want of a
    // record, so the record starts from the app's defaults and then takes the choice.
    if (auto defaults = UserProfileManager::bundledDefaultSettings())
      UserProfileManager::createDefaultAppSettings(*defaults);
    // Looked up again because creating the defaults may have yielded no record; a bare one holding
    // only the email then carries the choice.
    settings = UserAppSettings::find(email);
    if (!settings) {
      UserAppSettings fresh;
      fresh.setEmailAddress(email);
      settings = std::move(fresh);
    }
  }
  if (!settings) {
    closeReport();
    return;
  }
  // The edit is made on a detached copy, so the stored record changes only through the save below.
  // Clearing isSynced in the same save marks the choice as still to be uploaded, which matters
  // when the upload is skipped or fails.
  UserAppSettings copy(settings->detachedCopy());
  copy.setDailyReport(showDailyReport);
  copy.setIsSynced(false);
  if (!UserProfileManager::saveUserAppSettings(std::move(copy))) {
    showErrorThenClose(localized("def_something_went_wrong"));
    return;
  }
  if (UserProfileManager::isFullOfflineUser()) {
    closeReport();
    return;
  }
  // Without a profile there is nothing to upload: the choice stays saved for the next upload.
  if (!UserProfile::fetch(UserProfileManager::currentUserEmail())) {
    closeReport();
    return;
  }
  uploadProfile();
}

// Runs after the choice is saved locally, so a failed upload does not undo it. The answer is moved
// to the main queue before it touches any view, and the weak reference lets it lapse if the screen
// has gone by then.
void DailyReportViewController::uploadProfile() {
  startLoadingIndicator();
  ReportServices::shared()->uploadProfile([weak = weakOf(*this)](
                                              const platform::Dictionary& response) {
    platform::DispatchQueue::main()->async([weak, response] {
      auto self = weak.lock();
      if (!self)
        return;
      // Taken away before the answer is examined, so no outcome leaves the indicator spinning.
      platform::ui::ActivityIndicatorOverlay::hide(self->view());
      bool isBoolean = false;
      if (dailyreportscreen::succeeded(response, &isBoolean)) {
        self->closeReport();
        return;
      }
      if (!isBoolean)
        return;
      // The service's own message for this answer is preferred; the general text stands in when it
      // has none.
      self->showErrorThenClose(ReportServices::shared()->localizedErrorMessage(response).value_or(
          localized("def_something_went_wrong")));
    });
  });
}

void DailyReportViewController::showErrorThenClose(const std::string& message) {
  showAlert(message);
  // The one-second wait gives the user time to see the alert before the report is dismissed. The
  // delayed block holds the screen weakly and does nothing if it has already been destroyed.
  platform::DispatchQueue::main()->asyncAfter(1.0, [weak = weakOf(*this)] {
    if (auto self = weak.lock())
      self->closeReport();
  });
}

void DailyReportViewController::closeReport() {
  // The handler is taken now: the screen may be gone once the dismissal has finished.
  dismiss(true, [handler = dismissalHandler] {
    // By now the dismissal has finished, so the top screen is the one that lay under the report.
    // If it is not a BaseViewController, tracking, theme and notice are skipped, but the handler
    // still runs.
    if (auto top = std::dynamic_pointer_cast<BaseViewController>(
            topViewController(keyWindowRootViewController()))) {
      WQAnalytics::shared().trackAction("DAILY_REPORT_GOT_IT_ACTION", kScreenName, {});
      ThemeUtility::configureTheme(*top);
      // Put off to a later turn of the main queue, so the handler below runs before observers
      // learn that the overlay has ended.
      platform::DispatchQueue::main()->async([] {
        platform::NotificationCenter::defaultCenter().post(notificationname::overlayEnded());
      });
    }
    if (handler)
      handler();
  });
}

}  // namespace vantaline

#include "reports/ShareReportViewController.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/AppLanguage.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "history/CalendarView.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "region/AppIconsManager.h"
#include "region/VitalsFeatureManager.h"
#include "reports/CustomShareSheet.h"
#include "reports/ReportFiles.h"
#include "reports/ReportHistoryViewController.h"
#include "reports/ReportServices.h"
#include "reports/ShareReportManager.h"
#include "reports/ShareReportNotesPopUpView.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPreviewItem.h"
#include "ui/DateHelpers.h"
#include "ui/DecorativeViews.h"
#include "ui/ErrorView.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/PreviewPresentation.h"
#include "ui/ShellServices.h"
#include "ui/ThemedViewSupport.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/NorthAmericaRegion.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace sharereportscreen {

using Component = platform::Calendar::Component;

// One vital row: its raw value, its name's key and its check box's event.
struct VitalRow {
  const char* rawValue;
  const char* nameKey;
  const char* action;
  const char* selector;
};

constexpr VitalRow kVitalRows[] = {
    {"BP", "def_blood_pressure", "HISTORY_SHARE_REPORT_BP_CHECK_BOX_ACTION",
     "bloodPressureCheckBoxAction:"},
    {"Activity", "def_activity", "HISTORY_SHARE_REPORT_ACTIVITY_CHECK_BOX_ACTION",
     "activityCheckBoxAction:"},
    {"Sleep", "goals_sleep", "HISTORY_SHARE_REPORT_SLEEP_CHECK_BOX_ACTION", "sleepCheckBoxAction:"},
    {"Weight", "def_weight", "HISTORY_SHARE_REPORT_WEIGHT_CHECK_BOX_ACTION",
     "weightCheckBoxAction:"},
    {"Temperature", "def_temperature", "HISTORY_SHARE_REPORT_TEMPERATURE_CHECK_BOX_ACTION",
     "temperatureCheckBoxAction:"},
    {"Oxygen", "def_oxygen", "HISTORY_SHARE_REPORT_OXYGEN_CHECK_BOX_ACTION",
     "oxygenCheckBoxAction:"},
};

// The scene's width of a format or recipient choice: its radio button, a gap and a label.
constexpr double kChoiceWidth = 100;

constexpr const char* kFormatKeys[] = {"share_report_format_excel", "share_report_format_pdf",
                                       "share_report_format_csv"};

const VitalRow* rowOf(const std::string& rawValue) {
  for (const auto& row : kVitalRows)
    if (rawValue == row.rawValue)
      return &row;
  return nullptr;
}

platform::graphics::Color hex(const char* text) {
  return colorFromHexString(text, 1);
}

std::optional<platform::Date> addingDays(int days, platform::Date date) {
  return platform::Calendar::current().dateByAdding(Component::day, days, date);
}

std::optional<int> wholeDays(platform::Date from, platform::Date to) {
  return platform::Calendar::current().dateComponents(Component::day, from, to).day;
}

std::string displayedDate(platform::Date date) {
  return DateTextField::entryFormatter(isNorthAmericaRegion(), userLocaleIdentifier())
      ->string(date);
}

int64_t milliseconds(platform::Date date) {
  return static_cast<int64_t>(std::llround(date.timeIntervalSince1970 * 1000.0));
}

}  // namespace sharereportscreen

namespace srs = sharereportscreen;

ShareReportViewController::ShareReportViewController() {
  startDate = srs::addingDays(-(UserProfileManager::isCloudFeatureEnabled() ? 31 : 186),
                              platform::Date::now());
  endDate = platform::Date::now();
  declareOutlet("bpView", bpView);
  declareOutlet("activityView", activityView);
  declareOutlet("sleepView", sleepView);
  declareOutlet("weightView", weightView);
  declareOutlet("temperatureView", temperatureView);
  declareOutlet("oxygenView", oxygenView);
  declareOutlet("bloodPressureCheckBox", bloodPressureCheckBox);
  declareOutlet("activityCheckBox", activityCheckBox);
  declareOutlet("sleepCheckBox", sleepCheckBox);
  declareOutlet("weightCheckBox", weightCheckBox);
  declareOutlet("temperatureCheckBox", temperatureCheckBox);
  declareOutlet("oxygenCheckBox", oxygenCheckBox);
  declareOutlet("bpImageView", bpImageView);
  declareOutlet("activityImageView", activityImageView);
  declareOutlet("sleepImageView", sleepImageView);
  declareOutlet("weightImageView", weightImageView);
  declareOutlet("temperatureImageView", temperatureImageView);
  declareOutlet("oxygenImageView", oxygenImageView);
  declareOutlet("bloodPleasureDashView", bloodPleasureDashView);
  declareOutlet("activityDashView", activityDashView);
  declareOutlet("sleepDashView", sleepDashView);
  declareOutlet("weightDashView", weightDashView);
  declareOutlet("temperatureDashView", temperatureDashView);
  declareOutlet("oxygenDashView", oxygenDashView);
  declareOutlet("startDateField", startDateField);
  declareOutlet("endDateField", endDateField);
  declareOutlet("startDateButton", startDateButton);
  declareOutlet("endDateButton", endDateButton);
  declareOutlet("endDateErrorView", endDateErrorView);
  declareOutlet("xlsView", xlsView);
  declareOutlet("pdfView", pdfView);
  declareOutlet("csvView", csvView);
  declareOutletCollection("sendFormatButtons", sendFormatButtons);
  declareOutlet("pdfViewWidthConstraint", pdfViewWidthConstraint);
  declareOutlet("pdfViewLeadingConstraint", pdfViewLeadingConstraint);
  declareOutlet("sendToMeView", sendToMeView);
  declareOutlet("sendToOtherView", sendToOtherView);
  declareOutletCollection("sendWhomButtons", sendWhomButtons);
  declareOutlet("emailField", emailField);
  declareOutlet("emailLabelHeightLayoutConstraint", emailLabelHeightLayoutConstraint);
  declareOutlet("emailFieldHeightLayoutConstraint", emailFieldHeightLayoutConstraint);
  declareOutlet("showReportButton", showReportButton);
  declareOutlet("sendButton", sendButton);
  declareOutlet("disclaimerLabel", disclaimerLabel);
  for (const auto& row : srs::kVitalRows) {
    const std::string rawValue = row.rawValue;
    declareAction(row.selector, [this, rawValue](platform::Object*) { toggleVital(rawValue); });
  }
  declareAction("selectFormatButtonAction:", [this](platform::Object* sender) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      selectFormatButton(*button);
  });
  declareAction("sendWhomButtonAction:", [this](platform::Object* sender) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      sendWhomButtonAction(*button);
  });
  declareAction("startDateAction:", [this](platform::Object*) {
    track("HISTORY_SHARE_REPORT_START_DATE_ACTION");
    if (startDateField)
      showCalendar(*startDateField);
  });
  declareAction("endDateAction:", [this](platform::Object*) {
    track("HISTORY_SHARE_REPORT_END_DATE_ACTION");
    if (endDateField)
      showCalendar(*endDateField);
  });
  declareAction("showReportButtonClicked:", [this](platform::Object*) { showReport(); });
  declareAction("sendButtonAction:", [this](platform::Object*) { sendReport(); });
}

ShareReportViewController::~ShareReportViewController() = default;

std::shared_ptr<ShareReportViewController> ShareReportViewController::self() {
  return std::static_pointer_cast<ShareReportViewController>(shared_from_this());
}

bool ShareReportViewController::isCloudUser() const {
  return UserProfileManager::isCloudFeatureEnabled();
}

std::string ShareReportViewController::screenName() const {
  return std::string(vantaline::screenName(selectedShareType));
}

void ShareReportViewController::track(const std::string& action) const {
  WQAnalytics::shared().trackAction(action, screenName(), {});
}

// --- Loading

void ShareReportViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  hideTabBar();
  if (auto content = bpView ? bpView->superview() : nullptr) {
    sceneWidth_ = content->bounds().size.width;
    for (const auto& subview : content->subviews())
      sceneFrames_.emplace_back(subview, subview->frame());
  }
  // Each vital's row reads from the leading side: check box, icon, name.
  for (const auto& row : {bpView, activityView, sleepView, weightView, temperatureView, oxygenView})
    if (row)
      mirrorSubviewsForLayoutDirection(*row);
  if (endDate > platform::Date::now())
    endDate = platform::Date::now();
  setTitle(localized("def_share_report"));
  if (sendButton)
    sendButton->setTitle("  " + localized("premium_report_show_email_report") + "  ");
  if (showReportButton)
    showReportButton->setTitle(localized("def_share_report"));
  setBackButton(srs::hex("#7D94AB"));
  setRightBarButton(localized("previous_report_title"), "", RightBarButtonType::historyReportAction,
                    true);
  setUpDateAndEmailFields();
  view()->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak = weakOf(*this)](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->view()->endEditing(true);
      }));
  showAvailableVitals();
  reportHistoryViewModel.downloadStandardReportDelegate =
      std::static_pointer_cast<DownloadStandardReportDelegate>(self());
  applyInitialVitalSelection();
  loadProfileEmails();
  const auto tapRow = [this](const std::shared_ptr<platform::ui::View>& row,
                             std::function<void()> chosen) {
    if (!row)
      return;
    row->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak = weakOf(*this), chosen = std::move(chosen)](platform::ui::GestureRecognizer&) {
          if (weak.lock())
            chosen();
        }));
  };
  tapRow(sendToMeView, [this] { selectRecipientRow(false); });
  tapRow(sendToOtherView, [this] { selectRecipientRow(true); });
  tapRow(pdfView, [this] { selectFormatRow(FileType::pdf); });
  tapRow(xlsView, [this] { selectFormatRow(FileType::xls); });
  tapRow(csvView, [this] { selectFormatRow(FileType::csv); });
  applyVitalIcons();
  for (const auto& dash : {bloodPleasureDashView, activityDashView, sleepDashView, weightDashView,
                           temperatureDashView, oxygenDashView})
    if (dash)
      dash->setClipsToBounds(true);
  applyNonCloudLayout();
  if (disclaimerLabel)
    disclaimerLabel->setText("");
  if (showHistory) {
    historyReportAction();
    platform::DispatchQueue::main()->asyncAfter(
        1.0, [] { WQNotifications::shared().showPremiumReportHistoryScreen.reset(); });
  }
  applyDefaultFormat();
}

void ShareReportViewController::hideTabBar() {
  if (auto* tabs = tabBarController()) {
    tabs->isTabBarHidden = true;
    tabs->view()->setNeedsLayout();
  }
}

void ShareReportViewController::setUpDateAndEmailFields() {
  for (const auto& field : std::vector<std::shared_ptr<platform::ui::TextField>>{
           startDateField, endDateField, emailField}) {
    if (!field)
      continue;
    field->leftView = std::make_shared<platform::ui::View>(
        platform::ui::Rect(0, 0, 10, field->frame().size.height));
  }
  const auto start = srs::addingDays(-(isCloudUser() ? 30 : 185), startOfDay(endDate));
  startDate = start.value_or(platform::Date::now());
  showDates();
  const auto delegate = std::static_pointer_cast<DateTextFieldDelegate>(self());
  for (const auto& field : {startDateField, endDateField})
    if (field) {
      field->customDelegate = delegate;
      field->textAlignment = themedviews::leadingTextAlignment();
    }
  if (emailField)
    emailField->setDelegate(std::static_pointer_cast<platform::ui::TextFieldDelegate>(self()));
  applySendToMeLayout();
}

void ShareReportViewController::showDates() {
  if (startDateField)
    startDateField->setText(srs::displayedDate(startDate.value_or(platform::Date::now())));
  if (endDateField)
    endDateField->setText(srs::displayedDate(endDate));
}

void ShareReportViewController::showAvailableVitals() {
  auto& features = VitalsFeatureManager::shared();
  features.refreshAvailability(false);
  const auto& offered = features.shareTypeList;
  const std::pair<const char*, std::shared_ptr<platform::ui::View>> rows[] = {
      {"BP", bpView},         {"Activity", activityView},       {"Sleep", sleepView},
      {"Weight", weightView}, {"Temperature", temperatureView}, {"Oxygen", oxygenView}};
  for (const auto& [rawValue, row] : rows)
    if (row)
      row->setHidden(std::find(offered.begin(), offered.end(), rawValue) == offered.end());
}

std::shared_ptr<CustomCheckBox> ShareReportViewController::checkBoxOf(
    const std::string& rawValue) const {
  if (rawValue == "BP")
    return bloodPressureCheckBox;
  if (rawValue == "Activity")
    return activityCheckBox;
  if (rawValue == "Sleep")
    return sleepCheckBox;
  if (rawValue == "Weight")
    return weightCheckBox;
  if (rawValue == "Temperature")
    return temperatureCheckBox;
  if (rawValue == "Oxygen")
    return oxygenCheckBox;
  return nullptr;
}

void ShareReportViewController::applyInitialVitalSelection() {
  if (!selectedShareType)
    return;
  if (*selectedShareType == ShareType::All) {
    auto& features = VitalsFeatureManager::shared();
    features.refreshAvailability(false);
    shareTypeList = features.shareTypeList;
    for (const auto& row : srs::kVitalRows)
      if (auto box = checkBoxOf(row.rawValue))
        box->setChecked(true);
    return;
  }
  const std::string rawValue(vantaline::rawValue(*selectedShareType));
  shareTypeList.push_back(rawValue);
  if (auto box = checkBoxOf(rawValue))
    box->setChecked(true);
}

void ShareReportViewController::loadProfileEmails() {
  const auto profile = UserProfileManager::buildProfileSyncPayload();
  if (!profile)
    return;
  if (const platform::Value address = profile->get("emailAddress"); address.isString())
    userEmailString = address.stringValue();
  if (const platform::Value share = profile->get("shareEmail"); share.isString() && emailField)
    emailField->setText(share.stringValue());
}

void ShareReportViewController::applyVitalIcons() {
  const std::pair<const char*, std::shared_ptr<platform::ui::ImageView>> icons[] = {
      {"BPSelected", bpImageView},
      {"ActivitySelected", activityImageView},
      {"SleepSelected", sleepImageView},
      {"WeightSelected", weightImageView},
      {"TemperatureSelected", temperatureImageView},
      {"OxygenSelected", oxygenImageView}};
  for (const auto& [name, imageView] : icons) {
    if (!imageView)
      continue;
    auto image = AppIconsManager::shared().image(name, RegionImageFolder::dashboard);
    if (!image)
      image = platform::ui::imageNamed(name);
    imageView->setImage(image);
  }
}

void ShareReportViewController::applyNonCloudLayout() {
  if (isCloudUser())
    return;
  if (pdfView)
    pdfView->setHidden(true);
  for (const auto& constraint : {pdfViewWidthConstraint, pdfViewLeadingConstraint})
    if (constraint)
      constraint->setConstant(0);
  if (sendButton)
    sendButton->setHidden(true);
}

void ShareReportViewController::applyDefaultFormat() {
  const auto withTag = [this](int tag) -> std::shared_ptr<platform::ui::Button> {
    for (const auto& button : sendFormatButtons)
      if (button && button->tag() == tag)
        return button;
    return nullptr;
  };
  auto button = isCloudUser() ? withTag(kPDFTag) : nullptr;
  if (!button)
    button = withTag(kExcelTag);
  if (button)
    selectFormatButton(*button);
}

// --- Appearing and layout

void ShareReportViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The history tab's root shows the bar again as it goes.
  hideTabBar();
  if (startDate)
    applyDate(*startDate, true);
}

void ShareReportViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  drawVitalDashes();
}

void ShareReportViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  layoutContent();
  drawVitalDashes();  // across the rows as wide as the content made them
  updateAccessibilityLabels();
}

void ShareReportViewController::drawVitalDashes() {
  for (const auto& dash : {bloodPleasureDashView, activityDashView, sleepDashView, weightDashView,
                           temperatureDashView, oxygenDashView})
    if (dash)
      drawDashedLine(*dash, srs::hex("#E5EFF7"), false);
}

void ShareReportViewController::layoutContent() {
  auto content = bpView ? bpView->superview() : nullptr;
  auto scroll =
      content ? std::dynamic_pointer_cast<platform::ui::ScrollView>(content->superview()) : nullptr;
  if (!content || !scroll)
    return;
  // The e-mail lines take their heights from their constraints; the PDF row its width.
  const auto heightOf = [](const std::shared_ptr<platform::ui::LayoutConstraint>& constraint,
                           const platform::ui::View& view) -> std::optional<double> {
    if (constraint && constraint->firstItem().get() == &view)
      return constraint->constant();
    return std::nullopt;
  };
  const double width = scroll->bounds().size.width;
  const bool rightToLeft = themedviews::appearanceIsRightToLeft();
  // Across: wider than the scene (a tablet), a view across the line keeps its side margins and
  // each of the two date columns takes half the extra width; the scene reads from the leading
  // side, the right one in a right-to-left language.
  const double extra = std::max(0.0, width - sceneWidth_);
  const double middle = sceneWidth_ / 2;
  const auto across = [&](const platform::ui::Rect& scene) -> std::pair<double, double> {
    double x = scene.minX(), w = scene.width();
    if (scene.minX() < middle && scene.maxX() > middle) {
      w += extra;
    } else if (scene.maxX() <= middle) {
      w += extra / 2;
    } else {
      x += extra / 2;
      w += extra / 2;
    }
    return {rightToLeft ? width - x - w : x, w};
  };
  // A line of the scene (the views that share a top) whose views are all hidden gives up itself
  // and the space above it, so the line below keeps its own space to what stands above; else it
  // gives up what its collapsed views give up.
  std::vector<double> tops;
  for (const auto& [weak, scene] : sceneFrames_)
    if (tops.empty() || tops.back() != scene.origin.y)
      tops.push_back(scene.origin.y);
  double removed = 0;
  double bottom = 0;
  double sceneBottom = tops.empty() ? 0 : tops.front();
  for (size_t line = 0; line < tops.size(); ++line) {
    const double top = tops[line];
    bool allHidden = true;
    double givenUp = 0;
    double lineBottom = top;
    for (const auto& [weak, scene] : sceneFrames_) {
      auto view = weak.lock();
      if (!view || scene.origin.y != top)
        continue;
      lineBottom = std::max(lineBottom, scene.maxY());
      double height = scene.size.height;
      if (auto constant = heightOf(emailLabelHeightLayoutConstraint, *view))
        height = *constant;
      if (auto constant = heightOf(emailFieldHeightLayoutConstraint, *view))
        height = *constant;
      const auto [x, w] = across(scene);
      view->setFrame({x, top - removed, w, height});
      givenUp = std::max(givenUp, scene.size.height - height);
      if (!view->isHidden()) {
        allHidden = false;
        bottom = std::max(bottom, top - removed + height);
      }
    }
    removed += allHidden ? lineBottom - std::min(sceneBottom, top) : givenUp;
    sceneBottom = std::max(sceneBottom, lineBottom);
  }
  // A date's calendar button keeps to its field's trailing end.
  for (const auto& [button, field] :
       {std::pair{startDateButton, startDateField}, std::pair{endDateButton, endDateField}}) {
    if (!button || !field)
      continue;
    const auto f = field->frame();
    const auto b = button->frame();
    button->setFrame(
        {rightToLeft ? f.minX() : f.maxX() - b.width(), b.minY(), b.width(), b.height()});
  }
  layoutChoices(rightToLeft);
  content->setFrame({0, 0, width, bottom + 24});
  scroll->setContentSize({width, bottom + 24});
}

void ShareReportViewController::layoutChoices(bool rightToLeft) {
  // A choice is its radio button and, 6 pt after it, its label, at least as wide as the scene
  // draws it and as wide as its label's text.
  const auto labelOf = [](const platform::ui::View& row) -> std::shared_ptr<platform::ui::Label> {
    for (const auto& sub : row.subviews())
      if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(sub))
        return label;
    return nullptr;
  };
  const auto needed = [&](const std::shared_ptr<platform::ui::View>& row) {
    auto label = row ? labelOf(*row) : nullptr;
    return label ? 30 + std::ceil(label->intrinsicContentSize().width) : 0.0;
  };
  // The row `w` wide at `left` in its superview, its radio button on the leading side.
  const auto place = [&](const std::shared_ptr<platform::ui::View>& row, double left, double w) {
    const auto f = row->frame();
    row->setFrame({left, f.minY(), w, f.height()});
    for (const auto& sub : row->subviews()) {
      const auto s = sub->frame();
      const bool isLabel = std::dynamic_pointer_cast<platform::ui::Label>(sub) != nullptr;
      const double subX = isLabel ? 30 : 0;
      const double subW = isLabel ? std::max(0.0, w - 30) : s.width();
      sub->setFrame({rightToLeft ? w - subX - subW : subX, s.minY(), subW, s.height()});
    }
  };
  // The formats one after the other from the leading side, the PDF row as wide and as far from
  // Excel as its constraints say (none for a user without the cloud); the recipients in the same
  // two columns.
  const double first = std::max({srs::kChoiceWidth, needed(xlsView), needed(sendToMeView)});
  double x = 0;
  std::optional<double> second;
  for (const auto& row : {xlsView, pdfView, csvView}) {
    if (!row)
      continue;
    double w = row == xlsView ? first : std::max(srs::kChoiceWidth, needed(row));
    double leading = row == xlsView ? 0 : 10;
    if (row == pdfView) {
      w = pdfViewWidthConstraint ? pdfViewWidthConstraint->constant() : w;
      leading = pdfViewLeadingConstraint ? pdfViewLeadingConstraint->constant() : leading;
    }
    x += leading;
    if (row != xlsView && w > 0 && !second)
      second = x;
    const double lineWidth = row->superview() ? row->superview()->bounds().width() : 0;
    place(row, rightToLeft ? lineWidth - x - w : x, w);
    x += w;
  }
  if (!xlsView || !xlsView->superview())
    return;
  // The recipients stand in the content, under the formats' line.
  const auto line = xlsView->superview()->frame();
  const auto inLine = [&](const std::shared_ptr<platform::ui::View>& row, double from, double w) {
    if (row)
      place(row, rightToLeft ? line.maxX() - from - w : line.minX() + from, w);
  };
  inLine(sendToMeView, 0, first);
  const double from = second.value_or(first + 10);
  inLine(sendToOtherView, from, std::max(0.0, line.width() - from));
}

void ShareReportViewController::updateAccessibilityLabels() {
  for (const auto& row : srs::kVitalRows) {
    auto box = checkBoxOf(row.rawValue);
    if (!box)
      continue;
    const bool selected =
        std::find(shareTypeList.begin(), shareTypeList.end(), row.rawValue) != shareTypeList.end();
    box->isAccessibilityElement = true;
    box->accessibilityLabel = localized(row.nameKey) +
                              localized(selected ? "def_button_selected" : "def_button_deselected");
  }
  for (const auto& field : {startDateField, endDateField})
    if (field)
      field->isAccessibilityElement = false;
  if (startDateButton) {
    startDateButton->accessibilityTraits = 0;
    startDateButton->accessibilityLabel =
        srs::displayedDate(startDate.value_or(platform::Date::now()));
  }
  if (endDateButton) {
    endDateButton->accessibilityTraits = 0;
    endDateButton->accessibilityLabel = srs::displayedDate(endDate);
  }
  for (size_t i = 0; i < sendFormatButtons.size() && i < 3; ++i)
    if (const auto& button = sendFormatButtons[i]) {
      button->accessibilityTraits = 0;
      button->accessibilityLabel =
          localized(srs::kFormatKeys[i]) +
          localized(button->isSelected() ? "def_button_selected" : "def_button_deselected");
    }
}

// --- Choices

void ShareReportViewController::toggleVital(const std::string& rawValue) {
  const auto* row = srs::rowOf(rawValue);
  auto box = checkBoxOf(rawValue);
  if (!row || !box)
    return;
  track(row->action);
  if (auto found = std::find(shareTypeList.begin(), shareTypeList.end(), rawValue);
      found != shareTypeList.end()) {
    shareTypeList.erase(found);
    box->accessibilityLabel = localized(row->nameKey) + localized("def_button_deselected");
  }
  if (box->checked()) {
    shareTypeList.push_back(rawValue);
    box->accessibilityLabel = localized(row->nameKey) + localized("def_button_selected");
  }
}

void ShareReportViewController::deselectFormatButtons() {
  for (const auto& button : sendFormatButtons)
    if (button) {
      button->setSelected(false);
      button->setImage(platform::ui::imageNamed("RadioButtonUnSelect"));
    }
}

void ShareReportViewController::deselectRecipientButtons() {
  for (const auto& button : sendWhomButtons)
    if (button)
      button->setSelected(false);
}

void ShareReportViewController::selectFormatButton(platform::ui::Button& button) {
  deselectFormatButtons();
  button.setSelected(!button.isSelected());
  button.setImage(platform::ui::imageNamed("RadioButtonSelect"),
                  platform::ui::ControlState::selected);
  const int tag = button.tag();
  fileType = tag == kExcelTag ? FileType::xls : tag == kPDFTag ? FileType::pdf : FileType::csv;
  updateShowReportButton(tag == kPDFTag, fileType, tag, false);
  const size_t index = tag == kExcelTag ? 0 : tag == kPDFTag ? 1 : 2;
  track(index == 0   ? "HISTORY_SHARE_REPORT_EXCEL_FORMAT_ACTION"
        : index == 1 ? "HISTORY_SHARE_REPORT_PDF_FORMAT_ACTION"
                     : "HISTORY_SHARE_REPORT_CSV_FORMAT_ACTION");
  if (index < sendFormatButtons.size() && sendFormatButtons[index])
    sendFormatButtons[index]->accessibilityLabel =
        localized(srs::kFormatKeys[index]) + localized("def_button_selected");
}

void ShareReportViewController::selectFormatRow(FileType type) {
  const auto& row = type == FileType::xls ? xlsView : type == FileType::pdf ? pdfView : csvView;
  deselectFormatButtons();
  if (row && !row->subviews().empty())
    if (auto button = std::dynamic_pointer_cast<platform::ui::Button>(row->subviews().front())) {
      button->setSelected(true);
      button->setImage(platform::ui::imageNamed("RadioButtonSelect"),
                       platform::ui::ControlState::selected);
    }
  fileType = type;
  updateShowReportButton(type == FileType::pdf, type, std::nullopt, true);
}

void ShareReportViewController::sendWhomButtonAction(platform::ui::Button& button) {
  deselectRecipientButtons();
  button.setSelected(!button.isSelected());
  if (button.tag() == kSendToOtherTag) {
    track("HISTORY_SHARE_REPORT_SEND_TO_OTHER_ACTION");
    applySendToOtherLayout();
  } else if (button.tag() == kSendToMeTag) {
    track("HISTORY_SHARE_REPORT_SEND_TO_ME_ACTION");
    applySendToMeLayout();
  }
}

void ShareReportViewController::selectRecipientRow(bool toOther) {
  deselectRecipientButtons();
  const auto& row = toOther ? sendToOtherView : sendToMeView;
  if (row && !row->subviews().empty())
    if (auto button = std::dynamic_pointer_cast<platform::ui::Button>(row->subviews().front()))
      button->setSelected(true);
  if (toOther)
    applySendToOtherLayout();
  else
    applySendToMeLayout();
}

void ShareReportViewController::applySendToMeLayout() {
  if (emailFieldHeightLayoutConstraint)
    emailFieldHeightLayoutConstraint->setConstant(0);
  if (emailLabelHeightLayoutConstraint)
    emailLabelHeightLayoutConstraint->setConstant(0);
  if (emailField)
    emailField->setHidden(true);
  userType = "me";
  if (isViewLoaded())
    view()->setNeedsLayout();
}

void ShareReportViewController::applySendToOtherLayout() {
  if (emailLabelHeightLayoutConstraint)
    emailLabelHeightLayoutConstraint->setConstant(kEmailLabelHeight);
  if (emailFieldHeightLayoutConstraint)
    emailFieldHeightLayoutConstraint->setConstant(kEmailFieldHeight);
  if (emailField)
    emailField->setHidden(false);
  userType = "other";
  if (isViewLoaded())
    view()->setNeedsLayout();
}

std::optional<int> ShareReportViewController::selectedFormatTag() const {
  for (const auto& button : sendFormatButtons)
    if (button && button->isSelected())
      return button->tag();
  return std::nullopt;
}

void ShareReportViewController::setShowReportButton(bool enabled,
                                                    const char* backgroundHex,
                                                    const char* titleHex) {
  if (!showReportButton)
    return;
  showReportButton->setEnabled(enabled);
  showReportButton->setBackgroundColor(srs::hex(backgroundHex));
  showReportButton->setTitleColor(srs::hex(titleHex));
}

void ShareReportViewController::enableShowReportButton() {
  setShowReportButton(true, "#009e6a", "#ffffff");
}

void ShareReportViewController::disableShowReportButton() {
  setShowReportButton(false, "#aab0bc", "#dddee3");
}

void ShareReportViewController::showCalendar(DateTextField& field) {
  const bool isStart = &field == startDateField.get();
  auto calendar = CalendarView::create();
  setPopupHeight(*calendar, calendarViewHeight);
  calendar->selectedDate = isStart && startDate ? *startDate : endDate;
  std::weak_ptr<DateTextField> weakField = sharedOf(field);
  calendar->didSelectDate = [weak = weakOf(*this), weakField, isStart](platform::Date date) {
    auto screen = weak.lock();
    auto picked = weakField.lock();
    if (!screen || !picked)
      return;
    screen->applyDate(date, isStart);
    SwiftCustomMessage::dismissCurrent();
    screen->revalidateDates(*picked);
  };
  SwiftCustomMessage::show(calendar, calendarViewHeight, nullptr);
  // The calendar opens on the month of the date the field holds.
  if (calendar->selectedDate)
    calendar->calendarCollectionView->scrollToDate(*calendar->selectedDate, true, false);
}

void ShareReportViewController::historyReportAction() {
  WQAnalytics::shared().trackAction("PREVIOUS_REPORTS_ACTION",
                                    "STANDARD_REPORT_SELECT_PERIOD_SCREEN", {});
  auto* navigation = navigationController();
  if (!navigation)
    return;
  auto board = platform::ui::Storyboard::named("PremiumReport");
  if (!board || !board->contains("ReportHistoryViewController"))
    return;
  auto screen = board->instantiate<platform::ui::ViewController>("ReportHistoryViewController");
  if (auto history = std::dynamic_pointer_cast<ReportHistoryViewController>(screen))
    history->reportType = ReportNotificationInfo::ReportType::standard;
  if (screen)
    navigation->pushViewController(screen, true);
}

// --- Period and validation

void ShareReportViewController::applyDate(platform::Date date, bool isStartDate) {
  const auto now = platform::Date::now();
  if (isStartDate) {
    startDate = date;
    if (date > endDate) {
      const auto later = srs::addingDays(kLongestSpanDays, date);
      endDate = later && *later < now ? *later : now;
    } else if (const auto days = srs::wholeDays(date, endDate); days && *days >= kSpanLimitDays) {
      endDate = srs::addingDays(kLongestSpanDays, date).value_or(now);
    }
  } else {
    endDate = date;
    const platform::Date start = startDate.value_or(now);
    const auto days = srs::wholeDays(start, date);
    if (date < start || (days && *days >= kSpanLimitDays))
      startDate = srs::addingDays(-kLongestSpanDays, date).value_or(now);
  }
  endDate = endOfDay(endDate);
  showDates();
  if (isCloudUser())
    if (const auto within = isPeriodWithin31Days())
      updateShowReportButton(*within, fileType, std::nullopt, true);
}

std::optional<bool> ShareReportViewController::isPeriodWithin31Days() const {
  if (!startDate)
    return std::nullopt;
  const auto days = srs::wholeDays(*startDate, endDate);
  return days && *days + 1 <= kMonthLimitDays;
}

void ShareReportViewController::updateShowReportButton(bool isPDF,
                                                       FileType type,
                                                       std::optional<int> formatTag,
                                                       bool lookUpFormatTag) {
  const bool cloud = isCloudUser();
  if (showReportButton)
    showReportButton->setTitle(localized(
        type == FileType::xls && !cloud ? "def_share_report" : "premium_report_show_report"));
  if (lookUpFormatTag)
    formatTag = selectedFormatTag();
  if (!cloud || (isPeriodWithin31Days() == true && formatTag == kPDFTag && isPDF))
    enableShowReportButton();
  else
    disableShowReportButton();
}

void ShareReportViewController::dateTextFieldDidChange(DateTextField& field) {
  revalidateDates(field);
}

void ShareReportViewController::revalidateDates(DateTextField& field) {
  if (platform::graphemeCount(field.text()) != 10)
    return;
  if (applyTypedDate(field)) {
    if (endDateErrorView)
      endDateErrorView->setHidden(true);
    if (sendButton)
      sendButton->setEnabled(true);
    // A slip typed before turned the show-report button off without changing its look; the
    // date as it should be turns it on again by the rule of the format and the period.
    updateShowReportButton(fileType == FileType::pdf, fileType, std::nullopt, true);
    return;
  }
  if (showReportButton)
    showReportButton->setEnabled(false);
  if (sendButton)
    sendButton->setEnabled(false);
  showDateError("add_reading_re_enter_date_validation_message");
}

bool ShareReportViewController::applyTypedDate(DateTextField& field) {
  const auto typed = validatedReportDate(field, isNorthAmericaRegion());
  if (!typed.isValid || !typed.date)
    return false;
  if (&field == startDateField.get()) {
    applyDate(*typed.date, true);
    field.setText(srs::displayedDate(startDate.value_or(platform::Date::now())));
  } else {
    applyDate(*typed.date, false);
    field.setText(srs::displayedDate(endDate));
  }
  return true;
}

void ShareReportViewController::showDateError(const std::string& key) {
  if (!endDateErrorView)
    return;
  if (endDateErrorView->errorLabel)
    endDateErrorView->errorLabel->setText(localized(key));
  endDateErrorView->setHidden(false);
}

bool ShareReportViewController::validateDateField(platform::ui::TextField& field) {
  const std::string text = Utilities::trimmed(field.text());
  if (text.empty()) {
    showDateError("add_reading_enter_date_validation_message");
    return false;
  }
  if (platform::graphemeCount(text) == 10) {
    if (endDateErrorView)
      endDateErrorView->setHidden(true);
    return true;
  }
  showDateError("add_reading_re_enter_date_validation_message");
  return false;
}

bool ShareReportViewController::isValidRecipient(const std::string& address) {
  auto regex = platform::Regex::create(kEmailPattern);
  return regex && regex->matchesWhole(address);
}

// --- Delivery

void ShareReportViewController::showReport() {
  if (!startDateField || !endDateField || !validateDateField(*startDateField) ||
      !validateDateField(*endDateField))
    return;
  track("HISTORY_SHARE_REPORT_SHOW_REPORT_ACTION");
  if (shareTypeList.empty()) {
    showAlert(localized("share_report_select_title"));
    return;
  }
  if (isCloudUser()) {
    requestReport(true);
    return;
  }
  if (startDate)
    buildOfflineReport(*startDate, false);
}

void ShareReportViewController::sendReport() {
  if (!startDateField || !endDateField || !validateDateField(*startDateField) ||
      !validateDateField(*endDateField))
    return;
  track("HISTORY_SHARE_REPORT_SEND_ACTION");
  emailString =
      userType == "me" ? userEmailString : Utilities::trimmed(emailField ? emailField->text() : "");
  if (!isValidRecipient(emailString)) {
    showAlert(localized("share_report_invalid_email"));
    return;
  }
  if (startDate && startDate->timeIntervalSince1970 > endDate.timeIntervalSince1970) {
    showAlert(localized("premium_report_date_invalid_error"));
    return;
  }
  if (shareTypeList.empty()) {
    showAlert(localized("share_report_select_title"));
    return;
  }
  if (isCloudUser()) {
    auto popUp = std::make_shared<ShareReportNotesPopUpView>();
    const auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
    if (popUp->messageTextLabel)
      popUp->messageTextLabel->setText(localized("registered_email_address") + "\n" +
                                       (profile ? profile->emailAddress() : std::string()));
    popUp->didAddNotes = [weak = weakOf(*this)](const std::string& note) {
      if (auto screen = weak.lock())
        screen->notesAdded(note);
    };
    SwiftCustomMessage::show(popUp);
    return;
  }
  if (startDate)
    buildOfflineReport(*startDate, true);
}

void ShareReportViewController::notesAdded(const std::string& note) {
  noteString = note;
  view()->endEditing(true);
  platform::DispatchQueue::main()->asyncAfter(kNotesDelay, [weak = weakOf(*this)] {
    auto screen = weak.lock();
    if (!screen)
      return;
    SwiftCustomMessage::dismissCurrent();
    screen->requestReport(false);
  });
}

std::optional<platform::Dictionary> ShareReportViewController::reportParameters(
    bool showOnly) const {
  const auto devices = ReportServices::shared()->reportDeviceLocalNames();
  if (!devices)
    return std::nullopt;
  platform::Dictionary parameters;
  if (startDate)
    parameters.set("fromDate", platform::Value(srs::milliseconds(startOfDay(*startDate))));
  parameters.set("toDate", platform::Value(srs::milliseconds(endOfDay(endDate))));
  platform::Array names;
  for (const auto& name : *devices)
    names.push_back(platform::Value(name));
  parameters.set("deviceLocalNames", platform::Value(names));
  platform::Array types;
  for (const auto& type : shareTypeList)
    types.push_back(platform::Value(type));
  parameters.set("type", platform::Value(types));
  parameters.set("fileType", platform::Value(std::string(rawValue(fileType))));
  parameters.set("notes", platform::Value(showOnly ? std::string() : noteString));
  parameters.set("sendTo", platform::Value(showOnly ? std::string() : emailString));
  const auto zone = platform::TimeZone::current();
  parameters.set("timeZone", platform::Value(std::to_string(zone.secondsFromGMT())));
  parameters.set("timeZoneName", platform::Value(zone.identifier()));
  parameters.set("timeFormat",
                 platform::Value(
                     std::string(UserProfileManager::is24HourTime() == true ? "HH:mm" : "h:mm a")));
  parameters.set("locale", platform::Value(appLocalizedLanguage()));
  if (const auto watch = UserWatchSettings::find(UserProfileManager::currentUserEmail()))
    parameters.set("distanceUnit", platform::Value(watch->distanceUnit()));
  parameters.set("report", platform::Value(std::string("STANDARD")));
  return parameters;
}

void ShareReportViewController::requestReport(bool showOnly) {
  startLoadingIndicator();
  auto parameters = reportParameters(showOnly);
  if (!parameters) {
    platform::ui::ActivityIndicatorOverlay::hide(view());
    showAlert(localized("def_something_went_wrong"));
    return;
  }
  VitalDataRequestType::Payload payload;
  payload.details = std::move(*parameters);
  ReportServices::shared()->performVitalDataRequest(
      VitalDataRequestType(VitalDataRequestType::Case::shareReport, std::move(payload)),
      [weak = weakOf(*this), showOnly](const platform::Dictionary& response) {
        if (auto screen = weak.lock())
          screen->handleReportResponse(response, showOnly);
      });
}

void ShareReportViewController::handleReportResponse(const platform::Dictionary& response,
                                                     bool showOnly) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value success = response.get("success");
  if (success.isBool() && success.boolValue()) {
    saveShareEmail();
    showReportSuccess(showOnly);
    return;
  }
  showAlert(ReportServices::shared()->localizedErrorMessage(response).value_or(
      localized("def_something_went_wrong")));
}

void ShareReportViewController::saveShareEmail() {
  if (userType == "me")
    return;
  if (const auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail())) {
    UserProfile copy(profile->detachedCopy());
    copy.setShareEmail(emailString);
    UserProfileManager::saveUserProfile(copy);
  }
  ReportServices::shared()->syncProfile();
}

void ShareReportViewController::showReportSuccess(bool showOnly) {
  const auto present = [weak = weakOf(*this)](const std::string& message) {
    auto screen = weak.lock();
    if (!screen)
      return;
    auto alert = CustomAlertView::create();
    alert->delegate = alertDelegateOf(*screen);
    alert->popupConfig.shouldAutorotate = screen->shouldAutorotate();
    alert->configure(message, localized("def_ok"), "", CustomAlertButtons::positiveOnly);
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
    alert->configure(message, "", "", CustomAlertButtons::none);
  };
  if (showOnly) {
    platform::DispatchQueue::main()->async([present] {
      const auto settings = UserAppSettings::find(UserProfileManager::currentUserEmail());
      present(localized(settings && settings->notification()
                            ? "share_report_success_message_when_notification_on"
                            : "share_report_success_message_when_notification_off"));
    });
    return;
  }
  platform::DispatchQueue::main()->asyncAfter(
      kSentMessageDelay, [present] { present(localized("share_report_success_message")); });
}

void ShareReportViewController::closeButtonActionInView(CustomAlertView&) {
  platform::DispatchQueue::main()->asyncAfter(kCloseDelay, [weak = weakOf(*this)] {
    if (auto screen = weak.lock())
      if (auto* navigation = screen->navigationController())
        navigation->popViewController(true);
  });
}

void ShareReportViewController::buildOfflineReport(platform::Date from, bool forSharing) {
  platform::DispatchQueue::main()->async([weak = weakOf(*this)] {
    if (auto screen = weak.lock())
      screen->startLoadingIndicator();
  });
  const FileType format = fileType == FileType::xls   ? FileType::xls
                          : fileType == FileType::pdf ? FileType::pdf
                                                      : FileType::csv;
  platform::DispatchQueue::global()->async([weak = weakOf(*this), vitals = shareTypeList, from,
                                            end = endDate, format, forSharing] {
    auto built = ShareReportManager::shared().createOfflineReport(vitals, from, end, format);
    platform::DispatchQueue::main()->async([weak, built, format, forSharing] {
      auto screen = weak.lock();
      if (!screen)
        return;
      if (!built) {
        screen->showOfflineReportError(built.error() == ShareReportError::NoDataFound
                                           ? "share_report_offline_no_readings_dialog_error_message"
                                           : "def_something_went_wrong");
        return;
      }
      if (forSharing) {
        platform::ui::ActivityIndicatorOverlay::hide(screen->view());
        screen->shareReportFile(*built, format);
      } else {
        screen->presentOfflineReport(format, *built);
      }
    });
  });
}

void ShareReportViewController::presentOfflineReport(FileType format, const std::string& fileName) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (format == FileType::xls) {
    shareReportFile(fileName, format);
    return;
  }
  const auto documents = platform::Sandbox::documents();
  std::error_code error;
  if (documents.empty() || !std::filesystem::is_directory(documents, error)) {
    platform::Log::write(platform::LogLevel::Debug, "Reports",
                         "Error: " + (error ? error.message() : std::string("no Documents")));
    showAlert(localized("def_something_went_wrong"));
    return;
  }
  previewReport(platform::ui::fileURLForPath(documents / (fileName + ".csv")));
}

void ShareReportViewController::showOfflineReportError(const std::string& messageKey) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  showAlert(localized(messageKey));
}

void ShareReportViewController::previewReport(const std::string& url) {
  WQAnalytics::shared().trackScreen("SHARE_REPORT_DOCUMENT_SCREEN");
  (void)Utilities::removeAllFiles(kCleanUpFolder);
  previewURL = url;
  previewController = std::make_shared<platform::ui::PreviewController>();
  previewController->setDelegate(
      std::static_pointer_cast<platform::ui::PreviewControllerDelegate>(self()));
  previewController->setDataSource(
      std::static_pointer_cast<platform::ui::PreviewControllerDataSource>(self()));
  previewController->tabBarItem().titleTextAttributes[platform::ui::ControlState::normal] =
      platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15),
                                         colorFromHexString("#0A1F44", 1));
  presentReportPreview(applyPreviewNavigationBarAppearance(*this), previewController, "",
                       [weak = weakOf(*this)] {
                         if (auto screen = weak.lock())
                           screen->previewControllerWillDone();
                       });
}

std::shared_ptr<platform::ui::PreviewItem> ShareReportViewController::previewItemAt(
    platform::ui::PreviewController&,
    int) {
  return std::make_shared<CustomPreviewItem>(previewURL.value_or(""), localized("Standard Report"));
}

void ShareReportViewController::previewControllerWillDone() {
  if (!previewController)
    return;
  previewController->dismiss(true, [] {
    (void)Utilities::removeAllFiles(kCleanUpFolder);
    resetOrientationLock();
  });
}

void ShareReportViewController::shareReportFile(const std::string& fileName, FileType format) {
  if (!startDate)
    return;
  const auto documents = platform::Sandbox::documents();
  std::error_code error;
  if (documents.empty() || !std::filesystem::is_directory(documents, error)) {
    showAlert(localized("def_something_went_wrong"));
    return;
  }
  const auto url = platform::ui::fileURLForPath(
      documents / (fileName + (format == FileType::csv ? ".csv" : ".xlsx")));
  (void)Utilities::removeAllFiles(kCleanUpFolder);
  presentReportShareSheet(*this, url, *startDate, endDate);
}

}  // namespace vantaline

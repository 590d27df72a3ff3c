/*
 * Builds and runs a settings table whose state sits in one view model, loaded afresh each time the
 * screen appears, then saved and uploaded when it goes. The device, body composition and model
 * values set in viewWillAppear decide the sections, rows and help buttons, so they are filled
 * before the table reloads. Switch, tracking and linked apps cells call back through delegates: a
 * switch control carries a tag that leads to its status, while a tracking control comes with its
 * item. Changes go into the model first, and the table is redrawn from it where other rows depend
 * on them or a switch is refused.
 */
#include "account/AppAndWatchSettingsViewController.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "analytics/WQAnalytics.h"
#include "devices/mydevices/WatchSettingsViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/telehealth/PartnerSettings.h"
#include "migration/HistoryDataMigrateViewController.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/RoutedScreens.h"
#include "settings/BodyCompositionUser.h"
#include "sync/SynchronizationManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

// These names are the table's reuse identifiers. The tracking and linked apps names are also
// passed to cellFromNib as nib names, so they must change together with the nibs.
constexpr const char* kSwitchCell = "AppSettingsTableCell";
constexpr const char* kTrackingCell = "AppTrackingTableCell";
constexpr const char* kLinkedAppsCell = "AppHealthTrackingTableCell";
constexpr const char* kWatchSettingsCell = "WatchSettingsTableCell";
constexpr double kReloadDelay = 0.3;
// The English text is itself the key handed to localized(), so editing even a quote or space here
// changes the key that is looked up. helpContent fills in {AppName} after the lookup.
constexpr const char* kBodyCompositionHelpKey =
    "\"Resting metabolism, body fat, skeletal muscle, visceral fat level\" can be displayed when "
    "you have body composition data in Tandry(Tandry and {AppName} account must be using the same "
    "account credential to display them )";

// title is a localization key, not shown text; tag is the SwitchTag value put on the row's
// control.
struct SwitchRow {
  const char* title;
  int tag;
};
// The order here is the row order. switchCell picks the matching status by row number and
// numberOfRowsInSection returns a fixed 3, so a new row needs a change in all three places.
constexpr SwitchRow kNotificationRows[] = {
    {"app_settings_notifications", AppAndWatchSettingsViewController::generalTag},
    {"app_settings_sync_complete_notification", AppAndWatchSettingsViewController::syncCompleteTag},
    {"menu_insights_title", AppAndWatchSettingsViewController::insightsTag},
};

// The region code ("NA", "EU", "ME", "AF", "AS") of the selected country in the country list.
std::string selectedRegionCode() {
  // Gives an empty string when no country is selected or its code is not in the list. Callers
  // compare the result with fixed codes, so an empty one simply matches no region.
  auto& regions = RegionSettingsManager::shared();
  const auto code = regions.selectedCountry();
  const auto country = code ? regions.countryWithCode(*code) : std::nullopt;
  return country ? country->regionCode : std::string();
}

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

// Never returns null: a missing nib, or one holding another type, gives a bare Cell instead. A
// bare cell may have no outlets connected, so the code that fills these cells tests each outlet
// first.
template <typename Cell>
std::shared_ptr<platform::ui::TableViewCell> cellFromNib(const char* name) {
  auto nib = platform::ui::Storyboard::nibNamed(name);
  auto cell = nib ? std::dynamic_pointer_cast<Cell>(nib->instantiateNib(name, nullptr)) : nullptr;
  return cell ? cell : std::make_shared<Cell>();
}

// "APP_AND_WATCH_SETTING_" + the title in capitals with "_" for spaces + "_YES" or "_NO".
std::string trackingEvent(const std::string& title, bool on) {
  // The title "Blood Pressure" switched off gives "APP_AND_WATCH_SETTING_BLOOD_PRESSURE_NO". The
  // lambda takes unsigned char because std::toupper is undefined for negative values, which the
  // bytes of accented letters can be where char is signed.
  std::string name = title;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
    return c == ' ' ? '_' : static_cast<char>(std::toupper(c));
  });
  return "APP_AND_WATCH_SETTING_" + name + (on ? "_YES" : "_NO");
}

// A row's title, help picture and control in the current theme's look.
void restyleForTheme(const std::shared_ptr<platform::ui::Label>& title,
                     const std::shared_ptr<CustomImageThemeButton>& help,
                     const std::shared_ptr<CustomSegmentedControl>& control) {
  // A DefaultLabel styles itself through setupLabel; a plain label gets a fixed dark colour. Null
  // parts are skipped, so a cell without connected outlets passes through unharmed.
  if (auto label = std::dynamic_pointer_cast<DefaultLabel>(title))
    label->setupLabel();
  else if (title)
    title->setTextColor(colorFromHexString("#0A1F44", 1));
  if (help)
    help->applyTheme();
  if (control)
    control->applySegmentStyle();
}

void track(const std::string& event) {
  WQAnalytics::shared().trackAction(event, AppAndWatchSettingsViewController::screenName, {});
}

}  // namespace

// Pairs each outlet name with the field it fills. The names must stay equal to those used in the
// storyboard, or the fields stay empty and the null checks below skip their work.
AppAndWatchSettingsViewController::AppAndWatchSettingsViewController() {
  declareOutlet("appSettingsLabel", appSettingsLabel);
  declareOutlet("settingsTableview", settingsTableview);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

void AppAndWatchSettingsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The page's heading is its title; the bar above it carries only the back button.
  if (appSettingsLabel)
    appSettingsLabel->setText(localized("app_settings_title"));
}

// All setup is done here and not in viewDidLoad, so coming back from a pushed screen also picks up
// a newly paired device, a changed country or changed settings.
void AppAndWatchSettingsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setBackButton(colorFromHexString("#7D94AB", 1));
  if (settingsTableview) {
    // shared_from_this needs the controller to be owned by a shared_ptr already. It returns a base
    // type, hence the cast down here and the casts to the two table interfaces below.
    auto me = std::dynamic_pointer_cast<AppAndWatchSettingsViewController>(shared_from_this());
    settingsTableview->registerCell(kSwitchCell, [] { return AppSettingsTableCell::fromNib(); });
    settingsTableview->registerCell(
        kTrackingCell, [] { return cellFromNib<AppTrackingTableCell>(kTrackingCell); });
    settingsTableview->registerCell(
        kLinkedAppsCell, [] { return cellFromNib<AppHealthTrackingTableCell>(kLinkedAppsCell); });
    settingsTableview->registerCell(kWatchSettingsCell,
                                    [] { return std::make_shared<WatchSettingsTableCell>(); });
    settingsTableview->setDataSource(
        std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
    settingsTableview->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  }
  // These three values come before reloadData because the table callbacks read them: the paired
  // device sets the section count, the body composition flag the weight row's help button, and the
  // model the tracking rows and every switch state.
  hasPPWDevice_ = ConnectedDeviceManager::shared().hasPairedPPWDevice(false, false);
  muscleFatAvailable_ = isBodyCompositionUser();
  viewModel = AppAndWatchSettingsViewModel::load();
  if (settingsTableview)
    settingsTableview->reloadData();
  // The swipe back is turned off while this screen shows; backAction turns it on again.
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
}

void AppAndWatchSettingsViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Saved first, so the upload carries the state on screen; nothing is sent after a failed save.
  if (viewModel && viewModel->save())
    SynchronizationManager::shared().syncProfile();
}

void AppAndWatchSettingsViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  // Set on each layout pass, so the margin is worked out again when the view's size changes.
  // Unconnected entries are skipped.
  for (const auto& constraint : spaceConstraints)
    if (constraint)
      constraint->setConstant(padHorizontalMargin(0.67, 0));
}

void AppAndWatchSettingsViewController::backAction() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  // The recognizer belongs to the navigation controller, which other screens share, so it has to
  // be enabled again before the pop or the swipe would stay off for them too.
  navigation->interactivePopGestureRecognizer()->setEnabled(true);
  navigation->popViewController(true);
}

// Chooses between the watch settings row and the linked apps row. The cell, its height, its header
// and the tap handling all ask this one method, so they cannot disagree.
bool AppAndWatchSettingsViewController::isPadInNorthAmerica() const {
  return isPad() && UserProfileManager::isNorthAmericaCountry(
                        RegionSettingsManager::shared().selectedCountry());
}

// --- The table

int AppAndWatchSettingsViewController::numberOfSections(platform::ui::TableView&) {
  // Section numbers are fixed by the Section enum, and the count only cuts sections from the end.
  // Five sections run from notifications (0) to linkedApps (4); the sixth is the spacer.
  const int sections = hasPPWDevice_ ? 6 : 5;
  return isPad() && !ZLTManager::isZLTAvailable() ? sections - 1 : sections;
}

int AppAndWatchSettingsViewController::numberOfRowsInSection(platform::ui::TableView&,
                                                             int section) {
  switch (section) {
    case notifications:
      return 3;
    case afibDetection:
      // Without a paired device the section stays but has no rows. Dropping it instead would shift
      // tracking and linkedApps away from their enum values.
      return hasPPWDevice_ ? 1 : 0;
    case tracking:
      // No model means no rows, so trackingCell is not asked for a row while viewModel is empty
      // and can use it without a check.
      return viewModel ? static_cast<int>(viewModel->appTrackingItems().size()) : 0;
    default:
      return 1;
  }
}

std::shared_ptr<platform::ui::TableViewCell> AppAndWatchSettingsViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  std::shared_ptr<platform::ui::TableViewCell> cell;
  switch (ip.section) {
    case notifications:
    case dailyReport:
    case afibDetection:
      cell = switchCell(table, ip);
      break;
    case tracking:
      cell = trackingCell(table, static_cast<int>(ip.row));
      break;
    case linkedApps:
      cell = linkedAppsCell(table);
      break;
    default:
      // The spacer gets a blank cell. It must not be null, as the lines after the switch use the
      // cell without testing it.
      cell = std::make_shared<platform::ui::TableViewCell>();
      break;
  }
  cell->setBackgroundColor(platform::graphics::Color::clear());
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  return cell;
}

std::shared_ptr<platform::ui::TableViewCell> AppAndWatchSettingsViewController::switchCell(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell =
      std::dynamic_pointer_cast<AppSettingsTableCell>(table.dequeueReusableCell(kSwitchCell));
  if (!cell)
    cell = AppSettingsTableCell::fromNib();
  // Starts as the daily report row; the branches below replace it for the notification and AFib
  // sections. Without a model every switch shows as off.
  SwitchRow row{"daily_report", dailyReportTag};
  bool on = viewModel && viewModel->showDailyReportStatus;
  if (ip.section == notifications && ip.row >= 0 && ip.row < 3) {
    row = kNotificationRows[ip.row];
    // Row 0 is the general switch, 1 sync-complete and 2 insights, the same order as
    // kNotificationRows.
    on = viewModel && (ip.row == 0   ? viewModel->notificationStatus
                       : ip.row == 1 ? viewModel->syncCompleteNotificationStatus
                                     : viewModel->insightNotificationStatus);
  } else if (ip.section == afibDetection) {
    row = {"afib_notification", afibTag};
    on = viewModel && viewModel->afibDetectionStatus;
  }
  AppTrackingItem item;
  item.title = row.title;
  item.status = on;
  cell->configure(item);
  const bool general = row.tag == generalTag;
  // The general switch stands level with the page's headings; the rows it governs are indented
  // under it.
  if (cell->settingsTitleLeadingConstant)
    cell->settingsTitleLeadingConstant->setConstant(general ? 16 : 25);
  // The general switch can always be used, or it could not be turned on again. When it is off, the
  // sync-complete, insights, daily report and AFib controls are all disabled, though they keep
  // their stored states.
  cell->setSegmentEnabled(general || (viewModel && viewModel->notificationStatus));
  if (ip.section == notifications)
    restyleForTheme(cell->settingsTitleLabel, cell->helpButton, cell->notificationSegmentControl);
  // The tag is how notificationSegmentControlChanged tells the switches apart. Cells are reused,
  // so it is set on every pass.
  if (cell->notificationSegmentControl)
    cell->notificationSegmentControl->setTag(row.tag);
  cell->delegate =
      std::dynamic_pointer_cast<AppNotificationTableViewCellDelegate>(shared_from_this());
  return cell;
}

std::shared_ptr<platform::ui::TableViewCell> AppAndWatchSettingsViewController::trackingCell(
    platform::ui::TableView& table,
    int row) {
  auto cell =
      std::dynamic_pointer_cast<AppTrackingTableCell>(table.dequeueReusableCell(kTrackingCell));
  if (!cell)
    cell = std::make_shared<AppTrackingTableCell>();
  const auto& items = viewModel->appTrackingItems();
  // A row outside the list returns the cell unfilled and without a delegate, rather than reading
  // past the end.
  if (row < 0 || row >= static_cast<int>(items.size()))
    return cell;
  const AppTrackingItem& item = items[static_cast<size_t>(row)];
  cell->trackingItem = item;
  cell->configureTrackingItem();
  // The state shown is looked up in the model by id, so a reload after a refused switch puts the
  // control back.
  cell->setTrackingStatus(viewModel->status(item.id));
  const std::string title = localized(item.title);
  // Help shows on the weight row alone, and only for a user without body composition data whose
  // country is outside North America.
  if (cell->helpButton)
    cell->helpButton->setHidden(!(title == localized("def_weight") && !muscleFatAvailable_ &&
                                  !UserProfileManager::isNorthAmericaCountry(
                                      RegionSettingsManager::shared().selectedCountry())));
  double alpha = 1.0;
  // The muscle and fat row depends on weight: with the weight row directly above it and switched
  // off, its control fades to 0.5. This is looks only; trackingSegmentChanged is what refuses the
  // switch.
  if (title == localized("muscle_fat_title") && row > 0) {
    const AppTrackingItem& before = items[static_cast<size_t>(row - 1)];
    if (localized(before.title) == localized("def_weight"))
      alpha = viewModel->status(before.id) ? 1.0 : 0.5;
  }
  restyleForTheme(cell->trackingTitleLabel, cell->helpButton, cell->trackingControlSegment);
  // Set even when alpha is 1, because a reused cell could still be faded from its last row.
  if (cell->trackingControlSegment)
    cell->trackingControlSegment->setAlpha(alpha);
  cell->delegate = std::dynamic_pointer_cast<AppTrackingTableViewCellDelegate>(shared_from_this());
  return cell;
}

std::shared_ptr<platform::ui::TableViewCell> AppAndWatchSettingsViewController::linkedAppsCell(
    platform::ui::TableView& table) {
  if (isPadInNorthAmerica()) {
    // The watch settings row: its label in the theme's text colour inside a thin frame.
    auto cell = std::dynamic_pointer_cast<WatchSettingsTableCell>(
        table.dequeueReusableCell(kWatchSettingsCell));
    if (!cell)
      cell = std::make_shared<WatchSettingsTableCell>();
    if (auto label = std::dynamic_pointer_cast<DefaultLabel>(cell->watchSettingLabel)) {
      label->setText("watch_settings_title");
      label->setupLabel();
      // Comes after setupLabel so that this font stands, whatever font the label's own setup
      // applies.
      label->setFont(fontNamed("Lato-Bold", 15));
    }
    if (auto box = cell->watchSettingLabel ? cell->watchSettingLabel->superview() : nullptr) {
      box->layer()->borderWidth = 1;
      box->layer()->borderColor = colorFromHexString("#E5EFF7", 1);
    }
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<AppHealthTrackingTableCell>(
      table.dequeueReusableCell(kLinkedAppsCell));
  if (!cell)
    cell = std::make_shared<AppHealthTrackingTableCell>();
  // Each part is shown or hidden on every pass, since a reused cell keeps its earlier state: the
  // older app for region "AS", the partner service where available, the health store off tablets.
  if (cell->tandryAppView)
    cell->tandryAppView->setHidden(selectedRegionCode() != "AS");
  if (cell->zltView)
    cell->zltView->setHidden(!ZLTManager::isZLTAvailable());
  if (cell->appleHealthView)
    cell->appleHealthView->setHidden(isPad());
  cell->delegate = std::dynamic_pointer_cast<AppHealthTrackingCellDelegate>(shared_from_this());
  return cell;
}

double AppAndWatchSettingsViewController::heightForRowAt(platform::ui::TableView&,
                                                         platform::ui::IndexPath ip) {
  if (ip.section == notifications || ip.section == tracking)
    return 44;
  // 31 fits the single watch settings label and 184 the linked apps cell; the test must match the
  // one in linkedAppsCell.
  if (ip.section == linkedApps)
    return isPadInNorthAmerica() ? 31 : 184;
  return -1;
}

double AppAndWatchSettingsViewController::heightForHeaderInSection(platform::ui::TableView&,
                                                                   int section) {
  if (section == tracking || (section == linkedApps && isPadInNorthAmerica()))
    return 30;
  return 0;
}

std::shared_ptr<platform::ui::View> AppAndWatchSettingsViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  // Asks the height method, so a header view exists exactly where a header has room.
  if (heightForHeaderInSection(table, section) <= 0)
    return nullptr;
  auto header = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 0, 375, 30});
  header->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto label = std::make_shared<platform::ui::Label>();
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  label->setNumberOfLines(1);
  setLocalizedTextAlignment(*label, platform::ui::TextAlignment::left);
  label->setFont(fontNamed("Lato-Bold", 15));
  label->setTextColor(colorFromHexString("#0A1F44", 1));
  // Only the tracking header has words. The one above the tablet's watch settings row is left
  // empty and serves as a 30-point gap.
  label->setText(section == tracking ? localized("app_settings_tracking") : std::string());
  // The label must be in the header before its constraints are made, because "|" in the formats
  // stands for the label's superview.
  header->addSubview(label);
  // The key "label" has to match the name in brackets in both formats.
  std::map<std::string, std::shared_ptr<platform::ui::View>> views{{"label", label}};
  for (const char* format : {"H:|-(16)-[label]-(16)-|", "V:|-(10)-[label]"})
    platform::ui::LayoutConstraint::activate(
        platform::ui::LayoutConstraint::constraintsWithVisualFormat(format, {}, views));
  return header;
}

void AppAndWatchSettingsViewController::didSelectRowAt(platform::ui::TableView& table,
                                                       platform::ui::IndexPath ip) {
  table.deselectRow(ip, true);
  // Only the watch settings row reacts to a tap on the row itself; the other rows work through
  // their own controls.
  if (ip.section != linkedApps || !isPadInNorthAmerica())
    return;
  auto settings = platform::ui::Storyboard::named("Profile")->instantiateViewController(
      "WatchSettingsViewController");
  if (auto* navigation = navigationController(); settings && navigation)
    navigation->pushViewController(settings, true);
}

void AppAndWatchSettingsViewController::reloadTable(double delay) {
  // Zero or less reloads at once, before the caller goes on. A positive delay holds the controller
  // weakly, so a screen closed in the meantime is neither kept alive nor touched.
  if (delay <= 0) {
    if (settingsTableview)
      settingsTableview->reloadData();
    return;
  }
  platform::DispatchQueue::main()->asyncAfter(delay, [weak = weakOf(*this)] {
    if (auto self = weak.lock(); self && self->settingsTableview)
      self->settingsTableview->reloadData();
  });
}

void AppAndWatchSettingsViewController::enableRightButton() {
  if (auto button = navigationItem().rightBarButtonItem())
    button->isEnabled = true;
}

// --- The switches

void AppAndWatchSettingsViewController::notificationSegmentControlChanged(
    CustomSegmentedControl& segment) {
  enableRightButton();
  if (!viewModel)
    return;
  // Segment index 2 means off; any other index counts as on.
  const bool on = segment.selectedSegmentIndex != 2;
  const char* suffix = on ? "_YES" : "_NO";
  switch (segment.tag()) {
    case generalTag:
      track(std::string("APP_AND_WATCH_SETTING_NOTIFICATION") + suffix);
      viewModel->setNotificationStatus(on);
      // The other switch rows are enabled or disabled by the general status, so the table has to
      // be redrawn after it changes.
      reloadTable(kReloadDelay);
      viewModel->applyNotificationSetting();
      break;
    case syncCompleteTag:
      track(std::string("APP_AND_WATCH_SETTING_SYNC_COMPLETE_NOTIFICATION") + suffix);
      viewModel->syncCompleteNotificationStatus = on;
      viewModel->save();
      break;
    case insightsTag:
      track(std::string("APP_AND_WATCH_SETTING_INSIGHT_NOTIFICATION") + suffix);
      viewModel->insightNotificationStatus = on;
      viewModel->save();
      break;
    case dailyReportTag:
      track(std::string("APP_AND_WATCH_SETTING_DAILY_REPORT") + suffix);
      viewModel->showDailyReportStatus = on;
      viewModel->save();
      break;
    case afibTag:
      viewModel->afibDetectionStatus = on;
      viewModel->save();
      break;
    default:
      break;
  }
}

void AppAndWatchSettingsViewController::trackingSegmentChanged(
    CustomSegmentedControl& segment,
    const std::optional<AppTrackingItem>& item) {
  enableRightButton();
  if (!item || !viewModel)
    return;
  const bool on = segment.selectedSegmentIndex != 2;
  const std::string title = localized(item->title);
  // Sent before the checks below, so a switch that is then refused is still recorded as tracked.
  track(trackingEvent(title, on));
  // The overview is not a vital: it may always be switched off and takes no part in the counts
  // below.
  if (item->key == "overview") {
    viewModel->setStatus(on, item->id);
    return;
  }
  const auto& items = viewModel->appTrackingItems();
  auto offered = [&](const std::string& key) {
    return std::any_of(items.begin(), items.end(), [&](const auto& i) { return i.key == key; });
  };
  // The stored switched-off entries of the vitals the list shows, the overview left out.
  auto storedOff = [&](std::initializer_list<std::string_view> keys) {
    // Counts from the user's stored settings, not from the model. A vital without a stored entry
    // is not counted as off, one that is stored off but not listed is skipped, and no record at
    // all gives 0.
    auto record = UserAppSettings::find(UserProfileManager::currentUserEmail());
    int count = 0;
    if (!record)
      return count;
    for (const auto& entry : record->tracking()) {
      const std::string key = entry.key();
      if (entry.value() || key == "overview" || !offered(key))
        continue;
      if (std::find(keys.begin(), keys.end(), key) != keys.end())
        ++count;
    }
    return count;
  };
  const bool weightRow = title == localized("def_weight");
  // Undoes a refused switch in the model first; the alert then reloads the table, which moves the
  // control back to on.
  auto keepOn = [&] {
    viewModel->setStatus(true, item->id);
    showLastVitalAlert();
  };
  // The new state is set before anything is counted, because the tests below expect the row just
  // switched to be among the stored off entries.
  viewModel->setStatus(on, item->id);
  if (!muscleFatAvailable_) {
    // Without body composition data each listed row except the overview is one vital. With four
    // vitals and three already off, switching off the fourth makes off 4, equal to vitals, so it
    // is put back on.
    const auto vitals = std::count_if(items.begin(), items.end(), [](const auto& i) {
      const std::string shown = localized(i.title);
      return shown != localized("def_overview_label") && shown != localized("daily_overview_title");
    });
    const int off = storedOff(
        {"ekg", "bp", "activity", "sleep", "weight", "oxygen", "temperature", "cardiogram"});
    if (!on && off == vitals)
      keepOn();
    return;
  }
  const int allOff = storedOff({"ekg", "bp", "activity", "sleep", "musclefat", "weight", "oxygen",
                                "temperature", "cardiogram"});
  const int coreOff = storedOff({"ekg", "bp", "activity", "sleep"});
  // The number of listed vitals, leaving out the overview if it is there: seven items with an
  // overview give 6. If all 6 are stored off, the one just switched is put back on.
  const int shown = static_cast<int>(items.size()) - (offered("overview") ? 1 : 0);
  if (!on && allOff == shown) {
    keepOn();
    return;
  }
  // Switching weight off also takes muscle and fat with it, so two vitals would go at once. With
  // ekg, bp, activity, sleep, weight and musclefat listed, shown is 6; when the first four are
  // off, coreOff is 4, equal to 6 - 2, and weight stays on.
  if (weightRow && !on && coreOff == shown - 2) {
    keepOn();
    return;
  }
  if (weightRow && !on) {
    viewModel->muscleFatStatus = false;
    viewModel->save();
    reloadTable(kReloadDelay);
  } else if (title == localized("muscle_fat_title") && on && !viewModel->weightStatus) {
    // Muscle and fat cannot be on while weight is off. The status goes back to false and the table
    // reloads at once, so the control returns to off.
    viewModel->muscleFatStatus = false;
    viewModel->save();
    reloadTable(0);
  } else if (weightRow && on) {
    // Weight is on again, so the muscle and fat row below it has to lose its fading.
    reloadTable(kReloadDelay);
  }
}

void AppAndWatchSettingsViewController::showLastVitalAlert() {
  // Redraws from the model before the alert appears, so the refused control already shows on
  // behind it.
  reloadTable(0);
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(replacingAppNamePlaceholder(localized(lastVitalMessage)), localized("def_ok"),
                   "", CustomAlertButtons::positiveOnly, std::nullopt, std::nullopt, std::string());
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// --- Help

std::pair<std::string, std::string> AppAndWatchSettingsViewController::helpContent(
    const std::string& helpText) {
  // title and message are localization keys; appName marks the messages whose app name placeholder
  // has to be filled in.
  struct Help {
    const char* title;
    const char* message;
    bool appName;
  };
  // The night mode text is the fallback when no row title matches.
  Help help{"app_settings_night_mode", "app_setting_night_mode_description", true};
  const Help rows[] = {
      {"app_settings_notifications", "app_setting_push_notification_description", true},
      {"menu_insights_title", "app_setting_insights_notification_description", false},
      {"app_settings_sync_complete_notification",
       "app_setting_sync_complete_notification_description", false},
      {"afib_notification", "afib_notification_details", false},
      {"def_weight",
       selectedRegionCode() == "AS" ? kBodyCompositionHelpKey : "app_settings_weight_help", true},
      {"daily_report", "app_setting_daily_report_description", false},
  };
  // helpText is compared with the localized titles, so callers must pass the title as shown in the
  // current language, not its key.
  for (const auto& row : rows)
    if (helpText == localized(row.title)) {
      help = row;
      break;
    }
  const std::string message = localized(help.message);
  return {localized(help.title), help.appName ? replacingAppNamePlaceholder(message) : message};
}

void AppAndWatchSettingsViewController::helpButtonClicked(const std::string& helpText) {
  track("HELP_TAP_");
  const auto [title, message] = helpContent(helpText);
  auto alert = CustomInfoAlertView::create();
  // configure takes the message first and the title second, the reverse of the pair from
  // helpContent.
  alert->configure(message, title, std::nullopt);
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// --- The linked apps

void AppAndWatchSettingsViewController::zltButtonTapped() {
  track(zltAction);
  auto defaults = platform::UserDefaults::standard();
  // A partner status on record (linked, or unlinked since) means the user has met the partner
  // service before: no introduction.
  const auto partner = ZLTManager::storedSettings();
  // Needs both a stored settings record and a partner status in it; a record without the status
  // falls through to the introduction flag. This path sets that flag as well.
  if (partner && partner->zlt()) {
    defaults->setBool(true, ZLTManagerConstants::introScreenShownKey);
    showZLTShareData(ZLTShareViewType::settings);
  } else if (ZLTManager::isZLTIntroScreenShown()) {
    showZLTShareData(ZLTShareViewType::settings);
  } else {
    showZLTIntroduction();
  }
}

void AppAndWatchSettingsViewController::tandryButtonTapped() {
  const std::string region = selectedRegionCode();
  // A country in "NA", or no known country, ends here with no event sent and no screen opened.
  if (region != "AS" && region != "EU" && region != "ME" && region != "AF")
    return;
  track(tandryAction);
  // The older app's history choice in its settings mode: the stored choice, changed or kept.
  auto screen =
      platform::ui::Storyboard::named("Account")->instantiate<HistoryDataMigrateViewController>(
          "HistoryDataMigrateViewController");
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  // Set before the push, so the screen already has its mode when its view loads.
  screen->viewType = ViewType::edit;
  navigation->pushViewController(screen, true);
}

void AppAndWatchSettingsViewController::performSegueWithIdentifier(const std::string& identifier,
                                                                   platform::Object* sender) {
  performSegue(identifier, sender);
}

}  // namespace vantaline

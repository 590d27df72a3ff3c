/*
 * Lets the user switch options held in one WatchSettingsViewModel and saves them on request. The
 * model is loaded once in viewDidLoad, and the table, the segment handler and the Save button all
 * read that same object, so a switch edits its item in place and the rows are drawn again from it.
 * A segment control finds its item through its tag, which cellForRowAt sets to the row number.
 * Rows can also open a help alert or push another settings screen; the edits stay in the model
 * until saveButtonAction stores them and leaves the screen.
 */
#include "devices/mydevices/WatchSettingsViewController.h"

#include <algorithm>
#include <cctype>

#include "analytics/WQAnalytics.h"
#include "history/ManualEntryForm.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace watchsettingsscreen {

constexpr const char* kOptionCell = "AppSettingsTableCell";
// The five app rows below the all-notifications row.
constexpr size_t kFirstAppRow = 1, kLastAppRow = 5;

std::string onOffOptions() {
  return " " + localized("def_on") + " | " + localized("def_off") + " ";
}

// "WATCH_SETTING_" and the title in capitals with "_" for each space.
std::string switchEvent(const std::string& title, bool secondOption) {
  std::string name = title;
  // Taking each byte as unsigned char keeps the argument of toupper in its valid range, since a
  // negative char would be undefined behaviour. For example "All calls" with the second option
  // gives "WATCH_SETTING_ALL_CALLS_NO".
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
    return c == ' ' ? '_' : static_cast<char>(std::toupper(c));
  });
  return "WATCH_SETTING_" + name + (secondOption ? "_NO" : "_YES");
}

}  // namespace watchsettingsscreen
namespace wss = watchsettingsscreen;

WatchSettingsTableCell::WatchSettingsTableCell() {
  using namespace platform::ui;
  declareOutlet("watchSettingLabel", watchSettingLabel);
  setFrame(Rect(0, 0, 375, 31));
  contentView()->setFrame(bounds());
  // The label sits in a box as wide as the settings column around it (16 points in from each
  // side); the owner draws the box's frame. The row opens the watch settings, so a chevron at the
  // box's trailing end says it leads on; the label stops short of it.
  auto box = std::make_shared<View>(Rect(16, 0, 343, 31));
  // The box follows the row's real width from here on; 343 is the 375-point starting width less 16
  // on each side.
  box->setAutoresizingMask(flexibleWidth | flexibleHeight);
  contentView()->addSubview(box);
  constexpr double chevronSide = 20;
  constexpr double chevronInset = 8;
  // The starting width is 343 - 12 - 8 - 20 - 4 = 299, so the label ends at 311 and the chevron
  // begins at 315, which leaves a gap of 4 points.
  auto label =
      std::make_shared<DefaultLabel>(Rect(12, 0, 343 - 12 - chevronInset - chevronSide - 4, 31));
  label->setAutoresizingMask(flexibleWidth | flexibleHeight);
  label->setNumberOfLines(1);
  box->addSubview(label);
  watchSettingLabel = label;
  auto chevron = std::make_shared<ImageView>(
      Rect(343 - chevronInset - chevronSide, (31 - chevronSide) / 2, chevronSide, chevronSide));
  chevron->setImage(themedviews::nextChevron());
  chevron->setContentMode(ContentMode::scaleAspectFit);
  // With no flexible width or right margin, the chevron keeps its size and its 8-point inset when
  // the box widens, and stays centred vertically.
  chevron->setAutoresizingMask(flexibleLeftMargin | flexibleTopMargin | flexibleBottomMargin);
  box->addSubview(chevron);
  // Right to left, the chevron stands at the box's left end, after the words.
  mirrorSubviewsForLayoutDirection(*box);
}

// --- The screen

WatchSettingsViewController::WatchSettingsViewController() {
  declareOutlet("watchSettingsTableView", watchSettingsTableView);
  declareOutlet("watchSettingsInfoLabel", watchSettingsInfoLabel);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

void WatchSettingsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The two outlets are used without a check from here on, so a scene that lacks one stops here.
  // spaceConstraints isn't checked.
  if (!watchSettingsTableView || !watchSettingsInfoLabel)
    throw platform::Exception("NSInternalInconsistencyException",
                              "WatchSettingsViewController: an outlet is missing");
  navigationItem().title = localized("watch_settings_title");
  watchSettingsInfoLabel->setText(localized("watch_settings_screen_description"));
  watchSettingsTableView->registerCell(wss::kOptionCell,
                                       [] { return AppSettingsTableCell::fromNib(); });
  viewModel = WatchSettingsViewModel::load();
  // shared_from_this needs a shared_ptr that already owns the screen, so this can't move into the
  // constructor.
  auto me = std::dynamic_pointer_cast<WatchSettingsViewController>(shared_from_this());
  watchSettingsTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  watchSettingsTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  watchSettingsTableView->reloadData();
}

void WatchSettingsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setBackButton(colorFromHexString("#7D94AB", 1));
  // Coming back from a pushed screen runs this but not viewDidLoad, so the rows are redrawn from
  // the same model and unsaved edits are kept.
  watchSettingsTableView->reloadData();
  setUpSaveButton();
}

void WatchSettingsViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  // A changed margin lays the view out again at once (which comes back here unchanged).
  if (applyPadHorizontalMargin(spaceConstraints, 0.67, 0))
    view()->layoutIfNeeded();
}

void WatchSettingsViewController::setUpSaveButton() {
  // The screen keeps the button and the button's action refers to the screen, so a strong capture
  // could keep both alive after the screen is popped.
  auto weak = weakOf(*this);
  saveButton_ = manualentry::setSaveButton(
      *this,
      [weak] {
        if (auto self = weak.lock())
          self->saveButtonAction();
      },
      viewModel && viewModel->hasChanges());
}

int WatchSettingsViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  // Without a model the table has no rows, so cellForRowAt can use the model unchecked.
  return viewModel ? static_cast<int>(viewModel->appTrackingItems().size()) : 0;
}

std::shared_ptr<platform::ui::TableViewCell> WatchSettingsViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell =
      std::dynamic_pointer_cast<AppSettingsTableCell>(table.dequeueReusableCell(wss::kOptionCell));
  if (!cell)
    cell = AppSettingsTableCell::fromNib();
  auto& items = viewModel->appTrackingItems();
  const auto row = static_cast<size_t>(ip.row);
  // A negative row turns into a huge size_t and is caught here too.
  if (row >= items.size())
    return cell;
  if (cell->notificationSegmentControl)
    cell->notificationSegmentControl->applySegmentStyle();
  cell->configure(items[row]);
  // notificationSegmentControlChanged looks the item up by this tag, so it must be set again each
  // time a cell is reused.
  if (cell->notificationSegmentControl)
    cell->notificationSegmentControl->setTag(ip.row);
  cell->delegate =
      std::dynamic_pointer_cast<AppNotificationTableViewCellDelegate>(shared_from_this());
  cell->highlightSettingButton();
  const bool appRow = row >= wss::kFirstAppRow && row <= wss::kLastAppRow;
  // Set for every row, on or off, so a reused cell doesn't keep the state of its former row. Rows
  // 1 to 5 are locked while all notifications are off; row 0 stays usable, so they can be turned
  // on again.
  cell->setSegmentEnabled(!(appRow && viewModel->areAllNotificationsOff()));
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  cell->setBackgroundColor(platform::graphics::Color::clear());
  return cell;
}

void WatchSettingsViewController::notificationSegmentControlChanged(
    CustomSegmentedControl& segment) {
  auto& items = viewModel->appTrackingItems();
  // The tag is the row; a control of another table's row changes nothing.
  if (segment.tag() < 0 || static_cast<size_t>(segment.tag()) >= items.size())
    return;
  AppTrackingItem& item = items[static_cast<size_t>(segment.tag())];
  // The item is a reference into the model, so this is the edit itself. Segment 1 stores true and
  // logs "_YES"; segment 2 stores false and logs "_NO".
  item.status = segment.selectedSegmentIndex == 1;
  WQAnalytics::shared().trackAction(wss::switchEvent(item.title, segment.selectedSegmentIndex == 2),
                                    screenName, {});
  auto weak = weakOf(*this);
  // The reload locks or frees the app rows after row 0 has changed. If the screen is gone within
  // the 0.3 seconds, the weak reference makes this do nothing.
  platform::DispatchQueue::main()->asyncAfter(0.3, [weak] {
    if (auto self = weak.lock())
      self->watchSettingsTableView->reloadData();
  });
  // hasChanges compares afresh, so switching an option back to its stored value can disable Save
  // again.
  if (saveButton_)
    manualentry::setSaveEnabled(*this, *saveButton_, viewModel->hasChanges());
}

std::pair<std::string, std::string> WatchSettingsViewController::helpContent(
    const std::string& text) {
  struct Help {
    const char* label;
    const char* event;
    const char* message;
  };
  static const Help kHelps[] = {
      {"watch_setting_call_label", "SHOW_CALL_HELP", "watch_settings_call_help"},
      {"watch_setting_gmail_label", "SHOW_GMAIL_HELP", "watch_settings_gmail_help"},
      {"watch_setting_mail_label", "SHOW_MAIL_HELP", "watch_setting_mail_description"},
      {"watch_setting_sms_label", "SHOW_SMS_HELP", "watch_settings_sms_help"},
      {"watch_setting_app_name_notification", "SHOW_CORVANTA_HELP",
       "watch_setting_app_name_description"},
  };
  for (const Help& help : kHelps) {
    // Titles are matched as displayed text, so a row's title must come from the same localized
    // string with the app name filled in the same way; otherwise no help is found.
    const std::string label = replacingAppNamePlaceholder(localized(help.label));
    if (text != label)
      continue;
    WQAnalytics::shared().trackAction(help.event, screenName, {});
    return {label, replacingAppNamePlaceholder(localized(help.message))};
  }
  return {"", ""};
}

void WatchSettingsViewController::helpButtonClicked(const std::string& helpText) {
  const auto [title, message] = helpContent(helpText);
  // configure takes the message before the title, the reverse of the pair's order. Both are
  // strings, so the compiler wouldn't catch a swap.
  auto alert = CustomInfoAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(message, title);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void WatchSettingsViewController::settingButtonClicked(int64_t tagValue) {
  std::pair<const char*, const char*> scene;
  switch (tagValue) {
    case WatchSettingsViewModel::remindersTag:
      scene = {"MyReminder", "WatchRemindersViewController"};
      break;
    case WatchSettingsViewModel::autoSleepTag:
      scene = {"Profile", "AutoSleepViewController"};
      break;
    case WatchSettingsViewModel::eventsTag:
      scene = {"Profile", "EventsViewController"};
      break;
    default:
      return;
  }
  auto board = platform::ui::Storyboard::named(scene.first);
  auto* navigation = navigationController();
  // An unknown scene or a screen outside a navigation stack leaves the user where they are.
  if (!board || !board->contains(scene.second) || !navigation)
    return;
  if (auto screen = board->instantiate<platform::ui::ViewController>(scene.second))
    navigation->pushViewController(screen, true);
}

void WatchSettingsViewController::saveButtonAction() {
  // Logged under saveScreenName, whereas switches and help use screenName, so the events of one
  // visit appear under two screen names.
  WQAnalytics::shared().trackAction(saveAction, saveScreenName, {});
  viewModel->save();
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

}  // namespace vantaline

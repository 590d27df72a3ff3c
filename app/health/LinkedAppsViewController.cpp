/*
 * Runs the screen that links the app to the health store, lists the shared data types and starts a
 * blood-pressure import. updateLinkStatus turns the link state and the stored errors into labels
 * and into dataTypesItem, which the table methods read, so a reload has to follow it. An import
 * goes from the confirmation through the fetched readings and the choice of apps to
 * HealthStoreSyncServices. Answers and notifications reach the screen through weak pointers, and
 * the store's answers go over the main queue before they touch a view.
 */
#include "health/LinkedAppsViewController.h"

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "health/AppleHealthDataTypeCells.h"
#include "health/HealthAppManager.h"
#include "health/HealthScreenFonts.h"
#include "health/HealthStoreSyncServices.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Storyboard.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ImageHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/SmallControls.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace {

// These cell names serve twice, as reuse identifier and as nib name, so a change here has to be
// matched by the nib.
constexpr const char* kRowCell = "AppleHealthDataTypesTableCell";
constexpr const char* kHeaderCell = "AppleHealthDataHeaderTableCell";
constexpr const char* kFooterFont = "Lato-Regular";

// Never returns null: a missing nib, or one holding another class, gives a plainly constructed
// cell. Such a cell may lack its labels, which is why the table methods test them before use.
template <typename Cell>
std::shared_ptr<Cell> fromNib(const char* name) {
  auto nib = platform::ui::Storyboard::nibNamed(name);
  auto cell = nib ? std::dynamic_pointer_cast<Cell>(nib->instantiateNib(name, nullptr)) : nullptr;
  return cell ? cell : std::make_shared<Cell>();
}

}  // namespace

// Outlets and actions are bound by string, so the compiler cannot notice a name that no longer
// matches. The other methods test each outlet before use, as a view may not be connected.
LinkedAppsViewController::LinkedAppsViewController() {
  declareOutlet("linkHealthAppButton", linkHealthAppButton);
  declareOutlet("healthAppStatusLabel", healthAppStatusLabel);
  declareOutlet("healthAppLabel", healthAppLabel);
  declareOutlet("healthAppImageView", healthAppImageView);
  declareOutlet("appleHealthDataTypesTableView", appleHealthDataTypesTableView);
  declareOutlet("syncDataButton", syncDataButton);
  declareOutlet("syncDataView", syncDataView);
  declareOutlet("syncDataButtonImage", syncDataButtonImage);
  declareAction("linkHealthAppAction:", [this](platform::Object*) { linkHealthAppAction(); });
  declareAction("syncDataAction:", [this](platform::Object*) { syncDataAction(); });
  declareAction("healthAppDeeplink:", [this](platform::Object*) { healthAppDeeplink(); });
}

// Works only once a shared_ptr owns the controller, so it must not be called from the constructor.
std::shared_ptr<LinkedAppsViewController> LinkedAppsViewController::self() {
  return std::dynamic_pointer_cast<LinkedAppsViewController>(shared_from_this());
}

// --- Life cycle

void LinkedAppsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem().title = localized("app_setting_share_data");
  if (healthAppLabel) {
    healthAppLabel->setText(localized("apple_health_button_title"));
    // Aligned as the status below it, at the icon's side in either direction.
    healthAppLabel->setTextAlignment(platform::ui::TextAlignment::natural);
  }
  if (healthAppImageView)
    healthAppImageView->setImage(
        AppIconsManager::shared().image("AppleHealthIcon", RegionImageFolder::appAndWatchSettings));
  setBackButton(colorFromHexString("#7D94AB", 1));
  registerCells();
  // Fills dataTypesItem before the reload below reads it; registerCells has by then made this
  // object the table's data source.
  updateLinkStatus(HealthAppManager::isAuthorised());
  reloadTable();
  // A transfer may have begun before the screen opened. Its start notification is then gone, so
  // the state is read directly.
  if (HealthAppManager::shared().isSyncing)
    setSyncAnimation(true);
  // The notification centre keeps the closure; a strong pointer in it would keep the screen alive
  // until the observer is removed.
  std::weak_ptr<LinkedAppsViewController> weak = self();
  foregroundObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::ui::Application::willEnterForegroundNotification, [weak](const auto&) {
        if (auto screen = weak.lock())
          screen->refreshData();
      });
}

void LinkedAppsViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  if (HealthAppManager::shared().isSyncing)
    setSyncAnimation(true);
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<LinkedAppsViewController> weak = self();
  // Old tokens are removed before new ones are stored. Without this, a second appearance with no
  // disappearance between would leave an observer that nothing can remove any more, and each
  // notification would be handled twice.
  if (startObserver_)
    center.removeObserver(startObserver_);
  if (endObserver_)
    center.removeObserver(endObserver_);
  startObserver_ =
      center.addObserver(notificationname::healthAppDataTransferStartAction(), [weak](const auto&) {
        if (auto screen = weak.lock())
          screen->startSyncDataTransfer();
      });
  endObserver_ =
      center.addObserver(notificationname::healthAppDataTransferEndAction(), [weak](const auto&) {
        if (auto screen = weak.lock())
          screen->stopSyncDataTransfer();
      });
}

void LinkedAppsViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Runs on each disappearance, linked or not, and also when another screen is pushed on top.
  HealthStoreSyncServices::shared()->startHealthAppSync();
  auto& center = platform::NotificationCenter::defaultCenter();
  // The loop takes the addresses of the tokens so that reset() empties the fields themselves and
  // not copies. viewDidAppear then finds them empty and has nothing to remove.
  for (auto* token : {&foregroundObserver_, &startObserver_, &endObserver_}) {
    if (*token)
      center.removeObserver(*token);
    token->reset();
  }
}

void LinkedAppsViewController::registerCells() {
  if (!appleHealthDataTypesTableView)
    return;
  auto me = self();
  appleHealthDataTypesTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  appleHealthDataTypesTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  appleHealthDataTypesTableView->registerCell(
      kRowCell, [] { return fromNib<AppleHealthDataTypesTableCell>(kRowCell); });
  appleHealthDataTypesTableView->registerCell(
      kHeaderCell, [] { return fromNib<AppleHealthDataHeaderTableCell>(kHeaderCell); });
}

void LinkedAppsViewController::reloadTable() {
  if (appleHealthDataTypesTableView)
    appleHealthDataTypesTableView->reloadData();
}

void LinkedAppsViewController::trackAction(const std::string& action) {
  WQAnalytics::shared().trackAction(action, screenName, {});
}

// --- The link area

void LinkedAppsViewController::updateLinkStatus(bool isLinked) {
  // Unlinked means no sections at all, so the table is empty rather than showing rows without a
  // status.
  dataTypesItem = isLinked ? viewModel.appleHealthDataTypes : std::vector<platform::Dictionary>();
  const auto errors = HealthAppManager::storedErrors();
  // A stored error outranks the link state. For a linked app with an error the label reads
  // "def_status_error" and the button "def_link", not "def_unlink"; linkHealthAppAction tests in
  // the same order, so the title and the tap agree.
  const bool hasErrors = errors && !errors->empty();
  if (healthAppStatusLabel)
    healthAppStatusLabel->setText(localized(hasErrors  ? "def_status_error"
                                            : isLinked ? "def_status_linked"
                                                       : "def_status_unlinked"));
  if (linkHealthAppButton) {
    const char* key = hasErrors ? "def_link" : isLinked ? "def_unlink" : "def_link";
    linkHealthAppButton->setTitle("  " + localized(key) + "  ");
    if (platform::ui::View::defaultSemanticContentAttribute() ==
        platform::ui::SemanticContentAttribute::forceRightToLeft)
      linkHealthAppButton->titleEdgeInsets = {0, 0, 0, -10};
  }
  if (syncDataButton)
    syncDataButton->setTitle(localized("apple_health_sync_data"));
  if (syncDataView)
    syncDataView->setHidden(true);
  // Only the linked case is reloaded here. For the unlinked one the callers, viewDidLoad and
  // updateDataWithLinked, reload after this returns; a new caller has to do so too.
  if (isLinked)
    reloadTable();
}

// Can be called from any thread, since the views are touched only on the main queue. The change
// comes after the caller has returned, and calls queued one after the other keep their order, so
// on followed by off ends as off.
void LinkedAppsViewController::setSyncAnimation(bool on) {
  std::weak_ptr<LinkedAppsViewController> weak = self();
  platform::DispatchQueue::main()->async([weak, on] {
    auto screen = weak.lock();
    if (!screen)
      return;
    if (on) {
      if (screen->syncDataButtonImage)
        startRotationAnimation(*screen->syncDataButtonImage, animationKey, 1.0);
      // Disabled while a transfer runs, so this button cannot start a second one; the off branch
      // enables it again.
      if (screen->syncDataButton)
        screen->syncDataButton->setEnabled(false);
      return;
    }
    // The animation is found by the same key it was started with, and is removed only if it is
    // there, so a stop without a start does no harm.
    if (screen->syncDataButtonImage &&
        screen->syncDataButtonImage->layer()->animationForKey(animationKey))
      screen->syncDataButtonImage->layer()->removeAnimation(animationKey);
    if (screen->syncDataButton)
      screen->syncDataButton->setEnabled(true);
  });
}

void LinkedAppsViewController::startSyncDataTransfer() {
  setSyncAnimation(true);
}

void LinkedAppsViewController::stopSyncDataTransfer() {
  // One transfer may end while the manager is still syncing; the icon then keeps turning until an
  // end notification arrives with isSyncing false.
  if (!HealthAppManager::shared().isSyncing)
    setSyncAnimation(false);
}

// Asks for the authorisation anew instead of keeping a copy, as it may have changed while the app
// was in the background.
void LinkedAppsViewController::refreshData() {
  updateDataWithLinked(HealthAppManager::isAuthorised());
}

void LinkedAppsViewController::updateDataWithLinked(bool linked) {
  updateLinkStatus(linked);
  reloadTable();
  if (HealthAppManager::shared().isSyncing)
    setSyncAnimation(true);
}

// --- Linking and unlinking

void LinkedAppsViewController::linkHealthAppAction() {
  const auto errors = HealthAppManager::storedErrors();
  // Three cases in a fixed order: a stored error leads to the settings alert, a missing
  // authorisation to the request, and only a linked app without errors gets as far as unlinking.
  if (errors && !errors->empty()) {
    showHealthSettingsAlert();
    return;
  }
  if (!HealthAppManager::isAuthorised()) {
    std::weak_ptr<LinkedAppsViewController> weak = self();
    // The answer may come on another thread and after the screen has closed. It moves to the main
    // queue first, and the weak pointer is locked there, just before use.
    HealthAppManager::shared().requestAuthorisation(
        [weak](bool granted, const std::optional<platform::Error>&) {
          platform::DispatchQueue::main()->async([weak, granted] {
            if (auto screen = weak.lock())
              screen->authorisationAnswered(granted);
          });
        });
    return;
  }
  trackAction(unlinkAction);
  auto& manager = HealthAppManager::shared();
  // The result is ignored and not waited for: the app counts as unlinked even if the store could
  // not switch the delivery off.
  if (auto store = manager.healthKitStore())
    store->disableAllBackgroundDelivery([](bool, const std::optional<platform::Error>&) {});
  // Nothing is written to the store once unlinked: the export's watches end with the link.
  manager.invalidateObservers();
  // Unlinking clears the app's own flag; no permission is withdrawn from the system here. The flag
  // is written before the screen is redrawn as unlinked.
  platform::UserDefaults::standard()->setBool(false, "authorised");
  updateDataWithLinked(false);
}

// Expects the main queue, as it updates views directly; linkHealthAppAction sees to that.
void LinkedAppsViewController::authorisationAnswered(bool granted) {
  auto& manager = HealthAppManager::shared();
  if (granted) {
    platform::UserDefaults::standard()->setBool(true, "authorised");
    trackAction(linkAction);
    // Old observers go before new ones start, so linking again does not leave two sets watching
    // the same data.
    manager.invalidateObservers();
    manager.startObservingAll();
    updateDataWithLinked(true);
  } else {
    // A refusal (or a system without health data) leaves the app unlinked; a failure the store
    // reported is already kept and shows as the error state.
    platform::UserDefaults::standard()->setBool(false, "authorised");
    updateDataWithLinked(false);
  }
  // Both calls run for either answer, and only after the flag has been stored, so code that reads
  // it finds the new value.
  HealthStoreSyncServices::shared()->startHealthAppSync();
  manager.syncAllVitals();
}

// --- The pop-ups

void LinkedAppsViewController::showHealthSettingsAlert() {
  auto alert = CustomAlertView::create();
  // Both alerts of this screen share one delegate; the tag is how positiveButtonActionInView tells
  // this one from the sync confirmation.
  alert->setTag(healthSettingsAlertTag);
  alert->delegate = alertDelegateOf(*this);
  // The button promises to open the Health app only where that is possible, and otherwise reads
  // "def_ok".
  alert->configure(replacingAppNamePlaceholder(localized("apple_health_settings_update_message")),
                   localized(HealthAppManager::canOpenHealthApp() ? "def_open" : "def_ok"),
                   localized("def_cancel"), CustomAlertButtons::positiveAndDestructive,
                   std::nullopt, std::nullopt, localized("apple_health_settings_update_title"));
  SwiftCustomMessage::show(alert);
}

void LinkedAppsViewController::showSyncConfirmation() {
  // Gets no tag, so its positive button takes the path that fetches the blood-pressure readings.
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->delegate = alertDelegateOf(*this);
  alert->configure(localized("apple_health_before_sync_message"), localized("def_accept_label"),
                   localized("def_cancel"), CustomAlertButtons::positiveAndDestructive,
                   std::nullopt, std::nullopt, localized("apple_health_sync_data"));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void LinkedAppsViewController::showAppSelection() {
  auto selection = CustomSelectionAlertView::create();
  selection->popupConfig.shouldAutorotate = shouldAutorotate();
  if (selection->alertTitleLabel)
    selection->alertTitleLabel->setText(localized("google_fit_select_app_to_sync_data_title"));
  selection->configure(localized("apple_health_select_app_message"), localized("def_proceed"),
                       localized("def_cancel"));
  // An aliasing shared_ptr: it shares ownership with the controller but points at its delegate
  // base, whose address may differ from that of the whole object. A new shared_ptr made from this
  // would delete the controller a second time.
  selection->selectionDelegate = std::shared_ptr<CustomSelectionAlertViewDelegate>(
      shared_from_this(), static_cast<CustomSelectionAlertViewDelegate*>(this));
  // The sources come from the view model, so matchAppSources has to have run before; the fetch's
  // answer calls the two in that order.
  selection->setDataSources(viewModel.selectionSources());
  platform::ui::MessagePresenter::shared().show(selection, selection->popupConfig);
}

void LinkedAppsViewController::positiveButtonActionInView(CustomAlertView& view) {
  if (view.tag() == healthSettingsAlertTag) {
    HealthAppManager::openHealthApp();
    auto defaults = platform::UserDefaults::standard();
    // The key is removed before refreshData(), which asks for the stored errors again.
    defaults->removeObjectForKey("appleHealthErrorKey");
    defaults->synchronize();
    // The screen may stay in front (no Health app to go to): it shows the link state at once, so
    // the button does what its title says.
    refreshData();
    return;
  }
  // The apps of the catalogue that wrote blood-pressure readings to the store; none while
  // blood-pressure sharing is not allowed. The list is matched on the main queue.
  std::weak_ptr<LinkedAppsViewController> weak = self();
  auto answer = [weak](std::optional<std::vector<platform::Dictionary>> samples) {
    platform::DispatchQueue::main()->async([weak, samples = std::move(samples)] {
      auto screen = weak.lock();
      if (!screen)
        return;
      screen->viewModel.matchAppSources(samples, nullptr);
      screen->showAppSelection();
    });
  };
  HealthAppManager::shared().fetchBloodPressureReadings(
      [answer](bool read, std::vector<platform::Dictionary> readings) {
        // A failed read becomes nullopt and so stays distinct from an empty list, which stands for
        // a read that found nothing.
        answer(read ? std::optional(std::move(readings)) : std::nullopt);
      });
}

// The rows picked in the pop-up are mapped back to the view model's sources. If none of them
// matches, no import starts and the screen stays as it is.
void LinkedAppsViewController::didSelectSources(
    const std::vector<CustomSelectionAlertSource>& sources) {
  const auto chosen = viewModel.sourcesFor(sources);
  if (chosen.empty())
    return;
  // Only the readings these apps wrote are imported; the start and end of the import reach this
  // screen as the transfer's notifications.
  std::vector<std::optional<std::string>> bundleIdentifiers;
  bundleIdentifiers.reserve(chosen.size());
  for (const auto& source : chosen)
    bundleIdentifiers.push_back(source.bundleIdentifier);
  HealthStoreSyncServices::shared()->importBloodPressureFromHealthApp(bundleIdentifiers,
                                                                      [](bool) {});
}

void LinkedAppsViewController::syncDataAction() {
  showSyncConfirmation();
}

void LinkedAppsViewController::healthAppDeeplink() {
  auto& application = platform::ui::Application::shared();
  const std::string url = HealthAppManager::healthAppURL();
  // Where nothing can open the address, the tap has no effect.
  if (application.canOpenURL(url))
    application.openURL(url, {}, nullptr);
}

// --- The table

int LinkedAppsViewController::numberOfSections(platform::ui::TableView&) {
  return static_cast<int>(dataTypesItem.size());
}

// One malformed entry empties the whole section instead of being skipped: of three entries with
// the second not a dictionary, no row is returned, not two. A section without a "categories" array
// has no rows either.
std::vector<platform::Dictionary> LinkedAppsViewController::rowsOf(
    const platform::Dictionary& section) {
  const platform::Array* categories = section.get("categories").asArray();
  if (!categories)
    return {};
  std::vector<platform::Dictionary> rows;
  for (const auto& entry : *categories) {
    const platform::Dictionary* row = entry.asDictionary();
    if (!row)
      return {};
    rows.push_back(*row);
  }
  return rows;
}

int LinkedAppsViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  // An index outside the current sections gives no rows instead of reading past the vector;
  // dataTypesItem may have shrunk to nothing since the table last asked.
  if (section < 0 || section >= static_cast<int>(dataTypesItem.size()))
    return 0;
  return static_cast<int>(rowsOf(dataTypesItem[static_cast<size_t>(section)]).size());
}

// Always returns a cell. An index that fits no row leaves row empty, and configure() gets that
// empty value. Rows come from rowsOf, as in numberOfRowsInSection, so count and index refer to the
// same list.
std::shared_ptr<platform::ui::TableViewCell> LinkedAppsViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell =
      std::dynamic_pointer_cast<AppleHealthDataTypesTableCell>(table.dequeueReusableCell(kRowCell));
  if (!cell)
    cell = std::make_shared<AppleHealthDataTypesTableCell>();
  std::optional<platform::Dictionary> row;
  if (ip.section >= 0 && ip.section < static_cast<int>(dataTypesItem.size())) {
    const auto rows = rowsOf(dataTypesItem[static_cast<size_t>(ip.section)]);
    if (ip.row >= 0 && ip.row < static_cast<int>(rows.size()))
      row = rows[static_cast<size_t>(ip.row)];
  }
  cell->configure(row);
  // Set on every call and after configure(), since a reused cell brings along whatever its last
  // use left.
  const auto ink = colorFromHexString(textColor, 1);
  if (cell->lblName)
    cell->lblName->setTextColor(ink);
  if (cell->statusLabel)
    cell->statusLabel->setTextColor(ink);
  cell->setBackgroundColor(platform::graphics::Color::clear());
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  return cell;
}

// Maps a section's id to its title key. There is no case for 3, so 3 lands in the default and
// reads "def_sleep", as does any other id not listed.
std::string LinkedAppsViewController::headerKey(int64_t sectionId) {
  switch (sectionId) {
    case 0:
      return "def_blood_pressure";
    case 1:
      return "def_activity";
    case 2:
      return "def_weight";
    case 4:
      return "def_oxygen";
    case 5:
      return "def_temperature";
    default:
      return "def_sleep";
  }
}

std::shared_ptr<platform::ui::View> LinkedAppsViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  if (section < 0 || section >= static_cast<int>(dataTypesItem.size()))
    return nullptr;
  // The title follows the section's id, not its place in the table, so reordering the sections
  // keeps each title with its rows.
  const platform::Value id = dataTypesItem[static_cast<size_t>(section)].get("id");
  // Without an integer id there is no header view, though heightForHeaderInSection still reserves
  // headerHeight for it.
  if (!id.isInteger())
    return nullptr;
  auto header = std::dynamic_pointer_cast<AppleHealthDataHeaderTableCell>(
      table.dequeueReusableCell(kHeaderCell));
  if (!header)
    header = std::make_shared<AppleHealthDataHeaderTableCell>();
  if (header->lblHeader) {
    header->lblHeader->setText(localized(headerKey(id.longLongValue())));
    header->lblHeader->setTextColor(colorFromHexString(textColor, 1));
  }
  return header;
}

double LinkedAppsViewController::heightForHeaderInSection(platform::ui::TableView&, int section) {
  return heightForHeaderInSection(static_cast<size_t>(section));
}

// Footers use the header's cell class and its reuse identifier, so a dequeued cell may have served
// as a header before.
std::shared_ptr<platform::ui::View> LinkedAppsViewController::viewForFooterInSection(
    platform::ui::TableView& table,
    int section) {
  auto footer = std::dynamic_pointer_cast<AppleHealthDataHeaderTableCell>(
      table.dequeueReusableCell(kHeaderCell));
  if (!footer)
    footer = std::make_shared<AppleHealthDataHeaderTableCell>();
  if (footer->lblHeader) {
    const bool last = section == static_cast<int>(dataTypesItem.size()) - 1;
    // The text is set for every section, also to nothing: a reused cell could otherwise show the
    // message under the wrong one.
    footer->lblHeader->setText(last ? localized("apple_health_footer_message") : std::string());
    footer->lblHeader->setTextColor(colorFromHexString(textColor, 1));
    footer->lblHeader->setFont(fontOrSystemFont(kFooterFont, 14));
  }
  return footer;
}

double LinkedAppsViewController::heightForFooterInSection(platform::ui::TableView&, int section) {
  return heightForFooterInSection(static_cast<size_t>(section), dataTypesItem.size());
}

double LinkedAppsViewController::heightForHeaderInSection(size_t) {
  return headerHeight;
}

double LinkedAppsViewController::heightForFooterInSection(size_t section, size_t sections) {
  // Only the last section has a footer height: of 6 sections, index 5 gets footerHeight and 0 to 4
  // get 0. The test for sections > 0 comes first because 0 - 1 wraps to the largest size_t, which
  // a section of -1 also becomes in the cast.
  return sections > 0 && section == sections - 1 ? footerHeight : 0;
}

// Registers the controller and the cells of its table together, so one call covers both.
void registerLinkedAppsClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<LinkedAppsViewController>("LinkedAppsViewController");
  registerAppleHealthDataTypeCells();
}

}  // namespace vantaline

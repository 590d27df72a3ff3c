// The medication tab's day through the whole app as `vantaline` starts it: the composition root,
// the app delegate and its window, the web-service stand-in on loopback, the simulated radio and
// the virtual clock; no app service is installed here. A signed-in cloud user with a medication
// twice a day: a delivered reminder badges the medication entry (in the side menu, while it is
// open), my day lists the two doses, taking one posts the intake and offers its undo, and the
// history's calendar day opens the day screen. Screens are drawn to
// build/app/gallery/MedicationTab-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/AppLanguage.h"
#include "base/Decodable.h"
#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "history/CalendarView.h"
#include "medication/DayMedicationViewController.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationReading.h"
#include "medication/MedicationTableCells.h"
#include "medication/MedicationViewController.h"
#include "medication/MyDayMedicationCell.h"
#include "medication/MyDayView.h"
#include "medication/MyMedicationsView.h"
#include "medication/ReminderDataManager.h"
#include "medication/SearchMedicationViewController.h"
#include "medication/SmartCapDevice.h"
#include "medication/UserMedication.h"
#include "medication/add/AddMedicineRows.h"
#include "medication/add/AddMedicineViewController.h"
#include "medication/add/FrequencyView.h"
#include "medication/add/SearchMedicationViewModel.h"
#include "medication/capwell/CapwellLinkServices.h"
#include "medication/capwell/CapwellPairingIntroViewController.h"
#include "medication/history/DayMedicationHistoryTableViewCell.h"
#include "medication/history/MedicationHistoryCells.h"
#include "medication/history/MyMedicationHistory.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/InsightNotificationSectionView.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/Menu.h"
#include "tabs/MenuViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/ReminderTestSupport.h"
#include "ui/BarButtons.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace medicationroad {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using vantaline::localized;

constexpr const char* kEmail = "medication.road@example.org";
constexpr const char* kTrackPath = "/v2/sync/new-medication-track";

class MedicationTabRoadTest : public ::testing::Test {
 protected:
  // The phone unless a test names another device profile.
  std::string deviceProfile = "phone";
  // The user's country; Arabic is offered in Germany.
  std::string country = "US";
  std::string language = "en-US";
  void SetUp() override {
    harness_.emplace(deviceProfile);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    // Ten in the morning: both of the day's reminder times still lie ahead.
    const platform::Calendar calendar = platform::Calendar::current();
    const platform::Date morning =
        calendar.dateBySettingHour(10, 0, 0, calendar.startOfDay(platform::Clock::now()))
            .value_or(platform::Clock::now());
    platform::Clock::source().asVirtualClock()->setWallTime(morning);
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }
  // The medication the user keeps when a test names one (else twiceDaily()).
  std::optional<vantaline::UserMedication> keptMedication;

  // Today's schedule: twice a day at 11:00 and 20:00, every weekday, started ten days ago.
  static vantaline::UserMedication twiceDaily() {
    // Named as the medicine list names it, as the list's medicines are stored.
    return everyDayMedication("MED_0007", "Lisinopril 10 mg", "1 tablet", {{11, 0}, {20, 0}});
  }

  // A signed-in cloud user of the US with the medication stored, started and settled; the
  // medication entry in the side menu when asked.
  void launchSignedIn(bool medicationInSideMenu, bool cloud = true, bool withMedication = true) {
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-11");
    markUserSignedIn(kEmail);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(country);
    profile.setLocale(language);
    profile.setCloudOpt(cloud);
    profile.setIsSynced(true);
    storeRecord(profile);
    auto medication = keptMedication.value_or(twiceDaily());
    if (withMedication)
      storeRecord(medication);
    vantaline::launchApplication();
    settleRunLoop(app());
    if (medicationInSideMenu)
      moveMedicationToTheSideMenu();
  }

  // The arrangement the edit menu saves: the medication entry after the four tabs and the side
  // menu's first entry; the tabs are rebuilt as a save rebuilds them.
  void moveMedicationToTheSideMenu() {
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs);
    std::vector<vantaline::Menu> arranged;
    std::optional<vantaline::Menu> moved;
    for (const vantaline::Menu& entry : tabs->tabBarItems())
      if (entry.id == "MEDICATION")
        moved = entry;
      else
        arranged.push_back(entry);
    ASSERT_TRUE(moved);
    arranged.insert(arranged.begin() + 5, *moved);
    for (size_t i = 0; i < arranged.size(); ++i)
      arranged[i].isPrimary = i < 4;
    auto json = platform::Json::serialize(
        vantaline::decoding::Encode<std::vector<vantaline::Menu>>::to(arranged));
    ASSERT_TRUE(json);
    platform::UserDefaults::standard()->setObject(
        Value(platform::Data(std::vector<uint8_t>(json->begin(), json->end()))),
        "tabBarRearrangeList");
    vantaline::BaseViewController::returnToDashboardHome();
    settleRunLoop(app(), 1);
  }

  static std::shared_ptr<vantaline::MedicationViewController> medicationScreen() {
    return std::dynamic_pointer_cast<vantaline::MedicationViewController>(appTopScreen());
  }
  std::shared_ptr<vantaline::MedicationViewController> openMedicationTab() {
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs);
    auto index = tabs ? tabs->tabIndex("MedicationViewController") : std::nullopt;
    EXPECT_TRUE(index);
    if (!index)
      return nullptr;
    EXPECT_TRUE(app().tap(tabs->tabItemView(*index)));
    settleRunLoop(app(), 1);
    return medicationScreen();
  }
  // The rows my day shows.
  static std::vector<std::shared_ptr<vantaline::MyDayMedicationCell>> rows(
      const vantaline::MyDayView& page) {
    std::vector<std::shared_ptr<vantaline::MyDayMedicationCell>> out;
    for (const auto& cell : page.medicationTableView->visibleCells())
      if (auto row = std::dynamic_pointer_cast<vantaline::MyDayMedicationCell>(cell))
        out.push_back(row);
    return out;
  }
  // What keeps a card's buttons from reading as its own: a shown button less than 8 pt under the
  // reminder line, or one standing out of the card, or the card out of its row.
  static std::optional<std::string> buttonRoomFault(vantaline::MyDayMedicationCell& row) {
    row.layoutIfNeeded();
    const auto& card = *row.medicationBackgroundView;
    const auto cardAt = card.convertRectTo(card.bounds(), &row);
    if (cardAt.maxY() > row.bounds().maxY() + 0.5)
      return "the card ends at " + std::to_string(cardAt.maxY()) + " in a row of " +
             std::to_string(row.bounds().height());
    const auto& time = *row.medicineReminderTime;
    if (time.text().empty())
      return "no reminder line";
    const double textBottom = time.convertRectTo(time.drawnTextRect(), &row).maxY();
    for (const auto& button : {row.medicationConsumedButton, row.medicationSkippedButton,
                               row.medicationUnConsumedButton}) {
      if (button->isHidden())
        continue;
      const auto at = button->convertRectTo(button->bounds(), &row);
      if (at.minY() - textBottom < 8)
        return "a button " + std::to_string(at.minY() - textBottom) + " pt under the reminders";
      if (at.maxY() > cardAt.maxY() + 0.5)
        return "a button ends below the card";
    }
    return std::nullopt;
  }
  std::vector<sim::WebServiceStandIn::JournalEntry> posts(const std::string& path) const {
    std::vector<sim::WebServiceStandIn::JournalEntry> found;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == path)
        found.push_back(entry);
    return found;
  }
  // Opens the tab on my day and takes the first dose, settled.
  std::shared_ptr<vantaline::MedicationViewController> takeFirstDose() {
    auto screen = openMedicationTab();
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    auto shown = rows(*screen->allDayView);
    EXPECT_FALSE(shown.empty());
    if (shown.empty())
      return nullptr;
    EXPECT_TRUE(app().tap(shown[0]->medicationConsumedButton));
    settleRunLoop(app(), 2);
    return screen;
  }
  static std::shared_ptr<vantaline::CustomAlertView> alertShown() {
    return std::dynamic_pointer_cast<vantaline::CustomAlertView>(
        platform::ui::MessagePresenter::shared().current());
  }
  // The intake records the journal's posts to the track carried, in order.
  std::vector<platform::Value> trackRecords() const {
    std::vector<platform::Value> out;
    for (const auto& entry : posts(kTrackPath))
      if (auto body = platform::Json::parse(entry.body))
        if (const platform::Array* list = (*body)["medicationTrackList"].asArray())
          out.insert(out.end(), list->begin(), list->end());
    return out;
  }
  static bool isPending(const std::string& identifier) {
    auto ids = pendingIdentifiers();
    return std::find(ids.begin(), ids.end(), identifier) != ids.end();
  }
  static std::vector<std::string> pendingIdentifiers() {
    std::vector<std::string> ids;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      ids.push_back(request.identifier);
    return ids;
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("MedicationTab-" + name + ".png");
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

// My day: two doses without intake, each with taken and skip; taking the first posts it with
// "platform" "ios" and its dose number, the row comes back from the answer offering only the undo,
// and the taken dose's reminder of today is withdrawn while the other one stays.
TEST_F(MedicationTabRoadTest, MyDayListsTheDosesAndTakingOnePostsItAndOffersItsUndo) {
  launchSignedIn(false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->allDayView);
  auto& page = *screen->allDayView;
  EXPECT_FALSE(page.isHidden());
  ASSERT_EQ(page.viewModel.medicineList.size(), 2u);
  auto shown = rows(page);
  ASSERT_EQ(shown.size(), 2u);
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto* dose = page.viewModel.medicineList[i].asDictionary();
    ASSERT_TRUE(dose);
    EXPECT_EQ(dose->get("freqIndex"), Value(int64_t(i + 1)));
    EXPECT_EQ(shown[i]->medicineName->text(), "Lisinopril 10 mg");
    EXPECT_FALSE(shown[i]->medicationConsumedButton->isHidden());
    EXPECT_FALSE(shown[i]->medicationSkippedButton->isHidden());
    EXPECT_TRUE(shown[i]->medicationUnConsumedButton->isHidden());
    EXPECT_EQ(buttonRoomFault(*shown[i]), std::nullopt) << "open dose " << i;
  }
  EXPECT_TRUE(page.addMedicationPlaceholderView->isHidden());
  EXPECT_EQ(page.dateLabel->text().rfind(localized("medication_my_day_label") + " - ", 0), 0u)
      << page.dateLabel->text();
  EXPECT_TRUE(platform::ui::snapshot(gallery("MyDay")));

  const auto id = twiceDaily().id();
  const std::string morning = "reminder_" + id + "_11_0";
  const std::string evening = "reminder_" + id + "_20_0";
  auto pending = pendingIdentifiers();
  EXPECT_NE(std::find(pending.begin(), pending.end(), morning), pending.end());

  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(shown[0]->medicationConsumedButton));
  settleRunLoop(app(), 2);
  auto sent = posts(kTrackPath);
  ASSERT_EQ(sent.size(), 1u);
  auto body = platform::Json::parse(sent[0].body);
  ASSERT_TRUE(body) << sent[0].body;
  const platform::Value record = (*body)["medicationTrackList"][0];
  EXPECT_EQ(record["platform"], Value("ios"));
  EXPECT_EQ(record["status"], Value("consumed"));
  EXPECT_EQ(record["medicineId"], Value(id));
  EXPECT_EQ(record["freqIndex"], Value(int64_t{1}));

  // One of two doses taken: the day shows the taken one, from the answer, with its undo only,
  // and the evening dose still open.
  ASSERT_EQ(page.viewModel.medicineList.size(), 2u);
  shown = rows(page);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0]->medicationConsumedButton->isHidden());
  EXPECT_TRUE(shown[0]->medicationSkippedButton->isHidden());
  EXPECT_FALSE(shown[0]->medicationUnConsumedButton->isHidden());
  EXPECT_FALSE(shown[1]->medicationConsumedButton->isHidden()) << "the evening dose is open";
  EXPECT_EQ(buttonRoomFault(*shown[0]), std::nullopt) << "the taken dose";
  EXPECT_EQ(page.viewModel.medicineList[1].asDictionary()->get("freqIndex"), Value(int64_t{2}));
  pending = pendingIdentifiers();
  EXPECT_EQ(std::find(pending.begin(), pending.end(), morning), pending.end())
      << "the taken dose reminds no more today";
  EXPECT_NE(std::find(pending.begin(), pending.end(), evening), pending.end());
  EXPECT_TRUE(platform::ui::snapshot(gallery("MyDayTaken")));

  // History: one of today's two doses taken, so the day is half complete; yesterday, nothing
  // taken, is incomplete. The tap on yesterday opens its
  // day screen with the two doses and the next-day button on.
  ASSERT_GE(screen->segment->buttons.size(), 3u);
  ASSERT_TRUE(app().tap(screen->segment->buttons[2]));
  settleRunLoop(app(), 1);
  EXPECT_EQ(screen->segment->selectedSegmentIndex, 3);
  ASSERT_TRUE(screen->historyView);
  EXPECT_FALSE(screen->historyView->isHidden());
  EXPECT_TRUE(page.isHidden());
  auto& calendar = *screen->historyView->calendarView;
  const platform::Calendar days = platform::Calendar::current();
  const platform::Date today = days.startOfDay(platform::Clock::now());
  const platform::Date yesterday =
      *days.dateByAdding(platform::Calendar::Component::day, -1, today);
  auto cellOf = [&](platform::Date day)
      -> std::shared_ptr<vantaline::MedicationHistoryCalendarCollectionCell> {
    for (const auto& cell : calendar.calendarCollectionView->visibleCells())
      if (cell->gridState() && cell->gridState()->date == day &&
          cell->gridState()->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth)
        return std::dynamic_pointer_cast<vantaline::MedicationHistoryCalendarCollectionCell>(cell);
    return nullptr;
  };
  ASSERT_TRUE(cellOf(today));
  ASSERT_TRUE(cellOf(yesterday));
  EXPECT_EQ(cellOf(today)->dayState, vantaline::DayState::halfComplete);
  EXPECT_EQ(cellOf(yesterday)->dayState, vantaline::DayState::incomplete);
  EXPECT_TRUE(cellOf(today)->isSelectedDate);
  EXPECT_TRUE(platform::ui::snapshot(gallery("Calendar")));

  ASSERT_TRUE(app().tap(cellOf(yesterday)));
  settleRunLoop(app(), 2);
  auto day = std::dynamic_pointer_cast<vantaline::DayMedicationViewController>(appTopScreen());
  ASSERT_TRUE(day) << "the day screen of yesterday";
  EXPECT_EQ(days.startOfDay(day->selectedDate), yesterday);
  EXPECT_EQ(day->viewModel.medicationList.size(), 2u);
  EXPECT_TRUE(day->nextDayButton->isEnabled());
  EXPECT_DOUBLE_EQ(day->nextDayButton->alpha(), 1.0);
  EXPECT_TRUE(platform::ui::snapshot(gallery("DayScreen")));
}

// A delivered medication reminder badges the side menu's medication entry while the menu is open;
// the entry opens the medication screen on my day.
TEST_F(MedicationTabRoadTest, ADeliveredReminderBadgesTheOpenSideMenuAndItsEntryOpensMyDay) {
  launchSignedIn(true);
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  auto position = tabs->tabIndex("MedicationViewController");
  ASSERT_TRUE(position);
  ASSERT_GE(*position, 4u) << "the entry is in the side menu, past the four tabs";
  ASSERT_TRUE(app().tapAt(tabs->moreMenuButton, {10, 10}).has_value());
  settleRunLoop(app(), 1);
  auto menu =
      std::dynamic_pointer_cast<vantaline::MenuViewController>(tabs->presentedViewController());
  ASSERT_TRUE(menu) << "the side menu is open";
  auto badged = [&]() -> std::shared_ptr<vantaline::MenuCollectionViewCell> {
    for (const auto& cell : menu->menuCollectionView->visibleCells())
      if (auto entry = std::dynamic_pointer_cast<vantaline::MenuCollectionViewCell>(cell))
        if (entry->badgesCountLabel && !entry->badgesCountLabel->isHidden())
          return entry;
    return nullptr;
  };
  EXPECT_FALSE(badged());
  platform::NotificationRequest reminder;
  reminder.identifier = "reminder_" + twiceDaily().id() + "_11_0";
  platform::UserNotificationCenter::current().deliver(reminder);
  platform::UserDefaults::standard()->setBool(true, "showMedicationNotificationBadge");
  tabs->refreshMedicationBadge(false);
  settleRunLoop(app(), 1);
  auto entry = badged();
  ASSERT_TRUE(entry) << "the open menu shows the count";
  EXPECT_EQ(entry->badgesCountLabel->text(), "1");

  ASSERT_TRUE(app().tap(entry));
  settleRunLoop(app(), 2);
  auto screen = medicationScreen();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->allDayView);
  EXPECT_EQ(screen->segment->selectedSegmentIndex, 1);
  EXPECT_EQ(screen->allDayView->viewModel.medicineList.size(), 2u);
}

// A reminder that rings while the app is in the background is counted on the app's icon as soon
// as the user brings the app back, without a visit to any screen first.
TEST_F(MedicationTabRoadTest, AReminderRungInTheBackgroundIsCountedWhenTheAppComesBack) {
  launchSignedIn(true);
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  settleRunLoop(app(), 1);
  auto& application = platform::ui::Application::shared();
  application.setApplicationIconBadgeNumber(0);
  application.resignActive();
  application.enterBackground();
  platform::NotificationRequest reminder;
  reminder.identifier = "reminder_" + twiceDaily().id() + "_11_0";
  platform::UserNotificationCenter::current().deliver(reminder);
  settleRunLoop(app(), 1);
  application.becomeActive();
  settleRunLoop(app(), 1);
  EXPECT_EQ(tabs->medicationBadgesCount, "1");
  EXPECT_EQ(application.applicationIconBadgeNumber(), 1);
}

// An undo the cloud refuses shows its text and leaves the dose taken, its reminder still
// withdrawn; an accepted one sends the stored intake's times with "unconsumed" and files the
// reminder again.
TEST_F(MedicationTabRoadTest, OnlyAnAcceptedUndoPutsTheDosesReminderBack) {
  launchSignedIn(false);
  auto screen = takeFirstDose();
  ASSERT_TRUE(screen);
  auto& page = *screen->allDayView;
  const std::string morning = "reminder_" + twiceDaily().id() + "_11_0";
  ASSERT_FALSE(isPending(morning));
  auto stored = page.viewModel.medicineList;
  ASSERT_EQ(stored.size(), 2u) << "the taken dose and the evening one";
  const platform::Dictionary taken = *stored[0].asDictionary();

  standIn_->addFault(kTrackPath, sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
  auto shown = rows(page);
  ASSERT_EQ(shown.size(), 2u);
  ASSERT_TRUE(app().tap(shown[0]->medicationUnConsumedButton));
  settleRunLoop(app(), 2);
  auto alert = alertShown();
  ASSERT_TRUE(alert) << "the refusal is told";
  EXPECT_FALSE(alert->messageLabel->text().empty());
  EXPECT_FALSE(isPending(morning)) << "a refused undo leaves the dose taken";
  shown = rows(page);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FALSE(shown[0]->medicationUnConsumedButton->isHidden());
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app(), 1);

  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(shown[0]->medicationUnConsumedButton));
  settleRunLoop(app(), 2);
  auto sent = trackRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["status"], Value("unconsumed"));
  EXPECT_EQ(sent[0]["consumedTime"], taken.get("consumedTime"));
  EXPECT_EQ(sent[0]["readingId"], taken.get("readingId"));
  EXPECT_EQ(sent[0]["transferTime"], Value(int64_t{0}));
  EXPECT_TRUE(isPending(morning)) << "the accepted undo files today's reminder again";
  shown = rows(page);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FALSE(shown[0]->medicationConsumedButton->isHidden());
  EXPECT_FALSE(shown[0]->medicationSkippedButton->isHidden());
}

// A dose button offline tells so and sends nothing; with an intake still waiting for upload it
// asks first (alert 101) and its OK sends the waiting one, not the tapped change; a skip without
// intake sends the start of today as its first time and leaves the dose offering only its taking.
TEST_F(MedicationTabRoadTest, ADoseChangeWaitsForTheNetworkAndForTheIntakesWaitingForUpload) {
  launchSignedIn(false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  auto& page = *screen->allDayView;
  auto shown = rows(page);
  ASSERT_EQ(shown.size(), 2u);

  standIn_->clearJournal();
  platform::net::NetworkReachabilityManager::setTestingStatus(
      platform::net::NetworkReachabilityManager::Status::notReachable);
  ASSERT_TRUE(app().tap(shown[0]->medicationConsumedButton));
  settleRunLoop(app(), 1);
  auto alert = alertShown();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->messageLabel->text(),
            localized(vantaline::MedicationCloudServices::shared()->errorMessageKey(
                "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER")));
  EXPECT_TRUE(posts(kTrackPath).empty());
  platform::ui::MessagePresenter::shared().hideAll();
  platform::net::NetworkReachabilityManager::setTestingStatus(
      platform::net::NetworkReachabilityManager::Status::reachableViaEthernetOrWiFi);
  settleRunLoop(app(), 1);

  // Yesterday's intake, recorded here and not yet sent.
  const platform::Calendar calendar = platform::Calendar::current();
  const int64_t yesterday = vantaline::milliseconds(
      *calendar.dateByAdding(platform::Calendar::Component::day, -1, platform::Clock::now()));
  vantaline::MedicationReading waiting;
  waiting.setMedicationId(twiceDaily().id());
  waiting.setConsumedTime(yesterday);
  waiting.setOriginalConsumedTime(yesterday);
  waiting.setReadingId(twiceDaily().id() + "_" + std::to_string(yesterday));
  waiting.setStatus("consumed");
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE(vantaline::MedicationReading::save(waiting, **database));
  }
  platform::Clock::source().asVirtualClock()->setWallTime(
      platform::Clock::now().addingTimeInterval(1));
  ASSERT_TRUE(app().tap(shown[0]->medicationConsumedButton));
  settleRunLoop(app(), 1);
  alert = alertShown();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), 101);
  EXPECT_TRUE(posts(kTrackPath).empty());
  ASSERT_TRUE(app().tap(alert->positiveButton));
  settleRunLoop(app(), 2);
  auto sent = trackRecords();
  ASSERT_EQ(sent.size(), 1u) << "the waiting intake alone";
  EXPECT_EQ(sent[0]["readingId"], Value(waiting.readingId()));
  EXPECT_EQ(page.viewModel.medicineList.size(), 2u) << "the tapped dose is unchanged";

  standIn_->clearJournal();
  shown = rows(page);
  ASSERT_EQ(shown.size(), 2u);
  ASSERT_TRUE(app().tap(shown[1]->medicationSkippedButton));
  settleRunLoop(app(), 2);
  sent = trackRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["status"], Value("skipped"));
  EXPECT_EQ(sent[0]["freqIndex"], Value(int64_t{2}));
  EXPECT_EQ(sent[0]["originalConsumedTime"],
            Value(vantaline::milliseconds(calendar.startOfDay(platform::Clock::now()))));
  // The skipped dose offers only its taking; the other dose stays open.
  shown = rows(page);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->medicineModel->status, "skipped");
  EXPECT_FALSE(shown[0]->medicationConsumedButton->isHidden());
  EXPECT_TRUE(shown[0]->medicationSkippedButton->isHidden());
  EXPECT_TRUE(shown[0]->medicationUnConsumedButton->isHidden());
  EXPECT_EQ(shown[1]->medicineModel->status, "unconsumed");
  EXPECT_FALSE(shown[1]->medicationSkippedButton->isHidden());
}

// More intakes waiting for upload than one request takes: the alert (tag 101) comes, and its OK
// sends the first 100 of them in one request; the tapped dose waits.
TEST_F(MedicationTabRoadTest, TheWaitingIntakesAlertSendsAtMostAHundredIntakes) {
  launchSignedIn(false);
  const int64_t start = vantaline::currentTimeMilliseconds() - 2 * 86'400'000;
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    for (int64_t i = 0; i < 105; ++i) {
      vantaline::MedicationReading waiting;
      waiting.setMedicationId(twiceDaily().id());
      waiting.setConsumedTime(start + i * 60'000);
      waiting.setOriginalConsumedTime(start + i * 60'000);
      waiting.setReadingId(twiceDaily().id() + "_" + std::to_string(start + i * 60'000));
      waiting.setStatus("consumed");
      ASSERT_TRUE(vantaline::MedicationReading::save(waiting, **database));
    }
  }
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  auto shown = rows(*screen->allDayView);
  ASSERT_FALSE(shown.empty());
  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(shown[0]->medicationConsumedButton));
  settleRunLoop(app(), 1);
  auto alert = alertShown();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), 101);
  EXPECT_TRUE(posts(kTrackPath).empty());
  ASSERT_TRUE(app().tap(alert->positiveButton));
  settleRunLoop(app(), 2);
  ASSERT_EQ(posts(kTrackPath).size(), 1u);
  EXPECT_EQ(trackRecords().size(), 100u);
}

// The day screen: the next-day button is off on today only; status buttons for today and the 7
// days before, none on the 8th; the consumed time of today stops at now; a refused change keeps
// the row; back with the banner showing pops 0.3 s later.
TEST_F(MedicationTabRoadTest, TheDayScreenTakesChangesWithinTheLastSevenDaysOnly) {
  launchSignedIn(false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date today = calendar.startOfDay(platform::Clock::now());
  auto open = [&](int daysAgo) {
    screen->openDay(*calendar.dateByAdding(platform::Calendar::Component::day, -daysAgo, today));
    settleRunLoop(app(), 2);
    return std::dynamic_pointer_cast<vantaline::DayMedicationViewController>(appTopScreen());
  };
  auto rowsOf = [](vantaline::DayMedicationViewController& day) {
    std::vector<std::shared_ptr<vantaline::DayMedicationHistoryTableViewCell>> out;
    for (const auto& cell : day.dayHistoryTableView->visibleCells())
      if (auto row = std::dynamic_pointer_cast<vantaline::DayMedicationHistoryTableViewCell>(cell))
        out.push_back(row);
    return out;
  };
  struct Case {
    int daysAgo;
    bool buttons;
    bool nextDay;
  };
  for (const Case& c : {Case{0, true, false}, Case{7, true, true}, Case{8, false, true}}) {
    auto day = open(c.daysAgo);
    ASSERT_TRUE(day) << c.daysAgo;
    EXPECT_EQ(day->nextDayButton->isEnabled(), c.nextDay) << c.daysAgo;
    EXPECT_DOUBLE_EQ(day->nextDayButton->alpha(), c.nextDay ? 1.0 : 0.4) << c.daysAgo;
    auto shown = rowsOf(*day);
    ASSERT_EQ(shown.size(), 2u) << c.daysAgo;
    for (const auto& row : shown) {
      EXPECT_EQ(!row->medicationConsumedButton->isHidden(), c.buttons) << c.daysAgo;
      EXPECT_EQ(!row->medicationSkippedButton->isHidden(), c.buttons) << c.daysAgo;
      EXPECT_TRUE(row->medicationUnConsumedButton->isHidden()) << c.daysAgo;
    }
    if (c.daysAgo == 0) {
      ASSERT_TRUE(app().tap(shown[0]->medicationConsumedButton));
      settleRunLoop(app(), 1);
      ASSERT_TRUE(day->timePickerView->timePicker->maximumDate);
      EXPECT_FALSE(platform::Clock::now() < *day->timePickerView->timePicker->maximumDate)
          << "never past now";
      EXPECT_FALSE(*day->timePickerView->timePicker->maximumDate < today);
      day->timePickerView->cancelAction();
      settleRunLoop(app(), 1);
      ASSERT_TRUE(app().tap(day->previousDayButton));
      settleRunLoop(app(), 2);
      EXPECT_TRUE(day->nextDayButton->isEnabled());
      EXPECT_DOUBLE_EQ(day->nextDayButton->alpha(), 1.0);
    }
    if (c.daysAgo == 7) {
      standIn_->addFault(kTrackPath,
                         sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
      ASSERT_TRUE(app().tap(shown[0]->medicationSkippedButton));
      settleRunLoop(app(), 2);
      ASSERT_TRUE(alertShown()) << "the refusal is told";
      EXPECT_EQ(rowsOf(*day)[0]->viewModel->status, "unconsumed") << "the row keeps its state";
      platform::ui::MessagePresenter::shared().hideAll();
      settleRunLoop(app(), 1);
    }
    if (c.daysAgo == 8) {
      day->showNotificationBanner("Title", "Description");
      settleRunLoop(app(), 0.1);
      ASSERT_TRUE(day->notificationBannerView);
      day->backAction();
      app().advance(0.2);
      EXPECT_EQ(appTopScreen(), day) << "still shown while the banner leaves";
      app().advance(0.2);
      EXPECT_NE(appTopScreen(), day);
    }
    if (appTopScreen() == day)
      day->navigationController()->popViewController(false);
    settleRunLoop(app(), 1);
  }
}

// The day screen's time taken: Cancel sends nothing; Set without a turn of the wheel takes the
// time the wheel was preset to (now's hour and minute on the day shown), Set after a turn the
// wheel's time.
TEST_F(MedicationTabRoadTest, TheDayScreensSetTakesTheTimeOnTheWheelTurnedOrNot) {
  launchSignedIn(false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date today = calendar.startOfDay(platform::Clock::now());
  struct Case {
    int daysAgo;
    std::optional<int> turnedToHour;  // none: Set on the preset wheel
    int takenHour;
  };
  for (const Case& c : {Case{1, std::nullopt, 10}, Case{2, 8, 8}}) {
    SCOPED_TRACE(c.daysAgo);
    const platform::Date day =
        *calendar.dateByAdding(platform::Calendar::Component::day, -c.daysAgo, today);
    screen->openDay(day);
    settleRunLoop(app(), 2);
    auto shown = std::dynamic_pointer_cast<vantaline::DayMedicationViewController>(appTopScreen());
    ASSERT_TRUE(shown);
    auto first = std::dynamic_pointer_cast<vantaline::DayMedicationHistoryTableViewCell>(
        shown->dayHistoryTableView->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    auto& picker = *shown->timePickerView;
    standIn_->clearJournal();
    ASSERT_TRUE(app().tap(first->medicationConsumedButton));
    settleRunLoop(app(), 1);
    ASSERT_TRUE(app().tap(picker.cancelButton));
    settleRunLoop(app(), 2);
    EXPECT_TRUE(posts(kTrackPath).empty()) << "Cancel takes nothing";

    ASSERT_TRUE(app().tap(first->medicationConsumedButton));
    settleRunLoop(app(), 1);
    if (c.turnedToHour) {
      picker.timePicker->setDate(*calendar.dateBySettingHour(*c.turnedToHour, 0, 0, today));
      picker.timePicker->sendActions(platform::ui::ControlEvent::valueChanged);
    }
    ASSERT_TRUE(app().tap(picker.setButton));
    settleRunLoop(app(), 2);
    auto sent = trackRecords();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["status"], Value("consumed"));
    EXPECT_EQ(sent[0]["consumedTime"],
              Value(vantaline::milliseconds(*calendar.dateBySettingHour(c.takenHour, 0, 0, day))));
    EXPECT_FALSE(vantaline::CustomMessageOverlay::shared().viewController) << "the wheel closed";
    shown->navigationController()->popViewController(false);
    settleRunLoop(app(), 1);
  }
}

// Two doses of a day marked alike are two intakes: both of today's doses skipped on my day, and
// both of yesterday's taken at the wheel's preset minute on the day screen, are each kept,
// posted under an identity of its own and shown with its own state.
TEST_F(MedicationTabRoadTest, TwoDosesMarkedAlikeAreKeptAsTwoIntakes) {
  launchSignedIn(false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  auto& page = *screen->allDayView;
  auto storedOfDay = [](platform::Date day) {
    std::vector<vantaline::MedicationReading> out;
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    if (!database)
      return out;
    (*database)->refresh();
    const auto [from, to] = vantaline::MedicationManager::dayBounds(day);
    return vantaline::MedicationReading::readings(from, to, twiceDaily().id(), false, false,
                                                  std::nullopt, **database);
  };
  auto distinctIds = [](const std::vector<platform::Value>& sent) {
    std::set<std::string> ids;
    for (const auto& record : sent)
      ids.insert(record["medicineId"].stringOr("") + "_" +
                 record["originalConsumedTime"].stringValue());
    return ids.size();
  };

  standIn_->clearJournal();
  for (int dose = 0; dose < 2; ++dose) {
    auto shown = rows(page);
    ASSERT_EQ(shown.size(), 2u);
    auto open = std::find_if(shown.begin(), shown.end(), [](const auto& row) {
      return !row->medicationSkippedButton->isHidden();
    });
    ASSERT_NE(open, shown.end()) << "dose " << dose << " is open";
    ASSERT_TRUE(app().tap((*open)->medicationSkippedButton));
    settleRunLoop(app(), 2);
  }
  EXPECT_EQ(distinctIds(trackRecords()), 2u) << "each skip goes up as its own intake";
  const platform::Date now = platform::Clock::now();
  auto today = storedOfDay(now);
  ASSERT_EQ(today.size(), 2u) << "both skips are stored";
  for (const auto& reading : today)
    EXPECT_EQ(reading.status(), "skipped");
  ASSERT_EQ(page.viewModel.medicineList.size(), 2u);
  for (const auto& row : rows(page)) {
    EXPECT_TRUE(row->medicationSkippedButton->isHidden()) << "no dose is left to skip";
    EXPECT_FALSE(row->medicationConsumedButton->isHidden());
  }

  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date yesterday =
      *calendar.dateByAdding(platform::Calendar::Component::day, -1, calendar.startOfDay(now));
  screen->openDay(yesterday);
  settleRunLoop(app(), 2);
  auto day = std::dynamic_pointer_cast<vantaline::DayMedicationViewController>(appTopScreen());
  ASSERT_TRUE(day);
  standIn_->clearJournal();
  for (int dose = 0; dose < 2; ++dose) {
    std::shared_ptr<vantaline::DayMedicationHistoryTableViewCell> open;
    for (int row = 0; row < day->dayHistoryTableView->numberOfRowsInSection(0); ++row)
      if (auto cell = std::dynamic_pointer_cast<vantaline::DayMedicationHistoryTableViewCell>(
              day->dayHistoryTableView->cellForRow({0, row}));
          cell && !cell->medicationSkippedButton->isHidden() && !open)
        open = cell;
    ASSERT_TRUE(open) << "dose " << dose << " is open";
    ASSERT_TRUE(app().tap(open->medicationConsumedButton));
    settleRunLoop(app(), 1);
    ASSERT_TRUE(app().tap(day->timePickerView->setButton));
    settleRunLoop(app(), 2);
  }
  EXPECT_EQ(distinctIds(trackRecords()), 2u) << "each intake goes up as its own";
  auto before = storedOfDay(yesterday);
  ASSERT_EQ(before.size(), 2u) << "both intakes are stored";
  for (const auto& reading : before) {
    EXPECT_EQ(reading.status(), "consumed");
    EXPECT_EQ(reading.consumedTime(),
              vantaline::milliseconds(*calendar.dateBySettingHour(10, 0, 0, yesterday)));
  }
  ASSERT_EQ(day->viewModel.medicationList.size(), 2u);
  for (const auto& value : day->viewModel.medicationList)
    EXPECT_EQ(value.asDictionary()->get("status"), Value("consumed"));
}

// The day screen of today left open over midnight shows a day that is now yesterday: its next-day
// button leads to the new today, and the new today opens with its own doses.
TEST_F(MedicationTabRoadTest, TheDayScreenOfTodayLeftOpenOverMidnightLeadsToTheNewDay) {
  launchSignedIn(false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date today = calendar.startOfDay(platform::Clock::now());
  screen->openDay(today);
  settleRunLoop(app(), 2);
  auto day = std::dynamic_pointer_cast<vantaline::DayMedicationViewController>(appTopScreen());
  ASSERT_TRUE(day);
  EXPECT_FALSE(day->nextDayButton->isEnabled()) << "today has no next day";

  // From 10:00 to 00:05.
  settleRunLoop(app(), 14 * 3600 + 300);
  ASSERT_EQ(appTopScreen(), day);
  EXPECT_TRUE(day->nextDayButton->isEnabled()) << "the day shown is yesterday now";
  EXPECT_DOUBLE_EQ(day->nextDayButton->alpha(), 1.0);
  ASSERT_TRUE(app().tap(day->nextDayButton));
  settleRunLoop(app(), 2);
  const platform::Date tomorrow =
      *calendar.dateByAdding(platform::Calendar::Component::day, 1, today);
  EXPECT_EQ(calendar.startOfDay(day->selectedDate), tomorrow);
  EXPECT_FALSE(day->nextDayButton->isEnabled());
  EXPECT_EQ(day->viewModel.medicationList.size(), 2u) << "the new day's doses";
}

// An intake belongs to the day its own wall clock showed, whatever the season the history is
// read in: in New York, a dose taken at 00:30 on a winter night is on that night's day when the
// day is opened in summer, and one taken at 23:30 on a summer evening on that evening's day when
// it is opened in winter; neither moves to the day next to it.
TEST_F(MedicationTabRoadTest, AnIntakeStaysOnItsDayAcrossTheSummerTimeChange) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  struct ZoneBack {
    ~ZoneBack() { platform::TimeZone::setDefault(std::nullopt); }
  } zoneBack;
  const platform::Calendar calendar = platform::Calendar::current();
  auto at = [&](int year, int month, int day, int hour, int minute) {
    platform::DateComponents parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    parts.hour = hour;
    parts.minute = minute;
    return *calendar.date(parts);
  };
  platform::Clock::source().asVirtualClock()->setWallTime(at(2024, 7, 1, 10, 0));
  keptMedication =
      everyDayMedication("MED_0007", "Lisinopril 10 mg", "1 tablet", {{11, 0}, {20, 0}}, 400);
  launchSignedIn(false);
  auto intake = [&](platform::Date moment, const char* zone) {
    vantaline::MedicationReading reading;
    reading.setMedicationId(keptMedication->id());
    reading.setConsumedTime(vantaline::milliseconds(moment));
    reading.setOriginalConsumedTime(reading.consumedTime());
    reading.setReadingId(keptMedication->id() + "_" + std::to_string(reading.consumedTime()));
    reading.setTimeZone(zone);
    reading.setStatus("consumed");
    // Stored and synchronised when it was taken.
    reading.setUpdatedTimestamp(reading.consumedTime());
    reading.setSyncTimestamp(reading.consumedTime() + 1000);
    storeRecord(reading);
  };
  intake(at(2024, 1, 10, 0, 30), "-18000");
  intake(at(2024, 7, 10, 23, 30), "-14400");
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  auto taken = [&](platform::Date day) {
    screen->openDay(day);
    settleRunLoop(app(), 2);
    auto shown = std::dynamic_pointer_cast<vantaline::DayMedicationViewController>(appTopScreen());
    EXPECT_TRUE(shown);
    if (!shown)
      return -1;
    int count = 0;
    for (const auto& value : shown->viewModel.medicationList)
      count += value.asDictionary()->get("status") == Value("consumed");
    shown->navigationController()->popViewController(false);
    settleRunLoop(app(), 1);
    return count;
  };
  struct Case {
    platform::Date now;
    platform::Date day;
    int taken;
  };
  const platform::Date july = at(2024, 7, 1, 10, 0);
  const platform::Date december = at(2024, 12, 2, 10, 0);
  for (const Case& c :
       {Case{july, at(2024, 1, 10, 0, 0), 1}, Case{july, at(2024, 1, 9, 0, 0), 0},
        Case{december, at(2024, 7, 10, 0, 0), 1}, Case{december, at(2024, 7, 11, 0, 0), 0}}) {
    platform::Clock::source().asVirtualClock()->setWallTime(c.now);
    SCOPED_TRACE(vantaline::milliseconds(c.day));
    EXPECT_EQ(taken(c.day), c.taken);
  }
}

// My day's refresh takes today's intakes as the service keeps them in place of the phone's: an
// intake of today the service no longer holds goes, the one it holds comes, and the doses show
// what the service holds.
TEST_F(MedicationTabRoadTest, MyDaysRefreshPutsTheServicesIntakesOfTodayInPlaceOfThePhones) {
  launchSignedIn(false);
  const auto id = twiceDaily().id();
  const int64_t morning =
      vantaline::MedicationManager::dayBounds(platform::Clock::now()).first + 8 * 3'600'000;
  const std::string zone =
      std::to_string(platform::TimeZone::current().secondsFromGMT(platform::Clock::now()));
  // Taken at 8:00 as the phone last heard, undone since on another phone and kept so.
  vantaline::MedicationReading stale;
  stale.setMedicationId(id);
  stale.setConsumedTime(morning);
  stale.setOriginalConsumedTime(morning);
  stale.setReadingId(id + "_" + std::to_string(morning));
  stale.setTimeZone(zone);
  stale.setStatus("consumed");
  stale.setUpdatedTimestamp(morning);
  stale.setSyncTimestamp(morning + 1000);
  storeRecord(stale);
  standIn_->storeRecords(
      kEmail, kTrackPath,
      {Dictionary{{"readingId", Value(id + "_" + std::to_string(morning + 60'000))},
                  {"medicineId", Value(id)},
                  {"consumedTime", Value(morning + 60'000)},
                  {"originalConsumedTime", Value(morning + 60'000)},
                  {"timeZone", Value(zone)},
                  {"status", Value("skipped")}}});
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(screen->segment->buttons[0]));
  settleRunLoop(app(), 2);
  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  std::vector<std::string> kept;
  for (const auto& reading : database->objects<vantaline::MedicationReading>().toVector())
    kept.push_back(reading.readingId() + ":" + reading.status());
  EXPECT_EQ(kept,
            std::vector<std::string>{id + "_" + std::to_string(morning + 60'000) + ":skipped"});
  std::vector<std::string> shown;
  for (const auto& dose : screen->allDayView->viewModel.medicineList)
    shown.push_back(dose.asDictionary()->get("status").stringOr(""));
  EXPECT_EQ(shown, (std::vector<std::string>{"skipped", "unconsumed"}));
}

// The history's calendar: taps on tomorrow or on a neighbouring month's day open nothing; a
// scroll that ends on the month already shown tells the page nothing; a January whose 1st lies in
// the previous year's last week is labelled with the new year.
class MonthChanges : public vantaline::MedicationHistoryCalendarViewDelegate {
 public:
  void calendarMonthDidChange(std::optional<platform::Date> previousMonth) override {
    changes.push_back(previousMonth);
  }
  std::vector<std::optional<platform::Date>> changes;
};

TEST_F(MedicationTabRoadTest, TheCalendarOpensOnlyPastDaysOfItsMonthAndTellsRealMonthChanges) {
  launchSignedIn(false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(screen->segment->buttons[2]));
  settleRunLoop(app(), 1);
  auto& calendar = *screen->historyView->calendarView;
  const platform::Calendar days = platform::Calendar::current();
  const platform::Date today = days.startOfDay(platform::Clock::now());
  const platform::Date tomorrow = *days.dateByAdding(platform::Calendar::Component::day, 1, today);
  std::shared_ptr<platform::ui::CalendarDayCell> tomorrowCell, fillerCell;
  for (const auto& cell : calendar.calendarCollectionView->visibleCells()) {
    if (!cell->gridState())
      continue;
    if (cell->gridState()->date == tomorrow)
      tomorrowCell = cell;
    if (!fillerCell &&
        cell->gridState()->dateBelongsTo == platform::ui::CalendarDateOwner::previousMonth)
      fillerCell = cell;
  }
  ASSERT_TRUE(tomorrowCell);
  ASSERT_TRUE(fillerCell);
  for (const auto& cell : {tomorrowCell, fillerCell}) {
    app().tap(cell);
    settleRunLoop(app(), 1);
    EXPECT_EQ(appTopScreen(), screen) << "nothing opens";
  }

  EXPECT_FALSE(calendar.nextMonthButton->isEnabled()) << "no month after the current one";
  auto changes = std::make_shared<MonthChanges>();
  calendar.delegate = changes;
  calendar.calendarCollectionView->scrollToDate(today, true, false);
  settleRunLoop(app(), 1);
  EXPECT_TRUE(changes->changes.empty()) << "the month shown already";
  ASSERT_TRUE(app().tap(calendar.previousMonthButton));
  settleRunLoop(app(), 1);
  ASSERT_EQ(changes->changes.size(), 1u);
  ASSERT_TRUE(changes->changes[0]);
  EXPECT_EQ(
      *changes->changes[0],
      *days.dateByAdding(platform::Calendar::Component::day,
                         1 - days.component(platform::Calendar::Component::day, today), today));
  EXPECT_TRUE(calendar.previousMonthButton->isEnabled());
  EXPECT_TRUE(calendar.nextMonthButton->isEnabled());
  // A past day of the month scrolled to opens its day screen.
  std::shared_ptr<platform::ui::CalendarDayCell> earlier;
  for (const auto& cell : calendar.calendarCollectionView->visibleCells())
    if (cell->gridState() &&
        cell->gridState()->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth &&
        days.component(platform::Calendar::Component::day, cell->gridState()->date) == 8)
      earlier = cell;
  ASSERT_TRUE(earlier);
  ASSERT_TRUE(app().tap(earlier));
  settleRunLoop(app(), 2);
  auto opened = std::dynamic_pointer_cast<vantaline::DayMedicationViewController>(appTopScreen());
  ASSERT_TRUE(opened) << "the 8th of the month before";
  opened->navigationController()->popViewController(false);
  settleRunLoop(app(), 1);

  // January 2021: its 1st, a Friday, belongs to the last week of 2020.
  calendar.calendarCollectionView->scrollToDate(platform::Date(1'610'712'000.0), true, false);
  settleRunLoop(app(), 1);
  EXPECT_EQ(calendar.monthLabel->text(), "January 2021");
}

// My medications: the stored medication is listed; its edit opens the editor with the name locked
// (a medicine of the medicine list); deleting it online after the confirmation sends it ended and
// deleted, withdraws its reminders and leaves the empty state with the medicine search. A user who
// keeps no data in the cloud sees the empty state, whatever is stored.
TEST_F(MedicationTabRoadTest, MyMedicationsEditsAndDeletesTheMedicationDownToTheEmptyState) {
  launchSignedIn(false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(screen->segment->buttons[1]));
  settleRunLoop(app(), 1);
  ASSERT_TRUE(screen->myMedicationsView);
  auto& page = *screen->myMedicationsView;
  EXPECT_FALSE(page.isHidden());
  EXPECT_FALSE(page.tableView->isHidden());
  EXPECT_TRUE(page.addMedicationView->isHidden());
  EXPECT_TRUE(page.addMedicationPlaceholderView->isHidden());
  ASSERT_EQ(page.medications.size(), 1u);
  auto cells = page.tableView->visibleCells();
  ASSERT_EQ(cells.size(), 1u);
  auto row = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(cells[0]);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->titleLabel->text(), "Lisinopril 10 mg");
  EXPECT_TRUE(platform::ui::snapshot(gallery("MyMedications")));

  ASSERT_FALSE(vantaline::MedicationManager::shared().medicineList().empty())
      << "the bundled medicine list is loaded";
  ASSERT_TRUE(app().tap(row->editButton));
  settleRunLoop(app(), 1);
  auto editor = std::dynamic_pointer_cast<vantaline::AddMedicineViewController>(appTopScreen());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->medicationID, twiceDaily().id());
  EXPECT_FALSE(editor->medicineNameShouldEnable) << "a medicine of the list keeps its name";
  EXPECT_EQ(editor->viewType, vantaline::AddMedicationViewType::editMedication);
  editor->navigationController()->popViewController(false);
  settleRunLoop(app(), 1);

  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(row->deleteButton));
  settleRunLoop(app(), 1);
  auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(alert) << "the deletion is confirmed first";
  EXPECT_EQ(alert->messageLabel->text(), localized("delete_medication_confirm_message"));
  ASSERT_TRUE(app().tap(alert->positiveButton));
  settleRunLoop(app(), 3);
  bool sentDeleted = false;
  for (const auto& entry : standIn_->journal())
    if (entry.method == "POST" && entry.body.find("\"deleteFlag\":\"1\"") != std::string::npos)
      sentDeleted = true;
  EXPECT_TRUE(sentDeleted);
  EXPECT_TRUE(page.medications.empty());
  EXPECT_TRUE(page.tableView->isHidden());
  EXPECT_FALSE(page.addMedicationView->isHidden()) << "the US has a medicine list";
  for (const auto& id : pendingIdentifiers())
    EXPECT_EQ(id.find("reminder_" + twiceDaily().id() + "_"), std::string::npos) << id;
  // Drawn as MedicationAdd-TabBeforeAdding shows a list never added to.
  EXPECT_TRUE(platform::ui::snapshotImage());
}

// The editor takes the whole screen; however a person leaves it (its back button, the screen
// popped from under it, the profile tab shown from elsewhere) the screen shown next has its tab
// bar, whose tabs take taps again.
TEST_F(MedicationTabRoadTest, LeavingTheMedicationEditorAnyWayBringsTheTabBarBack) {
  launchSignedIn(false);
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  const auto barShown = [&] {
    return !tabs->tabBarView()->isHidden() && !app().untappableReason(tabs->tabItemView(0));
  };
  enum class Road { backButton, popped, profileTab };
  for (Road road : {Road::backButton, Road::popped, Road::profileTab}) {
    SCOPED_TRACE(static_cast<int>(road));
    auto screen = openMedicationTab();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(barShown());
    ASSERT_TRUE(app().tap(screen->segment->buttons[1]));
    settleRunLoop(app(), 1);
    auto cells = screen->myMedicationsView->tableView->visibleCells();
    ASSERT_FALSE(cells.empty());
    auto row = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(cells[0]);
    ASSERT_TRUE(row);
    ASSERT_TRUE(app().tap(row->editButton));
    settleRunLoop(app(), 1);
    auto editor = std::dynamic_pointer_cast<vantaline::AddMedicineViewController>(appTopScreen());
    ASSERT_TRUE(editor);
    EXPECT_FALSE(barShown()) << "the editor hides the tab bar";
    switch (road) {
      case Road::backButton:
        ASSERT_TRUE(app().tapBarButton("Back"));
        break;
      case Road::popped:
        editor->navigationController()->popViewController(false);
        break;
      case Road::profileTab:
        vantaline::BaseViewController::showProfileTab();
        break;
    }
    settleRunLoop(app(), 1);
    if (road != Road::profileTab) {
      EXPECT_EQ(medicationScreen(), screen);
    }
    EXPECT_TRUE(barShown());
  }
}

// Without medications my day shows its placeholder (opened from my day); my medications shows
// the medicine search where the region has a medicine list, whose box opens the search screen,
// and elsewhere the placeholder, whose button opens the add screen with the name to type.
TEST_F(MedicationTabRoadTest, WithoutMedicationsTheEmptyStatesOfferTheSearchOrThePlaceholder) {
  launchSignedIn(false, true, false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  auto& myDay = *screen->allDayView;
  EXPECT_TRUE(myDay.viewModel.medicineList.empty());
  EXPECT_FALSE(myDay.addMedicationPlaceholderView->isHidden());
  EXPECT_TRUE(myDay.addMedicationPlaceholderView->isFromMyDayView);
  EXPECT_EQ(myDay.addMedicationPlaceholderView->medicationNotAddedTitleText->text(),
            "No medication today");
  // The picture shows my day, as a user who taps it sees its placeholder.
  ASSERT_TRUE(app().tap(screen->segment->buttons[0]));
  settleRunLoop(app(), 1);
  EXPECT_FALSE(myDay.isHidden());
  EXPECT_TRUE(screen->myMedicationsView->isHidden());
  EXPECT_TRUE(platform::ui::snapshot(gallery("MyDayPlaceholder")));

  auto& regions = vantaline::RegionSettingsManager::shared();
  const auto listed = regions.selectedRegionSettings();
  ASSERT_TRUE(listed);
  auto unlisted = std::make_shared<vantaline::RegionSettings>(*listed);
  unlisted->appConfiguration =
      vantaline::RegionAppConfiguration(Dictionary{{"MEDICINES_LIST", Value(std::string())}});
  auto& page = *screen->myMedicationsView;
  struct Case {
    std::shared_ptr<const vantaline::RegionSettings> region;
    bool search;
  };
  for (const Case& c : {Case{listed, true}, Case{unlisted, false}}) {
    SCOPED_TRACE(c.search ? "medicine list" : "no medicine list");
    regions.setSelectedRegionSettings(c.region);
    ASSERT_TRUE(app().tap(screen->segment->buttons[0]));
    ASSERT_TRUE(app().tap(screen->segment->buttons[1]));
    settleRunLoop(app(), 1);
    EXPECT_TRUE(page.tableView->isHidden());
    EXPECT_EQ(page.addMedicationView->isHidden(), !c.search);
    EXPECT_EQ(page.addMedicationPlaceholderView->isHidden(), c.search);
    EXPECT_FALSE(page.addMedicationPlaceholderView->isFromMyDayView);
    if (c.search) {
      EXPECT_EQ(page.addMedicationView->searchMedicationLabel->text(),
                localized("search_medication_label"));
      EXPECT_DOUBLE_EQ(page.addMedicationView->searchButton->frame().origin.x, 19);
      // The empty list says so above the search, in the list's own words.
      auto& search = *page.addMedicationView;
      ASSERT_FALSE(search.emptyTitleLabel->isHidden());
      EXPECT_EQ(search.emptyTitleLabel->text(), "No medication added yet");
      EXPECT_FALSE(search.emptyInstructionLabel->isHidden());
      EXPECT_EQ(search.emptyInstructionLabel->text(),
                localized("medication_today_empty_view_instruction"));
      EXPECT_LE(search.emptyTitleLabel->frame().maxY(),
                search.emptyInstructionLabel->frame().minY());
      EXPECT_LE(search.emptyInstructionLabel->frame().maxY(), search.searchButton->frame().minY());
      EXPECT_TRUE(platform::ui::snapshot(gallery("MyMedicationsEmptySearchOffered")));
      ASSERT_TRUE(app().tap(page.addMedicationView->searchButton));
      settleRunLoop(app(), 1);
      EXPECT_TRUE(
          std::dynamic_pointer_cast<vantaline::SearchMedicationViewController>(appTopScreen()));
    } else {
      EXPECT_EQ(page.addMedicationPlaceholderView->medicationNotAddedTitleText->text(),
                "No medication added yet")
          << "the list's own message, not the day's";
      EXPECT_TRUE(platform::ui::snapshot(gallery("MyMedicationsPlaceholder")));
      ASSERT_TRUE(app().tap(page.addMedicationPlaceholderView->addMedicationButton));
      settleRunLoop(app(), 1);
      auto editor = std::dynamic_pointer_cast<vantaline::AddMedicineViewController>(appTopScreen());
      ASSERT_TRUE(editor);
      EXPECT_TRUE(editor->medicineNameShouldEnable);
      EXPECT_EQ(editor->viewType, vantaline::AddMedicationViewType::addMedication);
    }
    ASSERT_NE(appTopScreen(), screen);
    appTopScreen()->navigationController()->popViewController(false);
    settleRunLoop(app(), 1);
  }
  regions.setSelectedRegionSettings(listed);
}

// A medication with a smart cap: a refused deletion keeps the cap on it; an accepted one takes
// the cap off (kept, inactive and to be sent again).
TEST_F(MedicationTabRoadTest, DeletingAMedicationTakesItsSmartCapOffIt) {
  launchSignedIn(false);
  vantaline::SmartCapDevice cap = vantaline::SmartCapDevice::fromPairingDictionary(
      Dictionary{{"deviceLocalName", Value("capwell-0001")}, {"uuid", Value("ab12-cd34")}});
  cap.setIsSynced(true);
  ASSERT_TRUE(vantaline::SmartCapDevice::save(cap));
  auto medication = twiceDaily();
  medication.setSmartCapId("ab12-cd34");
  storeRecord(medication);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(screen->segment->buttons[1]));
  settleRunLoop(app(), 1);
  auto& page = *screen->myMedicationsView;
  auto deleteRow = [&] {
    auto row = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(
        page.tableView->cellForRow({0, 0}));
    ASSERT_TRUE(row);
    ASSERT_TRUE(app().tap(row->deleteButton));
    settleRunLoop(app(), 1);
    auto alert = alertShown();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(app().tap(alert->positiveButton));
    settleRunLoop(app(), 3);
  };
  auto stored = [] { return vantaline::SmartCapDevice::capWithUuid("ab12-cd34"); };

  standIn_->addFault("/sync/usermedication",
                     sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
  deleteRow();
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app(), 1);
  ASSERT_EQ(page.medications.size(), 1u) << "refused";
  ASSERT_TRUE(stored());
  EXPECT_EQ(stored()->isActive(), 1);
  EXPECT_TRUE(stored()->isSynced());

  deleteRow();
  EXPECT_TRUE(page.medications.empty());
  ASSERT_TRUE(stored()) << "a cap is never deleted";
  EXPECT_EQ(stored()->isActive(), 0);
  EXPECT_FALSE(stored()->isSynced());
  EXPECT_EQ(stored()->deviceLocalName(), "capwell-0001");
  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  auto deleted = database->object<vantaline::UserMedication>(Value(medication.id()));
  ASSERT_TRUE(deleted);
  EXPECT_TRUE(deleted->isDeleted());
  EXPECT_EQ(deleted->smartCapId(), "") << "the deleted medication holds the cap no more";
}

TEST_F(MedicationTabRoadTest, AUserWithoutCloudDataSeesTheEmptyStatesWhateverIsStored) {
  launchSignedIn(false, false);
  ASSERT_FALSE(vantaline::UserProfileManager::isCloudFeatureEnabled());
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(screen->segment->buttons[1]));
  settleRunLoop(app(), 1);
  auto& page = *screen->myMedicationsView;
  EXPECT_TRUE(page.tableView->isHidden());
  EXPECT_FALSE(page.addMedicationView->isHidden());
}

// On a tablet the my-medications list, its medicine search and its placeholder keep to a centred
// column 67 % of the screen wide: (768 - 0.67 x 768) / 2 = 126.72 a side.
// The add screen with a name to type, opened from my medications' placeholder (a region without
// a medicine list).
class AddMedicineRoadTest : public MedicationTabRoadTest {
 protected:
  std::shared_ptr<vantaline::AddMedicineViewController> openTypedAdd() {
    auto& regions = vantaline::RegionSettingsManager::shared();
    auto unlisted = std::make_shared<vantaline::RegionSettings>(*regions.selectedRegionSettings());
    unlisted->appConfiguration =
        vantaline::RegionAppConfiguration(Dictionary{{"MEDICINES_LIST", Value(std::string())}});
    regions.setSelectedRegionSettings(unlisted);
    screen_ = openMedicationTab();
    EXPECT_TRUE(screen_);
    if (!screen_)
      return nullptr;
    EXPECT_TRUE(app().tap(screen_->segment->buttons[1]));
    settleRunLoop(app(), 1);
    auto& page = *screen_->myMedicationsView;
    if (page.addMedicationPlaceholderView->isHidden())
      screen_->addMedication();  // the tab's own add, with medications listed
    else
      EXPECT_TRUE(app().tap(page.addMedicationPlaceholderView->addMedicationButton));
    settleRunLoop(app(), 1);
    return std::dynamic_pointer_cast<vantaline::AddMedicineViewController>(appTopScreen());
  }
  template <class Row>
  static std::shared_ptr<Row> row(vantaline::AddMedicineViewController& editor, int index) {
    return std::dynamic_pointer_cast<Row>(editor.addMedicationTableView->cellForRow({0, index}));
  }
  static std::shared_ptr<vantaline::AddMedicationPropertiesTableViewCell> property(
      vantaline::AddMedicineViewController& editor,
      int index) {
    return row<vantaline::AddMedicationPropertiesTableViewCell>(editor, index);
  }
  void typeName(vantaline::AddMedicineViewController& editor, const std::string& name) {
    auto title = row<vantaline::AddMedicationImageAndTitleTableViewCell>(editor, 0);
    ASSERT_TRUE(title);
    auto tapped = app().tap(title->medicineNameTextView);
    ASSERT_TRUE(tapped) << tapped.error().description();
    ASSERT_TRUE(title->medicineNameTextView->isFirstResponder());
    title->medicineNameTextView->replaceCharacters({0, title->medicineNameTextView->text().size()},
                                                   name);
    settleRunLoop(app(), 1);
  }
  // A picture's name says when the app speaks Arabic, so the English picture is not overwritten.
  std::string inLanguage(const std::string& name) const {
    return language == "ar" ? name + "-ar" : name;
  }
  void setFrequency(vantaline::AddMedicineViewController& editor, int count) {
    auto frequency = property(editor, 3);
    ASSERT_TRUE(frequency);
    ASSERT_TRUE(app().tap(frequency->dropDownButton));
    settleRunLoop(app(), 1);
    auto popup = std::dynamic_pointer_cast<vantaline::FrequencyView>(
        vantaline::SwiftCustomMessage::current());
    ASSERT_TRUE(popup) << "the frequency pop-up";
    EXPECT_EQ(popup->FrequencyPicker->selectedRowInComponent(0),
              static_cast<int>(editor.viewModel.frequencyValue) - 1);
    EXPECT_TRUE(platform::ui::snapshot(gallery(inLanguage("AddMedicineFrequencyPopup"))));
    ASSERT_TRUE(app().pickRow(popup->FrequencyPicker, count - 1));
    ASSERT_TRUE(app().tap(popup->setButton));
    settleRunLoop(app(), 1);
  }
  // Row 4 (a new time) or a time row, the wheel turned to hour:minute today, then Set.
  void pickTime(vantaline::AddMedicineViewController& editor, int rowIndex, int hour, int minute) {
    auto tapped = property(editor, rowIndex);
    ASSERT_TRUE(tapped);
    ASSERT_TRUE(app().tap(tapped->dropDownButton));
    settleRunLoop(app(), 1);
    auto popup = std::dynamic_pointer_cast<vantaline::CustomTimeSelectionView>(
        vantaline::SwiftCustomMessage::current());
    ASSERT_TRUE(popup) << "the time pop-up";
    if (shotTimePopup_) {
      // A band from edge to edge on a phone; on a tablet a card in the middle, as wide as the
      // centred column of the screen under it.
      const double screen = app().window()->bounds().width();
      const auto band = popup->convertRectTo(popup->bounds(), nullptr);
      const bool tablet = deviceProfile == "tablet";
      EXPECT_DOUBLE_EQ(band.width(), tablet ? 0.67 * screen : screen);
      EXPECT_NEAR(band.midX(), screen / 2, 1e-6);
      EXPECT_EQ(popup->layer()->cornerRadius, tablet ? 8 : 0);
      EXPECT_TRUE(platform::ui::snapshot(
          gallery(inLanguage(tablet ? "AddMedicineTimePopup-tablet" : "AddMedicineTimePopup"))));
      shotTimePopup_ = false;
    }
    ASSERT_TRUE(app().pickDate(
        popup->timePicker,
        platform::Date(static_cast<double>(vantaline::ReminderTime(hour, minute).date()) /
                       1000.0)));
    ASSERT_TRUE(app().tap(popup->setButton));
    settleRunLoop(app(), 1);
  }
  std::vector<Value> medicationUploads() const {
    std::vector<Value> out;
    for (const auto& entry : posts("/sync/usermedication"))
      if (auto body = platform::Json::parse(entry.body))
        out.push_back(*body);
    return out;
  }
  // Scrolls the end date and the save button into sight.
  void revealFooter(vantaline::AddMedicineViewController& editor) {
    auto& table = *editor.addMedicationTableView;
    table.layoutIfNeeded();
    table.setContentOffset(
        {0, std::max(0.0, table.contentSize().height - table.bounds().size.height)});
    settleRunLoop(app(), 1);
  }
  void save(vantaline::AddMedicineViewController& editor) {
    ASSERT_TRUE(editor.footerView);
    revealFooter(editor);
    auto tapped = app().tap(editor.footerView->addToMylistButton);
    ASSERT_TRUE(tapped) << tapped.error().description();
    settleRunLoop(app(), 3);
  }
  static std::shared_ptr<platform::ui::AlertController> sheetShown() {
    return std::dynamic_pointer_cast<platform::ui::AlertController>(appPresented());
  }
  void tapSheetAction(const std::string& title) {
    auto sheet = sheetShown();
    ASSERT_TRUE(sheet) << "no sheet for " << title;
    for (const auto& action : sheet->actions())
      if (action->title() == title) {
        auto tapped = app().tap(sheet->buttonForAction(action.get()));
        ASSERT_TRUE(tapped) << tapped.error().description();
        settleRunLoop(app(), 1);
        return;
      }
    FAIL() << "the sheet has no " << title;
  }
  std::shared_ptr<vantaline::MedicationViewController> screen_;
  bool shotTimePopup_ = true;
};

// A typed medicine on Monday and Wednesday, twice a day at 8:00 and 20:00: the body sent matches
// the golden one; the accepted answer closes the screen, tells the tab and files the two times'
// reminders under "reminder_<id>_".
TEST_F(AddMedicineRoadTest, ATypedMedicineIsSentAsTheGoldenBodyAndItsRemindersAreFiled) {
  launchSignedIn(false, true, false);
  auto editor = openTypedAdd();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->medicineNameShouldEnable);
  EXPECT_EQ(editor->footerView->addToMylistButton->alpha(), 0.5) << "no name yet";
  typeName(*editor, "Aspirin");
  EXPECT_EQ(editor->footerView->addToMylistButton->alpha(), 1);
  auto days = row<vantaline::AddMedicationWeekDaySectionTableViewCell>(*editor, 2);
  ASSERT_TRUE(days);
  ASSERT_TRUE(app().tap(days->wednesdayButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(days->wednesdayButton->backgroundColor(), vantaline::colorFromHexString("#0168B5", 1));
  setFrequency(*editor, 2);
  EXPECT_EQ(property(*editor, 3)->propertiesValueLabel->text(), "2");
  pickTime(*editor, 4, 20, 0);
  pickTime(*editor, 4, 8, 0);
  ASSERT_EQ(editor->remindersPerDay.size(), 2u);
  EXPECT_EQ(editor->remindersPerDay[0].hour(), 8) << "kept in order of the day";
  EXPECT_FALSE(property(*editor, 4)->dropDownButton->isUserInteractionEnabled())
      << "two of two times set";
  pickTime(*editor, 5, 20, 0);
  EXPECT_EQ(editor->remindersPerDay.size(), 2u) << "a time already listed is not added";
  {
    // What the user reads: the name sits on its line, and the end-date link starts at the
    // form's edge under the no-end-date box.
    auto title = row<vantaline::AddMedicationImageAndTitleTableViewCell>(*editor, 0);
    ASSERT_TRUE(title);
    const auto view = editor->view();
    auto inView = [&](const std::shared_ptr<platform::ui::View>& part) {
      return part->convertRectTo(part->bounds(), view.get());
    };
    const double below = inView(title->medicineNameUnderlineView).origin.y -
                         inView(title->medicineNameTextView).origin.y;
    EXPECT_GT(below, 19) << "under the name's line";
    EXPECT_LT(below, 50) << "not far below the name";
    auto& footer = *editor->footerView;
    footer.calendarButton->layoutIfNeeded();
    EXPECT_NEAR(inView(footer.calendarButton->titleLabel()).origin.x,
                inView(footer.optInCheckBox).origin.x, 1.0);
    // The end-date link reads as a link only while it can be tapped: greyed while "No end date"
    // is ticked, blue once a tap on the box has unticked it.
    for (int i = 0; i < 2; ++i) {
      const bool noEndDate = footer.optInCheckBox->checked();
      SCOPED_TRACE(noEndDate);
      EXPECT_EQ(footer.calendarButton->titleLabel()->textColor(),
                vantaline::colorFromHexString(noEndDate ? "#7B92AA" : "#0168B5", 1));
      EXPECT_EQ(app().untappableReason(footer.calendarButton).has_value(), noEndDate);
      EXPECT_EQ(footer.endDateValue->isHidden(), noEndDate);
      ASSERT_TRUE(app().tap(footer.optInCheckBox));
      settleRunLoop(app(), 0.5);
      EXPECT_NE(footer.optInCheckBox->checked(), noEndDate);
    }
  }
  EXPECT_TRUE(platform::ui::snapshot(gallery("AddMedicineTyped")));
  {
    // The dosage is typed on a line, as the name above it: an entry, not a caption.
    auto dosage = row<vantaline::AddMedicationDosageTableViewCell>(*editor, 1);
    ASSERT_TRUE(dosage);
    auto image = platform::ui::snapshotImage(1);
    ASSERT_TRUE(image);
    EXPECT_TRUE(showsLineUnder(*image, dosage->dosageTextfield->convertRectTo(
                                           dosage->dosageTextfield->bounds(), nullptr)));
  }

  standIn_->clearJournal();
  save(*editor);
  const auto sent = medicationUploads();
  ASSERT_EQ(sent.size(), 1u);
  const platform::Array* records = sent[0]["medicationDetailsList"].asArray();
  ASSERT_TRUE(records) << platform::Json::serialize(sent[0]).value_or("");
  ASSERT_EQ(records->size(), 1u);
  Dictionary body = *(*records)[0].asDictionary();
  const std::string medicineId = *body.get("medicineId").asString();
  EXPECT_EQ(medicineId, platform::lowercased(medicineId)) << "a new lower-case UUID";
  const int64_t start = body.get("startDate").integerValue();
  for (const char* varying :
       {"medicineId", "startDate", "updatedDate", "createdDate", "phoneIdentifier"})
    body.set(varying, Value("*"));
  auto golden = platform::Json::parse(
      platform::files::readText(platform::testing::fixturesFolder() / "AddMedicineUpload.json")
          .value_or(""));
  ASSERT_TRUE(golden);
  EXPECT_EQ(Value(body), *golden) << platform::Json::serialize(Value(body)).value_or("");

  EXPECT_EQ(appTopScreen(), screen_) << "back at the tab";
  EXPECT_EQ(alertMessage(), localized("medication_saved_message")) << "the tab confirms the save";
  const std::string id = medicineId + "_" + std::to_string(start);
  std::vector<std::string> filed;
  for (const auto& identifier : pendingIdentifiers())
    if (identifier.rfind("reminder_" + id + "_", 0) == 0)
      filed.push_back(identifier);
  EXPECT_EQ(filed.size(), 4u) << "two times on two weekdays";
}

// What stops a save before anything is sent: no weekday, an empty typed name, a typed name of an
// active medication (in any case); an ended one's name is free.
TEST_F(AddMedicineRoadTest, ASaveIsRefusedWithoutDayOrNameOrForATakenName) {
  launchSignedIn(false, true, false);
  auto ended = twiceDaily();
  ended.setId("ENDED_1");
  ended.setMedicineName("Ibuprofen");
  ended.setEndDate(vantaline::currentTimeMilliseconds() - 86'400'000);
  storeRecord(ended);
  auto active = twiceDaily();
  active.setMedicineName("Aspirin");
  storeRecord(active);
  auto editor = openTypedAdd();
  ASSERT_TRUE(editor);
  struct Case {
    const char* name;
    bool monday;
    const char* message;
  };
  for (const Case& c : {Case{"", false, "add_medication_empty_day_message"},
                        Case{"   ", true, "add_medicine_name_error_message"},
                        Case{"ASPIRIN", true, "medication_exists_error_message"}}) {
    SCOPED_TRACE(c.message);
    standIn_->clearJournal();
    auto title = row<vantaline::AddMedicationImageAndTitleTableViewCell>(*editor, 0);
    ASSERT_TRUE(title);
    title->medicineNameTextView->setText(c.name);
    editor->viewModel.monday.enable = c.monday;
    editor->addToMyListAction();  // as the unsaved-changes alert's Save does
    settleRunLoop(app(), 3);
    auto alert = alertShown();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel->text(), localized(c.message));
    EXPECT_TRUE(medicationUploads().empty());
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::SwiftCustomMessage::dismissCurrent();
    settleRunLoop(app(), 1);
  }
  standIn_->addFault("/sync/usermedication", sim::WebServiceStandIn::Fault::withErrorCode(
                                                 "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER"));
  auto title = row<vantaline::AddMedicationImageAndTitleTableViewCell>(*editor, 0);
  title->medicineNameTextView->setText("Ibuprofen");
  editor->viewModel.currentKVEnabledNotificationCount = 99;
  editor->addToMyListAction();
  settleRunLoop(app(), 3);
  EXPECT_EQ(medicationUploads().size(), 1u) << "an ended medication's name is free";
  auto alert = alertShown();
  ASSERT_TRUE(alert) << "the refusal's text";
  EXPECT_EQ(appTopScreen(), editor) << "the screen stays with its entries";
  EXPECT_EQ(editor->viewModel.currentKVEnabledNotificationCount,
            vantaline::ReminderDataManager::enabledReminderTimeCount());
}

// An edit: the unsaved-changes alert, its Save 0.2 s later; only this medication's old reminders
// go ("reminder_<id>_"), those of an id that merely starts with it stay, the new ones come; the
// record keeps its id and start.
TEST_F(AddMedicineRoadTest, AnEditReplacesOnlyItsOwnRemindersAndKeepsItsIdentity) {
  launchSignedIn(false);
  auto stored = twiceDaily();
  storeRecord(stored);
  // Another medication whose id starts with this one's, at 11:00 every day.
  auto other = everyDayMedication("MED_0008", "Amlodipine 5 mg", "1 tablet", {{11, 0}});
  other.setId(stored.id() + "1");
  storeRecord(other);
  const std::string neighbour = "reminder_" + stored.id() + "1_11_0";
  auto& center = platform::UserNotificationCenter::current();
  vantaline::MedicationManager::shared().checkPendingReminders();
  settleRunLoop(app(), 1);
  ASSERT_TRUE(isPending(neighbour));
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(screen->segment->buttons[1]));
  settleRunLoop(app(), 1);
  auto card = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(
      screen->myMedicationsView->tableView->cellForRow({0, 0}));
  ASSERT_TRUE(card);
  ASSERT_TRUE(app().tap(card->editButton));
  settleRunLoop(app(), 1);
  auto editor = std::dynamic_pointer_cast<vantaline::AddMedicineViewController>(appTopScreen());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->footerView->addToMylistButton->alpha(), 0.5) << "nothing changed yet";
  ASSERT_EQ(editor->remindersPerDay.size(), 2u);
  pickTime(*editor, 6, 21, 30);
  EXPECT_EQ(editor->footerView->addToMylistButton->alpha(), 1);
  revealFooter(*editor);
  ASSERT_TRUE(app().tap(editor->footerView->selectionCheckView));
  settleRunLoop(app(), 1);
  EXPECT_FALSE(editor->checkEndDate);
  EXPECT_TRUE(platform::ui::snapshot(gallery("AddMedicineEditEndDate")));

  standIn_->clearJournal();
  editor->backAction();
  settleRunLoop(app(), 1);
  auto alert = alertShown();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->messageLabel->text(), localized("medication_not_saved_message"));
  ASSERT_TRUE(app().tap(alert->positiveButton));
  settleRunLoop(app(), 3);
  const auto sent = medicationUploads();
  ASSERT_EQ(sent.size(), 1u);
  const Value& record = (*sent[0]["medicationDetailsList"].asArray())[0];
  EXPECT_EQ(record["startDate"], Value(stored.startDate()));
  EXPECT_EQ(record["medicineId"], Value(stored.medicineID()));
  EXPECT_GT(record["endDate"].integerValue(), 0);
  EXPECT_EQ(appTopScreen(), screen);
  EXPECT_FALSE(isPending("reminder_" + stored.id() + "_20_0"));
  bool filed = false;
  for (const auto& identifier : pendingIdentifiers())
    filed = filed || (identifier.rfind("reminder_" + stored.id() + "_", 0) == 0 &&
                      identifier.find("_21_30") != std::string::npos);
  EXPECT_TRUE(filed) << "the new time's reminder";

  // The accepted answer alone (no download replanning everything after it): this medication's
  // old request goes, the neighbour's stays.
  const std::string old = "reminder_" + stored.id() + "_9_9";
  platform::NotificationRequest request;
  request.identifier = old;
  center.add(request, nullptr);
  settleRunLoop(app(), 1);
  ASSERT_TRUE(isPending(neighbour));
  ASSERT_TRUE(isPending(old));
  auto again = platform::ui::Storyboard::named("Medication")
                   ->instantiate<vantaline::AddMedicineViewController>("AddMedicineViewController");
  ASSERT_TRUE(again);
  again->viewType = vantaline::AddMedicationViewType::editMedication;
  again->medicationID = stored.id();
  again->loadViewIfNeeded();
  again->handleSaveResponse(Dictionary{{"success", Value(true)}});
  settleRunLoop(app(), 2);
  EXPECT_FALSE(isPending(old));
  EXPECT_TRUE(isPending(neighbour)) << "another medication's reminder";
}

// The edit screen of a stored medication: its stored picture is fetched only from a web address
// ("file:///etc/passwd" keeps the placeholder); a swipe on a time no longer listed removes
// nothing; a cap announced for a medication whose cap another one holds links with two records,
// the uuid lower-cased; an announcement without user info unlinks and enables the save.
TEST_F(AddMedicineRoadTest, TheEditScreenFetchesOnlyWebPicturesAndLinksCapsInLowerCase) {
  launchSignedIn(false);
  const std::string id = twiceDaily().id();
  auto other = twiceDaily();
  other.setId("OTHER_1");
  other.setSmartCapId("ab12-cd34");
  storeRecord(other);
  auto open = [&](const std::string& picture) {
    auto stored = twiceDaily();
    stored.setMedicationPicture(picture);
    storeRecord(stored);
    auto editor =
        platform::ui::Storyboard::named("Medication")
            ->instantiate<vantaline::AddMedicineViewController>("AddMedicineViewController");
    EXPECT_TRUE(editor);
    editor->viewType = vantaline::AddMedicationViewType::editMedication;
    editor->medicationID = id;
    editor->loadViewIfNeeded();
    return editor;
  };
  struct Case {
    const char* picture;
    bool fetched;
  };
  for (const Case& c : {Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                        Case{"", false}, Case{"https://pictures.example.org/pill.png", true}}) {
    SCOPED_TRACE(c.picture);
    auto editor = open(c.picture);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->viewModel.checkImage, c.fetched);
    EXPECT_EQ(editor->medicineImageURLString, c.picture);
  }

  auto editor = open("");
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->remindersPerDay.size(), 2u);
  editor->deleteReminderTime(vantaline::ReminderTime(3, 33));
  EXPECT_EQ(editor->remindersPerDay.size(), 2u) << "a time not listed removes nothing";
  editor->deleteReminderTime(vantaline::ReminderTime(20, 0));
  ASSERT_EQ(editor->remindersPerDay.size(), 1u);
  EXPECT_EQ(editor->remindersPerDay[0].hour(), 11);

  standIn_->clearJournal();
  platform::NotificationCenter::defaultCenter().post(
      vantaline::notificationname::capwellDevicePaired(), Value(),
      Value(Dictionary{{"uuid", Value("AB12-CD34")}, {"deviceLocalName", Value("capwell-7")}}));
  settleRunLoop(app(), 3);
  const auto sent = medicationUploads();
  ASSERT_EQ(sent.size(), 1u);
  const platform::Array* records = sent[0]["medicationDetailsList"].asArray();
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0]["smartCapId"], Value("ab12-cd34"));
  EXPECT_EQ((*records)[1]["smartCapId"], Value(""));

  platform::NotificationCenter::defaultCenter().post(
      vantaline::notificationname::capwellDevicePaired(), Value(), Value());
  settleRunLoop(app(), 1);
  EXPECT_FALSE(editor->viewModel.connectedSmartMedicationCap);
  EXPECT_TRUE(editor->viewModel.isSmartCapLinked);
  EXPECT_EQ(editor->footerView->addToMylistButton->alpha(), 1) << "the unlink is a change";
}

// The medicine search of a region with a medicine list: "Lis" lists the matching medicines with
// the letters in bold; choosing one opens the add screen with the list's name, locked.
TEST_F(AddMedicineRoadTest, TheSearchListsMatchesAndOpensTheAddScreenWithTheListsName) {
  launchSignedIn(false, true, false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(screen->segment->buttons[1]));
  settleRunLoop(app(), 1);
  ASSERT_FALSE(screen->myMedicationsView->addMedicationView->isHidden());
  ASSERT_TRUE(app().tap(screen->myMedicationsView->addMedicationView->searchButton));
  settleRunLoop(app(), 1);
  auto search =
      std::dynamic_pointer_cast<vantaline::SearchMedicationViewController>(appTopScreen());
  ASSERT_TRUE(search);
  auto typed = app().type(search->searchTextField, "Lis");
  ASSERT_TRUE(typed) << typed.error().description();
  settleRunLoop(app(), 1);
  ASSERT_FALSE(search->searchViewModel.medicationList.empty());
  EXPECT_FALSE(search->medicationListTableView->isHidden());
  auto first = std::dynamic_pointer_cast<vantaline::SearchMedicationTableViewCell>(
      search->medicationListTableView->cellForRow({0, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->medicationTitleLabel->text(), "Lisinopril 10 mg");
  EXPECT_TRUE(platform::ui::snapshot(gallery("MedicineSearchResults")));
  ASSERT_TRUE(app().selectRow(search->medicationListTableView, {0, 0}));
  settleRunLoop(app(), 1);
  auto editor = std::dynamic_pointer_cast<vantaline::AddMedicineViewController>(appTopScreen());
  ASSERT_TRUE(editor);
  EXPECT_FALSE(editor->medicineNameShouldEnable);
  EXPECT_EQ(editor->viewModel.medicineName, "Lisinopril 10 mg");
  EXPECT_EQ(editor->footerView->addToMylistButton->alpha(), 1) << "a listed name is set";
  editor->backAction();
  settleRunLoop(app(), 1);
  EXPECT_EQ(appTopScreen(), search) << "back to the search";
}

// The picture from the add screen's sheet: without a camera only its message; the camera's full
// photo, then the library's, shown in the row; a picture offers its deletion; the last pick goes
// up with the save as Base64 JPEG.
TEST_F(AddMedicineRoadTest, ThePictureComesFromTheCameraOrTheLibraryAndGoesUpWithTheSave) {
  launchSignedIn(false, true, false);
  auto editor = openTypedAdd();
  ASSERT_TRUE(editor);
  typeName(*editor, "Aspirin");
  auto title = row<vantaline::AddMedicationImageAndTitleTableViewCell>(*editor, 0);
  ASSERT_TRUE(title);
  auto openSheet = [&] {
    auto tapped = app().tap(title->changeImageButton);
    EXPECT_TRUE(tapped) << tapped.error().description();
    settleRunLoop(app(), 1);
    std::vector<std::string> titles;
    if (auto sheet = sheetShown()) {
      EXPECT_EQ(sheet->title(), localized("account_settings_change_image"));
      for (const auto& action : sheet->actions())
        titles.push_back(action->title());
    }
    return titles;
  };
  const std::vector<std::string> offered{localized("take_photo_title"),
                                         localized("choose_photo_title"), localized("def_cancel")};
  struct CameraRestore {
    ~CameraRestore() { platform::ui::ImagePickerController::setCameraAvailable(true); }
  } restore;

  platform::ui::ImagePickerController::setCameraAvailable(false);
  EXPECT_EQ(openSheet(), offered) << "no picture, nothing to delete";
  EXPECT_TRUE(platform::ui::snapshot(gallery("AddMedicinePhotoSheet")));
  tapSheetAction(localized("take_photo_title"));
  auto noCamera = alertShown();
  ASSERT_TRUE(noCamera);
  EXPECT_EQ(noCamera->messageLabel->text(), localized("no_camera_message"));
  EXPECT_FALSE(std::dynamic_pointer_cast<platform::ui::ImagePickerController>(appPresented()));
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app(), 1);

  platform::ui::ImagePickerController::setCameraAvailable(true);
  openSheet();
  tapSheetAction(localized("take_photo_title"));
  auto camera = std::dynamic_pointer_cast<platform::ui::ImagePickerController>(appPresented());
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->sourceType, platform::ui::ImagePickerSourceType::camera);
  EXPECT_TRUE(camera->allowsEditing);
  EXPECT_TRUE(camera->isNavigationBarHidden) << "the camera takes the whole screen";
  camera->pick(platform::graphics::Image(48, 36));
  settleRunLoop(app(), 1);
  ASSERT_TRUE(title->medicineImageView->image());
  EXPECT_EQ(title->medicineImageView->image()->pixelWidth(), 48) << "the whole photo";
  EXPECT_TRUE(editor->viewModel.checkImage);

  std::vector<std::string> withDelete = offered;
  withDelete.insert(withDelete.begin(), localized("delete_photo_title"));
  EXPECT_EQ(openSheet(), withDelete);
  tapSheetAction(localized("choose_photo_title"));
  auto library = std::dynamic_pointer_cast<platform::ui::PhotoPickerViewController>(appPresented());
  ASSERT_TRUE(library);
  EXPECT_EQ(library->selectionLimit, 1);
  library->pick({platform::graphics::Image(40, 30)});
  settleRunLoop(app(), 1);
  ASSERT_TRUE(title->medicineImageView->image());
  EXPECT_EQ(title->medicineImageView->image()->pixelWidth(), 40);
  ASSERT_TRUE(editor->viewModel.medicinePicData);

  standIn_->clearJournal();
  save(*editor);
  const auto sent = medicationUploads();
  ASSERT_EQ(sent.size(), 1u);
  const Value& record = (*sent[0]["medicationDetailsList"].asArray())[0];
  auto jpeg = platform::Base64::decode(record["image"].stringValue());
  ASSERT_TRUE(jpeg && jpeg->size() > 3);
  EXPECT_EQ(jpeg->vector()[0], 0xFF);
  EXPECT_EQ(jpeg->vector()[1], 0xD8) << "a JPEG";
}

// The cap availability's go-ahead pushes the pairing intro for a purchase onto the navigation it
// hands over; opened on its own the intro comes in a navigation of its own, and its Cancel closes
// it with the screen ready to connect the caps again.
TEST_F(AddMedicineRoadTest, TheCapPairingIntroIsPushedForAPurchaseOrPresentedToAdd) {
  launchSignedIn(false, true, false);
  auto editor = openTypedAdd();
  ASSERT_TRUE(editor);
  auto navigation = std::dynamic_pointer_cast<vantaline::BaseNavigationController>(appNavigation());
  ASSERT_TRUE(navigation);
  const auto model = vantaline::CapwellLinkServices::shared()->capModel();

  editor->didConfirmCapwellAvailability(navigation);
  settleRunLoop(app(), 1);
  auto pushed =
      std::dynamic_pointer_cast<vantaline::CapwellPairingIntroViewController>(appTopScreen());
  ASSERT_TRUE(pushed);
  EXPECT_EQ(pushed->viewType, vantaline::PairingViewType::purchaseCap);
  EXPECT_EQ(pushed->selectedDeviceModel.has_value(), model.has_value());
  EXPECT_FALSE(editor->isForceConnectRequired);
  EXPECT_FALSE(appPresented()) << "pushed, not presented";
  navigation->popViewController(false);
  settleRunLoop(app(), 1);
  ASSERT_EQ(appTopScreen(), editor);

  editor->openCapPairing(navigation, false);
  settleRunLoop(app(), 1);
  auto shown = std::dynamic_pointer_cast<vantaline::BaseNavigationController>(appPresented());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->modalPresentationStyle, platform::ui::ModalPresentationStyle::fullScreen);
  ASSERT_FALSE(shown->viewControllers().empty());
  auto intro = std::dynamic_pointer_cast<vantaline::CapwellPairingIntroViewController>(
      shown->viewControllers().front());
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->viewType, vantaline::PairingViewType::add);
  EXPECT_FALSE(editor->isForceConnectRequired);
  std::shared_ptr<platform::ui::Button> cancel;
  for (const auto& button : shown->navigationBar()->leftButtons())
    if (button->currentTitle() == localized("def_cancel"))
      cancel = button;
  ASSERT_TRUE(cancel);
  auto cancelled = app().tap(cancel);
  ASSERT_TRUE(cancelled) << cancelled.error().description();
  settleRunLoop(app(), 1);
  EXPECT_TRUE(editor->isForceConnectRequired);
  EXPECT_FALSE(appPresented()) << "the intro is closed";
  EXPECT_EQ(appTopScreen(), editor);
}

// A paired watch delivers at most five reminder times: with four used by another medication, the
// first of a new medication's two times goes to the watch and the second, the sixth, rings on
// the phone.
TEST_F(AddMedicineRoadTest, PastFiveWatchRemindersTheNextTimeRingsOnThePhone) {
  launchSignedIn(false, true, false);
  vantaline::ConnectedDevice watch;
  watch.setDeviceLocalName("watch_00000050_c");
  watch.setUuid("uuid-watch");
  watch.setIsActive(1);
  watch.setApp("TDM");
  storeRecord(watch);
  ASSERT_TRUE(vantaline::UserProfileManager::hasPairedKorvaneWatch(true));
  auto elsewhere = twiceDaily();
  std::vector<vantaline::ReminderTime> four;
  for (int hour : {6, 7, 12, 13}) {
    vantaline::ReminderTime time(hour, 0);
    time.setIsEnabled(true);
    four.push_back(time);
  }
  elsewhere.setFrequencyDay(4);
  elsewhere.setReminderTime(four);
  storeRecord(elsewhere);
  ASSERT_EQ(vantaline::ReminderDataManager::enabledReminderTimeCount(), 4);

  auto editor = openTypedAdd();
  ASSERT_TRUE(editor);
  typeName(*editor, "Aspirin");
  setFrequency(*editor, 2);
  pickTime(*editor, 4, 9, 0);
  pickTime(*editor, 4, 21, 0);
  ASSERT_EQ(editor->remindersPerDay.size(), 2u);
  standIn_->clearJournal();
  save(*editor);
  const auto sent = medicationUploads();
  ASSERT_EQ(sent.size(), 1u);
  const Value& record = (*sent[0]["medicationDetailsList"].asArray())[0];
  const platform::Array* times = record["reminderTime"].asArray();
  ASSERT_TRUE(times);
  ASSERT_EQ(times->size(), 2u);
  EXPECT_EQ((*times)[0]["isEnable"], Value(1)) << "the fifth watch time";
  EXPECT_EQ((*times)[1]["isEnable"], Value(0)) << "a sixth is not the watch's";
  const std::string id =
      record["medicineId"].stringValue() + "_" + std::to_string(record["startDate"].integerValue());
  std::vector<std::string> phone;
  for (const auto& identifier : pendingIdentifiers())
    if (identifier.rfind("reminder_" + id + "_", 0) == 0)
      phone.push_back(identifier);
  ASSERT_FALSE(phone.empty()) << "the sixth time rings on the phone";
  for (const auto& identifier : phone)
    EXPECT_TRUE(identifier.ends_with("_21_0")) << identifier;
}

// Picking on a time row a time another row shows adds no row and moves no time: the row that
// shows it takes the edited entry's state (here its watch flag, as a refused save leaves it).
TEST_F(AddMedicineRoadTest, ATimeAlreadyListedTakesTheEditedEntrysStateAndAddsNoRow) {
  launchSignedIn(false, true, false);
  auto editor = openTypedAdd();
  ASSERT_TRUE(editor);
  typeName(*editor, "Aspirin");
  setFrequency(*editor, 2);
  pickTime(*editor, 4, 8, 0);
  pickTime(*editor, 4, 9, 0);
  ASSERT_EQ(editor->remindersPerDay.size(), 2u);
  editor->remindersPerDay[0].setIsEnabled(false);
  editor->remindersPerDay[1].setIsEnabled(true);
  const vantaline::ReminderTime listed = editor->remindersPerDay[1];

  pickTime(*editor, 5, 9, 0);  // the 8:00 row, turned to 9:00
  ASSERT_EQ(editor->remindersPerDay.size(), 2u);
  EXPECT_EQ(editor->addMedicationTableView->numberOfRowsInSection(0), 7);
  EXPECT_EQ(editor->remindersPerDay[0].hour(), 8) << "the edited row keeps its time";
  const vantaline::ReminderTime& now = editor->remindersPerDay[1];
  EXPECT_EQ(now.hour(), 9);
  EXPECT_EQ(now.minute(), 0);
  EXPECT_FALSE(now.isSameObject(listed)) << "a new entry in its place";
  EXPECT_FALSE(now.isEnabled()) << "the edited entry's state";
}

// The add screen while typing: the keyboard pushes the rows down by 80
// points and gives them back; a swipe from the edge does not leave (the unsaved-changes question
// would be skipped), and works again on the tab. The name field takes the row's height less 25 and
// scrolls only once the name outgrows it; a name stops at 300 characters, whatever their bytes.
TEST_F(AddMedicineRoadTest, TheAddScreenMakesRoomForTheKeyboardAndKeepsTheNameInItsField) {
  launchSignedIn(false, true, false);
  auto editor = openTypedAdd();
  ASSERT_TRUE(editor);
  auto navigation = appNavigation();
  ASSERT_TRUE(navigation);
  EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled());
  auto& table = *editor->addMedicationTableView;
  EXPECT_EQ(table.contentInset.top, 0);
  EXPECT_EQ(table.contentInset.bottom, 10);

  typeName(*editor, "Aspirin");
  EXPECT_EQ(table.contentInset.top, 80) << "the keyboard is up";
  EXPECT_EQ(table.contentInset.bottom, 10);
  auto title = row<vantaline::AddMedicationImageAndTitleTableViewCell>(*editor, 0);
  ASSERT_TRUE(title);
  auto& name = *title->medicineNameTextView;
  settleRunLoop(app(), 1);
  EXPECT_DOUBLE_EQ(name.bounds().size.height, title->bounds().size.height - 25);
  EXPECT_FALSE(name.isScrollEnabled) << "one line fits";
  EXPECT_FALSE(name.showsVerticalScrollIndicator);

  std::string long_;
  for (int i = 0; i < 30; ++i)
    long_ += "Aspirin ";
  name.replaceCharacters({0, name.text().size()}, long_);
  settleRunLoop(app(), 1);
  EXPECT_TRUE(name.isScrollEnabled) << "the name outgrows the field";
  EXPECT_TRUE(name.showsVerticalScrollIndicator);

  std::string accents;
  for (int i = 0; i < 300; ++i)
    accents += "\xC3\xA9";  // two bytes each
  name.replaceCharacters({0, name.text().size()}, accents);
  EXPECT_EQ(name.text(), accents) << "300 characters are taken";
  name.replaceCharacters({name.text().size(), 0}, "e");
  EXPECT_EQ(name.text(), accents) << "the 301st is not";

  name.resignFirstResponder();
  settleRunLoop(app(), 1);
  EXPECT_EQ(table.contentInset.top, 0) << "the keyboard is down";
  editor->backAction();
  settleRunLoop(app(), 1);
  EXPECT_EQ(appTopScreen(), screen_);
  EXPECT_TRUE(navigation->interactivePopGestureRecognizer()->isEnabled());
}

// The add screen takes the whole height: the tab bar goes while it is open and comes back with
// the tab.
TEST_F(AddMedicineRoadTest, TheTabBarHidesWhileTheAddScreenIsOpen) {
  launchSignedIn(false, true, false);
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  ASSERT_FALSE(tabs->tabBarView()->isHidden());
  auto editor = openTypedAdd();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(tabs->tabBarView()->isHidden());
  const auto window = tabs->view()->window()->bounds();
  const auto bottom = editor->view()->convertRectTo(editor->view()->bounds(), nullptr);
  EXPECT_DOUBLE_EQ(bottom.maxY(), window.maxY()) << "the screen reaches the window's foot";
  editor->backAction();
  settleRunLoop(app(), 1);
  EXPECT_EQ(appTopScreen(), screen_);
  EXPECT_FALSE(tabs->tabBarView()->isHidden());
}

// The edit form of a stored medication, tried with sequences of changes in which a later choice
// undoes or overrides an earlier one. After each sequence Save is enabled exactly when the form
// differs from the stored schedule, and a save sends what the form shows; Back asks before a
// change is dropped and leaves at once otherwise.
class MedicineEditTableRoadTest : public AddMedicineRoadTest {
 protected:
  // 10 June 2026, ten in the morning: the stored end date and the days picked lie in the month the
  // calendar opens on.
  static platform::Date juneDay(int day) {
    platform::DateComponents parts;
    parts.year = 2026;
    parts.month = 6;
    parts.day = day;
    return platform::Calendar::current().date(parts).value_or(platform::Date(0));
  }
  void SetUp() override {
    AddMedicineRoadTest::SetUp();
    platform::Clock::source().asVirtualClock()->setWallTime(
        juneDay(10).addingTimeInterval(10 * 3600));
  }
  // Twice a day at 11:00 and 20:00, one tablet, every weekday, ending on 20 June.
  static vantaline::UserMedication storedSchedule() {
    auto stored = twiceDaily();
    stored.setEndDate(vantaline::milliseconds(vantaline::endOfDay(juneDay(20))));
    return stored;
  }
  std::shared_ptr<vantaline::AddMedicineViewController> openEdit() {
    screen_ = openMedicationTab();
    EXPECT_TRUE(screen_);
    if (!screen_)
      return nullptr;
    EXPECT_TRUE(app().tap(screen_->segment->buttons[1]));
    settleRunLoop(app(), 1);
    auto card = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(
        screen_->myMedicationsView->tableView->cellForRow({0, 0}));
    EXPECT_TRUE(card);
    if (!card)
      return nullptr;
    EXPECT_TRUE(app().tap(card->editButton));
    settleRunLoop(app(), 1);
    return std::dynamic_pointer_cast<vantaline::AddMedicineViewController>(appTopScreen());
  }
  // The calendar under the end date, the June day tapped.
  void pickEndDay(vantaline::AddMedicineViewController& editor, int day) {
    revealFooter(editor);
    ASSERT_TRUE(app().tap(editor.footerView->calendarButton));
    settleRunLoop(app(), 1);
    auto calendar = std::dynamic_pointer_cast<vantaline::CalendarView>(
        vantaline::SwiftCustomMessage::current());
    ASSERT_TRUE(calendar) << "the end-date calendar";
    std::shared_ptr<platform::ui::View> shown;
    for (auto& cell : calendar->calendarCollectionView->visibleCells()) {
      auto state = cell->gridState();
      if (state && state->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth &&
          platform::Calendar::current().isDate(state->date, juneDay(day)))
        shown = cell;
    }
    ASSERT_TRUE(shown) << "June " << day;
    ASSERT_TRUE(app().tap(shown));
    settleRunLoop(app(), 1);
  }
  void tickNoEndDate(vantaline::AddMedicineViewController& editor) {
    revealFooter(editor);
    ASSERT_TRUE(app().tap(editor.footerView->selectionCheckView));
    settleRunLoop(app(), 1);
  }
  // The swipe button of the time row.
  void deleteTime(vantaline::AddMedicineViewController& editor, int rowIndex) {
    auto time = std::dynamic_pointer_cast<platform::ui::SwipeTableViewCell>(
        editor.addMedicationTableView->cellForRow({0, rowIndex}));
    ASSERT_TRUE(time);
    ASSERT_TRUE(app().swipe(time, platform::ui::SwipeDirection::rightToLeft));
    ASSERT_EQ(time->rightButtons().size(), 1u);
    ASSERT_TRUE(app().tap(time->rightButtons().front()));
    settleRunLoop(app(), 1);
  }
  void typeDosage(vantaline::AddMedicineViewController& editor, const std::string& text) {
    auto dosage = row<vantaline::AddMedicationDosageTableViewCell>(editor, 1);
    ASSERT_TRUE(dosage);
    ASSERT_TRUE(app().tap(dosage->dosageTextfield));
    while (!dosage->dosageTextfield->text().empty())
      ASSERT_TRUE(app().deleteBackward());
    ASSERT_TRUE(app().type(text));
    settleRunLoop(app(), 1);
  }
  void toggleMonday(vantaline::AddMedicineViewController& editor) {
    auto days = row<vantaline::AddMedicationWeekDaySectionTableViewCell>(editor, 2);
    ASSERT_TRUE(days);
    ASSERT_TRUE(app().tap(days->mondayButton));
    settleRunLoop(app(), 1);
  }
};

TEST_F(MedicineEditTableRoadTest, SaveAndBackFollowWhatTheFormShowsAfterEverySequence) {
  using Editor = vantaline::AddMedicineViewController;
  using Step = std::function<void(Editor&)>;
  const int64_t storedEnd = storedSchedule().endDate();
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool changed = false;
    // What the save sends, for a change.
    int64_t endDate = 0;
    std::vector<std::pair<int, int>> times = {};
    const char* dosage = "";
    int64_t frequency = 0;
    int64_t monday = 0;
  };
  const Step pick15 = [this](Editor& e) { pickEndDay(e, 15); };
  const Step pick20 = [this](Editor& e) { pickEndDay(e, 20); };
  const Step tick = [this](Editor& e) { tickNoEndDate(e); };
  const Step drop11 = [this](Editor& e) { deleteTime(e, 5); };
  const Step add11 = [this](Editor& e) { pickTime(e, 4, 11, 0); };
  const Step add1230 = [this](Editor& e) { pickTime(e, 4, 12, 30); };
  const Step twoTablets = [this](Editor& e) { typeDosage(e, "2 tablets"); };
  const Step oneTablet = [this](Editor& e) { typeDosage(e, "1 tablet"); };
  const Step monday = [this](Editor& e) { toggleMonday(e); };
  const Step three = [this](Editor& e) { setFrequency(e, 3); };
  const Step two = [this](Editor& e) { setFrequency(e, 2); };
  const int64_t end15 = vantaline::milliseconds(vantaline::endOfDay(juneDay(15)));
  const std::vector<std::pair<int, int>> storedTimes{{11, 0}, {20, 0}};
  const std::vector<Case> cases{
      {"another day, then no end date", {pick15, tick}, true, 0, storedTimes, "1 tablet", 2, 1},
      {"another day, then the stored one", {pick15, pick20}, false},
      {"no end date, then an end date again", {tick, tick}, false},
      {"no end date ticked and unticked, then another day",
       {tick, tick, pick15},
       true,
       end15,
       storedTimes,
       "1 tablet",
       2,
       1},
      {"a time removed, then added again", {drop11, add11}, false},
      {"a time removed, then another added",
       {drop11, add1230},
       true,
       storedEnd,
       {{12, 30}, {20, 0}},
       "1 tablet",
       2,
       1},
      {"a dosage typed, then the stored one again", {twoTablets, oneTablet}, false},
      {"a dosage typed and Monday dropped",
       {twoTablets, monday},
       true,
       storedEnd,
       storedTimes,
       "2 tablets",
       2,
       0},
      {"Monday dropped and taken back", {monday, monday}, false},
      {"three a day, then two again", {three, two}, false},
      {"three a day and the dosage typed back",
       {three, twoTablets, oneTablet},
       true,
       storedEnd,
       storedTimes,
       "1 tablet",
       3,
       1},
  };
  // One sequence on a freshly opened editor; a failed step ends only its own run.
  auto run = [&](const Case& c, bool saving) {
    // An editor a failed run left open goes as Back's "do not save" takes it away.
    platform::ui::MessagePresenter::shared().hideAll();
    if (auto left = std::dynamic_pointer_cast<Editor>(appTopScreen()))
      left->leaveScreen();
    vantaline::BaseViewController::returnToDashboardHome();
    settleRunLoop(app(), 1);
    auto stored = storedSchedule();
    storeRecord(stored);
    settleRunLoop(app(), 1);
    auto editor = openEdit();
    ASSERT_TRUE(editor);
    ASSERT_FALSE(editor->footerView->addToMylistButton->isEnabled()) << "nothing changed yet";
    const bool failedBefore = HasFatalFailure();
    for (const Step& step : c.steps)
      step(*editor);
    ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its control";
    auto& button = *editor->footerView->addToMylistButton;
    EXPECT_EQ(button.isEnabled(), c.changed);
    EXPECT_EQ(button.alpha(), c.changed ? 1 : 0.5);
    standIn_->clearJournal();
    if (saving && c.changed) {
      save(*editor);
      const auto sent = medicationUploads();
      ASSERT_EQ(sent.size(), 1u);
      const Value& record = (*sent[0]["medicationDetailsList"].asArray())[0];
      EXPECT_EQ(record["endDate"], Value(c.endDate));
      EXPECT_EQ(record["dosage"], Value(c.dosage));
      EXPECT_EQ(record["frequencyDay"], Value(c.frequency));
      EXPECT_EQ(record["reminderDays"]["monday"].integerValue(), c.monday);
      EXPECT_EQ(record["reminderDays"]["tuesday"].integerValue(), 1);
      const platform::Array* times = record["reminderTime"].asArray();
      ASSERT_TRUE(times);
      ASSERT_EQ(times->size(), c.times.size());
      for (size_t i = 0; i < c.times.size(); ++i) {
        EXPECT_EQ((*times)[i]["hour"].integerValue(), c.times[i].first);
        EXPECT_EQ((*times)[i]["minute"].integerValue(), c.times[i].second);
      }
      EXPECT_EQ(record["medicineName"], Value("Lisinopril 10 mg"));
      EXPECT_EQ(appTopScreen(), screen_) << "the save leaves for the tab";
      return;
    }
    editor->backAction();
    settleRunLoop(app(), 1);
    if (c.changed) {
      EXPECT_EQ(alertMessage(), localized("medication_not_saved_message"));
      ASSERT_TRUE(tapPopUpButton(app(), localized("edit_medication_do_not_save_label"), 1));
    } else {
      EXPECT_FALSE(shownAlert()) << "nothing to lose";
    }
    EXPECT_EQ(appTopScreen(), screen_);
    EXPECT_TRUE(medicationUploads().empty()) << "Back sends nothing";
  };
  launchSignedIn(false, true, false);
  for (const Case& c : cases)
    for (const bool saving : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (saving ? ", then Save" : ", then Back"));
      run(c, saving);
    }
}

// A name typed at the longest the add screen takes (300 characters), as one word and as a
// sentence: my day's row and my medications' card draw it whole, wrapped, with the dosage, the
// reminder line and the buttons under it inside the card.
TEST_F(MedicationTabRoadTest, TheLongestTypedNameIsDrawnWholeInMyDayAndMyMedications) {
  std::string sentence;
  while (sentence.size() < 300)
    sentence += "Hydrochlorothiazide with food ";
  sentence.resize(300);
  for (const std::string& name : {std::string(300, 'H'), sentence}) {
    SCOPED_TRACE(name.substr(0, 40));
    TearDown();
    SetUp();
    keptMedication = everyDayMedication("MED_0007", name, "1 tablet", {{11, 0}, {20, 0}});
    launchSignedIn(false);
    auto screen = openMedicationTab();
    ASSERT_TRUE(screen);
    auto shown = rows(*screen->allDayView);
    ASSERT_FALSE(shown.empty());
    // The screen audit finds no text of the page cut or truncated.
    auto clipped = [] {
      std::vector<std::string> found;
      for (const auto& finding : platform::ui::auditScreen())
        if (finding.kind == platform::ui::AuditKind::clippedText)
          found.push_back(finding.view + ": " + finding.detail);
      return found;
    };
    auto& row = *shown[0];
    row.layoutIfNeeded();
    EXPECT_EQ(row.medicineName->text(), name);
    EXPECT_EQ(clipped(), std::vector<std::string>{}) << "my day";
    EXPECT_GE(row.medicineDosage->frame().origin.y, row.medicineName->frame().maxY());
    EXPECT_EQ(buttonRoomFault(row), std::nullopt);
    EXPECT_TRUE(platform::ui::snapshot(gallery("MyDayLongestName")));

    ASSERT_TRUE(app().tap(screen->segment->buttons[1]));
    settleRunLoop(app(), 1);
    auto card = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(
        screen->myMedicationsView->tableView->cellForRow({0, 0}));
    ASSERT_TRUE(card);
    card->layoutIfNeeded();
    EXPECT_EQ(card->titleLabel->text(), name);
    EXPECT_EQ(clipped(), std::vector<std::string>{}) << "my medications";
    EXPECT_GE(card->descriptionLabel->frame().origin.y, card->titleLabel->frame().maxY());
    const auto times = card->reminderTimeLabel->convertRectTo(card->reminderTimeLabel->bounds(),
                                                              card->backGroundView.get());
    EXPECT_LE(times.maxY(), card->backGroundView->bounds().size.height)
        << "the reminder line inside the card";
    EXPECT_TRUE(platform::ui::snapshot(gallery("MyMedicationsLongestName")));
  }
}

// A save the service refuses leaves the editor showing what it showed: the times, the end date,
// the dosage and Save's state stay, and Back still asks before the change is dropped.
TEST_F(MedicineEditTableRoadTest, ARefusedSaveLeavesTheFormAsItWas) {
  launchSignedIn(false, true, false);
  auto stored = storedSchedule();
  storeRecord(stored);
  settleRunLoop(app(), 1);
  auto editor = openEdit();
  ASSERT_TRUE(editor);
  deleteTime(*editor, 5);
  pickTime(*editor, 4, 12, 30);
  typeDosage(*editor, "2 tablets");
  pickEndDay(*editor, 15);
  ASSERT_FALSE(HasFatalFailure());
  const auto times = editor->remindersPerDay;
  const std::string endDate = editor->endDate;
  ASSERT_TRUE(editor->footerView->addToMylistButton->isEnabled());
  standIn_->addFault("/sync/usermedication",
                     sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
  standIn_->clearJournal();
  save(*editor);
  EXPECT_EQ(medicationUploads().size(), 1u) << "the save was sent";
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app(), 1);
  EXPECT_EQ(appTopScreen(), editor) << "the refused save stays on the form";
  ASSERT_EQ(editor->remindersPerDay.size(), times.size());
  for (size_t i = 0; i < times.size(); ++i) {
    EXPECT_EQ(editor->remindersPerDay[i].hour(), times[i].hour());
    EXPECT_EQ(editor->remindersPerDay[i].minute(), times[i].minute());
  }
  EXPECT_EQ(editor->endDate, endDate);
  EXPECT_EQ(editor->footerView->endDateValue->text(), endDate);
  EXPECT_FALSE(editor->checkEndDate);
  auto dosage = row<vantaline::AddMedicationDosageTableViewCell>(*editor, 1);
  ASSERT_TRUE(dosage);
  EXPECT_EQ(dosage->dosageTextfield->text(), "2 tablets");
  EXPECT_TRUE(editor->footerView->addToMylistButton->isEnabled()) << "the change still stands";
  editor->backAction();
  settleRunLoop(app(), 1);
  EXPECT_EQ(alertMessage(), localized("medication_not_saved_message"));
}

// An edit in each app language: a day picked on the calendar, or the dosage alone changed, then
// Save: the end day sent is the day the footer shows, though the footer writes it in the app
// language ("25 يونيو 2026", "25. Juni 2026").
TEST_F(MedicineEditTableRoadTest, TheEndDayShownIsTheEndDaySentInEveryLanguage) {
  launchSignedIn(false, true, false);
  for (const std::string language : {"en-US", "ar", "de-DE"}) {
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    platform::UserDefaults::standard()->setObject(Value(language),
                                                  vantaline::appLanguageDefaultsKey);
    ASSERT_EQ(vantaline::appLocalizedLanguage().substr(0, 2), language.substr(0, 2));
    for (const bool picked : {true, false}) {
      SCOPED_TRACE(language + (picked ? ", 25 June picked" : ", the dosage changed"));
      auto stored = storedSchedule();
      storeRecord(stored);
      settleRunLoop(app(), 1);
      auto editor = openEdit();
      ASSERT_TRUE(editor);
      if (picked)
        pickEndDay(*editor, 25);
      else
        typeDosage(*editor, "2 tablets");
      ASSERT_FALSE(HasFatalFailure());
      const int day = picked ? 25 : 20;
      const std::string shown = editor->footerView->endDateValue->text();
      EXPECT_EQ(shown, vantaline::AddMedicineViewController::shownDate(juneDay(day)));
      standIn_->clearJournal();
      save(*editor);
      const auto sent = medicationUploads();
      ASSERT_EQ(sent.size(), 1u);
      const Value& record = (*sent[0]["medicationDetailsList"].asArray())[0];
      EXPECT_EQ(record["endDate"],
                Value(vantaline::milliseconds(vantaline::endOfDay(juneDay(day)))))
          << shown;
      platform::ui::MessagePresenter::shared().hideAll();
      settleRunLoop(app(), 1);
    }
  }
}

// An edited medicine whose stored picture did not load, its photo kept or deleted, and a save the
// service refuses: when the rows are drawn again (a frequency of one), the picture square shows
// the placeholder, not an empty square.
TEST_F(MedicineEditTableRoadTest, ARefusedSaveKeepsThePlaceholderInThePictureSquare) {
  launchSignedIn(false, true, false);
  const auto placeholder = platform::ui::imageNamed("MedicationPlaceholder");
  ASSERT_TRUE(placeholder);
  const auto shownPicture = [&](vantaline::AddMedicineViewController& editor) {
    editor.addMedicationTableView->scrollToRow({0, 0}, platform::ui::TableViewScrollPosition::top,
                                               false);
    app().settle();
    auto title = row<vantaline::AddMedicationImageAndTitleTableViewCell>(editor, 0);
    return title ? title->medicineImageView->image() : std::nullopt;
  };
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "the photo deleted" : "the photo kept");
    auto stored = storedSchedule();
    stored.setMedicationPicture(standIn_->pictureURL("/pictures/never-served.png"));
    storeRecord(stored);
    settleRunLoop(app(), 1);
    auto editor = openEdit();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->viewModel.checkImage) << "a web picture, offered for deletion";
    if (deleted) {
      auto title = row<vantaline::AddMedicationImageAndTitleTableViewCell>(*editor, 0);
      ASSERT_TRUE(title);
      ASSERT_TRUE(app().tap(title->changeImageButton));
      settleRunLoop(app(), 1);
      tapSheetAction(localized("delete_photo_title"));
    } else {
      typeDosage(*editor, "2 tablets");
    }
    ASSERT_FALSE(HasFatalFailure());
    auto before = shownPicture(*editor);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->pngData()->vector(), placeholder->pngData()->vector());
    standIn_->addFault("/sync/usermedication",
                       sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
    standIn_->clearJournal();
    save(*editor);
    ASSERT_EQ(medicationUploads().size(), 1u) << "the save was sent";
    platform::ui::MessagePresenter::shared().hideAll();
    settleRunLoop(app(), 1);
    ASSERT_EQ(appTopScreen(), editor) << "the refused save stays on the form";
    setFrequency(*editor, 1);
    auto after = shownPicture(*editor);
    EXPECT_TRUE(after && after->pngData()->vector() == placeholder->pngData()->vector())
        << "the square shows the placeholder";
    EXPECT_TRUE(platform::ui::snapshot(
        gallery(deleted ? "EditAfterARefusedSave-photoDeleted" : "EditAfterARefusedSave")));
    editor->navigationController()->popToRootViewController(false);
    settleRunLoop(app(), 1);
  }
}

// An edit files the reminders of every medication again, sharing the centre's room soonest first:
// the edited schedule (three times a day for two months) takes none of the room the others need,
// nor more than the phone keeps, and every time of its own rings too. Each of the next seven days
// every due ring is pending.
TEST_F(MedicineEditTableRoadTest, AnEditLeavesEveryMedicationsRingsPendingForTheComingDays) {
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date today = calendar.startOfDay(platform::Clock::now());
  auto edited =
      everyDayMedication("MED_0007", "Lisinopril 10 mg", "1 tablet", {{8, 0}, {14, 0}, {20, 0}});
  edited.setEndDate(vantaline::milliseconds(vantaline::endOfDay(
      calendar.dateByAdding(platform::Calendar::Component::day, 60, today).value_or(today))));
  auto ending = everyDayMedication("MED_0031", "Atorvastatin", "1 tablet", {{9, 0}});
  ending.setEndDate(vantaline::milliseconds(vantaline::endOfDay(juneDay(30))));
  auto daily = everyDayMedication("MED_0012", "Metformin", "1 tablet", {{21, 0}});
  keptMedication = edited;
  launchSignedIn(false);
  storeRecord(ending);
  storeRecord(daily);
  vantaline::MedicationManager::shared().checkPendingReminders();
  settleRunLoop(app(), 1);

  screen_ = openMedicationTab();
  ASSERT_TRUE(screen_);
  ASSERT_TRUE(app().tap(screen_->segment->buttons[1]));
  settleRunLoop(app(), 1);
  std::shared_ptr<vantaline::MyMedicationsTableCell> card;
  for (int i = 0; i < 3 && !card; ++i) {
    auto shown = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(
        screen_->myMedicationsView->tableView->cellForRow({0, i}));
    if (shown && shown->titleLabel->text() == edited.medicineName())
      card = shown;
  }
  ASSERT_TRUE(card) << "my medications lists the edited one";
  ASSERT_TRUE(app().tap(card->editButton));
  settleRunLoop(app(), 1);
  auto editor = std::dynamic_pointer_cast<vantaline::AddMedicineViewController>(appTopScreen());
  ASSERT_TRUE(editor);
  pickTime(*editor, 6, 15, 0);
  ASSERT_FALSE(HasFatalFailure());
  standIn_->clearJournal();
  save(*editor);
  ASSERT_EQ(medicationUploads().size(), 1u) << "the edit was sent";

  struct Due {
    std::string id;
    int hour;
    int minute;
  };
  const std::vector<Due> dues = {{edited.id(), 8, 0},
                                 {edited.id(), 15, 0},
                                 {edited.id(), 20, 0},
                                 {ending.id(), 9, 0},
                                 {daily.id(), 21, 0}};
  const auto pending = platform::UserNotificationCenter::current().pendingRequests();
  // The phone keeps no more than its limit; past it, which requests it drops is not told.
  EXPECT_LE(pending.size(), vantaline::WQNotifications::maximumPendingRequests);
  std::vector<std::string> missing;
  for (int d = 1; d <= 7; ++d) {
    const platform::Date day =
        calendar.dateByAdding(platform::Calendar::Component::day, d, today).value_or(today);
    for (const Due& due : dues) {
      const platform::Date at =
          calendar.dateBySettingHour(due.hour, due.minute, 0, day).value_or(day);
      const bool rings = std::any_of(pending.begin(), pending.end(), [&](const auto& request) {
        return request.identifier.rfind("reminder_" + due.id + "_", 0) == 0 &&
               requestRingsAt(request, at);
      });
      if (!rings)
        missing.push_back(due.id + " on day " + std::to_string(d) + " at " +
                          std::to_string(due.hour) + ":" + std::to_string(due.minute));
    }
  }
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
  // The old time is gone.
  for (const auto& request : pending)
    EXPECT_FALSE(request.identifier.rfind("reminder_" + edited.id() + "_", 0) == 0 &&
                 requestRingsAt(request, *calendar.dateBySettingHour(
                                             14, 0, 0,
                                             *calendar.dateByAdding(
                                                 platform::Calendar::Component::day, 1, today))))
        << request.identifier;
}

class MedicationTabTabletRoadTest : public MedicationTabRoadTest {
 protected:
  void SetUp() override {
    deviceProfile = "tablet";
    MedicationTabRoadTest::SetUp();
  }
};

TEST_F(MedicationTabTabletRoadTest, MyMedicationsKeepToTheCentredColumn) {
  launchSignedIn(false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(screen->segment->buttons[1]));
  settleRunLoop(app(), 1);
  auto& page = *screen->myMedicationsView;
  ASSERT_FALSE(page.tableView->isHidden());
  constexpr double kMargin = (768 - 0.67 * 768) / 2;
  EXPECT_NEAR(page.tableView->frame().origin.x, kMargin, 1e-9);
  EXPECT_NEAR(page.tableView->frame().size.width, 768 - 2 * kMargin, 1e-9);

  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write(
        [&] { (*database)->remove((*database)->objects<vantaline::UserMedication>()); }));
  }
  page.reloadMedications();
  page.layoutIfNeeded();
  ASSERT_FALSE(page.addMedicationView->isHidden());
  page.addMedicationView->layoutIfNeeded();
  EXPECT_NEAR(page.addMedicationView->searchButton->frame().origin.x, kMargin, 1e-9);

  auto& regions = vantaline::RegionSettingsManager::shared();
  const auto listed = regions.selectedRegionSettings();
  auto unlisted = std::make_shared<vantaline::RegionSettings>(*listed);
  unlisted->appConfiguration =
      vantaline::RegionAppConfiguration(Dictionary{{"MEDICINES_LIST", Value(std::string())}});
  regions.setSelectedRegionSettings(unlisted);
  page.reloadMedications();
  ASSERT_FALSE(page.addMedicationPlaceholderView->isHidden());
  page.addMedicationPlaceholderView->layoutIfNeeded();
  EXPECT_NEAR(page.addMedicationPlaceholderView->addMedicationButton->frame().origin.x, kMargin,
              1e-9);
  EXPECT_EQ(page.addMedicationPlaceholderView->medicationNotAddedTitleText->text(),
            "No medication added yet");
  EXPECT_TRUE(platform::ui::snapshot(gallery("MyMedicationsPlaceholderTablet")));
  regions.setSelectedRegionSettings(listed);
}

class AddMedicineArabicRoadTest : public AddMedicineRoadTest {
 protected:
  void SetUp() override {
    AddMedicineRoadTest::SetUp();
    country = "DE";
    language = "ar";
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
  }
  void expectMirroredRows(const std::string& shot) {
    launchSignedIn(false, true, false);
    ASSERT_EQ(vantaline::appLocalizedLanguage(), "ar");
    auto editor = openTypedAdd();
    ASSERT_TRUE(editor);
    typeName(*editor, "Aspirin");
    setFrequency(*editor, 2);
    pickTime(*editor, 4, 8, 0);
    pickTime(*editor, 4, 20, 0);
    editor->view()->endEditing(true);
    settleRunLoop(app(), 1);
    EXPECT_TRUE(platform::ui::snapshot(gallery(shot)));
    auto inView = [&](const std::shared_ptr<platform::ui::View>& part) {
      return part->convertRectTo(part->bounds(), editor->view().get());
    };
    // The rows' column (the whole width on a phone).
    const auto column = editor->addMedicationTableView->frame();
    const double right = column.maxX();
    auto title = row<vantaline::AddMedicationImageAndTitleTableViewCell>(*editor, 0);
    ASSERT_TRUE(title);
    const auto picture = inView(title->medicineImageView);
    const auto name = inView(title->medicineNameTextView);
    EXPECT_NEAR(picture.maxX(), right - 16, 1e-6) << "the picture at the right edge";
    EXPECT_LT(name.maxX(), picture.origin.x) << "the name left of the picture";
    EXPECT_NEAR(inView(title->changeImageButton).origin.x, picture.origin.x, 1e-6);
    auto& footer = *editor->footerView;
    footer.calendarButton->layoutIfNeeded();
    EXPECT_NEAR(inView(footer.calendarButton->titleLabel()).maxX(),
                inView(footer.optInCheckBox).maxX(), 1.0)
        << "the end-date link at the right edge, under the no-end-date box";
    auto days = row<vantaline::AddMedicationWeekDaySectionTableViewCell>(*editor, 2);
    ASSERT_TRUE(days);
    const std::shared_ptr<platform::ui::Button> order[] = {
        days->sundayButton,   days->mondayButton, days->tuesdayButton, days->wednesdayButton,
        days->thursdayButton, days->fridayButton, days->saturdayButton};
    EXPECT_NEAR(inView(order[0]).maxX(), right - 16, 1e-6) << "Sunday first, on the right";
    for (size_t i = 1; i < 7; ++i)
      EXPECT_LT(inView(order[i]).origin.x, inView(order[i - 1]).origin.x) << i;
    EXPECT_GT(inView(days->weekDaysLabel).maxX(), right - 20);
    auto frequency = property(*editor, 3);
    ASSERT_TRUE(frequency);
    EXPECT_GT(inView(frequency->propertiesTitleLabel).origin.x,
              inView(frequency->propertiesValueLabel).maxX())
        << "the title right of its value";
    EXPECT_LT(inView(frequency->dropDownImageButton).maxX(),
              column.origin.x + column.size.width / 4)
        << "the arrow at the left";
    EXPECT_EQ(frequency->propertiesValueLabel->textAlignment(),
              platform::graphics::TextAlignment::left);
    EXPECT_NEAR(inView(frequency->propertiesTitleLabel).maxX(), right - 16, 1.0)
        << "the title at the right edge";
  }
};

// In Arabic the rows read from the right: the picture and the name's field stand at the right
// edge, the change-picture button under the picture, the weekdays run Sunday to Saturday from
// the right, and a property row's title stands right of its value and arrow.
TEST_F(AddMedicineArabicRoadTest, TheRowsAreMirrored) {
  expectMirroredRows("AddMedicineTyped-ar");
}

class AddMedicineArabicTabletRoadTest : public AddMedicineArabicRoadTest {
 protected:
  void SetUp() override {
    deviceProfile = "tablet";
    AddMedicineArabicRoadTest::SetUp();
  }
};

// On a tablet the property rows are wider than their file's; their titles stay at the right edge
// of the column.
TEST_F(AddMedicineArabicTabletRoadTest, TheRowsAreMirroredInTheColumn) {
  expectMirroredRows("AddMedicineTyped-ar-tablet");
}

class AddMedicineTabletRoadTest : public AddMedicineRoadTest {
 protected:
  void SetUp() override {
    deviceProfile = "tablet";
    AddMedicineRoadTest::SetUp();
  }
};

// On a tablet the add screen's rows keep to the centred column 67 % of the screen wide, as my
// medications do: (768 - 0.67 x 768) / 2 = 126.72 a side. A tap beside the column puts the
// keyboard away.
TEST_F(AddMedicineTabletRoadTest, TheRowsKeepToTheCentredColumn) {
  launchSignedIn(false, true, false);
  auto editor = openTypedAdd();
  ASSERT_TRUE(editor);
  editor->view()->layoutIfNeeded();
  const double margin = (768 - 0.67 * 768) / 2;
  ASSERT_EQ(editor->spaceConstraints.size(), 2u);
  for (const auto& constraint : editor->spaceConstraints)
    EXPECT_NEAR(constraint->constant(), margin, 1e-9);
  const auto frame = editor->addMedicationTableView->frame();
  EXPECT_NEAR(frame.origin.x, margin, 1e-9);
  EXPECT_NEAR(frame.size.width, 768 - 2 * margin, 1e-9);

  typeName(*editor, "Aspirin");
  auto title = row<vantaline::AddMedicationImageAndTitleTableViewCell>(*editor, 0);
  ASSERT_TRUE(title);
  ASSERT_TRUE(title->medicineNameTextView->isFirstResponder());
  auto beside = app().tapAt(editor->view(), {margin / 2, frame.midY()});
  ASSERT_TRUE(beside) << beside.error().description();
  settleRunLoop(app(), 1);
  EXPECT_FALSE(title->medicineNameTextView->isFirstResponder());
  EXPECT_EQ(editor->addMedicationTableView->contentInset.top, 0) << "the keyboard is down";
  EXPECT_EQ(editor->viewModel.medicineName, "Aspirin");
}

}  // namespace medicationroad
}  // namespace apptest

namespace apptest {
namespace medicationroad {

// The right-hand bar button's title.
std::string barButtonTitle(vantaline::MedicationViewController& screen) {
  const auto& items = screen.navigationItem().rightBarButtonItems;
  if (items.empty())
    return "";
  auto button = std::dynamic_pointer_cast<vantaline::CustomBarButton>(items.back()->customView);
  return button ? button->title() : "";
}

size_t eventsNamed(const std::string& name) {
  size_t count = 0;
  for (const auto& event : vantaline::WQAnalytics::shared().trackedEvents())
    count += event.name == name;
  return count;
}

// Nothing due: the first appearance shows my medications with the add button; the history trades
// it for the report button and either list brings it back; a later appearance keeps the segment.
TEST_F(MedicationTabRoadTest, NothingDueOpensOnMyMedicationsAndTheBarButtonFollowsTheSegment) {
  launchSignedIn(false, true, false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->segment->selectedSegmentIndex, 2);
  EXPECT_FALSE(screen->myMedicationsView->isHidden());
  EXPECT_TRUE(screen->allDayView->isHidden());
  EXPECT_EQ(barButtonTitle(*screen), localized("def_add_medication_label"));
  EXPECT_EQ(screen->segment->buttons[0]->currentTitle(),
            localized("segment_medication_today_label"));

  struct Step {
    size_t button;
    int64_t shown;
    const char* barTitle;
  };
  for (const Step& step :
       {Step{2, 3, "def_create_report_label"}, Step{0, 1, "def_add_medication_label"},
        Step{2, 3, "def_create_report_label"}, Step{1, 2, "def_add_medication_label"}}) {
    ASSERT_TRUE(app().tap(screen->segment->buttons[step.button]));
    settleRunLoop(app(), 1);
    EXPECT_EQ(screen->segment->selectedSegmentIndex, step.shown);
    EXPECT_EQ(barButtonTitle(*screen), localized(step.barTitle)) << step.shown;
  }
  ASSERT_TRUE(app().tap(screen->segment->buttons[2]));
  settleRunLoop(app(), 1);
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(app().tap(tabs->tabItemView(0)));
  settleRunLoop(app(), 1);
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey(
      vantaline::MedicationViewController::kFirstTimeAppearKey));
  EXPECT_EQ(openMedicationTab(), screen);
  EXPECT_EQ(screen->segment->selectedSegmentIndex, 3) << "the user's segment is kept";
}

// The shell asks for my day before the tab was ever shown: the first appearance takes the ask
// and shows my day although nothing is due.
TEST_F(MedicationTabRoadTest, TheShellsAskForMyDayIsTakenByTheFirstAppearance) {
  launchSignedIn(false, true, false);
  platform::UserDefaults::standard()->setBool(true,
                                              vantaline::MedicationViewController::kShowTodayKey);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->segment->selectedSegmentIndex, 1);
  EXPECT_FALSE(screen->allDayView->isHidden());
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey(
      vantaline::MedicationViewController::kShowTodayKey));
}

// A medication reminder opened from the dashboard after the tab was shown on my medications:
// the tab comes forward on my day, listing the day's two doses.
TEST_F(MedicationTabRoadTest, AReminderOpenedAfterTheTabWasShownComesBackOnMyDay) {
  launchSignedIn(false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(screen->segment->buttons[1]));
  settleRunLoop(app(), 1);
  ASSERT_EQ(screen->segment->selectedSegmentIndex, 2) << "my medications";
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  ASSERT_TRUE(app().tap(tabs->tabItemView(0)));
  settleRunLoop(app(), 1);
  ASSERT_NE(appTopScreen(), screen);

  platform::NotificationRequest reminder;
  reminder.identifier = "reminder_" + twiceDaily().id() + "_11_0";
  auto& center = platform::UserNotificationCenter::current();
  EXPECT_EQ(center.open(center.deliver(reminder)), 1);
  settleRunLoop(app(), 2);
  EXPECT_EQ(medicationScreen(), screen);
  EXPECT_EQ(screen->segment->selectedSegmentIndex, 1);
  EXPECT_FALSE(screen->allDayView->isHidden());
  EXPECT_TRUE(screen->myMedicationsView->isHidden());
  std::vector<std::string> names;
  for (const auto& row : rows(*screen->allDayView))
    names.push_back(row->medicineName->text());
  EXPECT_EQ(names, (std::vector<std::string>{"Lisinopril 10 mg", "Lisinopril 10 mg"}));
  for (const std::string& name : names)
    EXPECT_TRUE(app().isShowingText(name));
  EXPECT_TRUE(platform::ui::snapshot(gallery("MyDayFromAReminder")));
}

// Leaving the tab sends medications and intakes waiting for upload, both syncs; with nothing
// waiting, neither starts.
TEST_F(MedicationTabRoadTest, LeavingTheTabSendsWhatWaitsForUploadAndNothingElse) {
  launchSignedIn(false);
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(openMedicationTab());
  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(tabs->tabItemView(0)));
  settleRunLoop(app(), 2);
  EXPECT_TRUE(posts("/sync/usermedication").empty());
  EXPECT_TRUE(posts(kTrackPath).empty());

  ASSERT_TRUE(openMedicationTab());
  const int64_t at = vantaline::currentTimeMilliseconds() - 3'600'000;
  vantaline::MedicationReading waiting;
  waiting.setMedicationId(twiceDaily().id());
  waiting.setConsumedTime(at);
  waiting.setOriginalConsumedTime(at);
  waiting.setReadingId(twiceDaily().id() + "_" + std::to_string(at));
  waiting.setStatus("consumed");
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE(vantaline::MedicationReading::save(waiting, **database));
  }
  auto medication = twiceDaily();
  medication.setUpdatedTimestamp(vantaline::currentTimeMilliseconds());
  medication.setSyncTimestamp(0);
  storeRecord(medication);
  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(tabs->tabItemView(0)));
  settleRunLoop(app(), 2);
  EXPECT_EQ(posts("/sync/usermedication").size(), 1u);
  EXPECT_EQ(trackRecords().size(), 1u);
}

// Three delivered reminders of the twice-daily medication, none answered (the evening one of the
// day before yesterday and both of yesterday's; today's still lie ahead): the tab's appearance
// shows the banner with the count and the missed text and clears the badge; the next appearance
// shows none (the count is "0" now) but records the banner's screen view again.
TEST_F(MedicationTabRoadTest, MissedRemindersShowTheBannerOnceAndTheBadgeIsCleared) {
  launchSignedIn(false);
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  const char* const weekdays[] = {"sunday",   "monday", "tuesday", "wednesday",
                                  "thursday", "friday", "saturday"};
  const int today = platform::Calendar::current().component(platform::Calendar::Component::weekday,
                                                            platform::Clock::now()) -
                    1;
  const std::pair<int, int64_t> missed[] = {
      {(today + 5) % 7, 20}, {(today + 6) % 7, 11}, {(today + 6) % 7, 20}};
  for (const auto& [day, hour] : missed) {
    platform::NotificationRequest reminder;
    reminder.identifier = *vantaline::MedicationManager::notificationIdentifier(
        twiceDaily().id(), weekdays[day], hour, 0);
    platform::UserNotificationCenter::current().deliver(reminder);
  }
  platform::UserDefaults::standard()->setBool(true, "showMedicationNotificationBadge");
  tabs->refreshMedicationBadge(false);
  settleRunLoop(app(), 1);
  ASSERT_EQ(tabs->medicationBadgesCount, std::optional<std::string>("3"));

  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  auto banner = std::dynamic_pointer_cast<vantaline::InsightNotificationSectionView>(
      screen->notificationBannerView);
  ASSERT_TRUE(banner) << "the banner shows";
  EXPECT_EQ(banner->titleLabel->text(), localized("medication_reminder_banner_title"));
  EXPECT_NE(banner->descriptionLabel->text().find("3 " + localized("medication_missed_label")),
            std::string::npos);
  EXPECT_EQ(screen->notificationBannerViewType, vantaline::BannerViewType::reminderView);
  EXPECT_FALSE(tabs->medicationBadgesCount);
  auto index = tabs->tabIndex("MedicationViewController");
  ASSERT_TRUE(index);
  EXPECT_FALSE(tabs->viewControllers()[*index]->tabBarItem().badgeValue);
  EXPECT_TRUE(platform::UserNotificationCenter::current().deliveredNotifications().empty());
  EXPECT_EQ(eventsNamed("MEDICATION_REMINDER_NOTIFICATION_BANNER"), 1u);
  EXPECT_TRUE(platform::ui::snapshot(gallery("ReminderBanner")));

  ASSERT_TRUE(app().tap(tabs->tabItemView(0)));
  settleRunLoop(app(), 1);
  EXPECT_FALSE(screen->notificationBannerView) << "leaving hides the banner";
  ASSERT_EQ(openMedicationTab(), screen);
  EXPECT_FALSE(screen->notificationBannerView);
  EXPECT_EQ(eventsNamed("MEDICATION_REMINDER_NOTIFICATION_BANNER"), 2u);

  // One missed reminder is told in the singular.
  screen->showReminderBanner("1");
  app().settle();
  banner = std::dynamic_pointer_cast<vantaline::InsightNotificationSectionView>(
      screen->notificationBannerView);
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->descriptionLabel->text(), "1 missed reminder");
}

// A reminder that rings while the medication tab is shown is the user's to see there: the tab
// under their eyes gets no badge, the app icon none, and the rung reminder leaves the list.
TEST_F(MedicationTabRoadTest, AReminderRingingOnTheShownMedicationTabLeavesNoBadge) {
  launchSignedIn(false);
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  ASSERT_TRUE(openMedicationTab());
  auto index = tabs->tabIndex("MedicationViewController");
  ASSERT_TRUE(index);
  ASSERT_EQ(tabs->selectedIndex(), *index);

  platform::NotificationRequest reminder;
  reminder.identifier = "reminder_" + twiceDaily().id() + "_11_0";
  auto& center = platform::UserNotificationCenter::current();
  center.present(center.deliver(reminder));
  settleRunLoop(app(), 2);
  EXPECT_EQ(tabs->selectedIndex(), *index);
  EXPECT_EQ(tabs->viewControllers()[*index]->tabBarItem().badgeValue, std::nullopt);
  EXPECT_EQ(tabs->medicationBadgesCount, std::nullopt);
  EXPECT_EQ(platform::ui::Application::shared().applicationIconBadgeNumber(), 0);
  EXPECT_TRUE(center.deliveredNotifications().empty());
}

// In the tab bar that shows every entry as a tab (Japan's), the medication notification's extra
// count ends when the user looks at the medication tab: a reminder opened from the background
// takes the user there, and after another look the next reminder that rings counts as one.
TEST_F(MedicationTabRoadTest, AfterTheMedicationTabWasSeenTheNextReminderCountsAsOne) {
  country = "JP";
  launchSignedIn(false);
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->disableTabIndex, -1) << "every entry is a tab";
  auto index = tabs->tabIndex("MedicationViewController");
  ASSERT_TRUE(index);
  auto& application = platform::ui::Application::shared();
  auto& center = platform::UserNotificationCenter::current();
  platform::NotificationRequest opened;
  opened.identifier = "reminder_" + twiceDaily().id() + "_11_0";
  application.resignActive();
  EXPECT_EQ(center.open(center.deliver(opened)), 1);
  application.becomeActive();
  settleRunLoop(app(), 2);
  ASSERT_EQ(tabs->selectedIndex(), *index) << "the reminder opened the medication tab";

  ASSERT_TRUE(app().tap(tabs->tabItemView(0)));
  settleRunLoop(app(), 1);
  ASSERT_TRUE(openMedicationTab());
  ASSERT_TRUE(app().tap(tabs->tabItemView(0)));
  settleRunLoop(app(), 1);

  platform::NotificationRequest rung;
  rung.identifier = "reminder_" + twiceDaily().id() + "_20_0";
  center.present(center.deliver(rung));
  settleRunLoop(app(), 2);
  EXPECT_EQ(tabs->viewControllers()[*index]->tabBarItem().badgeValue,
            std::optional<std::string>("1"));
  EXPECT_EQ(tabs->medicationBadgesCount, std::optional<std::string>("1"));
  EXPECT_EQ(application.applicationIconBadgeNumber(), 1);
}

// The saved confirmations: an edit tells its changes were saved, an add or a continued medication
// that it was saved; only the one after a save through the search has a tag, and its OK reloads
// my day 0.2 s later.
TEST_F(MedicationTabRoadTest, TheSavedConfirmationsTellTheSaveAndOnlyTheSearchOnesOkReloadsMyDay) {
  launchSignedIn(false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  struct Case {
    vantaline::AddMedicationViewType viewType;
    const char* message;
  };
  for (const Case& c :
       {Case{vantaline::AddMedicationViewType::editMedication, "medication_changes_save_message"},
        Case{vantaline::AddMedicationViewType::addMedication, "medication_saved_message"},
        Case{vantaline::AddMedicationViewType::continueMedication, "medication_saved_message"}}) {
    screen->didSaveMedication(c.viewType);
    settleRunLoop(app(), 1);
    auto alert = alertShown();
    ASSERT_TRUE(alert) << c.message;
    EXPECT_EQ(alert->messageLabel->text(), localized(c.message));
    EXPECT_EQ(alert->tag(), 0);
    ASSERT_TRUE(app().tap(alert->positiveButton));
    settleRunLoop(app(), 1);
  }

  ASSERT_EQ(screen->allDayView->viewModel.medicineList.size(), 2u);
  screen->medicationListDidChange();
  settleRunLoop(app(), 1);
  auto alert = alertShown();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->messageLabel->text(), localized("medication_saved_message"));
  EXPECT_EQ(alert->tag(), 102);
  // A second schedule stored meanwhile: my day shows it only after the delayed reload.
  auto second = twiceDaily();
  second.setId(second.id() + "_2");
  second.setMedicineName("Metformin");
  storeRecord(second);
  ASSERT_TRUE(app().tap(alert->positiveButton));
  app().advance(0.19);
  EXPECT_EQ(screen->allDayView->viewModel.medicineList.size(), 2u);
  settleRunLoop(app(), 1);
  EXPECT_EQ(screen->allDayView->viewModel.medicineList.size(), 4u);
}

// However often the tab appeared, one announced pairing from a card's pairing flow sends one
// assignment, with the uuid as stored (lower case); without a card chosen the cap is only stored.
TEST_F(MedicationTabRoadTest, OnePairingSendsOneAssignmentHoweverOftenTheTabAppeared) {
  launchSignedIn(false);
  auto tabs = vantaline::dashboardTabBarRoot();
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(tabs->tabItemView(0)));
  settleRunLoop(app(), 1);
  ASSERT_EQ(openMedicationTab(), screen);
  const Dictionary announced{
      {"deviceLocalName", Value("SmartCap-1-0A1B2C")},
      {"uuid", Value("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9")},
      {"deviceSerialID", Value("CW1-0A1B2C")},
      {"deviceModel", Value("CW1")},
      {"modelName", Value("Capwell One")},
      {"name", Value("Smart cap")},
      {"connectedStatus", Value(int64_t{1})},
  };
  auto post = [&] {
    standIn_->clearJournal();
    platform::NotificationCenter::defaultCenter().post(
        vantaline::notificationname::capwellDevicePaired(), Value(), Value(announced));
    settleRunLoop(app(), 2);
  };
  post();
  EXPECT_TRUE(posts("/sync/usermedication").empty()) << "no card chosen";
  EXPECT_FALSE(alertShown());
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    EXPECT_TRUE(vantaline::SmartCapDevice::cap("smartcap-1-0a1b2c", **database));
  }

  // The card's pair chooses it and opens the pairing flow, which announces the cap.
  ASSERT_TRUE(app().tap(screen->segment->buttons[1]));
  settleRunLoop(app(), 1);
  auto card = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(
      screen->myMedicationsView->tableView->cellForRow({0, 0}));
  ASSERT_TRUE(card);
  card->pairCapButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  settleRunLoop(app(), 1);
  ASSERT_TRUE(tabs->presentedViewController()) << "the pairing flow";
  post();
  auto sent = posts("/sync/usermedication");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].body.find("0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9"), std::string::npos);
  EXPECT_NE(sent[0].body.find("\"medicineId\":\"" + twiceDaily().medicineID() + "\""),
            std::string::npos);
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    (*database)->refresh();
    auto stored = (*database)->object<vantaline::UserMedication>(Value(twiceDaily().id()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->smartCapId(), "0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9")
        << "the answer's medication keeps its cap";
  }
  post();
  EXPECT_TRUE(posts("/sync/usermedication").empty()) << "one pairing, one assignment";
}

// On a tablet the segments keep to the centred two thirds: 126.72 points each side upright,
// 168.96 turned to its 1024-point width.
TEST_F(MedicationTabTabletRoadTest, TheSegmentsKeepToTheCentredTwoThirds) {
  launchSignedIn(false);
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  struct Case {
    platform::ui::InterfaceOrientation orientation;
    double margin;
  };
  for (const Case& c : {Case{platform::ui::InterfaceOrientation::portrait, 126.72},
                        Case{platform::ui::InterfaceOrientation::landscapeLeft, 168.96}}) {
    app().rotate(c.orientation);
    settleRunLoop(app(), 1);
    ASSERT_EQ(screen->spaceConstraints.size(), 2u);
    for (const auto& constraint : screen->spaceConstraints)
      EXPECT_NEAR(constraint->constant(), c.margin, 1e-9);
    EXPECT_NEAR(screen->segment->frame().origin.x, c.margin, 1e-9);
  }
}

// Under a tab bar other than the dashboard's the tab offers no banner and leaves the stored count
// and the badge alone.
TEST(MedicationTabUnderAnotherTabBarTest, ShowsNoBannerAndKeepsTheCount) {
  platform::ui::AppHarness app("phone");
  vantaline::registerAppClasses();
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(Value("5"), vantaline::MedicationViewController::kNotificationCountKey);
  auto screen = platform::ui::Storyboard::named("Medication")
                    ->instantiate<vantaline::MedicationViewController>("MedicationViewController");
  ASSERT_TRUE(screen);
  auto tabs = std::make_shared<platform::ui::TabBarController>();
  tabs->setViewControllers({vantaline::BaseNavigationController::make(screen)}, false);
  app.show(tabs);
  settleRunLoop(app, 1);
  ASSERT_TRUE(screen->isViewLoaded());
  EXPECT_FALSE(screen->notificationBannerView);
  EXPECT_EQ(defaults->stringForKey(vantaline::MedicationViewController::kNotificationCountKey),
            std::optional<std::string>("5"));
}

}  // namespace medicationroad
}  // namespace apptest

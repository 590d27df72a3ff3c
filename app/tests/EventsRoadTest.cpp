// The events screen in the app as `vantaline` starts it (the composition root, the app delegate
// and its window, the web-service stand-in on loopback, the simulated radio and the virtual clock;
// no app service installed here). The stand-in holds four device events of the user, three today
// and one yesterday, which the start downloads; the screen is opened from the profile grid's
// "Events": two days, newest first; a deletion reaches the cloud as deleteFlag 1, and deleting the
// last event leaves the empty state. Pictures go to build/app/gallery/Events-*.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/EventsViewController.h"
#include "account/ProfileEventsListTableViewCell.h"
#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/Record.h"
#include "data/RecordVitalDataModel.h"
#include "data/TransferredModels.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TextView.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"

namespace apptest::eventsroad {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::EventsViewController;
using vantaline::localized;

constexpr const char* kUser = "events.road@example.org";
constexpr const char* kRecordPath = "/v2/sync/record";

class EventsRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace("phone");
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    // Wednesday 18 March 2026, six in the evening.
    const platform::Calendar calendar = platform::Calendar::current();
    const platform::Date noon(1'773'835'200.0);
    platform::Clock::source().asVirtualClock()->setWallTime(
        calendar.dateBySettingHour(18, 0, 0, calendar.startOfDay(noon)).value_or(noon));
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
    platform::TimeZone::setDefault(std::nullopt);
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // Today (or `daysBack` days before) at the hour, in milliseconds.
  static int64_t at(int hour, int daysBack = 0) {
    const platform::Calendar calendar = platform::Calendar::current();
    const platform::Date today = calendar.startOfDay(platform::Clock::now());
    const platform::Date day =
        *calendar.dateByAdding(platform::Calendar::Component::day, -daysBack, today);
    return vantaline::milliseconds(*calendar.dateBySettingHour(hour, 0, 0, day));
  }
  static Dictionary cloudEvent(int64_t start, const std::string& note) {
    const platform::Date when = platform::Date::fromMilliseconds(start);
    return Dictionary{
        {"measurementDateFrom", Value(start)},
        {"transferDate", Value(start)},
        {"deviceLocalName", Value("bpm-watch_0001")},
        {"deviceModel", Value("KV-592")},
        {"notes", Value(note)},
        {"deleteFlag", Value(int64_t{0})},
        {"timeZone", Value(std::to_string(platform::TimeZone::current().secondsFromGMT(when)))},
        {"createdDate", Value(start)}};
  }
  static size_t storedEvents() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    if (!database)
      return 0;
    (*database)->refresh();
    return (*database)->objects<vantaline::Record>().count();
  }

  // A signed-in cloud user whose events (four unless given) lie at the stand-in only; the app
  // started.
  void launch(std::vector<Dictionary> events = {}) {
    signInAtStandIn(*standIn_, kUser, "Road#Pass-14");
    markUserSignedIn(kUser);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    if (events.empty())
      events = {cloudEvent(at(9), "Before breakfast"), cloudEvent(at(13), ""),
                cloudEvent(at(17), "After the walk"), cloudEvent(at(20, 1), "")};
    standIn_->storeRecords(kUser, kRecordPath, events);
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    ASSERT_EQ(storedEvents(), 0u) << "the events lie at the stand-in only";
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app(), 10);
  }

  // The profile tab, then its "Events" option.
  std::shared_ptr<EventsViewController> openEvents() {
    if (!tapProfileOption(app(), "EventsViewController"))
      return nullptr;
    auto stack = selectedTabStack();
    auto top = stack ? stack->topViewController() : nullptr;
    auto screen = std::dynamic_pointer_cast<EventsViewController>(top);
    const platform::ui::ViewController* shown = top.get();
    EXPECT_TRUE(screen) << "the events screen, not " << (shown ? typeid(*shown).name() : "none");
    return screen;
  }

  std::shared_ptr<vantaline::ProfileEventsListTableViewCell> row(EventsViewController& screen,
                                                                 platform::ui::IndexPath path) {
    screen.eventsTableView->scrollToRow(path, platform::ui::TableViewScrollPosition::middle, false);
    app().settle();
    return std::dynamic_pointer_cast<vantaline::ProfileEventsListTableViewCell>(
        screen.eventsTableView->cellForRow(path));
  }

  // Swipes the row open, taps its delete button and answers the confirmation.
  void deleteRow(EventsViewController& screen, platform::ui::IndexPath path) {
    auto cell = row(screen, path);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app().swipe(cell, platform::ui::SwipeDirection::rightToLeft));
    ASSERT_EQ(cell->rightButtons().size(), 1u);
    ASSERT_TRUE(app().tap(cell->rightButtons().front()));
    ASSERT_EQ(alertMessage(), localized("event_delete_confirm_message"));
    ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes"), 5));
  }

  std::vector<Dictionary> uploadedRecords() const {
    std::vector<Dictionary> sent;
    for (const auto& entry : standIn_->journal()) {
      if (entry.method != "POST" || entry.path != kRecordPath)
        continue;
      auto body = platform::Json::parse(entry.body);
      const Dictionary* values = body ? body->asDictionary() : nullptr;
      const platform::Array* list = values ? values->get("measurements").asArray() : nullptr;
      for (const Value& record : list ? *list : platform::Array())
        if (const Dictionary* fields = record.asDictionary())
          sent.push_back(*fields);
    }
    return sent;
  }

  void picture(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / ("Events-" + name)));
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

TEST_F(EventsRoadTest, DownloadedEventsShowByDayAndADeletionReachesTheCloud) {
  launch();
  ASSERT_EQ(storedEvents(), 4u) << "the start downloads the events";
  auto screen = openEvents();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->eventsTableView->isHidden()) << "nothing shows before the load";
  EXPECT_TRUE(screen->noEventsView->isHidden());
  settleRunLoop(app(), 1);
  ASSERT_FALSE(screen->eventsTableView->isHidden());
  EXPECT_FALSE(screen->eventsInfoLabel->isHidden());
  EXPECT_TRUE(screen->noEventsView->isHidden());
  EXPECT_EQ(screen->title(), localized("def_events"));
  ASSERT_EQ(screen->eventsTableView->numberOfSections(), 2);
  EXPECT_EQ(screen->eventsTableView->numberOfRowsInSection(0), 3);
  EXPECT_EQ(screen->eventsTableView->numberOfRowsInSection(1), 1);
  auto header = screen->eventsTableView->headerViewForSection(0);
  ASSERT_TRUE(header && !header->subviews().empty());
  auto headerLabel = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews().front());
  ASSERT_TRUE(headerLabel);
  EXPECT_EQ(headerLabel->text(), "Mar 18, 2026") << "today first";
  auto latest = row(*screen, {0, 0});
  ASSERT_TRUE(latest && latest->viewModel);
  EXPECT_EQ(latest->viewModel->notesText, "After the walk") << "the latest event of the day first";
  EXPECT_EQ(latest->noteValueLabel->text(), "After the walk");
  picture("List.png");
  // The day headings, the rows and the line above them share one left edge.
  auto left = [&](const platform::ui::View& v) {
    return v.convertRectTo(v.bounds(), screen->view().get()).minX();
  };
  EXPECT_DOUBLE_EQ(left(*latest->dateLabel), left(*headerLabel));
  EXPECT_DOUBLE_EQ(left(*screen->eventsInfoLabel), left(*headerLabel));
  // The profile lives behind "More": the bar shows "More" chosen, as Shop and Help do.
  auto tabs = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
      delegate_->window()->rootViewController());
  ASSERT_TRUE(tabs && tabs->moreMenuButtonView);
  EXPECT_EQ(tabs->moreMenuButtonView->backgroundColor(),
            vantaline::colorFromHexString("#0168B5", 1));

  standIn_->clearJournal();
  deleteRow(*screen, {1, 0});
  EXPECT_EQ(screen->eventsTableView->numberOfSections(), 1) << "yesterday's only event went";
  auto sent = uploadedRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].get("measurementDateFrom"), Value(at(20, 1)));
  EXPECT_EQ(sent[0].get("deleteFlag"), Value(int64_t{1}));
  EXPECT_EQ(standIn_->records(kUser, kRecordPath).size(), 4u);

  for (int left = 3; left > 0; --left)
    deleteRow(*screen, {0, 0});
  EXPECT_TRUE(screen->eventsTableView->isHidden());
  EXPECT_TRUE(screen->eventsInfoLabel->isHidden());
  EXPECT_FALSE(screen->noEventsView->isHidden());
  EXPECT_EQ(screen->noEventsDescriptionLabel->text(),
            localized("event_record_description_message"));
  EXPECT_TRUE(app().isShowingText(localized("event_record_description_message")));
  picture("Empty.png");
  EXPECT_EQ(storedEvents(), 4u) << "deleted events stay stored, marked deleted";
}

// A note of the pop-up's full hundred characters, a sentence or a single word, shows whole in its
// row, the note link under it, and the row grows to hold them.
TEST_F(EventsRoadTest, AHundredCharacterNoteShowsWholeAndItsRowGrowsWithIt) {
  const std::string sentence =
      "Felt dizzy after climbing the stairs, sat down for ten minutes and measured again after "
      "a rest, fine";
  const std::string word(100, 'w');
  ASSERT_EQ(sentence.size(), 100u);
  launch({cloudEvent(at(9), sentence), cloudEvent(at(13), word), cloudEvent(at(17), "")});
  auto screen = openEvents();
  ASSERT_TRUE(screen);
  settleRunLoop(app(), 1);
  ASSERT_EQ(screen->eventsTableView->numberOfRowsInSection(0), 3);
  // Newest first: the event without a note, the word, the sentence.
  for (const auto& [rowIndex, note] :
       std::vector<std::pair<int, std::string>>{{1, word}, {2, sentence}}) {
    SCOPED_TRACE(note.substr(0, 12));
    auto cell = row(*screen, {0, rowIndex});
    ASSERT_TRUE(cell);
    const auto& label = *cell->noteValueLabel;
    EXPECT_EQ(label.text(), note);
    EXPECT_FALSE(label.textIsCut()) << "the whole note shows";
    const auto inCell = [&](const platform::ui::View& v) {
      return v.convertRectTo(v.bounds(), cell.get());
    };
    EXPECT_GT(inCell(label).height(), 20) << "more than one line";
    EXPECT_LE(inCell(label).maxY(), inCell(*cell->addNoteButton).minY())
        << "the note link stands under the note";
    EXPECT_LE(inCell(*cell->addNoteButton).maxY(), cell->bounds().height())
        << "the link is inside its row";
  }
  auto plain = row(*screen, {0, 0});
  ASSERT_TRUE(plain);
  EXPECT_DOUBLE_EQ(plain->bounds().height(), 64) << "a row without a note keeps its height";
  row(*screen, {0, 1});
  picture("LongNotes.png");
}

// At eight in the evening in Tokyo the UTC day is still today while tomorrow morning has not
// come: an event a device dated tomorrow morning stays off the list, today's evening event shows.
TEST_F(EventsRoadTest, InTokyoAtEightInTheEveningAnEventDatedTomorrowIsNotListed) {
  platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date noon(1'773'835'200.0);
  platform::Clock::source().asVirtualClock()->setWallTime(
      calendar.dateBySettingHour(20, 0, 0, calendar.startOfDay(noon)).value_or(noon));
  launch({cloudEvent(at(21, 1), "Yesterday evening"), cloudEvent(at(19), "This evening"),
          cloudEvent(at(10, -1), "Tomorrow morning")});
  auto screen = openEvents();
  ASSERT_TRUE(screen);
  settleRunLoop(app(), 1);
  ASSERT_EQ(screen->eventsTableView->numberOfSections(), 2);
  std::vector<std::string> shown;
  for (int section = 0; section < 2; ++section)
    for (int r = 0; r < screen->eventsTableView->numberOfRowsInSection(section); ++r)
      if (auto cell = row(*screen, {section, r}))
        shown.push_back(cell->noteValueLabel->text());
  EXPECT_EQ(shown, (std::vector<std::string>{"This evening", "Yesterday evening"}));
  auto header = screen->eventsTableView->headerViewForSection(0);
  ASSERT_TRUE(header && !header->subviews().empty());
  auto headerLabel = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews().front());
  ASSERT_TRUE(headerLabel);
  EXPECT_EQ(headerLabel->text(), "Mar 18, 2026");
}

// An event noted in Tokyo at eight in the morning of 18 March, seen in New York that evening: its
// row shows the time it had where it happened, under the day it had there.
TEST_F(EventsRoadTest, AnEventFromAnotherZoneShowsUnderTheDayOfItsOwnTime) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date noon(1'773'835'200.0);
  platform::Clock::source().asVirtualClock()->setWallTime(
      calendar.dateBySettingHour(18, 0, 0, calendar.startOfDay(noon)).value_or(noon));
  const int64_t tokyoMorning = (1'773'835'200 - 13 * 3600) * int64_t{1000};  // 23:00 GMT, 17th
  Dictionary fromTokyo = cloudEvent(tokyoMorning, "Noted in Tokyo");
  fromTokyo.set("timeZone", Value("32400"));
  launch({fromTokyo, cloudEvent(at(9), "Noted here")});
  auto screen = openEvents();
  ASSERT_TRUE(screen);
  settleRunLoop(app(), 1);
  ASSERT_EQ(screen->eventsTableView->numberOfSections(), 1) << "both happened on the 18th";
  ASSERT_EQ(screen->eventsTableView->numberOfRowsInSection(0), 2);
  auto header = screen->eventsTableView->headerViewForSection(0);
  ASSERT_TRUE(header && !header->subviews().empty());
  auto headerLabel = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews().front());
  ASSERT_TRUE(headerLabel);
  EXPECT_EQ(headerLabel->text(), "Mar 18, 2026");
  std::vector<std::pair<std::string, std::string>> rows;
  for (int r = 0; r < 2; ++r)
    if (auto cell = row(*screen, {0, r}))
      rows.emplace_back(cell->noteValueLabel->text(), cell->dateLabel->text());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].first, "Noted here") << "9:00 in New York came after 8:00 in Tokyo";
  EXPECT_EQ(rows[1].first, "Noted in Tokyo");
  EXPECT_NE(rows[1].second.find("8:00"), std::string::npos) << rows[1].second;
}

// In New York after the clocks went forward, a device hands over an event it recorded at eight in
// the morning of 5 March, while standard time still held. The event keeps the offset of its own
// moment: the events screen shows it at 8:00 under its day, and its upload carries that offset.
TEST_F(EventsRoadTest, AnEventTransferredAfterTheClocksWentForwardKeepsItsOwnTime) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date noon(1'773'835'200.0);
  platform::Clock::source().asVirtualClock()->setWallTime(
      calendar.dateBySettingHour(18, 0, 0, calendar.startOfDay(noon)).value_or(noon));
  launch({cloudEvent(at(9), "Noted here")});
  standIn_->clearJournal();
  constexpr int64_t kEightEst = 1'772'715'600'000;  // 2026-03-05 13:00 GMT

  vantaline::RecordVitalDataModel event;
  event.startDate = "20260305080000";
  event.sequenceNo = 7;
  event.userId = 1;
  const Dictionary deviceInfo{{"VELMODeviceInformationLocalNameKey", Value("Capwell_00000500A1")},
                              {"VELMODeviceInformationSerialIdKey", Value("CAP-0007")},
                              {"VELMODeviceInformationDisplayNameKey", Value("Capwell")}};
  std::optional<bool> brought;
  vantaline::VitalDataManager::shared().saveTransferredData(
      Dictionary{{vantaline::VELMOVitalDataRecordKey,
                  vantaline::transferredList(std::vector<vantaline::RecordVitalDataModel>{event})}},
      deviceInfo, false, [&](platform::Result<bool> answer) { brought = answer.value_or(false); });
  settleRunLoop(app(), 5);
  ASSERT_EQ(brought, std::optional<bool>(true));

  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  auto stored = vantaline::Record::find(kEightEst, *database);
  ASSERT_TRUE(stored) << "the event is stored at its moment";
  EXPECT_EQ(stored->timeZone(), "-18000");
  EXPECT_EQ(stored->measurementLocalDate(), kEightEst - 18'000'000);
  EXPECT_EQ(stored->deviceLocalName(), "capwell_00000500a1");

  auto screen = openEvents();
  ASSERT_TRUE(screen);
  settleRunLoop(app(), 1);
  ASSERT_EQ(screen->eventsTableView->numberOfSections(), 2);
  auto cell = row(*screen, {1, 0});
  ASSERT_TRUE(cell);
  auto header = screen->eventsTableView->headerViewForSection(1);
  ASSERT_TRUE(header && !header->subviews().empty());
  auto headerLabel = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews().front());
  ASSERT_TRUE(headerLabel);
  EXPECT_EQ(headerLabel->text(), "Mar 05, 2026");
  EXPECT_NE(cell->dateLabel->text().find("8:00"), std::string::npos) << cell->dateLabel->text();

  // The upload after the transfer carries the event with its own offset.
  vantaline::VitalDataManager::shared().syncPendingData();
  settleRunLoop(app(), 10);
  const auto sent = uploadedRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].get("measurementDateFrom").longLongValue(), kEightEst);
  EXPECT_EQ(sent[0].get("timeZone"), Value("-18000"));
}

// Each day of the events list is headed by its date in the app's language, a day of one digit as
// every other: the heading shows the date the history screens write for that day.
TEST_F(EventsRoadTest, EveryDayHeadingNamesItsDateInTheAppLanguage) {
  launch({cloudEvent(at(9), "On the 18th"), cloudEvent(at(9, 13), "On the 5th")});
  struct Case {
    const char* language;
    const char* eighteenth;
    const char* fifth;
  };
  const Case cases[] = {{"en-US", "Mar 18, 2026", "Mar 05, 2026"},
                        {"de-DE", "18. März 2026", "05. März 2026"},
                        {"ja", "2026年3月18日", "2026年3月05日"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    platform::UserDefaults::standard()->setObject(Value(c.language),
                                                  vantaline::appLanguageDefaultsKey);
    auto screen = openEvents();
    ASSERT_TRUE(screen);
    settleRunLoop(app(), 1);
    ASSERT_EQ(screen->eventsTableView->numberOfSections(), 2);
    std::vector<std::string> headings;
    for (int section = 0; section < 2; ++section) {
      ASSERT_TRUE(row(*screen, {section, 0}));
      auto header = screen->eventsTableView->headerViewForSection(section);
      ASSERT_TRUE(header && !header->subviews().empty());
      auto label = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews().front());
      ASSERT_TRUE(label);
      headings.push_back(label->text());
    }
    EXPECT_EQ(headings, (std::vector<std::string>{c.eighteenth, c.fifth}));
    picture(std::string("Headings-") + c.language + ".png");
    auto stack = selectedTabStack();
    ASSERT_TRUE(stack);
    stack->popViewController(false);
    app().settle();
  }
}

// An event handed over in New York is handed over again after a flight to Tokyo, by the device's
// next transfer and by a transfer of everything it holds: the device's clock names the same wall
// time, which Tokyo reads as another moment. The event stays one event: one row, one record, one
// upload. An event of another device at the same time is an event of its own.
TEST_F(EventsRoadTest, AnEventHandedOverAgainAfterAFlightStaysOneEvent) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date noon(1'773'835'200.0);
  platform::Clock::source().asVirtualClock()->setWallTime(
      calendar.dateBySettingHour(18, 0, 0, calendar.startOfDay(noon)).value_or(noon));
  launch({cloudEvent(at(9, 3), "Noted before")});
  vantaline::RecordVitalDataModel event;
  event.startDate = "20260318080000";
  event.sequenceNo = 3;
  event.userId = 1;
  const auto transfer = [&](const std::string& localName, bool readAll) {
    const Dictionary deviceInfo{{"VELMODeviceInformationLocalNameKey", Value(localName)},
                                {"VELMODeviceInformationDisplayNameKey", Value("Capwell")}};
    std::optional<bool> brought;
    vantaline::VitalDataManager::shared().saveTransferredData(
        Dictionary{
            {vantaline::VELMOVitalDataRecordKey,
             vantaline::transferredList(std::vector<vantaline::RecordVitalDataModel>{event})}},
        deviceInfo, readAll, [&](platform::Result<bool> answer) { brought = answer.has_value(); });
    settleRunLoop(app(), 10);
    EXPECT_EQ(brought, std::optional<bool>(true));
  };
  transfer("Capwell_00000500A1", false);
  ASSERT_EQ(storedEvents(), 2u);

  platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
  transfer("Capwell_00000500A1", false);
  transfer("Capwell_00000500A1", true);
  EXPECT_EQ(storedEvents(), 2u) << "the event is stored once";
  {
    auto screen = openEvents();
    ASSERT_TRUE(screen);
    settleRunLoop(app(), 1);
    int rows = 0;
    for (int section = 0; section < screen->eventsTableView->numberOfSections(); ++section)
      rows += screen->eventsTableView->numberOfRowsInSection(section);
    EXPECT_EQ(rows, 2);
    auto stack = selectedTabStack();
    ASSERT_TRUE(stack);
    stack->popViewController(false);
    app().settle();
  }
  vantaline::VitalDataManager::shared().syncPendingData();
  settleRunLoop(app(), 10);
  EXPECT_EQ(standIn_->records(kUser, kRecordPath).size(), 2u) << "the cloud holds it once";

  // The same time on another device.
  transfer("Capwell_00000500B2", false);
  EXPECT_EQ(storedEvents(), 3u);
}

// The event is deleted on another phone while this phone shows the list: the download marks it
// deleted here, and a note then added to its row stays on the deleted event. Neither the phone nor
// the cloud gets the event back.
TEST_F(EventsRoadTest, ANoteAddedToAnEventDeletedOnAnotherPhoneLeavesItDeleted) {
  launch({cloudEvent(at(9), "Before breakfast"), cloudEvent(at(13), "")});
  auto screen = openEvents();
  ASSERT_TRUE(screen);
  settleRunLoop(app(), 1);
  ASSERT_EQ(screen->eventsTableView->numberOfRowsInSection(0), 2);
  auto cell = row(*screen, {0, 0});
  ASSERT_TRUE(cell && cell->viewModel);
  ASSERT_EQ(cell->viewModel->record->startDate(), at(13));

  // The other phone deletes the 13:00 event; this phone's next download brings the deletion.
  Dictionary deleted = cloudEvent(at(13), "");
  deleted.set("deleteFlag", Value(int64_t{1}));
  standIn_->storeRecords(kUser, kRecordPath, {cloudEvent(at(9), "Before breakfast"), deleted});
  vantaline::SynchronizationManager::shared().syncVitalData({vantaline::VitalDataCategory::record},
                                                            vantaline::HTTPMethod::get);
  settleRunLoop(app(), 5);
  auto stored = [&] {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    (*database)->refresh();
    return vantaline::Record::find(at(13), **database);
  };
  ASSERT_TRUE(stored());
  ASSERT_EQ(stored()->deleteFlag(), 1) << "the deletion was downloaded";

  standIn_->clearJournal();
  auto popup = cell->addNoteButtonAction();
  ASSERT_TRUE(popup);
  popup->notesTextView->setText("Felt dizzy");
  ASSERT_TRUE(app().tap(popup->positiveButton));
  settleRunLoop(app(), 5);
  auto noted = stored();
  ASSERT_TRUE(noted);
  EXPECT_EQ(noted->notes(), "Felt dizzy");
  EXPECT_EQ(noted->deleteFlag(), 1) << "the event stays deleted";
  const auto sent = uploadedRecords();
  ASSERT_EQ(sent.size(), 1u) << "the note is uploaded";
  EXPECT_EQ(sent[0].get("measurementDateFrom"), Value(at(13)));
  EXPECT_EQ(sent[0].get("notes"), Value("Felt dizzy"));
  EXPECT_EQ(sent[0].get("deleteFlag"), Value(int64_t{1})) << "the cloud keeps it deleted";
  const auto atCloud = standIn_->records(kUser, kRecordPath);
  const auto event = std::find_if(atCloud.begin(), atCloud.end(), [&](const Dictionary& r) {
    return r.get("measurementDateFrom") == Value(at(13));
  });
  ASSERT_NE(event, atCloud.end());
  EXPECT_EQ(event->get("deleteFlag"), Value(int64_t{1}));
  EXPECT_EQ(event->get("notes"), Value("Felt dizzy"));
}
}  // namespace
}  // namespace apptest::eventsroad

// The events screen on stored event records: which records are listed, the day sections (newest
// day first, newest event first, events without a start time in none), the empty state, a
// refused deletion, an emptied day, the headers of a phone and of a tablet by the way it is held,
// and a database that does not open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "DatabaseTestSupport.h"
#include "account/EventsViewController.h"
#include "account/ProfileEventsViewModel.h"
#include "base/Milliseconds.h"
#include "data/Record.h"
#include "platform/app/DeviceOrientation.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "ui/Localization.h"

namespace apptest::eventsscreentest {
namespace {

using vantaline::EventsViewController;
using vantaline::localized;
using vantaline::Record;

// Today (or `daysBack` days before, or after for a negative count) at the hour, in milliseconds.
int64_t at(int hour, int daysBack = 0) {
  // The day comes from calendar steps off today's midnight, not from subtracting spans of 24
  // hours, so a day shortened or lengthened by a clock change still gives the asked hour. Two
  // calls with the same arguments on one day give the same number, which lets a test look a record
  // up again by its time.
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date today = calendar.startOfDay(platform::Clock::now());
  // The count is negated because the calendar adds: at(9, 1) adds -1 and lands on yesterday at
  // 9:00, at(10, -1) adds 1 and lands on tomorrow at 10:00.
  const platform::Date day =
      *calendar.dateByAdding(platform::Calendar::Component::day, -daysBack, today);
  return vantaline::milliseconds(*calendar.dateBySettingHour(hour, 0, 0, day));
}

// One time fills both the start date and the local measurement date. A start of 0 makes an event
// without a start time, and a delete flag of 1 one that counts as deleted.
Record event(int64_t start, const std::string& note, int64_t deleteFlag = 0) {
  Record record;
  record.setStartDate(start);
  record.setMeasurementLocalDate(start);
  record.setNotes(note);
  record.setDeleteFlag(deleteFlag);
  return record;
}

class EventsScreenTest : public AnalyticsAppTest {
 protected:
  // The classes and record types are registered before a test stores a record or asks the
  // storyboard for the screen.
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    vantaline::registerApplicationClassesAndRecords();
    signIn("events.screen@example.org");
    optIn();
  }
  // The message presenter and the orientation sensor are shared by the whole process, so a pop-up
  // left open or a tablet left in landscape would otherwise reach the next test.
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::DeviceOrientationSensor::setOrientation(platform::DeviceOrientation::unknown);
    AnalyticsAppTest::TearDown();
  }
  // The list is taken by value, so storing works on this method's own copies. An empty list stores
  // nothing.
  void storeEvents(std::vector<Record> records) {
    for (Record& record : records)
      store(record);
  }
  // The screen from its storyboard in a navigation stack, after its load.
  std::shared_ptr<EventsViewController> open() {
    auto screen = platform::ui::Storyboard::named("Profile")->instantiate<EventsViewController>(
        "EventsViewController");
    EXPECT_TRUE(screen);
    // A method that returns a value cannot use ASSERT, so a failed load is recorded above and
    // handed on as null; each caller asserts on the result before using it.
    if (!screen)
      return nullptr;
    app().show(platform::ui::NavigationController::create(screen));
    // The screen loads its events only after a delay. The extra 0.1 seconds carries the test clock
    // past that moment, so callers get a screen that has already filled its table.
    app().advance(EventsViewController::kLoadDelay + 0.1);
    return screen;
  }
  // Gives one string per section, with the notes of its rows joined by commas: two events today
  // and one yesterday give {"a,b", "c"}. The counts come from the table and the notes from the
  // view model, so a comparison covers both at once. No sections give an empty list.
  static std::vector<std::string> notesBySection(EventsViewController& screen) {
    std::vector<std::string> out;
    auto& table = *screen.eventsTableView;
    for (int section = 0; section < table.numberOfSections(); ++section) {
      std::string line;
      for (int row = 0; row < table.numberOfRowsInSection(section); ++row)
        line += (row ? "," : "") + screen.eventViewModel->cellViewModel({section, row})->notesText;
      out.push_back(line);
    }
    return out;
  }
  // The placeholder and the list exclude each other: the one is visible exactly when the table and
  // its info label are both hidden.
  static void expectEmptyState(EventsViewController& screen) {
    EXPECT_FALSE(screen.noEventsView->isHidden());
    EXPECT_TRUE(screen.eventsTableView->isHidden());
    EXPECT_TRUE(screen.eventsInfoLabel->isHidden());
    EXPECT_EQ(screen.noEventsDescriptionLabel->text(),
              localized("event_record_description_message"));
  }
};

TEST_F(EventsScreenTest, ListsTheShownRecordsByDayNewestFirst) {
  // Stored out of order: the query sorts by the local date.
  storeEvents({event(at(9, 1), "yesterday"), event(at(13), "midday"), event(at(9), "morning"),
               event(at(17), "evening"), event(0, "no start"), event(at(11), "deleted", 1),
               event(at(10, -1), "tomorrow")});
  auto screen = open();
  ASSERT_TRUE(screen && screen->eventViewModel);
  EXPECT_TRUE(screen->noEventsView->isHidden());
  EXPECT_FALSE(screen->eventsTableView->isHidden());
  EXPECT_EQ(screen->eventsInfoLabel->text(), localized("event_record_message"));
  // Deleted and future events are not read; the one without a start is read but in no section.
  EXPECT_EQ(screen->eventViewModel->profileEventsListViewModels().size(), 5u);
  // Seven records are stored and five read, of which four have a section: 17:00, 13:00 and 9:00
  // today, then 9:00 yesterday.
  EXPECT_EQ(notesBySection(*screen),
            (std::vector<std::string>{"evening,midday,morning", "yesterday"}));
  // A section is dated by the midnight that opens its day, not by the time of one of its events.
  const auto days = screen->eventViewModel->sectionDates();
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0], platform::Date::fromMilliseconds(at(0)));
  EXPECT_EQ(days[1], platform::Date::fromMilliseconds(at(0, 1)));
}

// At any count every shown event is listed, one section a day; scrolled to its end the list
// shows the oldest.
TEST_F(EventsScreenTest, EveryCountOfEventsIsListedAndTheEndShowsTheOldest) {
  // Kept outside the loop because the events add up from round to round: going from 11 to 21
  // stores only the ten that are lacking.
  int stored = 0;
  for (const int count : {1, 9, 10, 11, 21, 2000}) {
    SCOPED_TRACE(count);
    // The number grows with age. Event 0 is today at 9:00, event 1 today at 8:00, and event 3
    // falls on 9 - 1 = 8:00, 3 / 2 = 1 day back.
    for (; stored < count; ++stored)  // two a day, at 9:00 and 8:00, back from today
      storeEvents({event(at(9 - stored % 2, stored / 2), "event-" + std::to_string(stored))});
    auto screen = open();
    ASSERT_TRUE(screen && screen->eventViewModel);
    auto& table = *screen->eventsTableView;
    // Rounded up, since an odd count leaves the oldest day with a single event: 9 events make 5
    // sections.
    const int sections = (count + 1) / 2;
    ASSERT_EQ(table.numberOfSections(), sections);
    int rows = 0;
    for (int section = 0; section < sections; ++section)
      rows += table.numberOfRowsInSection(section);
    EXPECT_EQ(rows, count);
    EXPECT_EQ(screen->eventViewModel->cellViewModel({0, 0})->notesText, "event-0");
    // The index is 0 when the count is odd and the last day holds one event, and 1 when it holds
    // two.
    const int lastRow = table.numberOfRowsInSection(sections - 1) - 1;
    EXPECT_EQ(screen->eventViewModel->cellViewModel({sections - 1, lastRow})->notesText,
              "event-" + std::to_string(count - 1));
    const auto visible = scrollTableToItsEnd(app(), table);
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back().section, sections - 1);
    EXPECT_EQ(visible.back().row, lastRow);
  }
}

TEST_F(EventsScreenTest, WithoutSectionsTheEmptyStateShows) {
  struct Case {
    const char* name;
    std::vector<Record> records;
  };
  for (auto& c : std::vector<Case>{{"no records", {}},
                                   {"only events without a start", {event(0, "a")}},
                                   {"only deleted or future events",
                                    {event(at(8), "gone", 1), event(at(8, -2), "later")}}}) {
    SCOPED_TRACE(c.name);
    {
      // The cases share one database, so it is emptied first and each case sees its own records
      // only. The block also lets go of this handle before the next records are stored.
      auto database = platform::db::Database::open();
      ASSERT_TRUE(database);
      ASSERT_TRUE((*database)->write([&] { (*database)->remove((*database)->objects<Record>()); }));
    }
    storeEvents(c.records);
    auto screen = open();
    ASSERT_TRUE(screen);
    // In the second case a record is read but belongs to no day, so it is the lack of sections,
    // not of records, that brings up the empty state.
    EXPECT_EQ(screen->eventsTableView->numberOfSections(), 0);
    expectEmptyState(*screen);
  }
}

TEST_F(EventsScreenTest, DeletionAsksFirstAndAnEmptiedDayGoes) {
  storeEvents({event(at(8), "today"), event(at(8, 1), "yesterday")});
  auto screen = open();
  ASSERT_TRUE(screen);
  // Leaves the confirmation open, so the caller has to answer it before the next deletion. An
  // ASSERT that fails in here ends only the lambda, not the test.
  auto tapDelete = [&](platform::ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<platform::ui::SwipeTableViewCell>(
        screen->eventsTableView->cellForRow(path));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app().swipe(cell, platform::ui::SwipeDirection::rightToLeft));
    ASSERT_TRUE(app().tap(cell->rightButtons().at(0)));
    EXPECT_EQ(alertMessage(), localized("event_delete_confirm_message"));
  };
  tapDelete({1, 0});
  // The screen keeps the chosen row's model while the question is open. The analytics event below
  // is also recorded by then, before any answer is given.
  EXPECT_EQ(screen->selectedEventsCellModelToDelete->notesText, "yesterday");
  ASSERT_FALSE(eventNames().empty());
  EXPECT_EQ(eventNames().back(), "DELETE_EVENT_ACTION");
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_no")));
  EXPECT_EQ(notesBySection(*screen), (std::vector<std::string>{"today", "yesterday"}));
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  EXPECT_EQ(Record::find(at(8, 1), **database)->deleteFlag(), 0) << "No changes nothing";

  // The refusal left the row where it was, so the same path still means yesterday's event.
  tapDelete({1, 0});
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  EXPECT_EQ(notesBySection(*screen), (std::vector<std::string>{"today"}));
  (*database)->refresh();
  // This handle was opened before the screen wrote the deletion; the refresh above brings it up to
  // date before the record is read again.
  auto deleted = Record::find(at(8, 1), **database);
  ASSERT_TRUE(deleted) << "a deleted event stays stored";
  EXPECT_EQ(deleted->deleteFlag(), 1);
  EXPECT_EQ(deleted->syncTimestamp(), 0);
  EXPECT_FALSE(screen->eventsTableView->isHidden());
}

TEST_F(EventsScreenTest, AnUnopenableDatabaseShowsTheEmptyState) {
  // Stored while the database still opens, so the empty list below comes from the failed opening
  // and not from a lack of records.
  storeEvents({event(at(8), "today")});
  withUnopenableDatabase(app().sandbox(), [&] {
    auto screen = open();
    ASSERT_TRUE(screen && screen->eventViewModel);
    EXPECT_TRUE(screen->eventViewModel->profileEventsListViewModels().empty());
    expectEmptyState(*screen);
  });
}

class EventsScreenTabletTest : public EventsScreenTest {
 protected:
  // Set in the constructor because the test framework builds the fixture before it calls SetUp,
  // which starts the app.
  EventsScreenTabletTest() { deviceProfile = "tablet"; }
};

TEST_F(EventsScreenTabletTest, TheHeaderFollowsTheWayTheTabletIsHeld) {
  storeEvents({event(at(8), "today")});
  auto screen = open();
  ASSERT_TRUE(screen);
  struct Case {
    platform::DeviceOrientation orientation;
    double height;
    double labelY;
    const char* font;
    double size;
  };
  using O = platform::DeviceOrientation;
  // Lying face up is neither portrait nor landscape, and it gets the landscape measures: height
  // 77, label at 25, regular font of 20 points.
  for (const Case& c : {Case{O::portrait, 30, 10, "Lato-Bold", 15},
                        Case{O::landscapeLeft, 77, 25, "Lato-Regular", 20},
                        Case{O::faceUp, 77, 25, "Lato-Regular", 20}}) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    platform::DeviceOrientationSensor::setOrientation(c.orientation);
    auto& table = *screen->eventsTableView;
    // The height announced to the table and the header view's own frame are separate answers and
    // must agree. Both are asked for directly after the turn, without reloading the table.
    EXPECT_EQ(screen->heightForHeaderInSection(table, 0), c.height);
    auto header = screen->viewForHeaderInSection(table, 0);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame().size.height, c.height);
    auto label = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews().at(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->frame().origin.y, c.labelY);
    EXPECT_EQ(label->font().name(), c.font);
    EXPECT_EQ(label->font().pointSize(), c.size);
    EXPECT_FALSE(label->text().empty());
  }
}

}  // namespace
}  // namespace apptest::eventsscreentest

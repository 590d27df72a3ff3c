// The manual entries of blood pressure, weight, temperature and blood oxygen, opened from the
// dashboard of the app as `vantaline` starts it, tried in sequences of two and three changes in
// which a later one undoes or overrides an earlier one (a value typed, then cleared or typed
// again; a day picked, then today again; a later time picked, then today): Save is enabled
// exactly when the form holds what it needs, Save stores what the form shows field by field,
// Cancel stores nothing, and a save the checks refuse or the disk fails keeps the form as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "data/BloodOxygen.h"
#include "data/Temperature.h"
#include "data/TransferWriter.h"
#include "data/Weight.h"
#include "history/CalendarView.h"
#include "history/ManualEntryForm.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "screen/BaseNavigationController.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/FixedTimeZone.h"
#include "tests/ImageTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/TimeSelectionView.h"
#include "vitals/bloodpressure/dashboard/AddReadingViewController.h"
#include "vitals/oxygen/AddManualOxygenViewController.h"
#include "vitals/temperature/AddManualTemperatureViewController.h"
#include "vitals/weight/AddWeightViewController.h"

namespace apptest::manualentrytable {
namespace {

using vantaline::BloodOxygen;
using vantaline::BloodPressure;
using vantaline::localized;
using vantaline::Temperature;
using vantaline::Weight;
using Field = std::shared_ptr<platform::ui::TextField>;
using Step = std::function<void()>;

// The fixture's now (Wed 2025-01-08 12:00 UTC, the zone GMT), three days before at noon and
// 08:30 that day.
constexpr int64_t kEntryNow = 1'736'337'600;
// Three days are 259'200 seconds, so this is 1'736'078'400, Sunday 2025-01-05 at noon. It has to
// stay in the same month as the fixture's now, because pickDay looks only at the cells of the
// month the calendar opens on and never turns the page.
constexpr int64_t kPastDay = kEntryNow - 3 * 86'400;
// Three and a half hours are 12'600 seconds, which takes noon back to 08:30 and gives
// 1'736'065'800. The value lies on a whole minute, as savedStart needs, since that adds the
// seconds of the Save tap itself.
constexpr int64_t kPastMorning = kPastDay - 3 * 3600 - 30 * 60;

// Shared ground for the case tables: it reaches the dashboard, turns typing and picking into
// steps, and runs a case through Save or Cancel. The tests compare what was stored with
// savedStart, which relies on tapSave having noted the moment of the tap.
class ManualEntryTableRoadTest : public WeightDashboardAppTest {
 protected:
  // A fatal assertion here ends only SetUp. GoogleTest then skips the test body but still calls
  // TearDown, which is why TearDown checks dashboard_ before using it.
  void SetUp() override {
    WeightDashboardAppTest::SetUp();
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 2);
    // The dashboard is reached the way the app nests it: the tab bar at the window's root, the
    // navigation of its first tab, and the first screen in that navigation. Each cast is asserted,
    // so a change in this nesting fails here and not later on a null pointer.
    auto tabs = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
        delegate_->window()->rootViewController());
    ASSERT_TRUE(tabs);
    auto navigation =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->viewControllers()[0]);
    ASSERT_TRUE(navigation);
    dashboard_ = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
        navigation->viewControllers().front());
    ASSERT_TRUE(dashboard_);
    // The presenter is shared by the whole process, so a message left from starting the app would
    // otherwise still be up when the first entry opens.
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  // Messages and the presented entry go first, and the reference to the dashboard is dropped
  // before the base fixture takes down what it set up. A test that stopped halfway with an entry
  // open is cleaned up here too.
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    if (dashboard_ && dashboard_->presentedViewController())
      dashboard_->presentedViewController()->dismiss(false);
    dashboard_.reset();
    WeightDashboardAppTest::TearDown();
  }

  // The entry the dashboard presents, at the root of its navigation.
  template <class Screen>
  std::shared_ptr<Screen> presentedEntry() const {
    // Null comes back in three cases: nothing is presented, the presented controller is not a
    // navigation with screens in it, or its first screen is of another type. Callers use the last
    // case to tell the entry from something else the dashboard shows after a save.
    auto flow = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        dashboard_->presentedViewController());
    if (!flow || flow->viewControllers().empty())
      return nullptr;
    return std::dynamic_pointer_cast<Screen>(flow->viewControllers().front());
  }
  // A screen without a right bar button counts as one that cannot be saved.
  static bool saveEnabled(vantaline::BaseViewController& screen) {
    auto save = screen.navigationItem().rightBarButtonItem();
    return save && save->isEnabled;
  }
  // The field emptied with the delete key, then the text typed, as the keyboard does.
  Step retype(const Field& field, const std::string& text) {
    // The field and text are captured by value because the step runs later, after the whole list
    // of steps has been built. A failed assertion leaves only this lambda, so runCase looks at
    // HasFatalFailure after running the steps.
    return [this, field, text] {
      ASSERT_TRUE(field->becomeFirstResponder());
      // Deleting goes on until the field itself reports no text, not for a fixed number of keys,
      // since a field may show more than was typed: 97 typed as oxygen reads 97%. The assertion
      // ends the loop when a delete is not accepted.
      while (!field->text().empty())
        ASSERT_TRUE(app().deleteBackward());
      // With no text to type the step ends at the emptied field, which is how the cases clear a
      // value.
      if (!text.empty()) {
        ASSERT_TRUE(app().type(text));
      }
      app().settle();
    };
  }
  // The profile's temperature unit (0 Celsius, 1 Fahrenheit).
  static void useTemperatureUnit(int64_t unit) {
    // The unit is written to the stored profile of the current user, so it has to be set before
    // the entry is opened for the form to start in that unit.
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    auto profile = vantaline::UserProfile::fetch(vantaline::UserProfileManager::currentUserEmail());
    ASSERT_TRUE(profile);
    ASSERT_TRUE((*database)->write([&] { profile->setTemperatureUnit(unit); }));
  }
  // The pop-up the form shows over itself (calendar, time picker).
  static std::shared_ptr<platform::ui::View> overlaid() {
    // The overlay is one shared object, and its controller may be missing when nothing is shown.
    // The null result then fails the cast in pickDay or pickTime with a message naming the pop-up
    // that was expected.
    auto overlay = vantaline::CustomMessageOverlay::shared().viewController;
    return overlay ? overlay->childView : nullptr;
  }
  // The day tapped in the calendar the form opened.
  void pickDay(int64_t seconds) {
    // The tap that opens the calendar is a step of its own, so the app is settled first to let the
    // pop-up appear before it is looked up.
    app().settle();
    auto calendar = std::dynamic_pointer_cast<vantaline::CalendarView>(overlaid());
    ASSERT_TRUE(calendar) << "the calendar is open";
    std::shared_ptr<platform::ui::View> shown;
    for (auto& cell : calendar->calendarCollectionView->visibleCells()) {
      // A month grid can also hold days of the months beside it. Only cells of the month shown are
      // accepted, and the comparison is by day, so kNow and kPastDay can be passed with their noon
      // time.
      auto state = cell->gridState();
      if (state && state->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth &&
          platform::Calendar::current().isDate(state->date, platform::Date(double(seconds))))
        shown = cell;
    }
    // The search covers visible cells only, so a day in another month ends here rather than in a
    // tap on a null cell.
    ASSERT_TRUE(shown) << "the day is in the calendar";
    ASSERT_TRUE(app().tap(shown));
    // Lets the form take the day over and the calendar close before the next step opens another
    // pop-up.
    settleRunLoop(app(), 1);
  }
  // The time set on the wheel of the picker the form opened, then the picker closed.
  void pickTime(int64_t seconds) {
    app().settle();
    auto picker = std::dynamic_pointer_cast<vantaline::TimeSelectionView>(overlaid());
    ASSERT_TRUE(picker) << "the time picker is open";
    // The wheel is given a complete moment, but the cases use it for its time of day: kNow + 7200
    // stands for 14:00 even while the form is on the past day.
    ASSERT_TRUE(app().pickDate(picker->timePicker, platform::Date(double(seconds))));
    // The picker closes with a tap on the dimmed area around it.
    ASSERT_TRUE(
        app().tapAt(vantaline::CustomMessageOverlay::shared().viewController->backButton, {5, 5}));
    app().settle();
  }
  // Save tapped on the bar (refused when it is disabled), the write answered.
  bool tapSave() {
    // Noted before the tap, because savedStart builds the expected start from the seconds and
    // milliseconds of this moment. Each call replaces it, so the value belongs to the latest save
    // only.
    savedAt_ = platform::Date::now();
    // The full disk lasts only as long as this object. Keeping it in an optional limits the
    // failure to the save itself, so opening the entry and clearing the records work normally even
    // in a case with diskFull_ set.
    std::optional<FullDisk> full;
    if (diskFull_)
      full.emplace();
    // The result says whether the button took the tap, not whether anything was stored. A reading
    // refused by the checks or by the disk still gives true.
    const bool tapped = bool(app().tapBarButton(localized("def_save")));
    // The writer works through its queue in order, so an empty block run synchronously returns
    // once the write queued by the tap is over. Only then may the full disk be lifted; lifting it
    // sooner could let the write succeed.
    vantaline::TransferWriter::queue()->sync([] {});
    full.reset();
    // The write's answer still has to reach the form, which then closes or shows its error, so the
    // run loop is settled before the caller looks at the screen.
    settleRunLoop(app(), 2);
    return tapped;
  }
  // Cancel has no disk or clock to arrange, but the tap must be accepted whatever state Save is
  // in, so runCase can end a form with missing values this way.
  void tapCancel() {
    ASSERT_TRUE(app().tapBarButton(localized("def_cancel")));
    settleRunLoop(app(), 2);
  }
  template <class Record>
  static std::vector<Record> storedRecords() {
    // This function returns a value, so it cannot use ASSERT. A database that does not open is
    // recorded as a failure and gives an empty list, so a check for no records cannot pass
    // unnoticed on that account.
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    return database ? (*database)->objects<Record>().sorted("startDate", true).toVector()
                    : std::vector<Record>();
  }
  template <class Record>
  static void removeRecords() {
    // Clearing a single record type before each case is what lets the tests demand exactly one
    // stored record afterwards and take it as that of the current case.
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] { (*database)->remove((*database)->objects<Record>()); }));
  }
  // Runs the case's steps on a freshly opened entry, then Save or Cancel: Save's state before
  // the end, where the form went, and the screen kept when nothing was stored.
  template <class Screen, class Record>
  void runCase(const std::string& name,
               const std::function<void()>& openEntry,
               const std::function<std::vector<Step>(Screen&)>& steps,
               bool enabled,
               bool save,
               bool stores,
               const std::function<void(Screen&)>& keptForm) {
    // An assertion that fails in here returns from runCase but not from the test that called it.
    // For a case that should store, the caller's check for one record then ends the test, since
    // the records were removed at the start.
    SCOPED_TRACE(name + (save ? ", Save" : ", Cancel"));
    removeRecords<Record>();
    // What a stored reading brought up on the dashboard (the first readings' onboarding).
    platform::ui::MessagePresenter::shared().hideAll();
    // The entry can only be found as the dashboard's presented controller, so whatever an earlier
    // case left there is dismissed before the new one is opened.
    if (auto shown = dashboard_->presentedViewController())
      shown->dismiss(false);
    app().settle();
    openEntry();
    settleRunLoop(app(), 1);
    // Holding the screen keeps it alive to the end of the case. The steps capture it by reference,
    // and the comparison after a refused save needs the same object to tell a form that stayed
    // from one opened anew.
    auto screen = presentedEntry<Screen>();
    ASSERT_TRUE(screen) << "the dashboard presents the entry";
    // HasFatalFailure covers the whole test, including cases already run. Comparing with the value
    // from before the steps keeps an older failure from stopping this case.
    const bool failedBefore = HasFatalFailure();
    // The full list is built before the first step runs, so steps must look up pop-ups and other
    // changing state when they run, as pickDay and pickTime do, and not while the list is made.
    for (const Step& step : steps(*screen))
      step();
    ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its control";
    EXPECT_EQ(saveEnabled(*screen), enabled);
    if (!save) {
      // Cancel is tried with the same steps as Save, also for values that would have been stored
      // or refused, and the outcome expected is the same each time: closed and nothing written.
      tapCancel();
      EXPECT_FALSE(dashboard_->presentedViewController()) << "Cancel closes the entry";
      EXPECT_TRUE(storedRecords<Record>().empty()) << "Cancel stores nothing";
      return;
    }
    // The tap doubles as a check on the enabled state: a disabled Save must refuse it and an
    // enabled one must take it, even when the checks then turn the reading down.
    EXPECT_EQ(tapSave(), enabled);
    if (stores) {
      // The test is for the entry's type, not for an empty dashboard, because a stored reading may
      // bring up another screen there.
      EXPECT_FALSE(presentedEntry<Screen>()) << "a stored entry closes";
      return;
    }
    // Comparing pointers shows that the very form the user filled in is still up, not a fresh one
    // of the same type.
    EXPECT_EQ(presentedEntry<Screen>(), screen) << "the entry stays";
    EXPECT_TRUE(storedRecords<Record>().empty());
    if (keptForm)
      keptForm(*screen);
    // The form that stayed is closed without Save or Cancel, with its message, so that the next
    // case starts from the bare dashboard.
    platform::ui::MessagePresenter::shared().hideAll();
    dashboard_->presentedViewController()->dismiss(false);
    app().settle();
  }

  // The start a reading saved at the minute `seconds` gets: the seconds and fraction of the
  // moment Save was tapped.
  int64_t savedStart(int64_t seconds) const {
    // Example: with Save tapped at 12:00:02.250, the remainder of the milliseconds by 60'000 is
    // 2'250, so kPastMorning gives 1'736'065'800'000 + 2'250 = 1'736'065'802'250. The argument is
    // in seconds, the result in milliseconds as the records hold them.
    const auto pressed = static_cast<int64_t>(std::llround(savedAt_.timeIntervalSince1970 * 1000));
    return seconds * 1000 + pressed % 60'000;
  }

  std::shared_ptr<vantaline::DashboardViewController> dashboard_;
  platform::Date savedAt_;
  // Save meets a disk that takes no more bytes.
  bool diskFull_ = false;
};

// Blood pressure: Save waits for the date and the three values whatever the order they came in,
// stores the values and the moment shown, and a refused value keeps every field.
TEST_F(ManualEntryTableRoadTest, BloodPressureStoresWhatTheFormShowsAfterEverySequence) {
  using vantaline::AddReadingViewController;
  // One row of the table. `enabled` is the state of Save after the steps and `stores` whether the
  // tap leads to a record: true with false means that the form lets Save be tapped and then
  // refuses the value.
  struct Case {
    const char* name;
    std::function<std::vector<Step>(AddReadingViewController&)> steps;
    bool enabled;
    bool stores;
    // For a reading that is stored these are the expected values; for a form that stays they are
    // the texts its fields must still show. A pulse of 0 stands for a field left without text.
    int64_t systolic = 0, diastolic = 0, pulse = 0;
    int64_t start = kNow;
    // The date field of a form that stays, when its date is what keeps it.
    const char* date = nullptr;
  };
  const auto values = [this](AddReadingViewController& s, const char* systolic,
                             const char* diastolic, const char* pulse) {
    return std::vector<Step>{retype(s.systolicTextField, systolic),
                             retype(s.diastolicTextField, diastolic),
                             retype(s.pulseTextField, pulse)};
  };
  // Joins two lists of steps in order. Both are taken by value, so the lists passed in are left as
  // they were.
  const auto then = [](std::vector<Step> first, std::vector<Step> more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  const std::vector<Case> cases{
      {"three values, then the pulse cleared",
       [&](AddReadingViewController& s) {
         // The pulse is cleared last, when Save was already enabled, so the case fails if the form
         // only ever turns Save on and does not follow a value being taken away.
         return then(values(s, "132", "86", "71"), {retype(s.pulseTextField, "")});
       },
       false, false, 132, 86},
      {"three values, then the systolic typed again",
       [&](AddReadingViewController& s) {
         return then(values(s, "132", "86", "71"), {retype(s.systolicTextField, "141")});
       },
       true, true, 141, 86, 71},
      {"a past day picked, then today again",
       [&](AddReadingViewController& s) {
         // The day is changed twice with the time untouched, so the reading must come back to the
         // fixture's now, the default of `start`.
         return then(values(s, "120", "80", "60"),
                     {[&s] { s.didPressDateSection(); }, [this] { pickDay(kPastDay); },
                      [&s] { s.didPressDateSection(); }, [this] { pickDay(kNow); }});
       },
       true, true, 120, 80, 60},
      {"a past day and its morning picked",
       [&](AddReadingViewController& s) {
         return then(values(s, "120", "80", "60"),
                     {[&s] { s.didPressDateSection(); }, [this] { pickDay(kPastDay); },
                      [&s] { s.didPressTimeSection(); }, [this] { pickTime(kPastMorning); }});
       },
       true, true, 120, 80, 60, kPastMorning},
      {"a past day, a time after now, then today: the time goes back to now",
       [&](AddReadingViewController& s) {
         // 14:00 is in the past on 5 January but two hours ahead on 8 January. Going back to today
         // must therefore drop the picked time, and the expected start is now and not kNow + 7200.
         return then(values(s, "120", "80", "60"),
                     {[&s] { s.didPressDateSection(); }, [this] { pickDay(kPastDay); },
                      [&s] { s.didPressTimeSection(); }, [this] { pickTime(kNow + 7200); },
                      [&s] { s.didPressDateSection(); }, [this] { pickDay(kNow); }});
       },
       true, true, 120, 80, 60},
      {"a diastolic under its range, the pulse typed again",
       [&](AddReadingViewController& s) {
         // A diastolic of 39 leaves Save enabled, since Save waits only for the values to be there
         // and the range is checked on the tap. The pulse typed afterwards must survive the
         // refusal, as 64.
         return then(values(s, "120", "39", "60"), {retype(s.pulseTextField, "64")});
       },
       true, false, 120, 39, 64},
      // The region writes the month first: 01/05/2025 is three days ago.
      {"a past date typed, then today's again",
       [&](AddReadingViewController& s) {
         // Only digits are typed; the field puts in the slashes itself, as the text expected for
         // the short date shows.
         return then(values(s, "120", "80", "60"),
                     {retype(s.dateTextField, "01052025"), retype(s.dateTextField, "01082025")});
       },
       true, true, 120, 80, 60},
      {"a past date typed",
       [&](AddReadingViewController& s) {
         return then(values(s, "120", "80", "60"), {retype(s.dateTextField, "01052025")});
       },
       true, true, 120, 80, 60, kPastDay},
      {"the date cleared",
       [&](AddReadingViewController& s) {
         return then(values(s, "120", "80", "60"), {retype(s.dateTextField, "")});
       },
       false, false, 120, 80, 60, kNow, ""},
      {"the date typed one digit short",
       [&](AddReadingViewController& s) {
         // Seven digits instead of eight read 01/08/202. The field is not empty, so Save is
         // enabled, and the incomplete date is refused only on the tap.
         return then(values(s, "120", "80", "60"), {retype(s.dateTextField, "0108202")});
       },
       true, false, 120, 80, 60, kNow, "01/08/202"},
  };
  // Each row runs twice, first all with Save and then all with Cancel, so what Cancel leaves
  // behind is tried against the same forms.
  for (const bool save : {true, false})
    for (const Case& c : cases) {
      // What a form that stays shows: every value as typed, the refused one marked.
      const auto kept = [&c](AddReadingViewController& s) {
        EXPECT_EQ(s.systolicTextField->text(), std::to_string(c.systolic));
        EXPECT_EQ(s.diastolicTextField->text(), std::to_string(c.diastolic));
        EXPECT_EQ(s.pulseTextField->text(), c.pulse ? std::to_string(c.pulse) : "");
        // A date in the row marks the date as the reason the form stays, and the error is then
        // expected at the date field with the diastolic unmarked. When Save was disabled, no check
        // has run, so the date error stays hidden too.
        if (c.date) {
          EXPECT_EQ(s.dateTextField->text(), c.date);
          EXPECT_EQ(s.dateErrorView->isHidden(), !c.enabled);
          EXPECT_EQ(s.dateErrorView->errorLabel->text(),
                    c.enabled ? localized("add_reading_re_enter_date_validation_message") : "");
          EXPECT_TRUE(s.diastolicErrorView->isHidden());
          return;
        }
        // Among the rows without a date, the one that is enabled but not stored has its diastolic
        // out of range, so the mark belongs there and the other two fields stay unmarked.
        EXPECT_EQ(s.diastolicErrorView->isHidden(), !c.enabled);
        EXPECT_TRUE(s.systolicErrorView->isHidden());
        EXPECT_TRUE(s.pulseErrorView->isHidden());
      };
      runCase<AddReadingViewController, BloodPressure>(
          c.name, [this] { dashboard_->showAddReading(); }, c.steps, c.enabled, save, c.stores,
          kept);
      // Nothing more to compare: runCase has already checked that no record was written.
      if (!save || !c.stores)
        continue;
      const auto stored = storedRecords<BloodPressure>();
      ASSERT_EQ(stored.size(), 1u) << c.name;
      EXPECT_EQ(stored[0].systolic(), c.systolic) << c.name;
      EXPECT_EQ(stored[0].diastolic(), c.diastolic) << c.name;
      EXPECT_EQ(stored[0].pulse(), c.pulse) << c.name;
      // The start, transfer date and local date are all the same number here because the zone is
      // GMT. The New York test below tells the moment and the local time apart.
      EXPECT_EQ(stored[0].startDate(), savedStart(c.start)) << c.name;
      EXPECT_EQ(stored[0].transferDate(), savedStart(c.start)) << c.name;
      EXPECT_EQ(stored[0].timeZone(), "0") << c.name;
      EXPECT_EQ(stored[0].measurementLocalDate(), savedStart(c.start)) << c.name;
      EXPECT_TRUE(stored[0].isManual()) << c.name;
      EXPECT_EQ(stored[0].deviceSeries(), "other") << c.name;
    }
}

// Weight in kilograms, opened with the latest reading prefilled or empty: Save follows the weight
// field whatever came after it, stores the weight and day shown, and a refused or failed save
// keeps the weight shown with its message.
TEST_F(ManualEntryTableRoadTest, WeightStoresWhatTheFormShowsAfterEverySequence) {
  using vantaline::AddWeightViewController;
  // `prefilled` is passed to the entry as it opens, and a row without it starts with an empty
  // weight field. `shown` is compared as text, while `kg` is compared with the stored number.
  struct Case {
    const char* name;
    std::optional<double> prefilled;
    std::function<std::vector<Step>(AddWeightViewController&)> steps;
    bool enabled;
    bool stores;
    const char* shown;  // the weight field at the end
    double kg = 0;
    int64_t start = kEntryNow;
    bool diskFull = false;
    // The profile's weight unit.
    const char* unit = "kg";
  };
  const auto pickPastDay = [this](AddWeightViewController& s) {
    return std::vector<Step>{[&s] { s.dateButtonAction(); }, [this] { pickDay(kPastDay); }};
  };
  const auto then = [](std::vector<Step> first, std::vector<Step> more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  const std::vector<Case> cases{
      {"the prefilled weight kept, a past day picked", 72.5,
       [&](AddWeightViewController& s) { return pickPastDay(s); }, true, true, "72.5", 72.5,
       kPastDay},
      {"the prefilled weight cleared", 72.5,
       [&](AddWeightViewController& s) { return std::vector<Step>{retype(s.weightTextfield, "")}; },
       false, false, ""},
      {"the prefilled weight cleared, then a past day picked", 72.5,
       [&](AddWeightViewController& s) {
         // Picking a day after clearing the weight must not enable Save again, nor bring the
         // prefilled 72.5 back.
         return then({retype(s.weightTextfield, "")}, pickPastDay(s));
       },
       false, false, ""},
      {"no weight yet, a past day picked, then a weight typed", std::nullopt,
       [&](AddWeightViewController& s) {
         // The reverse order: the day is picked while the weight is still missing, and it must be
         // kept when the weight arrives.
         return then(pickPastDay(s), {retype(s.weightTextfield, "80")});
       },
       true, true, "80", 80, kPastDay},
      {"a weight typed, then another", 72.5,
       [&](AddWeightViewController& s) {
         return std::vector<Step>{retype(s.weightTextfield, "80"),
                                  retype(s.weightTextfield, "81.25")};
       },
       true, true, "81.25", 81.25},
      {"a past day, its morning, then today again", 72.5,
       [&](AddWeightViewController& s) {
         // 08:30 has already passed today, so here the picked time is kept when the day returns:
         // the expected start is 12'600 seconds before now. The next row has a time still ahead,
         // which is not kept.
         return then(pickPastDay(s),
                     {[&s] { s.timeButtonAction(); }, [this] { pickTime(kPastMorning); },
                      [&s] { s.dateButtonAction(); }, [this] { pickDay(kNow); }});
       },
       true, true, "72.5", 72.5, kEntryNow - 3 * 3600 - 30 * 60},
      {"a past day, a time after now, then today: the time goes back to now", 72.5,
       [&](AddWeightViewController& s) {
         return then(pickPastDay(s),
                     {[&s] { s.timeButtonAction(); }, [this] { pickTime(kNow + 7200); },
                      [&s] { s.dateButtonAction(); }, [this] { pickDay(kNow); }});
       },
       true, true, "72.5", 72.5},
      {"a past day, its 23:00, then today typed: the time goes back to now", 72.5,
       [&](AddWeightViewController& s) {
         // Eleven hours after the past day's noon is 23:00. Today is typed in the field this time,
         // not tapped in the calendar, so the rule about times ahead of now is checked for that
         // path as well.
         return then(pickPastDay(s),
                     {[&s] { s.timeButtonAction(); }, [this] { pickTime(kPastDay + 11 * 3600); },
                      retype(s.dateTextfield, "01082025"),
                      [&s] {
                        // This step reads the form before Save is tapped, so it shows that the
                        // time field itself is corrected and not just the stored moment.
                        EXPECT_EQ(s.timeTextField->text(),
                                  vantaline::manualentry::displayedTime(platform::Date::now()))
                            << "now, not 11:00 PM";
                        // The steps run on the Save pass and again on the Cancel pass, so the
                        // picture is taken twice under the same name.
                        EXPECT_TRUE(platform::ui::snapshot(
                            galleryFolder() / "ManualEntry-WeightTodayAfterALateTime.png"));
                      }});
       },
       true, true, "72.5", 72.5},
      {"a past date typed", 72.5,
       [&](AddWeightViewController& s) {
         return std::vector<Step>{retype(s.dateTextfield, "01052025")};
       },
       true, true, "72.5", 72.5, kPastDay},
      {"a past date typed, then the date cleared", 72.5,
       [&](AddWeightViewController& s) {
         return std::vector<Step>{retype(s.dateTextfield, "01052025"), retype(s.dateTextfield, "")};
       },
       false, false, "72.5"},
      {"a weight under the range", 72.5,
       [&](AddWeightViewController& s) {
         return std::vector<Step>{retype(s.weightTextfield, "20")};
       },
       true, false, "20"},
      {"pounds: a weight typed, then another", std::nullopt,
       [&](AddWeightViewController& s) {
         // 150 pounds are 68.0389 kilograms, and the record is expected to hold them rounded to
         // two decimals, 68.04.
         return std::vector<Step>{retype(s.weightTextfield, "160"),
                                  retype(s.weightTextfield, "150")};
       },
       true, true, "150", 68.04, kEntryNow, false, "lbs"},
      {"stones: the stones, then the pounds beside them", std::nullopt,
       [&](AddWeightViewController& s) {
         // 10 stones and 5 pounds are 10 × 14 + 5 = 145 pounds, or 65.7709 kilograms, stored as
         // 65.77. `shown` covers the stones field only.
         return std::vector<Step>{retype(s.weightTextfield, "10"),
                                  retype(s.weightSecondaryTextField, "5")};
       },
       true, true, "10", 65.77, kEntryNow, false, "st"},
      {"stones: the pounds typed, then cleared", std::nullopt,
       [&](AddWeightViewController& s) {
         // With the pounds cleared, Save stays enabled and the missing part counts as 0: 140
         // pounds are 63.5029 kilograms, stored as 63.5. The 5 typed earlier must not be carried
         // along.
         return std::vector<Step>{retype(s.weightTextfield, "10"),
                                  retype(s.weightSecondaryTextField, "5"),
                                  retype(s.weightSecondaryTextField, "")};
       },
       true, true, "10", 63.5, kEntryNow, false, "st"},
      {"a weight typed, the disk full", 72.5,
       [&](AddWeightViewController& s) {
         // 80 kilograms pass the range check, so the write is the only thing that can fail in this
         // row.
         return std::vector<Step>{retype(s.weightTextfield, "80")};
       },
       true, false, "80", 80, kEntryNow, true},
  };
  for (const bool save : {true, false})
    for (const Case& c : cases) {
      diskFull_ = c.diskFull;
      // The unit is set for each row, before runCase opens the entry, so that a row in pounds or
      // stones does not leave its unit to the next one.
      useUnit(c.unit);
      const auto kept = [&c](AddWeightViewController& s) {
        EXPECT_EQ(s.weightTextfield->text(), c.shown);
        // With Save disabled the tap was refused and no check ran, so only the text of the field
        // is compared.
        if (!c.enabled)
          return;
        EXPECT_FALSE(s.weightErrorView->isHidden());
        // Both failures use the same error view under the weight and differ in the text: a general
        // message for the disk, the validation message for a weight of 20 kilograms.
        EXPECT_EQ(s.weightErrorView->errorLabel->text(),
                  c.diskFull
                      ? localized("add_weight_error_message")
                      : vantaline::AddWeightViewModel::validateWeight("kg", 20).value_or(""));
      };
      runCase<AddWeightViewController, Weight>(
          c.name, [this, &c] { dashboard_->showAddWeight(c.prefilled); }, c.steps, c.enabled, save,
          c.stores, kept);
      // tapSave is the only reader of this flag, and it is lowered here so that a full disk stays
      // with its own row.
      diskFull_ = false;
      if (!save || !c.stores)
        continue;
      const auto stored = storedRecords<Weight>();
      ASSERT_EQ(stored.size(), 1u) << c.name;
      // Pounds become kilograms in single precision.
      EXPECT_NEAR(stored[0].measurement(), c.kg, 1e-5) << c.name;
      EXPECT_EQ(stored[0].startDate(), savedStart(c.start)) << c.name;
      EXPECT_EQ(stored[0].timeZone(), "0") << c.name;
      EXPECT_EQ(stored[0].measurementLocalDate(), savedStart(c.start)) << c.name;
      EXPECT_DOUBLE_EQ(stored[0].bmi(), -1) << c.name << ": the profile has no height";
      EXPECT_TRUE(stored[0].isManual()) << c.name;
    }
}

// Temperature in Celsius: Save follows the value and the date, stores the value, its unit and
// the moment shown, and a refused or failed save keeps the value.
TEST_F(ManualEntryTableRoadTest, TemperatureStoresWhatTheFormShowsAfterEverySequence) {
  using vantaline::AddManualTemperatureViewController;
  // The fields with defaults sit at the end so that a Celsius row can stop after its value. A
  // Fahrenheit row must fill in `start` and `diskFull` to reach `unit`.
  struct Case {
    const char* name;
    std::function<std::vector<Step>(AddManualTemperatureViewController&)> steps;
    bool enabled;
    bool stores;
    const char* shown;
    double value = 0;  // stored, in the profile's unit
    int64_t start = kEntryNow;
    bool diskFull = false;
    int64_t unit = 0;    // the profile's unit: 0 Celsius, 1 Fahrenheit
    double celsius = 0;  // stored beside it in Fahrenheit
  };
  const auto then = [](std::vector<Step> first, std::vector<Step> more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  const std::vector<Case> cases{
      {"Fahrenheit: a value typed, then another",
       [&](AddManualTemperatureViewController& s) {
         // 98.6 °F is (98.6 − 32) × 5 / 9 = 37.0 °C. The record holds both numbers, the typed one
         // in the profile's unit and the other in Celsius.
         return std::vector<Step>{retype(s.temperatureTextField, "99.5"),
                                  retype(s.temperatureTextField, "98.6")};
       },
       true, true, "98.6", 98.6, kEntryNow, false, 1, 37.0},
      {"Fahrenheit: a Celsius value typed, refused",
       [&](AddManualTemperatureViewController& s) {
         // 37.2 would be accepted in Celsius, as a later row shows. In Fahrenheit it is out of
         // range, so the check has to follow the profile's unit.
         return std::vector<Step>{retype(s.temperatureTextField, "37.2")};
       },
       true, false, "37.2", 0, kEntryNow, false, 1},
      {"a value typed with a decimal comma, then cleared and typed again",
       [&](AddManualTemperatureViewController& s) {
         // The field keeps the comma as typed, while the record holds the number 36.8. Clearing in
         // between makes sure nothing of 36,5 is left in front of the second value.
         return std::vector<Step>{retype(s.temperatureTextField, "36,5"),
                                  retype(s.temperatureTextField, ""),
                                  retype(s.temperatureTextField, "36,8")};
       },
       true, true, "36,8", 36.8},
      {"a value typed, then cleared",
       [&](AddManualTemperatureViewController& s) {
         return std::vector<Step>{retype(s.temperatureTextField, "36.6"),
                                  retype(s.temperatureTextField, "")};
       },
       false, false, ""},
      {"a value typed, then another",
       [&](AddManualTemperatureViewController& s) {
         return std::vector<Step>{retype(s.temperatureTextField, "36.6"),
                                  retype(s.temperatureTextField, "37.2")};
       },
       true, true, "37.2", 37.2},
      {"a past day picked, then today again",
       [&](AddManualTemperatureViewController& s) {
         return then({retype(s.temperatureTextField, "36.6")},
                     {[&s] { s.didPressDateSection(); }, [this] { pickDay(kPastDay); },
                      [&s] { s.didPressDateSection(); }, [this] { pickDay(kNow); }});
       },
       true, true, "36.6", 36.6},
      {"a past day, a time after now, then today: the time goes back to now",
       [&](AddManualTemperatureViewController& s) {
         // 14:00 fits the past day but not today, so the time has to fall back to now when the day
         // does.
         return then({retype(s.temperatureTextField, "36.6")},
                     {[&s] { s.didPressDateSection(); }, [this] { pickDay(kPastDay); },
                      [&s] { s.didPressTimeSection(); }, [this] { pickTime(kNow + 7200); },
                      [&s] { s.didPressDateSection(); }, [this] { pickDay(kNow); }});
       },
       true, true, "36.6", 36.6},
      {"a past day, its 23:00, then today: the time goes back to now",
       [&](AddManualTemperatureViewController& s) {
         // Unlike the row before, the time set on the wheel carries the past day's own date, so
         // the form must judge the time against the day chosen last and not against the moment the
         // wheel returned.
         return then({retype(s.temperatureTextField, "36.6")},
                     {[&s] { s.didPressDateSection(); }, [this] { pickDay(kPastDay); },
                      [&s] { s.didPressTimeSection(); }, [this] { pickTime(kPastDay + 11 * 3600); },
                      [&s] { s.didPressDateSection(); }, [this] { pickDay(kNow); }});
       },
       true, true, "36.6", 36.6},
      {"a past day and its morning",
       [&](AddManualTemperatureViewController& s) {
         return then({retype(s.temperatureTextField, "36.6")},
                     {[&s] { s.didPressDateSection(); }, [this] { pickDay(kPastDay); },
                      [&s] { s.didPressTimeSection(); }, [this] { pickTime(kPastMorning); }});
       },
       true, true, "36.6", 36.6, kPastMorning},
      {"a past date typed, then the date cleared",
       [&](AddManualTemperatureViewController& s) {
         // The temperature is still valid, so it is the missing date alone that disables Save.
         return std::vector<Step>{retype(s.temperatureTextField, "36.6"),
                                  retype(s.dateTextField, "01052025"), retype(s.dateTextField, "")};
       },
       false, false, "36.6"},
      {"a past date typed, then today's again",
       [&](AddManualTemperatureViewController& s) {
         return std::vector<Step>{retype(s.temperatureTextField, "36.6"),
                                  retype(s.dateTextField, "01052025"),
                                  retype(s.dateTextField, "01082025")};
       },
       true, true, "36.6", 36.6},
      {"a value under the range",
       [&](AddManualTemperatureViewController& s) {
         return std::vector<Step>{retype(s.temperatureTextField, "31.9")};
       },
       true, false, "31.9"},
      {"a value typed, the disk full",
       [&](AddManualTemperatureViewController& s) {
         return std::vector<Step>{retype(s.temperatureTextField, "36.6")};
       },
       true, false, "36.6", 36.6, kEntryNow, true},
  };
  for (const bool save : {true, false})
    for (const Case& c : cases) {
      diskFull_ = c.diskFull;
      // Written for each row, so that the Fahrenheit rows at the top of the table do not change
      // how the later ones are read.
      useTemperatureUnit(c.unit);
      const auto kept = [&c](AddManualTemperatureViewController& s) {
        EXPECT_EQ(s.temperatureTextField->text(), c.shown);
        // The mark under the value is for a refused value only. After a failed write it stays
        // hidden, unlike in the weight entry, where the disk's message takes the same place.
        EXPECT_EQ(s.temperatureErrorView->isHidden(), !c.enabled || c.diskFull);
      };
      runCase<AddManualTemperatureViewController, Temperature>(
          c.name, [this] { dashboard_->performSegue("AddManualTemperatureViewController"); },
          c.steps, c.enabled, save, c.stores, kept);
      diskFull_ = false;
      if (!save || !c.stores)
        continue;
      const auto stored = storedRecords<Temperature>();
      ASSERT_EQ(stored.size(), 1u) << c.name;
      EXPECT_DOUBLE_EQ(stored[0].temperature(), c.value) << c.name;
      // For Celsius rows the two stored temperatures are the same number. The conversion from
      // Fahrenheit is a division, so the comparison allows 1e-9.
      EXPECT_NEAR(stored[0].temperatureInCelsius(), c.unit ? c.celsius : c.value, 1e-9) << c.name;
      EXPECT_EQ(stored[0].temperatureUnit(), c.unit) << c.name;
      EXPECT_EQ(stored[0].startDate(), savedStart(c.start)) << c.name;
      EXPECT_EQ(stored[0].measurementLocalDate(), savedStart(c.start)) << c.name;
      EXPECT_TRUE(stored[0].isManual()) << c.name;
    }
}

// Blood oxygen: Save follows the oxygen and pulse fields, the oxygen deleted with its per-cent
// sign among them, stores the values and the moment shown, and a refused or failed save keeps
// the values.
TEST_F(ManualEntryTableRoadTest, BloodOxygenStoresWhatTheFormShowsAfterEverySequence) {
  using vantaline::AddManualOxygenViewController;
  // The oxygen appears twice in a row: as the text of the field, with its per-cent sign, and as
  // the whole number that is stored.
  struct Case {
    const char* name;
    std::function<std::vector<Step>(AddManualOxygenViewController&)> steps;
    bool enabled;
    bool stores;
    const char* oxygenShown;
    const char* pulseShown;
    int64_t oxygen = 0, pulse = 0;
    int64_t start = kEntryNow;
    bool diskFull = false;
  };
  const auto values = [this](AddManualOxygenViewController& s, const char* oxygen,
                             const char* pulse) {
    return std::vector<Step>{retype(s.oxygenTextField, oxygen), retype(s.pulseTextField, pulse)};
  };
  const auto then = [](std::vector<Step> first, std::vector<Step> more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  const std::vector<Case> cases{
      {"both values, then the oxygen deleted to the last digit",
       [&](AddManualOxygenViewController& s) {
         // Emptying the oxygen field means deleting the sign as well as both digits. Save must end
         // up disabled although the pulse is still there.
         return then(values(s, "97", "70"), {retype(s.oxygenTextField, "")});
       },
       false, false, "", "70"},
      {"both values, then the pulse typed again",
       [&](AddManualOxygenViewController& s) {
         return then(values(s, "97", "70"), {retype(s.pulseTextField, "72")});
       },
       true, true, "97%", "72", 97, 72},
      {"the oxygen cleared, then typed again",
       [&](AddManualOxygenViewController& s) {
         // After the field was emptied, typing 95 must give 95% again, with a single sign, and the
         // number stored must be 95.
         return then(values(s, "97", "70"),
                     {retype(s.oxygenTextField, ""), retype(s.oxygenTextField, "95")});
       },
       true, true, "95%", "70", 95, 70},
      {"a past day and its morning",
       [&](AddManualOxygenViewController& s) {
         return then(values(s, "97", "70"),
                     {[&s] { s.didPressDateSection(); }, [this] { pickDay(kPastDay); },
                      [&s] { s.didPressTimeSection(); }, [this] { pickTime(kPastMorning); }});
       },
       true, true, "97%", "70", 97, 70, kPastMorning},
      {"a past day, a time after now, then today: the time goes back to now",
       [&](AddManualOxygenViewController& s) {
         // The same rule as in the other entries, tried on this form's own controls: 14:00 is
         // dropped once the day is today again.
         return then(values(s, "97", "70"),
                     {[&s] { s.didPressDateSection(); }, [this] { pickDay(kPastDay); },
                      [&s] { s.didPressTimeSection(); }, [this] { pickTime(kNow + 7200); },
                      [&s] { s.didPressDateSection(); }, [this] { pickDay(kNow); }});
       },
       true, true, "97%", "70", 97, 70},
      {"a past date typed, then the date cleared",
       [&](AddManualOxygenViewController& s) {
         return then(values(s, "97", "70"),
                     {retype(s.dateTextField, "01052025"), retype(s.dateTextField, "")});
       },
       false, false, "97%", "70"},
      {"a past date typed",
       [&](AddManualOxygenViewController& s) {
         return then(values(s, "97", "70"), {retype(s.dateTextField, "01052025")});
       },
       true, true, "97%", "70", 97, 70, kPastDay},
      {"an oxygen under the range",
       [&](AddManualOxygenViewController& s) { return values(s, "69", "70"); }, true, false, "69%",
       "70"},
      {"both values, the disk full",
       [&](AddManualOxygenViewController& s) { return values(s, "97", "70"); }, true, false, "97%",
       "70", 97, 70, kEntryNow, true},
  };
  for (const bool save : {true, false})
    for (const Case& c : cases) {
      diskFull_ = c.diskFull;
      const auto kept = [&c](AddManualOxygenViewController& s) {
        EXPECT_EQ(s.oxygenTextField->text(), c.oxygenShown);
        EXPECT_EQ(s.pulseTextField->text(), c.pulseShown);
        // The oxygen is marked only when the checks refused it. In the row with the full disk both
        // values are valid, so the mark stays hidden while the form stays open.
        EXPECT_EQ(s.oxygenErrorView->isHidden(), !c.enabled || c.diskFull);
      };
      runCase<AddManualOxygenViewController, BloodOxygen>(
          c.name, [this] { dashboard_->addManualOxygenReading(); }, c.steps, c.enabled, save,
          c.stores, kept);
      diskFull_ = false;
      if (!save || !c.stores)
        continue;
      const auto stored = storedRecords<BloodOxygen>();
      ASSERT_EQ(stored.size(), 1u) << c.name;
      EXPECT_EQ(stored[0].oxygenLevel(), c.oxygen) << c.name;
      EXPECT_EQ(stored[0].pulse(), c.pulse) << c.name;
      EXPECT_EQ(stored[0].startDate(), savedStart(c.start)) << c.name;
      EXPECT_EQ(stored[0].transferDate(), savedStart(c.start)) << c.name;
      EXPECT_EQ(stored[0].measurementLocalDate(), savedStart(c.start)) << c.name;
      EXPECT_TRUE(stored[0].isManual()) << c.name;
    }
}

// A reading typed for a day on the other side of a daylight-saving change (in New York, now in
// January for a July morning, now in July for a January morning, and the mornings of both changes
// a few hours after them) keeps the wall-clock time typed: its moment, zone and local time are
// those of that morning, for the weight entry and for the entries that share the moment's steps.
TEST_F(ManualEntryTableRoadTest, ADayAcrossADaylightSavingChangeKeepsTheTimeTyped) {
  using vantaline::AddManualTemperatureViewController;
  using vantaline::AddWeightViewController;
  // `morning` is the true moment in UTC seconds and `zone` the offset in force on that day, which
  // differs from the offset at `now` in the first two rows.
  struct Case {
    const char* name;
    int64_t now;
    const char* typedDay;  // MM/dd/yyyy as the region writes it
    int64_t morning;       // the moment typed, in New York
    const char* zone;      // its offset then
  };
  // First row: 08:00 in New York in July is 12:00 UTC, 1'719'835'200. Using January's offset of
  // −18000 for that day would give 13:00 UTC, an hour late. The last two rows are on the days of
  // the change itself, past the hour at which the offset switches.
  const std::vector<Case> cases{
      {"now in January, 08:00 on a July day", kEntryNow, "07012024", 1'719'835'200, "-14400"},
      {"now in July, 08:00 on a January day", 1'720'440'000, "01082024", 1'704'718'800, "-18000"},
      {"now in January, 03:00 after summer time ended", kEntryNow, "11032024", 1'730'620'800,
       "-18000"},
      {"now in January, 04:00 after summer time began", kEntryNow, "03102024", 1'710'057'600,
       "-14400"},
  };
  // The zone is set before any entry opens and stays for all rows; only the clock moves.
  vantaline::testing::useTimeZone("America/New_York");
  for (const Case& c : cases) {
    // The virtual clock is set for each row, also backwards, and has to be set before the form
    // opens, since the form starts from the current day and time.
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(double(c.now)));
    const auto check = [&](const char* entry, int64_t start, const std::string& zone,
                           int64_t local) {
      SCOPED_TRACE(std::string(entry) + ", " + c.name);
      EXPECT_EQ(start, savedStart(c.morning));
      EXPECT_EQ(zone, c.zone);
      // The local time is the moment shifted by the offset in milliseconds. For the July row
      // 1'719'835'200 − 14'400 = 1'719'820'800, which reads 08:00 when taken as UTC, the time on
      // the wall in New York.
      EXPECT_EQ(local, start + std::stoll(c.zone) * 1000);
    };
    runCase<AddWeightViewController, Weight>(
        c.name, [this] { dashboard_->showAddWeight(72.5); },
        [&](AddWeightViewController& s) {
          // The day is typed before the time is picked, so the time is set on a form already
          // standing on the other side of the change.
          return std::vector<Step>{retype(s.dateTextfield, c.typedDay),
                                   [&s] { s.timeButtonAction(); }, [&] { pickTime(c.morning); }};
        },
        true, true, true, nullptr);
    auto weights = storedRecords<Weight>();
    ASSERT_EQ(weights.size(), 1u) << c.name;
    check("weight", weights[0].startDate(), weights[0].timeZone(),
          weights[0].measurementLocalDate());
    // The temperature entry runs the same row on its own form. runCase removes temperatures only,
    // and the weight was read before, so the two checks do not mix.
    runCase<AddManualTemperatureViewController, Temperature>(
        c.name, [this] { dashboard_->performSegue("AddManualTemperatureViewController"); },
        [&](AddManualTemperatureViewController& s) {
          return std::vector<Step>{retype(s.temperatureTextField, "36.6"),
                                   retype(s.dateTextField, c.typedDay),
                                   [&s] { s.didPressTimeSection(); }, [&] { pickTime(c.morning); }};
        },
        true, true, true, nullptr);
    auto temperatures = storedRecords<Temperature>();
    ASSERT_EQ(temperatures.size(), 1u) << c.name;
    check("temperature", temperatures[0].startDate(), temperatures[0].timeZone(),
          temperatures[0].measurementLocalDate());
  }
}

// Save tapped again while the first reading is still being written (the disk is slow): the
// reading is stored once, at the moment of the first tap, and the entry closes.
TEST_F(ManualEntryTableRoadTest, ASecondSaveTapWhileTheReadingIsWrittenStoresItOnce) {
  using vantaline::AddReadingViewController;
  dashboard_->showAddReading();
  settleRunLoop(app(), 1);
  auto screen = presentedEntry<AddReadingViewController>();
  ASSERT_TRUE(screen) << "the dashboard presents the entry";
  // Outside runCase each step is made and called at once, in the order a user would fill in the
  // form.
  retype(screen->systolicTextField, "128")();
  retype(screen->diastolicTextField, "82")();
  retype(screen->pulseTextField, "66")();
  // The writer is busy with an earlier write until the gate opens.
  auto gate = std::make_shared<platform::DispatchSemaphore>(0);
  // The semaphore starts at 0, so this block holds the writer's queue and the save tapped next has
  // to wait behind it. The block shares ownership of the semaphore, which therefore lives until
  // the wait is over.
  vantaline::TransferWriter::queue()->async([gate] { gate->wait(); });
  ASSERT_TRUE(app().tapBarButton(localized("def_save")));
  // The reading must carry the seconds of this moment, so it is noted before the clock is moved
  // on.
  const double firstTap = platform::Date::now().timeIntervalSince1970;
  // Moving the clock by 0.4 seconds gives the second tap a different moment: a reading that took
  // its time from the second tap would be 400 milliseconds off in the start checked below.
  platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(firstTap + 0.4));
  // The result is left unchecked, because the form may refuse the second tap or take it and ignore
  // it. What counts is the number of records.
  app().tapBarButton(localized("def_save"));
  // The gate must open before the empty block below is run synchronously, or that call would wait
  // forever on a queue that is still held.
  gate->signal();
  vantaline::TransferWriter::queue()->sync([] {});
  settleRunLoop(app(), 5);
  const auto stored = storedRecords<BloodPressure>();
  // Checked after the queue has been drained, so a second write would have been stored by now and
  // would show up here.
  ASSERT_EQ(stored.size(), 1u) << "one reading for one entry";
  EXPECT_EQ(stored[0].systolic(), 128);
  // The same sum as savedStart, written out because the taps here did not go through tapSave and
  // savedAt_ was not set.
  EXPECT_EQ(stored[0].startDate(), kNow * 1000 + std::llround(firstTap * 1000) % 60'000);
  EXPECT_FALSE(presentedEntry<AddReadingViewController>()) << "the entry closed";
}

// A write the full disk refused leaves the entry open, and Save tapped again stores the reading.
TEST_F(ManualEntryTableRoadTest, ASaveTheDiskRefusedCanBeTappedAgain) {
  using vantaline::AddReadingViewController;
  dashboard_->showAddReading();
  settleRunLoop(app(), 1);
  auto screen = presentedEntry<AddReadingViewController>();
  ASSERT_TRUE(screen) << "the dashboard presents the entry";
  retype(screen->systolicTextField, "141")();
  retype(screen->diastolicTextField, "91")();
  retype(screen->pulseTextField, "77")();
  // The flag is up for one tap only. The second save then meets a normal disk with nothing else
  // about the form changed.
  diskFull_ = true;
  // True here means that the button was enabled and took the tap; the write behind it fails.
  ASSERT_TRUE(tapSave());
  diskFull_ = false;
  ASSERT_EQ(presentedEntry<AddReadingViewController>(), screen) << "the entry stays";
  EXPECT_TRUE(storedRecords<BloodPressure>().empty());
  // Nothing is typed again before this tap, so it succeeds only if the failed write left the
  // fields filled and Save enabled.
  ASSERT_TRUE(tapSave());
  const auto stored = storedRecords<BloodPressure>();
  // One record shows that the refused write left nothing behind that would appear beside the
  // second one.
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].systolic(), 141);
  EXPECT_EQ(stored[0].diastolic(), 91);
  EXPECT_EQ(stored[0].pulse(), 77);
  EXPECT_FALSE(presentedEntry<AddReadingViewController>()) << "the entry closed";
}

}  // namespace
}  // namespace apptest::manualentrytable

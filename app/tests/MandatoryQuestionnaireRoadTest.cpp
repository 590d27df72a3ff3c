// The questionnaire's mandatory step in the app as `vantaline` starts it: a signed-in user who
// keeps data in the cloud and has answered no questionnaire shares from the History tab, reads the
// report's information screen and goes on to the mandatory questions. The user answers them, types
// the height and weight the profile lacks, picks a birth date and goes on with Next: the profile
// keeps the personal details, the answers travel inside the profile upload, are stored once the web
// service accepts them, and the report-period screen follows. The tables below take the screen
// through its rows, choices, number fields and age check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/PremiumReportMandatoryFieldViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/UserQuestionnaire.h"
#include "data/Weight.h"
#include "history/HistoryViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "reports/NonMandatoryCells.h"
#include "reports/PremiumReportNonMandatoryFieldViewController.h"
#include "reports/PremiumReportViewControllers.h"
#include "reports/QuestionnaireAnswerCells.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "user/UserProfileManager.h"

namespace apptest::mandatoryquestionnaireroad {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using platform::ui::IndexPath;
using vantaline::localized;
using Screen = vantaline::PremiumReportMandatoryFieldViewController;
using Texts = std::vector<std::string>;

constexpr const char* kEmail = "mandatory.road@example.org";

// The pictures go beside the fixtures folder, which is created on first use. The name "stones"
// gives gallery/MandatoryQuestionnaire-stones.png.
fs::path gallery(const std::string& name) {
  const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  fs::create_directories(folder);
  return folder / ("MandatoryQuestionnaire-" + name + ".png");
}

Value one() {
  return Value(int64_t{1});
}

// Compares the encoded picture bytes, not names. A missing image or missing data on either side
// gives false, so two absent pictures do not pass as equal.
bool shows(const platform::ui::Button& button, const std::string& image) {
  auto shown = button.imageForState(platform::ui::ControlState::normal);
  auto expected = platform::ui::imageNamed(image);
  return shown && expected && shown->pngData() && expected->pngData() &&
         *shown->pngData() == *expected->pngData();
}

// How light a drawn colour is: its three channels added up.
int inkSum(const platform::graphics::Pixel& p) {
  // A lighter colour gives a larger sum. The placeholder grey adds up to 83 + 98 + 124 = 305 and
  // the dark ink to 10 + 31 + 68 = 109. With their slack the tests ask for at least 293 for a
  // prompt and at most 139 for a chosen value, so the two cannot be confused.
  return p.red + p.green + p.blue;
}

// What a person would see as a fault on the screens shown, as the screen crawl audits them.
std::vector<std::string> auditFindings() {
  auto image = platform::ui::snapshotImage(1.0);
  platform::ui::AuditOptions options;
  options.isLocalizationKey = [](const std::string& text) {
    // Texts under three characters or with a space are not taken for keys. What is left counts as
    // a key when looking it up gives a different, non-empty text, which means the raw key reached
    // the screen.
    if (text.size() < 3 || text.find(' ') != std::string::npos)
      return false;
    const std::string shown = vantaline::localized(text);
    return !shown.empty() && shown != text;
  };
  // Points into the local image, which therefore has to live until the audit is done. Without a
  // snapshot the audit runs with no rendering.
  options.rendering = image ? &*image : nullptr;
  std::vector<std::string> out;
  for (const auto& finding : platform::ui::auditScreen(options))
    out.push_back(platform::ui::auditKindName(finding.kind) + " " + finding.view + ": " +
                  finding.detail);
  // Callers compare the list with an empty Texts, so a failure prints the findings themselves.
  return out;
}

platform::Date yearsAgo(int years, int months = 0) {
  // Refers to the clock function, not to one reading of it, so the time is read when now() is
  // called. yearsAgo(17, 11) goes back 17 years and 11 months, one month short of 18. If the
  // calendar gives no date, the present moment is returned.
  auto& now = platform::Clock::now;
  auto calendar = platform::Calendar::current();
  platform::DateComponents back;
  back.year = -years;
  back.month = -months;
  return calendar.dateByAdding(back, now()).value_or(now());
}

// What the profile holds before the screen opens.
struct Profile {
  // The tests fill this by position, as in {"US", "male", "19800101", "", "80", "cms", "kg"}, so a
  // field added or moved here shifts their values. An empty detail is one the profile lacks, and
  // the screen then asks for it.
  std::string country = "US";
  std::string gender = "male";
  std::string dateOfBirth;
  std::string height;
  std::string weight;
  std::string heightUnit = "cms";
  std::string weightUnit = "kg";
};

class MandatoryQuestionnaireRoadTest : public ::testing::Test {
 public:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    // Some cases switch to de_DE, and the current locale is shared by the whole process. Left as
    // it was, it would turn "170.0" into "170,0" for the next test.
    platform::Locale::setCurrent(platform::Locale("en_US"));
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }
  static std::shared_ptr<platform::ui::ViewController> topScreen() {
    auto delegate = vantaline::AppDelegate::current();
    auto screen =
        delegate && delegate->window() ? delegate->window()->topViewController() : nullptr;
    // Goes down through navigation and tab controllers until a screen holds no other, for instance
    // from the tab bar to a navigation controller to History. An empty container is returned
    // itself, and null comes back when there is no delegate or window.
    while (screen) {
      std::shared_ptr<platform::ui::ViewController> inner;
      if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(screen))
        inner = navigation->topViewController();
      else if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(screen))
        inner = tabs->selectedViewController();
      if (!inner)
        return screen;
      screen = inner;
    }
    return screen;
  }

  // A signed-in user with the profile, an optional latest weight reading and no questionnaire;
  // then the app as it starts.
  void startSignedIn(const Profile& details = {}, std::optional<double> latestKilograms = {}) {
    signInAtStandIn(*standIn_, kEmail, "Mandatory#Road-12");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(details.country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(details.country);
    profile.setLocale("en-US");
    profile.setGender(details.gender);
    profile.setDateOfBirth(details.dateOfBirth);
    profile.setHeight(details.height);
    profile.setWeight(details.weight);
    profile.setHeightUnit(details.heightUnit);
    profile.setWeightUnit(details.weightUnit);
    // Stored as synced, so the unsynced profile that the refusal test finds later comes from the
    // screen's own save and not from this seed.
    profile.setIsSynced(true);
    storeRecord(profile);
    if (latestKilograms) {
      vantaline::Weight reading;
      // One hour before now, in milliseconds: 3600 seconds are taken off the clock's seconds and
      // the result is multiplied by 1000.
      reading.setStartDate(
          static_cast<int64_t>((platform::Clock::now().timeIntervalSince1970 - 3600) * 1000));
      reading.setTimeZone("0");
      reading.updateMeasurementLocalDate();
      reading.setMeasurement(*latestKilograms);
      storeRecord(reading);
    }
    // This and the tutorials' marks have to be in place before the launch, because the tests go on
    // from the dashboard straight away.
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    markTutorialsSeen();
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  // The screen from its scene, pushed on the screen the user sees.
  std::shared_ptr<Screen> openFromItsScene() {
    // The cast is part of the check: the scene's identifier has to give this very class. On
    // failure null is returned after the failure is recorded, and the callers' own assertion ends
    // the test.
    auto screen = std::dynamic_pointer_cast<Screen>(
        platform::ui::Storyboard::named("PremiumReport")
            ->instantiateViewController("PremiumReportMandatoryFieldViewController"));
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    vantaline::BaseViewController::pushOnTopScreen(screen, false);
    settleRunLoop(app(), 2);
    // The push has to have taken effect before a helper scrolls or taps, since the harness works
    // on what is on the screen.
    EXPECT_EQ(topScreen(), screen);
    return screen;
  }
  void closeScreen(Screen& screen) {
    // The caller still owns the screen, so the reference stays valid after the pop. Nothing is
    // sent or saved on this way out, which lets a table reopen an unanswered screen.
    ASSERT_TRUE(screen.navigationController());
    screen.navigationController()->popViewController(false);
    app().settle();
  }

  platform::ui::TableView& table(Screen& screen) { return *screen.premiumReportMandatoryQuestion; }
  // Scrolls until the header (or footer) of the section is wholly in sight.
  template <class Cell>
  std::shared_ptr<Cell> bring(Screen& screen, int section, bool footer = false) {
    auto& list = table(screen);
    // The last offset is the content's height less the visible height, and 0 for a table that
    // fits. With 1000 of content and 700 visible the loop tries 0, 60, 120, 180, 240 and 300 and
    // then stops, because min holds y at the end.
    const double visible = list.bounds().size.height;
    const double end = std::max(0.0, list.contentSize().height - visible);
    for (double y = 0;; y = std::min(end, y + 60)) {
      list.setContentOffset({0, y}, false);
      app().settle();
      auto view = footer ? list.footerViewForSection(section) : list.headerViewForSection(section);
      if (view) {
        const auto frame = view->frame();
        // Both edges must lie within the visible part, with half a point of tolerance for
        // rounding. A header only partly in sight could be tapped outside the window.
        if (frame.origin.y >= y - 0.5 && frame.origin.y + frame.size.height <= y + visible + 0.5)
          return std::dynamic_pointer_cast<Cell>(view);
      }
      // At the end of the table a header is returned even if it is only partly in sight, and null
      // if there is none. A footer has to be wholly visible, so it comes back as null here. A view
      // of another class also gives null through the cast.
      if (y >= end)
        return footer ? nullptr : std::dynamic_pointer_cast<Cell>(view);
    }
  }
  template <class Cell>
  std::shared_ptr<Cell> row(Screen& screen, int section, int at) {
    // The table hands out cells for rows near the visible part, so the row is scrolled to the
    // middle and laid out before it is asked for. A missing row or another cell class gives null,
    // which callers assert on.
    table(screen).scrollToRow(IndexPath{section, at}, platform::ui::TableViewScrollPosition::middle,
                              false);
    app().settle();
    return std::dynamic_pointer_cast<Cell>(table(screen).cellForRow(IndexPath{section, at}));
  }
  // Opens a drop-down question's picker, picks the row and closes it.
  void pick(Screen& screen, int section, int at) {
    auto header = bring<vantaline::NonMandatoryDropDownCell>(screen, section);
    ASSERT_TRUE(header) << "section " << section;
    ASSERT_TRUE(app().tap(header->dropDownArrowButton));
    app().advance(0.5);
    // The picker is not part of the screen's table but the message shown over it, and it is there
    // only once the half second has passed.
    auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(picker);
    // A negative row leaves the wheel as it opened and only closes it. One test uses this to check
    // that the row the list opened on becomes the answer.
    if (at >= 0) {
      ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, at));
    }
    picker->closeButtonAction();
    app().advance(0.5);
  }
  // The five rows as the tests find them: 0 is "No", 1 heartattack, 2 bloodpressure, 3 stroke and
  // 4 prefernottoanswer. Ticking a chosen box again drops it, so the same call also serves to
  // untick.
  void tick(Screen& screen, int at) {
    auto cell = row<vantaline::DiseasesSelectionWithoutTextCell>(screen, Screen::conditions, at);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app().tap(cell->selectedButton));
    app().settle();
  }
  // Goes through the field and its button like a user, so the screen's own filter and trimming
  // apply to the text. The footer is looked up on each call because an added row pushes it further
  // down.
  void add(Screen& screen, const std::string& text) {
    auto footer = bring<vantaline::NonMandatoryAddConditionsTableViewCell>(
        screen, Screen::otherConditions, true);
    ASSERT_TRUE(footer);
    ASSERT_TRUE(app().type(footer->conditionNameTextField, text));
    ASSERT_TRUE(app().tap(footer->addConditionButton));
    app().settle();
  }
  // Types into a field of a header and ends editing with the return key.
  void typeInto(const std::shared_ptr<platform::ui::TextField>& field, const std::string& text) {
    ASSERT_TRUE(field);
    ASSERT_TRUE(app().tap(field));
    // Selecting the whole text lets one backspace empty the field, whatever it held, so the new
    // number does not join an old one. The return key matters too: the screen takes over the
    // number and adds its unit when editing ends, turning "72.5" into "72.5" and the unit word.
    field->setSelectedRange({0, field->text().size()});
    ASSERT_TRUE(app().deleteBackward());
    ASSERT_TRUE(app().type(text));
    ASSERT_TRUE(app().pressReturn());
    app().settle();
  }
  // The field emptied key by key, as a person clears it.
  void clearByKeys(const std::shared_ptr<platform::ui::TextField>& field) {
    ASSERT_TRUE(field);
    ASSERT_TRUE(app().tap(field));
    // Deletes one character at a time, so the screen sees each shorter text on the way, where
    // typeInto removes everything in one step.
    while (!field->text().empty())
      ASSERT_TRUE(app().deleteBackward());
    ASSERT_TRUE(app().pressReturn());
    app().settle();
  }
  std::shared_ptr<vantaline::MandatoryWeightTableViewCell> weightRow(Screen& screen) {
    return bring<vantaline::MandatoryWeightTableViewCell>(screen, Screen::weight);
  }
  std::shared_ptr<vantaline::MandatoryHeightTableViewCell> heightRow(Screen& screen) {
    return bring<vantaline::MandatoryHeightTableViewCell>(screen, Screen::height);
  }
  void chooseWeightUnit(Screen& screen, int segment) {
    auto cell = weightRow(screen);
    ASSERT_TRUE(cell && cell->weightSegmentControl);
    // Segments count from 1 and buttons from 0: 1 is pounds, 2 kilograms and 3 stones. The check
    // guards the index below, so asking for stones on a control with two units fails the test
    // instead of reading past the end. The caller must not pass 0.
    ASSERT_GE(cell->weightSegmentControl->buttons.size(), static_cast<size_t>(segment));
    ASSERT_TRUE(app().tap(cell->weightSegmentControl->buttons[static_cast<size_t>(segment - 1)]));
    app().settle();
  }
  void pickBirthDate(Screen& screen, platform::Date date) {
    auto header = bring<vantaline::MandatoryDateOfBirthTableViewCell>(screen, Screen::dateOfBirth);
    ASSERT_TRUE(header);
    // The picker is a row that appears under the header after this tap, so the table has to settle
    // before the row is asked for.
    ASSERT_TRUE(app().tap(header->yearButton));
    app().settle();
    auto picker = row<vantaline::MandatoryPickerViewTableViewCell>(screen, Screen::dateOfBirth, 0);
    ASSERT_TRUE(picker && picker->customPickerView);
    ASSERT_TRUE(app().pickDate(picker->customPickerView, date));
    app().settle();
  }
  std::shared_ptr<platform::ui::Button> nextButton(Screen& screen) {
    // Next stands in the footer of the last section, so the table is scrolled to its end. If the
    // footer never comes wholly into sight the result is null, which nextEnabled reads as not
    // enabled and next reports as a failure.
    auto footer = bring<vantaline::MandatoryNextButtonTableViewCell>(screen, Screen::end, true);
    return footer ? footer->nextButton : nullptr;
  }
  bool nextEnabled(Screen& screen) {
    auto button = nextButton(screen);
    // The button has to be usable and also look so: one that is enabled but still dimmed counts as
    // off.
    return button && button->isEnabled() && button->alpha() == 1.0;
  }
  void next(Screen& screen) {
    auto button = nextButton(screen);
    ASSERT_TRUE(button);
    ASSERT_TRUE(app().tap(button));
    // Callers read the uploads, the stored records and the top screen right after this, so the
    // saving, the request and the change of screen must have run by then.
    settleRunLoop(app(), 3);
  }
  // Ethnicity, "No" and the relatives' answer: the questions every Next needs.
  void answerTheQuestions(Screen& screen) {
    // In an EMEA country the ethnicity question has no header, so picking there would fail the
    // test. Elsewhere row 0 answers "White". For the relatives, row 0 is "yes", 1 is "no" and 2 is
    // "dontknow".
    if (!vantaline::UserProfileManager::isEMEACountry(
            vantaline::RegionSettingsManager::shared().selectedCountry()))
      pick(screen, Screen::ethnicity, 0);
    tick(screen, 0);
    pick(screen, Screen::relatives, 1);
  }
  // Gives the profile uploads since the journal was last cleared, in the order they came, refused
  // ones included. A body that is not a JSON object is left out, so the size counts readable
  // uploads.
  std::vector<Dictionary> uploads() const {
    std::vector<Dictionary> bodies;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == "/user")
        if (auto parsed = platform::Json::parse(entry.body); parsed && parsed->isDictionary())
          bodies.push_back(*parsed->asDictionary());
    return bodies;
  }
  static std::optional<vantaline::UserProfile> storedProfile() {
    return vantaline::UserProfile::fetch(kEmail);
  }
  static void removeQuestionnaires() {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    // The removal runs inside a write, on every stored questionnaire. The next screen opened then
    // starts without answers.
    ASSERT_TRUE((*database)->write(
        [&] { (*database)->remove((*database)->objects<vantaline::UserQuestionnaire>()); }));
  }
  static bool questionnaireStored() {
    // Both layers have to hold a value. An absent result and a result without a questionnaire each
    // count as nothing stored.
    auto stored = vantaline::UserQuestionnaire::latest();
    return stored && *stored;
  }
  using Act = std::function<void(MandatoryQuestionnaireRoadTest&, Screen&)>;
  // A sequence of changes to a measure the screen asks for, Next's state after it and, once Next
  // is taken, the value and unit sent and stored; `shown` (when given) is the field's text then.
  struct MeasureSequence {
    const char* name;
    std::vector<Act> acts;
    // Also decides the way out: a case with Next off leaves by Back on both passes, so its value
    // and unit are not compared and may keep their defaults.
    bool enabled;
    const char* value = "";
    const char* unit = "";
    // Null leaves the field's text unchecked, while an empty string demands an empty field.
    const char* shown = nullptr;
  };
  // The measure under its upload key (its unit under the key and "PrefUnit"): taking it off the
  // profile, and the profile's value and unit of it.
  struct Measure {
    std::string key;
    // Has to reset the unit together with the value, because each case counts on starting in the
    // same unit, whatever the one before chose.
    std::function<void(vantaline::UserProfile&)> clear;
    std::function<std::pair<std::string, std::string>(const vantaline::UserProfile&)> stored;
    // May be left empty, as the height test does, provided that no case sets its own shown text.
    // It is called only for cases that do.
    std::function<std::string(Screen&)> shown;
  };
  // Each sequence on a fresh screen whose profile lacks the measure, left by Back (nothing sent
  // or stored, the profile as it was) and, when Next is on, by Next (the measure sent and stored).
  void runMeasureSequences(const Measure& measure, const std::vector<MeasureSequence>& cases) {
    for (const bool forward : {true, false})
      for (const MeasureSequence& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (forward ? ", Next" : ", Back"));
        // No questionnaire and the profile without the measure again, so that the screen asks.
        removeQuestionnaires();
        auto profile = storedProfile();
        ASSERT_TRUE(profile);
        {
          auto database = platform::db::Database::open();
          ASSERT_TRUE(database);
          // The fetched profile is a stored record, so it is changed inside a write, before the
          // screen opens and reads which details are missing.
          ASSERT_TRUE((*database)->write([&] { measure.clear(*profile); }));
        }
        auto screen = openFromItsScene();
        ASSERT_TRUE(screen);
        // With everything else answered, Next depends on the measure alone. The check that follows
        // confirms it is still off, so a later change can only come from the steps.
        answerTheQuestions(*screen);
        ASSERT_FALSE(nextEnabled(*screen)) << "no " << measure.key << " yet";
        // An ASSERT inside a step returns from that step and not from this function. Comparing the
        // state before and after catches a step that gave up, which would otherwise show as a
        // puzzling wrong value further down.
        const bool failedBefore = HasFatalFailure();
        for (const Act& act : c.acts)
          act(*this, *screen);
        ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its row";
        EXPECT_EQ(nextEnabled(*screen), c.enabled);
        if (c.shown) {
          const std::string shown = measure.shown(*screen);
          // Compares up to the first blank, so "159.8" is found whatever unit word follows it. An
          // empty field has no blank, and substr then gives the whole, empty text.
          EXPECT_EQ(shown.substr(0, shown.find(' ')), c.shown);
        }
        // Cleared just before leaving, so the uploads read below are those of Back or Next and not
        // of the start or an earlier case.
        standIn_->clearJournal();
        if (!forward || !c.enabled) {
          ASSERT_TRUE(app().tapBarButton("Back"));
          settleRunLoop(app(), 2);
          EXPECT_NE(topScreen(), screen) << "Back leaves";
          EXPECT_TRUE(uploads().empty());
          EXPECT_FALSE(questionnaireStored());
          ASSERT_TRUE(storedProfile());
          // The value was emptied before the screen opened. Finding it still empty shows that a
          // number typed but not confirmed by Next stayed out of the profile.
          EXPECT_EQ(measure.stored(*storedProfile()).first, "")
              << "Back keeps the profile as it was";
          continue;
        }
        next(*screen);
        const auto bodies = uploads();
        ASSERT_EQ(bodies.size(), 1u);
        // Measures travel as text, so 72.5 is compared as "72.5". The unit goes under a key built
        // from the same name: "weight" gives "weightPrefUnit".
        EXPECT_EQ(bodies[0].get(measure.key), Value(c.value));
        EXPECT_EQ(bodies[0].get(measure.key + "PrefUnit"), Value(c.unit));
        profile = storedProfile();
        ASSERT_TRUE(profile);
        EXPECT_EQ(measure.stored(*profile),
                  std::make_pair(std::string(c.value), std::string(c.unit)));
        // Next has moved on to the following step, so the dashboard is put back as the root and
        // the next case starts from the same place.
        vantaline::BaseViewController::showDashboardAsRoot();
        settleRunLoop(app(), 2);
      }
  }
  Dictionary chosen(Screen& screen) {
    // No selection at all and an empty selection are treated alike, so cases can compare with an
    // empty dictionary.
    return screen.viewModel->diseasesArray.value_or(Dictionary());
  }
  // On the optional step that follows: types into the footer field of its other conditions
  // (section 5) or other complaints (section 6) and taps the add button beside it.
  void addOnTheOptionalStep(vantaline::PremiumReportNonMandatoryFieldViewController& optional,
                            int section,
                            const std::string& text) {
    auto& list = *optional.nonMandatoryQuestionTableView;
    // Both footers stand near the end of the table, so it is scrolled to its last offset, or to 0
    // if everything fits.
    list.setContentOffset({0, std::max(0.0, list.contentSize().height - list.bounds().height())},
                          false);
    app().settle();
    std::shared_ptr<platform::ui::TextField> field;
    std::shared_ptr<platform::ui::Button> button;
    auto view = list.footerViewForSection(section);
    // The two sections may use different footer classes, with the field and the add button under
    // the same names. The one tried first also carries the step's Next button. If neither cast
    // fits, both pointers stay null and the assertion names the section.
    if (auto cell = std::dynamic_pointer_cast<vantaline::NonMandatoryButtonTableViewCell>(view)) {
      field = cell->conditionNameTextField;
      button = cell->addConditionButton;
    } else if (auto other =
                   std::dynamic_pointer_cast<vantaline::NonMandatoryAddConditionsTableViewCell>(
                       view)) {
      field = other->conditionNameTextField;
      button = other->addConditionButton;
    }
    ASSERT_TRUE(field && button) << "section " << section;
    ASSERT_TRUE(app().type(field, text));
    ASSERT_TRUE(app().tap(button));
    app().settle();
  }

  // Optional, so that TearDown can destroy it and SetUp build another one within a single test.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

// The whole road, from the History tab's Share to the optional step; a refused upload
// keeps the screen and stores nothing, and Next works again.
TEST_F(MandatoryQuestionnaireRoadTest, FromTheHistoryTabTheAnswersAndDetailsAreUploadedAndKept) {
  startSignedIn();
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  // The tab is looked up by its title, so the test does not depend on the order of the tabs.
  std::optional<size_t> historyTab;
  for (size_t i = 0; i < tabs->viewControllers().size(); ++i)
    if (tabs->viewControllers()[i]->tabBarItem().title == localized("menu_history_title"))
      historyTab = i;
  ASSERT_TRUE(historyTab) << "the tab bar shows a History tab";
  // A finger on the tab's item in the drawn bar.
  const auto& bar = tabs->tabBarView();
  // The bar draws no more than maximumVisibleTabs items, so the width is shared among those shown.
  // On a bar 400 wide with five items each takes 80, and the item at index 1 is tapped at 1.5
  // times 80, which is 120.
  const size_t shown =
      std::min(tabs->viewControllers().size(), platform::ui::TabBarController::maximumVisibleTabs);
  const double width = bar->bounds().size.width / static_cast<double>(shown);
  ASSERT_TRUE(app().tapAt(bar, {width * (static_cast<double>(*historyTab) + 0.5), 20}));
  app().settle();
  ASSERT_EQ(tabs->selectedIndex(), *historyTab);
  auto history = std::dynamic_pointer_cast<vantaline::HistoryViewController>(topScreen());
  ASSERT_TRUE(history) << (topScreen() ? topScreen()->className() : "no screen");
  auto shareItem = history->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(shareItem && shareItem->customView);
  ASSERT_TRUE(app().tap(shareItem->customView));
  settleRunLoop(app());
  // The options screen offers the extended report by opening the information screen.
  if (auto options = std::dynamic_pointer_cast<vantaline::BaseViewController>(topScreen());
      options && options->className() == "ShareReportOptionsViewController") {
    // This stop is taken only if the share button leads to the options screen. Either way the
    // information screen has to be on top afterwards.
    options->showReportInfo();
    settleRunLoop(app());
  }
  auto info = std::dynamic_pointer_cast<vantaline::PremiumReportInfoViewController>(topScreen());
  ASSERT_TRUE(info) << (topScreen() ? topScreen()->className() : "no screen");
  ASSERT_TRUE(info->nextInformationButton);
  EXPECT_EQ(info->nextInformationButton->currentTitle(),
            localized("questionnaire_next_information_label"));
  ASSERT_TRUE(app().tap(info->nextInformationButton));
  settleRunLoop(app(), 2);
  auto screen = std::dynamic_pointer_cast<Screen>(topScreen());
  ASSERT_TRUE(screen) << (topScreen() ? topScreen()->className() : "no screen");
  EXPECT_EQ(screen->title(), localized("def_premium_reports"));

  // The profile has a gender: its question is not asked; the other three are.
  EXPECT_EQ(screen->genderCellHeight, 0);
  EXPECT_EQ(screen->dobCellHeight, 70);
  EXPECT_EQ(screen->heightCellHeight, 92);
  EXPECT_EQ(screen->weightCellHeight, 92);
  EXPECT_FALSE(nextEnabled(*screen));

  answerTheQuestions(*screen);
  // The rows are fetched again after each entry, because ending the editing can draw the table
  // anew. The typed "170" then reads "170.0 cms", with one decimal and the unit.
  typeInto(heightRow(*screen)->cmsTextField, "170");
  EXPECT_EQ(heightRow(*screen)->cmsTextField->text(), "170.0 cms");
  typeInto(weightRow(*screen)->detailTextField, "72.5");
  EXPECT_EQ(weightRow(*screen)->detailTextField->text(), "72.5 " + localized("def_kg"));
  // Everything but the birth date is answered here, so this shows that the date alone keeps Next
  // off.
  EXPECT_FALSE(nextEnabled(*screen)) << "no birth date yet";
  {
    // No birth date yet: the year, month and day boxes show prompts in the placeholder grey.
    auto empty = bring<vantaline::MandatoryDateOfBirthTableViewCell>(*screen, Screen::dateOfBirth);
    ASSERT_TRUE(empty);
    for (const auto& box : {empty->yearButton, empty->monthButton, empty->dayButton}) {
      SCOPED_TRACE(box->currentTitle());
      const auto prompt = inkOf(*box->titleLabel());
      ASSERT_TRUE(prompt) << "the prompt is drawn";
      EXPECT_GE(inkSum(*prompt), 83 + 98 + 124 - 12) << "the prompt is in the placeholder grey";
    }
  }
  pickBirthDate(*screen, yearsAgo(20));
  // The picture and the audit are taken with the picker open, when the wheel, the boxes above it
  // and the rows below share the window.
  ASSERT_TRUE(
      platform::ui::snapshot(*vantaline::AppDelegate::current()->window(), gallery("date-picker")));
  EXPECT_EQ(auditFindings(), Texts());
  // The year is worked out through the same calendar and clock as the picked date, so the
  // expectation moves along with the day the test runs on.
  const auto birth = platform::Calendar::current().dateComponents(
      {platform::Calendar::Component::year}, yearsAgo(20));
  auto dob = bring<vantaline::MandatoryDateOfBirthTableViewCell>(*screen, Screen::dateOfBirth);
  ASSERT_TRUE(dob);
  EXPECT_EQ(dob->yearButton->currentTitle(), std::to_string(*birth.year));
  {
    // The boxes stand in the order of the wheel's columns under them: month, day, year.
    auto picker = row<vantaline::MandatoryPickerViewTableViewCell>(*screen, Screen::dateOfBirth, 0);
    ASSERT_TRUE(picker && picker->customPickerView);
    std::vector<std::string> wheel;
    // The row with offset 0 is the one the wheel has stopped on. Collected column by column, these
    // texts give the chosen date in the order the wheel shows it.
    for (const auto& column : picker->customPickerView->wheelColumns())
      for (const auto& r : column.rows)
        if (r.offset == 0)
          wheel.push_back(r.text);
    ASSERT_EQ(wheel.size(), 3u);
    std::vector<std::shared_ptr<platform::ui::Button>> boxes{dob->yearButton, dob->monthButton,
                                                             dob->dayButton};
    // Sorted by their left edges, so the comparison is with where the boxes are drawn and not with
    // the order in which they are listed above.
    std::sort(boxes.begin(), boxes.end(),
              [](const auto& a, const auto& b) { return a->frame().minX() < b->frame().minX(); });
    EXPECT_EQ(boxes[0], dob->monthButton) << "the month box over the month column " << wheel[0];
    EXPECT_EQ(boxes[1]->currentTitle(), wheel[1]);
    EXPECT_EQ(boxes[2]->currentTitle(), wheel[2]);
  }
  for (const auto& box : {dob->yearButton, dob->monthButton, dob->dayButton}) {
    SCOPED_TRACE(box->currentTitle());
    const auto chosen = inkOf(*box->titleLabel());
    ASSERT_TRUE(chosen) << "the chosen date is drawn";
    EXPECT_LE(inkSum(*chosen), 10 + 31 + 68 + 30) << "a chosen date in the text's dark ink";
  }
  // The model keeps the date as eight characters beginning with the year, in the form of the
  // "19800506" that another test stores.
  EXPECT_EQ(screen->personalDetailViewModel.dateOfBirthValue.size(), 8u);
  EXPECT_EQ(screen->personalDetailViewModel.dateOfBirthValue.substr(0, 4),
            std::to_string(*birth.year));
  EXPECT_TRUE(nextEnabled(*screen));

  // A refusal: the mapped alert, the screen stays, no questionnaire stored, the profile is.
  // The cloud's copy comes down; the upload is refused.
  standIn_->addFault(
      "/user", sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR").onlyFor("POST"));
  standIn_->clearJournal();
  next(*screen);
  // A refused upload is in the journal as well, so this shows that the profile was sent once and
  // not repeated by itself.
  ASSERT_EQ(uploads().size(), 1u);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_FALSE(alert->messageLabel->text().empty());
  alert->positiveButtonAction();
  app().settle();
  EXPECT_EQ(topScreen(), screen);
  // The questionnaire waits for the service's consent, but the profile does not: its details are
  // already stored and merely marked as not synced.
  EXPECT_FALSE(questionnaireStored());
  ASSERT_TRUE(storedProfile());
  EXPECT_FALSE(storedProfile()->isSynced());

  standIn_->clearFaults();
  standIn_->clearJournal();
  next(*screen);
  const auto bodies = uploads();
  ASSERT_EQ(bodies.size(), 1u);
  const auto golden = platform::Json::parse(R"({
    "ethnicity": "White",
    "recommendedBloodPressure": "Don't know",
    "geneticCvd": "no",
    "cvdDisease": {"No": 1}
  })");
  ASSERT_TRUE(golden);
  // The recommended pressure has no visible question on this screen, yet it travels as "Don't
  // know". The chosen conditions go as a dictionary with 1 for each, so "No" becomes {"No": 1}.
  EXPECT_EQ(bodies[0].get("questionnaire"), *golden);
  EXPECT_EQ(bodies[0].get("height"), Value("170.0"));
  EXPECT_EQ(bodies[0].get("weight"), Value("72.5"));
  auto profile = storedProfile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->height(), "170.0");
  EXPECT_EQ(profile->weight(), "72.5");
  EXPECT_EQ(profile->heightUnit(), "cms");
  EXPECT_EQ(profile->weightUnit(), "kg");
  // Compared with the model and not with a date worked out anew, so what the user picked and what
  // is kept have to be the same text.
  EXPECT_EQ(profile->dateOfBirth(), screen->personalDetailViewModel.dateOfBirthValue);
  auto stored = vantaline::UserQuestionnaire::latest();
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->ethnicity(), "White");
  EXPECT_EQ((*stored)->geneticCvd(), "no");
  // The database keeps the names of the conditions as a list, without the 1 that the upload
  // attaches to them.
  EXPECT_EQ((*stored)->diseasesList(), Texts{"No"});
  // A first questionnaire goes on to its optional step, which is handed the answers given here.
  auto optional =
      std::dynamic_pointer_cast<vantaline::PremiumReportNonMandatoryFieldViewController>(
          topScreen());
  ASSERT_TRUE(optional) << (topScreen() ? topScreen()->className() : "no screen");
  // The next step is handed a form of its own: conditions as a list, as they are stored, and the
  // typed ones as a dictionary under "others", which is there even when empty.
  EXPECT_EQ(Value(optional->premiumReportsMandatoryQuestion), *platform::Json::parse(R"({
    "ethnicity": "White",
    "recommendedBloodPressure": "Don't know",
    "geneticCvd": "no",
    "cvdDisease": ["No"],
    "others": {}
  })"));
}

// The questionnaire as a user first meets it from the side menu: the introduction, the mandatory
// questions (the profile holds the personal details, so only the questionnaire's own are asked),
// then the optional step, opened with the answers just given. The conditions and complaints typed
// there travel with those answers and are stored with them, field by field; the report period
// follows.
TEST_F(MandatoryQuestionnaireRoadTest, TheOptionalStepFollowsAndItsTypedAnswersAreStoredWithThese) {
  // Date, height and weight are given and the gender has its default, so the questionnaire's own
  // questions are the only ones left and answerTheQuestions is enough for Next.
  Profile details;
  details.dateOfBirth = "19800506";
  details.height = "168.0";
  details.weight = "64.0";
  startSignedIn(details);
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  ASSERT_TRUE(app().tap(tabs->moreMenuButton));
  app().settle();
  auto menu = std::dynamic_pointer_cast<vantaline::MenuViewController>(
      vantaline::AppDelegate::current()->window()->topViewController());
  ASSERT_TRUE(menu && menu->viewModel);
  const auto& entries = menu->viewModel->menuList();
  const auto entry = std::find_if(entries.begin(), entries.end(),
                                  [](const auto& e) { return e.id == "PREMIUM_REPORTS"; });
  ASSERT_NE(entry, entries.end());
  const auto at = static_cast<int>(entry - entries.begin());
  // The menu is laid out in groups of four, so a position splits into quotient and remainder:
  // entry 6 becomes group 1, item 2. It is scrolled to before the tap because a cell out of sight
  // is not there to be tapped.
  const IndexPath item(at / 4, at % 4);
  menu->menuCollectionView->scrollToItem(item, false);
  app().settle();
  ASSERT_TRUE(app().tap(menu->menuCollectionView->cellForItem(item)));
  settleRunLoop(app(), 2);
  auto info = std::dynamic_pointer_cast<vantaline::PremiumReportInfoViewController>(topScreen());
  ASSERT_TRUE(info) << (topScreen() ? topScreen()->className() : "no screen");
  ASSERT_TRUE(app().tap(info->nextInformationButton));
  settleRunLoop(app(), 2);
  auto screen = std::dynamic_pointer_cast<Screen>(topScreen());
  ASSERT_TRUE(screen) << (topScreen() ? topScreen()->className() : "no screen");
  answerTheQuestions(*screen);
  ASSERT_TRUE(nextEnabled(*screen));
  standIn_->clearJournal();
  next(*screen);
  const auto first = uploads();
  ASSERT_EQ(first.size(), 1u);
  const auto mandatory = platform::Json::parse(R"({
    "ethnicity": "White",
    "recommendedBloodPressure": "Don't know",
    "geneticCvd": "no",
    "cvdDisease": {"No": 1}
  })");
  ASSERT_TRUE(mandatory);
  // The first upload carries the mandatory answers alone. It is compared here so that the fuller
  // one below shows what the optional step adds.
  EXPECT_EQ(first[0].get("questionnaire"), *mandatory);

  using Optional = vantaline::PremiumReportNonMandatoryFieldViewController;
  auto optional = std::dynamic_pointer_cast<Optional>(topScreen());
  ASSERT_TRUE(optional) << (topScreen() ? topScreen()->className() : "no screen");
  addOnTheOptionalStep(*optional, Optional::otherConditions, "Asthma");
  addOnTheOptionalStep(*optional, Optional::otherComplaints, "Back pain");
  // The typed texts show as rows of their lists.
  auto& optionalTable = *optional->nonMandatoryQuestionTableView;
  // Placing the first typed condition at the top leaves room for the complaints below it, so the
  // loop can read both rows without scrolling again.
  optionalTable.scrollToRow(IndexPath{Optional::otherConditions, 0},
                            platform::ui::TableViewScrollPosition::top, false);
  app().settle();
  for (const auto& [section, text] :
       {std::pair{Optional::otherConditions, "Asthma"}, {Optional::otherComplaints, "Back pain"}}) {
    auto typed = std::dynamic_pointer_cast<vantaline::DiseasesSelectionWithoutTextCell>(
        optionalTable.cellForRow(IndexPath{section, 0}));
    ASSERT_TRUE(typed && typed->titleLabel) << text;
    EXPECT_EQ(typed->titleLabel->text(), text);
  }
  ASSERT_TRUE(platform::ui::snapshot(*vantaline::AppDelegate::current()->window(),
                                     gallery("optional-step")));
  EXPECT_EQ(auditFindings(), Texts());

  // Drops the mandatory upload from the journal, so the single body expected below is the one sent
  // by the optional step.
  standIn_->clearJournal();
  optional->nonMandatoryQuestionTableView->setContentOffset(
      {0, std::max(0.0, optional->nonMandatoryQuestionTableView->contentSize().height -
                            optional->nonMandatoryQuestionTableView->bounds().height())},
      false);
  app().settle();
  auto last = std::dynamic_pointer_cast<vantaline::NonMandatoryButtonTableViewCell>(
      optional->nonMandatoryQuestionTableView->footerViewForSection(Optional::otherComplaints));
  // The optional step's Next sits in the footer of the last list, the same footer that holds the
  // field for complaints.
  ASSERT_TRUE(last && last->nextButton);
  ASSERT_TRUE(app().tap(last->nextButton));
  settleRunLoop(app(), 3);
  const auto bodies = uploads();
  ASSERT_EQ(bodies.size(), 1u);
  const auto full = platform::Json::parse(R"({
    "ethnicity": "White",
    "recommendedBloodPressure": "Don't know",
    "geneticCvd": "no",
    "cvdDisease": {"No": 1},
    "chronicDisease": {"others": {"Asthma": 1}},
    "otherHealthComplaints": ["Back pain"]
  })");
  ASSERT_TRUE(full);
  // The optional step sends the mandatory answers again together with its own. A typed condition
  // is nested under "chronicDisease" and "others" with a 1, while typed complaints are a plain
  // list.
  EXPECT_EQ(bodies[0].get("questionnaire"), *full);

  auto stored = vantaline::UserQuestionnaire::latest();
  ASSERT_TRUE(stored && *stored);
  const vantaline::UserQuestionnaire& kept = **stored;
  EXPECT_EQ(kept.ethnicity(), "White");
  EXPECT_EQ(kept.recommendedBp(), "Don't know");
  EXPECT_EQ(kept.geneticCvd(), "no");
  EXPECT_EQ(kept.diseasesList(), Texts{"No"});
  // Typed and ticked answers are kept in separate lists. "Asthma" has to appear in the list of
  // other chronic diseases only, so its neighbours are checked to be empty.
  EXPECT_EQ(kept.otherDiseasesList(), Texts{});
  EXPECT_EQ(kept.chronicDiseasesList(), Texts{});
  EXPECT_EQ(kept.otherChronicDiseasesList(), Texts{"Asthma"});
  EXPECT_EQ(kept.otherComplaintsDiseasesList(), Texts{"Back pain"});
  // Questions left unanswered on the optional step are stored as empty texts, not filled with a
  // default.
  EXPECT_EQ(kept.familyStatus(), "");
  EXPECT_EQ(kept.education(), "");
  EXPECT_EQ(kept.jobDescription(), "");
  auto period =
      std::dynamic_pointer_cast<vantaline::PremiumReportSelectDateViewController>(topScreen());
  ASSERT_TRUE(period) << (topScreen() ? topScreen()->className() : "no screen");
  EXPECT_EQ(period->viewType, vantaline::ReportsViewType::firstTime);
  EXPECT_TRUE(period->isBackButtonVisible);
}

// Which personal-detail questions are asked, and the ethnicity question outside and inside EMEA.
TEST_F(MandatoryQuestionnaireRoadTest, TheRowsFollowTheProfileAndTheRegion) {
  // The four numbers are the header heights expected for the personal questions, with 0 for one
  // that is not asked.
  struct Case {
    const char* what;
    Profile profile;
    double gender, dob, height, weight;
    bool ethnicityAsked;
  };
  const Case cases[] = {
      {"a whole profile: no personal question",
       {"US", "female", "19800101", "170", "70"},
       0,
       0,
       0,
       0,
       true},
      {"an empty profile: all four", {"US", "", "", "", ""}, 70, 70, 92, 92, true},
      {"an EMEA country hides the ethnicity",
       {"DE", "female", "19800101", "170", "70"},
       0,
       0,
       0,
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The profile and the country are seeded before the launch, so each case needs an app started
    // afresh.
    TearDown();
    SetUp();
    startSignedIn(c.profile);
    auto screen = openFromItsScene();
    ASSERT_TRUE(screen);
    auto& list = table(*screen);
    struct Row {
      int section;
      double asked;
    };
    for (const Row& r : {Row{Screen::gender, c.gender}, Row{Screen::dateOfBirth, c.dob},
                         Row{Screen::height, c.height}, Row{Screen::weight, c.weight}}) {
      SCOPED_TRACE(r.section);
      // A question that is not asked still has a header of 1, not 0, and a footer of 1 where the
      // others have 20. The expectation turns a 0 in the table into that 1.
      EXPECT_EQ(screen->heightForHeaderInSection(list, r.section), r.asked > 0 ? r.asked : 1);
      EXPECT_EQ(screen->heightForFooterInSection(list, r.section), r.asked > 0 ? 20 : 1);
    }
    EXPECT_EQ(screen->heightForHeaderInSection(list, Screen::ethnicity) > 1, c.ethnicityAsked);
    EXPECT_EQ(screen->heightForFooterInSection(list, Screen::ethnicity), c.ethnicityAsked ? 20 : 1);
    EXPECT_EQ(screen->viewForHeaderInSection(list, Screen::ethnicity) != nullptr, c.ethnicityAsked);
    // Less than the 1 that the other hidden sections keep: the limit is so small that no room can
    // be seen, while a height a little above zero would still be accepted.
    EXPECT_LT(screen->heightForHeaderInSection(list, Screen::recommendedBp), 1e-300)
        << "question 8 takes no room";
    if (!c.ethnicityAsked) {
      // Without an ethnicity the other answers suffice.
      tick(*screen, 0);
      pick(*screen, Screen::relatives, 0);
      EXPECT_TRUE(nextEnabled(*screen));
    } else if (c.gender == 0) {
      tick(*screen, 0);
      pick(*screen, Screen::relatives, 0);
      EXPECT_FALSE(nextEnabled(*screen)) << "the ethnicity is required";
      // The choice that asks to specify needs its text too.
      pick(*screen, Screen::ethnicity, 4);
      // Row 4 is the choice that asks to specify. The model holds the choice's own text, and the
      // typed words are kept apart in ethnicityTextValue.
      EXPECT_EQ(screen->viewModel->ethnicityValue,
                std::optional<std::string>("Multiple ethnicity / Other (please specify)"));
      EXPECT_EQ(list.numberOfRowsInSection(Screen::ethnicity), 1);
      EXPECT_FALSE(nextEnabled(*screen));
      auto text = row<vantaline::JobDescriptionTextFieldCell>(*screen, Screen::ethnicity, 0);
      ASSERT_TRUE(text);
      ASSERT_TRUE(app().type(text->jobDescriptionTextField, "Mixed-7 Maori"));
      // Characters are refused one by one: "-" and "7" drop out, the blank stays, and "Mixed-7
      // Maori" becomes "Mixed Maori".
      EXPECT_EQ(text->jobDescriptionTextField->text(), "Mixed Maori") << "digits and - refused";
      EXPECT_EQ(screen->viewModel->ethnicityTextValue, "Mixed Maori");
      EXPECT_TRUE(nextEnabled(*screen));
      // Another choice takes away the text row that belonged to the one before.
      pick(*screen, Screen::ethnicity, 0);
      EXPECT_EQ(list.numberOfRowsInSection(Screen::ethnicity), 0);
      // Opening the list and closing it without a choice answers with the row it opened on.
      pick(*screen, Screen::relatives, -1);
      EXPECT_EQ(screen->viewModel->relativeDiseasesValue, std::optional<std::string>("yes"));
      // Draws the header again from the model, so the label shows what a redraw makes of the
      // answer and not what the picker left there.
      list.reloadData();
      EXPECT_EQ(bring<vantaline::NonMandatoryDropDownCell>(*screen, Screen::relatives)
                    ->valueLabel->text(),
                localized("def_yes"))
          << "the answer's text, not its id";
    }
  }
}

// The conditions list: radios at both ends, boxes between, "No" and the last option exclusive;
// the typed conditions trimmed, listed per entry, answered once, removed by their own text.
TEST_F(MandatoryQuestionnaireRoadTest, ConditionsExcludeEachOtherAsTheListSays) {
  startSignedIn();
  auto screen = openFromItsScene();
  ASSERT_TRUE(screen);
  ASSERT_EQ(table(*screen).numberOfRowsInSection(Screen::conditions), 5);
  // The day theme's unchosen radio: the night theme's white ring would not show.
  const char* unchosen[] = {"RadioButtonUnSelect", "CheckboxDeselected", "CheckboxDeselected",
                            "CheckboxDeselected", "RadioButtonUnSelect"};
  for (int at = 0; at < 5; ++at) {
    auto cell = row<vantaline::DiseasesSelectionWithoutTextCell>(*screen, Screen::conditions, at);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(shows(*cell->selectedButton, unchosen[at])) << "row " << at;
  }
  // Three results are compared per case: the ticked answers, the typed texts as listed in rows,
  // and the typed texts as answers. The last is keyed by text, so "Gout" added twice gives two
  // rows but one answer.
  struct Case {
    const char* what;
    std::function<void(MandatoryQuestionnaireRoadTest&, Screen&)> act;
    Dictionary diseases;
    Texts typed;
    Dictionary typedAnswers;
  };
  const Case cases[] = {
      {"a box after No removes No",
       [](auto& t, Screen& s) {
         t.tick(s, 0);
         t.tick(s, 2);
       },
       {{"bloodpressure", one()}},
       {},
       {}},
      {"a chosen box tapped again is dropped",
       [](auto& t, Screen& s) {
         t.tick(s, 1);
         t.tick(s, 2);
         t.tick(s, 2);
       },
       {{"heartattack", one()}},
       {},
       {}},
      {"the last option clears every answer and the typed conditions, and stays when tapped again",
       [](auto& t, Screen& s) {
         t.tick(s, 1);
         t.add(s, "Asthma");
         t.tick(s, 4);
         t.tick(s, 4);
       },
       {{"prefernottoanswer", one()}},
       {},
       {}},
      {"a typed condition is trimmed and removes No; blanks add nothing",
       [](auto& t, Screen& s) {
         t.tick(s, 0);
         t.add(s, "  Asthma \n");
         t.add(s, "   ");
       },
       {},
       {"Asthma"},
       {{"Asthma", one()}}},
      {"the same text twice is listed twice and answered once",
       [](auto& t, Screen& s) {
         t.add(s, "Gout");
         t.add(s, "Gout");
       },
       {},
       {"Gout", "Gout"},
       {{"Gout", one()}}},
      {"digits and - never reach the field",
       [](auto& t, Screen& s) { t.add(s, "Gout-7"); },
       {},
       {"Gout"},
       {{"Gout", one()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case works on a new screen. Closing the last one by a pop stores nothing, so the
    // choices of one case do not reach the next.
    screen = openFromItsScene();
    ASSERT_TRUE(screen);
    c.act(*this, *screen);
    EXPECT_EQ(chosen(*screen), c.diseases);
    EXPECT_EQ(screen->otherDiseasesStringArray, c.typed);
    EXPECT_EQ(screen->viewModel->otherDiseasesArray.value_or(Dictionary()), c.typedAnswers);
    closeScreen(*screen);
  }

  // Two crosses tapped before the table is drawn again: each removes the text its row showed.
  screen = openFromItsScene();
  ASSERT_TRUE(screen);
  for (const char* text : {"Asthma", "Gout", "Migraine"})
    add(*screen, text);
  // Both cells are taken before anything is removed, so they keep showing "Asthma" and "Migraine"
  // while the list behind them shrinks.
  auto first =
      row<vantaline::DiseasesSelectionWithoutTextCell>(*screen, Screen::otherConditions, 0);
  auto third =
      row<vantaline::DiseasesSelectionWithoutTextCell>(*screen, Screen::otherConditions, 2);
  ASSERT_TRUE(first && third);
  EXPECT_TRUE(shows(*third->selectedButton, "RedCross"));
  // The actions are sent directly, with no settling between them. After "Asthma" goes, the list
  // holds two texts and the third cell's old position 2 no longer exists, so "Migraine" has to be
  // found by its text. The repeated cross then finds nothing and must leave "Gout" alone.
  first->selectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  third->selectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  third->selectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().settle();
  EXPECT_EQ(screen->otherDiseasesStringArray, Texts{"Gout"});
  EXPECT_EQ(screen->viewModel->otherDiseasesArray.value_or(Dictionary()),
            (Dictionary{{"Gout", one()}}));
  EXPECT_EQ(table(*screen).numberOfRowsInSection(Screen::otherConditions), 1);
}

// The weight and height fields: decimals allowed per unit, the stone pair, the feet and inch
// wheels, an out-of-range weight, and the locale's decimal mark.
TEST_F(MandatoryQuestionnaireRoadTest, HeightAndWeightAreTypedAndCheckedInTheirUnits) {
  // The country is GB, so the weight control offers stones as a third unit, and the height starts
  // in feet. Both measures are missing, so both rows are shown.
  startSignedIn({"GB", "male", "19800101", "", "", "feet", "kg"});
  auto screen = openFromItsScene();
  ASSERT_TRUE(screen);
  // A reference, so it shows the model as it is after each step. It is valid as long as the screen
  // is held here.
  auto& model = screen->personalDetailViewModel;

  // Decimals: two in kilograms, one in pounds.
  struct Typing {
    int segment;
    const char* typed;
    const char* kept;
  };
  // A digit beyond the unit's decimals does not reach the field: in kilograms "70.555" stops at
  // "70.55", in pounds "154.35" stops at "154.3". The text is read before the return key, while it
  // has no unit yet.
  for (const Typing& t : {Typing{2, "70.555", "70.55"}, Typing{1, "154.35", "154.3"}}) {
    SCOPED_TRACE(t.typed);
    chooseWeightUnit(*screen, t.segment);
    auto field = weightRow(*screen)->detailTextField;
    ASSERT_TRUE(app().tap(field));
    field->setSelectedRange({0, field->text().size()});
    ASSERT_TRUE(app().deleteBackward());
    ASSERT_TRUE(app().type(t.typed));
    EXPECT_EQ(field->text(), t.kept);
    ASSERT_TRUE(app().pressReturn());
    app().settle();
  }
  // The model keeps kilograms even while pounds are shown: 154.3 lb times 0.45359237 is about
  // 69.99 kg.
  EXPECT_NEAR(model.weightValue, 154.3 * 0.45359237, 0.01) << "kilograms whatever the unit";

  // Stones: 5 lb in the pounds field, then 10 in the stones field.
  chooseWeightUnit(*screen, 3);
  auto stones = weightRow(*screen);
  ASSERT_TRUE(stones);
  EXPECT_FALSE(stones->weightSecondaryView->isHidden());
  // The pounds are typed before the stones on purpose, so the first entry has to survive the
  // second. 10 st and 5 lb make 145 lb, about 65.77 kg.
  typeInto(stones->weightSecondaryTextField, "5");
  typeInto(weightRow(*screen)->detailTextField, "10");
  EXPECT_NEAR(model.weightValue, (10 * 14 + 5) * 0.45359237, 0.01);
  stones = weightRow(*screen);
  EXPECT_EQ(stones->detailTextField->text(), "10 " + localized("def_stone"));
  EXPECT_EQ(stones->weightSecondaryTextField->text(), "5 " + localized("def_lb"));
  // The feet and inch boxes above read as the stone and pound fields do: from the same inset.
  {
    auto height = heightRow(*screen);
    auto weight = weightRow(*screen);
    ASSERT_TRUE(height && weight);
    auto window = vantaline::AppDelegate::current()->window();
    window->layoutIfNeeded();
    // Both helpers measure where the text itself starts, in window coordinates. The frames would
    // not do, since a field and a button inset their text differently.
    auto textStart = [&](const std::shared_ptr<platform::ui::TextField>& field) {
      return field->convertRectTo(field->textRect(), window.get()).minX();
    };
    auto titleStart = [&](const std::shared_ptr<platform::ui::Button>& button) {
      auto label = button->titleLabel();
      return label->convertRectTo(label->drawnTextRect(), window.get()).minX();
    };
    EXPECT_NEAR(titleStart(height->feetButton), textStart(weight->detailTextField), 1);
    EXPECT_NEAR(titleStart(height->inchesButton), textStart(weight->weightSecondaryTextField), 1);
    // No height yet: the boxes' unit words are prompts in the placeholder grey, not values.
    for (const auto& box : {height->feetButton, height->inchesButton}) {
      SCOPED_TRACE(box->currentTitle());
      const auto prompt = inkOf(*box->titleLabel());
      ASSERT_TRUE(prompt) << "the prompt is drawn";
      EXPECT_GE(inkSum(*prompt), 83 + 98 + 124 - 12) << "the prompt is in the placeholder grey";
    }
  }
  ASSERT_TRUE(
      platform::ui::snapshot(*vantaline::AppDelegate::current()->window(), gallery("stones")));
  EXPECT_EQ(auditFindings(), Texts());

  // An out-of-range weight: the error line, the row 112 high, Next disabled; a good one undoes it.
  chooseWeightUnit(*screen, 2);
  answerTheQuestions(*screen);
  // 5 kg is under the accepted range. The row grows from 92 to 112 to make room for the error
  // line.
  typeInto(weightRow(*screen)->detailTextField, "5");
  EXPECT_EQ(screen->weightCellHeight, 112);
  auto weight = weightRow(*screen);
  EXPECT_FALSE(weight->errorMessageView->isHidden());
  EXPECT_FALSE(weight->errorLabel->text().empty());
  EXPECT_FALSE(nextEnabled(*screen));
  weight = weightRow(*screen);
  ASSERT_TRUE(platform::ui::snapshot(*vantaline::AppDelegate::current()->window(),
                                     gallery("weight-error")));
  EXPECT_EQ(auditFindings(), Texts());
  typeInto(weightRow(*screen)->detailTextField, "72.5");
  // A number in range has to undo both effects, the extra height of the row and the visible error
  // line.
  EXPECT_EQ(screen->weightCellHeight, 92);
  EXPECT_TRUE(weightRow(*screen)->errorMessageView->isHidden());

  // The feet and inch wheels, ending on 5 ft 9 in.
  auto height = heightRow(*screen);
  ASSERT_TRUE(height);
  EXPECT_FALSE(height->feetView->isHidden());
  ASSERT_TRUE(app().tap(height->inchesButton));
  app().settle();
  EXPECT_TRUE(screen->isHeightPickerViewVisible);
  auto wheels = row<vantaline::HeightPickerViewCell>(*screen, Screen::height, 0);
  ASSERT_TRUE(wheels);
  // Looks the row up by its value, since the wheel's first row need not stand for 0. It gives -1
  // if the value is not on the wheel.
  auto feetRow = [&model](int feet) {
    for (size_t i = 0; i < model.heightFeetSource.size(); ++i)
      if (model.heightFeetSource[i].value == feet)
        return static_cast<int>(i);
    return -1;
  };
  auto inchRow = [&model](int inch) {
    for (size_t i = 0; i < model.heightInchSource.size(); ++i)
      if (model.heightInchSource[i].value == inch)
        return static_cast<int>(i);
    return -1;
  };
  // The wheels give the centimetres the personal details give for the same feet and inches.
  struct Height {
    int feet, inch;
    double centimetres;
  };
  // The expected values agree with rounding to the nearest half centimetre: 6 ft 0 in is 182.88
  // and gives 183.0, 5 ft 7 in is 170.18 and gives 170.0, and 5 ft 9 in is 175.26 and gives 175.5.
  for (const Height& h : {Height{6, 0, 183.0}, Height{5, 7, 170.0}, Height{5, 9, 175.5}}) {
    // Column 0 holds the feet and column 1 the inches. The height is compared only after both have
    // been turned.
    ASSERT_TRUE(app().pickRow(wheels->feetAndCmsPicker, feetRow(h.feet), 0));
    ASSERT_TRUE(app().pickRow(wheels->feetAndCmsPicker, inchRow(h.inch), 1));
    EXPECT_DOUBLE_EQ(model.heightValue, h.centimetres) << h.feet << " ft " << h.inch << " in";
    EXPECT_DOUBLE_EQ(model.heightValue,
                     vantaline::PersonalDetailsViewModel::centimetres(h.feet, h.inch));
  }
  height = heightRow(*screen);
  EXPECT_EQ(height->feetButton->currentTitle(), model.heightFeetSource[feetRow(5)].display);
  EXPECT_EQ(height->inchesButton->currentTitle(), model.heightInchSource[inchRow(9)].display);
  for (const auto& box : {height->feetButton, height->inchesButton}) {
    SCOPED_TRACE(box->currentTitle());
    const auto chosen = inkOf(*box->titleLabel());
    ASSERT_TRUE(chosen) << "the chosen height is drawn";
    EXPECT_LE(inkSum(*chosen), 10 + 31 + 68 + 30) << "a chosen height in the text's dark ink";
  }
  ASSERT_TRUE(app().tap(height->inchesButton));
  app().settle();
  EXPECT_FALSE(screen->isHeightPickerViewVisible) << "the button closes the wheels again";
  // The weight is back in range and the other questions were answered earlier, so the height was
  // the last thing missing.
  EXPECT_TRUE(nextEnabled(*screen));
}

// An out-of-range height in centimetres keeps its unit: the change to feet is refused with the
// error line; a height in range changes it.
TEST_F(MandatoryQuestionnaireRoadTest, AnOutOfRangeHeightKeepsItsUnit) {
  startSignedIn({"US", "male", "19800101", "", "80", "cms", "kg"});
  auto screen = openFromItsScene();
  ASSERT_TRUE(screen);
  // Fetches the row on each call, because the row is drawn again when its height or its unit
  // changes.
  auto tapFeet = [&] {
    auto cell = heightRow(*screen);
    ASSERT_TRUE(cell && cell->feetCmsSegmentSelection);
    ASSERT_TRUE(app().tap(cell->feetCmsSegmentSelection->buttons[0]));
    app().settle();
  };
  typeInto(heightRow(*screen)->cmsTextField, "300");
  EXPECT_EQ(screen->heightCellHeight, 112);
  tapFeet();
  // The change of unit is turned down altogether: the field, the chosen segment and the error line
  // stay as they were, so the user can still correct the number. The index counts from 1, which
  // makes centimetres 2.
  EXPECT_TRUE(screen->isCmsVisible) << "refused";
  auto cell = heightRow(*screen);
  EXPECT_EQ(cell->feetCmsSegmentSelection->selectedIndex(), 2);
  EXPECT_FALSE(cell->errorMessageView->isHidden());
  EXPECT_FALSE(cell->errorLabel->text().empty());
  EXPECT_EQ(screen->heightCellHeight, 112);

  // 175.26 cm is exactly 69 inches, so the change to feet has to give 5 ft 9 in.
  typeInto(heightRow(*screen)->cmsTextField, "175.26");
  EXPECT_EQ(screen->heightCellHeight, 92);
  tapFeet();
  EXPECT_FALSE(screen->isCmsVisible);
  cell = heightRow(*screen);
  EXPECT_TRUE(cell->cmsView->isHidden());
  EXPECT_FALSE(cell->feetView->isHidden());
  EXPECT_EQ(screen->personalDetailViewModel.selectedHeightFeet->value, 5);
  EXPECT_EQ(screen->personalDetailViewModel.selectedHeightInch->value, 9);
}

// The weight unit control: stones in the EMEA countries, and for a stored stone unit anywhere, so
// the segment shown is the unit in use.
TEST_F(MandatoryQuestionnaireRoadTest, TheWeightUnitsOfferStonesWhereTheyAreUsed) {
  struct Case {
    const char* country;
    const char* unit;
    size_t segments;
    int64_t selected;
    bool poundsField;
  };
  // The second case is the special one: a US user has two units, but a stored "st" adds the third
  // segment, as there would otherwise be no segment to show as chosen. The pounds field appears
  // with stones only, so GB with pounds has three segments and no second field.
  for (const Case& c : {Case{"US", "kg", 2, 2, false}, Case{"US", "st", 3, 3, true},
                        Case{"GB", "lbs", 3, 1, false}}) {
    SCOPED_TRACE(std::string(c.country) + " " + c.unit);
    TearDown();
    SetUp();
    startSignedIn({c.country, "male", "19800101", "170", "", "cms", c.unit});
    auto screen = openFromItsScene();
    ASSERT_TRUE(screen);
    auto cell = weightRow(*screen);
    ASSERT_TRUE(cell && cell->weightSegmentControl);
    EXPECT_EQ(cell->weightSegmentControl->buttons.size(), c.segments);
    EXPECT_EQ(cell->weightSegmentControl->selectedIndex(), c.selected);
    EXPECT_EQ(!cell->weightSecondaryView->isHidden(), c.poundsField);
    // The height's unit switch above stands edge on edge with it, however many units each has.
    auto height = heightRow(*screen);
    ASSERT_TRUE(height && height->feetCmsSegmentSelection);
    auto window = vantaline::AppDelegate::current()->window();
    window->layoutIfNeeded();
    auto span = [&](const platform::ui::View& control) {
      // Turned into window coordinates, since the two controls sit in different rows and their own
      // frames cannot be compared.
      return control.convertRectTo(control.bounds(), window.get());
    };
    const auto heightUnits = span(*height->feetCmsSegmentSelection);
    const auto weightUnits = span(*cell->weightSegmentControl);
    EXPECT_NEAR(heightUnits.minX(), weightUnits.minX(), 0.5);
    EXPECT_NEAR(heightUnits.maxX(), weightUnits.maxX(), 0.5);
  }
}

// A weight taken over from the latest reading: shown in the locale, stored as plain kilograms.
TEST_F(MandatoryQuestionnaireRoadTest, TheLatestReadingIsShownInTheLocaleAndStoredPlain) {
  struct Case {
    const char* locale;
    const char* unit;
    const char* shown;
  };
  for (const Case& c :
       {Case{"en_US", "kg", "72.46"}, Case{"en_US", "lbs", "72.5"}, Case{"de_DE", "kg", "72,46"}}) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.unit);
    TearDown();
    SetUp();
    // Set after SetUp and before the launch, so the app starts in this locale and the screen
    // writes its numbers in it.
    platform::Locale::setCurrent(platform::Locale(c.locale));
    startSignedIn({"US", "male", "19800101", "170", "80", "cms", c.unit}, 72.456);
    auto screen = openFromItsScene();
    ASSERT_TRUE(screen);
    // The seed holds both a profile weight of 80 and a reading of 72.456. The reading has to win,
    // as the shown text below confirms.
    EXPECT_EQ(screen->weightCellHeight, 0) << "the reading keeps the question hidden";
    EXPECT_EQ(screen->weightValue, c.shown);
    answerTheQuestions(*screen);
    standIn_->clearJournal();
    next(*screen);
    ASSERT_TRUE(storedProfile());
    // The same text is stored in all three cases. It does not come from the text shown, since
    // "72.5" would have lost a digit and "72,46" would have brought its comma along.
    EXPECT_EQ(storedProfile()->weight(), "72.46");
    EXPECT_EQ(storedProfile()->weightUnit(), c.unit);
  }
  // A height typed with the locale's comma shows with it.
  TearDown();
  SetUp();
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  startSignedIn({"US", "male", "19800101", "", "80", "cms", "kg"});
  auto screen = openFromItsScene();
  ASSERT_TRUE(screen);
  // The comma is read as the decimal mark, so the model holds 170.5, and the field writes it back
  // with a comma.
  typeInto(heightRow(*screen)->cmsTextField, "170,5");
  EXPECT_EQ(heightRow(*screen)->cmsTextField->text(), "170,5 cms");
  EXPECT_DOUBLE_EQ(screen->personalDetailViewModel.heightValue, 170.5);
}

// Under 18 nothing is saved or sent; 18 exactly goes on.
TEST_F(MandatoryQuestionnaireRoadTest, AnAgeUnderEighteenStopsNext) {
  struct Case {
    int years;
    int months;
    bool goesOn;
  };
  // The first date is one month short of 18 years. The second is 18 years ago to the day, which
  // has to be enough.
  for (const Case& c : {Case{17, 11, false}, Case{18, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.years) + " years " + std::to_string(c.months) + " months");
    TearDown();
    SetUp();
    startSignedIn({"US", "male", "", "170", "80"});
    auto screen = openFromItsScene();
    ASSERT_TRUE(screen);
    answerTheQuestions(*screen);
    pickBirthDate(*screen, yearsAgo(c.years, c.months));
    standIn_->clearJournal();
    next(*screen);
    EXPECT_EQ(uploads().size(), c.goesOn ? 1u : 0u);
    // The profile starts without a birth date, so it is still empty exactly when the age check
    // stopped Next before anything was saved.
    EXPECT_EQ(storedProfile()->dateOfBirth().empty(), !c.goesOn) << "nothing saved under 18";
    if (!c.goesOn) {
      std::shared_ptr<platform::ui::AlertController> alert;
      // Follows the chain of presented controllers from the window's root and keeps the last alert
      // found. This message is an alert controller, which shownAlert is not used for here.
      for (auto shown = vantaline::AppDelegate::current()->window()->rootViewController(); shown;
           shown = shown->presentedViewController())
        if (auto found = std::dynamic_pointer_cast<platform::ui::AlertController>(shown))
          alert = found;
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->title(), "");
      EXPECT_EQ(alert->message, localized("age_validation_for_app_usage"));
      ASSERT_EQ(alert->actions().size(), 1u);
      EXPECT_EQ(alert->actions()[0]->title(), localized("def_ok"));
    }
  }
}

// A stored ethnicity comes back on its own choice; one that is no choice's id was typed for the
// choice that asks to specify and comes back there with its text. Next sends it unchanged.
TEST_F(MandatoryQuestionnaireRoadTest, AStoredEthnicityComesBackOnItsChoice) {
  startSignedIn({"US", "female", "19800101", "170", "70"});
  struct Case {
    const char* stored;
    int64_t row;
    const char* shown;
    const char* typed;
  };
  // "2" is no choice's id, so it counts as typed text and comes back on row 4, even though the
  // field itself refuses digits from the keyboard. The other two are ids and come back on rows 5
  // and 2 without a text row.
  const Case cases[] = {
      {"2", 4, "premium_report_mandatory_question_4_option_5", "2"},
      {"Prefer not to say", 5, "premium_report_mandatory_question_4_option_6", nullptr},
      {"Asian", 2, "premium_report_mandatory_question_4_option_3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The questionnaire of the case before is not removed first, so the screen has to come up with
    // the one saved last.
    ASSERT_TRUE(
        vantaline::UserQuestionnaire::save({{"ethnicity", Value(c.stored)},
                                            {"geneticCvd", Value("no")},
                                            {"cvdDisease", Value(platform::Array{Value("No")})}}));
    auto screen = openFromItsScene();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->viewModel->selectedIndexEthnicity, std::optional<int64_t>(c.row));
    auto header = bring<vantaline::NonMandatoryDropDownCell>(*screen, Screen::ethnicity);
    ASSERT_TRUE(header && header->valueLabel);
    EXPECT_EQ(header->valueLabel->text(), localized(c.shown));
    ASSERT_EQ(table(*screen).numberOfRowsInSection(Screen::ethnicity), c.typed ? 1 : 0);
    if (c.typed) {
      auto text = row<vantaline::JobDescriptionTextFieldCell>(*screen, Screen::ethnicity, 0);
      ASSERT_TRUE(text && text->jobDescriptionTextField);
      EXPECT_EQ(text->jobDescriptionTextField->text(), c.typed);
    }
    ASSERT_TRUE(nextEnabled(*screen));
    standIn_->clearJournal();
    next(*screen);
    auto bodies = uploads();
    ASSERT_EQ(bodies.size(), 1u);
    const Dictionary* sent = bodies[0].get("questionnaire").asDictionary();
    ASSERT_TRUE(sent);
    // Sent as it was stored: the typed text for the choice to specify, not that choice's long
    // label, and the id for the others.
    EXPECT_EQ(sent->get("ethnicity"), Value(c.stored));
  }
}

// The ethnicity typed for the choice that asks to specify travels as the answer and is stored;
// the screen opened again shows it on that choice, and Next sends it once more.
TEST_F(MandatoryQuestionnaireRoadTest, ATypedEthnicityIsSentStoredAndShownAgain) {
  startSignedIn({"US", "female", "19800101", "170", "70"});
  const std::string specify = "Multiple ethnicity / Other (please specify)";
  auto screen = openFromItsScene();
  ASSERT_TRUE(screen);
  pick(*screen, Screen::ethnicity, 4);
  // The model's answer is the label of the choice, and the typed words are held beside it. Only
  // the upload puts the words in the label's place, as the check on the body below shows.
  ASSERT_EQ(screen->viewModel->ethnicityValue, std::optional<std::string>(specify));
  auto text = row<vantaline::JobDescriptionTextFieldCell>(*screen, Screen::ethnicity, 0);
  ASSERT_TRUE(text);
  ASSERT_TRUE(app().type(text->jobDescriptionTextField, "Mixed Maori"));
  tick(*screen, 0);
  pick(*screen, Screen::relatives, 1);
  ASSERT_TRUE(nextEnabled(*screen));
  standIn_->clearJournal();
  next(*screen);
  auto bodies = uploads();
  ASSERT_EQ(bodies.size(), 1u);
  const Dictionary* sent = bodies[0].get("questionnaire").asDictionary();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->get("ethnicity"), Value("Mixed Maori"));
  auto stored = vantaline::UserQuestionnaire::latest();
  ASSERT_TRUE(stored && *stored);
  // The database takes the same typed text, so nothing stored says which choice it belonged to.
  // The screen opened next has to work that out because the text matches no id.
  EXPECT_EQ((*stored)->ethnicity(), "Mixed Maori");

  auto again = openFromItsScene();
  ASSERT_TRUE(again);
  // Row 4 is not the last choice: "Prefer not to say" follows it on row 5, so falling back to the
  // end of the list would pick the wrong one.
  EXPECT_EQ(again->viewModel->selectedIndexEthnicity, std::optional<int64_t>(4))
      << "the choice that asks to specify, not the last one";
  EXPECT_EQ(again->viewModel->ethnicityValue, std::optional<std::string>(specify));
  auto shown = row<vantaline::JobDescriptionTextFieldCell>(*again, Screen::ethnicity, 0);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->jobDescriptionTextField->text(), "Mixed Maori");
  ASSERT_TRUE(nextEnabled(*again));
  standIn_->clearJournal();
  next(*again);
  bodies = uploads();
  ASSERT_EQ(bodies.size(), 1u);
  sent = bodies[0].get("questionnaire").asDictionary();
  ASSERT_TRUE(sent);
  // The second round has to send the text alone again, and neither the label nor an empty answer.
  EXPECT_EQ(sent->get("ethnicity"), Value("Mixed Maori"));
}

// The questionnaire's own answers, given in sequences in which a later one undoes or overrides an
// earlier one, first answers and answers changed on a stored questionnaire: Next is enabled
// exactly when the rows shown answer every question, Next uploads and stores what the rows show
// field by field, Back sends and stores nothing, and a refused upload keeps the rows as they were
// for the next try.
TEST_F(MandatoryQuestionnaireRoadTest, NextFollowsWhatTheRowsShowAfterEverySequence) {
  startSignedIn({"US", "female", "19800101", "170", "70"});
  using Act = std::function<void(MandatoryQuestionnaireRoadTest&, Screen&)>;
  // Crosses out the first typed condition through the button in its row. The assertion ends only
  // this step, so the loop below looks for a fatal failure after the steps.
  const auto cross = [](MandatoryQuestionnaireRoadTest& t, Screen& s) {
    auto typed = t.row<vantaline::DiseasesSelectionWithoutTextCell>(s, Screen::otherConditions, 0);
    ASSERT_TRUE(typed) << "the typed condition's row";
    ASSERT_TRUE(t.app().tap(typed->selectedButton));
    t.app().settle();
  };
  // Chooses row 4 and replaces its text. The field is emptied key by key, and with an empty text
  // nothing is typed afterwards, which leaves the choice made but its text missing.
  const auto specify = [](MandatoryQuestionnaireRoadTest& t, Screen& s, const std::string& text) {
    t.pick(s, Screen::ethnicity, 4);
    auto field = t.row<vantaline::JobDescriptionTextFieldCell>(s, Screen::ethnicity, 0);
    ASSERT_TRUE(field) << "the typed ethnicity's row";
    // The harness sends its keys to the field being edited, so this one has to take the focus
    // before the first backspace.
    field->jobDescriptionTextField->becomeFirstResponder();
    while (!field->jobDescriptionTextField->text().empty())
      ASSERT_TRUE(t.app().deleteBackward());
    if (!text.empty()) {
      ASSERT_TRUE(t.app().type(text));
    }
    t.app().settle();
  };
  struct Case {
    const char* name;
    Act act;
    bool enabled;
    // What Next sends as the questionnaire, and stores.
    const char* sent = "";
    const char* ethnicity = "";
    const char* genetic = "";
    Texts diseases = {};
    Texts others = {};
  };
  // The steps of some cases hold references to the two helpers above, which live as long as this
  // list.
  const std::vector<Case> cases{
      {"a box ticked, then ticked again",
       [](auto& t, Screen& s) {
         t.pick(s, Screen::ethnicity, 0);
         t.tick(s, 1);
         t.pick(s, Screen::relatives, 1);
         t.tick(s, 1);
       },
       false},
      {"a condition typed, then crossed out",
       [&](auto& t, Screen& s) {
         t.pick(s, Screen::ethnicity, 0);
         t.add(s, "Asthma");
         t.pick(s, Screen::relatives, 1);
         cross(t, s);
       },
       false},
      {"the ethnicity to specify typed, then cleared",
       [&](auto& t, Screen& s) {
         specify(t, s, "Mixed Maori");
         t.tick(s, 0);
         t.pick(s, Screen::relatives, 1);
         specify(t, s, "");
       },
       false},
      {"the ethnicity to specify typed, then another chosen",
       [&](auto& t, Screen& s) {
         specify(t, s, "Mixed Maori");
         t.tick(s, 0);
         t.pick(s, Screen::relatives, 1);
         t.pick(s, Screen::ethnicity, 2);
       },
       true,
       R"({"ethnicity": "Asian", "recommendedBloodPressure": "Don't know", "geneticCvd": "no",
           "cvdDisease": {"No": 1}})",
       "Asian", "no", Texts{"No"}},
      {"relatives yes, then don't know, a box and a typed condition",
       [](auto& t, Screen& s) {
         t.pick(s, Screen::ethnicity, 0);
         t.pick(s, Screen::relatives, 0);
         t.tick(s, 2);
         t.add(s, "Gout");
         t.pick(s, Screen::relatives, 2);
       },
       true,
       R"({"ethnicity": "White", "recommendedBloodPressure": "Don't know",
           "geneticCvd": "dontknow", "cvdDisease": {"bloodpressure": 1, "others": {"Gout": 1}}})",
       "White", "dontknow", Texts{"bloodpressure"}, Texts{"Gout"}},
  };
  // Runs the whole table twice, once leaving by Next and once by Back. A case that cannot go on
  // leaves by Back both times.
  for (const bool forward : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (forward ? ", Next" : ", Back"));
      removeQuestionnaires();
      auto screen = openFromItsScene();
      ASSERT_TRUE(screen);
      // Starting from Next off shows that no answer of the case before is left on the new screen.
      ASSERT_FALSE(nextEnabled(*screen)) << "nothing answered yet";
      const bool failedBefore = HasFatalFailure();
      c.act(*this, *screen);
      ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its row";
      EXPECT_EQ(nextEnabled(*screen), c.enabled);
      standIn_->clearJournal();
      if (!forward || !c.enabled) {
        ASSERT_TRUE(app().tapBarButton("Back"));
        settleRunLoop(app(), 2);
        EXPECT_NE(topScreen(), screen) << "Back leaves";
        EXPECT_TRUE(uploads().empty());
        EXPECT_FALSE(questionnaireStored());
        continue;
      }
      next(*screen);
      const auto bodies = uploads();
      ASSERT_EQ(bodies.size(), 1u);
      // Compared as parsed values, so the order of the members in the text does not matter. In the
      // last case the typed "Gout" is nested under "others" within "cvdDisease", beside the ticked
      // box.
      EXPECT_EQ(bodies[0].get("questionnaire"), *platform::Json::parse(c.sent));
      auto stored = vantaline::UserQuestionnaire::latest();
      ASSERT_TRUE(stored && *stored);
      EXPECT_EQ((*stored)->ethnicity(), c.ethnicity);
      EXPECT_EQ((*stored)->geneticCvd(), c.genetic);
      EXPECT_EQ((*stored)->recommendedBp(), "Don't know");
      EXPECT_EQ((*stored)->diseasesList(), c.diseases);
      // Stored apart from the ticked conditions, although the upload puts both into one
      // dictionary.
      EXPECT_EQ((*stored)->otherDiseasesList(), c.others);
      // Back to the dashboard for the next case.
      vantaline::BaseViewController::showDashboardAsRoot();
      settleRunLoop(app(), 2);
    }

  // A refused upload keeps every answer shown; a typed condition crossed out after it is neither
  // counted nor sent.
  removeQuestionnaires();
  auto screen = openFromItsScene();
  ASSERT_TRUE(screen);
  pick(*screen, Screen::ethnicity, 0);
  add(*screen, "Asthma");
  pick(*screen, Screen::relatives, 1);
  // A typed condition alone answers the question about conditions, with no box ticked.
  ASSERT_TRUE(nextEnabled(*screen));
  // Not limited to one method, so each request to "/user" fails until the faults are cleared after
  // the alert.
  standIn_->addFault("/user", sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
  next(*screen);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  alert->positiveButtonAction();
  app().settle();
  standIn_->clearFaults();
  EXPECT_EQ(topScreen(), screen);
  EXPECT_FALSE(questionnaireStored());
  // Read from the same screen object after the refusal. The list, the choices and Next are all
  // checked, so an answer that was reset on failure would show up here.
  EXPECT_EQ(screen->otherDiseasesStringArray, Texts{"Asthma"});
  EXPECT_EQ(chosen(*screen), Dictionary()) << "no box ticked";
  EXPECT_EQ(screen->viewModel->ethnicityValue, std::optional<std::string>("White"));
  EXPECT_EQ(screen->viewModel->relativeDiseasesValue, std::optional<std::string>("no"));
  EXPECT_TRUE(nextEnabled(*screen));
  cross(*this, *screen);
  EXPECT_FALSE(nextEnabled(*screen)) << "no condition is shown";
  // With the typed condition gone, a tick on "No" has to be enough. The upload below must not
  // mention "Asthma", although the refused one carried it.
  tick(*screen, 0);
  standIn_->clearJournal();
  next(*screen);
  const auto bodies = uploads();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0].get("questionnaire"), *platform::Json::parse(R"({"ethnicity": "White",
      "recommendedBloodPressure": "Don't know", "geneticCvd": "no", "cvdDisease": {"No": 1}})"));
  auto stored = vantaline::UserQuestionnaire::latest();
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->diseasesList(), Texts{"No"});
  EXPECT_EQ((*stored)->otherDiseasesList(), Texts{});
}

// A stored questionnaire opened again shows its answers, and changes to them in sequences that
// undo or override each other are what Next sends and stores; Back keeps the stored one.
TEST_F(MandatoryQuestionnaireRoadTest, ChangedStoredAnswersAreSentAsTheRowsShowThem) {
  startSignedIn({"US", "female", "19800101", "170", "70"});
  using Act = std::function<void(MandatoryQuestionnaireRoadTest&, Screen&)>;
  // The ethnicity is not changed in this table, so it is compared with "Asian" throughout, and the
  // relatives' answer has "no" as its default.
  struct Case {
    const char* name;
    Act act;
    bool enabled;
    const char* sent = "";
    Texts diseases = {};
    Texts others = {};
    const char* genetic = "no";
  };
  const auto crossFirst = [](MandatoryQuestionnaireRoadTest& t, Screen& s) {
    auto typed = t.row<vantaline::DiseasesSelectionWithoutTextCell>(s, Screen::otherConditions, 0);
    ASSERT_TRUE(typed) << "the typed condition's row";
    ASSERT_TRUE(t.app().tap(typed->selectedButton));
    t.app().settle();
  };
  const std::vector<Case> cases{
      {"nothing changed", [](auto&, Screen&) {}, true,
       R"({"ethnicity": "Asian", "recommendedBloodPressure": "Don't know", "geneticCvd": "no",
           "cvdDisease": {"stroke": 1, "others": {"Gout": 1}}})",
       Texts{"stroke"}, Texts{"Gout"}},
      {"relatives yes, then no again",
       [](auto& t, Screen& s) {
         t.pick(s, Screen::relatives, 0);
         t.pick(s, Screen::relatives, 1);
       },
       true,
       R"({"ethnicity": "Asian", "recommendedBloodPressure": "Don't know", "geneticCvd": "no",
           "cvdDisease": {"stroke": 1, "others": {"Gout": 1}}})",
       Texts{"stroke"}, Texts{"Gout"}},
      {"the stored box unticked, the stored condition crossed out",
       [&](auto& t, Screen& s) {
         t.tick(s, 3);
         crossFirst(t, s);
       },
       false},
      {"the stored condition crossed out, another typed, a box ticked",
       [&](auto& t, Screen& s) {
         crossFirst(t, s);
         t.add(s, "Asthma");
         t.tick(s, 2);
       },
       true,
       R"({"ethnicity": "Asian", "recommendedBloodPressure": "Don't know", "geneticCvd": "no",
           "cvdDisease": {"bloodpressure": 1, "stroke": 1, "others": {"Asthma": 1}}})",
       Texts{"stroke", "bloodpressure"}, Texts{"Asthma"}},
  };
  for (const bool forward : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (forward ? ", Next" : ", Back"));
      removeQuestionnaires();
      // Saved in the stored form, with lists and "others" on the top level. What Next sends has
      // another form, a dictionary with "others" nested inside, so the unchanged case also checks
      // the conversion.
      ASSERT_TRUE(vantaline::UserQuestionnaire::save(*platform::Json::parse(R"({
          "ethnicity": "Asian", "recommendedBloodPressure": "Don't know", "geneticCvd": "no",
          "cvdDisease": ["stroke"], "others": ["Gout"]})")
                                                          ->asDictionary()));
      auto screen = openFromItsScene();
      ASSERT_TRUE(screen);
      // A screen opened on stored answers can go on at once, unlike the empty one in the test
      // before.
      EXPECT_TRUE(nextEnabled(*screen)) << "the stored answers answer every question";
      EXPECT_EQ(screen->otherDiseasesStringArray, Texts{"Gout"}) << "the stored condition's row";
      const bool failedBefore = HasFatalFailure();
      c.act(*this, *screen);
      ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its row";
      EXPECT_EQ(nextEnabled(*screen), c.enabled);
      standIn_->clearJournal();
      if (!forward || !c.enabled) {
        ASSERT_TRUE(app().tapBarButton("Back"));
        settleRunLoop(app(), 2);
        EXPECT_NE(topScreen(), screen) << "Back leaves";
        EXPECT_TRUE(uploads().empty());
        auto kept = vantaline::UserQuestionnaire::latest();
        ASSERT_TRUE(kept && *kept);
        // Back must leave the stored answers alone, even when the rows on the screen were emptied.
        EXPECT_EQ((*kept)->diseasesList(), Texts{"stroke"});
        EXPECT_EQ((*kept)->otherDiseasesList(), Texts{"Gout"});
        continue;
      }
      next(*screen);
      const auto bodies = uploads();
      ASSERT_EQ(bodies.size(), 1u);
      EXPECT_EQ(bodies[0].get("questionnaire"), *platform::Json::parse(c.sent));
      auto stored = vantaline::UserQuestionnaire::latest();
      ASSERT_TRUE(stored && *stored);
      EXPECT_EQ((*stored)->ethnicity(), "Asian");
      EXPECT_EQ((*stored)->geneticCvd(), c.genetic);
      // The order counts here: a stored condition comes first and a newly ticked one after it, as
      // in "stroke", "bloodpressure".
      EXPECT_EQ((*stored)->diseasesList(), c.diseases);
      EXPECT_EQ((*stored)->otherDiseasesList(), c.others);
      vantaline::BaseViewController::showDashboardAsRoot();
      settleRunLoop(app(), 2);
    }
}

// The weight asked on the screen, typed and its unit changed in sequences that undo or override
// each other: Next follows the weight shown, and sends and stores it in kilograms with the unit
// last chosen.
TEST_F(MandatoryQuestionnaireRoadTest, TheWeightShownIsSentInItsLastUnitAfterEverySequence) {
  startSignedIn({"US", "female", "19800101", "170", "", "cms", "kg"});
  // Makes a step from a text. The step keeps the pointer, which is fine for the literals passed
  // here, as they last as long as the program.
  const auto weigh = [](const char* text) {
    return Act([text](MandatoryQuestionnaireRoadTest& t, Screen& s) {
      auto row = t.weightRow(s);
      ASSERT_TRUE(row);
      t.typeInto(row->detailTextField, text);
    });
  };
  const auto unit = [](int segment) {
    return Act([segment](MandatoryQuestionnaireRoadTest& t, Screen& s) {
      t.chooseWeightUnit(s, segment);
    });
  };
  const auto clear = [](MandatoryQuestionnaireRoadTest& t, Screen& s) {
    t.clearByKeys(t.weightRow(s)->detailTextField);
  };
  // The kilograms are kept while the unit changes. 72.5 kg shows as 159.8 lb, which alone would
  // convert back to 72.48, so the return to exactly 72.5 proves that the shown text is not read
  // again. 160 lb typed gives 72.57 kg.
  const std::vector<MeasureSequence> cases{
      {"72.5 kg typed, then pounds", {weigh("72.5"), unit(1)}, true, "72.5", "lbs", "159.8"},
      {"72.5 kg typed, pounds, then kilograms again",
       {weigh("72.5"), unit(1), unit(2)},
       true,
       "72.5",
       "kg",
       "72.5"},
      {"pounds, 160 typed, then kilograms",
       {unit(1), weigh("160"), unit(2)},
       true,
       "72.57",
       "kg",
       "72.57"},
      {"72.5 typed, then cleared", {weigh("72.5"), clear}, false, "", "kg", ""},
      {"a weight under the range, then 72.5",
       {weigh("5"), weigh("72.5")},
       true,
       "72.5",
       "kg",
       "72.5"},
  };
  // The unit is set back to kilograms with the emptied value, so a case that ended in pounds does
  // not change how the next one reads its numbers.
  runMeasureSequences({"weight",
                       [](vantaline::UserProfile& profile) {
                         profile.setWeight("");
                         profile.setWeightUnit("kg");
                       },
                       [](const vantaline::UserProfile& profile) {
                         return std::make_pair(profile.weight(), profile.weightUnit());
                       },
                       [this](Screen& screen) {
                         // A row that cannot be reached gives an empty text, which then fails the
                         // comparison in the cases that expect a number.
                         auto row = weightRow(screen);
                         return row ? row->detailTextField->text() : std::string();
                       }},
                      cases);
}

// The height asked on the screen, typed in centimetres and its unit changed in sequences that
// undo or override each other: Next follows the height shown and sends and stores it with the
// unit last chosen.
TEST_F(MandatoryQuestionnaireRoadTest, TheHeightShownIsSentInItsLastUnitAfterEverySequence) {
  startSignedIn({"US", "female", "19800101", "", "70", "cms", "kg"});
  const auto measure = [](const char* text) {
    return Act([text](MandatoryQuestionnaireRoadTest& t, Screen& s) {
      auto row = t.heightRow(s);
      ASSERT_TRUE(row);
      t.typeInto(row->cmsTextField, text);
    });
  };
  // 1 feet and inches, 2 centimetres.
  const auto unit = [](int segment) {
    return Act([segment](MandatoryQuestionnaireRoadTest& t, Screen& s) {
      auto row = t.heightRow(s);
      ASSERT_TRUE(row && row->feetCmsSegmentSelection);
      // The unit switch counts its segments from 1 and its buttons from 0, so unit 1, feet and
      // inches, is the first button.
      ASSERT_TRUE(
          t.app().tap(row->feetCmsSegmentSelection->buttons[static_cast<size_t>(segment - 1)]));
      t.app().settle();
    });
  };
  const auto clear = [](MandatoryQuestionnaireRoadTest& t, Screen& s) {
    t.clearByKeys(t.heightRow(s)->cmsTextField);
  };
  // Going to feet and back must not alter the number: 170 becomes 5 ft 7 in and has to return as
  // "170.0". In the last case the second entry replaces the first entirely.
  const std::vector<MeasureSequence> cases{
      {"170 typed, then cleared", {measure("170"), clear}, false},
      {"170 typed, feet, then centimetres again",
       {measure("170"), unit(1), unit(2)},
       true,
       "170.0",
       "cms"},
      {"180 typed, then 170", {measure("180"), measure("170")}, true, "170.0", "cms"},
  };
  // No reader for the shown text is passed, so the cases above leave their shown text unset. One
  // that sets it also needs a reader here.
  runMeasureSequences({"height",
                       [](vantaline::UserProfile& profile) {
                         profile.setHeight("");
                         profile.setHeightUnit("cms");
                       },
                       [](const vantaline::UserProfile& profile) {
                         return std::make_pair(profile.height(), profile.heightUnit());
                       },
                       {}},
                      cases);
}

// A refused upload keeps the weight as typed in the unit last chosen, and the next Next sends
// it so.
TEST_F(MandatoryQuestionnaireRoadTest, ARefusedUploadKeepsTheWeightAndItsUnit) {
  startSignedIn({"US", "female", "19800101", "170", "", "cms", "kg"});
  auto screen = openFromItsScene();
  ASSERT_TRUE(screen);
  answerTheQuestions(*screen);
  typeInto(weightRow(*screen)->detailTextField, "72.5");
  // The unit is changed after the weight is typed, so the refusal has two things to preserve: the
  // weight in kilograms and the newer choice of pounds.
  chooseWeightUnit(*screen, 1);
  ASSERT_TRUE(nextEnabled(*screen));
  standIn_->addFault("/user", sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
  next(*screen);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  alert->positiveButtonAction();
  app().settle();
  standIn_->clearFaults();
  EXPECT_EQ(topScreen(), screen);
  EXPECT_FALSE(questionnaireStored());
  auto row = weightRow(*screen);
  ASSERT_TRUE(row && row->weightSegmentControl);
  // 72.5 kg divided by 0.45359237 is 159.84, shown with the single decimal of pounds.
  EXPECT_EQ(row->detailTextField->text(), "159.8 " + localized("def_lb"));
  EXPECT_EQ(row->weightSegmentControl->selectedIndex(), 1) << "pounds still chosen";
  EXPECT_TRUE(nextEnabled(*screen));
  standIn_->clearJournal();
  next(*screen);
  const auto bodies = uploads();
  ASSERT_EQ(bodies.size(), 1u);
  // Sent in kilograms although pounds are shown. The refusal and the second attempt must not send
  // the 159.8 of the field or a value converted back from it.
  EXPECT_EQ(bodies[0].get("weight"), Value("72.5"));
  EXPECT_EQ(bodies[0].get("weightPrefUnit"), Value("lbs"));
  EXPECT_TRUE(questionnaireStored());
}

}  // namespace
}  // namespace apptest::mandatoryquestionnaireroad

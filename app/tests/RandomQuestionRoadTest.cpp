// The follow-up question in the app as `vantaline` starts it: the screen pushed from its scene
// with the question's index, as the report-period screen pushes it. The chronic diseases are
// ticked with "No" excluding the others, the job description's typed row comes and goes, refused
// characters never reach the field, Done follows the answer, and Skip and Done both close the
// screen and reset the presenting screen's button, Done storing the answer only when accepted.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/UserQuestionnaire.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "reports/NonMandatoryCells.h"
#include "reports/PremiumReportViewControllers.h"
#include "reports/RandomQuestionsViewController.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/Localization.h"
#include "ui/RandomAnswerListCell.h"

namespace apptest::randomquestionroad {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using platform::ui::IndexPath;
using vantaline::localized;
using Screen = vantaline::RandomQuestionsViewController;
using Texts = std::vector<std::string>;

constexpr const char* kEmail = "random.road@example.org";

// The folder sits beside the fixtures folder and is created on demand. create_directories accepts
// one that already exists, so the tests can call this in either order.
fs::path gallery(const std::string& name) {
  const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  fs::create_directories(folder);
  return folder / ("RandomQuestion-" + name + ".png");
}

// What a person would see as a fault on the screens shown, as the screen crawl audits them.
std::vector<std::string> auditFindings() {
  auto image = platform::ui::snapshotImage(1.0);
  platform::ui::AuditOptions options;
  // Decides whether a text on screen is a key that was left untranslated: three bytes or more, no
  // space, and a lookup that yields some other, non-empty text. A text that the lookup hands back
  // unchanged is taken as ordinary wording.
  options.isLocalizationKey = [](const std::string& text) {
    if (text.size() < 3 || text.find(' ') != std::string::npos)
      return false;
    const std::string shown = vantaline::localized(text);
    return !shown.empty() && shown != text;
  };
  // The options keep only a pointer to the image, so `image` has to live until auditScreen has
  // run. Without a snapshot the pointer is null.
  options.rendering = image ? &*image : nullptr;
  std::vector<std::string> out;
  // Findings are flattened to "kind view: detail" strings, so a comparison with an empty list
  // prints what was found when it fails.
  for (const auto& finding : platform::ui::auditScreen(options))
    out.push_back(platform::ui::auditKindName(finding.kind) + " " + finding.view + ": " +
                  finding.detail);
  return out;
}

// The report-period screen as far as this screen reaches it.
struct Presenting : vantaline::RandomQuestionsViewDelegate {
  // Starts at a value other than the one the tests expect after closing, so a screen that closes
  // without calling its delegate is noticed.
  std::optional<std::string> buttonClickedValue = std::string("done");
  void setButtonClickedValue(const std::string& value) override { buttonClickedValue = value; }
};

class RandomQuestionRoadTest : public ::testing::Test {
 public:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, kEmail, "Random#Road-12");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    // A fatal failure here ends SetUp. GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    storeRecord(profile);
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    // The baseline the tests measure against: "Single" has to survive an answer to another
    // question and a refused upload, while "Gout" gives way to newly ticked diseases.
    ASSERT_TRUE(vantaline::UserQuestionnaire::save(
        {{"ethnicity", Value("2")},
         {"familyStatus", Value("Single")},
         {"chronicDisease", Value(platform::Array{Value("Gout")})}}));
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }

  // Valid only between SetUp and TearDown, as it dereferences the optional.
  platform::ui::AppHarness& app() { return *harness_; }
  // The screen from its scene, asking question `viewType`, pushed on the screen the user sees.
  std::shared_ptr<Screen> open(int viewType) {
    auto screen = std::dynamic_pointer_cast<Screen>(
        platform::ui::Storyboard::named("PremiumReport")
            ->instantiateViewController("RandomQuestionsViewController"));
    // ASSERT_TRUE can't be used in a function that returns a value, so the failure is recorded
    // here and null returned. Callers assert the result before using it.
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    // Question and delegate are set before the push, so the screen has both when it comes up.
    screen->viewType = viewType;
    screen->randonQuestionDelegate = presenting_;
    vantaline::BaseViewController::pushOnTopScreen(screen, false);
    settleRunLoop(app(), 2);
    EXPECT_TRUE(screen->navigationController());
    return screen;
  }
  // A screen that was popped has no navigation controller and gives false before the stack is
  // looked at. The caller's shared pointer keeps the screen alive, so this can be asked after
  // closing.
  bool shown(Screen& screen) {
    auto* stack = screen.navigationController();
    return stack && stack->topViewController().get() == &screen;
  }
  platform::ui::TableView& table(Screen& screen) { return *screen.rendomQuestionsTableView; }
  template <class Cell>
  std::shared_ptr<Cell> row(Screen& screen, int at) {
    // Scrolls first so that rows outside the visible part can be reached too, and without
    // animation. The result is null when the row holds another cell class.
    table(screen).scrollToRow(IndexPath{0, at}, platform::ui::TableViewScrollPosition::middle,
                              false);
    app().settle();
    return std::dynamic_pointer_cast<Cell>(table(screen).cellForRow(IndexPath{0, at}));
  }
  void tick(Screen& screen, int option) {
    // Row 0 holds the question, so option 0 is row 1 and option 2 is row 3. The tap toggles:
    // ticking the same option twice clears it. A failed assertion leaves only this helper, not the
    // calling test.
    auto cell = row<vantaline::RandomAnswerListCell>(screen, option + 1);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app().tap(cell->checkBoxButton));
    app().settle();
  }
  // Opens the drop-down of row 0 and picks a row, or closes the picker without a choice.
  void pick(Screen& screen, std::optional<int> at) {
    auto cell = row<vantaline::NonMandatoryDropDownCell>(screen, 0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app().tap(cell->dropDownArrowButton));
    app().advance(0.5);
    // The half second before this lets the picker come up. The cast gives null if nothing, or
    // another kind of message such as an alert, is current.
    auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(picker);
    if (at) {
      ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, *at));
    }
    // Both cases end here, with or without a chosen row. The time after it lets the picker go and
    // the screen take over the result before the caller reads the model.
    picker->closeButtonAction();
    app().advance(0.5);
  }
  // Asks for both the enabled state and full opacity, so false means that at least one of them is
  // missing.
  bool doneEnabled(Screen& screen) {
    return screen.doneButton->isEnabled() && screen.doneButton->alpha() == 1.0;
  }
  // Counts the POSTs to /user in the journal, so fetching from the same path does not count. A
  // refused upload does. The journal reaches back to its last clearing, hence the tests clear it
  // shortly before the tap they measure.
  size_t uploads() const {
    size_t count = 0;
    for (const auto& entry : standIn_->journal())
      count += entry.method == "POST" && entry.path == "/user" ? 1 : 0;
    return count;
  }

  // Optional so that the harness is built in SetUp and destroyed at a chosen point in TearDown,
  // rather than with the fixture object.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<Presenting> presenting_ = std::make_shared<Presenting>();
};

// The chronic diseases: A and B together, N ("No") alone, and Done only while one is ticked.
TEST_F(RandomQuestionRoadTest, NoExcludesEveryOtherDiseaseAndDoneFollowsTheTicks) {
  auto screen = open(4);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), localized("def_premium_reports"));
  EXPECT_TRUE(screen->navigationItem().hidesBackButton);
  ASSERT_EQ(table(*screen).numberOfRowsInSection(0), 6) << "the question and five answers";
  auto header = std::dynamic_pointer_cast<vantaline::RandomQuestionsHeaderCell>(
      table(*screen).headerViewForSection(0));
  ASSERT_TRUE(header);
  // The placeholder must have been replaced before the text reaches the label.
  EXPECT_EQ(header->descriptionLabel->text().find("{AppName}"), std::string::npos);
  EXPECT_FALSE(doneEnabled(*screen));
  const std::string N = "def_no";
  const std::string A = "questionnaire_chronic_kidney";
  const std::string B = "questionnaire_chronic_lung";
  // One tick and the state expected after it. The steps run on the same screen and build on each
  // other: kidney gives {A}, lung makes it {A, B}, "No" replaces both with {N}, kidney replaces
  // "No" with {A}, and kidney again leaves {} with Done off.
  struct Step {
    int option;
    Texts ticked;
    bool done;
  };
  // Options: 0 No, 1 kidney (A), 2 lung (B).
  for (const Step& step : {Step{1, {A}, true}, Step{2, {A, B}, true}, Step{0, {N}, true},
                           Step{1, {A}, true}, Step{1, {}, false}}) {
    SCOPED_TRACE(::testing::Message() << "option " << step.option);
    tick(*screen, step.option);
    EXPECT_EQ(screen->viewModel->diseasesArray, step.ticked);
    EXPECT_EQ(doneEnabled(*screen), step.done);
  }
  // The steps ended with nothing ticked, so from here lung alone is the answer, in the picture as
  // well as in the upload.
  tick(*screen, 2);
  ASSERT_TRUE(platform::ui::snapshot(*vantaline::AppDelegate::current()->window(),
                                     gallery("chronic-diseases")));
  EXPECT_EQ(auditFindings(), std::vector<std::string>());

  // Done: the answer goes up with the stored ones and, accepted, is stored; the screen closes.
  standIn_->clearJournal();
  // Put there only so that its removal on closing can be seen below.
  platform::UserDefaults::standard()->setInteger(4, "randomQuestionsIndex");
  ASSERT_TRUE(app().tap(screen->doneButton));
  settleRunLoop(app(), 3);
  // Fatal, because the body is read from the journal's last entry next. That also requires the
  // upload to be the last request made.
  ASSERT_EQ(uploads(), 1u);
  const auto body = platform::Json::parse(standIn_->journal().back().body);
  ASSERT_TRUE(body && body->isDictionary());
  const Value sent = body->asDictionary()->get("questionnaire");
  // The ticked list goes up as a dictionary with 1 for the disease, while the stored record gives
  // it back as a list. "Gout" is replaced, not joined.
  EXPECT_EQ(sent.asDictionary()->get("chronicDisease"), Value(Dictionary{{B, Value(int64_t{1})}}));
  // This question didn't ask for the family status; it comes from the stored questionnaire.
  EXPECT_EQ(sent.asDictionary()->get("familyStatus"), Value("Single"));
  auto stored = vantaline::UserQuestionnaire::latest();
  // Two layers: the outer one tells whether the lookup worked, the inner one whether there is a
  // record.
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->chronicDiseasesList(), Texts{B});
  EXPECT_EQ((*stored)->familyStatus(), "Single");
  EXPECT_FALSE(shown(*screen));
  EXPECT_EQ(presenting_->buttonClickedValue, "");
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("randomQuestionsIndex"));
}

// The job description: the last choice shows the typed row, another hides it; letters are
// stored as typed, "2" and "!" refused.
TEST_F(RandomQuestionRoadTest, TheTypedJobRowAndItsRefusedCharacters) {
  auto screen = open(3);
  ASSERT_TRUE(screen);
  EXPECT_EQ(table(*screen).numberOfRowsInSection(0), 1);
  pick(*screen, 3);
  EXPECT_EQ(screen->viewModel->jobDescription, localized("questionnaire_job_other"));
  EXPECT_EQ(screen->viewModel->selectedJobDescriptionIndex, 3);
  ASSERT_EQ(table(*screen).numberOfRowsInSection(0), 2);
  // The choice alone is enough for Done; nothing has been typed yet.
  EXPECT_TRUE(doneEnabled(*screen));
  auto job = row<vantaline::JobDescriptionTextFieldCell>(*screen, 1);
  ASSERT_TRUE(job);
  ASSERT_TRUE(app().type(job->jobDescriptionTextField, "Baker"));
  // These calls name no field, so the characters go to the one that "Baker" was typed into. The
  // text must stay the same after either of them.
  for (const char* refused : {"2", "!"}) {
    SCOPED_TRACE(refused);
    ASSERT_TRUE(app().type(refused));
    EXPECT_EQ(job->jobDescriptionTextField->text(), "Baker");
  }
  EXPECT_EQ(screen->viewModel->jobDescriptionTextValue, "Baker");
  // With the typed row showing, the answer is the typed text and not the label of the choice.
  EXPECT_EQ(screen->viewModel->answers(3, true).get("jobDescription"), Value("Baker"));
  // Another choice takes the typed row away, and the answer becomes that choice's label although
  // "Baker" had been typed.
  pick(*screen, 1);
  EXPECT_EQ(table(*screen).numberOfRowsInSection(0), 1);
  EXPECT_EQ(screen->viewModel->answers(3, true).get("jobDescription"),
            Value(localized("questionnaire_job_physical")));
}

// A picker closed without a choice; Skip; a refused Done.
TEST_F(RandomQuestionRoadTest, SkipAndARefusedDoneCloseTheScreenAndStoreNothing) {
  auto screen = open(1);
  ASSERT_TRUE(screen);
  // A real choice first, so that Done is on and its turning off below means something.
  pick(*screen, 1);
  EXPECT_TRUE(doneEnabled(*screen));
  // Calls the picker's delegate method directly, with a fresh picker that was not presented. The
  // value falls back to the select text.
  screen->pickerView(*vantaline::CustomDropDownPickerView::create(), "", 1);
  EXPECT_EQ(screen->viewModel->familyStatusValue, localized("def_select"));
  EXPECT_FALSE(doneEnabled(*screen));

  standIn_->clearJournal();
  platform::UserDefaults::standard()->setInteger(1, "randomQuestionsIndex");
  ASSERT_TRUE(app().tap(screen->skipButton));
  settleRunLoop(app(), 2);
  EXPECT_FALSE(shown(*screen));
  EXPECT_EQ(presenting_->buttonClickedValue, "");
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("randomQuestionsIndex"));
  EXPECT_EQ(uploads(), 0u);

  // Skip has already reset the value, so it is set again; otherwise the check after Done would
  // pass on what Skip left behind.
  presenting_->buttonClickedValue = "done";
  screen = open(1);
  ASSERT_TRUE(screen);
  pick(*screen, 1);
  // The cloud's copy comes down; the upload is refused.
  standIn_->addFault(
      "/user", sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR").onlyFor("POST"));
  ASSERT_TRUE(app().tap(screen->doneButton));
  settleRunLoop(app(), 3);
  // The journal was last cleared before Skip, which sent no upload, so this one belongs to Done.
  EXPECT_EQ(uploads(), 1u);
  EXPECT_TRUE(shownAlert());
  EXPECT_FALSE(shown(*screen));
  EXPECT_EQ(presenting_->buttonClickedValue, "");
  auto stored = vantaline::UserQuestionnaire::latest();
  ASSERT_TRUE(stored && *stored);
  // Still the answer from SetUp: the new choice is not stored when the upload is refused.
  EXPECT_EQ((*stored)->familyStatus(), "Single");
}

// A returning user whose questionnaire lacks only the family status opens the report: the period
// screen comes up, the family-status question goes on it as that screen offers it, and Done sends
// the stored answers with the family status and stores them, the other chronic conditions kept.
TEST_F(RandomQuestionRoadTest, AReturningUsersFamilyStatusJoinsTheStoredAnswers) {
  // Saved over the baseline from SetUp, this time without a family status and with chronic
  // conditions in both lists, so the merge below has something to keep.
  ASSERT_TRUE(vantaline::UserQuestionnaire::save(
      {{"ethnicity", Value("2")},
       {"education", Value("Degree")},
       {"jobDescription", Value("Baker")},
       {"chronicDisease", Value(platform::Array{Value("Gout")})},
       {"othersNonMandatory", Value(platform::Array{Value("Asthma")})}}));
  // Takes the app's own way in, so the question's delegate is not the fixture's `presenting_` and
  // that value is not checked here.
  vantaline::BaseViewController::openPremiumReport();
  // Two rounds, because two screens come up in turn: the period screen, then the question it
  // offers.
  app().advance(1.0);
  settleRunLoop(app(), 2);
  app().advance(1.0);
  settleRunLoop(app(), 2);
  auto screen = std::dynamic_pointer_cast<Screen>(innermostAppScreen());
  ASSERT_TRUE(screen) << "the period screen offers the question at its first appearance";
  const auto& stack = screen->navigationController()->viewControllers();
  // Guards the [-2] below, which needs an entry under the top one.
  ASSERT_GE(stack.size(), 2u);
  auto period =
      std::dynamic_pointer_cast<vantaline::PremiumReportSelectDateViewController>(stack.end()[-2]);
  ASSERT_TRUE(period) << "a stored ethnicity opens the period screen under the question";
  pick(*screen, 1);
  // Copied now, to be compared with the label, the upload and the stored record later on.
  const std::string chosen = screen->viewModel->familyStatusValue;
  ASSERT_FALSE(chosen.empty());
  auto answer = row<vantaline::NonMandatoryDropDownCell>(*screen, 0);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->valueLabel->text(), localized(chosen));
  EXPECT_EQ(answer->titleLabel->text(),
            localized(screen->viewModel->premiumReports.front().get("title").stringOr("")));
  // Rules out that the comparison above held merely because both texts were empty.
  EXPECT_FALSE(answer->titleLabel->text().empty());
  EXPECT_EQ(screen->doneButton->currentTitle(), localized("def_done"));
  EXPECT_EQ(screen->skipButton->currentTitle(), localized("def_skip"));
  EXPECT_TRUE(doneEnabled(*screen));
  ASSERT_TRUE(platform::ui::snapshot(*vantaline::AppDelegate::current()->window(),
                                     gallery("family-status")));
  EXPECT_EQ(auditFindings(), std::vector<std::string>());

  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(screen->doneButton));
  settleRunLoop(app(), 3);
  ASSERT_EQ(uploads(), 1u);
  const auto body = platform::Json::parse(standIn_->journal().back().body);
  ASSERT_TRUE(body && body->isDictionary());
  const Dictionary* sent = body->asDictionary()->get("questionnaire").asDictionary();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->get("familyStatus"), Value(chosen));
  EXPECT_EQ(sent->get("ethnicity"), Value("2"));
  EXPECT_EQ(sent->get("education"), Value("Degree"));
  EXPECT_EQ(sent->get("jobDescription"), Value("Baker"));
  // The two stored lists travel as one dictionary: {"Gout"} and {"Asthma"} become Gout with 1 and,
  // nested under "others", Asthma with 1. The stored record keeps them apart, as the check of the
  // other diseases shows.
  EXPECT_EQ(sent->get("chronicDisease"),
            Value(Dictionary{{"Gout", Value(int64_t{1})},
                             {"others", Dictionary{{"Asthma", Value(int64_t{1})}}}}));
  auto stored = vantaline::UserQuestionnaire::latest();
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->familyStatus(), chosen);
  EXPECT_EQ((*stored)->education(), "Degree");
  EXPECT_EQ((*stored)->otherChronicDiseasesList(), Texts{"Asthma"});
  EXPECT_FALSE(shown(*screen));
  // The test still holds the screen, so it can be seen that the pop detached it from the stack.
  EXPECT_EQ(screen->navigationController(), nullptr);
  EXPECT_EQ(period->navigationController()->topViewController(), period)
      << "back on the period screen";
}

// Without a stored questionnaire an accepted upload would empty the service's answers: Done sends
// nothing and says something went wrong.
TEST_F(RandomQuestionRoadTest, WithoutAStoredQuestionnaireDoneSendsNothing) {
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // Removes the questionnaire that SetUp saved, after the launch and before the screen opens, so
  // Done finds no stored answers to send along.
  ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("UserQuestionnaire"); }));
  auto screen = open(1);
  ASSERT_TRUE(screen);
  pick(*screen, 1);
  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(screen->doneButton));
  settleRunLoop(app(), 3);
  EXPECT_EQ(uploads(), 0u);
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  // The screen closes and resets the delegate's value even though nothing was sent.
  EXPECT_FALSE(shown(*screen));
  EXPECT_EQ(presenting_->buttonClickedValue, "");
  auto stored = vantaline::UserQuestionnaire::latest();
  // The lookup itself must succeed and find no record: Done has not created one from the single
  // answer.
  ASSERT_TRUE(stored);
  EXPECT_FALSE(*stored);
}

}  // namespace
}  // namespace apptest::randomquestionroad

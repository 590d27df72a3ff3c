// The questionnaire's optional step in the app as `vantaline` starts it: a signed-in user whose
// mandatory answers are stored opens the screen from its scene, picks a family status, ticks and
// unticks chronic diseases, describes the oncology entry, adds and deletes other conditions and
// complaints, and goes on with Next: the answers travel inside the profile upload, are stored
// once the web service accepts them, and the report-period screen follows. A refused upload
// keeps the screen and every answer; refused characters never reach a field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "reports/NonMandatoryCells.h"
#include "reports/PremiumReportNonMandatoryFieldViewController.h"
#include "reports/PremiumReportViewControllers.h"
#include "reports/QuestionnaireAnswerCells.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"

namespace apptest::optionalquestionnaireroad {
namespace {

namespace fs = std::filesystem;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using platform::ui::IndexPath;
using vantaline::localized;
using Screen = vantaline::PremiumReportNonMandatoryFieldViewController;
using Texts = std::vector<std::string>;

constexpr const char* kEmail = "optional.road@example.org";

// The pictures go beside the fixtures folder, not into it; the folder is made on demand, and a
// second call finds it already there.
fs::path gallery(const std::string& name) {
  const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  fs::create_directories(folder);
  return folder / ("OptionalQuestionnaire-" + name + ".png");
}

// The upload marks a plain disease as chosen by mapping its name to this number, as in {"Gout":
// 1}.
Value one() {
  return Value(int64_t{1});
}

// What a person would see as a fault on the screens shown, as the screen crawl audits them.
std::vector<std::string> auditFindings() {
  // The picture is taken before the audit and has to outlive it, because the options below hold
  // just a pointer into this local value.
  auto image = platform::ui::snapshotImage(1.0);
  platform::ui::AuditOptions options;
  options.isLocalizationKey = [](const std::string& text) {
    // A key has no spaces and at least three characters, so ordinary phrases such as "Back pain"
    // are ruled out without a lookup. What remains counts as a key when its translation exists and
    // differs from it, as "def_no" would if it stood on the screen untranslated.
    if (text.size() < 3 || text.find(' ') != std::string::npos)
      return false;
    const std::string shown = vantaline::localized(text);
    return !shown.empty() && shown != text;
  };
  // Without a snapshot the audit still runs, with no rendering to look at.
  options.rendering = image ? &*image : nullptr;
  std::vector<std::string> out;
  for (const auto& finding : platform::ui::auditScreen(options))
    out.push_back(platform::ui::auditKindName(finding.kind) + " " + finding.view + ": " +
                  finding.detail);
  return out;
}

// The pictures are compared by their PNG bytes, so two separately loaded copies of one asset count
// as equal. A missing image or missing data gives false instead of a match.
bool shows(const platform::ui::Button& button, const std::string& image) {
  auto shown = button.imageForState(platform::ui::ControlState::normal);
  auto expected = platform::ui::imageNamed(image);
  return shown && expected && shown->pngData() && expected->pngData() &&
         *shown->pngData() == *expected->pngData();
}

class OptionalQuestionnaireRoadTest : public ::testing::Test {
 public:
  void SetUp() override {
    harness_.emplace();
    // The language is fixed before the app starts, so localized() gives the tests and the screens
    // the same English texts on any machine.
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }
  // The screen the user sees in the app's own window, inside navigation and tab containers.
  static std::shared_ptr<platform::ui::ViewController> topScreen() {
    auto delegate = vantaline::AppDelegate::current();
    auto screen =
        delegate && delegate->window() ? delegate->window()->topViewController() : nullptr;
    // Walks down through the containers, for instance from a tab bar to its selected navigation
    // controller and on to that one's top screen. It stops at the first controller that is no
    // container, or at a container with nothing inside, and gives null when there is no delegate
    // or window.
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

  // A signed-in user with a synced profile (unless told otherwise) and the mandatory answers
  // stored; then the app as it starts.
  void startSignedIn(bool withProfile = true) {
    signInAtStandIn(*standIn_, kEmail, "Optional#Road-12");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    // The record classes are registered and the database opened ahead of the launch, because the
    // profile and the mandatory answers have to be stored before the app starts.
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    // Left out by the test that expects Next to send nothing when the user has no stored profile.
    if (withProfile) {
      vantaline::UserProfile profile;
      profile.setEmailAddress(kEmail);
      profile.setCountry("US");
      profile.setLocale("en-US");
      profile.setIsSynced(true);
      storeRecord(profile);
    }
    // Set before the launch, so the flag is already in place when the app comes up.
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    storeMandatoryAnswers();
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  // The mandatory answers alone as the stored questionnaire.
  static void storeMandatoryAnswers() {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    // Every stored questionnaire is removed first, so latest() can return only the one saved
    // below. The last test relies on this to drop the answers that the case before it stored.
    ASSERT_TRUE((*database)->write(
        [&] { (*database)->remove((*database)->objects<vantaline::UserQuestionnaire>()); }));
    // Diseases are stored here as localization keys in an array; the upload turns the same answer
    // into a dictionary from the translated name to 1. No optional answer is given, so the tests
    // can tell that nothing was added on a refusal or on Back.
    ASSERT_TRUE(vantaline::UserQuestionnaire::save(
        {{"ethnicity", Value("2")},
         {"recommendedBloodPressure", Value("120/80")},
         {"geneticCvd", Value("no")},
         {"cvdDisease", Value(platform::Array{Value("questionnaire_chronic_kidney")})},
         {"others", Value(Array())}}));
  }
  // The optional screen from its scene, pushed on the screen the user sees; its opener hands it
  // no mandatory answers.
  std::shared_ptr<Screen> openFromItsScene() {
    auto screen = std::dynamic_pointer_cast<Screen>(
        platform::ui::Storyboard::named("PremiumReport")
            ->instantiateViewController("PremiumReportNonMandatoryFieldViewController"));
    // EXPECT with an explicit return, because ASSERT works only in functions that return void.
    // Callers therefore have to check the pointer themselves.
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    vantaline::BaseViewController::pushOnTopScreen(screen, false);
    settleRunLoop(app(), 2);
    // The push has to have ended with this screen on top; otherwise the taps that follow would go
    // to another one.
    EXPECT_EQ(topScreen(), screen);
    return screen;
  }
  platform::ui::TableView& table(Screen& screen) { return *screen.nonMandatoryQuestionTableView; }
  // The middle position keeps the row clear of the section heading pinned at the top of the table,
  // so a tap lands on the row and not on the heading.
  void scrollTo(Screen& screen, IndexPath path) {
    table(screen).scrollToRow(path, platform::ui::TableViewScrollPosition::middle, false);
    app().settle();
  }
  template <class Cell>
  std::shared_ptr<Cell> row(Screen& screen, int section, int at) {
    // The row is brought into sight before its cell is asked for. The result is null when there is
    // no cell or it is of another class, so callers assert it before use.
    scrollTo(screen, IndexPath{section, at});
    return std::dynamic_pointer_cast<Cell>(table(screen).cellForRow(IndexPath{section, at}));
  }
  // The footer of a section brought into sight.
  template <class Cell>
  std::shared_ptr<Cell> footer(Screen& screen, int section) {
    // A footer cannot be scrolled to by itself, so a neighbouring row is used: the section's last
    // row just above it or, for an empty section, the first row of the next one just below it.
    const int rows = table(screen).numberOfRowsInSection(section);
    // With neither neighbour the table goes to its very end. Content 1500 high in a table 600 high
    // gives an offset of 900, and content shorter than the table gives 0 instead of a negative
    // offset.
    if (rows > 0)
      scrollTo(screen, IndexPath{section, rows - 1});
    else if (section + 1 < table(screen).numberOfSections() &&
             table(screen).numberOfRowsInSection(section + 1) > 0)
      scrollTo(screen, IndexPath{section + 1, 0});
    else
      table(screen).setContentOffset(
          {0, std::max(0.0, table(screen).contentSize().height - table(screen).bounds().height())},
          false);
    app().settle();
    // Null also when the footer is of another class, which add() uses to tell the two kinds of
    // footer apart.
    return std::dynamic_pointer_cast<Cell>(table(screen).footerViewForSection(section));
  }
  // Picks the row of a drop-down question's picker.
  void pick(Screen& screen, int section, int at) {
    // The question sits in the section's heading and not in a row, so the table goes back to its
    // top, from wherever an earlier step left it, before the heading is asked for.
    table(screen).setContentOffset({0, 0}, false);
    app().settle();
    auto header = std::dynamic_pointer_cast<vantaline::NonMandatoryDropDownCell>(
        table(screen).headerViewForSection(section));
    ASSERT_TRUE(header);
    ASSERT_TRUE(app().tap(header->dropDownArrowButton));
    // The picker is presented as a message; half a second passes so that it is the current one
    // when it is looked up below.
    app().advance(0.5);
    auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, at));
    // The picker is closed and given time to leave before the caller goes on, since the next tap
    // is meant for the table beneath it.
    picker->closeButtonAction();
    app().advance(0.5);
  }
  // Taps the check box of a chronic disease, so a second call on the same row unticks it. The last
  // row has a description field and therefore another cell class: with five rows, 0 to 3 take the
  // plain branch and 4 the one with text.
  void tick(Screen& screen, int at) {
    const int last = table(screen).numberOfRowsInSection(Screen::chronicDiseases) - 1;
    if (at == last) {
      auto cell =
          row<vantaline::DiseasesSelectionWithTextCell>(screen, Screen::chronicDiseases, at);
      ASSERT_TRUE(cell);
      ASSERT_TRUE(app().tap(cell->selectedButton));
    } else {
      auto cell =
          row<vantaline::DiseasesSelectionWithoutTextCell>(screen, Screen::chronicDiseases, at);
      ASSERT_TRUE(cell);
      ASSERT_TRUE(app().tap(cell->selectedButton));
    }
    app().settle();
  }
  // Replaces the description as a user would, through focus, selection and paste, and does not
  // touch the tick. The field is in the last row of the section.
  void describe(Screen& screen, const std::string& text) {
    const int last = table(screen).numberOfRowsInSection(Screen::chronicDiseases) - 1;
    auto cell =
        row<vantaline::DiseasesSelectionWithTextCell>(screen, Screen::chronicDiseases, last);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app().tap(cell->pleaseDescribeTextField));
    // The whole old text is selected so that the paste replaces it. With "left lung" in the field
    // the range is {0, 9}, and pasting "right lung" leaves only the new words.
    cell->pleaseDescribeTextField->setSelectedRange(
        {0, cell->pleaseDescribeTextField->text().size()});
    ASSERT_TRUE(app().paste(text));
    app().settle();
  }
  // Types into the footer field of section 5 or 6 and taps its add button.
  void add(Screen& screen, int section, const std::string& text) {
    // Two footer classes carry this field and button: the plain one for conditions, and the one
    // that holds the Next button as well. Whichever the section has, its field and button are
    // taken out here so that the steps below are the same for both.
    auto cell = footer<vantaline::NonMandatoryAddConditionsTableViewCell>(screen, section);
    std::shared_ptr<platform::ui::TextField> field;
    std::shared_ptr<platform::ui::Button> button;
    if (cell) {
      field = cell->conditionNameTextField;
      button = cell->addConditionButton;
    } else if (auto last = footer<vantaline::NonMandatoryButtonTableViewCell>(screen, section)) {
      field = last->conditionNameTextField;
      button = last->addConditionButton;
    }
    ASSERT_TRUE(field && button) << "section " << section;
    ASSERT_TRUE(app().type(field, text));
    ASSERT_TRUE(app().tap(button));
    app().settle();
  }
  // The upload bodies sent since the journal was cleared.
  std::vector<Dictionary> uploads() const {
    // Only POST requests to /user count, so a download from the same path is left out. A body that
    // is not a JSON dictionary is skipped too, so the size of the result is the number of readable
    // uploads.
    std::vector<Dictionary> bodies;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == "/user")
        if (auto parsed = platform::Json::parse(entry.body); parsed && parsed->isDictionary())
          bodies.push_back(*parsed->asDictionary());
    return bodies;
  }
  // Next stands in the footer of the complaints section, so that footer is brought into sight
  // first. The run loop then settles, so that the request, its answer and any change of screen are
  // over when this returns.
  void next(Screen& screen) {
    auto last = footer<vantaline::NonMandatoryButtonTableViewCell>(screen, Screen::otherComplaints);
    ASSERT_TRUE(last);
    ASSERT_TRUE(app().tap(last->nextButton));
    settleRunLoop(app(), 3);
  }
  // Gives the localization keys of the ticked diseases, not the texts shown. A list that was never
  // set reads as an empty one, so comparing with Texts{} covers both states.
  Texts chosen(Screen& screen) { return screen.viewModel->diseasesArray.value_or(Texts()); }
  // The rows in sight that the section's pinned heading covers in part: a user sees only a sliver
  // of them (the edge of a check box) under the heading.
  std::vector<int> partlyCoveredRows(Screen& screen, int section) {
    auto& t = table(screen);
    auto header = t.headerViewForSection(section);
    std::vector<int> rows;
    if (!header)
      return rows;
    // A row counts when it starts above the heading's lower edge and ends below it, with half a
    // point of slack for rounding. With that edge at 100, a row from 80 to 124 is partly covered,
    // while rows from 56 to 100 and from 100 to 144 are not.
    const double headerBottom = t.floatingHeaderTop(section) + header->frame().height();
    for (const auto& path : t.indexPathsForVisibleRows()) {
      if (path.section != section)
        continue;
      const auto r = t.rectForRow(path);
      if (r.minY() < headerBottom - 0.5 && r.maxY() > headerBottom + 0.5)
        rows.push_back(path.row);
    }
    return rows;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

// The whole road: answers picked, ticked, typed and deleted; a refused upload keeps everything;
// a new description is what the next upload sends; the accepted upload is stored and the
// report-period screen follows.
TEST_F(OptionalQuestionnaireRoadTest, TheAnswersAreUploadedWithTheStoredOnesAndKeptOnARefusal) {
  startSignedIn();
  auto screen = openFromItsScene();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), localized("def_premium_reports"));
  const std::string L = localized("questionnaire_oncology_label");
  const std::string married = localized("questionnaire_family_status_married");

  // Family status: the second choice shows and is the answer.
  pick(*screen, Screen::familyStatus, 1);
  // The view model keeps the translated text of the choice, which is also what is uploaded and
  // stored; the index is kept beside it.
  EXPECT_EQ(screen->viewModel->familyStatusValue, married);
  EXPECT_EQ(screen->selectedFamilyStatusIndex, 1);
  auto header = std::dynamic_pointer_cast<vantaline::NonMandatoryDropDownCell>(
      table(*screen).headerViewForSection(Screen::familyStatus));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->valueLabel->text(), married);
  // The chosen status reads darker than the "Select" prompt of the unanswered education box.
  auto education = std::dynamic_pointer_cast<vantaline::NonMandatoryDropDownCell>(
      table(*screen).headerViewForSection(Screen::education));
  ASSERT_TRUE(education);
  EXPECT_EQ(education->valueLabel->text(), localized("def_select"));
  const auto chosenInk = inkOf(*header->valueLabel);
  const auto promptInk = inkOf(*education->valueLabel);
  ASSERT_TRUE(chosenInk && promptInk);
  // The three channels are added up as a simple measure of brightness. The limits below come to
  // 139 at most for the answer (10 + 31 + 68 = 109, plus 30) and 293 at least for the prompt (83 +
  // 98 + 124 = 305, less 12), so no colour can pass as both.
  auto sum = [](const platform::graphics::Pixel& p) { return p.red + p.green + p.blue; };
  EXPECT_LE(sum(*chosenInk), 10 + 31 + 68 + 30) << "a chosen answer in the text's dark ink";
  EXPECT_GE(sum(*promptInk), 83 + 98 + 124 - 12) << "the prompt in the placeholder grey";
  ASSERT_TRUE(
      platform::ui::snapshot(*vantaline::AppDelegate::current()->window(), gallery("questions")));
  // Comparing with an empty list, instead of checking for emptiness, makes a failure print each
  // finding.
  EXPECT_EQ(auditFindings(), std::vector<std::string>());

  // "No" alone; an other condition removes it; the oncology entry with its description.
  tick(*screen, 0);
  EXPECT_EQ(chosen(*screen), Texts{"def_no"});
  // The spaces and the line break around the word must not reach the list, which is compared with
  // plain "Asthma" below.
  add(*screen, Screen::otherConditions, "  Asthma \n");
  EXPECT_EQ(chosen(*screen), Texts{});
  EXPECT_EQ(screen->viewModel->otherDiseasesArray, Texts{"Asthma"});
  const int oncology = table(*screen).numberOfRowsInSection(Screen::chronicDiseases) - 1;
  tick(*screen, oncology);
  describe(*screen, "left lung");
  add(*screen, Screen::otherComplaints, "Back pain");
  EXPECT_EQ(screen->viewModel->otherDiseasesComplaintsArray, Texts{"Back pain"});
  // The described entry right under its pinned heading: no disease row peeks out half-hidden
  // beneath the heading.
  table(*screen).scrollToRow(IndexPath{Screen::chronicDiseases, oncology},
                             platform::ui::TableViewScrollPosition::top, false);
  app().settle();
  // The heading stays pinned while the rows move under it, so the scroll to the top position has
  // to leave the described row below the heading and the rows before it fully hidden.
  EXPECT_EQ(partlyCoveredRows(*screen, Screen::chronicDiseases), std::vector<int>());
  ASSERT_TRUE(
      platform::ui::snapshot(*vantaline::AppDelegate::current()->window(), gallery("answers")));
  EXPECT_EQ(auditFindings(), std::vector<std::string>());

  // A refusal: the alert, the screen stays, the list keeps the bare label and the box its tick.
  // The cloud's copy comes down; the upload is refused.
  standIn_->addFault(
      "/user", sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR").onlyFor("POST"));
  // Cleared right before Next, so the one upload counted below belongs to this tap. The journal
  // keeps refused requests as well, which is why the body is there although the fault was
  // returned.
  standIn_->clearJournal();
  next(*screen);
  ASSERT_EQ(uploads().size(), 1u);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_FALSE(alert->messageLabel->text().empty());
  // The alert has to be answered first, since it lies over the screen whose row is read and edited
  // next.
  alert->positiveButtonAction();
  app().settle();
  EXPECT_EQ(topScreen(), screen);
  // The description is joined to the label only in the copy made for storing. If the joined text
  // stayed in this list, the row would no longer match its key, and the box would lose its tick.
  EXPECT_EQ(chosen(*screen), Texts{"questionnaire_oncology_label"});
  auto described =
      row<vantaline::DiseasesSelectionWithTextCell>(*screen, Screen::chronicDiseases, oncology);
  ASSERT_TRUE(described);
  EXPECT_TRUE(shows(*described->selectedButton, "CheckboxSelected"));
  // The latest questionnaire should still be the one startSignedIn stored, with no chronic disease
  // in it.
  auto stored = vantaline::UserQuestionnaire::latest();
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->chronicDiseasesList(), Texts{}) << "nothing stored on a refusal";

  // A new description; Next sends it, once.
  standIn_->clearFaults();
  describe(*screen, "right lung");
  // Drops the refused upload from the journal, so a count of one shows that the second Next sent a
  // single request.
  standIn_->clearJournal();
  next(*screen);
  const auto bodies = uploads();
  ASSERT_EQ(bodies.size(), 1u);
  const Value questionnaire = bodies[0].get("questionnaire");
  ASSERT_TRUE(questionnaire.isDictionary());
  const Dictionary& sent = *questionnaire.asDictionary();
  // A described disease maps its translated label to a dictionary with the description under "1",
  // while typed conditions are gathered under "others", each mapped to the number 1.
  EXPECT_EQ(sent.get("chronicDisease"),
            Value(Dictionary{{L, Dictionary{{"1", Value("right lung")}}},
                             {"others", Dictionary{{"Asthma", one()}}}}));
  EXPECT_EQ(sent.get("familyStatus"), Value(married));
  EXPECT_EQ(sent.get("otherHealthComplaints"), Value(platform::Array{Value("Back pain")}));
  // The mandatory answers come from the stored questionnaire.
  EXPECT_EQ(sent.get("ethnicity"), Value("2"));
  EXPECT_EQ(sent.get("cvdDisease"),
            Value(Dictionary{{localized("questionnaire_chronic_kidney"), one()}}));
  EXPECT_TRUE(bodies[0].contains("optIn")) << "consent entries travel without the consent platform";

  stored = vantaline::UserQuestionnaire::latest();
  ASSERT_TRUE(stored && *stored);
  // In the store a described disease is one string, the translated label, a colon and the
  // description. A plain disease is stored as its bare key, as the mandatory list below shows.
  EXPECT_EQ((*stored)->chronicDiseasesList(), Texts{L + ":right lung"});
  EXPECT_EQ((*stored)->otherChronicDiseasesList(), Texts{"Asthma"});
  EXPECT_EQ((*stored)->otherComplaintsDiseasesList(), Texts{"Back pain"});
  EXPECT_EQ((*stored)->familyStatus(), married);
  EXPECT_EQ((*stored)->ethnicity(), "2");
  EXPECT_EQ((*stored)->diseasesList(), Texts{"questionnaire_chronic_kidney"});
  EXPECT_TRUE(
      std::dynamic_pointer_cast<vantaline::PremiumReportSelectDateViewController>(topScreen()))
      << (topScreen() ? topScreen()->className() : "no screen");
}

// The rules of the chronic diseases and the typed lists, each from a fresh screen.
TEST_F(OptionalQuestionnaireRoadTest, DiseasesExcludeNoAndCrossesRemoveTheirOwnText) {
  startSignedIn();
  struct Case {
    const char* what;
    // The steps get the fixture and the screen passed in, because each case runs on a screen
    // opened only when its turn comes.
    std::function<void(OptionalQuestionnaireRoadTest&, Screen&)> act;
    Texts diseases;
    Texts conditions;
    Texts complaints;
  };
  const Case cases[] = {
      {"a plain disease, then No: No alone, the conditions and description cleared",
       [](auto& t, Screen& s) {
         // Ticking No empties the diseases and the typed conditions but leaves the complaints, so
         // of the three answers given before it only "Back pain" stays.
         t.tick(s, 1);
         t.add(s, Screen::otherConditions, "Asthma");
         t.add(s, Screen::otherComplaints, "Back pain");
         t.tick(s, 0);
       },
       {"def_no"},
       {},
       {"Back pain"}},
      {"a plain disease after No removes No; tapped again it is unticked",
       [](auto& t, Screen& s) {
         // The list goes from No to the disease of row 2, then to the diseases of rows 2 and 1,
         // and the last tap takes row 2 out again, which leaves the kidney entry of row 1.
         t.tick(s, 0);
         t.tick(s, 2);
         t.tick(s, 1);
         t.tick(s, 2);
       },
       {"questionnaire_chronic_kidney"},
       {},
       {}},
      {"the described disease removes No",
       [](auto& t, Screen& s) {
         t.tick(s, 0);
         t.tick(s, t.table(s).numberOfRowsInSection(Screen::chronicDiseases) - 1);
       },
       {"questionnaire_oncology_label"},
       {},
       {}},
      {"a complaint leaves No; blanks add nothing",
       [](auto& t, Screen& s) {
         // A typed condition contradicts No and would remove it, but a complaint does not. The
         // blank condition at the end is trimmed to nothing, so it must leave No ticked as well.
         t.tick(s, 0);
         t.add(s, Screen::otherComplaints, "Back pain");
         t.add(s, Screen::otherComplaints, " \n ");
         t.add(s, Screen::otherConditions, "   ");
       },
       {"def_no"},
       {},
       {"Back pain"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = openFromItsScene();
    ASSERT_TRUE(screen);
    c.act(*this, *screen);
    EXPECT_EQ(chosen(*screen), c.diseases);
    EXPECT_EQ(screen->viewModel->otherDiseasesArray.value_or(Texts()), c.conditions);
    EXPECT_EQ(screen->viewModel->otherDiseasesComplaintsArray.value_or(Texts()), c.complaints);
    // The screen is popped so that the next case pushes its own on the same base and starts with
    // empty answers.
    ASSERT_TRUE(screen->navigationController());
    screen->navigationController()->popViewController(false);
    app().settle();
  }

  // Two crosses tapped before the table is drawn again: each removes the text its row showed.
  auto screen = openFromItsScene();
  ASSERT_TRUE(screen);
  for (const char* text : {"Asthma", "Gout", "Migraine"})
    add(*screen, Screen::otherConditions, text);
  auto first =
      row<vantaline::DiseasesSelectionWithoutTextCell>(*screen, Screen::otherConditions, 0);
  auto third =
      row<vantaline::DiseasesSelectionWithoutTextCell>(*screen, Screen::otherConditions, 2);
  ASSERT_TRUE(first && third);
  EXPECT_EQ(third->titleLabel->text(), "Migraine");
  // The actions are sent directly, with no settling between them, so both cells still show their
  // old rows. After the first one the list is Gout and Migraine, and the third cell's old index 2
  // is past its end; only removal by the text shown finds Migraine.
  first->selectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  third->selectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  // A repeated tap on a cross whose text is already gone must change nothing; Gout has to survive
  // it.
  third->selectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().settle();
  EXPECT_EQ(screen->viewModel->otherDiseasesArray, Texts{"Gout"});
  EXPECT_EQ(table(*screen).numberOfRowsInSection(Screen::otherConditions), 1);
}

// The job description's free-text row and the refused characters of every field.
TEST_F(OptionalQuestionnaireRoadTest, TheTypedJobRowAndTheRefusedCharacters) {
  startSignedIn();
  auto screen = openFromItsScene();
  ASSERT_TRUE(screen);
  // The last choice is the job the user describes in words; picking it adds the one row of this
  // section, and every other choice leaves the section without rows.
  const int lastJob = 3;
  pick(*screen, Screen::jobDescription, lastJob);
  EXPECT_EQ(table(*screen).numberOfRowsInSection(Screen::jobDescription), 1);
  auto job = row<vantaline::JobDescriptionTextFieldCell>(*screen, Screen::jobDescription, 0);
  ASSERT_TRUE(job);
  ASSERT_TRUE(app().type(job->jobDescriptionTextField, "Baker"));
  EXPECT_EQ(screen->viewModel->jobDescriptionTextValue, "Baker");
  for (const char* refused : {"7", "!", ".", "`", "~"}) {
    SCOPED_TRACE(refused);
    // Typing goes to the field that has the focus, still the job field from above. The call
    // succeeds even when the field turns the character down, so the text has to be checked
    // separately.
    EXPECT_TRUE(app().type(refused));
    EXPECT_EQ(job->jobDescriptionTextField->text(), "Baker");
  }
  ASSERT_TRUE(app().paste("Head baker 2"));
  EXPECT_EQ(job->jobDescriptionTextField->text(), "Baker") << "a paste is refused as a whole";
  EXPECT_EQ(screen->viewModel->jobDescriptionTextValue, "Baker");
  auto conditions =
      footer<vantaline::NonMandatoryAddConditionsTableViewCell>(*screen, Screen::otherConditions);
  ASSERT_TRUE(conditions);
  // Typed text arrives character by character, so only the 7 is dropped and "Asthma" stays, unlike
  // the paste above, which is taken or refused as one piece.
  ASSERT_TRUE(app().type(conditions->conditionNameTextField, "Asthma7"));
  EXPECT_EQ(conditions->conditionNameTextField->text(), "Asthma");
  // The screen follows the field while the user types, before the add button is tapped.
  EXPECT_EQ(screen->addConditionString, "Asthma");

  // Another job hides the row and empties its text; closing the picker without a choice keeps it.
  pick(*screen, Screen::jobDescription, 0);
  EXPECT_EQ(table(*screen).numberOfRowsInSection(Screen::jobDescription), 0);
  EXPECT_EQ(screen->viewModel->jobDescriptionTextValue, "");
  EXPECT_EQ(screen->viewModel->jobDescriptionValue, localized("questionnaire_job_office"));
  // Calls the screen's picker callback directly with an empty choice, as when the picker closes
  // with nothing picked. The answer given before must stay.
  screen->pickerView(*vantaline::CustomDropDownPickerView::create(), "", Screen::jobDescription);
  EXPECT_EQ(screen->viewModel->jobDescriptionValue, localized("questionnaire_job_office"));
  screen->pickerView(*vantaline::CustomDropDownPickerView::create(), "", Screen::education);
  auto education = std::dynamic_pointer_cast<vantaline::NonMandatoryDropDownCell>(
      table(*screen).headerViewForSection(Screen::education));
  ASSERT_TRUE(education);
  EXPECT_EQ(education->valueLabel->text(), localized("def_select"));
  // The question was never answered, so the value has to stay unset and not turn into an empty
  // string.
  EXPECT_FALSE(screen->viewModel->levelOfEducationValue);
}

// With the consent platform the upload leaves the consent entries out; without a profile
// nothing is sent and the alert says something went wrong.
TEST_F(OptionalQuestionnaireRoadTest, ConsentEntriesAndAMissingProfile) {
  startSignedIn();
  auto& regions = vantaline::RegionSettingsManager::shared();
  // A copy is changed and then selected, so the settings object that other holders may share is
  // not altered in place. The region's switch and the stored flag are both turned on before the
  // screen opens.
  auto settings = std::make_shared<vantaline::RegionSettings>(*regions.selectedRegionSettings());
  settings->oneTrustEnabled = true;
  regions.setSelectedRegionSettings(settings);
  platform::UserDefaults::standard()->setBool(true, "onetrustenabled");
  auto screen = openFromItsScene();
  ASSERT_TRUE(screen);
  standIn_->clearJournal();
  next(*screen);
  const auto bodies = uploads();
  ASSERT_EQ(bodies.size(), 1u);
  for (const char* key : {"tdPolicy", "optInDate", "cloudOpt", "ccPolicy", "policy", "optIn",
                          "optInAnalytics", "forceAcceptPolicy"})
    EXPECT_FALSE(bodies[0].contains(key)) << key;

  TearDown();
  SetUp();
  startSignedIn(false);
  screen = openFromItsScene();
  ASSERT_TRUE(screen);
  standIn_->clearJournal();
  next(*screen);
  // The missing profile has to be noticed before any request goes out; the alert and the unchanged
  // screen below show that the user is told and can go on from there.
  EXPECT_TRUE(uploads().empty());
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  EXPECT_EQ(topScreen(), screen);
}

// The optional answers given in sequences in which a later one undoes or overrides an earlier
// one: Next uploads and stores what the rows show, field by field, with the stored mandatory
// answers; Back sends nothing and leaves the stored questionnaire as it was.
TEST_F(OptionalQuestionnaireRoadTest, NextSendsWhatTheRowsShowAfterEverySequence) {
  startSignedIn();
  const std::string L = localized("questionnaire_oncology_label");
  // Taps the cross of a section's first typed entry. Such entries use the same cell class as the
  // plain diseases, with the cross in place of the check box.
  const auto crossFirst = [](OptionalQuestionnaireRoadTest& t, Screen& s, int section) {
    auto typed = t.row<vantaline::DiseasesSelectionWithoutTextCell>(s, section, 0);
    ASSERT_TRUE(typed) << "the typed row of section " << section;
    ASSERT_TRUE(t.app().tap(typed->selectedButton));
    t.app().settle();
  };
  // Sets the typed job to exactly this text by deleting what is there first; an empty text only
  // clears the field. The job with the free-text row has to be picked before, or there is no row
  // to find.
  const auto typeJob = [](OptionalQuestionnaireRoadTest& t, Screen& s, const std::string& text) {
    auto cell = t.row<vantaline::JobDescriptionTextFieldCell>(s, Screen::jobDescription, 0);
    ASSERT_TRUE(cell) << "the typed job's row";
    ASSERT_TRUE(t.app().tap(cell->jobDescriptionTextField));
    while (!cell->jobDescriptionTextField->text().empty())
      ASSERT_TRUE(t.app().deleteBackward());
    if (!text.empty()) {
      ASSERT_TRUE(t.app().type(text));
    }
    t.app().settle();
  };
  using Act = std::function<void(OptionalQuestionnaireRoadTest&, Screen&)>;
  struct Case {
    const char* name;
    Act act;
    // What Next sends beside the mandatory answers ("chronicDisease" always), and stores.
    Dictionary sent;
    // The defaults let a case name only what it stores. The values are given by position, so a
    // case that sets the family status or the job has to write out the empty lists in between.
    Texts chronic = {};
    Texts otherChronic = {};
    Texts complaints = {};
    std::string family = "";
    std::string job = "";
  };
  // The row of the disease with a description, the last of the five in its section.
  const int oncology = 4;
  const std::vector<Case> cases{
      {"a family status, then another",
       [](auto& t, Screen& s) {
         t.pick(s, Screen::familyStatus, 1);
         t.pick(s, Screen::familyStatus, 3);
       },
       {{"chronicDisease", Dictionary()},
        {"familyStatus", Value(localized("questionnaire_family_status_widowed"))}},
       {},
       {},
       {},
       localized("questionnaire_family_status_widowed")},
      {"the job to describe typed, then another job chosen",
       [&](auto& t, Screen& s) {
         // Choice 3 opens the typed row and choice 2 closes it again. "Beekeeper" must go with the
         // row, so that the retired entry alone is sent and stored.
         t.pick(s, Screen::jobDescription, 3);
         typeJob(t, s, "Beekeeper");
         t.pick(s, Screen::jobDescription, 2);
       },
       {{"chronicDisease", Dictionary()},
        {"jobDescription", Value(localized("questionnaire_job_retired"))}},
       {},
       {},
       {},
       "",
       localized("questionnaire_job_retired")},
      {"the job to describe typed, then cleared",
       [&](auto& t, Screen& s) {
         // With the typed text cleared, the answer falls back to the name of the chosen entry
         // instead of an empty string.
         t.pick(s, Screen::jobDescription, 3);
         typeJob(t, s, "Beekeeper");
         typeJob(t, s, "");
       },
       {{"chronicDisease", Dictionary()},
        {"jobDescription", Value(localized("questionnaire_job_other"))}},
       {},
       {},
       {},
       "",
       localized("questionnaire_job_other")},
      {"oncology described, then unticked",
       [&](auto& t, Screen& s) {
         // Unticking also has to discard "left lung": the upload then holds the kidney entry
         // mapped to 1 and nothing about oncology.
         t.tick(s, 1);
         t.tick(s, oncology);
         t.describe(s, "left lung");
         t.tick(s, oncology);
       },
       {{"chronicDisease", Dictionary{{localized("questionnaire_chronic_kidney"), one()}}}},
       {"questionnaire_chronic_kidney"}},
      {"a disease, a typed condition and a complaint, then No",
       [](auto& t, Screen& s) {
         t.tick(s, 2);
         t.add(s, Screen::otherConditions, "Asthma");
         t.add(s, Screen::otherComplaints, "Back pain");
         t.tick(s, 0);
       },
       {{"chronicDisease", Dictionary{{localized("def_no"), one()}}},
        {"otherHealthComplaints", Value(platform::Array{Value("Back pain")})}},
       {"def_no"},
       {},
       {"Back pain"}},
      {"a typed condition crossed out, another added",
       [&](auto& t, Screen& s) {
         // The crossed-out condition must leave the list for good, so that "others" holds Gout
         // alone and not both.
         t.add(s, Screen::otherConditions, "Asthma");
         crossFirst(t, s, Screen::otherConditions);
         t.add(s, Screen::otherConditions, "Gout");
       },
       {{"chronicDisease", Dictionary{{"others", Dictionary{{"Gout", one()}}}}}},
       {},
       {"Gout"}},
  };
  // Each of the six sequences runs twice, first ended with Next and then with Back, which makes
  // twelve screens in one running app.
  for (const bool forward : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (forward ? ", Next" : ", Back"));
      storeMandatoryAnswers();
      auto screen = openFromItsScene();
      ASSERT_TRUE(screen);
      // An ASSERT inside a step leaves only that step's function, so the sequence itself would
      // carry on. Comparing the fatal state before and after the steps stops the test here, before
      // an incomplete sequence is judged by its upload.
      const bool failedBefore = HasFatalFailure();
      c.act(*this, *screen);
      ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its row";
      standIn_->clearJournal();
      if (!forward) {
        ASSERT_TRUE(app().tapBarButton("Back"));
        settleRunLoop(app(), 2);
        EXPECT_NE(topScreen(), screen) << "Back leaves";
        EXPECT_TRUE(uploads().empty());
        auto kept = vantaline::UserQuestionnaire::latest();
        ASSERT_TRUE(kept && *kept);
        // The store was reset to the mandatory answers before the steps, so empty optional fields
        // show that leaving the screen wrote nothing.
        EXPECT_EQ((*kept)->chronicDiseasesList(), Texts{});
        EXPECT_EQ((*kept)->otherComplaintsDiseasesList(), Texts{});
        EXPECT_EQ((*kept)->familyStatus(), "");
        continue;
      }
      next(*screen);
      const auto bodies = uploads();
      ASSERT_EQ(bodies.size(), 1u);
      // A copy is completed with the mandatory answers, because the cases are shared by both
      // passes and must stay unchanged.
      Dictionary expected = c.sent;
      expected.set("ethnicity", Value("2"));
      expected.set("recommendedBloodPressure", Value("120/80"));
      expected.set("geneticCvd", Value("no"));
      expected.set("cvdDisease", Dictionary{{localized("questionnaire_chronic_kidney"), one()}});
      // The whole dictionary is compared, so an answer that an earlier step left behind fails as
      // an extra key, just as a missing one does.
      EXPECT_EQ(bodies[0].get("questionnaire"), Value(expected));
      auto stored = vantaline::UserQuestionnaire::latest();
      ASSERT_TRUE(stored && *stored);
      EXPECT_EQ((*stored)->chronicDiseasesList(), c.chronic);
      EXPECT_EQ((*stored)->otherChronicDiseasesList(), c.otherChronic);
      EXPECT_EQ((*stored)->otherComplaintsDiseasesList(), c.complaints);
      EXPECT_EQ((*stored)->familyStatus(), c.family);
      EXPECT_EQ((*stored)->jobDescription(), c.job);
      EXPECT_EQ((*stored)->diseasesList(), Texts{"questionnaire_chronic_kidney"});
      EXPECT_EQ((*stored)->ethnicity(), "2");
      // After Next the report-period screen is on top, so the dashboard is made the root again and
      // the next case starts from there. The Back pass needs no such step, since it has already
      // left the screen.
      vantaline::BaseViewController::showDashboardAsRoot();
      settleRunLoop(app(), 2);
    }
}

}  // namespace
}  // namespace apptest::optionalquestionnaireroad

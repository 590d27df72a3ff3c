// Every screen a person can reach, reached by tapping through the app as `vantaline` starts it, for
// each start (a fresh install, a signed-in user keeping data in the cloud with a paired monitor, a
// scale and a year of readings, a user keeping data on the phone only; on the phone and the pad;
// in English and in Arabic), and audited. The test fails on a finding or an unreached screen
// class that app/tests/screens/reviewed-findings.json or reviewed-unreached.json does not hold
// with its reason; listed entries that no longer occur are printed so that the lists can shrink
// as mends land (or fail it: kStaleEntriesFail, VANTALINE_SCREENS_STALE=fail). The pictures,
// screens.json and the screen map go to build/app/screens (scripts/screens runs this test and
// prints the folder). A start's road (the way a person goes, see Start::road) goes the whole way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "history/HistoryAddNotesViewController.h"
#include "insights/HistoricInsightViewController.h"
#include "medication/MyMedicationsCells.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "reports/QuestionnaireAnswerCells.h"
#include "tests/ScreenCrawl.h"
#include "tests/ScreenCrawlForms.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/DashboardWeightExtendedView.h"

namespace {

namespace fs = std::filesystem;

// Whether a reviewed entry that no longer occurs fails the test (true once the lists have
// settled after the branches that mend findings have landed) or is only printed.
constexpr bool kStaleEntriesFail = false;

bool staleEntriesFailFromEnvironment() {
  const char* value = std::getenv("VANTALINE_SCREENS_STALE");
  return value && std::string(value) == "fail";
}

// The reviewed lists beside this file (the fixtures folder is linked from the source tree).
fs::path listsFolder() {
  return fs::canonical(platform::testing::fixturesFolder()).parent_path() / "screens";
}

// The entries of a reviewed list: key -> reason.
std::map<std::string, std::string> readList(const fs::path& file,
                                            const std::vector<std::string>& keyFields) {
  std::map<std::string, std::string> entries;
  auto text = platform::files::readText(file);
  EXPECT_TRUE(text) << "cannot read " << file;
  if (!text)
    return entries;
  auto json = platform::Json::parse(*text);
  EXPECT_TRUE(json && json->asArray()) << file << " is a JSON array";
  if (!json || !json->asArray())
    return entries;
  for (const auto& entry : *json->asArray()) {
    auto fields = entry.asDictionary();
    EXPECT_TRUE(fields) << file << ": an entry is an object";
    if (!fields)
      continue;
    std::string key;
    for (const auto& field : keyFields)
      key += (key.empty() ? "" : " | ") + fields->get(field).stringOr("");
    std::string reason = fields->get("reason").stringOr("");
    EXPECT_FALSE(reason.empty()) << file << ": " << key << " has no reason";
    entries[key] = reason;
  }
  return entries;
}

// The crawl's processes: VANTALINE_SCREENS_JOBS, else half the machine's cores up to four (the
// other test programs run beside it).
int crawlProcesses() {
  if (const char* jobs = std::getenv("VANTALINE_SCREENS_JOBS"))
    return std::max(1, std::atoi(jobs));
  return std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, 4);
}

// The older apps' devices a start stores are ones its user can have: a care programme's
// telehealth device only where the programmes run (outside Europe, the Middle East and Africa),
// so that the migrated devices list names every device it counts.
// Two sections of five 80-point rows under 35-point floating headers, in a table 300 points tall:
// a scroll that brought a row into sight settles where the row at the top shows whole below its
// header (on further, else back), or stays when no boundary keeps the row's middle in sight.
class CrawlRows : public platform::ui::TableViewDataSource, public platform::ui::TableViewDelegate {
 public:
  int numberOfSections(platform::ui::TableView&) override { return 2; }
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 5; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override {
    return std::make_shared<platform::ui::TableViewCell>();
  }
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override { return 80; }
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 35; }
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int) override {
    return std::make_shared<platform::ui::View>();
  }
};

TEST(ScreenCrawlScrollTest, ATableScrolledToARowSettlesOnARowBoundary) {
  const struct {
    double offset;
    platform::ui::IndexPath row;
    double settled;
  } cases[] = {
      {33, {0, 3}, 80},    // mid-row: on to the next row, the tapped row still in sight
      {80, {0, 3}, 80},    // already whole below the header
      {560, {1, 3}, 515},  // near the end, where no boundary further on is reachable: back
      {570, {1, 4}, 570},  // the last row at the end: no boundary keeps it in sight
  };
  platform::ui::AppHarness harness;
  auto screen = std::make_shared<platform::ui::ViewController>();
  harness.show(screen);
  auto rows = std::make_shared<CrawlRows>();
  auto table = std::make_shared<platform::ui::TableView>(platform::ui::Rect(0, 0, 375, 300));
  table->setDataSource(rows);
  table->setDelegate(rows);
  screen->view()->addSubview(table);
  table->reloadData();
  harness.settle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    table->setContentOffset({0, c.offset}, false);
    harness.settle();
    auto cell = table->cellForRow(c.row);
    ASSERT_TRUE(cell);
    screencrawl::settleOnRowBoundary(table, cell);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, c.settled);
  }
}

// A button below the fold comes into sight with some of the page past it, as a finger stops
// dragging, not on the edge of the bar under the page; at the page's end it stops there.
TEST(ScreenCrawlScrollTest, AControlBelowTheFoldComesIntoSightWithAMarginPastIt) {
  const struct {
    double buttonY;
    double contentHeight;
    double bottomGap;
  } cases[] = {
      {700, 1000, 16},  // the page goes on: 16 points of it under the button
      {700, 750, 6},    // the page ends 6 points under the button: as far as it goes
  };
  platform::ui::AppHarness harness;
  auto screen = std::make_shared<platform::ui::ViewController>();
  harness.show(screen);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentHeight);
    auto page = std::make_shared<platform::ui::ScrollView>(platform::ui::Rect(0, 0, 375, 500));
    page->setContentSize({375, c.contentHeight});
    auto button =
        std::make_shared<platform::ui::Button>(platform::ui::Rect(16, c.buttonY, 343, 44));
    page->addSubview(button);
    screen->view()->addSubview(page);
    harness.settle();
    screencrawl::scrollIntoSight(harness, button);
    const auto shown = button->convertRectTo(button->bounds(), page.get());
    EXPECT_DOUBLE_EQ(page->bounds().maxY() - shown.maxY(), c.bottomGap);
    page->removeFromSuperview();
  }
}

// A number field that refuses a keystroke making its number `limit` or more, as a goal's
// pressure field does.
class BelowLimit : public platform::ui::TextFieldDelegate {
 public:
  explicit BelowLimit(long limit) : limit_(limit) {}
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& typed) override {
    if (typed.empty())
      return true;
    std::string text = field.text();
    text.replace(range.location, range.length, typed);
    return std::stol(text) < limit_;
  }

 private:
  long limit_;
};

// A form of a systolic goal that refuses 231 and more, a height and a walking stride whose field
// stands in a stack of its own under the group's title, both in centimetres: the invalid number
// goes to the first field that keeps it (the refused one gets a valid value), and the stride
// typed after it is one in the stride's range, not a height.
TEST(ScreenCrawlFormsTest, TheInvalidNumberStandsInAFieldThatKeepsItAndTheRestIsValid) {
  namespace ui = platform::ui;
  ui::AppHarness harness;
  auto screen = std::make_shared<ui::ViewController>();
  harness.show(screen);
  auto below231 = std::make_shared<BelowLimit>(231);
  auto addRow = [&](double y, const std::string& title) {
    auto row = std::make_shared<ui::View>(ui::Rect(0, y, 375, 100));
    auto label = std::make_shared<ui::Label>(ui::Rect(16, 0, 200, 30));
    label->setText(title);
    row->addSubview(label);
    auto field = std::make_shared<ui::TextField>(ui::Rect(0, 0, 343, 44));
    field->keyboardType = ui::KeyboardType::numberPad;
    field->setPlaceholder("cm");
    // The title beside the field, or above the stack the field stands in.
    auto stack = std::make_shared<ui::View>(ui::Rect(16, 40, 343, 44));
    if (title == "Walking stride") {
      stack->addSubview(field);
      row->addSubview(stack);
    } else {
      field->setFrame(ui::Rect(16, 40, 343, 44));
      row->addSubview(field);
    }
    screen->view()->addSubview(row);
    return field;
  };
  auto systolic = addRow(80, "Systolic");
  systolic->setDelegate(below231);
  auto height = addRow(190, "Height");
  auto stride = addRow(300, "Walking stride");
  harness.settle();

  const auto kind = screencrawl::forms::typeOneInvalidValue(harness, screen->view());
  ASSERT_TRUE(kind);
  EXPECT_EQ(*kind, screencrawl::forms::FieldKind::number);
  EXPECT_EQ(systolic->text(), "130");
  EXPECT_EQ(height->text(), "99999");
  const double typedStride = std::stod(stride->text());
  EXPECT_TRUE(typedStride >= 30.5 && typedStride <= 122) << stride->text();
}

// A weight row offers lb, kg and st; its field takes the weight in the unit it shows.
TEST(ScreenCrawlFormsTest, AWeightIsTypedInTheUnitItsFieldShows) {
  namespace ui = platform::ui;
  for (const auto& [unit, expected] : {std::pair<std::string, std::string>{"kg", "70.5"},
                                       std::pair<std::string, std::string>{"lb", "154"}}) {
    SCOPED_TRACE(unit);
    ui::AppHarness harness;
    auto screen = std::make_shared<ui::ViewController>();
    harness.show(screen);
    auto row = std::make_shared<ui::View>(ui::Rect(0, 80, 375, 100));
    double x = 16;
    for (const char* title : {"Weight", "lb", "kg", "st"}) {
      auto label = std::make_shared<ui::Label>(ui::Rect(x, 0, 80, 30));
      label->setText(title);
      row->addSubview(label);
      x += 90;
    }
    auto field = std::make_shared<ui::TextField>(ui::Rect(16, 40, 343, 44));
    field->keyboardType = ui::KeyboardType::decimalPad;
    field->setPlaceholder(unit);
    row->addSubview(field);
    screen->view()->addSubview(row);
    harness.settle();
    ASSERT_TRUE(screencrawl::forms::fill(harness, screen->view()));
    EXPECT_EQ(field->text(), expected);
  }
}

// The personal details a watch's pairing asks for, filled in as the crawl fills them in, in
// English and in Arabic: the height and stride are ones the screen takes (it names them in the
// app's language), so Next goes on to the goals.
TEST(ScreenCrawlFormsTest, ThePersonalDetailsFilledInGoOnToTheGoalsInEitherLanguage) {
  struct Case {
    const char* start;
    const char* monitors;
    const char* yourDetails;
    const char* nextGoals;
  };
  for (const Case& c :
       {Case{"local-tablet-en", "All other blood pressure monitors", "Next: your details",
             "Next: goals"},
        Case{"local-tablet-ar", "جميع أجهزة قياس ضغط ال", "التالي: بياناتك", "التالي: الأهداف"}}) {
    SCOPED_TRACE(c.start);
    const auto start = screencrawl::startNamed(c.start);
    ASSERT_TRUE(start);
    const std::string selection = " in PairingDeviceSelectionViewController";
    const auto visit =
        screencrawl::visit(*start, {std::string("row 0.0 \"") + c.monitors + "\"" + selection,
                                    "row 0.2 \"Korvane S Watch Monitor\"" + selection,
                                    std::string("Button \"") + c.yourDetails + "\"" + selection,
                                    "form in PersonalDetailsViewController",
                                    std::string("DayGreenNightBlueButton \"") + c.nextGoals +
                                        "\" in PersonalDetailsViewController"});
    EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
    EXPECT_TRUE(visit.unchanged.empty()) << ::testing::PrintToString(visit.unchanged);
    EXPECT_EQ(visit.screen, "GoalsViewController");
  }
}

TEST(ScreenCrawlFixtureTest, OlderAppDevicesAreOnesTheUsersRegionOffers) {
  platform::ui::AppHarness harness;  // the app's services, which a device record asks
  int starts = 0;
  for (const auto& start : screencrawl::allStarts()) {
    const std::string country = start.country.empty() ? "US" : start.country;
    const auto devices = screencrawl::olderAppDevices(start.user, country);
    if (devices.empty())
      continue;
    ++starts;
    const bool emea = vantaline::UserProfileManager::isEMEACountry(country);
    for (const auto& device : devices) {
      EXPECT_FALSE(emea && device.isTeleHealth())
          << start.name << ": " << device.modelName() << " is a care programme's device";
    }
  }
  EXPECT_GE(starts, 3) << "the older app's starts store their devices";
}

// The cloud user's account is offered the vitals the service's care-team reports carry, as every
// account is: the care team's add-member form lists them to tick instead of saying there are none.
TEST(ScreenCrawlFixtureTest, TheCloudUsersAddMemberFormOffersTheServicesVitals) {
  const auto cloud = screencrawl::startNamed("cloud-phone-en");
  ASSERT_TRUE(cloud);
  std::vector<std::string> shown;
  const auto visit = screencrawl::visit(*cloud,
                                        {"Button \"More\" in DashboardTabBarViewController",
                                         "item 0.3 \"Care Team\" in MenuViewController",
                                         "Button \"Add member\" in CareTeamViewController"},
                                        [&](auto& app) { shown = app.textsShown(); });
  EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
  EXPECT_EQ(visit.screen, "AddCareTeamMemberViewController");
  auto showsText = [&](const std::string& text) {
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  };
  for (const char* vital : {"Blood pressure", "Weight", "Temperature", "ECG"})
    EXPECT_TRUE(showsText(vital)) << vital << " among " << ::testing::PrintToString(shown);
  EXPECT_FALSE(showsText("There are no vitals you can share yet."));
}

// The cardiogram user opens the insights on a Monday: under last week's snapshot stands the day's
// insight the service wrote on the previous day's reading, and the line over the snapshot says what
// it is based on, instead of an empty band between the day strip and the snapshot.
TEST(ScreenCrawlFixtureTest, TheCardiogramUsersInsightsShowTheDaysInsight) {
  const auto start = screencrawl::startNamed("cardiogram-phone-en");
  ASSERT_TRUE(start);
  std::vector<std::string> shown, cards;
  const auto visit = screencrawl::visit(
      *start,
      {"Button \"More\" in DashboardTabBarViewController",
       "item 0.0 \"Insights\" in MenuViewController"},
      [&](platform::ui::AppHarness& app) {
        shown = app.textsShown();
        std::shared_ptr<vantaline::HistoricInsightViewController> screen;
        auto window = platform::ui::Application::shared().keyWindow();
        ASSERT_TRUE(window);
        window->collect([&](const std::shared_ptr<platform::ui::View>& view) {
          if (auto owner = std::dynamic_pointer_cast<vantaline::HistoricInsightViewController>(
                  view->owningViewController()))
            screen = owner;
        });
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->viewModel.showsVitalTiles()) << "a Monday: last week's snapshot";
        for (const auto& card : screen->viewModel.cellModels)
          cards.push_back(card.message.value_or(""));
      });
  EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
  EXPECT_EQ(visit.screen, "HistoricInsightViewController");
  EXPECT_EQ(cards, std::vector<std::string>{
                       "Your blood pressure yesterday, 119/75 mmHg, was in the normal range."});
  EXPECT_NE(
      std::find(shown.begin(), shown.end(), vantaline::localized("history_insight_last_yesterday")),
      shown.end())
      << ::testing::PrintToString(shown);
}

// The cloud user's medication card reads each fact once: the dosage line under the name does not
// repeat what the name already shows, and the user typed it in the app's language (no Latin
// letters on the Arabic card).
TEST(ScreenCrawlFixtureTest, TheMedicationCardsDosageIsNotTheNamesStrengthAgain) {
  for (const char* name : {"cloud-tablet-en", "cloud-tablet-ar"}) {
    SCOPED_TRACE(name);
    const bool arabic = std::string(name).ends_with("-ar");
    const auto tablet = screencrawl::startNamed(name);
    ASSERT_TRUE(tablet);
    std::vector<std::pair<std::string, std::string>> cards;
    const std::string tab = arabic ? "tab 2 \"الأدوية\"" : "tab 2 \"Medication\"";
    const auto visit = screencrawl::visit(*tablet, {tab}, [&](auto&) {
      auto window = platform::ui::Application::shared().keyWindow();
      ASSERT_TRUE(window);
      for (const auto& cell : window->descendants<vantaline::MyMedicationsTableCell>())
        cards.emplace_back(cell->titleLabel->text(), cell->descriptionLabel->text());
    });
    EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
    EXPECT_EQ(visit.screen, "MedicationViewController");
    ASSERT_FALSE(cards.empty()) << "the medication tab shows the kept medication's card";
    for (const auto& [title, dosage] : cards) {
      EXPECT_FALSE(dosage.empty()) << title;
      EXPECT_EQ(title.find(dosage), std::string::npos) << title << " / " << dosage;
      if (arabic) {
        EXPECT_TRUE(std::none_of(dosage.begin(), dosage.end(), [](unsigned char c) {
          return std::isalpha(c) != 0;
        })) << dosage;
      }
    }
  }
}

// The cloud user's weight card: the current, the previous and the starting reading each show the
// BMI of its weight at one height (the scale's user), not one BMI for different weights.
TEST(ScreenCrawlFixtureTest, TheWeightCardsBMIsAreOfTheirWeightsAtOneHeight) {
  const auto start = screencrawl::startNamed("cloud-phone-en");
  ASSERT_TRUE(start);
  // Each reading's weight and BMI as shown, both to one decimal.
  std::vector<std::pair<std::string, std::string>> shown;
  const auto visit = screencrawl::visit(
      *start, {"CustomTileButton \"Weight\" in DashboardViewController"}, [&](auto&) {
        auto window = platform::ui::Application::shared().keyWindow();
        ASSERT_TRUE(window);
        const auto weightCards = window->descendants<vantaline::DashboardWeightExtendedView>();
        if (weightCards.empty())
          return;
        const auto& card = *weightCards.front();
        shown = {{card.currentWeightLabel->text(), card.currentBMILabel->text()},
                 {card.lastReadingLabel->text(), card.lastBMILabel->text()},
                 {card.startingWeightLabel->text(), card.startingBMILabel->text()}};
      });
  EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
  ASSERT_EQ(shown.size(), 3u) << "the dashboard shows the extended weight card";
  auto number = [](const std::string& text) {
    const auto at = text.find_first_of("0123456789");
    return at == std::string::npos ? -1.0 : std::stod(text.substr(at));
  };
  // The squared heights each rounded pair allows; one height lies in all of them.
  double low = 0, high = 1e9;
  for (const auto& [weight, bmi] : shown) {
    const double kg = number(weight), index = number(bmi);
    ASSERT_GT(kg, 0) << weight;
    ASSERT_GT(index, 0) << bmi;
    low = std::max(low, (kg - 0.05) / (index + 0.05));
    high = std::min(high, (kg + 0.05) / (index - 0.05));
  }
  EXPECT_LE(low, high) << ::testing::PrintToString(shown);
}

// The Japanese user has more tabs than the bar holds: its last slot is "More", which a finger opens
// to the list of the tabs beyond it (Insights first); the crawl taps every item as drawn, and none
// of the dashboard's takes no tap.
TEST(ScreenCrawlTabsTest, TheMoreSlotOfALongTabListOpensTheListOfTheRest) {
  const auto start = screencrawl::startNamed("japan-phone-en");
  ASSERT_TRUE(start);
  screencrawl::Limits limits;
  limits.depth = 1;
  limits.taps = 6;
  const auto crawl = screencrawl::crawl(*start, limits);
  for (const auto& screen : crawl.screens)
    for (const auto& finding : screen.findings)
      EXPECT_FALSE(finding.kind == "dead-control" && finding.view.starts_with("tab item"))
          << screen.id << ": " << finding.view << " " << finding.detail;
  const std::string more = "tab 4 \"" + vantaline::localized("help_faq_more") + "\"";
  const auto reached = std::find_if(crawl.screens.begin(), crawl.screens.end(), [&](auto& s) {
    return s.path.size() == 2 && s.path[0] == more &&
           s.path[1] == "row 0.0 \"Insights\" in MoreList";
  });
  ASSERT_NE(reached, crawl.screens.end()) << "the More slot leads to the list, Insights first";
  EXPECT_EQ(reached->id, "HistoricInsightViewController");
}

// My devices is a screen of the signed-in frame (the profile area and the dashboard open it): every
// start that begins there shows it over the tab bar, the user without a device too, who passed
// the first pairing by to get there, instead of on the first pairing's own navigation.
TEST(ScreenCrawlFixtureTest, MyDevicesOpensWithinTheTabBar) {
  int starts = 0;
  for (const auto& start : screencrawl::allStarts()) {
    if (start.firstScreen != "ConnectedDeviceViewController" || start.open)
      continue;
    SCOPED_TRACE(start.name);
    ++starts;
    std::vector<std::string> shown, tabs;
    const auto visit = screencrawl::visit(start, {}, [&](platform::ui::AppHarness& app) {
      shown = app.textsShown();
      // The tab titles in the start's language.
      for (const char* key : {"Dashboard", "menu_history_title", "help_faq_more"})
        tabs.push_back(vantaline::localized(key));
    });
    EXPECT_EQ(visit.screen, "ConnectedDeviceViewController");
    ASSERT_EQ(tabs.size(), 3u);
    for (const std::string& tab : tabs)
      EXPECT_NE(std::find(shown.begin(), shown.end(), tab), shown.end())
          << tab << " among " << ::testing::PrintToString(shown);
  }
  EXPECT_GE(starts, 5) << "starts with and without a device";
}

// The rows of the questionnaire's typed answers on the screen of class `screen`: each row's text
// and whether it stands whole in its row, the table scrolled to each in turn.
std::vector<std::pair<std::string, bool>> typedAnswerRowsOfCrawlTest(const std::string& screen) {
  std::vector<std::pair<std::string, bool>> rows;
  std::function<std::shared_ptr<platform::ui::TableView>(
      const std::shared_ptr<platform::ui::View>&)>
      find = [&](const std::shared_ptr<platform::ui::View>& view) {
        if (view->isHidden())
          return std::shared_ptr<platform::ui::TableView>();
        if (auto table = std::dynamic_pointer_cast<platform::ui::TableView>(view)) {
          auto owner = table->superview() ? table->superview()->owningViewController() : nullptr;
          if (owner && owner->className() == screen)
            return table;
        }
        for (const auto& sub : view->subviews())
          if (auto table = find(sub))
            return table;
        return std::shared_ptr<platform::ui::TableView>();
      };
  std::shared_ptr<platform::ui::TableView> table;
  for (const auto& window : platform::ui::Application::shared().windows())
    if (!table && !window->isHidden())
      table = find(window);
  const auto cross = platform::ui::imageNamed("RedCross");
  if (!table || !cross)
    return rows;
  for (int section = 0; section < table->numberOfSections(); ++section)
    for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
      table->scrollToRow({section, row}, platform::ui::TableViewScrollPosition::middle, false);
      table->layoutIfNeeded();
      auto cell = std::dynamic_pointer_cast<vantaline::DiseasesSelectionWithoutTextCell>(
          table->cellForRow({section, row}));
      // The typed rows are those with the cross that deletes them.
      if (!cell || !cell->titleLabel || !cell->selectedButton)
        continue;
      const auto image = cell->selectedButton->imageForState(platform::ui::ControlState::normal);
      if (!image || !image->pngData() || image->pngData() != cross->pngData())
        continue;
      const auto& label = *cell->titleLabel;
      const bool whole = !label.textIsCut() && label.frame().maxY() <= cell->bounds().height();
      rows.emplace_back(label.text(), whole);
    }
  return rows;
}

// The questionnaire's conditions and complaints typed at their longest, as one word and as a
// sentence, stand whole in their rows, which grow with them: on the mandatory questions that
// show the stored conditions again, and on the optional step where the user typed them, on the
// phone and the tablet, in English and Arabic.
TEST(ScreenCrawlFixtureTest, TypedQuestionnaireAnswersStandWholeInTheirRows) {
  int starts = 0;
  for (const auto& start : screencrawl::allStarts()) {
    if (start.name.rfind("longest-questionnaire-", 0) != 0)
      continue;
    SCOPED_TRACE(start.name);
    ++starts;
    const bool arabic = start.language == "ar";
    const bool optional = start.firstScreen == "PremiumReportNonMandatoryFieldViewController";
    std::vector<std::pair<std::string, bool>> expected;
    for (int list = 0; list < (optional ? 2 : 1); ++list)
      for (const bool sentence : {false, true})
        expected.emplace_back(screencrawl::longestTypedText(100, arabic, sentence), true);
    std::vector<std::pair<std::string, bool>> shown;
    const auto visit = screencrawl::visit(start, {}, [&](platform::ui::AppHarness&) {
      shown = typedAnswerRowsOfCrawlTest(start.firstScreen);
    });
    EXPECT_EQ(visit.screen, start.firstScreen);
    EXPECT_EQ(shown, expected);
  }
  EXPECT_EQ(starts, 8) << "both steps, phone and tablet, English and Arabic";
}

// The newest reading's edit link, under its note of 200 letters, opens the note's editor with
// the note in it, on the phone and on the tablet's wider rows, in English and Arabic.
TEST(ScreenCrawlFixtureTest, TheEditLinkUnderALongNoteOpensItsEditor) {
  int starts = 0;
  for (const auto& start : screencrawl::allStarts()) {
    if (start.name.rfind("longest-reading-note-editor-", 0) != 0)
      continue;
    SCOPED_TRACE(start.name);
    ++starts;
    std::string note, counter;
    const auto visit = screencrawl::visit(start, {}, [&](platform::ui::AppHarness&) {
      std::shared_ptr<vantaline::HistoryAddNotesViewController> editor;
      std::function<void(const std::shared_ptr<platform::ui::View>&)> find =
          [&](const std::shared_ptr<platform::ui::View>& view) {
            if (!editor)
              editor = std::dynamic_pointer_cast<vantaline::HistoryAddNotesViewController>(
                  view->owningViewController());
            for (const auto& sub : view->subviews())
              find(sub);
          };
      for (const auto& window : platform::ui::Application::shared().windows())
        find(window);
      if (editor && editor->textView && editor->lettersCountLabel) {
        note = editor->textView->text();
        counter = editor->lettersCountLabel->text();
      }
    });
    EXPECT_EQ(visit.screen, "HistoryBPExtendedViewController > HistoryAddNotesViewController");
    EXPECT_EQ(note, screencrawl::longestTypedText(200, start.language == "ar", false));
    EXPECT_NE(counter.find("200"), std::string::npos) << counter;
  }
  EXPECT_EQ(starts, 4) << "phone and tablet, English and Arabic";
}

TEST(ScreenCrawlTest, EveryStartReachesItsScreensAndEveryFindingIsReviewed) {
  const fs::path folder = platform::testing::fixturesFolder().parent_path() / "screens";
  std::error_code ec;
  fs::remove_all(folder, ec);

  // VANTALINE_SCREENS_STARTS=a,b crawls only the starts named (the screens no start reaches are
  // then not asked for).
  const char* only = std::getenv("VANTALINE_SCREENS_STARTS");
  const std::string named = only ? "," + std::string(only) + "," : std::string();
  std::vector<screencrawl::Start> starts;
  for (const auto& start : screencrawl::allStarts())
    if (named.empty() || named.find("," + start.name + ",") != std::string::npos)
      starts.push_back(start);
  std::set<std::string> registered;
  const std::vector<screencrawl::Crawl> crawls =
      screencrawl::crawlAll(starts, folder, crawlProcesses(), &registered);
  std::string message;
  EXPECT_TRUE(screencrawl::writeReport(folder, crawls, registered, message)) << message;

  // Findings, by screen, kind and view, with where each was first seen.
  std::map<std::string, std::string> found;
  std::set<std::string> reached;
  for (const auto& c : crawls) {
    EXPECT_FALSE(c.screens.empty()) << c.start.name << " shows a screen";
    // A start's road is the way a person goes: it goes the whole way.
    EXPECT_EQ(c.roadStoppedAt, "") << c.start.name << ": the road stopped";
    reached.insert(c.classesReached.begin(), c.classesReached.end());
    for (const auto& s : c.screens)
      for (const auto& f : s.findings) {
        std::string path;
        for (const auto& step : f.path)
          path += " / " + step;
        found.emplace(f.screen + " | " + f.kind + " | " + f.view,
                      c.start.name + path + ": " + f.detail);
      }
  }
  // VANTALINE_SCREENS_REVIEW=1 (scripts/screens --review) first rewrites the lists to what this
  // crawl found, keeping the reasons of entries still seen.
  if (std::getenv("VANTALINE_SCREENS_REVIEW")) {
    ASSERT_TRUE(screencrawl::updateReviewedLists(listsFolder(), crawls, registered));
  }
  const auto reviewed =
      readList(listsFolder() / "reviewed-findings.json", {"screen", "kind", "view"});
  const auto reviewedUnreached = readList(listsFolder() / "reviewed-unreached.json", {"class"});

  for (const auto& [key, where] : found)
    EXPECT_TRUE(reviewed.count(key)) << "a finding not reviewed: " << key << "\n  at " << where;
  for (const auto& name : registered)
    if (named.empty() && !reached.count(name)) {
      EXPECT_TRUE(reviewedUnreached.count(name))
          << "a registered screen no start reaches: " << name;
    }

  // Stale entries (a reviewed finding no longer seen, a listed screen now reached or gone) are
  // printed while mends land from several branches at once; with kStaleEntriesFail, or
  // VANTALINE_SCREENS_STALE=fail in the environment, they fail the test.
  const bool staleFails = kStaleEntriesFail || staleEntriesFailFromEnvironment();
  auto stale = [&](const std::string& line) {
    if (staleFails)
      ADD_FAILURE() << line;
    else
      std::printf("%s\n", line.c_str());
  };
  for (const auto& [key, reason] : reviewed)
    if (!found.count(key))
      stale("reviewed finding no longer seen (remove it): " + key);
  for (const auto& [name, reason] : reviewedUnreached)
    if (reached.count(name) || !registered.count(name))
      stale("reviewed unreached screen now reached or gone (remove it): " + name);
}

}  // namespace

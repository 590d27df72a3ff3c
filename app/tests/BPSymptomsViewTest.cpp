// The symptom and consumed pop-up of the blood-pressure history and the reading bubble of the
// graph: the grid's rows of three and free-text section, chip sizes and centring insets, the
// tablet widths, a reading whose lists disagree with the view model, the close button, and the
// bubble's outline and notifications. The grid and both bubbles are drawn to
// build/app/gallery/BPSymptoms-*.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/AppClasses.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/DiaryGridLayout.h"
#include "vitals/bloodpressure/diary/BPSymptomsView.h"
#include "vitals/bloodpressure/diary/CustomAccessoryView.h"
#include "vitals/bloodpressure/diary/MyDiaryManager.h"
#include "vitals/bloodpressure/diary/SymptomCollectionViewCell.h"

namespace apptest::bpsymptoms {
namespace {

namespace fs = std::filesystem;
using platform::ui::IndexPath;
using vantaline::BPSymptomsView;
using vantaline::CustomAccessoryView;
using vantaline::DiaryGridLayout;
using vantaline::MyDiaryOptionType;
using vantaline::SymptomInfo;

// The first view below `root` (itself included) with that accessibility identifier.
std::shared_ptr<platform::ui::View> viewWithIdentifier(
    const std::shared_ptr<platform::ui::View>& root,
    const std::string& identifier) {
  // A null root is returned as it is, so callers get null both for a missing tree and for an
  // identifier that is not found.
  if (!root || root->accessibilityIdentifier == identifier)
    return root;
  // The search goes depth first and tests a parent before its children, so with a repeated
  // identifier the first one in subview order wins.
  for (const auto& child : root->subviews())
    if (auto found = viewWithIdentifier(child, identifier))
      return found;
  return nullptr;
}

fs::path gallery(const std::string& name) {
  // The pictures go to a folder next to the fixtures folder. Creating it does nothing when it
  // already exists, so each caller can ask for a path without preparing anything.
  const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  fs::create_directories(folder);
  return folder / ("BPSymptoms-" + name + ".png");
}

// Standard symptoms fill sections of three, and the free-text ones share one last section however
// many there are. For 7 and 2 that gives 3, 3, 1 and then 2. With no free text that section is
// absent, and with no standard symptoms it becomes section 0.
TEST(DiaryGridLayoutTest, RowsOfThreeThenTheFreeTextSection) {
  struct Case {
    size_t standard, freeText;
    std::vector<size_t> items;
  };
  const Case cases[] = {
      {7, 2, {3, 3, 1, 2}}, {0, 2, {2}}, {3, 0, {3}}, {6, 0, {3, 3}}, {0, 0, {}}, {4, 1, {3, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.standard) + " + " + std::to_string(c.freeText));
    const DiaryGridLayout grid{c.standard, c.freeText};
    // The assertion ends the test on a wrong count, since comparing section by section would then
    // mean little.
    ASSERT_EQ(grid.numberOfSections(), c.items.size());
    for (size_t s = 0; s < c.items.size(); ++s)
      EXPECT_EQ(grid.numberOfItems(s), c.items[s]) << "section " << s;
    // The index just past the last section must answer 0 rather than fail; for an empty grid that
    // is section 0.
    EXPECT_EQ(grid.numberOfItems(c.items.size()), 0u);
  }
  const DiaryGridLayout grid{7, 2};
  // Section 2, row 0 is standard entry 2 * 3 + 0 = 6, the last of seven. Section 3 is the
  // free-text one and counts from 0 again, so its row 1 is free-text entry 1.
  EXPECT_EQ(grid.entry(2, 0), (DiaryGridLayout::Entry{false, 6}));
  EXPECT_EQ(grid.entry(3, 1), (DiaryGridLayout::Entry{true, 1}));
  // Section 2 holds one item, so its row 1 has no entry although a full row would have one. The
  // next two checks go past the end of the free text and past the last section.
  EXPECT_FALSE(grid.entry(2, 1));
  EXPECT_FALSE(grid.entry(3, 2));
  EXPECT_FALSE(grid.entry(4, 0));
}

// Builds a reading from plain keys. The flag next to a key says whether it was chosen, so a test
// can include entries that must not turn into chips; typed symptoms are all chosen.
vantaline::BloodPressure readingWith(const std::vector<std::pair<std::string, bool>>& symptoms,
                                     const std::vector<std::string>& typedSymptoms,
                                     const std::vector<std::pair<std::string, bool>>& consumed) {
  vantaline::BloodPressure reading;
  // The same moment, in milliseconds, as the 1736330000.0 seconds given to showSymptoms in the
  // tests.
  reading.setStartDate(1736330000000);
  std::vector<vantaline::NormalSymptom> normal;
  for (const auto& [key, selected] : symptoms) {
    vantaline::NormalSymptom entry;
    entry.setKey(key);
    entry.setIsSelected(selected);
    normal.push_back(entry);
  }
  reading.setNormalSymptoms(normal);
  std::vector<vantaline::ManualSymptom> manual;
  for (const auto& key : typedSymptoms) {
    vantaline::ManualSymptom entry;
    // A typed symptom is stored under its text followed by a marker and a number. The pop-up has
    // to strip that tail: "Nausea" goes in with it and is expected back as plain "Nausea".
    entry.setKey(key + "_MANUAL_1736330000000");
    entry.setIsSelected(true);
    manual.push_back(entry);
  }
  reading.setManualSymptoms(manual);
  std::vector<vantaline::NormalConsumed> eaten;
  for (const auto& [key, selected] : consumed) {
    vantaline::NormalConsumed entry;
    entry.setKey(key);
    entry.setIsSelected(selected);
    eaten.push_back(entry);
  }
  reading.setNormalConsumed(eaten);
  return reading;
}

class BPSymptomsViewTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    vantaline::registerAppClasses();
  }
  void TearDown() override {
    // The screen is shared by the whole process, so the tablet profile and the landscape
    // orientation set by a test must not reach the next one.
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    platform::ui::Screen::main().setOrientation(platform::ui::InterfaceOrientation::portrait);
    AnalyticsAppTest::TearDown();
  }
  // The pop-up laid out at its size with the day's lists of the view model set to `chosen`
  // selected and `unchosen` unselected symptoms and `typed` free-text ones.
  std::shared_ptr<BPSymptomsView> dayView(size_t chosen, size_t unchosen, size_t typed) {
    auto view = BPSymptomsView::create();
    // A reference, so that the edits below reach the model the pop-up reads from.
    auto& model = view->viewModel;
    model.availableSymptoms.clear();
    model.manualSymptoms.clear();
    // The chosen symptoms come first: with 0 chosen and 3 unchosen all three entries are
    // unselected, and with 7 and 2 the entries "Symptom 1" to "Symptom 7" are selected.
    for (size_t i = 0; i < chosen + unchosen; ++i)
      model.availableSymptoms.push_back(
          {"s" + std::to_string(i), "Symptom " + std::to_string(i + 1), std::nullopt, i < chosen});
    for (size_t i = 0; i < typed; ++i)
      model.manualSymptoms.push_back({"MANUAL", "Typed " + std::to_string(i + 1), {}, true});
    view->showSymptoms(platform::Date(1736330000.0));
    // showSymptoms loads the stored day, which has no record: the test's lists are set again.
    model.availableSymptoms.clear();
    for (size_t i = 0; i < chosen + unchosen; ++i)
      model.availableSymptoms.push_back(
          {"s" + std::to_string(i), "Symptom " + std::to_string(i + 1), std::nullopt, i < chosen});
    for (size_t i = 0; i < typed; ++i)
      model.manualSymptoms.push_back({"MANUAL", "Typed " + std::to_string(i + 1), {}, true});
    layOut(*view);
    return view;
  }
  static void layOut(BPSymptomsView& view) {
    // The order matters: the reload makes the grid ask for its counts again, the pop-up's layout
    // gives the grid its size, and the grid's own layout then places the cells that titleAt and
    // visibleCells look at.
    view.symptomCollectionView->reloadData();
    view.layoutIfNeeded();
    view.symptomCollectionView->layoutIfNeeded();
  }
  static std::vector<int> sectionItems(BPSymptomsView& view) {
    std::vector<int> items;
    auto& grid = *view.symptomCollectionView;
    // The counts are asked of the pop-up as the grid's data source, so they reflect its lists at
    // once, even before a layout.
    for (int s = 0; s < view.numberOfSections(grid); ++s)
      items.push_back(view.numberOfItemsInSection(grid, s));
    return items;
  }
  static std::string titleAt(BPSymptomsView& view, IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<vantaline::SymptomCollectionViewCell>(
        view.symptomCollectionView->cellForItem(ip));
    // The placeholder keeps a missing cell apart from a cell with an empty title.
    return cell ? cell->shownTitle() : std::string("<no cell>");
  }
};

TEST_F(BPSymptomsViewTest, SevenChosenAndTwoTypedMakeRowsOfThreeWithTheShortRowCentred) {
  // Seven chosen symptoms leave one alone in the third row. The two unchosen ones must not be
  // counted, or that row would be full.
  auto view = dayView(7, 2, 2);
  EXPECT_EQ(sectionItems(*view), (std::vector<int>{3, 3, 1, 2}));
  const double W = view->symptomCollectionView->bounds().size.width;
  // Guards the arithmetic below: without a laid-out width the sizes and insets would be compared
  // with meaningless values.
  ASSERT_GT(W, 100);
  // Three chips share the width less 4. For a grid 304 wide a chip is 100 wide.
  const double w = (W - 4) / 3;
  EXPECT_DOUBLE_EQ(view->chipSize({0, 0}).width, w);
  EXPECT_DOUBLE_EQ(view->chipSize({0, 0}).height, 90);
  EXPECT_DOUBLE_EQ(view->sectionInset(0).left, 0);
  // A short row is centred by its insets. At a width of 304 a single chip of 100 leaves 102 on
  // each side.
  EXPECT_DOUBLE_EQ(view->sectionInset(2).left, (W - w) / 2);
  EXPECT_DOUBLE_EQ(view->sectionInset(2).right, (W - w) / 2);
  EXPECT_DOUBLE_EQ(view->sectionInset(2).top, 2);
  // The section before the free-text one holds one chip: the free-text chips are 2w + 1 wide.
  EXPECT_DOUBLE_EQ(view->chipSize({3, 0}).width, 2 * w + 1);
  EXPECT_DOUBLE_EQ(view->chipSize({3, 0}).height, 50);
  // With W at 304 the wide chip is 201, which leaves 51.5 on each side.
  EXPECT_DOUBLE_EQ(view->sectionInset(3).left, (W - (2 * w + 1)) / 2);
  // The grid places the cells there, with the chosen symptoms in order, then the typed ones.
  auto third = view->symptomCollectionView->cellForItem({2, 0});
  ASSERT_TRUE(third);
  // The earlier checks look at the numbers the pop-up returns; this one looks at where the grid
  // really put the cell.
  EXPECT_DOUBLE_EQ(third->frame().origin.x, (W - w) / 2);
  EXPECT_EQ(titleAt(*view, {0, 0}), "Symptom 1");
  EXPECT_EQ(titleAt(*view, {2, 0}), "Symptom 7");
  EXPECT_EQ(titleAt(*view, {3, 1}), "Typed 2");
  EXPECT_EQ(view->diaryTitleLabel->text(), vantaline::localized("bp_history_recorded_symptoms"));

  auto host = std::make_shared<platform::ui::ViewController>();
  app().show(host);
  host->view()->setBackgroundColor(vantaline::colorFromHexString("#21223A", 0.7));
  // The pop-up gets its default width on a real screen, so it is laid out once more before the
  // picture is taken.
  view->setFrame({20, 120, BPSymptomsView::defaultWidth, 520});
  host->view()->addSubview(view);
  layOut(*view);
  app().settle();
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("grid")));
}

TEST_F(BPSymptomsViewTest, FreeTextOnlyAndAFullRow) {
  // Three unselected symptoms make no chips, so the free text is the first and only section. With
  // no row before it, its chips keep the width of two chips and a gap.
  auto typedOnly = dayView(0, 3, 2);
  EXPECT_EQ(sectionItems(*typedOnly), (std::vector<int>{2}));
  const double W = typedOnly->symptomCollectionView->bounds().size.width;
  const double w = (W - 4) / 3;
  EXPECT_DOUBLE_EQ(typedOnly->chipSize({0, 1}).width, 2 * w + 1);

  auto fullRow = dayView(3, 0, 0);
  EXPECT_EQ(sectionItems(*fullRow), (std::vector<int>{3}));
  EXPECT_DOUBLE_EQ(fullRow->sectionInset(0).left, 0);

  // After a full row the free-text chips span it.
  auto wide = dayView(3, 0, 1);
  // Three chips and two gaps of 1: at a grid width of 304 that is 302. The w of the first pop-up
  // can be used because all three are made the same way.
  EXPECT_DOUBLE_EQ(wide->chipSize({1, 0}).width, 3 * w + 2);
}

TEST_F(BPSymptomsViewTest, TabletWidthFollowsTheOrientationAndPhonesKeepTheirs) {
  auto phone = BPSymptomsView::create();
  phone->showSymptoms(platform::Date(1736330000.0));
  // On a phone the width constraint keeps its default; only the tablet cases below take a share of
  // the screen.
  EXPECT_DOUBLE_EQ(phone->symptomsViewWidthConstraint->constant(), BPSymptomsView::defaultWidth);

  auto& screen = platform::ui::Screen::main();
  screen.apply(*platform::ui::DeviceProfile::named("tablet"));
  struct Case {
    platform::ui::InterfaceOrientation orientation;
    double fraction;
  };
  for (const Case& c : {Case{platform::ui::InterfaceOrientation::landscapeLeft, 0.4},
                        Case{platform::ui::InterfaceOrientation::landscapeRight, 0.4},
                        Case{platform::ui::InterfaceOrientation::portrait, 0.5}}) {
    // The orientation is set before the pop-up is made and shown, and the expected width is read
    // from the bounds after the turn. The two landscape directions must give the same share.
    screen.setOrientation(c.orientation);
    auto view = BPSymptomsView::create();
    // The option is chosen before show(), as the title is expected to follow it.
    view->diaryOptionType = MyDiaryOptionType::consumed;
    view->show(readingWith({}, {}, {{"coffee", true}}));
    EXPECT_DOUBLE_EQ(view->symptomsViewWidthConstraint->constant(),
                     screen.bounds().size.width * c.fraction);
    EXPECT_EQ(view->diaryTitleLabel->text(), vantaline::localized("medication_consumed_label"));
  }
}

// The reading's lists, not the view model's, give the counts, sizes, insets and cells of a reading
// pop-up; nothing is drawn past their ends.
TEST_F(BPSymptomsViewTest, AReadingWhoseListsDisagreeWithTheViewModelDrawsNoChipPastAnEnd) {
  // The view model is deliberately filled with more entries than the reading has, so any count
  // still taken from it would give four sections instead of two.
  auto view = dayView(7, 0, 2);
  ASSERT_EQ(sectionItems(*view), (std::vector<int>{3, 3, 1, 2}));
  // As the history list opens it: the option, the reading, then the reading's symptom count.
  auto reading = readingWith({{"headache", true}, {"dizziness", false}, {"hotFlash", true}},
                             {"Nausea"}, {{"coffee", true}, {"salt", true}, {"alcohol", false}});
  view->diaryOptionType = MyDiaryOptionType::symptoms;
  view->show(reading);
  view->bpReadingSymptomsCount = 3;
  layOut(*view);
  // Of the three standard symptoms, dizziness is not selected, which leaves two in the first
  // section and the typed one in the second.
  EXPECT_EQ(sectionItems(*view), (std::vector<int>{2, 1}));
  const double W = view->symptomCollectionView->bounds().size.width;
  const double w = (W - 4) / 3;
  // Two chips and the gap between them take 2w + 1; half of what remains goes to each side.
  EXPECT_DOUBLE_EQ(view->sectionInset(0).left, (W - (2 * w + 1)) / 2);
  EXPECT_DOUBLE_EQ(view->chipSize({1, 0}).width, 2 * w + 1);
  EXPECT_EQ(titleAt(*view, {0, 0}), vantaline::localized("symptom_headache"));
  EXPECT_EQ(titleAt(*view, {0, 1}), vantaline::localized("symptom_hot_flash"));
  EXPECT_EQ(titleAt(*view, {1, 0}), "Nausea");
  // No cell of the earlier, longer grid may be left on screen.
  EXPECT_EQ(view->symptomCollectionView->visibleCells().size(), 3u);
  // Positions past the ends answer nothing and make plain, empty chips.
  auto& grid = *view->symptomCollectionView;
  // Section 2 existed while the view model's lists were shown. Now it is one past the end, and a
  // negative section is treated the same way.
  EXPECT_EQ(view->numberOfItemsInSection(grid, 2), 0);
  EXPECT_EQ(view->numberOfItemsInSection(grid, -1), 0);
  // The pop-up is asked directly, since the grid has no such position. It must still return a
  // cell, because a data source has to hand one over for whatever it is asked.
  auto past = std::dynamic_pointer_cast<vantaline::SymptomCollectionViewCell>(
      view->cellForItemAt(grid, {3, 1}));
  ASSERT_TRUE(past);
  EXPECT_EQ(past->shownTitle(), "");

  // Switching the option on the open pop-up is enough to change lists after a reload: coffee and
  // salt are selected, alcohol is not.
  view->diaryOptionType = MyDiaryOptionType::consumed;
  layOut(*view);
  EXPECT_EQ(sectionItems(*view), (std::vector<int>{2}));
  EXPECT_EQ(titleAt(*view, {0, 1}), vantaline::localized("consumed_salty_food"));
}

TEST_F(BPSymptomsViewTest, CloseTakesThePopUpDownThenCallsBack) {
  auto host = std::make_shared<platform::ui::ViewController>();
  app().show(host);
  auto view = BPSymptomsView::create();
  view->showSymptoms(platform::Date(1736330000.0));
  int dismissed = 0;
  int willDismiss = 0;
  // The check inside the callback fixes the order: the message must be gone by the time the owner
  // hears of it, so that the owner could present another one.
  view->didDismissSymptomsView = [&] {
    EXPECT_FALSE(vantaline::SwiftCustomMessage::current());
    ++dismissed;
  };
  // Two callbacks are watched: the one given here to the presenter and the pop-up's own one set
  // above.
  vantaline::SwiftCustomMessage::show(
      view, std::nullopt, [&](const std::shared_ptr<platform::ui::View>&) { ++willDismiss; });
  app().settle();
  ASSERT_EQ(platform::ui::MessagePresenter::shared().current(), view);
  auto close =
      std::dynamic_pointer_cast<platform::ui::Button>(viewWithIdentifier(view, "symptomsClose"));
  // Null means either that no view has the identifier or that the one found is not a button.
  ASSERT_TRUE(close);
  ASSERT_TRUE(app().tap(close));
  app().settle();
  // Each callback must have run exactly once for one tap.
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(willDismiss, 1);
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
}

// Listens for the two notifications a bubble can post and writes each down as its name and the
// start date of its reading, in the order of arrival.
class CustomAccessoryViewTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const auto& name : {vantaline::notificationname::addNoteAction(),
                             vantaline::notificationname::deleteReadingAction()})
      tokens_.push_back(center.addObserver(
          name, platform::Value(), nullptr, [this, name](const platform::Notification& n) {
            // The bubble's own helper reads the reading back out of the notification, so posting
            // and unpacking are tested together. A notification without one would be recorded as
            // "none".
            auto reading = CustomAccessoryView::reading(n);
            posts_.push_back(name + ":" +
                             (reading ? std::to_string(reading->startDate()) : "none"));
          }));
  }
  void TearDown() override {
    // The notification center outlives the test, and an observer left in it would write into a
    // destroyed fixture.
    for (const auto& token : tokens_)
      platform::NotificationCenter::defaultCenter().removeObserver(token);
    AnalyticsAppTest::TearDown();
  }
  std::vector<platform::NotificationCenter::Token> tokens_;
  std::vector<std::string> posts_;
};

TEST_F(CustomAccessoryViewTest, BothButtonsCarryTheReadingAndNothingGoesOutWithoutOne) {
  auto bubble = CustomAccessoryView::create();
  ASSERT_TRUE(bubble->addNotesButton && bubble->deleteReadingsButton);
  // The actions are called directly and without a selected reading, and must then post nothing at
  // all, not even an entry ending in "none".
  bubble->addNotesAction();
  bubble->deleteReadingAction();
  EXPECT_TRUE(posts_.empty());

  vantaline::BloodPressure reading;
  reading.setStartDate(1736330000000);
  bubble->selectedItem = reading;
  auto host = std::make_shared<platform::ui::ViewController>();
  app().show(host);
  bubble->setFrame({100, 200, 170, 80});
  host->view()->addSubview(bubble);
  app().settle();
  // The buttons are really tapped this time, which needs the bubble in a window with a frame and a
  // settled layout.
  ASSERT_TRUE(app().tap(bubble->addNotesButton));
  ASSERT_TRUE(app().tap(bubble->deleteReadingsButton));
  EXPECT_EQ(posts_, (std::vector<std::string>{"addNoteAction:1736330000000",
                                              "deleteReadingAction:1736330000000"}));
  // The bubble stays where it is.
  EXPECT_EQ(bubble->superview(), host->view());
  EXPECT_EQ(bubble->addNotesView->layer()->borderWidth, 1);
  // The note's title keeps clear of its box's border on every side, whole and at its size.
  auto& title = *bubble->addNotesButton->titleLabel();
  // The text as drawn is converted into the coordinates of the box around it, so the four
  // distances can be taken directly and the smallest allowed is 8.
  const auto text = title.convertRectTo(title.drawnTextRect(), bubble->addNotesView.get());
  const auto box = bubble->addNotesView->bounds();
  for (double space : {text.minX() - box.minX(), box.maxX() - text.maxX(), text.minY() - box.minY(),
                       box.maxY() - text.maxY()})
    EXPECT_GE(space, 8) << title.text();
  EXPECT_FALSE(title.textIsCut());
  // A scale of 1 means that the title was not shrunk to fit its label.
  EXPECT_EQ(title.fontScaleForWidth(title.bounds().size.width), 1);
}

// A bubble over a chart point, drawn: above the point the pointer hangs down to it, below the
// point it reaches up to it.
TEST_F(CustomAccessoryViewTest, ThePointerReachesThePointFromAboveAndBelow) {
  auto host = std::make_shared<platform::ui::ViewController>();
  app().show(host);
  host->view()->setBackgroundColor(vantaline::colorFromHexString("#21223A", 1));
  const platform::ui::Point point{180, 300};
  // The dot is 6 wide and high and starts 3 before the point, so its centre lies on the point.
  auto dot =
      std::make_shared<platform::ui::View>(platform::ui::Rect(point.x - 3, point.y - 3, 6, 6));
  dot->setBackgroundColor(vantaline::colorFromHexString("#0168B5", 1));
  host->view()->addSubview(dot);
  vantaline::BloodPressure reading;
  reading.setStartDate(1736330000000);
  for (bool below : {false, true}) {
    SCOPED_TRACE(below ? "below" : "above");
    auto bubble = CustomAccessoryView::create();
    bubble->selectedItem = reading;
    // The side has to be set before the outline is rebuilt, since it decides which edge carries
    // the pointer.
    bubble->showBelow = below;
    // The box keeps 12 from the point. Above, its top is 300 - 12 - 80 = 208 and its lower edge
    // 288; below, its top is 312. Starting at x 180 - 85 = 95 puts the tip, at x 85 in the bubble,
    // right over the point.
    const double top = below ? point.y + 12 : point.y - 12 - 80;
    bubble->setFrame({point.x - 85, top, 170, 80});
    host->view()->addSubview(bubble);
    bubble->rebuildOutline();
    ASSERT_TRUE(bubble->path);
    const auto& elements = bubble->path->elements();
    // Elements up to index 7 are read below.
    ASSERT_GE(elements.size(), 8u);
    // The tip of the pointer: 10 beyond the box, at x 85, over a base 10 wide.
    const platform::ui::Point tip = elements[6].points[0];
    EXPECT_DOUBLE_EQ(tip.x, 85);
    // In the bubble's own coordinates the box runs from 0 to 80. The tip is then at 90 or at -10,
    // which on screen is 298 or 302, 2 short of the point.
    EXPECT_DOUBLE_EQ(tip.y, below ? -10 : 90);
    EXPECT_DOUBLE_EQ(elements[5].points[0].x, 80);
    EXPECT_DOUBLE_EQ(elements[7].points[0].x, 90);
    EXPECT_EQ(bubble->contentView->layer()->sublayersNamed("viewShadowLayer").size(), 1u);
    app().settle();
    // At scale 1 a pixel of the image is a point of the view, so the positions below need no
    // conversion.
    auto image = platform::ui::snapshotImage(*host->view(), 1);
    ASSERT_TRUE(image);
    ASSERT_TRUE(
        platform::ui::snapshot(*app().window(), gallery(below ? "bubble-below" : "bubble-above")));
    // Just inside the pointer, between the box and the point, the bubble is white.
    const int probeY = static_cast<int>(below ? point.y + 6 : point.y - 6);
    auto inside = image->pixel(static_cast<int>(point.x), probeY);
    ASSERT_TRUE(inside);
    EXPECT_GT(inside->red, 200);
    EXPECT_GT(inside->blue, 200);
    // Beside the pointer the chart shows through.
    auto beside = image->pixel(static_cast<int>(point.x) + 20, probeY);
    ASSERT_TRUE(beside);
    // 20 to the side is well past the pointer, whose base reaches 5 to either side, so the dark
    // background with a red of 0x21, or 33, must be seen.
    EXPECT_LT(beside->red, 100);
    // The grey edge runs round box and pointer as one outline: it is drawn along the box's side
    // away from the pointer, and not across the pointer's base.
    auto sharp = platform::ui::snapshotImage(*host->view(), 2);
    ASSERT_TRUE(sharp);
    // Pixels are counted at scale 2, so the edge at y 288 is row 576 and the one at 312 is row
    // 624. The finer scale lets a thin line be told from the white next to it.
    const int baseY = static_cast<int>(2 * (below ? top : top + 80));
    // 40 to the side of the centre is still on the box, which reaches 85 each way, but clear of
    // the pointer's base.
    auto edgeAway = sharp->pixel(static_cast<int>(2 * (point.x + 40)), baseY);
    auto base = sharp->pixel(static_cast<int>(2 * point.x), baseY);
    ASSERT_TRUE(edgeAway && base);
    EXPECT_LT(int(edgeAway->red), 235) << "the box's edge";
    EXPECT_GT(int(base->red), 245) << "the pointer's base is open";
    EXPECT_GT(int(base->green), 245);
    // A second rebuild must replace the shadow layer, not add another one on top of it.
    bubble->rebuildOutline();
    EXPECT_EQ(bubble->contentView->layer()->sublayersNamed("viewShadowLayer").size(), 1u);
    // The host is used for both rounds, so the first bubble has to go before the second is drawn
    // and sampled.
    bubble->removeFromSuperview();
  }
}

}  // namespace
}  // namespace apptest::bpsymptoms

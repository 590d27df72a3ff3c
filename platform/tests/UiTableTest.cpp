// Table views: sections with headers, row heights, display and selection callbacks, editing and
// reordering, reloads, the programming errors of dequeuing, and swipe cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

class Days : public TableViewDataSource, public TableViewDelegate {
 public:
  std::vector<std::vector<std::string>> sections{{"08:00", "12:30", "19:45"}, {"07:10", "22:00"}};
  std::vector<std::string> events;
  bool refuseFirstRow = false;

  int numberOfSections(TableView&) override { return static_cast<int>(sections.size()); }
  int numberOfRowsInSection(TableView&, int s) override {
    return static_cast<int>(sections.at(s).size());
  }
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& t, IndexPath ip) override {
    auto cell = t.dequeueReusableCell("Cell", ip);
    cell->textLabel()->setText(sections.at(ip.section).at(ip.row));
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(TableView&, int s) override {
    return s == 0 ? "Today" : "Yesterday";
  }
  double heightForRowAt(TableView&, IndexPath ip) override { return ip.section == 0 ? 60 : -1; }
  double heightForFooterInSection(TableView&, int s) override { return s == 1 ? 30 : -1; }
  std::shared_ptr<View> viewForFooterInSection(TableView&, int s) override {
    if (s != 1)
      return nullptr;
    auto f = std::make_shared<TableViewHeaderFooterView>();
    f->textLabel()->setText("2 readings");
    return f;
  }
  void willDisplayCell(TableView&, TableViewCell&, IndexPath ip) override {
    events.push_back("show " + key(ip));
  }
  std::optional<IndexPath> willSelectRowAt(TableView&, IndexPath ip) override {
    if (refuseFirstRow && ip.row == 0)
      return std::nullopt;
    return ip;
  }
  void didSelectRowAt(TableView&, IndexPath ip) override { events.push_back("select " + key(ip)); }
  void didDeselectRowAt(TableView&, IndexPath ip) override {
    events.push_back("deselect " + key(ip));
  }
  bool canEditRowAt(TableView&, IndexPath ip) override { return ip.section == 1; }
  void commitEditingStyle(TableView& t, TableViewCellEditingStyle, IndexPath ip) override {
    sections.at(ip.section).erase(sections.at(ip.section).begin() + ip.row);
    t.reloadData();
  }
  bool canMoveRowAt(TableView&, IndexPath) override { return true; }
  void moveRowAt(TableView&, IndexPath from, IndexPath to) override {
    auto v = sections.at(from.section).at(from.row);
    sections.at(from.section).erase(sections.at(from.section).begin() + from.row);
    sections.at(to.section).insert(sections.at(to.section).begin() + to.row, v);
  }
  static std::string key(IndexPath ip) {
    return std::to_string(ip.section) + "." + std::to_string(ip.row);
  }
};

class UiTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto root = std::make_shared<ViewController>();
    app.show(root);
    table = std::make_shared<TableView>(Rect(0, 20, 375, 647));
    table->registerCell("Cell", [] { return std::make_shared<TableViewCell>(); });
    table->setDataSource(days);
    table->setDelegate(days);
    root->view()->addSubview(table);
    app.settle();
  }
  AppHarness app;
  std::shared_ptr<Days> days = std::make_shared<Days>();
  std::shared_ptr<TableView> table;
};

TEST_F(UiTableTest, SectionsHeadersAndHeights) {
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->rectForRow({0, 1}), Rect(0, 28 + 60, 375, 60));
  EXPECT_EQ(table->rectForRow({1, 0}), Rect(0, 28 + 180 + 28, 375, 44));
  EXPECT_EQ(table->rectForRow({1, 5}), Rect());
  EXPECT_EQ(table->contentSize().height, 28 + 180 + 28 + 88 + 30);
  auto footer = table->footerViewForSection(1);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->frame(), Rect(0, 28 + 180 + 28 + 88, 375, 30));
  EXPECT_TRUE(app.isShowingText("2 readings"));
  EXPECT_EQ(table->footerViewForSection(0), nullptr);
  auto header =
      std::dynamic_pointer_cast<TableViewHeaderFooterView>(table->headerViewForSection(1));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->textLabel()->text(), "Yesterday");
  EXPECT_TRUE(app.isShowingText("Today"));
  EXPECT_EQ(days->events,
            (std::vector<std::string>{"show 0.0", "show 0.1", "show 0.2", "show 1.0", "show 1.1"}));
}

// A row whose text wraps is as tall as its lines at the table's width; a table laid out anew at
// another width (a tablet's centred column) measures its rows again instead of keeping the
// heights of the old width, which cut the wrapped text or left gaps.
TEST_F(UiTableTest, ATableOfAnotherWidthMeasuresItsRowsAgain) {
  struct Wrapping : Days {
    double heightForRowAt(TableView& t, IndexPath ip) override {
      return ip.section == 0 && t.bounds().size.width < 300 ? 90 : Days::heightForRowAt(t, ip);
    }
  };
  auto wrapping = std::make_shared<Wrapping>();
  table->setDataSource(wrapping);
  table->setDelegate(wrapping);
  table->reloadData();
  table->layoutIfNeeded();
  EXPECT_EQ(table->rectForRow({0, 1}), Rect(0, 28 + 60, 375, 60));
  table->setFrame(Rect(40, 20, 280, 647));
  table->layoutIfNeeded();
  EXPECT_EQ(table->rectForRow({0, 1}), Rect(0, 28 + 90, 280, 90));
  EXPECT_EQ(table->contentSize(), Size(280, 28 + 270 + 28 + 88 + 30));
}

TEST_F(UiTableTest, APlainTablesHeaderFloatsOverItsRowsUntilItsSectionEnds) {
  table->setFrame(Rect(0, 20, 375, 150));
  app.settle();
  // Scrolled to a row at the top, the row stands below its section's header, which stays shown.
  table->scrollToRow({0, 2}, TableViewScrollPosition::top, false);
  EXPECT_EQ(table->contentOffset().y, 28 + 120 - 28);
  auto today = table->headerViewForSection(0);
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(today->frame(), Rect(0, 120, 375, 28));
  EXPECT_EQ(table->cellForRow({0, 2})->frame().minY(), today->frame().maxY());
  EXPECT_TRUE(app.isShowingText("Today"));
  // The next section's header pushes it up as it comes.
  table->setContentOffset({0, 200});
  app.settle();
  today = table->headerViewForSection(0);
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(today->frame().minY(), 28 + 180 - 28);
  EXPECT_EQ(table->headerViewForSection(1)->frame().minY(), 28 + 180);
  // The first row at the top leaves the list at its start.
  table->scrollToRow({0, 0}, TableViewScrollPosition::top, false);
  EXPECT_EQ(table->contentOffset().y, 0);
}

// Scrolled to its end, a table keeps its bottom inset below the last row and footer, as a drag
// to the end keeps it.
TEST_F(UiTableTest, ScrolledToItsEndATableKeepsItsBottomInset) {
  table->setFrame(Rect(0, 20, 375, 150));
  table->contentInset.bottom = 10;
  app.settle();
  table->scrollToRow({1, 1}, TableViewScrollPosition::top, false);
  EXPECT_EQ(table->contentOffset().y, table->contentSize().height + 10 - 150);
}

// Scrolled to the end of a long list that is then reloaded shorter, the table comes back to the
// new end and shows the rows that are left, instead of standing empty beyond them; one still
// longer than the table keeps its end at the bottom edge.
TEST_F(UiTableTest, AReloadWithFewerRowsComesBackToTheNewEnd) {
  table->setFrame(Rect(0, 20, 375, 150));
  days->sections = {std::vector<std::string>(200, "row")};
  table->reloadData();
  app.settle();
  table->scrollToRow({0, 199}, TableViewScrollPosition::bottom, false);
  ASSERT_EQ(table->contentOffset().y, 28 + 200 * 60 - 150);
  for (const size_t rows : {size_t{10}, size_t{1}}) {
    SCOPED_TRACE(rows);
    days->sections = {std::vector<std::string>(rows, "row")};
    table->reloadData();
    app.settle();
    EXPECT_EQ(table->contentOffset().y, std::max(0.0, 28.0 + rows * 60 - 150));
    const auto visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back(), (IndexPath{0, static_cast<int>(rows) - 1}));
    EXPECT_TRUE(app.isShowingText("row"));
  }
}

// Brought into sight with the least move: a row below comes up to the bottom edge, one above down
// to the top, and a row taller than the table shows its start, from either side and from where it
// already starts in sight (a finger on it does not push its top away).
TEST_F(UiTableTest, ARowBroughtIntoSightWithTheLeastMoveShowsItsStartWhenTaller) {
  struct Case {
    double height, from;
    IndexPath row;
    double offset;
  };
  // Rows of section 0 at 28, 88, 148 (60 high, under the 28-high header floating over them).
  for (const Case& c :
       {Case{100, 0, {0, 2}, 28 + 180 - 100}, Case{100, 150, {0, 0}, 0}, Case{50, 0, {0, 0}, 0},
        Case{50, 0, {0, 1}, 60}, Case{50, 200, {0, 1}, 60}}) {
    SCOPED_TRACE(::testing::Message()
                 << c.height << " high from " << c.from << " to row " << c.row.row);
    table->setFrame(Rect(0, 20, 375, c.height));
    app.settle();
    table->setContentOffset({0, c.from});
    table->scrollToRow(c.row, TableViewScrollPosition::none, false);
    EXPECT_EQ(table->contentOffset().y, c.offset);
  }
}

TEST_F(UiTableTest, SelectionAsksTheDelegateAndMovesFromRowToRow) {
  days->events.clear();
  ASSERT_TRUE(app.selectRow(table, {0, 1}));
  ASSERT_TRUE(app.selectRow(table, {1, 1}));
  EXPECT_EQ(days->events, (std::vector<std::string>{"select 0.1", "deselect 0.1", "select 1.1"}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{1, 1}));
  EXPECT_TRUE(table->cellForRow({1, 1})->isSelected());
  days->refuseFirstRow = true;
  ASSERT_TRUE(app.selectRow(table, {0, 0}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{1, 1}));
  EXPECT_FALSE(app.selectRow(table, {4, 0}));
  // Code's selection tells nobody.
  days->events.clear();
  table->selectRow(IndexPath{0, 2}, false, TableViewScrollPosition::none);
  EXPECT_TRUE(days->events.empty());
}

TEST_F(UiTableTest, EditingAndMovingGoThroughTheDataSource) {
  EXPECT_FALSE(table->userCommitEditing({0, 0})) << "not editable";
  EXPECT_TRUE(table->userCommitEditing({1, 0}));
  EXPECT_EQ(days->sections[1], std::vector<std::string>{"22:00"});
  EXPECT_EQ(table->numberOfRowsInSection(1), 1);
  EXPECT_EQ(table->cellForRow({1, 0})->textLabel()->text(), "22:00");
  EXPECT_FALSE(table->userMoveRow({0, 0}, {1, 1})) << "only while editing";
  table->setEditing(true, false);
  EXPECT_TRUE(table->userMoveRow({0, 0}, {1, 1}));
  EXPECT_EQ(days->sections[1], (std::vector<std::string>{"22:00", "08:00"}));
  EXPECT_FALSE(table->userMoveRow({0, 9}, {1, 0}));
  EXPECT_FALSE(table->userCommitEditing({1, 7}));
}

// A reloaded row is asked for again with its new content; the table keeps the animation it was
// asked for (automatic when none is named) and which rows it reloaded.
TEST_F(UiTableTest, ReloadingRowsAsksThemAgainAndKeepsTheAnimation) {
  EXPECT_FALSE(table->lastRowAnimation());
  days->sections[0][1] = "13:15";
  table->reloadRows({{0, 1}}, TableViewRowAnimation::fade);
  app.settle();
  EXPECT_EQ(table->cellForRow({0, 1})->textLabel()->text(), "13:15");
  EXPECT_EQ(table->lastRowAnimation(), TableViewRowAnimation::fade);
  EXPECT_EQ(table->lastReloadedRows(), (std::vector<IndexPath>{{0, 1}}));
  table->reloadRows({{1, 0}});
  EXPECT_EQ(table->lastRowAnimation(), TableViewRowAnimation::automatic);
}

TEST_F(UiTableTest, DequeuingAnUnregisteredIdentifierIsAProgrammingError) {
  EXPECT_THROW(table->dequeueReusableCell("Nope", {0, 0}), platform::Exception);
  EXPECT_EQ(table->dequeueReusableCell("Nope"), nullptr);
}

TEST_F(UiTableTest, ASwipeCellShowsItsButtonsWhereTheyCanBeTapped) {
  auto cell = std::make_shared<SwipeTableViewCell>();
  cell->setFrame(Rect(0, 400, 375, 60));
  std::vector<std::string> taps;
  auto del = cell->addRightButton("Delete", [&](SwipeTableViewCell&) {
    taps.push_back("delete");
    return true;
  });
  auto edit = cell->addRightButton("Edit", [&](SwipeTableViewCell&) {
    taps.push_back("edit");
    return false;
  });
  app.window()->rootViewController()->view()->addSubview(cell);
  EXPECT_FALSE(app.tap(del)) << "hidden until swiped";
  EXPECT_FALSE(app.swipe(cell, SwipeDirection::leftToRight)) << "no buttons on the left";
  ASSERT_TRUE(app.swipe(cell, SwipeDirection::rightToLeft));
  EXPECT_EQ(cell->swipeState(), SwipeState::showingRight);
  EXPECT_EQ(del->frame(), Rect(295, 0, 80, 60));
  ASSERT_TRUE(app.tap(edit));
  EXPECT_EQ(cell->swipeState(), SwipeState::showingRight) << "its callback keeps the buttons";
  ASSERT_TRUE(app.tap(del));
  EXPECT_EQ(taps, (std::vector<std::string>{"edit", "delete"}));
  EXPECT_EQ(cell->swipeState(), SwipeState::none);

  // A reused cell's buttons go away: open buttons close and the cell no longer swipes open.
  ASSERT_TRUE(app.swipe(cell, SwipeDirection::rightToLeft));
  cell->removeRightButtons();
  EXPECT_EQ(cell->swipeState(), SwipeState::none);
  EXPECT_TRUE(cell->rightButtons().empty());
  EXPECT_EQ(del->superview(), nullptr);
  EXPECT_FALSE(app.swipe(cell, SwipeDirection::rightToLeft));
}

// A swiped-open row slides what it shows off its buttons, wherever the views sit: on the cell
// itself (as a nib puts them), in its content view, or turned by a transform of their own. Closed,
// each stands where it stood and keeps its own transform.
TEST_F(UiTableTest, ASwipedCellSlidesItsViewsOffItsButtonsAndBack) {
  ClassRegistry::shared().registerClass<SwipeTableViewCell>("SwipeTableViewCell");
  auto nib = Storyboard::parse(R"({"scenes": {"Row": {"nib": true, "view": {
      "class": "SwipeTableViewCell", "frame": [0, 0, 375, 60], "subviews": [
        {"id": "time", "class": "Label", "frame": [16, 8, 120, 20]},
        {"id": "arrow", "class": "ImageView", "frame": [300, 20, 20, 20]}]}}}})",
                               "Row");
  ASSERT_TRUE(nib);
  auto cell = std::dynamic_pointer_cast<SwipeTableViewCell>((*nib)->instantiateNib("Row", nullptr));
  ASSERT_TRUE(cell);
  cell->setFrame(Rect(0, 400, 375, 60));
  auto value = std::make_shared<Label>(Rect(16, 30, 120, 20));
  cell->contentView()->addSubview(value);
  auto del = cell->addRightButton("Delete", [](SwipeTableViewCell&) { return true; });
  cell->buttonWidth = 50;
  app.window()->rootViewController()->view()->addSubview(cell);
  // The nib's views stand on the cell itself.
  auto onCell = [&]<typename T>(T*) {
    const auto& subs = cell->subviews();
    auto it = std::find_if(subs.begin(), subs.end(),
                           [](const auto& v) { return dynamic_cast<T*>(v.get()) != nullptr; });
    return it == subs.end() ? nullptr : *it;
  };
  auto time = onCell(static_cast<Label*>(nullptr));
  auto arrow = onCell(static_cast<ImageView*>(nullptr));
  ASSERT_TRUE(time && arrow);
  const auto turned = platform::graphics::AffineTransform::rotation(M_PI / 2);
  arrow->setTransform(turned);
  auto onScreen = [](const std::shared_ptr<View>& v) {
    return v->convertRectTo(v->bounds(), nullptr);
  };
  const std::vector<std::pair<std::string, std::shared_ptr<View>>> views{
      {"on the cell", time}, {"turned on the cell", arrow}, {"in the content view", value}};
  app.settle();
  std::vector<Rect> closed;
  for (const auto& [where, view] : views)
    closed.push_back(onScreen(view));

  auto expectMovedBy = [&](double dx) {
    for (size_t i = 0; i < views.size(); ++i) {
      SCOPED_TRACE(views[i].first);
      const Rect now = onScreen(views[i].second);
      EXPECT_NEAR(now.minX(), closed[i].minX() + dx, 1e-9);
      EXPECT_NEAR(now.minY(), closed[i].minY(), 1e-9);
      EXPECT_EQ(now.size, closed[i].size);
    }
  };

  ASSERT_TRUE(app.swipe(cell, SwipeDirection::rightToLeft));
  app.settle();
  EXPECT_EQ(onScreen(del), Rect(325, 400, 50, 60)) << "the button stands at the right edge";
  expectMovedBy(-50);
  // Laid out again while open, the views keep one slide.
  cell->setNeedsLayout();
  app.settle();
  expectMovedBy(-50);
  ASSERT_TRUE(app.tap(del));
  EXPECT_EQ(cell->swipeState(), SwipeState::none);
  app.settle();
  expectMovedBy(0);
  EXPECT_EQ(arrow->transform(), turned);
}

}  // namespace

// The scene the UI stand-in is judged by: a navigation controller over a 500-row table whose rows
// push a detail screen, and a form with a field that refuses digits, a covered button, modal
// presentation and an alert.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

using SceneLog = std::shared_ptr<std::vector<std::string>>;

// A screen that writes its life-cycle calls to a shared log as "<name>.<call>".
class LoggingScreen : public ViewController {
 public:
  // Screens given the same log write into one list, which is what lets a test check the order of
  // calls between two screens.
  LoggingScreen(std::string name, SceneLog log) : name_(std::move(name)), log_(std::move(log)) {}
  void viewDidLoad() override { note("viewDidLoad"); }
  void viewWillAppear(bool) override { note("viewWillAppear"); }
  void viewDidAppear(bool) override { note("viewDidAppear"); }
  void viewWillDisappear(bool) override { note("viewWillDisappear"); }
  void viewDidDisappear(bool) override { note("viewDidDisappear"); }
  void viewWillLayoutSubviews() override { note("viewWillLayoutSubviews"); }
  void viewDidLayoutSubviews() override { note("viewDidLayoutSubviews"); }

 protected:
  // Gives entries such as "list.viewDidLoad"; the name in front is what only() selects by.
  void note(const std::string& call) { log_->push_back(name_ + "." + call); }
  std::string name_;
  SceneLog log_;
};

// A table screen that is its own data source and delegate. It fills rows once on loading, hands
// out reused cells from them, and answers a selection by pushing a detail screen that writes to
// the same log.
class ListScreen : public LoggingScreen, public TableViewDataSource, public TableViewDelegate {
 public:
  using LoggingScreen::LoggingScreen;
  // Null until viewDidLoad has run, so tests show the screen before they touch it.
  std::shared_ptr<TableView> table;
  std::vector<std::string> rows;
  // Each cell's size as the table handed it out, before the table placed it.
  std::vector<Size> sizesHandedOut;

  // The rows are filled before the data source is set, so the table's first count already finds
  // all 500.
  void viewDidLoad() override {
    LoggingScreen::viewDidLoad();
    for (int i = 0; i < 500; ++i)
      rows.push_back("Reading " + std::to_string(i));
    table = std::make_shared<TableView>(view()->bounds());
    table->setAutoresizingMask(flexibleWidth | flexibleHeight);
    // The reuse identifier must match the one cellForRowAt dequeues with.
    table->registerCell("ReadingCell", [] { return std::make_shared<TableViewCell>(); });
    view()->addSubview(table);
    // shared_from_this comes from a base class, so the pointer is cast back to ListScreen before
    // it can be turned into the two table interfaces. It also requires the screen to be held by a
    // shared_ptr, as make_shared does.
    auto self = std::dynamic_pointer_cast<ListScreen>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
  }
  int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(rows.size()); }
  // The text is set on every call because a reused cell still carries its former row's. The size
  // is noted here, before returning, to catch what the cell measures while it is being configured.
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& t, IndexPath ip) override {
    auto cell = t.dequeueReusableCell("ReadingCell", ip);
    cell->textLabel()->setText(rows.at(static_cast<size_t>(ip.row)));
    sizesHandedOut.push_back(cell->bounds().size);
    return cell;
  }
  // The detail gets this screen's log, so the calls of both screens during the push land in one
  // sequence. Its title is the row's text, "Reading 250" for row 250.
  void didSelectRowAt(TableView&, IndexPath ip) override {
    auto detail = std::make_shared<LoggingScreen>("detail", log_);
    detail->setTitle(rows.at(static_cast<size_t>(ip.row)));
    navigationController()->pushViewController(detail, true);
  }
};

// Accepts every change except one that brings a digit.
class NoDigits : public TextFieldDelegate {
 public:
  // Counts every question, including those it refuses, so asked shows how often the field
  // consulted its delegate and not how much text it took.
  bool textFieldShouldChangeCharactersIn(TextField&, TextRange, const std::string& s) override {
    ++asked;
    return s.find_first_of("0123456789") == std::string::npos;
  }
  int asked = 0;
};

// A form whose frames set up the tap tests: save ends at y = 194, above the cover, while hidden
// runs from 220 to 264 and lies wholly under the cover's 200 to 300.
class FormScreen : public LoggingScreen {
 public:
  using LoggingScreen::LoggingScreen;
  // The views are null until viewDidLoad has made them.
  std::shared_ptr<TextField> name;
  std::shared_ptr<Button> save;
  std::shared_ptr<Button> hidden;
  std::shared_ptr<View> cover;
  std::shared_ptr<NoDigits> noDigits = std::make_shared<NoDigits>();
  int saves = 0;

  void viewDidLoad() override {
    LoggingScreen::viewDidLoad();
    name = std::make_shared<TextField>(Rect(20, 100, 300, 34));
    name->setDelegate(noDigits);
    view()->addSubview(name);
    save = std::make_shared<Button>(Rect(20, 150, 100, 44));
    save->setTitle("Save");
    // The handler holds a bare this, so the form must outlive any press of the button.
    save->addTarget(ControlEvent::touchUpInside, [this](Control&) { ++saves; });
    view()->addSubview(save);
    hidden = std::make_shared<Button>(Rect(20, 220, 100, 44));
    hidden->setTitle("Under");
    view()->addSubview(hidden);
    cover = std::make_shared<View>(Rect(0, 200, 375, 100));
    // Added last, so it stands in front of hidden; added earlier, it would leave that button open
    // to taps.
    view()->addSubview(cover);
  }
};

// Keeps the entries that start with the prefix, in their logged order. The test is on leading
// characters alone, so a screen name that begins with another's would be picked up too.
std::vector<std::string> only(const SceneLog& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& e : *log)
    if (e.rfind(prefix, 0) == 0)
      out.push_back(e);
  return out;
}

}  // namespace

// GoogleTest builds a new fixture for each test, so each starts with its own harness and an empty
// log.
class UiSceneTest : public ::testing::Test {
 protected:
  AppHarness app;
  SceneLog log = std::make_shared<std::vector<std::string>>();
};

TEST_F(UiSceneTest, ScrollingReusesAScreenfulOfCells) {
  auto list = std::make_shared<ListScreen>("list", log);
  app.show(NavigationController::create(list));
  auto& table = list->table;
  size_t firstScreen = table->cellsCreated();
  // 667 - 64 points of bar leave 603 points: 14 rows of 44 points in sight.
  EXPECT_EQ(firstScreen, 14u);
  std::vector<std::string> seen;
  // Steps of 300 points are shorter than the 603 in sight, so no row is jumped over. The last step
  // is y = 21900, where row 499, from 21956 to 22000, is on screen.
  for (double y = 0; y < 500 * 44; y += 300) {
    table->setContentOffset({0, y});
    table->layoutIfNeeded();
    for (auto& c : table->visibleCells())
      seen.push_back(c->textLabel()->text());
  }
  // One more cell than at the start is allowed because rows can be cut at both edges: at y = 300
  // the screen reaches to 903 and touches rows 6 to 20, which is 15.
  EXPECT_LE(table->cellsCreated(), firstScreen + 1);
  EXPECT_LE(table->subviews().size(), firstScreen + 1);
  EXPECT_EQ(seen.back(), "Reading 499");
  // A reused cell shows its new row's text, not its old one.
  table->scrollToRow({0, 480}, TableViewScrollPosition::top, false);
  auto cell = table->cellForRow({0, 480});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->textLabel()->text(), "Reading 480");
}

// A cell handed out for a row is already the row's size, new or reused: what a cell draws at its
// size while it is configured spans the row.
TEST_F(UiSceneTest, ACellHandedOutForARowHasTheRowsSize) {
  auto list = std::make_shared<ListScreen>("list", log);
  app.show(NavigationController::create(list));
  // Moves to row 40, at 1760 points, past the 14 rows first shown, so cells made for those can be
  // handed out again.
  list->table->setContentOffset({0, 44 * 40});
  list->table->layoutIfNeeded();
  ASSERT_GT(list->table->cellsCreated(), 0u);
  // More cells handed out than created means at least one was reused, so the size check below
  // covers reused cells as well as new ones.
  ASSERT_GT(list->sizesHandedOut.size(), list->table->cellsCreated());
  for (const auto& size : list->sizesHandedOut)
    EXPECT_EQ(size, (Size{list->table->bounds().size.width, 44}));
}

TEST_F(UiSceneTest, TappingARowPushesTheDetailInLifeCycleOrder) {
  auto list = std::make_shared<ListScreen>("list", log);
  auto nav = NavigationController::create(list);
  app.show(nav);
  // Layout falls between viewWillAppear and viewDidAppear, so a screen already has its laid-out
  // size when it is told it appeared.
  EXPECT_EQ(only(log, "list"),
            (std::vector<std::string>{"list.viewDidLoad", "list.viewWillAppear",
                                      "list.viewWillLayoutSubviews", "list.viewDidLayoutSubviews",
                                      "list.viewDidAppear"}));
  // Drops the calls from the first showing, so the exact comparison below sees only the push.
  log->clear();
  ASSERT_TRUE(app.selectRow(list->table, {0, 250}));
  ASSERT_EQ(app.navigationStack().size(), 2u);
  EXPECT_EQ(app.topViewController()->title(), "Reading 250");
  // The old screen is told it will go before the new one is told it will come, the new one is laid
  // out, and then the two "did" calls follow in the same order.
  EXPECT_EQ(*log, (std::vector<std::string>{
                      "detail.viewDidLoad", "list.viewWillDisappear", "detail.viewWillAppear",
                      "detail.viewWillLayoutSubviews", "detail.viewDidLayoutSubviews",
                      "list.viewDidDisappear", "detail.viewDidAppear"}));
  EXPECT_TRUE(app.isShowingText("Reading 250"));

  log->clear();
  ASSERT_TRUE(app.tapBarButton("Back"));
  EXPECT_EQ(app.navigationStack().size(), 1u);
  // The pop mirrors the push with the roles swapped. The list gets no second viewDidLoad, since
  // its view was kept while the detail covered it.
  EXPECT_EQ(*log,
            (std::vector<std::string>{"detail.viewWillDisappear", "list.viewWillAppear",
                                      "list.viewWillLayoutSubviews", "list.viewDidLayoutSubviews",
                                      "detail.viewDidDisappear", "list.viewDidAppear"}));
}

TEST_F(UiSceneTest, TheDriverRefusesViewsAPersonCannotTap) {
  auto form = std::make_shared<FormScreen>("form", log);
  app.show(form);
  EXPECT_TRUE(app.tap(form->save));
  EXPECT_EQ(form->saves, 1);

  auto covered = app.tap(form->hidden);
  ASSERT_FALSE(covered);
  // The refusal carries a reason, and it must name the covering, so that a failure for some other
  // cause does not pass.
  EXPECT_NE(covered.error().localizedDescription().find("covered"), std::string::npos);

  // Each obstacle is undone before the next is tried, so every refusal has one cause. Removal
  // comes last because it is not undone.
  form->save->setEnabled(false);
  EXPECT_FALSE(app.tap(form->save));
  form->save->setEnabled(true);
  form->save->setHidden(true);
  EXPECT_FALSE(app.tap(form->save));
  form->save->setHidden(false);
  form->save->removeFromSuperview();
  EXPECT_FALSE(app.tap(form->save));
  EXPECT_EQ(form->saves, 1);
}

TEST_F(UiSceneTest, TypingGoesThroughTheFieldsDelegate) {
  auto form = std::make_shared<FormScreen>("form", log);
  app.show(form);
  EXPECT_FALSE(app.type("abc")) << "typing needs a field being edited";
  // Naming the field starts the editing; the later calls without a field go on typing into the
  // same one.
  ASSERT_TRUE(app.type(form->name, "Ann"));
  EXPECT_EQ(form->name->text(), "Ann");
  ASSERT_TRUE(app.type("42"));
  EXPECT_EQ(form->name->text(), "Ann");
  // The delegate is asked once per character: three for "Ann" and two for the refused "42".
  EXPECT_EQ(form->noDigits->asked, 5);
  // A refusal does not end the editing, so the next letter still arrives.
  ASSERT_TRUE(app.type("e"));
  EXPECT_EQ(form->name->text(), "Anne");
}

TEST_F(UiSceneTest, FullScreenModalMakesThePresenterDisappearOverFullScreenDoesNot) {
  auto form = std::make_shared<FormScreen>("form", log);
  app.show(form);
  for (auto style : {ModalPresentationStyle::fullScreen, ModalPresentationStyle::overFullScreen}) {
    SCOPED_TRACE(static_cast<int>(style));
    log->clear();
    auto modal = std::make_shared<LoggingScreen>("modal", log);
    modal->modalPresentationStyle = style;
    int completions = 0;
    form->present(modal, true, [&] { ++completions; });
    // Checked without settling first: although the presentation is animated, its completion has
    // run by the time present returns.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(app.presented(), modal);
    // Only fullScreen takes the form's view out of the window and sends it the disappearing calls;
    // under overFullScreen it stays there and hears nothing.
    bool hides = style == ModalPresentationStyle::fullScreen;
    std::vector<std::string> away{"form.viewWillDisappear", "form.viewDidDisappear"};
    EXPECT_EQ(only(log, "form"), hides ? away : std::vector<std::string>());
    EXPECT_EQ(form->isVisible(), !hides);
    EXPECT_EQ(form->view()->window() != nullptr, !hides);
    // Either way the form cannot be tapped through the modal.
    EXPECT_FALSE(app.tap(form->save));

    log->clear();
    // The modal dismisses itself here, and the form must get its appearing calls just as if it had
    // done the dismissing.
    modal->dismiss(true, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(app.presented(), nullptr);
    std::vector<std::string> back{"form.viewWillAppear", "form.viewWillLayoutSubviews",
                                  "form.viewDidLayoutSubviews", "form.viewDidAppear"};
    EXPECT_EQ(only(log, "form"), hides ? back : std::vector<std::string>());
    EXPECT_TRUE(app.tap(form->save));
  }
}

TEST_F(UiSceneTest, AnAlertActionRunsItsHandlerOnce) {
  auto form = std::make_shared<FormScreen>("form", log);
  app.show(form);
  auto alert = AlertController::create("Delete?", "The reading goes.", AlertControllerStyle::alert);
  int deletes = 0, cancels = 0;
  alert->addAction(
      AlertAction::create("Cancel", AlertActionStyle::cancel, [&](auto&) { ++cancels; }));
  // Kept in a variable because the button is looked up by the action's address.
  auto del =
      AlertAction::create("Delete", AlertActionStyle::destructive, [&](auto&) { ++deletes; });
  alert->addAction(del);
  form->present(alert, true);
  EXPECT_TRUE(form->isVisible()) << "an alert leaves its presenter on screen";
  EXPECT_TRUE(app.isShowingText("Delete?"));
  // Fetched while the alert is up, so that the same button can be tried again after it has left.
  auto button = alert->buttonForAction(del.get());
  ASSERT_TRUE(app.tapAlertButton("Delete"));
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(app.presented(), nullptr);
  EXPECT_FALSE(app.tap(button)) << "the alert's button left the window";
  // Pressing the button again in code does not run the handler again.
  button->sendActions(ControlEvent::touchUpInside);
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(cancels, 0);
  // With the alert gone there is no button of that title to find, so the driver reports failure.
  EXPECT_FALSE(app.tapAlertButton("Delete"));
}

// An action sheet lays out as a phone's: without a title or message it starts with its first row,
// hairlines part its rows, and its cancel action stands in a card of its own under the others,
// all at the foot of the screen; a tap on cancel still runs its handler.
TEST_F(UiSceneTest, AnActionSheetSetsItsCancelApartUnderItsRows) {
  auto form = std::make_shared<FormScreen>("form", log);
  app.show(form);
  // Both rounds present on the same form, so the cancel tap at the end of the first must also take
  // its sheet away.
  for (const bool titled : {false, true}) {
    SCOPED_TRACE(titled ? "titled" : "actions only");
    auto sheet = AlertController::create(titled ? "Change picture" : "", "",
                                         AlertControllerStyle::actionSheet);
    int cancels = 0;
    auto take = AlertAction::create("Take photo", AlertActionStyle::default_, nullptr);
    auto choose = AlertAction::create("Choose photo", AlertActionStyle::default_, nullptr);
    auto cancel =
        AlertAction::create("Cancel", AlertActionStyle::cancel, [&](auto&) { ++cancels; });
    // Cancel is added first, so its place under the rows has to come from its style and not from
    // the order of adding.
    sheet->addAction(cancel);
    sheet->addAction(take);
    sheet->addAction(choose);
    form->present(sheet, false);
    app.settle();
    // The buttons have different superviews, so their frames are taken to window coordinates, the
    // meaning of a null target, before they are compared.
    auto frame = [](const std::shared_ptr<View>& v) {
      return v->convertRectTo(v->bounds(), nullptr);
    };
    const Rect first = frame(sheet->buttonForAction(take.get()));
    const Rect second = frame(sheet->buttonForAction(choose.get()));
    const Rect last = frame(sheet->buttonForAction(cancel.get()));
    const Rect card = frame(sheet->buttonForAction(take.get())->superview());
    EXPECT_EQ(second.minY(), first.maxY()) << "the rows follow in their order";
    // The same 8 points separate cancel from the rows and from the foot of the screen: rows ending
    // at y = 500 would put its top at 508.
    EXPECT_NEAR(last.minY(), second.maxY() + 8, 0.5) << "cancel stands apart, under the rows";
    EXPECT_NEAR(last.maxY(), Screen::main().bounds().height() - 8, 0.5);
    EXPECT_NE(sheet->buttonForAction(cancel.get())->superview(),
              sheet->buttonForAction(take.get())->superview());
    if (titled)
      EXPECT_GT(first.minY() - card.minY(), 30) << "the title stands over the rows";
    else
      EXPECT_EQ(first.minY(), card.minY()) << "no empty header over the first row";
    // A hairline over the second row, none over the first of an untitled sheet.
    int lines = 0;
    // Hairlines have no type of their own to look for, so they are counted as subviews at most 1
    // point high that are neither buttons nor labels.
    for (const auto& v : sheet->buttonForAction(take.get())->superview()->subviews())
      if (!std::dynamic_pointer_cast<Button>(v) && !std::dynamic_pointer_cast<Label>(v) &&
          v->frame().height() <= 1)
        ++lines;
    // A titled sheet has one more line, between its title and the first row.
    EXPECT_EQ(lines, titled ? 2 : 1);
    ASSERT_TRUE(app.tapAlertButton("Cancel"));
    EXPECT_EQ(cancels, 1);
  }
}

TEST_F(UiSceneTest, ANewRootDropsPresentedScreens) {
  auto form = std::make_shared<FormScreen>("form", log);
  app.show(form);
  auto modal = std::make_shared<LoggingScreen>("modal", log);
  form->present(modal, false);
  // Cleared after presenting, so the modal's appearing calls do not mix with those of its removal.
  log->clear();
  auto next = std::make_shared<LoggingScreen>("next", log);
  // The root is changed on the window itself, with no dismissal asked for; the window has to let
  // go of the modal on its own.
  app.window()->setRootViewController(next);
  EXPECT_EQ(app.presented(), nullptr);
  EXPECT_EQ(modal->presentingViewController(), nullptr);
  EXPECT_EQ(modal->view()->window(), nullptr);
  EXPECT_EQ(only(log, "modal"),
            (std::vector<std::string>{"modal.viewWillDisappear", "modal.viewDidDisappear"}));
  EXPECT_TRUE(next->isVisible());
}

// The app's own key window over the harness's: a tab's navigation inside a navigation whose bar is
// hidden. Its bar's buttons are tapped as a person taps them, and a disabled one is refused.
TEST_F(UiSceneTest, TheBarOnScreenIsTheInnermostShownBarOfTheKeyWindow) {
  app.show(std::make_shared<ViewController>());
  int saves = 0;
  auto screen = std::make_shared<ViewController>();
  auto save = std::make_shared<BarButtonItem>("Save", [&saves](BarButtonItem&) { ++saves; });
  screen->navigationItem().setRightBarButtonItem(save);
  auto inner = NavigationController::create(screen);
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({inner}, false);
  auto outer = NavigationController::create(tabs);
  // The outer bar is hidden, which leaves the inner navigation's bar as the one a person can see
  // and the one that holds Save.
  outer->setNavigationBarHidden(true, false);
  auto window = std::make_shared<Window>();
  window->setRootViewController(outer);
  // Until this window is key, the harness's own window is the one the driver would look in.
  window->makeKeyAndVisible();
  app.settle();
  auto tapped = app.tapBarButton("Save");
  ASSERT_TRUE(tapped) << tapped.error().description();
  EXPECT_EQ(saves, 1);
  save->isEnabled = false;
  // isEnabled is assigned directly, so the bar is told to read its items again before the disabled
  // button is tried.
  inner->updateNavigationBar();
  EXPECT_FALSE(app.tapBarButton("Save"));
  EXPECT_EQ(saves, 1);
  // The save handler refers to the local counter, so the screens are taken out of the window
  // before the test returns.
  window->setRootViewController(nullptr);
}

namespace {
// A screen that names itself and adds its Cancel button only as it appears.
class TitledAsItAppears : public ViewController {
 public:
  int cancels = 0;
  // Writes to the navigation item and not through setTitle, so the bar must read the item again
  // after this call. Each appearance also puts a new button in place of the last.
  void viewWillAppear(bool animated) override {
    ViewController::viewWillAppear(animated);
    navigationItem().title = "My diary";
    navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>("Cancel", [this](BarButtonItem&) { ++cancels; }));
  }
};
}  // namespace

TEST_F(UiSceneTest, ATitleSetAsTheScreenAppearsShowsInItsBar) {
  auto form = std::make_shared<FormScreen>("form", log);
  app.show(form);
  auto screen = std::make_shared<TitledAsItAppears>();
  auto navigation = NavigationController::create(screen);
  navigation->modalPresentationStyle = ModalPresentationStyle::fullScreen;
  form->present(navigation, false);
  app.settle();
  EXPECT_EQ(navigation->navigationBar()->titleLabel()->text(), "My diary");
  // The text alone could be right in a label still sized for no title, so its width is checked as
  // well.
  EXPECT_GT(navigation->navigationBar()->titleLabel()->frame().size.width, 0);
  ASSERT_TRUE(app.tapBarButton("Cancel"));
  EXPECT_EQ(screen->cancels, 1);
  // A title the screen changes later shows from the bar's next layout on.
  screen->navigationItem().title = "Notes";
  // Assigning the item's title asks for no layout here, so the test requests one.
  navigation->view()->setNeedsLayout();
  app.settle();
  EXPECT_EQ(navigation->navigationBar()->titleLabel()->text(), "Notes");
  // The screen's own title, emptied while it is shown, leaves the bar without one.
  screen->setTitle("");
  app.settle();
  EXPECT_EQ(navigation->navigationBar()->titleLabel()->text(), "");
}

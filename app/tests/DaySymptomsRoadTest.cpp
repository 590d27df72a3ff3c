// The day's symptoms on the dashboard of the started app, in a region with the symptom feature: the
// blood-pressure tile's symptoms page writes each tap and each added name into today's one record,
// leaving the dashboard uploads it, and another phone (an empty sandbox whose user signs in) gets
// the cloud's copy whole. The page's texts in German, and its tutorial (which follows its target
// when a tablet turns).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "account/SignInTableViewCell.h"
#include "base/Milliseconds.h"
#include "dashboard/DashboardViewController.h"
#include "data/Symptoms.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "settings/TutorialOverlayView.h"
#include "shell/AppDelegate.h"
#include "sync/SynchronizationManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "tests/TabBarTestSupport.h"
#include "tests/TutorialOverlayFitSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/dashboard/VitalBPDashboardView.h"
#include "vitals/bloodpressure/diary/ManualSymptomView.h"
#include "vitals/bloodpressure/diary/MyDiaryViews.h"
#include "vitals/bloodpressure/diary/SymptomCollectionViewCell.h"

namespace apptest::daysymptomsroad {
namespace {

using vantaline::Symptoms;
using vantaline::VitalBPDashboardView;

class DaySymptomsRoadTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::TutorialOverlayView::dismissAll();
    dashboard_.reset();
    tabs_.reset();
    BPDashboardAppTest::TearDown();
  }
  // The storyboard's dashboard as the first tab of the home's tab bar; its tile's symptoms page.
  std::shared_ptr<VitalBPDashboardView> openSymptomsPage() {
    // The signed-in home as the app makes it: its own tabs at the root of the app's window, the
    // dashboard's selected.
    tabs_ = std::make_shared<vantaline::DashboardTabBarViewController>();
    delegate_->window()->setRootViewController(tabs_);
    app().settle();
    navigation_ = tabs_->viewControllers().empty()
                      ? nullptr
                      : std::dynamic_pointer_cast<vantaline::BaseNavigationController>(
                            tabs_->viewControllers().front());
    dashboard_ = navigation_ ? std::dynamic_pointer_cast<vantaline::DashboardViewController>(
                                   navigation_->viewControllers().front())
                             : nullptr;
    EXPECT_TRUE(dashboard_) << "the first tab holds the dashboard";
    if (!dashboard_)
      return nullptr;
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::TutorialOverlayView::dismissAll();
    dashboard_->hideNotificationBanner();
    app().settle();
    auto tile = dashboard_->bloodPressureDashboardView
                    ? std::dynamic_pointer_cast<VitalBPDashboardView>(
                          dashboard_->bloodPressureDashboardView->bpView)
                    : nullptr;
    EXPECT_TRUE(tile) << "the symptoms tile";
    if (!tile)
      return nullptr;
    EXPECT_TRUE(app().tap(tile->segmentedControl->buttons[1]));
    app().settle();
    return tile;
  }
  // Scrolls the page until the view shows, as the user does before touching it.
  static void reveal(vantaline::SymptomsView& page, const platform::ui::View& view) {
    page.layoutIfNeeded();
    page.scrollView->scrollRectToVisible(view.convertRectTo(view.bounds(), page.scrollView.get()),
                                         false);
    page.layoutIfNeeded();
  }
  // Taps the chip of that title in either of the page's grids.
  bool tapChip(vantaline::SymptomsView& page, const std::string& title) {
    page.layoutIfNeeded();
    for (const auto& shown :
         {page.todaysSymptomsCollectionView, page.defaultSymptomsCollectionView}) {
      auto& grid = *shown;
      if (grid.isHidden())
        continue;
      grid.layoutIfNeeded();
      for (int section = 0; section < grid.numberOfSections(); ++section)
        for (int row = 0; row < grid.numberOfItemsInSection(section); ++row) {
          auto cell = std::dynamic_pointer_cast<vantaline::SymptomCollectionViewCell>(
              grid.cellForItem({section, row}));
          if (cell && cell->shownTitle() == title) {
            reveal(page, *cell);
            return app().tap(cell).has_value();
          }
        }
    }
    return false;
  }
  // Adds a name through the add row's pop-up.
  bool addName(vantaline::SymptomsView& page, const std::string& name) {
    reveal(page, *page.addSymptomView);
    if (!app().tap(page.addSymptomView))
      return false;
    app().advance(0.5);
    auto popup = std::dynamic_pointer_cast<vantaline::ManualSymptomView>(
        platform::ui::MessagePresenter::shared().current());
    if (!popup || !app().type(popup->symptomNameTextField, name))
      return false;
    // The name field is a whole row to type in, and the buttons follow it closely.
    const auto field = popup->symptomNameTextField->frame();
    EXPECT_EQ(field.size.height, 44);
    EXPECT_EQ(field.minX(), 20);
    EXPECT_EQ(popup->bounds().size.width - field.maxX(), 20);
    EXPECT_LE(popup->positiveButton->frame().minY() - field.maxY(), 24);
    EXPECT_EQ(popup->bounds().size.height - popup->positiveButton->frame().maxY(), 20);
    draw("SymptomNamePopup");
    if (!app().tap(popup->positiveButton))
      return false;
    app().advance(0.5);
    return platform::ui::MessagePresenter::shared().current() != popup;
  }
  static std::vector<Symptoms> days() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    return database ? (*database)->objects<Symptoms>().toVector() : std::vector<Symptoms>{};
  }
  std::vector<platform::Dictionary> symptomUploads() const {
    std::vector<platform::Dictionary> sent;
    for (const auto& entry : standIn_->journal()) {
      if (entry.method != "POST" || entry.path != "/v2/symptom-sync")
        continue;
      auto body = platform::Json::parse(entry.body);
      const auto* object = body ? body->asDictionary() : nullptr;
      const auto* list = object ? object->get("symptoms").asArray() : nullptr;
      EXPECT_TRUE(list) << entry.body;
      if (list)
        for (const auto& item : *list)
          if (const auto* record = item.asDictionary())
            sent.push_back(*record);
    }
    return sent;
  }

  void startOnANewPhone(double wallTime) {
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::TutorialOverlayView::dismissAll();
    dashboard_.reset();
    navigation_.reset();
    tabs_.reset();
    BPDashboardAppTest::startOnANewPhone(wallTime);
  }

  // The step's arrow, as drawn (its white strokes), stands at least `apart` points off the end of
  // the add-a-symptom line when it stands beside it.
  void expectArrowClearOfTheAddLine(vantaline::SymptomsView& page, double apart) {
    auto picture = platform::ui::snapshotImage(1);
    ASSERT_TRUE(picture) << picture.error();
    const auto arrow = page.tutorialOverlayView->arrowView->frame();
    double strokeLeft = arrow.maxX();
    double strokeTop = arrow.maxY();
    double strokeBottom = arrow.minY();
    for (int y = static_cast<int>(arrow.minY()); y < static_cast<int>(arrow.maxY()); ++y) {
      for (int x = static_cast<int>(arrow.minX()); x < static_cast<int>(arrow.maxX()); ++x) {
        const auto p = picture->pixel(x, y);
        if (!p || p->red <= 200 || p->green <= 200)
          continue;
        strokeLeft = std::min(strokeLeft, double(x));
        strokeTop = std::min(strokeTop, double(y));
        strokeBottom = std::max(strokeBottom, y + 1.0);
      }
    }
    ASSERT_LT(strokeLeft, arrow.maxX()) << "the arrow is drawn";
    const auto& add = *page.addSymptomLabel;
    const auto line = add.convertRectTo(add.drawnTextRect(), app().window().get());
    const bool besideTheLine = strokeTop < line.maxY() && strokeBottom > line.minY();
    if (besideTheLine) {
      EXPECT_GE(strokeLeft - line.maxX(), apart) << "the arrow's stroke against the line's text";
    }
  }

  std::shared_ptr<vantaline::DashboardViewController> dashboard_;
  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
  std::shared_ptr<vantaline::DashboardTabBarViewController> tabs_;
};

TEST_F(DaySymptomsRoadTest, TheDaysSymptomsAreStoredAtOnceUploadedOnLeavingAndComeBackWhole) {
  launch("US", true);
  markTutorialsSeen();
  auto tile = openSymptomsPage();
  ASSERT_TRUE(tile);
  auto& page = *tile->symptomsView;
  EXPECT_FALSE(page.isHidden());
  EXPECT_EQ(page.todaysSymptomsLabel->text(), vantaline::localized("my_symptoms_today_message"))
      << "the title a user of the United States reads";
  {
    page.layoutIfNeeded();
    const auto row =
        page.addSymptomView->convertRectTo(page.addSymptomView->bounds(), page.scrollView.get());
    const auto shown = page.scrollView->bounds();
    EXPECT_TRUE(row.minY() >= shown.minY() && row.maxY() <= shown.maxY())
        << "the add row is in sight as the page opens";
  }
  ASSERT_TRUE(tapChip(page, vantaline::localized("symptom_headache")));
  ASSERT_TRUE(addName(page, "Nausea"));
  EXPECT_TRUE(page.isSymptomsUpdated);
  page.scrollView->setContentOffset({0, 0}, false);
  app().settle();
  draw("SymptomsOfTheDay");

  auto stored = days();
  ASSERT_EQ(stored.size(), 1u) << "one record of today";
  const auto today = Symptoms::symptoms(platform::Date::now(), **platform::db::Database::open());
  ASSERT_TRUE(today);
  EXPECT_EQ(today->createdDate(), stored[0].createdDate());
  ASSERT_EQ(stored[0].manualSymptoms().size(), 1u);
  const std::string nausea = stored[0].manualSymptoms()[0].key();
  EXPECT_EQ(vantaline::manualEntryTitle(nausea), "Nausea");
  EXPECT_TRUE(symptomUploads().empty()) << "nothing goes up while the dashboard shows";

  // Leaving the dashboard sends the day.
  navigation_->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
  settleRunLoop(app());
  EXPECT_FALSE(page.isSymptomsUpdated);
  auto sent = symptomUploads();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].get("symptomDate"), platform::Value(stored[0].createdDate()));
  EXPECT_EQ(sent[0].get("symptom"),
            platform::Value(platform::Dictionary{{"dryCough", platform::Value(int64_t{0})},
                                                 {"headache", platform::Value(int64_t{1})},
                                                 {"dizziness", platform::Value(int64_t{0})},
                                                 {"palpitation", platform::Value(int64_t{0})},
                                                 {"hotFlash", platform::Value(int64_t{0})},
                                                 {"swollenness", platform::Value(int64_t{0})},
                                                 {nausea, platform::Value(int64_t{1})}}));

  // The next day's reload shows a fresh day; its first tap makes the new day's record.
  navigation_->popViewController(false);
  settleRunLoop(app());
  setWallTime(kNow + 86400);
  dashboard_->bloodPressureDashboardView->reloadView(true);
  app().settle();
  EXPECT_FALSE(page.viewModel.currentSymptoms);
  EXPECT_TRUE(page.viewModel.manualSymptoms.empty());
  ASSERT_TRUE(tapChip(page, vantaline::localized("symptom_dizziness")));
  EXPECT_EQ(days().size(), 2u);

  // Another phone: the app starts on an empty sandbox, the user signs in on its sign-in screen,
  // and the day that went up comes down whole.
  const size_t firstPhone = standIn_->journal().size();
  startOnANewPhone(kNow + 86400);
  signInOnTheStartedApp();
  std::vector<std::string> asked;
  const auto journal = standIn_->journal();
  for (size_t i = firstPhone; i < journal.size(); ++i)
    asked.push_back(journal[i].method + " " + journal[i].path);
  for (const char* request : {"POST /login", "GET /v2/symptom-sync"})
    EXPECT_NE(std::find(asked.begin(), asked.end(), request), asked.end()) << request;
  auto back = days();
  ASSERT_EQ(back.size(), 1u) << "the uploaded day, not the one kept on the first phone";
  EXPECT_EQ(back[0].createdDate(), stored[0].createdDate());
  EXPECT_EQ(back[0].uploadDictionary().get("symptom"), sent[0].get("symptom"));
  ASSERT_EQ(back[0].manualSymptoms().size(), 1u);
  EXPECT_EQ(back[0].manualSymptoms()[0].key(), nausea);
}

// In German, for a user outside the United States: the page's own texts, each whole in its
// panel, with ticked, typed and offered symptoms.
TEST_F(DaySymptomsRoadTest, ThePageReadsInGermanWithEveryTextWhole) {
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"de-DE"});
  launch("DE", true);
  vantaline::RegionSettingsManager::shared().setAppLanguage("de-DE");
  markTutorialsSeen();
  auto tile = openSymptomsPage();
  ASSERT_TRUE(tile);
  auto& page = *tile->symptomsView;
  EXPECT_EQ(page.todaysSymptomsLabel->text(), "Symptome heute");
  EXPECT_EQ(page.noDiscomfortLabel->text(), "Sie haben heute keine Beschwerden notiert.");
  ASSERT_TRUE(tapChip(page, vantaline::localized("symptom_dizziness")));
  ASSERT_TRUE(tapChip(page, vantaline::localized("symptom_hot_flash")));
  ASSERT_TRUE(addName(page, "Übelkeit"));
  page.scrollView->setContentOffset({0, 0}, false);
  app().settle();
  for (const auto& label :
       {std::static_pointer_cast<platform::ui::Label>(page.todaysSymptomsLabel),
        std::static_pointer_cast<platform::ui::Label>(page.availableSymptomsLabel),
        page.addSymptomLabel}) {
    SCOPED_TRACE(label->text());
    EXPECT_FALSE(label->textIsCut());
  }
  EXPECT_FALSE(page.noDiscomfortLabel->isHidden() && page.noDiscomfortLabel->textIsCut());
  {
    // The add row's text is the whole text of the row, on two lines here; the plus stands before
    // its first line, so that the second line starts under the text and not under the plus.
    page.layoutIfNeeded();
    const auto& add = *page.addSymptomLabel;
    EXPECT_EQ(add.text(), "Symptom hinzufügen, das nicht aufgeführt ist");
    ASSERT_GT(add.attributedText().lineCount(add.bounds().width()), 1);
    ASSERT_TRUE(page.addSymptomSign);
    const auto text = add.convertRectTo(add.drawnTextRect(), page.addSymptomView.get());
    const auto sign = page.addSymptomSign->convertRectTo(page.addSymptomSign->drawnTextRect(),
                                                         page.addSymptomView.get());
    EXPECT_EQ(page.addSymptomSign->text(), "+");
    EXPECT_LT(sign.maxX(), text.minX()) << "the plus stands before the text's lines";
    EXPECT_LT(sign.minY(), text.minY() + add.font().lineHeight()) << "on the first line";
  }
  draw("SymptomsOfTheDay-de");
}

// The page's tutorial, from the last step of its list (the sync button, the offered symptoms,
// today's symptoms, which offers no skip), each over its target; dismissing a step of the once-only
// tutorial marks it, skipping marks them all, and the help tutorial marks none.
TEST_F(DaySymptomsRoadTest, TheTutorialWalksItsStepsAndMarksThemOnlyWhenShownOnce) {
  launch("US", true);
  markTutorialsSeen();
  auto tile = openSymptomsPage();
  ASSERT_TRUE(tile);
  auto& page = *tile->symptomsView;
  auto defaults = platform::UserDefaults::standard();
  const std::vector<std::string> steps{"TUTORIAL_OVERLAY_SYMPTOMS_TODAY",
                                       "TUTORIAL_OVERLAY_SYMPTOMS_AVAILABLE",
                                       "TUTORIAL_OVERLAY_SYNC"};
  for (const auto& step : steps)
    defaults->removeObjectForKey(step);

  tile->showTutorial(vantaline::TutorialFetchType::help);
  app().settle();
  std::vector<std::string> shown;
  for (int i = 0; i < 3 && page.tutorialOverlayView; ++i) {
    ASSERT_TRUE(page.currentTutorialOverlayItem);
    shown.push_back(page.currentTutorialOverlayItem->name);
    const bool offersSkip =
        page.tutorialOverlayView->skipButton && !page.tutorialOverlayView->skipButton->isHidden();
    EXPECT_EQ(offersSkip, i != 2) << shown.back();
    apptest::expectTutorialStepFits(*page.tutorialOverlayView, shown.back());
    apptest::expectTutorialTextReadable(*page.tutorialOverlayView, shown.back());
    apptest::expectSkipClearOfTheScreen(*page.tutorialOverlayView, shown.back());
    if (i == 2) {
      EXPECT_EQ(page.tutorialOverlayView->arrowDirection, vantaline::ArrowDirection::bottomLeft);
      draw("SymptomsTutorial");
      expectArrowClearOfTheAddLine(page, 8);
    }
    page.tutorialOverlayView->dismiss(false, 0);
    app().settle();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{steps[2], steps[1], steps[0]}));
  for (const auto& step : steps)
    EXPECT_FALSE(defaults->boolForKey(step)) << "help marks nothing: " << step;

  defaults->removeObjectForKey("showForSymptomsView");  // the automatic one not started yet
  tile->showTutorial(vantaline::TutorialFetchType::data);
  app().settle();
  ASSERT_TRUE(page.tutorialOverlayView);
  page.tutorialOverlayView->dismiss(false, 0);
  app().settle();
  EXPECT_TRUE(defaults->boolForKey(steps[2]));
  EXPECT_TRUE(defaults->boolForKey(steps[1])) << "the step shown next is marked as it comes";
  EXPECT_FALSE(defaults->boolForKey(steps[0]));
  ASSERT_TRUE(page.tutorialOverlayView);
  page.tutorialOverlayView->dismissAfterSkip(false, 0);
  app().settle();
  for (const auto& step : steps)
    EXPECT_TRUE(defaults->boolForKey(step)) << "a skip marks every step: " << step;
  EXPECT_FALSE(page.currentTutorialOverlayItem);
}

class DaySymptomsTabletRoadTest : public DaySymptomsRoadTest {
 protected:
  DaySymptomsTabletRoadTest() { deviceProfile = "tablet"; }
};

// A step of the page's tutorial stays where it is while the page is laid out again in place, and
// the window goes on taking touches; when the tablet turns and the panels take their new width,
// the step is placed again over its target's new frame.
TEST_F(DaySymptomsTabletRoadTest, ATutorialStepFollowsItsTargetOnlyWhenTheTargetMoves) {
  launch("US", true);
  markTutorialsSeen();
  auto tile = openSymptomsPage();
  ASSERT_TRUE(tile);
  auto& page = *tile->symptomsView;
  tile->showTutorial(vantaline::TutorialFetchType::help);
  app().settle();
  while (page.tutorialOverlayView && page.currentTutorialOverlayItem &&
         page.currentTutorialOverlayItem->name != "TUTORIAL_OVERLAY_SYMPTOMS_TODAY") {
    page.tutorialOverlayView->dismiss(false, 0);
    app().settle();
  }
  ASSERT_TRUE(page.tutorialOverlayView);
  app().advance(0.6);
  auto window = delegate_->window();
  ASSERT_TRUE(window);
  const auto targetFrame = [&] {
    const auto& target = *page.todaysSymptomsView;
    return target.superview()->convertRectTo(target.frame(), window.get());
  };
  const auto expectOver = [&](const platform::graphics::Rect& cut) {
    const auto want = targetFrame();
    EXPECT_NEAR(cut.origin.x, want.origin.x, 1e-6);
    EXPECT_NEAR(cut.origin.y, want.origin.y, 1e-6);
    EXPECT_NEAR(cut.size.width, want.size.width, 1e-6);
    EXPECT_NEAR(cut.size.height, want.size.height, 1e-6);
  };
  auto placed = page.tutorialOverlayView;
  expectOver(placed->visibleFrame);

  // Laid out again in place: the same step, faded in already, and the window takes touches.
  for (int pass = 0; pass < 3; ++pass) {
    tile->setNeedsLayout();
    page.setNeedsLayout();
    app().settle();
    app().advance(0.02);
    EXPECT_EQ(page.tutorialOverlayView, placed) << pass;
    EXPECT_EQ(placed->alpha(), 1) << pass;
    EXPECT_TRUE(window->isUserInteractionEnabled()) << pass;
  }

  // Turned on its side the panels are 0.4 of the screen wide: the step is placed over them anew.
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().advance(0.02);
  ASSERT_TRUE(page.tutorialOverlayView);
  EXPECT_NE(page.tutorialOverlayView, placed);
  EXPECT_FALSE(placed->superview()) << "the step placed before is taken off";
  ASSERT_TRUE(page.currentTutorialOverlayItem);
  EXPECT_EQ(page.currentTutorialOverlayItem->name, "TUTORIAL_OVERLAY_SYMPTOMS_TODAY");
  EXPECT_DOUBLE_EQ(page.todaysSymptomsView->frame().width(),
                   platform::ui::Screen::main().bounds().width() * 0.4);
  expectOver(page.tutorialOverlayView->visibleFrame);
  EXPECT_NE(page.tutorialOverlayView->visibleFrame.size, placed->visibleFrame.size);
  app().advance(0.6);
  apptest::expectTutorialStepFits(*page.tutorialOverlayView, "tablet landscape");
  apptest::expectTutorialTextReadable(*page.tutorialOverlayView, "tablet landscape");
  apptest::expectSkipClearOfTheScreen(*page.tutorialOverlayView, "tablet landscape");
  apptest::expectTutorialTextOffTheScreensLines(*page.tutorialOverlayView, "tablet landscape");
  {
    // Beside the narrow panel the screen leaves room: the text stands there clear of the offered
    // symptoms' pictures and names (on no chip hiding them), and the arrow clear of the add line.
    const auto& step = *page.tutorialOverlayView;
    EXPECT_FALSE(step.messageBacking) << "the text stands on a chip over the screen";
    const auto block = step.messageBlock->frame();
    auto& offered = *page.defaultSymptomsCollectionView;
    for (int row = 0; row < offered.numberOfItemsInSection(0); ++row) {
      auto chip = std::dynamic_pointer_cast<vantaline::SymptomCollectionViewCell>(
          offered.cellForItem({0, row}));
      ASSERT_TRUE(chip && chip->symptomImageView);
      const auto& picture = *chip->symptomImageView;
      const auto drawn = picture.convertRectTo(picture.bounds(), window.get());
      EXPECT_TRUE(drawn.intersection(block).isEmpty()) << chip->shownTitle() << "'s picture";
    }
    expectArrowClearOfTheAddLine(page, 8);
  }
  draw("SymptomsTutorial-tablet-landscape");
  // Under the step the tab bar is the turned screen's: every tab titled and drawn, and the
  // more-menu button in the last slot, clear of the tabs before it.
  EXPECT_EQ(apptest::blankTabs(*tabs_), std::vector<size_t>{});
  ASSERT_TRUE(tabs_->moreMenuButtonView);
  const double slot = tabs_->tabBarView()->bounds().width() / 5;
  EXPECT_GE(tabs_->moreMenuButtonView->frame().minX(), 4 * slot);
  // Once in, a tap takes the step away.
  auto shown = page.tutorialOverlayView;
  EXPECT_TRUE(app().tap(shown));
  app().advance(0.6);
  EXPECT_FALSE(shown->superview());
  EXPECT_FALSE(page.currentTutorialOverlayItem);
  app().rotate(platform::ui::InterfaceOrientation::portrait);
}

}  // namespace
}  // namespace apptest::daysymptomsroad

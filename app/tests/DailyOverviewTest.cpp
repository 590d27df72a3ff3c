// The dashboard's daily overview in the launched app: the cards' order (saved order, new vitals,
// vitals no longer offered, switched-off vitals), the long-press move and the saved order, the
// selection of enabled and disabled cards, the layout on phones and tablets, and the cards'
// looks. The overview with five cards, one switched off, is drawn to
// build/app/gallery/DailyOverview.png.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ActivityTestSupport.h"
#include "analytics/WQAnalytics.h"
#include "base/Milliseconds.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"
#include "dashboard/overview/Overview.h"
#include "dashboard/overview/OverviewCards.h"
#include "dashboard/overview/OverviewDashboardBaseView.h"
#include "data/Weight.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseViewController.h"
#include "tests/LanguageTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::dailyoverviewtest {
namespace {

using platform::Value;
using platform::ui::IndexPath;
using vantaline::Overview;

// A body-composition scale: device group 1, included group 272.
const std::string kPairedScale = "Nodarvix_00010110B1";

// Stands in for the screen behind a switched-off vital: instead of navigating, it notes the
// identifier it was asked to open.
class RecordingSettingsScreen : public vantaline::BaseViewController {
 public:
  void navigateToProfileScreen(const std::string& identifier) override {
    opened.push_back(identifier);
  }
  std::vector<std::string> opened;
};

// The dashboard's part: the panel of a switched-off vital, leading to the recording screen.
class PanelOwner : public vantaline::OverviewDelegate {
 public:
  explicit PanelOwner(const std::shared_ptr<RecordingSettingsScreen>& screen)
      : panel(vantaline::DisabledView::create(platform::ui::Rect(0, 0, 375, 300))) {
    // The panel talks to the screen through its base class, so the overridden
    // navigateToProfileScreen receives the call. The path is: disabled card, overview, its
    // delegate's disabledView, panel, screen.
    panel->delegate = std::static_pointer_cast<vantaline::BaseViewController>(screen);
  }
  std::shared_ptr<vantaline::DisabledView> disabledView() override { return panel; }
  std::shared_ptr<vantaline::DisabledView> panel;
};

// The tests shape the cards through stored state: paired devices decide which vitals are offered,
// the region and the switches how they look, and the user defaults their order. That state has to
// be in place before an overview is created or reloaded.
class DailyOverviewTest : public VitalsAppTest {
 protected:
  void TearDown() override {
    // The language and the screen profile are process-wide. They are put back even after a test
    // that changed neither, so that a test which stops early cannot pass them on to the next one.
    speakArabic(false);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    VitalsAppTest::TearDown();
  }
  // Blood pressure, activity, sleep and weight (the watch) and muscle and fat (the scale).
  static void offerFiveVitals() {
    pair(kPairedWatch336);
    pair(kPairedScale);
  }
  // Writes the order as a plain list of names under the key that the overview itself reads and
  // writes, so a test can play the part of an earlier session.
  static void saveOrder(const std::vector<std::string>& names) {
    platform::Array list;
    for (const auto& name : names)
      list.push_back(Value(name));
    platform::UserDefaults::standard()->setObject(Value(list), Overview::orderListKey);
  }
  // An empty result means that no order was ever written, which the tests use to tell "nothing
  // saved" from "saved unchanged".
  static std::optional<platform::Array> savedOrder() {
    return platform::UserDefaults::standard()->arrayForKey(Overview::orderListKey);
  }
  // A region that shows switched-off vitals greyed instead of hiding them.
  void greyedRegion() {
    useRegion([](platform::Dictionary& configuration) {
      setDisplay(configuration, "HIDE_DISABLED_VITALS_FEATURE", Value(false));
    });
  }
  std::shared_ptr<Overview> showOverview(platform::ui::Rect frame = {0, 80, 375, 580}) {
    screen_ = std::make_shared<RecordingSettingsScreen>();
    app().show(screen_);
    auto overview = Overview::create(frame);
    // screen_ and owner_ keep the screen and the panel's owner alive for the rest of the test. A
    // second call replaces both, so an overview from an earlier call should not be tapped
    // afterwards.
    owner_ = std::make_shared<PanelOwner>(screen_);
    overview->delegate = owner_;
    screen_->view()->addSubview(overview);
    // The cells come into being during layout, so card() has something to return only after this.
    app().settle();
    return overview;
  }
  static Ids cardIds(const Overview& overview) {
    Ids out;
    // An item without an id becomes -1 instead of being skipped, so it shows up in the comparison
    // and the number of cards stays true.
    for (const auto& item : overview.overviewData)
      out.push_back(vantaline::VitalsFeatureManager::itemID(item).value_or(-1));
    return out;
  }
  // A row outside the visible area may have no cell. Tests that need all five cards therefore use
  // a height of 1200, which leaves ample room for five cards of 190 points, 950 in all.
  static std::shared_ptr<platform::ui::CollectionViewCell> card(const Overview& overview, int row) {
    return overview.collectionViewOverviewData->cellForItem(IndexPath(0, row));
  }
  // Presses the card of `from`, moves the finger over the card of `to` and lifts it.
  void dragCard(Overview& overview, int from, int to) {
    auto collection = overview.collectionViewOverviewData;
    // The long press is expected to be the collection's first recognizer. A failed ASSERT here
    // leaves this helper only, not the test that called it.
    auto gesture = std::dynamic_pointer_cast<platform::ui::LongPressGestureRecognizer>(
        collection->gestureRecognizers().front());
    ASSERT_TRUE(gesture);
    auto centre = [&](int row) {
      auto frame = card(overview, row)->frame();
      // A card's frame is in the coordinates of the scrolling collection; converting to nullptr
      // turns the centre into window coordinates for the gesture.
      return collection->convertPointTo({frame.midX(), frame.midY()}, nullptr);
    };
    // The location is set ahead of each state change, so whatever reacts to the state already
    // finds the finger at its new place.
    gesture->setLocation(centre(from));
    gesture->setState(platform::ui::GestureRecognizerState::began);
    // With equal rows the finger never moves: the press begins and ends on the same card, without
    // a changed state in between.
    if (from != to) {
      gesture->setLocation(centre(to));
      gesture->setState(platform::ui::GestureRecognizerState::changed);
    }
    gesture->setState(platform::ui::GestureRecognizerState::ended);
  }

  std::shared_ptr<RecordingSettingsScreen> screen_;
  std::shared_ptr<PanelOwner> owner_;
};

TEST_F(DailyOverviewTest, CardsFollowTheSavedOrderAndNewVitalsGoToItsEnd) {
  offerFiveVitals();
  // cards holds the ids of the cards shown, names the whole order list the overview keeps in
  // overviewDataIndex. The two differ when the list names vitals that have no card.
  struct Case {
    const char* name;
    std::optional<std::vector<std::string>> saved;
    Ids cards;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"no saved order",
       std::nullopt,
       {101, 105, 106, 107, 108},
       {"BP", "Activity", "Sleep", "Weight", "MuscleFat"}},
      {"the five saved",
       std::vector<std::string>{"Weight", "BP", "Activity", "Sleep", "MuscleFat"},
       {107, 101, 105, 106, 108},
       {"Weight", "BP", "Activity", "Sleep", "MuscleFat"}},
      {"two saved, three new",
       std::vector<std::string>{"Sleep", "Weight"},
       {106, 107, 101, 105, 108},
       {"Sleep", "Weight", "BP", "Activity", "MuscleFat"}},
      {"names of vitals not offered",
       std::vector<std::string>{"Cardio", "MuscleFat", "Old", "BP"},
       {108, 101, 105, 106, 107},
       {"Cardio", "MuscleFat", "Old", "BP", "Activity", "Sleep", "Weight"}},
  };
  // In the last row Cardio and Old stay in the names but yield no card, so seven names stand
  // beside five cards. The vitals missing from the saved list follow in their default order:
  // Activity, Sleep, Weight.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The defaults outlast a pass of the loop, so a row without a saved order has to remove the
    // key instead of leaving the previous row's list in place.
    if (c.saved)
      saveOrder(*c.saved);
    else
      platform::UserDefaults::standard()->removeObjectForKey(Overview::orderListKey);
    // The overview is never put on a screen here: the cards' data is complete as soon as it has
    // been created.
    auto overview = Overview::create(platform::ui::Rect(0, 0, 375, 600));
    EXPECT_EQ(cardIds(*overview), c.cards);
    EXPECT_EQ(overview->overviewDataIndex, c.names);
    // Building the cards writes no order.
    EXPECT_EQ(savedOrder().has_value(), c.saved.has_value());
  }
  // An order holding anything but texts counts as none.
  platform::UserDefaults::standard()->setObject(Value(platform::Array{Value("Weight"), Value(3)}),
                                                Overview::orderListKey);
  // Had the text in the mixed list been used, weight (107) would come first; the default order
  // shows that the whole list was dropped.
  EXPECT_EQ(cardIds(*Overview::create(platform::ui::Rect(0, 0, 375, 600))),
            (Ids{101, 105, 106, 107, 108}));
}

TEST_F(DailyOverviewTest, AnOrderNamingVitalsNoLongerOfferedShowsEachCardOnce) {
  // Blood pressure and weight only.
  pair(kPairedMonitor);
  // Sleep is named but not offered, weight is offered but not named. Sleep must give no card,
  // blood pressure keeps its saved place and weight is added behind it.
  saveOrder({"Sleep", "BP"});
  auto overview = Overview::create(platform::ui::Rect(0, 0, 375, 600));
  auto ids = cardIds(*overview);
  // The count is checked on its own, as a card shown twice or a leftover for sleep would first
  // show there.
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids, (Ids{101, 107}));
}

TEST_F(DailyOverviewTest, ASwitchedOffVitalGetsTheDisabledCard) {
  greyedRegion();
  offerFiveVitals();
  // Activity, sleep and the muscle-and-fat vital get no switch at all here, which must leave them
  // unaffected.
  saveSwitches({{"weight", false}, {"bp", true}});
  auto overview = showOverview();
  // The switched-off weight keeps its place in row 3, because this region greys such cards instead
  // of removing them.
  ASSERT_EQ(cardIds(*overview), (Ids{101, 105, 106, 107, 108}));
  EXPECT_FALSE(overview->overviewData[3].get("isEnabled").boolValue());
  EXPECT_TRUE(overview->overviewData[0].get("isEnabled").boolValue());
  auto weight =
      std::dynamic_pointer_cast<vantaline::OverviewWeightWithoutMuscleBodyCompositionCell>(
          card(*overview, 3));
  ASSERT_TRUE(weight);
  // The cell's tag carries the id of its vital, so a reused cell can be told apart by what it
  // shows at the moment.
  EXPECT_EQ(weight->tag(), 107);
  EXPECT_FALSE(weight->disableWeightLabel->isHidden());
  EXPECT_EQ(weight->backView->layer()->borderColor, vantaline::colorFromHexString("#BFC9D4", 1));
  // The switch back on shows on the next rebuild; a vital without a switch keeps its look.
  saveSwitches({{"weight", true}});
  // Saving a switch alone does not change the cards; the reload reads the switches again and the
  // settle lets the cell be filled anew.
  overview->reloadView(false);
  app().settle();
  EXPECT_TRUE(overview->overviewData[3].get("isEnabled").boolValue());
  // This looks at the cell fetched before the reload, so it also relies on the weight card staying
  // in the same cell.
  EXPECT_TRUE(weight->disableWeightLabel->isHidden());
}

TEST_F(DailyOverviewTest, MovingACardSavesTheOrderAndADropInPlaceSavesNothing) {
  offerFiveVitals();
  auto overview = showOverview();
  // Repositioning is off until the switch is used.
  dragCard(*overview, 3, 0);
  // The gesture ran through all its states, yet with repositioning off it must neither lift a card
  // nor write an order.
  EXPECT_FALSE(overview->draggingView);
  EXPECT_FALSE(savedOrder());

  platform::UserDefaults::standard()->setBool(true, Overview::repositionStatusKey);
  // Picked up and dropped in row 3: nothing has moved, so even with repositioning on no order may
  // be written.
  dragCard(*overview, 3, 3);
  app().advance(1);
  EXPECT_FALSE(savedOrder());
  EXPECT_FALSE(overview->draggingView);

  dragCard(*overview, 3, 0);
  // While the card settles the data keeps the old order.
  EXPECT_EQ(cardIds(*overview), (Ids{101, 105, 106, 107, 108}));
  // One second is enough for the settling animation; only when it has ended does the move reach
  // the data and the defaults.
  app().advance(1);
  // The weight is taken out of row 3 and put in at row 0, which shifts the three cards before it
  // down by one. A swap would have left blood pressure (101) in row 3 instead.
  EXPECT_EQ(cardIds(*overview), (Ids{107, 101, 105, 106, 108}));
  EXPECT_FALSE(overview->draggingView);
  // The defaults hold names, not ids, in the order of the cards now shown, including the cards
  // that kept their places.
  EXPECT_EQ(savedOrder(), (platform::Array{Value("Weight"), Value("BP"), Value("Activity"),
                                           Value("Sleep"), Value("MuscleFat")}));
  // The next overview takes the saved order.
  EXPECT_EQ(cardIds(*Overview::create(platform::ui::Rect(0, 0, 375, 600))),
            (Ids{107, 101, 105, 106, 108}));

  // A move whose rows lie outside the cards (a drag across a rebuild) is ignored.
  overview->moveItem(7, 0);
  // Five cards have the rows 0 to 4, so 5 is the first row past the end. Source and target are
  // both covered, as is a negative row.
  overview->moveItem(0, 5);
  overview->moveItem(-1, 2);
  EXPECT_EQ(cardIds(*overview), (Ids{107, 101, 105, 106, 108}));
}

TEST_F(DailyOverviewTest, SelectingACardOpensItsTileOrTheAppSettings) {
  // The analytics are configured and the user has opted in before any tap, since the selection
  // events are counted further down.
  vantaline::WQAnalytics::configure();
  optIn();
  greyedRegion();
  offerFiveVitals();
  saveSwitches({{"sleep", false}});
  auto overview = showOverview();
  std::vector<int64_t> tiles;
  // The observer writes into a local list by reference, so it is taken off again before the list
  // goes out of scope.
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "dashboardTileSelected",
      [&](const platform::Notification& note) { tiles.push_back(note.object.longLongValue()); });
  // Row 1 is activity and is switched on: the tap is announced as a dashboard tile with the id
  // 105, and no settings screen is opened.
  ASSERT_TRUE(app().tap(card(*overview, 1)));
  EXPECT_EQ(tiles, std::vector<int64_t>{105});
  EXPECT_TRUE(screen_->opened.empty());
  // Row 2 is the switched-off sleep card: no tile is announced, and the panel asks the screen for
  // the app settings instead.
  ASSERT_TRUE(app().tap(card(*overview, 2)));
  EXPECT_EQ(tiles.size(), 1u);
  EXPECT_EQ(screen_->opened, std::vector<std::string>{"canMoveToAppSettings"});
  int actions = 0;
  // The comparison adds 1 for a matching name and 0 otherwise. Taps on enabled and disabled cards
  // are both logged, hence two.
  for (const auto& name : eventNames())
    actions += name == "DASHBOARD_OVERVIEW_ITEM_SELECT_ACTION";
  EXPECT_EQ(actions, 2);
  // Without the dashboard a switched-off card leads nowhere.
  overview->delegate.reset();
  // With the delegate gone there is no panel to ask, so the tap must end quietly and the count of
  // opened screens stays at one.
  ASSERT_TRUE(app().tap(card(*overview, 2)));
  EXPECT_EQ(screen_->opened.size(), 1u);
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(DailyOverviewTest, PhonesShowOneColumnAndTabletsCentreTheirGrid) {
  offerFiveVitals();
  // side is the inset expected on the left and on the right alike, cardWidth the width of one
  // card; the height is 190 throughout.
  struct Case {
    const char* device;
    bool landscape;
    double width;
    double side;
    double cardWidth;
  };
  // Two columns of 360 leave (1024 - 720) / 2 = 152 at each side, one column leaves (768 - 360) /
  // 2 = 204 or (600 - 360) / 2 = 120. Phones keep 10 points at each side and stretch the card: 375
  // - 20 = 355 and 667 - 20 = 647.
  const std::vector<Case> cases = {
      {"tablet", true, 1024, 152, 360}, {"tablet", false, 768, 204, 360},
      {"tablet", true, 600, 120, 360},  {"phone", false, 375, 10, 355},
      {"phone", true, 667, 10, 647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.width));
    // The device and its orientation are set before the overview is created, so it is laid out for
    // them from the start.
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(c.device));
    app().rotate(c.landscape ? platform::ui::InterfaceOrientation::landscapeLeft
                             : platform::ui::InterfaceOrientation::portrait);
    auto overview = showOverview(platform::ui::Rect(0, 0, c.width, 500));
    const auto insets = overview->insetForSection();
    EXPECT_DOUBLE_EQ(insets.left, c.side);
    EXPECT_DOUBLE_EQ(insets.right, c.side);
    EXPECT_DOUBLE_EQ(overview->sizeForItem(IndexPath(0, 0)).width, c.cardWidth);
    EXPECT_DOUBLE_EQ(overview->sizeForItem(IndexPath(0, 0)).height, 190);
    // Two cards side by side only on a landscape tablet wide enough for them.
    const bool twoColumns = std::string(c.device) == "tablet" && c.landscape && c.width >= 720;
    // Cards 0 and 1 share a top edge exactly when they stand side by side.
    EXPECT_EQ(card(*overview, 1)->frame().minY() == card(*overview, 0)->frame().minY(), twoColumns);
    EXPECT_DOUBLE_EQ(card(*overview, 0)->frame().minX(), c.side);
  }
}

TEST_F(DailyOverviewTest, TheDashboardHostsTheOverviewBelowItsTiles) {
  // The shipped region shows the extended overview: no card collection.
  EXPECT_EQ(vantaline::OverviewDashboardBaseView::overviewFeatureType(),
            vantaline::FeatureType::EXTENDED);
  // The cast gives null when the hosted view is of another kind, which is what the extended
  // overview is expected to be.
  EXPECT_FALSE(std::dynamic_pointer_cast<Overview>(
      vantaline::OverviewDashboardBaseView::create(platform::ui::Rect(0, 0, 375, 500))
          ->overviewView));
  // The region is changed only now, after the shipped setting has been checked; the dashboard
  // created below then hosts the card overview with greyed vitals.
  useRegion([](platform::Dictionary& configuration) {
    setDisplay(configuration, "HIDE_DISABLED_VITALS_FEATURE", Value(false));
    platform::Dictionary features{{"OVERVIEW", Value("STANDARD")}};
    setDisplay(configuration, "DASHBOARD_FEATURE", Value(features));
  });
  offerFiveVitals();
  saveSwitches({{"sleep", false}});
  vantaline::BloodPressure reading;
  const int64_t now = vantaline::milliseconds(platform::Clock::now());
  // The times count back from the app's own clock, 600000 ms being ten minutes, so the reading is
  // recent whatever time the clock shows.
  reading.setStartDate(now - 600000);
  reading.setTimeZone("0");
  // The local date is brought up to date once the start date and the time zone are both set, so
  // neither changes behind it.
  reading.updateMeasurementLocalDate();
  reading.setSystolic(128);
  reading.setDiastolic(82);
  reading.setPulse(66);
  store(reading);
  vantaline::Activity today;
  today.setStartDate(now - 3600000);
  today.setSteps(
      vantaline::testing::activityMeasure<vantaline::ActivitySteps>(today.startDate(), 8412));
  today.setCalories(
      vantaline::testing::activityMeasure<vantaline::ActivityCalories>(today.startDate(), 264));
  store(today);
  // The tablet profile goes in before the dashboard is made and rotated, as the alignment checks
  // below need two columns.
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("tablet"));
  // The onboarding a first reading opens would lie over the dashboard.
  platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");
  auto dashboard = platform::ui::Storyboard::named("Dashboard")
                       ->instantiate<vantaline::DashboardViewController>("DashboardViewController");
  ASSERT_TRUE(dashboard);
  app().show(dashboard);
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  // The strip lights the first vital; the overview tile brings the overview to the front.
  platform::NotificationCenter::defaultCenter().post("dashboardTileSelected", Value(int64_t{100}));
  app().settle();
  ASSERT_TRUE(dashboard->overView);
  auto overview = std::dynamic_pointer_cast<Overview>(dashboard->overView->overviewView);
  ASSERT_TRUE(overview);
  EXPECT_EQ(cardIds(*overview), (Ids{101, 105, 106, 107, 108}));
  // Index 2 is sleep, the one vital switched off above.
  EXPECT_FALSE(overview->overviewData[2].get("isEnabled").boolValue());
  // The stored reading must have reached the overview by way of the dashboard, without the test
  // handing it over.
  EXPECT_EQ(overview->latestReading->systolic(), 128);

  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  // The folder lies beside the fixtures; creating it is no error when it exists already.
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(*app().window(), folder / "DailyOverview.png"));
  // The heading and the rearrange switch line up with the cards' columns under them.
  {
    auto& strip = *dashboard->overViewRepositionMeasurementView;
    ASSERT_TRUE(strip.yourLatestReadingsLabel && strip.repositionMeasurementSwitch);
    // The heading, the switch and the cards sit in different parent views, so their edges can be
    // compared only once they are all in window coordinates.
    auto inWindow = [](const platform::ui::View& v) {
      return v.convertRectTo(v.bounds(), nullptr);
    };
    const auto heading = inWindow(*strip.yourLatestReadingsLabel);
    const auto toggle = inWindow(*strip.repositionMeasurementSwitch);
    const auto left = inWindow(*card(*overview, 0));
    const auto right = inWindow(*card(*overview, 1));
    // If the second card stood under the first, its right edge would say nothing about a second
    // column, so this has to hold before the switch is measured.
    ASSERT_EQ(left.minY(), right.minY()) << "two columns on a landscape tablet";
    EXPECT_NEAR(heading.minX(), left.minX(), 1) << "the heading starts over the first card";
    EXPECT_NEAR(toggle.maxX(), right.maxX(), 1) << "the switch ends over the second column";
  }

  std::vector<int64_t> tiles;
  // The observer is added after the first overview tile was posted, so the list starts empty and
  // the tap on blood pressure is its first entry.
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "dashboardTileSelected",
      [&](const platform::Notification& note) { tiles.push_back(note.object.longLongValue()); });
  ASSERT_TRUE(app().tap(card(*overview, 0)));
  EXPECT_EQ(tiles, std::vector<int64_t>{101});
  // The switched-off sleep card leads through the dashboard's panel to the app settings.
  platform::NotificationCenter::defaultCenter().post("dashboardTileSelected", Value(int64_t{100}));
  app().settle();
  ASSERT_TRUE(app().tap(card(*overview, 2)));
  // The list now holds 101 from the first card and 100 from the tile posted just above; the tap on
  // the switched-off sleep card has added nothing.
  EXPECT_EQ(tiles.size(), 2u) << "the overview tile and the card's";
  // Here the real dashboard supplies the panel, so the request for the app settings shows as a
  // flag in the defaults instead of a call to a recording screen.
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("canMoveToAppSettings"));
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// The app in Arabic: each card reads from the right, as the English card seen in a mirror. The
// icons stand at the right edge, the title and the values flush to them, the blood-pressure card's
// systolic value right of the diastolic one. Drawn to build/app/gallery/DailyOverview-ar.png.
TEST_F(DailyOverviewTest, InArabicEveryCardIsTheEnglishCardMirrored) {
  useRegion([](platform::Dictionary& configuration) {
    setDisplay(configuration, "HIDE_DISABLED_VITALS_FEATURE", Value(false));
    platform::Dictionary features{{"OVERVIEW", Value("STANDARD")}};
    setDisplay(configuration, "DASHBOARD_FEATURE", Value(features));
  });
  offerFiveVitals();
  vantaline::BloodPressure reading;
  const int64_t now = vantaline::milliseconds(platform::Clock::now());
  reading.setStartDate(now - 600000);
  reading.setTimeZone("0");
  reading.updateMeasurementLocalDate();
  reading.setSystolic(148);
  reading.setDiastolic(92);
  reading.setPulse(71);
  store(reading);
  platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");

  // What each card shows: its visible pieces with their frames on the card's frame, and the
  // frame's width.
  struct Piece {
    // kind is the run-time type name of the view. It is compared only between the two languages
    // within one run, so its spelling does not matter.
    std::string kind;
    platform::ui::Rect frame;
  };
  struct Card {
    int64_t id = 0;
    double width = 0;
    std::vector<Piece> pieces;
  };
  auto shownCards = [&](bool arabic) {
    // The language is switched before the dashboard is built, so each dashboard is laid out in its
    // own direction from the start.
    speakArabic(arabic);
    auto dashboard =
        platform::ui::Storyboard::named("Dashboard")
            ->instantiate<vantaline::DashboardViewController>("DashboardViewController");
    app().show(dashboard);
    platform::NotificationCenter::defaultCenter().post("dashboardTileSelected",
                                                       Value(int64_t{100}));
    app().settle();
    std::vector<Card> cards;
    auto overview = std::dynamic_pointer_cast<Overview>(dashboard->overView->overviewView);
    // ASSERT macros return nothing and cannot be used in a function that returns a value, so the
    // lambda records the failure and hands back what it has.
    EXPECT_TRUE(overview);
    if (!overview)
      return cards;
    // The collection is made taller than the screen shows, so that all five cards get a cell that
    // can be measured.
    overview->collectionViewOverviewData->setFrame(platform::ui::Rect(0, 0, 375, 1200));
    app().settle();
    for (int row = 0; row < static_cast<int>(overview->overviewData.size()); ++row) {
      auto cell = std::dynamic_pointer_cast<vantaline::OverviewCardCell>(card(*overview, row));
      EXPECT_TRUE(cell) << "card " << row << " is on screen";
      if (!cell)
        continue;
      Card shown{cell->tag(), cell->backView->bounds().width(), {}};
      // Hidden pieces, such as the parts of a look that is not shown, are left out, as their
      // frames say nothing about what the user sees.
      for (const auto& piece : cell->backView->subviews())
        if (!piece->isHidden())
          shown.pieces.push_back({typeid(*piece).name(), piece->frame()});
      cards.push_back(std::move(shown));
    }
    if (arabic) {
      auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      // The height used for measuring is undone before the picture is taken, so it shows the
      // overview as the dashboard lays it out.
      overview->collectionViewOverviewData->setFrame(overview->bounds());
      app().settle();
      EXPECT_TRUE(platform::ui::snapshot(*app().window(), folder / "DailyOverview-ar.png"));
      // The blood-pressure card's values read from the right: icon, systolic, diastolic.
      auto bp = std::dynamic_pointer_cast<vantaline::OverviewBpCollectionCell>(card(*overview, 0));
      EXPECT_TRUE(bp);
      if (bp) {
        // Each piece must begin where the one to its left ends; the - 1 lets neighbouring frames
        // overlap by a point.
        EXPECT_GT(bp->imageHeart->frame().minX(), bp->systolicLabel->frame().maxX() - 1);
        EXPECT_GT(bp->systolicLabel->frame().minX(), bp->diastolicLabel->frame().maxX() - 1);
        EXPECT_GT(bp->bpTitleLabel->frame().midX(), bp->backView->bounds().width() / 2)
            << "the title starts at the right";
      }
    }
    return cards;
  };
  // English is measured first and the app is left in Arabic afterwards; TearDown switches the
  // language back.
  const auto english = shownCards(false);
  const auto arabic = shownCards(true);
  ASSERT_EQ(english.size(), 5u);
  ASSERT_EQ(arabic.size(), english.size());
  for (size_t c = 0; c < english.size(); ++c) {
    SCOPED_TRACE("card " + std::to_string(english[c].id));
    ASSERT_EQ(arabic[c].id, english[c].id);
    // The pieces are paired by their position among the visible subviews, so equal counts and then
    // equal kinds are needed before any frame is compared.
    ASSERT_EQ(arabic[c].pieces.size(), english[c].pieces.size());
    for (size_t p = 0; p < english[c].pieces.size(); ++p) {
      const auto& en = english[c].pieces[p];
      const auto& ar = arabic[c].pieces[p];
      ASSERT_EQ(ar.kind, en.kind);
      // A mirrored piece starts as far from the left as its English twin ends from the right: on a
      // card 355 wide, x 10 to 50 becomes 305 to 345, as 355 - 50 = 305. Heights are not mirrored.
      EXPECT_NEAR(ar.frame.minX(), arabic[c].width - en.frame.maxX(), 1)
          << "piece " << p << " (" << en.kind << ") stands where the mirror puts it";
      EXPECT_DOUBLE_EQ(ar.frame.minY(), en.frame.minY());
    }
  }
}

// A switched-off weight card of a body-composition user stands grey where its value was: no
// stroke of the weight is drawn there, over the grey bar or around it. Switched on again, the
// card shows the weight once more. The switched-off card is drawn to
// build/app/gallery/DailyOverview-WeightOff.png.
// The muscle-and-fat card switched off and back on reuses its cell: each look shows its own
// captions, values and fills, and the border keeps its width and corners while only its colour
// changes.
TEST_F(DailyOverviewTest, TheMuscleAndFatCardSwitchesBetweenItsLooksInOneCell) {
  greyedRegion();
  offerFiveVitals();
  saveSwitches({{"musclefat", false}});
  // The height of 1200 brings the fifth card, row 4, on screen without scrolling.
  auto overview = showOverview({0, 0, 375, 1200});
  ASSERT_EQ(cardIds(*overview), (Ids{101, 105, 106, 107, 108}));
  auto cell =
      std::dynamic_pointer_cast<vantaline::OverviewMuscleFatCollectionCell>(card(*overview, 4));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->tag(), 108);
  const auto clear = platform::graphics::Color::clear();
  const auto fill = vantaline::colorFromHexString("#EEEFF2", 1);
  struct Look {
    bool on;
    const char* border;
  };
  // Off, on and off again: the last pass shows that the cell gives up everything it took on while
  // it was switched on.
  for (const Look look : {Look{false, "#BFC9D4"}, Look{true, "#e75301"}, Look{false, "#BFC9D4"}}) {
    saveSwitches({{"musclefat", look.on}});
    overview->reloadView(false);
    app().settle();
    auto again =
        std::dynamic_pointer_cast<vantaline::OverviewMuscleFatCollectionCell>(card(*overview, 4));
    // The same object must come back after the reload; with a new cell the loop would not test the
    // change of looks at all.
    ASSERT_EQ(again, cell) << "the card keeps its cell";
    SCOPED_TRACE(look.on ? "on" : "off");
    const auto& layer = *cell->backView->layer();
    EXPECT_EQ(layer.borderColor, vantaline::colorFromHexString(look.border, 1));
    EXPECT_EQ(layer.borderWidth, 2);
    EXPECT_EQ(layer.cornerRadius, 8);
    // Each caption exists twice, once for the greyed look and once for the normal one. Exactly one
    // of the two is visible, so their hidden flags are opposites.
    EXPECT_EQ(cell->disableMuscleAndFatLabel->isHidden(), look.on);
    EXPECT_EQ(cell->bodyFatPercentageTitleLabel->isHidden(), !look.on);
    EXPECT_EQ(cell->VisceralFatTitleLabel->isHidden(), !look.on);
    EXPECT_EQ(cell->disableBodyFatPercentageLabel->isHidden(), look.on);
    EXPECT_EQ(cell->disableVisceralFatLabel->isHidden(), look.on);
    for (const auto& value :
         {cell->bodyFatPercentageValueLabel, cell->skeletalMesclePercentageValueLabel,
          cell->VisceralFatLevelValueLabel})
      EXPECT_EQ(value->isHidden(), !look.on);
    // The texts are filled in for both looks, so a hidden value already matches the overview's
    // data when its card is switched back on.
    EXPECT_EQ(cell->bodyFatPercentageValueLabel->text(), overview->bodyFatPercentageData);
    EXPECT_EQ(cell->VisceralFatLevelValueLabel->text(), overview->visceralFatLevelData);
    if (look.on) {
      EXPECT_EQ(cell->bodyFatPercentageTitleLabel->backgroundColor(), clear);
      EXPECT_EQ(cell->VisceralFatLevelValueLabel->backgroundColor(), clear);
    } else {
      EXPECT_EQ(cell->disableBodyFatPercentageLabel->backgroundColor(), fill);
      EXPECT_EQ(cell->disableVisceralFatLabel->backgroundColor(), fill);
    }
  }
  overview->collectionViewOverviewData->setFrame({0, 0, 375, 580});
  // Scrolls the last card up, leaving 20 points above it, so the picture shows it in its final,
  // switched-off look.
  overview->collectionViewOverviewData->setContentOffset({0, cell->frame().minY() - 20});
  app().settle();
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(*app().window(), folder / "DailyOverview-MuscleFatOff.png"));
}

TEST_F(DailyOverviewTest, ASwitchedOffWeightCardHidesItsValueUnderTheGreyBar) {
  greyedRegion();
  offerFiveVitals();
  saveSwitches({{"weight", false}});
  vantaline::Weight weight;
  const int64_t now = vantaline::milliseconds(platform::Clock::now());
  // 7200000 ms puts the weight two hours back, well within what counts as a past reading on any
  // clock setting.
  weight.setStartDate(now - 7200000);
  weight.setTimeZone("0");
  weight.setMeasurementLocalDate(now - 7200000);
  weight.setMeasurement(72.35);
  weight.setBmi(23.4);
  store(weight);
  auto overview = showOverview({0, 0, 375, 1200});
  ASSERT_EQ(cardIds(*overview), (Ids{101, 105, 106, 107, 108}));
  // The dark strokes drawn on the screen in the card's value area: the value label's width, as
  // high as the value's text runs when centred on the label.
  auto darkPixelsOverTheValue = [&] {
    auto cell =
        std::dynamic_pointer_cast<vantaline::OverviewWeightWithoutMuscleBodyCompositionCell>(
            card(*overview, 3));
    EXPECT_TRUE(cell);
    // Returning -1 fails both later checks, as it is neither 0 nor above 20, so a missing cell or
    // picture cannot pass for an absent weight.
    if (!cell)
      return -1;
    const auto& value = *cell->weightValue;
    const auto box = value.convertRectTo(value.bounds(), nullptr);
    // Half the height of the formatted weight plus 2 points of margin, measured up and down from
    // the label's middle, covers the strokes without taking in the card's other texts.
    const double half = overview->weightData.size().height / 2 + 2;
    auto screen = platform::ui::snapshotImage();
    EXPECT_TRUE(screen);
    if (!screen)
      return -1;
    const double scale = screen->scale();
    int dark = 0;
    // The box is in points and the picture in pixels, hence the factor: at a scale of 2, point 100
    // is pixel 200.
    for (int y = int((box.midY() - half) * scale); y < int((box.midY() + half) * scale); ++y)
      for (int x = int(box.minX() * scale); x < int(box.maxX() * scale); ++x) {
        // A position outside the picture counts as white and so never as a stroke.
        const auto p = screen->pixel(x, y).value_or(platform::graphics::Pixel{255, 255, 255, 255});
        // The sum stays below 384 when the three channels average under 128. A light grey such as
        // 238, 239, 242 sums to 719 and is not counted.
        if (p.red + p.green + p.blue < 3 * 128)
          ++dark;
      }
    return dark;
  };
  EXPECT_EQ(darkPixelsOverTheValue(), 0) << "the weight shows through the switched-off card";
  {
    auto cell = card(*overview, 3);
    // The card is scrolled into a phone-sized area for the picture only; offset and height are put
    // back afterwards, because the second count needs the card laid out as in the first.
    overview->collectionViewOverviewData->setFrame({0, 0, 375, 580});
    overview->collectionViewOverviewData->setContentOffset({0, cell->frame().minY() - 20});
    app().settle();
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(*app().window(), folder / "DailyOverview-WeightOff.png"));
    overview->collectionViewOverviewData->setContentOffset({0, 0});
    overview->collectionViewOverviewData->setFrame({0, 0, 375, 1200});
    app().settle();
  }
  saveSwitches({{"weight", true}});
  overview->reloadView(false);
  app().settle();
  // Asking for more than 20 dark pixels means real text has to be there, not a few stray edge
  // pixels. It also shows that the count of 0 above came from the switched-off look and not from
  // measuring the wrong place.
  EXPECT_GT(darkPixelsOverTheValue(), 20) << "the switched-on card shows its weight";
}

// On the smallest phone and on a standard one, each card with every value it can show keeps its
// frame inside the card and every drawn text inside its frame: nothing runs past the right edge.
// The small phone's weight and muscle-and-fat cards are drawn to
// build/app/gallery/DailyOverview-SmallPhone.png and, in Arabic, DailyOverview-SmallPhone-ar.png.
TEST_F(DailyOverviewTest, OnEveryPhoneEachCardKeepsItsTextsInsideItsFrame) {
  offerFiveVitals();
  vantaline::Weight weight;
  const int64_t now = vantaline::milliseconds(platform::Clock::now());
  weight.setStartDate(now - 7200000);
  weight.setTimeZone("0");
  weight.setMeasurementLocalDate(now - 7200000);
  // The values are long on purpose, with three digits before the point here and six-digit steps
  // below, since short ones would fit a narrow card anyway.
  weight.setMeasurement(172.35);
  weight.setBmi(43.46);
  weight.setBodyFatPercentage(38.55);
  weight.setSkeletalMusclePercentage(28.25);
  weight.setVisceralFatLevel(14.5);
  weight.setRestingMetabolism(2345);
  store(weight);
  vantaline::Activity today;
  today.setStartDate(now - 3600000);
  today.setSteps(
      vantaline::testing::activityMeasure<vantaline::ActivitySteps>(today.startDate(), 123456));
  today.setCalories(
      vantaline::testing::activityMeasure<vantaline::ActivityCalories>(today.startDate(), 2640.5));
  store(today);
  // The narrow phone is tried in both directions, as a text that is too long runs out at the right
  // in English and at the left in Arabic.
  for (const auto& [device, arabic] : std::vector<std::pair<std::string, bool>>{
           {"phone-small", false}, {"phone", false}, {"phone-small", true}}) {
    SCOPED_TRACE(device + (arabic ? " in Arabic" : ""));
    speakArabic(arabic);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device));
    // The width comes from the profile just applied, so the overview is as wide as the phone being
    // tried.
    const double width = platform::ui::Screen::main().bounds().width();
    auto overview = showOverview({0, 0, width, 1200});
    ASSERT_EQ(cardIds(*overview), (Ids{101, 105, 106, 107, 108}));
    for (int row = 0; row < 5; ++row) {
      auto cell = std::dynamic_pointer_cast<vantaline::OverviewCardCell>(card(*overview, row));
      ASSERT_TRUE(cell) << "card " << row;
      SCOPED_TRACE("card " + std::to_string(cell->tag()));
      const auto back = cell->backView->frame();
      // The card's frame is in the cell's coordinates and is held against the cell; the texts
      // below are held against the card's own bounds.
      EXPECT_LE(back.maxX(), cell->bounds().maxX()) << "the card's frame runs past the card";
      std::vector<std::shared_ptr<platform::ui::View>> pieces(cell->backView->subviews());
      for (const auto& piece : pieces) {
        auto label = std::dynamic_pointer_cast<platform::ui::Label>(piece);
        // Pictures, hidden labels and empty ones draw no text and are passed over.
        if (!label || label->isHidden() || label->text().empty())
          continue;
        // The area of the drawn text is used instead of the label's frame, because text can be
        // narrower than its label or run beyond it.
        const auto drawn = label->convertRectTo(label->drawnTextRect(), cell->backView.get());
        // At least 4 points must stay free at both edges, which keeps the text off the card's
        // border.
        EXPECT_LE(drawn.maxX(), cell->backView->bounds().maxX() - 4)
            << "\"" << label->text() << "\" runs past the card's right edge";
        EXPECT_GE(drawn.minX(), 4) << "\"" << label->text() << "\" runs past the card's left edge";
        // A text shortened to fit would pass both edge checks, so cutting is ruled out separately.
        EXPECT_FALSE(label->textIsCut()) << "\"" << label->text() << "\" is cut";
      }
    }
    if (device == "phone-small") {
      auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      overview->collectionViewOverviewData->setFrame({0, 0, width, 560});
      // Three cards of 190 points take up 570, so an offset of 560 leaves the fourth and fifth,
      // weight and muscle and fat, in view.
      overview->collectionViewOverviewData->setContentOffset({0, 560});
      app().settle();
      const std::string name =
          arabic ? "DailyOverview-SmallPhone-ar.png" : "DailyOverview-SmallPhone.png";
      EXPECT_TRUE(platform::ui::snapshot(*app().window(), folder / name));
    }
  }
}

}  // namespace
}  // namespace apptest::dailyoverviewtest

// The dashboard's tile bar in the launched app: the view model's configurations (the user's
// switches, the enabled tiles first, the overview tile), its watch of the user's settings, and the
// bar's selection, stand-ins, scrolling and taps, and where a right-to-left dashboard opens it. The
// bar with enabled and disabled tiles is drawn to build/app/gallery/DashboardTilesStrip.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "dashboard/CustomTileButton.h"
#include "dashboard/DashboardTilesView.h"
#include "dashboard/DashboardTilesViewModel.h"
#include "dashboard/DashboardViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Snapshot.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "screen/ThemeUtility.h"
#include "tests/VitalsTestSupport.h"

namespace apptest::dashboardtilestest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::CustomTileButton;
using vantaline::DashboardTilesView;
using vantaline::DashboardTilesViewModel;

class RecordingTilesDelegate : public vantaline::DashboardTilesViewDelegate {
 public:
  void didSelectTile(CustomTileButton&, int tileID, bool refresh) override {
    selected.emplace_back(tileID, refresh);
  }
  std::vector<std::pair<int, bool>> selected;
};

class DashboardTilesTest : public VitalsAppTest {
 protected:
  // A test that lays the app out right to left leaves the next one the natural direction, also
  // when it stops at a failed assertion.
  void TearDown() override {
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    VitalsAppTest::TearDown();
  }
  // A screen holding a bar of the shipped tiles, 100 points wide, 8 apart.
  std::shared_ptr<DashboardTilesView> showBar(double tileWidth = 100, double spacing = 8) {
    screen_ = std::make_shared<vantaline::BaseViewController>();
    app().show(screen_);
    auto bar = std::make_shared<DashboardTilesView>(platform::ui::Rect(0, 80, 375, 76));
    bar->setInspectableValue("configPlist", Value("DashboardTileItems"));
    bar->setInspectableValue("tileWidth", Value(tileWidth));
    bar->setInspectableValue("tileHeight", Value(76.0));
    bar->setInspectableValue("spacing", Value(spacing));
    bar->setInspectableValue("tileBorderWidth", Value(1.0));
    delegate_ = std::make_shared<RecordingTilesDelegate>();
    bar->selectDelegate = delegate_;
    screen_->view()->addSubview(bar);
    vantaline::ThemeUtility::addThemeObserver(bar);
    return bar;
  }
  // The view's frame in the window.
  static platform::ui::Rect inWindow(const platform::ui::View& view) {
    return view.convertRectTo(view.bounds(), nullptr);
  }
  // The bar laid out at that width.
  static void setBarWidth(DashboardTilesView& bar, double width) {
    platform::ui::Rect frame = bar.frame();
    frame.size.width = width;
    bar.setFrame(frame);
    bar.layoutIfNeeded();
  }
  // The tile bar of a dashboard opened in the given reading direction (which stays set for the
  // rest of the test).
  std::shared_ptr<DashboardTilesView> dashboardBarReading(bool rightToLeft) {
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::unspecified);
    auto dashboard = std::make_shared<vantaline::DashboardViewController>();
    app().show(vantaline::BaseNavigationController::make(dashboard));
    app().settle();
    return dashboard->dashBoardTilesView;
  }
  // The selections reported, after the main queue ran.
  std::vector<std::pair<int, bool>> reported() {
    platform::RunLoop::main().runUntilIdle();
    auto out = delegate_->selected;
    delegate_->selected.clear();
    return out;
  }
  static Ids tags(const DashboardTilesView& bar) {
    Ids out;
    for (const auto& tile : bar.tiles)
      out.push_back(tile->tag());
    return out;
  }
  static Ids lit(const DashboardTilesView& bar) {
    Ids out;
    for (const auto& tile : bar.tiles)
      if (tile->isOn())
        out.push_back(tile->tag());
    return out;
  }
  static Ids ids(const DashboardTilesViewModel& model) {
    return VitalsAppTest::ids(model.tileConfigs);
  }
  static Ids enabled(const DashboardTilesViewModel& model) {
    Ids out;
    for (const auto& config : model.tileConfigs)
      if (DashboardTilesViewModel::isEnabled(config))
        out.push_back(vantaline::VitalsFeatureManager::itemID(config).value_or(-1));
    return out;
  }
  // The US region as shipped, but showing switched-off vitals greyed.
  void greyedRegion() {
    useRegion([](Dictionary& configuration) {
      setDisplay(configuration, "HIDE_DISABLED_VITALS_FEATURE", Value(false));
    });
  }

  std::shared_ptr<vantaline::BaseViewController> screen_;
  std::shared_ptr<RecordingTilesDelegate> delegate_;
};

TEST_F(DashboardTilesTest, SwitchedOffTilesGoBehindTheEnabledOnesAndTheOverviewSwitchRemovesIt) {
  greyedRegion();
  pair(kPairedDuetra337);
  saveSwitches({{"ekg", false}});
  DashboardTilesViewModel ecgOff;
  EXPECT_EQ(ids(ecgOff), (Ids{99, 101, 107, 102, 103}));
  EXPECT_EQ(enabled(ecgOff), (Ids{99, 101, 107}));
  EXPECT_TRUE(ecgOff.isOverviewEnabled());

  saveSwitches({{"overview", false}, {"weight", false}});
  DashboardTilesViewModel overviewOff;
  EXPECT_EQ(ids(overviewOff), (Ids{101, 102, 103, 107}));
  EXPECT_FALSE(overviewOff.isOverviewEnabled());
  EXPECT_FALSE(overviewOff.isTemperatureEnabled());

  // Without an overview switch the extended overview stays, unless the region does not show
  // the overview; a disabled overview tile is not enabled.
  DashboardTilesViewModel model;
  auto state = DashboardTilesViewModel::currentTileState();
  state.appSettings = vantaline::UserAppSettings();
  model.vitalTracking.clear();
  model.buildTileConfigs(state);
  EXPECT_EQ(ids(model).front(), 99);
  state.overviewShownByRegion = false;
  model.buildTileConfigs(state);
  EXPECT_EQ(ids(model), (Ids{101, 102, 103, 107}));
  (*state.offeredTiles)[0].set("isEnabled", Value(false));
  state.overviewShownByRegion = true;
  model.buildTileConfigs(state);
  EXPECT_EQ(ids(model).back(), 99);
  EXPECT_FALSE(model.isOverviewEnabled());
  state.offeredTiles.reset();
  model.buildTileConfigs(state);
  EXPECT_TRUE(model.tileConfigs.empty());
  EXPECT_FALSE(model.isOverviewEnabled());
}

// An edit of the user's app settings reloads the bar once; a deletion alone does not.
TEST_F(DashboardTilesTest, ASettingsEditReloadsTheBarOnce) {
  greyedRegion();
  saveSwitches({{"oxygen", true}});
  auto bar = showBar();
  bar->reloadTiles(false);
  auto first = bar->viewModel;
  first->observeAppSettings(DashboardTilesViewModel::currentTileState());
  ASSERT_TRUE(first->isObservingAppSettings());
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(bar->viewModel, first) << "the first notification reloads nothing";

  saveSwitches({{"oxygen", false}});
  platform::RunLoop::main().runUntilIdle();
  auto second = bar->viewModel;
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->isTemperatureEnabled() && second->isOxygenEnabled());
  EXPECT_FALSE(second->isOxygenEnabled());
  saveSwitches({{"oxygen", true}});
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(bar->viewModel, second) << "the new view model watches nothing until asked";

  second->observeAppSettings(DashboardTilesViewModel::currentTileState());
  platform::RunLoop::main().runUntilIdle();
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("UserAppSettings"); }));
  }
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(bar->viewModel, second);
  EXPECT_TRUE(second->isObservingAppSettings());
}

// First show: the first tile that is not an overview tile is lit and reported while the
// selection stays 0; a stale selection falls back the same way.
TEST_F(DashboardTilesTest, TheFirstShowAndAStaleSelectionPickTheFirstVital) {
  auto bar = showBar();
  bar->reloadTiles(false);
  EXPECT_EQ(tags(*bar), (Ids{99, 101, 107, 109, 110}));
  EXPECT_EQ(lit(*bar), (Ids{101}));
  EXPECT_EQ(bar->selectedIndex, 0);
  // Reported by the set-up, then again by the check of the selection (still 0).
  EXPECT_EQ(reported(), (std::vector<std::pair<int, bool>>{{101, false}, {101, true}}));

  bar->selectedIndex = 105;  // activity is not offered
  bar->reloadTiles(true);
  EXPECT_EQ(bar->selectedIndex, 0);
  EXPECT_EQ(lit(*bar), (Ids{101}));
  EXPECT_EQ(bar->selectedTilesArray, (Ids{99, 101, 107, 109, 110}));
  const auto selections = reported();
  ASSERT_FALSE(selections.empty());
  EXPECT_EQ(selections.back(), std::make_pair(101, true));

  // Through the notification; an object that is no tile id changes nothing.
  platform::NotificationCenter::defaultCenter().post("dashboardTileSelected", Value(int64_t{109}));
  EXPECT_EQ(bar->selectedIndex, 109);
  EXPECT_EQ(bar->overViewSelectedIndex, 109);
  EXPECT_EQ(lit(*bar), (Ids{109}));
  EXPECT_EQ(reported().back(), std::make_pair(109, true));
  platform::NotificationCenter::defaultCenter().post("dashboardTileSelected", Value("110"));
  EXPECT_EQ(bar->selectedIndex, 109);
  EXPECT_TRUE(reported().empty());
}

// The ECG tile and the blood-pressure-with-ECG tile stand in for each other.
TEST_F(DashboardTilesTest, TheTwoECGTilesStandInForEachOther) {
  auto bar = showBar();
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    int selected;
    int shown;
  };
  auto tiles = [](std::initializer_list<std::pair<int, const char*>> list) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array>";
    for (const auto& [id, key] : list)
      xml += "<dict><key>id</key><integer>" + std::to_string(id) +
             "</integer><key>key</key><string>" + key + "</string></dict>";
    return xml + "</array></plist>";
  };
  pair(kPairedDuetra337);
  const std::vector<Case> cases = {
      {"only the combined tile",
       {{"DashboardTileItems.plist", tiles({{101, "bp"}, {102, "ekg"}})}},
       103,
       102},
      {"only the ECG tile",
       {{"DashboardTileItems.plist", tiles({{101, "bp"}, {103, "ekg"}})}},
       102,
       103},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useRegion([](Dictionary&) {}, c.files);
    reported();
    bar->selectedIndex = c.selected;
    bar->reloadTiles(true);
    EXPECT_EQ(lit(*bar), (Ids{c.shown}));
    const auto selections = reported();
    ASSERT_FALSE(selections.empty());
    EXPECT_EQ(selections.back().first, c.shown);
  }
}

TEST_F(DashboardTilesTest, ScrollingReachesBothEndsInEitherDirectionAndANarrowRowIsCentred) {
  auto bar = showBar();
  bar->reloadTiles(false);
  bar->layoutIfNeeded();
  const double end = 5 * 100 + 4 * 8 - 375;
  struct Case {
    size_t tile;
    bool rightToLeft;
    double x;
  };
  for (const Case& c :
       std::vector<Case>{{0, false, 0}, {4, false, end}, {0, true, end}, {4, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.tile) + (c.rightToLeft ? " right to left" : ""));
    platform::ui::View::setDefaultSemanticContentAttribute(
        c.rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                      : platform::ui::SemanticContentAttribute::unspecified);
    bar->scrollToTile(*bar->tiles[c.tile], false, false);
    EXPECT_DOUBLE_EQ(bar->contentOffset().x, c.x);
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);

  auto narrow = showBar(60, 0);
  narrow->reloadTiles(false);
  narrow->setNeedsLayout();
  narrow->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(narrow->contentOffset().x, (300 - 375) / 2.0);
}

// A middle tile, however it is selected, scrolls the bar by the least move that brings it and one
// tile's width on each side of it into sight, measured where the tiles stand inside the margins.
TEST_F(DashboardTilesTest, AMiddleTileScrollsItsNeighbourhoodIntoSightHoweverItIsSelected) {
  auto bar = showBar();
  constexpr double kMargin = 16;
  bar->setInspectableValue("margin", Value(kMargin));
  bar->reloadTiles(false);
  bar->layoutIfNeeded();
  ASSERT_GT(bar->tiles.size(), 3u);
  const int id = bar->tiles[2]->tag();
  const double x = kMargin + 2 * (100 + 8);
  const double expected = x + 2 * 100 - bar->bounds().width();
  ASSERT_GT(expected, 0) << "the tile after the third stands past the bar's end";
  struct Way {
    const char* name;
    std::function<void()> select;
  };
  const Way ways[] = {
      {"a tap", [&] { ASSERT_TRUE(app().tap(bar->tiles[2])); }},
      {"the selection notification",
       [&] {
         platform::NotificationCenter::defaultCenter().post("dashboardTileSelected",
                                                            Value(int64_t{id}));
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    bar->setContentOffset({0, 0});
    way.select();
    app().settle();
    EXPECT_EQ(bar->selectedIndex, id);
    EXPECT_NEAR(bar->contentOffset().x, expected, 0.5);
    reported();
  }
}

// A disabled tile is drawn at half alpha and can be selected; a tap clears the dashboard's
// blood-pressure screen record and reports the tile.
TEST_F(DashboardTilesTest, ADisabledTileIsGreyedAndSelectable) {
  greyedRegion();
  pair(kPairedDuetra337);
  saveSwitches({{"ekg", false}});
  auto bar = showBar();
  // The dashboard's side margin, so the picture shows the bar as the dashboard draws it.
  constexpr double kMargin = 16;
  bar->setInspectableValue("margin", Value(kMargin));
  bar->reloadTiles(false);
  ASSERT_EQ(tags(*bar), (Ids{99, 101, 107, 102, 103}));
  EXPECT_EQ(bar->tiles[3]->alpha(), 0.5);
  EXPECT_EQ(bar->tiles[1]->alpha(), 1.0);
  reported();
  // At rest the row starts one margin in from the screen's edge, the greyed tile after the lit
  // ones.
  EXPECT_NEAR(inWindow(*bar->tiles.front()).minX(), kMargin, 0.5);
  EXPECT_LT(inWindow(*bar->tiles[3]).minX(), bar->bounds().width()) << "a greyed tile in sight";
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "DashboardTilesStrip.png"));
  // Scrolled as far as the selected tile's leading edge: it stays whole in sight, with both
  // greyed tiles beside it.
  auto selected = std::find_if(bar->tiles.begin(), bar->tiles.end(),
                               [](const auto& tile) { return tile->isOn(); });
  ASSERT_NE(selected, bar->tiles.end());
  bar->setContentOffset({(*selected)->convertRectTo((*selected)->bounds(), bar.get()).minX(), 0});
  const auto inSight = [&](const auto& tile) {
    const auto frame = tile->convertRectTo(tile->bounds(), bar.get());
    return frame.minX() >= bar->bounds().minX() && frame.maxX() <= bar->bounds().maxX();
  };
  EXPECT_TRUE(inSight(*selected)) << "the selected tile stands whole in the strip";
  EXPECT_TRUE(inSight(bar->tiles[3])) << "a greyed tile stands whole beside it";

  vantaline::WQAnalytics::shared().isBPDashboardScreenTracked = true;
  bar->setContentOffset({100, 0});
  ASSERT_TRUE(app().tap(bar->tiles[3]));
  EXPECT_EQ(bar->selectedIndex, 102);
  EXPECT_EQ(lit(*bar), (Ids{102}));
  EXPECT_EQ(reported(), (std::vector<std::pair<int, bool>>{{102, true}}));
  EXPECT_FALSE(vantaline::WQAnalytics::shared().isBPDashboardScreenTracked);
}

// The rectangle (tile points) that an icon's drawn pixels cover; empty when nothing is drawn.
platform::ui::Rect iconInk(const CustomTileButton& tile) {
  auto& icon = *tile.imageView();
  auto picture = platform::ui::snapshotImage(icon, 1);
  if (!picture)
    return {};
  int left = picture->pixelWidth(), top = picture->pixelHeight(), right = -1, bottom = -1;
  for (int y = 0; y < picture->pixelHeight(); ++y)
    for (int x = 0; x < picture->pixelWidth(); ++x)
      if (auto p = picture->pixel(x, y); p && p->alpha > 64) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0)
    return {};
  const auto origin = icon.frame().origin;
  return platform::ui::Rect(origin.x + left, origin.y + top, right - left + 1.0,
                            bottom - top + 1.0);
}

// Whatever size a tile's image comes in (the weight and ECG pictures are larger than the others)
// and however many lines its title takes, every tile draws its icon in one 24-point square at the
// same height, centred across the tile, and its title clear of the tile's edges.
TEST_F(DashboardTilesTest, EveryTileDrawsItsIconAtOneSizeAndPlaceAndItsTitleInsideTheTile) {
  greyedRegion();
  pair(kPairedDuetra337);
  for (const char* language : {"en-US", "ar", "de-DE", "ja"}) {
    SCOPED_TRACE(language);
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    auto bar = showBar();
    bar->reloadTiles(false);
    ASSERT_EQ(tags(*bar), (Ids{99, 101, 102, 103, 107}));
    bar->layoutIfNeeded();
    bool twoLines = false;
    for (const auto& tile : bar->tiles) {
      for (bool on : {false, true}) {
        tile->setIsOn(on);
        tile->layoutIfNeeded();
        const auto ink = iconInk(*tile);
        const double width = tile->bounds().width();
        SCOPED_TRACE(tile->title() + (on ? " on" : " off"));
        ASSERT_GT(ink.width(), 10) << "an icon is drawn";
        EXPECT_GE(ink.minX(), (width - 24) / 2 - 0.5);
        EXPECT_LE(ink.maxX(), (width + 24) / 2 + 0.5);
        EXPECT_GE(ink.minY(), 12 - 0.5) << "the icon's top";
        EXPECT_LE(ink.maxY(), 36 + 0.5) << "the icon's bottom";
        EXPECT_NEAR(ink.midX(), width / 2, 1.5) << "centred across the tile";
        const auto& title = *tile->titleLabel();
        const auto text = title.drawnTextRect();
        EXPECT_GE(title.frame().minX() + text.minX(), 6) << "the title keeps off the left edge";
        EXPECT_LE(title.frame().minX() + text.maxX(), width - 6) << "and off the right edge";
        EXPECT_FALSE(title.textIsCut()) << "the whole title shows";
        EXPECT_GE(title.frame().minY(), ink.maxY()) << "the title stays under the icon";
        EXPECT_LE(title.frame().maxY(), tile->bounds().height() - 4);
        twoLines = twoLines || text.height() > 2 * title.font().lineHeight() - 2;
      }
    }
    if (std::string(language) == "en-US") {
      EXPECT_TRUE(twoLines) << "the bar holds a two-line title";
    }
    bar->removeFromSuperview();
  }
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

// However often a tile is redrawn, a tap flips it once and sends its action once.
TEST_F(DashboardTilesTest, OneTapTogglesOnceAfterRedraws) {
  screen_ = std::make_shared<vantaline::BaseViewController>();
  app().show(screen_);
  auto tile = std::make_shared<CustomTileButton>(platform::ui::Rect(20, 100, 100, 76));
  screen_->view()->addSubview(tile);
  tile->setTitle("Weight");
  tile->setIsOn(true);
  tile->setIsDisabled(true);
  EXPECT_EQ(tile->gestureRecognizers().size(), 1u);
  int actions = 0;
  tile->addTarget(platform::ui::ControlEvent::touchUpInside,
                  [&actions](platform::ui::Control&) { ++actions; });
  ASSERT_TRUE(app().tap(tile));
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(tile->isOn());
  EXPECT_EQ(tile->titleLabel()->text(), "Weight");
  EXPECT_EQ(tile->alpha(), 0.5);
}

// The launched app's dashboard holds the bar: it follows the bar's selection, the selection
// notification and an edit of the user's switches.
TEST_F(DashboardTilesTest, TheDashboardFollowsItsTileBar) {
  greyedRegion();
  pair(kPairedDuetra337);
  auto dashboard = std::make_shared<vantaline::DashboardViewController>();
  app().show(vantaline::BaseNavigationController::make(dashboard));
  app().settle();
  auto bar = dashboard->dashBoardTilesView;
  ASSERT_TRUE(bar);
  EXPECT_EQ(tags(*bar), (Ids{99, 101, 102, 103, 107}));
  EXPECT_EQ(dashboard->currentTileIndex, 101);
  saveSwitches({{"ekg", false}});
  app().settle();
  EXPECT_EQ(tags(*bar), (Ids{99, 101, 107, 102, 103}));
  EXPECT_EQ(bar->tiles[3]->alpha(), 0.5);

  ASSERT_TRUE(app().tap(bar->tiles[2]));
  app().settle();
  EXPECT_EQ(dashboard->currentTileIndex, 107);
  platform::NotificationCenter::defaultCenter().post("dashboardTileSelected", Value(int64_t{102}));
  app().settle();
  EXPECT_EQ(dashboard->currentTileIndex, 102);
}

TEST_F(DashboardTilesTest, ARightToLeftDashboardOpensItsBarAtTheLeadingEnd) {
  pair(kPairedDuetra337);
  auto bar = dashboardBarReading(true);
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  ASSERT_TRUE(bar && bar->contentView);
  const double leadingEnd = bar->contentView->bounds().width() - bar->bounds().width();
  ASSERT_GT(leadingEnd, 0) << "the five tiles are wider than the bar";
  EXPECT_DOUBLE_EQ(bar->contentOffset().x, leadingEnd);
}

// The bar's tile row keeps the 16-point side margin of the panels under it at both ends: the
// first tile stands 16 points in from the screen edge it starts at, left or (right to left) right,
// and the last one as far in once the bar is scrolled to its end; every tile keeps its width.
TEST_F(DashboardTilesTest, TheTileRowKeepsTheSideMarginAtBothEnds) {
  constexpr double kMargin = 16;
  pair(kPairedDuetra337);
  for (bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    auto bar = dashboardBarReading(rightToLeft);
    ASSERT_TRUE(bar && bar->contentView && bar->tiles.size() > 1);
    const double width = bar->bounds().width();
    const double farEnd = bar->contentSize().width - width;
    ASSERT_GT(farEnd, 0) << "the five tiles are wider than the bar";
    for (const auto& tile : bar->tiles)
      EXPECT_NEAR(tile->bounds().width(), bar->tileWidth, 0.5)
          << "the margins take no width from the tiles";
    // The reading end first, then the other end.
    bar->setContentOffset({rightToLeft ? farEnd : 0, 0});
    const auto first = inWindow(*bar->tiles.front());
    EXPECT_NEAR(rightToLeft ? width - first.maxX() : first.minX(), kMargin, 0.5);
    bar->setContentOffset({rightToLeft ? 0 : farEnd, 0});
    const auto last = inWindow(*bar->tiles.back());
    EXPECT_NEAR(rightToLeft ? last.minX() : width - last.maxX(), kMargin, 0.5);
  }
}

// A bar with room for its tiles but not for both margins (a tablet's seven tiles) shows the whole
// row at rest with the full margin at both ends, the tiles sharing what is left, in either
// reading direction; a few points more than the bar would leave one end's margin short.
TEST_F(DashboardTilesTest, ATileRowThatAlmostFitsKeepsTheWholeMarginAtBothEnds) {
  pair(kPairedDuetra337);
  for (bool rightToLeft : {false, true}) {
    auto bar = dashboardBarReading(rightToLeft);
    ASSERT_TRUE(bar && bar->contentView && bar->tiles.size() > 1);
    const double margin = bar->margin;
    ASSERT_GT(margin, 0);
    const double n = static_cast<double>(bar->tiles.size());
    const double tilesWidth = n * bar->tileWidth + (n - 1) * bar->spacing;
    for (double room : {0.0, margin, 2 * margin - 1}) {
      SCOPED_TRACE(std::string(rightToLeft ? "right to left" : "left to right") + ", room " +
                   std::to_string(room));
      const double width = tilesWidth + room;
      setBarWidth(*bar, width);
      const auto shown = inWindow(*bar);
      const auto left = inWindow(*(rightToLeft ? bar->tiles.back() : bar->tiles.front()));
      const auto right = inWindow(*(rightToLeft ? bar->tiles.front() : bar->tiles.back()));
      EXPECT_NEAR(left.minX() - shown.minX(), margin, 0.5) << "the left end's margin";
      EXPECT_NEAR(shown.maxX() - right.maxX(), margin, 0.5) << "the right end's margin";
      EXPECT_LE(bar->contentSize().width, width + 0.5) << "the whole row shows without scrolling";
      for (const auto& tile : bar->tiles)
        EXPECT_NEAR(tile->bounds().width(), bar->tiles.front()->bounds().width(), 0.5);
    }
  }
}

// A row wider than its bar is seen to go on: at rest, with the margin at the reading end, the far
// edge cuts a tile and at least a quarter of it shows, also at widths where tiles of their nominal
// width would leave a gap there, or a sliver, as if the row ended short of the edge.
TEST_F(DashboardTilesTest, AnOverflowingRowShowsPartOfTheNextTileAtTheFarEdge) {
  pair(kPairedDuetra337);
  for (bool rightToLeft : {false, true}) {
    auto bar = dashboardBarReading(rightToLeft);
    ASSERT_TRUE(bar && bar->contentView && bar->tiles.size() > 4);
    const double margin = bar->margin, step = bar->tileWidth + bar->spacing;
    struct Case {
      double width;
      bool nominal;  // tiles of the nominal width already show enough of the cut one
    };
    // The fifth tile would start exactly at the edge, just past it behind the gap, or a sliver in.
    for (const Case& c :
         {Case{margin + 4 * step, false}, Case{margin + 4 * step - 4, false},
          Case{margin + 4 * step + 10, false}, Case{margin + 4 * step + 40, true}}) {
      SCOPED_TRACE(std::string(rightToLeft ? "right to left" : "left to right") + ", width " +
                   std::to_string(c.width));
      setBarWidth(*bar, c.width);
      ASSERT_GT(bar->contentSize().width, c.width) << "the row scrolls";
      bar->setContentOffset({rightToLeft ? bar->contentSize().width - c.width : 0, 0});
      const auto shown = inWindow(*bar);
      const auto first = inWindow(*bar->tiles.front());
      EXPECT_NEAR(rightToLeft ? shown.maxX() - first.maxX() : first.minX() - shown.minX(), margin,
                  0.5)
          << "the reading end's margin";
      double cutShown = 0;
      for (const auto& tile : bar->tiles) {
        const auto f = inWindow(*tile);
        EXPECT_NEAR(f.width(), first.width(), 0.5) << "every tile as wide";
        const double edge = rightToLeft ? shown.minX() : shown.maxX();
        if (f.minX() < edge && f.maxX() > edge)
          cutShown = (rightToLeft ? f.maxX() - edge : edge - f.minX()) / f.width();
      }
      EXPECT_GE(cutShown, 0.25 - 1e-9)
          << "the far edge cuts a tile, a quarter of it or more in sight";
      if (c.nominal) {
        EXPECT_NEAR(first.width(), bar->tileWidth, 0.5);
      }
    }
  }
}

}  // namespace
}  // namespace apptest::dashboardtilestest

// The dashboard's cards on the app as `vantaline` starts it for a signed-in user with a year of
// readings (the crawl's cloud user), driven by a finger through screencrawl::visit(): each of
// the ECG card's controls opens its screen, and a card's tour leaves the dashboard to the finger
// (also when the tiles reload as its last step fades out).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "data/Weight.h"
#include "devices/connectivity/DiscardedReadingViewController.h"
#include "ecg/reading/EKGReadingGraphViewController.h"
#include "ecg/reading/EKGScrollView.h"
#include "insights/InsightManager.h"
#include "insights/InsightView.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/AppTestSupport.h"
#include "tests/ScreenCrawl.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"

namespace {

screencrawl::Start startNamed(const std::string& name) {
  if (auto start = screencrawl::startNamed(name))
    return *start;
  ADD_FAILURE() << "no start " << name;
  return {};
}

TEST(EcgCardRoadsTest, TheCardsControlsOpenTheirScreens) {
  const std::string tile = "CustomTileButton \"ECG\" in DashboardViewController";
  struct Case {
    const char* control;
    const char* screen;
  };
  for (const auto& c : std::vector<Case>{
           // The card is as tall as it is drawn: its trace and buttons take touches.
           {"CustomImageTextColorThemeButton \"  See your trend\" in DashboardViewController",
            "HistoryEKGViewController"},
           // The how-to button is titled (it was a blank button beside "See your trend"); the
           // list it opens cannot reach the video service from a start and offers to try again.
           {"Button \"How to record an ECG\" in DashboardViewController",
            "VideoPlayListViewController + CustomAlertView"},
           // A finger on the trace reaches the card, not the kit's drawing.
           {"EKGFileView \"Chart\" in DashboardViewController",
            "DashboardViewController > EKGReadingGraphViewController"},
           // The recording screen is made with the chosen recorder's configuration.
           {"Label \"Record a new ECG\" in DashboardViewController",
            "DashboardViewController > EKGBaseKVQEcgMonitorViewController"}}) {
    SCOPED_TRACE(c.control);
    auto visit = screencrawl::visit(startNamed("cloud-phone-en"), {tile, c.control});
    EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
    EXPECT_EQ(visit.screen, c.screen);
  }
}

// The ECG card's latest recording, opened full size from its trace in English and in Arabic: the
// card and the screen's title date it, the screen draws its trace, and its panel opens collapsed
// under "MORE" (the toggles show once it is opened).
TEST(EcgCardRoadsTest, TheFullGraphDrawsTheCardsDatedRecordingWithItsPanelCollapsed) {
  struct Case {
    const char* start;
    const char* tile;
    const char* chart;
    const char* lastReading;
  };
  for (const auto& c : std::vector<Case>{
           {"cloud-phone-en", "CustomTileButton \"ECG\" in DashboardViewController",
            "EKGFileView \"Chart\" in DashboardViewController", "Last reading: "},
           {"cloud-phone-ar", "CustomTileButton \"تخطيط القلب\" in DashboardViewController",
            "EKGFileView \"الرسم البياني\" in DashboardViewController", "آخر قراءة: "}}) {
    SCOPED_TRACE(c.start);
    bool dated = false;
    auto onCard = screencrawl::visit(startNamed(c.start), {c.tile}, [&](auto& app) {
      for (const auto& text : app.textsShown())
        if (text.starts_with(c.lastReading)) {
          dated = true;
          EXPECT_FALSE(text.starts_with(std::string(c.lastReading) + ",")) << text;
        }
    });
    EXPECT_TRUE(dated) << "the card shows its last reading";
    auto visit = screencrawl::visit(startNamed(c.start), {c.tile, c.chart}, [&](auto&) {
      auto top = platform::ui::Application::shared().keyWindow()->topViewController();
      if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(top))
        top = navigation->topViewController();
      auto graph = std::dynamic_pointer_cast<vantaline::EKGReadingGraphViewController>(top);
      ASSERT_TRUE(graph);
      const auto result =
          graph->ekgPaiResultView->convertRectTo(graph->ekgPaiResultView->bounds(), nullptr);
      const auto rate = graph->ekgAverageHeartRateLabel->convertRectTo(
          graph->ekgAverageHeartRateLabel->bounds(), nullptr);
      if (std::string(c.start).ends_with("-ar"))
        EXPECT_LE(rate.maxX(), result.minX()) << "the rate after the determination, leftwards";
      else
        EXPECT_LE(result.maxX(), rate.minX());
      const std::string title = graph->navigationItem().title;
      EXPECT_FALSE(title.empty() || title.starts_with(",")) << title;
      EXPECT_EQ(graph->moreViewHeight->constant(),
                vantaline::EKGReadingGraphViewController::kCollapsedHeight);
      EXPECT_EQ(graph->moreView->frame().height(),
                vantaline::EKGReadingGraphViewController::kCollapsedHeight);
      // The trace is drawn in its blue across the screen's trace area.
      auto picture = platform::ui::snapshotImage(1.0);
      ASSERT_TRUE(picture);
      const auto area =
          graph->ekgScrollView->convertRectTo(graph->ekgScrollView->bounds(), nullptr);
      int traced = 0;
      for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y)
        for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x)
          if (auto p = picture->pixel(x, y); p && p->blue > 120 && p->red < 60 && p->green < 150)
            ++traced;
      EXPECT_GT(traced, 300) << "blue trace pixels";
    });
    EXPECT_EQ(visit.screen, "DashboardViewController > EKGReadingGraphViewController");
    // The determination, the rate and the information button lie side by side, in the reading
    // order of the language.
    for (const auto& finding : visit.findings)
      EXPECT_NE(platform::ui::auditKindName(finding.kind), "overlapping-text")
          << finding.view << ": " << finding.detail;
  }
}

// In a region whose device list has no thermometer (the phone-only user's, in the Netherlands) the
// temperature card's set-up cannot register one: its result says so, shows no empty picture, and
// its button goes back to the set-up to try again.
TEST(TemperatureCardRoadsTest, AThermometerSetUpWithoutAThermometerModelEndsUnsuccessful) {
  const std::vector<std::string> toResult{
      "row 0.0 \"All other blood pressure monitors\" in PairingDeviceSelectionViewController",
      "Button \"Next: pairing\" in PairingDeviceSelectionViewController",
      "Button \"Skip\" in BaseNavigationController",
      "CustomTileButton \"Daily overview\" in DashboardViewController",
      "row 3.0 \"Temperature\" in DashboardViewController",
      "Button \"\" in DashboardViewController#1",
      "DayGreenNightBlueButton \"Yes\" in EnablingYourThermometerDeviceViewController"};
  bool said = false;
  auto result = screencrawl::visit(startNamed("local-phone-en"), toResult, [&](auto& app) {
    said = app.isShowingText(vantaline::localized("def_pairing_unsuccessful"));
  });
  ASSERT_EQ(result.screen, "DashboardViewController > PairingCompleteViewController")
      << ::testing::PrintToString(result.leftOut);
  EXPECT_TRUE(said);
  // Nothing left on it that shows nothing or does nothing.
  EXPECT_TRUE(result.findings.empty()) << ::testing::PrintToString(result.findings.size());
  for (const auto& finding : result.findings)
    ADD_FAILURE() << platform::ui::auditKindName(finding.kind) << " " << finding.view;
  auto back = toResult;
  back.push_back("Button \"" + vantaline::localized("def_connect_again") +
                 "\" in PairingCompleteViewController");
  auto again = screencrawl::visit(startNamed("local-phone-en"), back);
  EXPECT_TRUE(again.leftOut.empty()) << ::testing::PrintToString(again.leftOut);
  EXPECT_EQ(again.screen, "DashboardViewController > EnablingYourThermometerDeviceViewController");
}

// The combined monitor's card (the user owns one) is as tall as its row and lays its buttons out
// under its trace, on the phone (where its table scrolls it into sight) and on the wider pad: each
// opens its screen. The card's tour is skipped on the way, as a person does.
TEST(EcgCardRoadsTest, TheCombinedMonitorsCardOpensItsScreens) {
  const std::string tile = "CustomTileButton \"Blood pressure + ECG\" in DashboardViewController";
  const std::string skip = "Button \"Skip\" in window";
  struct Case {
    const char* start;
    const char* control;
    const char* screen;
  };
  for (const auto& c : std::vector<Case>{
           {"cloud-phone-en", "Button \"Quick tips\" in DashboardViewController",
            "EKGInstructionViewController"},
           {"cloud-phone-en", "Button \"How to record an ECG\" in DashboardViewController",
            "VideoPlayListViewController + CustomAlertView"},
           {"cloud-tablet-en", "Button \"Quick tips\" in DashboardViewController",
            "EKGInstructionViewController"}}) {
    SCOPED_TRACE(std::string(c.start) + ": " + c.control);
    auto visit = screencrawl::visit(startNamed(c.start), {tile, skip, c.control});
    EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
    EXPECT_EQ(visit.screen, c.screen);
  }
}

// The combined monitor's card tour, walked to its end on the dashboard a reminder opened: the
// monitor's automatic transfer ends while the last step fades out (the dashboard reloads its tiles
// then), and the tour still ends there. Each tap moves it on, no step stays over the card, and the
// card's button under it opens its screen.
TEST(EcgCardRoadsTest, TheCombinedMonitorsTourEndsAtItsLastStepAsATransferEnds) {
  bool overlayShown = true;
  auto visit = screencrawl::visit(
      startNamed("notifications-phone-en"),
      {"notification \"a blood-pressure reminder\"",
       "CustomTileButton \"Blood pressure + ECG\" in DashboardViewController",
       "TutorialOverlayView \"Your latest ECG is shown here. Tap it to\" in window",
       "TutorialOverlayView \"Tap here to measure your blood pressure \" in window",
       "Button \"How to record an ECG\" in DashboardViewController"},
      [&](auto&) { overlayShown = vantaline::isTutorialOverlayShown(); });
  EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
  EXPECT_TRUE(visit.unchanged.empty()) << ::testing::PrintToString(visit.unchanged);
  EXPECT_FALSE(overlayShown);
  EXPECT_EQ(visit.screen, "VideoPlayListViewController + CustomAlertView");
}

// A recording that came back with a clinician's over-read shows "Analysis reports" in its row of
// the ECG history, and the button opens the report.
TEST(EcgHistoryRoadsTest, ARecordingsOverReadOpensItsAnalysisReport) {
  auto visit = screencrawl::visit(
      startNamed("cloud-phone-en"),
      {"CustomTileButton \"ECG\" in DashboardViewController",
       "CustomImageTextColorThemeButton \"  See your trend\" in DashboardViewController",
       "Button \"Skip\" in window", "Button \"Analysis reports\" in HistoryEKGViewController"});
  EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
  EXPECT_EQ(visit.screen, "AnalysisReportDetailsViewController");
}

// A weight set aside as discarded: the weight card's "Check discarded readings" opens their list
// (its rows' weight and time texts are built with the app's profile, language and units).
TEST(WeightCardRoadsTest, CheckDiscardedReadingsOpensTheirList) {
  auto visit = screencrawl::visit(
      startNamed("cloud-phone-en"),
      {"CustomTileButton \"Weight\" in DashboardViewController", "Button \"Skip\" in window",
       "Button \"Check discarded readings\" in DashboardViewController"});
  EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
  EXPECT_EQ(visit.screen, "DiscardedReadingViewController");
}

// The discarded readings list what the scale set aside up to now: a weight held back a moment ago
// is listed, also one taken half an hour ago in a time zone far ahead, while those dated later
// than now (a scale whose clock runs ahead: a minute, an hour later the same day) stay off the
// list and out of its count.
TEST(WeightCardRoadsTest, DiscardedReadingsDatedAheadOfNowStayOffTheList) {
  auto start = startNamed("cloud-phone-en");
  start.phone = [](platform::db::Database& database) {
    const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970) * 1000;
    const int64_t offset = platform::TimeZone::current().secondsFromGMT(platform::Clock::now());
    struct Held {
      double kg;
      int64_t fromNow;  // milliseconds
      int64_t offset;   // of the time zone the scale took it in, seconds
    };
    // The last one half an hour ago in Tokyo, before a flight to where the phone is now.
    for (const Held& held : {Held{61.5, -60'000, offset}, Held{62.5, 60'000, offset},
                             Held{63.5, 3'600'000, offset}, Held{65.5, -1'800'000, 32'400}}) {
      vantaline::Weight weight;
      weight.setStartDate(now + held.fromNow);
      weight.setMeasurement(held.kg);
      weight.setUserNumberInDevice(1);
      weight.setIsDiscarded(true);
      weight.setTimeZone(std::to_string(held.offset));
      weight.updateMeasurementLocalDate();
      ASSERT_TRUE(database.write([&] { database.add(weight); }));
    }
  };
  std::vector<std::string> shown;
  std::vector<double> listed;
  auto visit = screencrawl::visit(
      start,
      {"CustomTileButton \"Weight\" in DashboardViewController", "Button \"Skip\" in window",
       "Button \"Check discarded readings\" in DashboardViewController"},
      [&](platform::ui::AppHarness& app) {
        shown = app.textsShown();
        auto screen = std::dynamic_pointer_cast<vantaline::DiscardedReadingViewController>(
            apptest::innermostAppScreen());
        ASSERT_TRUE(screen);
        for (const auto& reading : screen->viewModel.weightReadings)
          listed.push_back(reading.measurement());
      });
  EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
  ASSERT_EQ(visit.screen, "DiscardedReadingViewController");
  // Newest local time first: the one of Tokyo, the one the scale set aside a moment ago, then
  // the start's own of four days ago.
  EXPECT_EQ(listed, (std::vector<double>{65.5, 61.5, 64.2}));
  auto showing = [&](const std::string& part) {
    return std::any_of(shown.begin(), shown.end(), [&](const std::string& text) {
      return text.find(part) != std::string::npos;
    });
  };
  EXPECT_TRUE(showing("61.5")) << ::testing::PrintToString(shown);
  EXPECT_FALSE(showing("62.5")) << ::testing::PrintToString(shown);
  EXPECT_FALSE(showing("63.5")) << ::testing::PrintToString(shown);
  EXPECT_TRUE(showing("65.5")) << ::testing::PrintToString(shown);
  EXPECT_TRUE(showing("3 readings")) << ::testing::PrintToString(shown);
}

// A card's tour step, once placed, stays where it is through the card's own layouts: it does not
// fade in again and again with the window closed to touches, and the next tile takes the finger
// (the weight card's tour; the blood-pressure card's morning and evening step of a user who has
// measured today, at the start in Germany).
TEST(DashboardCardTourRoadsTest, ACardsTourLeavesThePadToTheFinger) {
  struct Case {
    const char* start;
    std::vector<std::string> taps;
  };
  for (const auto& c :
       std::vector<Case>{{"cloud-tablet-en",
                          {"CustomTileButton \"Daily overview\" in DashboardViewController",
                           "CustomTileButton \"Blood pressure\" in DashboardViewController",
                           "CustomTileButton \"Weight\" in DashboardViewController",
                           "CustomTileButton \"Muscle & fat\" in DashboardViewController"}},
                         {"cloud-tablet-ar",
                          {"CustomTileButton \"الملخص اليومي\" in DashboardViewController"}}}) {
    SCOPED_TRACE(c.start);
    auto visit = screencrawl::visit(startNamed(c.start), c.taps);
    EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
    EXPECT_EQ(visit.screen, "DashboardViewController");
  }
}

// The insight strip under the tiles tells a tip of the vital shown: the blood-pressure card's tip
// shows on the blood-pressure tile, and goes with the strip when the user turns to a tile that has
// no tip of its own.
TEST(DashboardInsightRoadsTest, TheStripShowsOnlyTheShownTilesTip) {
  const std::string bloodPressure =
      "CustomTileButton \"Blood pressure\" in DashboardViewController";
  struct Case {
    std::vector<std::string> taps;
    bool shown;
  };
  for (const auto& c : std::vector<Case>{
           {{bloodPressure}, true},
           {{bloodPressure, "CustomTileButton \"Weight\" in DashboardViewController"}, false},
           {{bloodPressure, "CustomTileButton \"Temperature\" in DashboardViewController"},
            false}}) {
    SCOPED_TRACE(c.taps.back());
    std::string tip;
    bool showing = false;
    auto visit = screencrawl::visit(startNamed("cloud-phone-en"), c.taps, [&](auto& app) {
      auto insight = vantaline::InsightManager::shared().insight(0);
      ASSERT_TRUE(insight) << "a blood-pressure tip is stored or shipped";
      tip = vantaline::localized(insight->message());
      showing = app.isShowingText(tip);
      // The vital's content starts right under the tiles and the strip, whether it shows or not.
      std::shared_ptr<vantaline::DashboardViewController> dashboard;
      auto top = platform::ui::Application::shared().keyWindow()->topViewController();
      if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(top))
        top = tabs->selectedViewController();
      if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(top))
        top = navigation->topViewController();
      dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(top);
      ASSERT_TRUE(dashboard);
      const auto strip = dashboard->topView->convertRectTo(dashboard->topView->bounds(), nullptr);
      const auto content =
          dashboard->vitalsView->convertRectTo(dashboard->vitalsView->bounds(), nullptr);
      EXPECT_DOUBLE_EQ(content.minY(), strip.maxY()) << "no band between the strip and the card";
    });
    EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
    EXPECT_EQ(showing, c.shown) << tip;
  }
}

// The tips the app ships read in the user's language: in Japanese the blood-pressure tile's strip
// shows the Japanese tip of the shipped list, not its English sentence.
TEST(DashboardInsightRoadsTest, AShippedTipReadsInTheUsersLanguage) {
  const auto tablePath =
      platform::Bundle::main().pathForResource("Localizable", "json", std::string("ja.lproj"));
  ASSERT_TRUE(tablePath);
  const auto tableText = platform::files::readText(*tablePath);
  ASSERT_TRUE(tableText);
  const auto table = platform::Json::parse(*tableText);
  ASSERT_TRUE(table && table->isDictionary());
  const std::string translatedTip =
      (*table)["insight_builtin_blood_pressure_message"].stringOr("<none>");
  bool showing = false;
  std::string tip;
  // The dashboard opens on the blood-pressure tile.
  auto visit = screencrawl::visit(
      screencrawl::Start{"cloud-phone-ja", screencrawl::User::cloudUser, "phone", "ja", "JP"}, {},
      [&](auto& app) {
        auto insight = vantaline::InsightManager::shared().insight(0);
        ASSERT_TRUE(insight);
        tip = insight->message();
        showing = app.isShowingText(translatedTip);
      });
  EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
  // The shipped list names the tip by its key; the strip shows the key's Japanese text.
  EXPECT_EQ(tip, "insight_builtin_blood_pressure_message");
  EXPECT_TRUE(showing) << "the strip shows the text of " << tip;
}

}  // namespace

// The dashboard's ECG card on the app as `vantaline` starts it for a signed-in user with a year of
// recordings (the crawl's cloud user), driven by a finger through screencrawl::visit(): each of
// the card's controls opens its screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ScreenCrawl.h"

namespace {

screencrawl::Start cloudPhone() {
  for (const auto& start : screencrawl::allStarts())
    if (start.name == "cloud-phone-en")
      return start;
  ADD_FAILURE() << "no start cloud-phone-en";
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
           {"Button \"\" in DashboardViewController", "VideoPlayListViewController"},
           // A finger on the trace reaches the card, not the kit's drawing.
           {"EKGFileView \"Chart\" in DashboardViewController",
            "DashboardViewController > EKGReadingGraphViewController"},
           // The recording screen is made with the chosen recorder's configuration.
           {"Label \"Record a new ECG\" in DashboardViewController",
            "DashboardViewController > EKGBaseKVQEcgMonitorViewController"}}) {
    SCOPED_TRACE(c.control);
    auto visit = screencrawl::visit(cloudPhone(), {tile, c.control});
    EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
    EXPECT_EQ(visit.screen, c.screen);
  }
}

}  // namespace

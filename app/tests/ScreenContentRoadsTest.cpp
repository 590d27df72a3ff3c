// What screens that once drew little or nothing show on the app as `vantaline` starts it, reached
// by a finger through screencrawl::visit() from the crawl's starts: the texts a user reads and
// where they stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/ScreenCrawl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "vitals/bloodpressure/afib/AfibReportViewController.h"

namespace {

screencrawl::Start screenContentStart(const std::string& name) {
  for (const auto& start : screencrawl::allStarts())
    if (start.name == name)
      return start;
  ADD_FAILURE() << "no start " << name;
  return {};
}

// Every visible view of the key window of type T, in drawing order.
template <typename T>
std::vector<std::shared_ptr<T>> screenContentViews() {
  std::vector<std::shared_ptr<T>> out;
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return out;
  std::function<void(const std::shared_ptr<platform::ui::View>&)> walk =
      [&](const std::shared_ptr<platform::ui::View>& view) {
        if (view->isHidden() || view->alpha() < 0.01)
          return;
        if (auto typed = std::dynamic_pointer_cast<T>(view))
          out.push_back(typed);
        for (const auto& sub : view->subviews())
          walk(sub);
      };
  walk(window);
  return out;
}

// The screen a user looks at: the top screen of the selected tab's navigation, or what is
// presented.
template <typename T>
std::shared_ptr<T> screenContentTop() {
  auto top = platform::ui::Application::shared().keyWindow()->topViewController();
  if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(top))
    top = tabs->selectedViewController();
  if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(top))
    top = navigation->topViewController();
  return std::dynamic_pointer_cast<T>(top);
}

std::filesystem::path screenContentPicture(const std::string& name) {
  return platform::testing::fixturesFolder().parent_path() / "gallery" / (name + ".png");
}

// The insights screen's first card reads the blood-pressure tip in the user's language, not the
// tip's text key.
TEST(InsightCardRoadsTest, TheCardReadsTheTipsText) {
  std::vector<std::string> pages;
  auto visit =
      screencrawl::visit(screenContentStart("cloud-phone-en"),
                         {"InsightView \"Insights\" in DashboardViewController"}, [&](auto&) {
                           for (const auto& web : screenContentViews<platform::ui::WebView>())
                             pages.push_back(web->lastHTML());
                           platform::ui::snapshot(screenContentPicture("Insights-FirstCard"));
                         });
  ASSERT_EQ(visit.screen, "InsightsViewController") << ::testing::PrintToString(visit.leftOut);
  const std::string tip = vantaline::localized("insight_builtin_blood_pressure_message");
  ASSERT_NE(tip, "insight_builtin_blood_pressure_message");
  bool shown = false;
  for (const auto& page : pages) {
    EXPECT_EQ(page.find("insight_builtin_"), std::string::npos) << page;
    shown = shown || page.find(tip) != std::string::npos;
  }
  EXPECT_TRUE(shown) << ::testing::PrintToString(pages);
}

// Before a country is chosen the sign-in screen is the welcome title and the country field: no
// captions of e-mail and password fields that are not there.
TEST(SignInFaceRoadsTest, BeforeACountryOnlyTheCountryIsAsked) {
  std::vector<std::string> texts;
  auto visit =
      screencrawl::visit(screenContentStart("fresh-phone-en"),
                         {"Button \"Let's begin\" in WelcomeViewController"}, [&](auto& app) {
                           texts = app.textsShown();
                           platform::ui::snapshot(screenContentPicture("SignIn-CountryFirst"));
                         });
  ASSERT_EQ(visit.screen, "SignInViewController") << ::testing::PrintToString(visit.leftOut);
  for (const char* key : {"def_email_address", "def_password", "def_sign_in"})
    EXPECT_EQ(std::count(texts.begin(), texts.end(), vantaline::localized(key)), 0)
        << key << " in " << ::testing::PrintToString(texts);
  EXPECT_EQ(std::count(texts.begin(), texts.end(),
                       vantaline::localized("sign_in_country_selection_placeholder_label")),
            1)
      << ::testing::PrintToString(texts);
}

// The monthly AFib report keeps its share button, the link and the legend above the tab bar,
// whole and taking taps.
TEST(AfibReportRoadsTest, TheShareButtonStandsAboveTheTabBar) {
  for (const char* start : {"cloud-phone-en"}) {
    SCOPED_TRACE(start);
    platform::ui::Rect share, learn, window;
    std::string title;
    auto visit = screencrawl::visit(
        screenContentStart(start),
        {"Button \"More\" in DashboardTabBarViewController",
         "item 1.2 \"AFib Report\" in MenuViewController"},
        [&](auto& app) {
          auto report = screenContentTop<vantaline::AfibReportViewController>();
          ASSERT_TRUE(report);
          share = report->shareReportButton->convertRectTo(report->shareReportButton->bounds(),
                                                           nullptr);
          learn =
              report->learnMoreButton->convertRectTo(report->learnMoreButton->bounds(), nullptr);
          title = report->shareReportButton->currentTitle();
          window = platform::ui::Application::shared().keyWindow()->bounds();
          platform::ui::snapshot(screenContentPicture(std::string("AfibReport-") + start));
        });
    ASSERT_EQ(visit.screen, "AfibReportViewController") << ::testing::PrintToString(visit.leftOut);
    EXPECT_EQ(title, vantaline::localized("def_share_report"));
    const double barTop = window.maxY() - platform::ui::TabBarController::tabBarHeight -
                          platform::ui::Screen::main().safeAreaInsets().bottom;
    EXPECT_LE(share.maxY(), barTop - 8) << "share button down to " << share.maxY();
    EXPECT_LE(learn.maxY(), share.minY());
    EXPECT_GE(share.height(), 44);
  }
}

// On an Arabic screen the reading categories' column headings read in Arabic: no English word
// among the texts shown (the app's name and unit symbols aside).
TEST(ArabicScreenRoadsTest, TheReadingCategoriesHeadingsReadInArabic) {
  std::vector<std::string> texts, expected;
  auto visit = screencrawl::visit(
      screenContentStart("cloud-phone-ar"),
      {"Button \"\u0637\u0628\u064a\u0639\u064a\" in DashboardViewController"}, [&](auto& app) {
        texts = app.textsShown();
        for (const char* key : {"def_systolic", "history_legend_upper_number"})
          expected.push_back(vantaline::localized(key));
        platform::ui::snapshot(screenContentPicture("UnderstandESH-ar"));
      });
  ASSERT_EQ(visit.screen, "UnderstandESHBPReadingsViewController")
      << ::testing::PrintToString(visit.leftOut);
  for (const char* english : {"Systolic", "Diastolic", "Upper number", "Lower number"})
    EXPECT_EQ(std::count(texts.begin(), texts.end(), english), 0)
        << english << " in " << ::testing::PrintToString(texts);
  ASSERT_EQ(expected.size(), 2u);
  for (const auto& arabic : expected)
    EXPECT_EQ(std::count(texts.begin(), texts.end(), arabic), 1)
        << arabic << " in " << ::testing::PrintToString(texts);
}

}  // namespace

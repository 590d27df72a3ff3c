// What screens that once drew little or nothing show on the app as `vantaline` starts it, reached
// by a finger through screencrawl::visit() from the crawl's starts: the texts a user reads and
// where they stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AccountSettingsViewController.h"
#include "account/SignInTableViewCell.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/thermometer/EnablingYourThermometerDeviceViewController.h"
#include "ecg/recording/EKGRecordingIntroViewController.h"
#include "history/HistoryViewController.h"
#include "insights/HistoricInsightViewController.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/WebVideoPlayerView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/ScreenCrawl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "vitals/bloodpressure/afib/AfibReportViewController.h"
#include "vitals/bloodpressure/dashboard/UnderstandBPReadingsViewControllers.h"
#include "vitals/bloodpressure/dashboard/UnderstandReadingCells.h"

namespace {

screencrawl::Start screenContentStart(const std::string& name) {
  if (auto start = screencrawl::startNamed(name))
    return *start;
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
// captions of e-mail and password fields that are not there. The country field opens the country
// list: it shows an arrow at its trailing end, on the left in Arabic. The title's two lines are two
// sentences, each ending with its full stop.
TEST(SignInFaceRoadsTest, BeforeACountryOnlyTheCountryIsAsked) {
  for (const std::string start : {"fresh-phone-en", "fresh-phone-ar"}) {
    SCOPED_TRACE(start);
    const bool arabic = start == "fresh-phone-ar";
    std::vector<std::string> texts;
    std::string title;
    std::optional<std::string> arrowFault = "no sign-in form";
    auto visit = screencrawl::visit(
        screenContentStart(start),
        {arabic ? "Button \"تخطي\" in WelcomeViewController"
                : "Button \"Skip\" in WelcomeViewController"},
        [&](auto& app) {
          texts = app.textsShown();
          for (const auto& form : screenContentViews<vantaline::SignInTableViewCell>()) {
            title = form->topTitle->text();
            arrowFault = apptest::dropDownArrowFault(*form->countryTextField, form->countryArrow,
                                                     *form->countryTextField, arabic);
          }
          platform::ui::snapshot(
              screenContentPicture(arabic ? "SignIn-CountryFirst-ar" : "SignIn-CountryFirst"));
        });
    ASSERT_EQ(visit.screen, "SignInViewController") << ::testing::PrintToString(visit.leftOut);
    EXPECT_EQ(arrowFault, std::nullopt);
    const auto lineBreak = title.find('\n');
    ASSERT_NE(lineBreak, std::string::npos) << title;
    for (const auto& line : {title.substr(0, lineBreak), title.substr(lineBreak + 1)})
      EXPECT_TRUE(!line.empty() && line.back() == '.')
          << "\"" << line << "\" in \"" << title << "\"";
    if (arabic)
      continue;
    for (const char* key : {"def_email_address", "def_password", "def_sign_in"})
      EXPECT_EQ(std::count(texts.begin(), texts.end(), vantaline::localized(key)), 0)
          << key << " in " << ::testing::PrintToString(texts);
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         vantaline::localized("sign_in_country_selection_placeholder_label")),
              1)
        << ::testing::PrintToString(texts);
  }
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
        [&](auto&) {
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

// The Arabic History tiles read from the right: the first tile, blood pressure, at the top right
// and the second at its left, each row filled from the right edge.
TEST(ArabicScreenRoadsTest, TheHistoryTilesReadFromTheRight) {
  std::vector<platform::ui::Rect> tiles;
  std::vector<std::string> titles;
  double width = 0;
  auto visit = screencrawl::visit(
      screenContentStart("cloud-phone-ar"), {"tab 3 \"\u0627\u0644\u0633\u062c\u0644\""},
      [&](auto&) {
        auto history = screenContentTop<vantaline::HistoryViewController>();
        ASSERT_TRUE(history);
        auto& grid = *history->historyCollectionView;
        width = grid.bounds().width();
        for (int item = 0; item < grid.numberOfItemsInSection(0); ++item) {
          auto cell = std::dynamic_pointer_cast<vantaline::HistoryOptionCollectionCell>(
              grid.cellForItem({0, item}));
          ASSERT_TRUE(cell) << "tile " << item;
          tiles.push_back(cell->frame());
          titles.push_back(cell->titleLabel ? cell->titleLabel->text() : "");
        }
        platform::ui::snapshot(screenContentPicture("HistoryTiles-ar"));
      });
  ASSERT_EQ(visit.screen, "HistoryViewController") << ::testing::PrintToString(visit.leftOut);
  ASSERT_GE(tiles.size(), 4u);
  EXPECT_EQ(titles[0], "\u0636\u063a\u0637 \u0627\u0644\u062f\u0645");
  EXPECT_GT(tiles[0].minX(), width / 2) << "the first tile at the right";
  EXPECT_EQ(tiles[0].minY(), tiles[1].minY());
  EXPECT_LT(tiles[1].maxX(), tiles[0].minX()) << "the second tile left of the first";
  EXPECT_GT(tiles[2].minY(), tiles[0].minY());
  EXPECT_GT(tiles[2].minX(), width / 2) << "the next row starts at the right again";
}

// The History tiles of a phone stand in even rows: tiles side by side show their pictures and the
// middles of their names at one height, also where one name takes two lines ("Blood pressure
// + ECG", which then stands no lower than its neighbour's one line), and the grid keeps its
// 20-point inset clear of the tab bar.
TEST(ScreenContentRoadsTest, TheHistoryTilesStandInEvenRowsClearOfTheTabBar) {
  struct Case {
    const char* start;
    const char* tab;
  };
  for (const Case& c : {Case{"cloud-phone-en", "tab 3 \"History\""},
                        Case{"cloud-phone-ar", "tab 3 \"\u0627\u0644\u0633\u062c\u0644\""}}) {
    SCOPED_TRACE(c.start);
    struct Tile {
      platform::ui::Rect frame, icon, title;
      double lines = 0;
    };
    std::vector<Tile> tiles;
    double barTop = 0, lineHeight = 0;
    auto visit = screencrawl::visit(screenContentStart(c.start), {c.tab}, [&](auto&) {
      auto history = screenContentTop<vantaline::HistoryViewController>();
      ASSERT_TRUE(history);
      auto& grid = *history->historyCollectionView;
      for (int item = 0; item < grid.numberOfItemsInSection(0); ++item) {
        auto cell = std::dynamic_pointer_cast<vantaline::HistoryOptionCollectionCell>(
            grid.cellForItem({0, item}));
        ASSERT_TRUE(cell) << "tile " << item << " not shown";
        const auto& title = *cell->titleLabel;
        lineHeight = title.font().lineHeight();
        tiles.push_back({cell->convertRectTo(cell->bounds(), nullptr),
                         cell->iconImageView->convertRectTo(cell->iconImageView->bounds(), nullptr),
                         title.convertRectTo(title.drawnTextRect(), nullptr),
                         std::round(title.drawnTextRect().height() / lineHeight)});
      }
      auto tabs = history->tabBarController();
      ASSERT_TRUE(tabs);
      barTop =
          platform::ui::Application::shared().keyWindow()->bounds().maxY() - tabs->tabBarRoom();
    });
    ASSERT_EQ(visit.screen, "HistoryViewController") << ::testing::PrintToString(visit.leftOut);
    ASSERT_GE(tiles.size(), 7u) << "the phone's seven vitals";
    EXPECT_TRUE(std::any_of(tiles.begin(), tiles.end(), [](const Tile& t) { return t.lines == 2; }))
        << "a name on two lines";
    for (size_t i = 0; i + 1 < tiles.size(); i += 2) {
      SCOPED_TRACE(i);
      const Tile &a = tiles[i], &b = tiles[i + 1];
      ASSERT_EQ(a.frame.minY(), b.frame.minY()) << "one row";
      EXPECT_NEAR(a.icon.minY(), b.icon.minY(), 0.5) << "pictures at one height";
      EXPECT_NEAR(a.title.midY(), b.title.midY(), 0.5) << "names centred at one height";
    }
    for (const Tile& t : tiles) {
      EXPECT_GE(t.icon.minY(), t.frame.minY() + 4) << "picture inside its tile";
      EXPECT_LE(t.title.maxY(), t.frame.maxY() - 4) << "name inside its tile";
    }
    EXPECT_LE(tiles.back().frame.maxY(),
              barTop - vantaline::HistoryViewController::minimumInsetForSection.bottom + 0.5)
        << "the last row keeps the grid's inset above the tab bar";
  }
}

// On an Arabic screen the reading categories' column headings read in Arabic: no English word
// among the texts shown (the app's name and unit symbols aside). The table reads from the right:
// the category, then systolic under its heading, then diastolic at the left, each limit with its
// sign before the number ("<120", "<80"). The footnote under it reads from the right too: every
// line starts at the table's right edge, the short last line included.
TEST(ArabicScreenRoadsTest, TheReadingCategoriesHeadingsReadInArabic) {
  std::vector<std::string> texts, expected;
  platform::ui::Rect status, systolic, diastolic, systolicHeading, diastolicHeading;
  std::vector<platform::ui::Rect> footnoteLines;
  std::string systolicValue, diastolicValue;
  auto visit = screencrawl::visit(
      screenContentStart("cloud-phone-ar"),
      {"Button \"\u0637\u0628\u064a\u0639\u064a\" in DashboardViewController"}, [&](auto& app) {
        texts = app.textsShown();
        for (const char* key : {"def_systolic", "history_legend_upper_number"})
          expected.push_back(vantaline::localized(key));
        auto screen = screenContentTop<vantaline::UnderstandGuidelineReadingsViewController>();
        ASSERT_TRUE(screen);
        auto row = std::dynamic_pointer_cast<vantaline::UnderstandReadingCell>(
            screen->tableViewUnderstandYourReadings->cellForRow({0, 0}));
        ASSERT_TRUE(row);
        auto inWindow = [](const std::shared_ptr<platform::ui::View>& v) {
          return v->convertRectTo(v->bounds(), nullptr);
        };
        status = inWindow(row->statusView);
        systolic = inWindow(row->systolicView);
        diastolic = inWindow(row->diastolicView);
        systolicHeading = inWindow(screen->systolicLabel);
        diastolicHeading = inWindow(screen->diastolicLabel);
        systolicValue = row->systolicValueLabel->text();
        diastolicValue = row->diastolicValueLabel->text();
        auto info = std::dynamic_pointer_cast<vantaline::UnderstandReadingInfoCell>(
            screen->tableViewUnderstandYourReadings->cellForRow(
                {0, static_cast<int>(screen->understandReadings.size())}));
        ASSERT_TRUE(info);
        const auto& footnote = *info->disclaimerMessageLabel;
        for (const auto& line : footnote.textRangeRects(0, footnote.text().size()))
          if (line.width() >= 1)
            footnoteLines.push_back(footnote.convertRectTo(line, nullptr));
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
  EXPECT_LT(systolic.maxX(), status.minX()) << "systolic left of the category";
  EXPECT_LT(diastolic.maxX(), systolic.minX()) << "diastolic left of systolic";
  EXPECT_NEAR(systolicHeading.midX(), systolic.midX(), 1);
  EXPECT_NEAR(diastolicHeading.midX(), diastolic.midX(), 1);
  EXPECT_EQ(systolicValue, "<120");
  EXPECT_EQ(diastolicValue, "<80");
  ASSERT_GE(footnoteLines.size(), 3u);
  for (const auto& line : footnoteLines)
    EXPECT_NEAR(line.maxX(), status.maxX(), 1) << "a footnote line starts at the right";
}

// The photo library that "Choose photo" opens shows a bar with Cancel and the title, and the
// library's photos in a grid under it; a tap on a photo brings the user back to the account
// settings with that photo as the profile picture.
TEST(PhotoPickerRoadsTest, ThePickerShowsThePhotosAndAPhotoTakesTheUserBack) {
  std::string cancel, title, afterwards;
  size_t photos = 0;
  bool photoSet = false, gridBelowTheBar = true;
  auto visit = screencrawl::visit(
      screenContentStart("cloud-phone-en"),
      {"Button \"More\" in DashboardTabBarViewController",
       "item 2.0 \"Profile\" in MenuViewController",
       "item 0.0 \"Account Settings\" in ProfileViewController",
       "Button \" Change picture \" in AccountSettingsViewController",
       "Button \"Choose photo\" in AlertController"},
      [&](auto& app) {
        auto picker = std::dynamic_pointer_cast<platform::ui::PhotoPickerViewController>(
            platform::ui::Application::shared().keyWindow()->topViewController());
        ASSERT_TRUE(picker);
        platform::ui::snapshot(screenContentPicture("PhotoPicker-Library"));
        auto bar = picker->navigationBar();
        ASSERT_FALSE(bar->leftButtons().empty());
        cancel = bar->leftButtons().front()->currentTitle();
        title = bar->titleLabel()->text();
        const auto barBox = bar->convertRectTo(bar->bounds(), nullptr);
        for (const auto& photo : picker->photoButtons()) {
          const auto box = photo->convertRectTo(photo->bounds(), nullptr);
          gridBelowTheBar = gridBelowTheBar && box.minY() >= barBox.maxY() && box.width() >= 60;
          ++photos;
        }
        ASSERT_FALSE(picker->photoButtons().empty());
        ASSERT_TRUE(app.tap(picker->photoButtons().front()));
        app.settle();
        app.advance(1);
        auto settings = screenContentTop<vantaline::AccountSettingsViewController>();
        afterwards = settings ? "AccountSettingsViewController" : "another screen";
        photoSet = settings && !app.presented() && settings->profilePicImageView->image() &&
                   settings->profilePicImageView->image()->size().width > 0;
      });
  ASSERT_EQ(visit.screen, "AccountSettingsViewController > PhotoPickerViewController")
      << ::testing::PrintToString(visit.leftOut);
  EXPECT_FALSE(visit.nothingToTap);
  EXPECT_EQ(cancel, "Cancel");
  EXPECT_EQ(title, "Photos");
  EXPECT_GE(photos, 4u);
  EXPECT_TRUE(gridBelowTheBar);
  EXPECT_EQ(afterwards, "AccountSettingsViewController");
  EXPECT_TRUE(photoSet);
}

// The health reports' information page of a cloud user names the report and lists what it offers
// above the description and hint, as the service sends them.
TEST(PremiumReportInfoRoadsTest, TheInformationPageShowsTheReportsContents) {
  std::vector<std::string> texts;
  auto visit =
      screencrawl::visit(screenContentStart("cloud-phone-en"),
                         {"Button \"More\" in DashboardTabBarViewController",
                          "item 0.1 \"Premium Reports\" in MenuViewController"},
                         [&](auto& app) {
                           texts = app.textsShown();
                           platform::ui::snapshot(screenContentPicture("PremiumReportInfo-Cloud"));
                         });
  ASSERT_EQ(visit.screen, "PremiumReportInfoViewController")
      << ::testing::PrintToString(visit.leftOut);
  auto at = [&](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) - texts.begin();
  };
  const std::vector<std::string> shown{"Your Tandry health report",
                                       "A summary of all your vitals on a few pages",
                                       "Ready to share with your doctor",
                                       "Trends of your readings over the period you choose",
                                       "A few questions about you and your health come first.",
                                       "Answering them takes about two minutes."};
  for (const auto& text : shown)
    EXPECT_LT(at(text), static_cast<long>(texts.size()))
        << text << " in " << ::testing::PrintToString(texts);
}

// The ECG recording introduction shows the instruction video's still with a play button once
// the player is ready, the page no longer dimmed, and "Begin recording" taking taps.
TEST(EcgRecordingIntroRoadsTest, TheVideoShowsItsStillAndThePageIsUsable) {
  bool overlay = true, ready = false, beginEnabled = false;
  platform::ui::Rect video;
  auto visit = screencrawl::visit(
      screenContentStart("cloud-phone-en"),
      {"CustomTileButton \"Daily overview\" in DashboardViewController",
       "TutorialOverlayView \"Your overview always shows today's readi\" in window",
       "row 1.0 \"ECG\" in DashboardViewController",
       "Label \"Record a new ECG\" in DashboardViewController",
       // The recording screen's settings button (the one beside it closes the screen).
       "Button \"\" in BaseNavigationController#1",
       "Button \"Change ECG device\" in AlertController",
       "row 0.0 \"Single-lead ECG recorder, button\" in EKGReadingViewController",
       "row 0.2 \"Blood pressure monitor with ECG, button\" in EKGReadingViewController",
       "Button \"Proceed  \" in EKGReadingViewController",
       "row 0.0 \"Sit down and relax\" in EKGVelmoDuetraIntroViewController",
       "row 0.2 \"Rest\" in EKGVelmoDuetraIntroViewController",
       "row 1.0 \"Stay still and do not talk while recordi\" in EKGVelmoDuetraIntroViewController",
       "Button \"Begin recording\" in EKGVelmoDuetraIntroViewController"},
      [&](auto& app) {
        auto intro = screenContentTop<vantaline::EKGRecordingIntroViewController>();
        ASSERT_TRUE(intro);
        app.advance(platform::ui::WebVideoPlayerView::kReadyDelay + 0.5);
        overlay = platform::ui::ActivityIndicatorOverlay::overlayOn(intro->view()) != nullptr;
        ready =
            intro->instructionVideoPlayer->isReady() && !intro->instructionVideoPlayer->isHidden();
        video = intro->instructionVideoPlayer->convertRectTo(
            intro->instructionVideoPlayer->bounds(), nullptr);
        beginEnabled = intro->beginRecordingButton->isEnabled() &&
                       !app.untappableReason(intro->beginRecordingButton);
        // Drawn as EcgRecordingIntro shows the ready introduction.
        EXPECT_TRUE(platform::ui::snapshotImage());
      });
  ASSERT_EQ(visit.screen, "DashboardViewController > EKGRecordingIntroViewController")
      << ::testing::PrintToString(visit.leftOut);
  EXPECT_FALSE(overlay) << "the loading overlay is gone once the player is ready";
  EXPECT_TRUE(ready);
  EXPECT_GT(video.height(), 100);
  EXPECT_TRUE(beginEnabled);
}

// A thermometer set up where the region lists none ends on "Pairing unsuccessful" with the
// reason, the thermometer's picture, Connect again and Cancel, which leaves the flow.
TEST(PairingResultRoadsTest, AnUnsuccessfulThermometerSaysWhyAndOffersCancel) {
  std::string reason, cancel, next;
  bool picture = false, leftTheFlow = false;
  auto visit = screencrawl::visit(
      screenContentStart("local-phone-en"),
      {"row 0.0 \"All other blood pressure monitors\" in PairingDeviceSelectionViewController",
       "Button \"Next: pairing\" in PairingDeviceSelectionViewController",
       "Button \"Skip\" in BaseNavigationController", "row 0.3 \"4\" in DashboardViewController",
       "row 0.4 \"5\" in DashboardViewController",
       "CustomTileButton \"Daily overview\" in DashboardViewController",
       "TutorialOverlayView \"Your overview always shows today's readi\" in window",
       "row 3.0 \"Temperature\" in DashboardViewController",
       "TutorialOverlayView \"Tap here to enter a temperature reading \" in window",
       "TutorialOverlayView \"Tap here to take a temperature reading w\" in window",
       "Button \"\" in DashboardViewController", "Button \"\" in DashboardViewController#1",
       "DayGreenNightBlueButton \"Yes\" in EnablingYourThermometerDeviceViewController"},
      [&](auto& app) {
        auto result = screenContentTop<vantaline::PairingCompleteViewController>();
        ASSERT_TRUE(result);
        platform::ui::snapshot(screenContentPicture("PairingResult-ThermometerUnlisted"));
        reason = result->descriptionLabel->isHidden() ? "" : result->descriptionLabel->text();
        picture = !result->deviceImageView->isHidden() && result->deviceImageView->image();
        next = result->nextButton->currentTitle();
        auto right = result->navigationItem().rightBarButtonItem();
        ASSERT_TRUE(right);
        cancel = right->title;
        ASSERT_TRUE(app.tapBarButton(cancel));
        app.advance(1);
        leftTheFlow = !screenContentTop<vantaline::PairingCompleteViewController>() &&
                      !screenContentTop<vantaline::EnablingYourThermometerDeviceViewController>();
      });
  ASSERT_EQ(visit.screen, "DashboardViewController > PairingCompleteViewController")
      << ::testing::PrintToString(visit.leftOut);
  EXPECT_FALSE(reason.empty());
  EXPECT_TRUE(picture);
  EXPECT_EQ(next, "Connect again");
  EXPECT_EQ(cancel, "Cancel");
  EXPECT_TRUE(leftTheFlow);
}

// A historic insight's cards end above the tab bar as the app draws it (51 pt high): the table
// stops at the bar, and each reading's value, scrolled into the table's sight, stands whole
// above it (the picture shows them so).
TEST(HistoricInsightRoadsTest, TheCardsValuesStandAboveTheTabBar) {
  std::vector<std::pair<std::string, platform::ui::Rect>> values;
  platform::ui::Rect table;
  double barTop = 0;
  auto visit = screencrawl::visit(
      screenContentStart("cardiogram-phone-en"),
      {"Button \"More\" in DashboardTabBarViewController",
       "item 0.0 \"Insights\" in MenuViewController"},
      [&](auto& app) {
        auto screen = screenContentTop<vantaline::HistoricInsightViewController>();
        ASSERT_TRUE(screen);
        auto tabs = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
            platform::ui::Application::shared().keyWindow()->topViewController());
        ASSERT_TRUE(tabs && tabs->tabBarView());
        barTop = tabs->tabBarView()->convertRectTo(tabs->tabBarView()->bounds(), nullptr).minY();
        auto& tableView = *screen->tableView;
        table = tableView.convertRectTo(tableView.bounds(), nullptr);
        for (const auto& label : screenContentViews<platform::ui::Label>()) {
          if (label->text() != "125/82" && label->text() != "77.9kg")
            continue;
          tableView.scrollRectToVisible(label->convertRectTo(label->bounds(), &tableView), false);
          app.settle();
          values.emplace_back(label->text(), label->convertRectTo(label->bounds(), nullptr));
        }
        // The cards as the user sees them once they have scrolled down to them.
        platform::ui::snapshot(screenContentPicture("HistoricInsight-Cards"));
      });
  ASSERT_EQ(visit.screen, "HistoricInsightViewController")
      << ::testing::PrintToString(visit.leftOut);
  EXPECT_LE(table.maxY(), barTop) << "the table reaches down to " << table.maxY();
  EXPECT_EQ(values.size(), 2u) << "both cards' values are drawn";
  for (const auto& [text, frame] : values) {
    EXPECT_GT(frame.height(), 0) << text;
    EXPECT_LE(frame.maxY(), barTop) << text << " reaches down to " << frame.maxY();
  }
}

}  // namespace

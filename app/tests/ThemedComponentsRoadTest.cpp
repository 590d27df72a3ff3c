// The themed labels and the section footer's wide button as the started app shows them: the day
// questions opened from the dashboard, on a phone in English and on a tablet in Arabic, read the
// footer's title, font, colours and width and the labels' colour and alignment, first showing and
// again after the user went back and opened the screen once more. The pictures are written to
// build/app/gallery/Road-ThemedComponents-*.png.
#include <gtest/gtest.h>

#include <functional>

#include "account/AppAndWatchSettingsViewController.h"
#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/HeaderViews.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "vitals/bloodpressure/diary/TellUsAboutYourViewController.h"

namespace apptest::themedcomponentsroadtest {
namespace {

using platform::graphics::Color;
using platform::ui::TextAlignment;

constexpr const char* kEmail = "themed@example.com";

struct Case {
  const char* name;
  const char* device;
  const char* language;
  const char* country;
  TextAlignment startAligned;  // where a label that is not centred starts its lines
};

class ThemedComponentsRoadTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    harness_.emplace(GetParam().device);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{GetParam().language});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }

  void launchSignedIn() {
    signInAtStandIn(*standIn_, kEmail, "Themed#Pass-11");
    markUserSignedIn(kEmail);
    markTutorialsSeen();
    // The device selection was skipped on an earlier start: the app opens on the dashboard.
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(
        std::string(GetParam().country));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(std::string(GetParam().country));
    profile.setLocale(GetParam().language);
    profile.setIsSynced(true);
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(*harness_);
  }

  // The day questions opened from the dashboard of the shown tab.
  std::shared_ptr<vantaline::TellUsAboutYourViewController> openDayQuestions() {
    auto navigation = appNavigation();
    if (!navigation || navigation->viewControllers().empty())
      return nullptr;
    auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
        navigation->viewControllers().front());
    if (!dashboard)
      return nullptr;
    navigation->popToRootViewController(false);
    harness_->settle();
    dashboard->showTellUsAboutYourDay();
    settleRunLoop(*harness_, 2);
    return std::dynamic_pointer_cast<vantaline::TellUsAboutYourViewController>(
        navigation->topViewController());
  }

  void picture(const std::string& name) {
    EXPECT_TRUE(platform::ui::snapshot(platform::testing::fixturesFolder().parent_path() /
                                       "gallery" / ("Road-ThemedComponents-" + name + ".png")));
  }

  // What the screen shows of its footer and labels.
  void expectThemedLook(vantaline::TellUsAboutYourViewController& screen, const char* showing) {
    SCOPED_TRACE(showing);
    auto footer = screen.footer;
    ASSERT_TRUE(footer && footer->footerButton) << "the Done footer is shown";
    auto& button = *footer->footerButton;
    EXPECT_EQ(button.titleForState(platform::ui::ControlState::normal),
              vantaline::localized("def_done"));
    EXPECT_EQ(button.titleLabel()->font().name(), "Lato-Bold");
    EXPECT_EQ(button.titleLabel()->font().pointSize(), 15);
    EXPECT_EQ(button.titleColorForState(platform::ui::ControlState::disabled),
              Color::white(1, 0.5));
    EXPECT_EQ(button.layer()->cornerRadius, 4);
    EXPECT_EQ(button.frame().size.width, 148);
    EXPECT_EQ(footer->backgroundColor(), vantaline::colorFromHexString("#ffffff", 1));
    ASSERT_TRUE(screen.routinesTableView);
    auto table = screen.routinesTableView;
    // The footer spans the table, its button in the middle of it.
    const auto inTable = footer->convertRectTo(footer->bounds(), table.get());
    EXPECT_EQ(inTable.size.width, table->bounds().size.width);
    const auto buttonInTable = button.convertRectTo(button.bounds(), table.get());
    EXPECT_NEAR(buttonInTable.origin.x + buttonInTable.size.width / 2,
                table->bounds().size.width / 2, 0.5);

    // Each row reads from the side the language reads from: the picture, the question, Yes, No;
    // the heading above them starts on that side too.
    const bool rightToLeft = GetParam().startAligned == TextAlignment::right;
    if (screen.didYouLabel && screen.didYouLabel->textAlignment() != TextAlignment::center) {
      EXPECT_EQ(screen.didYouLabel->textAlignment(), GetParam().startAligned);
    }
    size_t rows = 0;
    for (const auto& visible : table->visibleCells()) {
      auto cell = std::dynamic_pointer_cast<vantaline::DailyTagTableViewCell>(visible);
      if (!cell)
        continue;
      ++rows;
      SCOPED_TRACE(cell->routineTitleLabel->text());
      const double picture = cell->routineImageView->frame().midX();
      const double question = cell->routineTitleLabel->frame().midX();
      const double yes = cell->yesButton->frame().midX();
      const double no = cell->noButton->frame().midX();
      if (rightToLeft) {
        EXPECT_TRUE(picture > question && question > yes && yes > no);
        EXPECT_EQ(cell->routineImageView->frame().maxX(),
                  cell->contentView()->bounds().size.width - 16);
      } else {
        EXPECT_TRUE(picture < question && question < yes && yes < no);
        EXPECT_EQ(cell->routineImageView->frame().origin.x, 16);
      }
    }
    EXPECT_EQ(rows, 4u) << "the four questions";
  }

  // Every themed label of the tree in the theme's text colour, starting its lines where the
  // language reads from unless centred; the number of them.
  size_t expectThemedLabels(const platform::ui::View& root) {
    size_t labels = 0;
    std::function<void(const platform::ui::View&)> walk = [&](const platform::ui::View& view) {
      if (auto* label = dynamic_cast<const vantaline::DefaultLabel*>(&view)) {
        ++labels;
        EXPECT_EQ(label->textColor(), vantaline::colorFromHexString("#0A1F44", 1)) << label->text();
        if (label->textAlignment() != TextAlignment::center) {
          EXPECT_EQ(label->textAlignment(), GetParam().startAligned) << label->text();
        }
      }
      for (const auto& child : view.subviews())
        walk(*child);
    };
    walk(root);
    return labels;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_P(ThemedComponentsRoadTest, TheDayQuestionsShowTheirFooterAndLabelsInTheThemeEachTime) {
  launchSignedIn();
  auto first = openDayQuestions();
  ASSERT_TRUE(first) << "the dashboard opens the day questions, not "
                     << (innermostAppScreen() ? innermostAppScreen()->className() : "nothing");
  expectThemedLook(*first, "first showing");
  picture(GetParam().name);

  // Back to the dashboard, whose showing posts the theme change again, and in once more.
  auto again = openDayQuestions();
  ASSERT_TRUE(again);
  expectThemedLook(*again, "opened again");

  // The app settings from the profile: the heading and the row titles are themed labels.
  ASSERT_TRUE(tapProfileOption(*harness_, "AppAndWatchSettingsViewController"));
  settleRunLoop(*harness_, 0.5);
  auto settings =
      std::dynamic_pointer_cast<vantaline::AppAndWatchSettingsViewController>(innermostAppScreen());
  ASSERT_TRUE(settings) << "the app settings are shown";
  ASSERT_TRUE(settings->appSettingsLabel);
  EXPECT_EQ(settings->appSettingsLabel->text(), vantaline::localized("app_settings_title"));
  EXPECT_GT(expectThemedLabels(*settings->view()), 1u) << "the heading and the rows";
  picture(std::string("settings-") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Devices,
    ThemedComponentsRoadTest,
    ::testing::Values(Case{"phone-en", "phone", "en-US", "US", TextAlignment::left},
                      Case{"tablet-ar", "tablet", "ar", "DE", TextAlignment::right}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = info.param.name;
      for (auto& c : name)
        if (c == '-')
          c = '_';
      return name;
    });

}  // namespace
}  // namespace apptest::themedcomponentsroadtest

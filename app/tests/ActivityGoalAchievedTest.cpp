// The goal-reached screen in the app as `vantaline` starts it (stand-in on loopback, virtual
// clock): the "activity" notification arriving in the foreground presents it over the home, with
// the step goal in the ring and in bold in the sentence under it, in each of the app's languages;
// "Got it" records its action once and closes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ActivityTestSupport.h"
#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "insights/ActivityGoalAchievedViewController.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/graphics/AttributedString.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/Snapshot.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/Utilities.h"
#include "vitals/activity/Activity.h"

namespace apptest::goalachievedtest {
namespace {

using vantaline::ActivityGoalAchievedViewController;
using vantaline::UserGoals;

constexpr const char* kEmail = "step.counter@example.com";

class ActivityGoalAchievedTest : public AnalyticsAppTest {
 protected:
  void TearDown() override {
    platform::Locale::setCurrent(std::nullopt);
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    AnalyticsAppTest::TearDown();
  }

  // The signed-in app started in `language` on a phone of `region`'s formats, with a step goal
  // when one is given.
  void start(std::optional<int64_t> steps,
             const std::string& language = "en-US",
             const std::string& region = "en_US") {
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    platform::Locale::setCurrent(platform::Locale(region));
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, kEmail, "Step#Count-52");
    markUserSignedIn(kEmail);
    selectCountry("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale(language);
    profile.setIsSynced(true);
    store(profile);
    if (steps) {
      UserGoals goals;
      goals.setEmailAddress(kEmail);
      goals.setSteps(*steps);
      goals.setIsSynced(true);
      store(goals);
    }
    vantaline::launchApplication();
    settleRunLoop(app());
    optIn();
  }
  // The "activity" notification arrives while the app is in front.
  std::shared_ptr<ActivityGoalAchievedViewController> arrive() {
    platform::NotificationRequest request;
    request.identifier = "activity";
    auto& center = platform::UserNotificationCenter::current();
    EXPECT_EQ(center.present(center.deliver(request)),
              std::vector<unsigned>{platform::NotificationPresentationOptions::none})
        << "shown by the app, not as a banner";
    app().settle();
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(appPresented());
    EXPECT_TRUE(navigation) << "presented in a navigation stack of its own";
    if (!navigation)
      return nullptr;
    EXPECT_EQ(navigation->modalPresentationStyle, platform::ui::ModalPresentationStyle::fullScreen);
    return std::dynamic_pointer_cast<ActivityGoalAchievedViewController>(
        navigation->topViewController());
  }
  static std::string boldPart(const platform::graphics::AttributedString& text) {
    std::string bold;
    for (const auto& run : text.runs()) {
      EXPECT_TRUE(run.attributes.font) << run.text;
      if (!run.attributes.font)
        continue;
      EXPECT_DOUBLE_EQ(run.attributes.font->pointSize(), 19) << run.text;
      if (run.attributes.font->name() == "Lato-Bold")
        bold += run.text;
      else
        EXPECT_EQ(run.attributes.font->name(), "Lato-Regular") << run.text;
    }
    return bold;
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(ActivityGoalAchievedTest, TheActivityNotificationShowsTheGoalAndGotItClosesIt) {
  start(10000);
  auto screen = arrive();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->navigationItem().title, "Goal achieved!");
  EXPECT_EQ(screen->gotItButton->currentTitle(), "  Got it  ");
  // "Got it" looks like the app's other main green buttons: a bold title and rounded corners.
  {
    platform::ui::Button main;
    vantaline::applyMainButtonLook(main);
    const auto& title = screen->gotItButton->titleLabel()->font();
    EXPECT_EQ(title.name(), main.titleLabel()->font().name());
    EXPECT_DOUBLE_EQ(title.pointSize(), main.titleLabel()->font().pointSize());
    EXPECT_DOUBLE_EQ(screen->gotItButton->layer()->cornerRadius, main.layer()->cornerRadius);
  }
  EXPECT_EQ(screen->numberOfStepsShownInRing->text(), "10,000 steps");
  const auto sentence = screen->goalAchieved->attributedText();
  EXPECT_EQ(sentence.string(), "Congratulations! You reached 10,000 steps, your daily goal.");
  EXPECT_EQ(boldPart(sentence), "10,000");
  EXPECT_DOUBLE_EQ(screen->circularRingView->value(), 100) << "a full ring";
  EXPECT_FALSE(screen->circularRingView->showsValueText);

  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  auto written = platform::ui::snapshot(folder / "Goal-achieved.png");
  EXPECT_TRUE(written) << written.error().description();

  ASSERT_TRUE(app().tap(screen->gotItButton));
  app().settle();
  EXPECT_FALSE(appPresented()) << "the presented stack is closed";
  const auto names = eventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "EDIT_GOAL_DONE_ACTION"), 1);
}

// The number is grouped as the phone's region writes it and bold where each translation puts it,
// never past the sentence's end (the Japanese sentence is shorter than the English lead-in plus
// the number).
TEST_F(ActivityGoalAchievedTest, EachLanguageBoldsItsNumberWhereItStands) {
  struct Case {
    const char* language;
    const char* region;
    const char* grouped;
  };
  for (const Case& c : {Case{"en-US", "en_US", "12,500"}, Case{"de-DE", "de_DE", "12.500"},
                        Case{"ja", "ja_JP", "12,500"},
                        Case{"ar", "ar_SA", "\u0661\u0662\u066C\u0665\u0660\u0660"}}) {
    const char* language = c.language;
    SCOPED_TRACE(language);
    start(12500, language, c.region);
    auto screen = arrive();
    ASSERT_TRUE(screen);
    const std::string steps = ActivityGoalAchievedViewController::formattedSteps(12500);
    EXPECT_EQ(steps, c.grouped);
    const auto sentence = screen->goalAchieved->attributedText();
    EXPECT_NE(sentence.string().find(steps), std::string::npos) << sentence.string();
    EXPECT_EQ(boldPart(sentence), steps);
    EXPECT_EQ(
        screen->numberOfStepsShownInRing->text(),
        vantaline::Utilities::formatted(vantaline::localized("activity_arc_goal_steps"), {steps}));
    TearDown();
    SetUp();
  }
}

// A goal kept on the tracker alone leaves no goals record: the sentence still says what was
// reached, and the ring holds the steps counted today when there are any.
TEST_F(ActivityGoalAchievedTest, WithoutAGoalsRecordTheScreenNamesTheDaysStepGoal) {
  struct Case {
    std::optional<double> stepsToday;
    const char* ring;
  };
  for (const Case& c : {Case{std::nullopt, ""}, Case{10482, "10,482 steps"}}) {
    SCOPED_TRACE(c.ring);
    start(std::nullopt);
    if (c.stepsToday) {
      vantaline::Activity day;
      day.setStartDate(vantaline::milliseconds(vantaline::startOfDay(platform::Clock::now())));
      day.setTimeZone("0");
      day.setSteps(vantaline::testing::activityMeasure<vantaline::ActivitySteps>(day.startDate(),
                                                                                 *c.stepsToday));
      store(day);
    }
    auto screen = arrive();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->goalAchieved->attributedText().string(), "You reached today's step goal.");
    EXPECT_EQ(screen->numberOfStepsShownInRing->text(), c.ring);
    EXPECT_EQ(screen->gotItButton->currentTitle(), "  Got it  ");
    if (c.stepsToday) {
      const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      EXPECT_TRUE(platform::ui::snapshot(folder / "Goal-achieved-tracker-goal.png"));
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace apptest::goalachievedtest

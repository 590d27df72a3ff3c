// The dashboard's weight cards in the launched app with the dashboard screen as their delegate:
// the standard card's layouts and its tap, the extended card's sections, progress and discarded
// button, the muscle-and-fat card's newest ten and value texts, the base tile by region type,
// each empty state, the one-time body-composition disclaimer, the three cards mirrored in Arabic on
// a tablet, and pictures of the three cards.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "account/ProfileScreens.h"
#include "dashboard/CustomTileButton.h"
#include "dashboard/DashboardViewController.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/charts/LineChartView.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "screen/BaseNavigationController.h"
#include "tests/ChartLabelSupport.h"
#include "tests/FixedTimeZone.h"
#include "tests/LanguageTestSupport.h"
#include "tests/RightToLeftTestSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/DecorativeViews.h"
#include "ui/Localization.h"
#include "ui/ProgressViews.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/Utilities.h"
#include "ui/WeightUnitLabel.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"
#include "vitals/weight/AddWeightViewController.h"
#include "vitals/weight/DashboardWeightExtendedView.h"
#include "vitals/weight/DashboardWeightGraphView.h"
#include "vitals/weight/DashboardWeightView.h"
#include "vitals/weight/WeightImageView.h"

namespace apptest {
namespace {

using namespace vantaline;

// The card shows each of these views whole: above the card's foot and below its top.
void expectWholeInCard(const platform::ui::View& card,
                       std::initializer_list<const platform::ui::View*> views) {
  for (const auto* view : views) {
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->isHidden());
    const auto frame = view->convertRectTo(view->bounds(), &card);
    EXPECT_GE(frame.minY(), 0) << typeid(*view).name();
    EXPECT_LE(frame.maxY(), card.bounds().height())
        << typeid(*view).name() << " at " << frame.minY();
  }
}

// The captions and values of the card's reading start on the line of its date (the box that holds
// them draws no border), the BMI column half-way across.
void expectReadingOnTheDatesLine(const platform::ui::Label& date,
                                 std::initializer_list<const platform::ui::Label*> firstColumn,
                                 std::initializer_list<const platform::ui::Label*> bmiColumn) {
  const auto textStart = [](const platform::ui::Label& label) {
    return label.convertRectTo(label.drawnTextRect(), nullptr).minX();
  };
  const double line = textStart(date);
  for (const auto* label : firstColumn)
    EXPECT_NEAR(textStart(*label), line, 0.5) << label->text();
  for (const auto* label : bmiColumn)
    EXPECT_NEAR(textStart(*label),
                textStart(**firstColumn.begin()) + label->superview()->bounds().width() / 2, 0.5)
        << label->text();
}

class DashboardWeightCardsTest : public WeightDashboardAppTest {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    dashboard_.reset();
    WeightDashboardAppTest::TearDown();
  }
  // The dashboard with the weight tile (or the muscle-and-fat tile) selected.
  void showDashboard(int tileID = DashboardViewController::weightTile) {
    dashboard_ = std::make_shared<DashboardViewController>();
    dashboard_->currentTileIndex = tileID;
    app().show(BaseNavigationController::make(dashboard_));
    app().settle();
    ASSERT_TRUE(dashboard_->dashboardWeightView);
    // The tile bar's choice shows that tile's card.
    CustomTileButton tile;
    dashboard_->didSelectTile(tile, tileID, false);
    const bool weight = tileID == DashboardViewController::weightTile;
    ASSERT_EQ(dashboard_->dashboardWeightView->isHidden(), !weight);
    ASSERT_EQ(dashboard_->muscleFatView->isHidden(), weight);
  }
  std::shared_ptr<DashboardWeightView> standardCard() const {
    return std::dynamic_pointer_cast<DashboardWeightView>(
        dashboard_->dashboardWeightView->weightView);
  }
  std::shared_ptr<DashboardWeightExtendedView> extendedCard() const {
    return std::dynamic_pointer_cast<DashboardWeightExtendedView>(
        dashboard_->dashboardWeightView->weightView);
  }
  // Twelve daily readings from 74.0 down to 71.8 kg, the last five with body composition.
  static void storeTwelve() {
    std::vector<Entry> list;
    for (int i = 0; i < 12; ++i)
      list.push_back(i < 7 ? Entry{74.0 - 0.2 * i} : Entry{74.0 - 0.2 * i, 20.0 + i, 30.0 + i});
    list.back().bodyFat = 18.456;
    list.back().manual = true;
    storeWeights(list);
  }
  std::shared_ptr<DashboardViewController> dashboard_;
};

TEST_F(DashboardWeightCardsTest, StandardCardTakesTheBodyCompositionLayoutAndFollowsATap) {
  useDashboardWeightType("STANDARD", FeatureType::STANDARD);
  storeGoal(70);
  storeTwelve();
  showDashboard();
  auto card = standardCard();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->delegate.lock().get(),
            static_cast<DashboardWeightViewDelegate*>(dashboard_.get()));
  EXPECT_EQ(card->viewModel->readings.size(), 10u) << "STANDARD: the newest ten";
  EXPECT_TRUE(card->showsBodyCompositionLayout()) << "stored body-composition readings";
  EXPECT_DOUBLE_EQ(card->weightViewHeightConstraint, 300);
  for (const auto& view : card->plainLayoutViews())
    EXPECT_TRUE(view->isHidden());
  EXPECT_EQ(card->manualValueLabel->text(), localized("def_manual"));
  EXPECT_EQ(card->lastReadingValueLabel->text().find(
                localized("weight_last_weight_reading_label").substr(0, 4)),
            0u);
  EXPECT_FALSE(card->addGoalBodyCompositionButton->isAdd()) << "goal set: edit style";
  EXPECT_EQ(card->graphView->chartView->leftAxis()->limitLines().size(), 8u);
  // Each value of the box stands under the caption that names it.
  card->layoutIfNeeded();
  struct Captioned {
    std::shared_ptr<DefaultLabel> value;
    const char* key;
  };
  for (const auto& c : {Captioned{card->weightBodyCompositionValueLabel, "def_weight"},
                        Captioned{card->bmiBodyCompositionValueLabel, "def_bmi"},
                        Captioned{card->restingMetabolismValueLabel, "def_resting_metabolism"}}) {
    SCOPED_TRACE(c.key);
    std::shared_ptr<platform::ui::Label> caption;
    for (const auto& view : card->displahyReadingView->subviews())
      if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
          label && label != c.value && !label->isHidden() &&
          label->frame().minX() == c.value->frame().minX() &&
          label->frame().maxY() <= c.value->frame().minY() &&
          (!caption || label->frame().maxY() > caption->frame().maxY()))
        caption = label;
    ASSERT_TRUE(caption) << "no caption over " << c.value->text();
    EXPECT_EQ(caption->text(), localized(c.key));
  }
  expectReadingOnTheDatesLine(
      *card->lastReadingValueLabel,
      {card->weightBodyCompositionTitleLabel.get(), card->weightBodyCompositionValueLabel.get(),
       card->restingMetabolismTitleLabel.get(), card->restingMetabolismValueLabel.get()},
      {card->bmiBodyCompositionTitleLabel.get(), card->bmiBodyCompositionValueLabel.get()});
  // Readings without a BMI leave its category line empty (no "--" without a caption).
  EXPECT_EQ(card->bmiCategoryValueLabel->text(), "");
  // The newest reading is the panel's, as the graph shows it.
  EXPECT_NE(card->lastReadingValueLabel->text().find(
                localized("weight_last_weight_reading_label").substr(0, 4)),
            std::string::npos);
  EXPECT_TRUE(drawToGallery(*card, "standard-card"));
  {
    // The goal link's words stand right after its pencil.
    auto& link = *card->addGoalBodyCompositionButton;
    link.layoutIfNeeded();
    const auto words = link.titleLabel()->convertRectTo(link.titleLabel()->bounds(), nullptr);
    const auto pencil = card->addGoalImageBodyCompositionButton->convertRectTo(
        card->addGoalImageBodyCompositionButton->bounds(), nullptr);
    EXPECT_GE(words.minX() - pencil.maxX(), 0);
    EXPECT_LE(words.minX() - pencil.maxX(), 12);
  }
  // The tile is shorter than the card's design (its graph and panel): the graph keeps its
  // 250 points, tall enough to tell the readings apart, and the tile scrolls to the panel's last
  // rows, which stay whole on the card.
  {
    const auto& tile = *dashboard_->dashboardWeightView;
    EXPECT_DOUBLE_EQ(card->graphView->frame().height(), 250);
    EXPECT_GT(card->frame().height(), tile.bounds().height()) << "the card's design is taller";
    auto scroll = std::dynamic_pointer_cast<platform::ui::ScrollView>(card->superview());
    ASSERT_TRUE(scroll) << "the card scrolls inside the tile";
    EXPECT_DOUBLE_EQ(scroll->contentSize().height, card->frame().height());
  }
  expectWholeInCard(*card,
                    {card->restingMetabolismValueLabel.get(), card->understandYourReadingView.get(),
                     card->weightAndGoalButtonStackView.get()});

  card->graphViewDidSelectReading(*card->graphView, card->viewModel->readings.front());
  EXPECT_EQ(card->manualValueLabel->text(), "");
  EXPECT_EQ(card->lastReadingValueLabel->text().find(
                localized("weight_last_weight_reading_label").substr(0, 4)),
            std::string::npos)
      << "an older reading stands alone";
}

TEST_F(DashboardWeightCardsTest, TheDashboardOpensTheCardsScreensAndTakesTheFullScreenGraph) {
  useDashboardWeightType("STANDARD");
  storeWeights({{80}});
  showDashboard();
  auto card = standardCard();
  ASSERT_TRUE(card);
  card->graphViewDidSelectGraphExpandButton(*card->graphView);
  app().settle();
  // The expanded graph turns the phone to landscape, which keeps the screen in full screen.
  EXPECT_TRUE(platform::ui::Screen::main().isLandscape());
  EXPECT_TRUE(dashboard_->isGraphInFullScreen());
  card->graphViewDidSelectGraphCollapseButton(*card->graphView);
  app().settle();
  EXPECT_FALSE(platform::ui::Screen::main().isLandscape());
  EXPECT_FALSE(dashboard_->isGraphInFullScreen());
  EXPECT_FALSE(card->weightDetailsView->isHidden());

  card->addWeightButtonClicked();
  app().settle();
  auto presented = [&]() -> std::shared_ptr<platform::ui::ViewController> {
    auto shown = dashboard_->presentedViewController();
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(shown);
    return navigation && !navigation->viewControllers().empty() ? navigation->viewControllers()[0]
                                                                : shown;
  };
  ASSERT_TRUE(presented());
  EXPECT_EQ(presented()->storyboardIdentifier(), "AddWeightViewController");
  ASSERT_TRUE(dashboard_->pendingPreviousWeightReading);
  EXPECT_DOUBLE_EQ(*dashboard_->pendingPreviousWeightReading, 80);
  dashboard_->dismiss(false);
  app().settle();

  card->addGoalButtonClicked();
  app().settle();
  auto goals = std::dynamic_pointer_cast<GoalsViewController>(presented());
  ASSERT_TRUE(goals) << "the goals scene of the profile storyboard";
  EXPECT_EQ(goals->viewType, ViewType::edit) << "a goal changed from the tile";
  EXPECT_EQ(goals->checkRepeatedView, "DashBoardEditGoalScreen");
  ASSERT_TRUE(goals->delegate.lock());
  goals->delegate.lock()->dismissGoalsViewController();
  app().settle();
  EXPECT_FALSE(dashboard_->presentedViewController());
}

// A stone user's 63.49 kg is 139.98 lb: 9 stones and 13.98 pounds, which round to 14.0. The
// cards, the goal of 63.49 kg and the entry the card opens, prefilled with the reading, carry the
// fourteen pounds into a stone: 10 st 0 lb.
TEST_F(DashboardWeightCardsTest, AStoneUsersCardsAndEntryCarryFourteenPoundsIntoAStone) {
  useUnit("st");
  storeGoal(63.49);
  storeWeights({{70.0}, {63.49}});
  const std::string stone = localized("def_stone");
  const std::string pound = localized("def_lb");
  useDashboardWeightType("STANDARD");
  showDashboard();
  auto card = standardCard();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->weightValueLabel->text(), "10 " + stone + " 0 " + pound + " ");
  EXPECT_EQ(DashboardWeightViewModel::goalWeightText(), "10 " + stone + " 0 " + pound + " ");
  card->addWeightButtonClicked();
  app().settle();
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      dashboard_->presentedViewController());
  ASSERT_TRUE(navigation && !navigation->viewControllers().empty());
  auto entry = std::dynamic_pointer_cast<AddWeightViewController>(navigation->viewControllers()[0]);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->weightTextfield->text(), "10");
  EXPECT_EQ(entry->weightSecondaryTextField->text(), "0");
  dashboard_->dismiss(false);
  app().settle();
  dashboard_.reset();
  useDashboardWeightType("EXTENDED");
  showDashboard();
  auto extended = extendedCard();
  ASSERT_TRUE(extended);
  EXPECT_EQ(extended->currentWeightLabel->attributedText().string(), "10" + stone + " 0" + pound);
}

// With a decimal comma the standard card's weight and BMI read 72,35 kg and 23,4, as its tooltips
// and the extended card write them.
TEST_F(DashboardWeightCardsTest, StandardCardWritesTheLocalesDecimalComma) {
  useDashboardWeightType("STANDARD");
  storeWeights({{72.35}});
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    auto stored = (*database)->objects<Weight>().first();
    ASSERT_TRUE(stored);
    ASSERT_TRUE((*database)->write([&] { stored->setBmi(23.4); }));
  }
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  showDashboard();
  auto card = standardCard();
  const std::string weight = card ? card->weightValueLabel->text() : "";
  const std::string bmi = card ? card->bmiValueLabel->text() : "";
  platform::Locale::setCurrent(std::nullopt);
  ASSERT_TRUE(card);
  EXPECT_FALSE(card->weightValueLabel->isHidden());
  EXPECT_EQ(weight, "72,35 " + weightUnitLabel(1));
  EXPECT_EQ(bmi, "23,4");
}

TEST_F(DashboardWeightCardsTest, StandardCardWithoutReadingsShowsPlaceholders) {
  useDashboardWeightType("STANDARD");
  showDashboard();
  auto card = standardCard();
  ASSERT_TRUE(card);
  EXPECT_FALSE(card->showsBodyCompositionLayout());
  EXPECT_EQ(card->weightValueLabel->text(), "--");
  EXPECT_EQ(card->bmiValueLabel->text(), "--");
  EXPECT_EQ(card->isManualReadingLabel->text(), "");
  EXPECT_TRUE(card->addGoalButton->isAdd());
  EXPECT_FALSE(card->graphView->noReadingsView->isHidden());
  card->layoutIfNeeded();
  expectReadingOnTheDatesLine(*card->lastReadingLabel,
                              {card->weightTitleLabel.get(), card->weightValueLabel.get()},
                              {card->bmititleLabel.get(), card->bmiValueLabel.get()});
  EXPECT_TRUE(drawToGallery(*card, "standard-card-empty"));
  // The words of each link stand right after its picture.
  const auto gapAfter = [&](platform::ui::View& picture, platform::ui::Button& link) {
    const auto words = link.titleLabel()->convertRectTo(link.titleLabel()->bounds(), nullptr);
    return words.minX() - picture.convertRectTo(picture.bounds(), nullptr).maxX();
  };
  for (const double gap : {gapAfter(*card->addWeightReadingImageButton, *card->addWeightButton),
                           gapAfter(*card->addGoalImageButton, *card->addGoalButton)}) {
    EXPECT_GE(gap, 0);
    EXPECT_LE(gap, 12);
  }
}

TEST_F(DashboardWeightCardsTest, ExtendedCardShowsCurrentPreviousStartingAndProgress) {
  useDashboardWeightType("EXTENDED");
  storeGoal(70);
  storeTwelve();
  // A discarded misreading, then twelve days of a steady loss of 0.2 kg a day, 74.0 to 71.8 kg.
  std::vector<Entry> days{{90, 0, 0, false, true}};
  for (int i = 0; i < 12; ++i)
    days.push_back({74.0 - 0.2 * i});
  storeWeights(days);
  showDashboard();
  auto card = extendedCard();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->viewModel->readings.size(), 12u) << "EXTENDED: every reading";
  EXPECT_TRUE(card->noReadingsView->isHidden());
  EXPECT_EQ(card->currentReadingDateLabel->text().rfind(localized("def_current_reading") + " ", 0),
            0u);
  EXPECT_EQ(card->currentWeightLabel->attributedText().string().rfind("71.8", 0), 0u);
  EXPECT_EQ(card->lastReadingLabel->text(), card->viewModel->formatWeightDifference("kg", 72));
  EXPECT_EQ(card->startingWeightLabel->text(), card->viewModel->formatWeightDifference("kg", 74));
  EXPECT_FALSE(card->progressView->isHidden());
  EXPECT_FALSE(card->progressView->headerLabel->isHidden()) << "a loss fills the header";
  // The header tells the change since the previous reading; the bar, the way from the starting
  // weight to the goal: 2.2 of 4 kg.
  EXPECT_EQ(card->progressView->headerLabel->text(),
            Utilities::formatted(localized("weight_lost_text_one"),
                                 {card->viewModel->formatWeightDifference("kg", 0.2), "1"}));
  EXPECT_NEAR(card->progressView->progress(), 2.2f / 4.0f, 1e-5);
  EXPECT_EQ(card->progressView->belowLabel->text(),
            Utilities::formatted(localized("def_away_from_max_limit"),
                                 {card->viewModel->formatWeightDifference("kg", 1.8)}));
  // The bar shows how far the goal is: its fill stands out from its track, the track from the
  // white card.
  const auto fill = card->progressView->progressTintColor();
  const auto track = card->progressView->trackTintColor();
  EXPECT_GE(platform::ui::contrastRatio(fill, track), 3.0);
  EXPECT_GT(platform::ui::contrastRatio(track, platform::graphics::Color::whiteColor()), 1.1);
  EXPECT_GE(platform::ui::contrastRatio(fill, platform::graphics::Color::whiteColor()), 3.0);
  // The track is round at both ends as its fill is: at the bar's corners the card shows as it
  // does beside the bar, not the track's colour behind the fill's round end.
  {
    card->layoutIfNeeded();
    const auto& bar = card->progressView->progressBar;
    ASSERT_TRUE(bar);
    const auto box = bar->convertRectTo(bar->bounds(), card.get());
    ASSERT_GE(box.height(), 8);
    auto picture = platform::ui::snapshotImage(*card, 1);
    ASSERT_TRUE(picture);
    const int left = static_cast<int>(std::ceil(box.minX()));
    const int right = static_cast<int>(std::floor(box.maxX())) - 1;
    const int top = static_cast<int>(std::ceil(box.minY()));
    const int bottom = static_cast<int>(std::floor(box.maxY())) - 1;
    for (const auto& [x, y] : {std::pair{left, top}, std::pair{left, bottom}, std::pair{right, top},
                               std::pair{right, bottom}}) {
      SCOPED_TRACE(::testing::Message() << "corner " << x << "," << y);
      const auto pixel = picture->pixel(x, y);
      const auto beside = picture->pixel(x == left ? left - 2 : right + 2, y);
      ASSERT_TRUE(pixel && beside);
      EXPECT_EQ(std::tuple(pixel->red, pixel->green, pixel->blue, pixel->alpha),
                std::tuple(beside->red, beside->green, beside->blue, beside->alpha));
    }
  }
  EXPECT_FALSE(card->checkDiscaredReadingButton->isHidden());
  // Without a height the BMI line asks for one, whole on its line.
  card->layoutIfNeeded();
  EXPECT_EQ(card->currentBMILabel->text(), localized("extended_weight_bmi_value_no_height_set"));
  const auto line = card->currentBMILabel->frame();
  EXPECT_LE(card->currentBMILabel->sizeThatFits({line.width(), 1000}).height, line.height());
  EXPECT_EQ(card->delegate.lock().get(),
            static_cast<DashboardWeightExtendedViewDelegate*>(dashboard_.get()));
  EXPECT_TRUE(drawToGallery(*card, "extended-card"));
}

// The change since the previous reading counts the days between the two readings' own dates, the
// ones the card shows: on a phone now in Tokyo, two New York readings of 6 and 7 January lost
// their 0.5 kg "in 1 day", and two of the morning and the evening of 7 January (the evening one
// already 8 January in Tokyo) on the same day.
TEST_F(DashboardWeightCardsTest, ExtendedCardCountsTheDaysOfTheReadingsOwnDates) {
  struct Case {
    const char* name;
    int64_t previous;  // UTC seconds, both readings taken in New York (-5 h)
    int64_t newest;
    std::string header;
  };
  constexpr int64_t kNewYork = -18'000;
  const int64_t jan7 = kNow - kDay - 12 * kHour;  // 2025-01-07 00:00 UTC
  const std::string lost = DashboardWeightViewModel::formatWeightDifference("kg", 0.5);
  const std::vector<Case> cases{
      {"6 January 23:00, 7 January 07:00", jan7 + 4 * kHour, jan7 + 12 * kHour,
       Utilities::formatted(localized("weight_lost_text_one"), {lost, "1"})},
      {"7 January 08:00, 7 January 20:00", jan7 + 13 * kHour, jan7 + 25 * kHour,
       lost + " " + localized("def_lost_label")},
  };
  useDashboardWeightType("EXTENDED");
  storeGoal(70);
  vantaline::testing::useTimeZone("Asia/Tokyo");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      (*database)->removeAll("Weight");
      for (const auto& [seconds, kg] : {std::pair{c.previous, 80.0}, std::pair{c.newest, 79.5}}) {
        Weight w;
        w.setStartDate(seconds * 1000);
        w.setTimeZone(std::to_string(kNewYork));
        w.updateMeasurementLocalDate();
        w.setMeasurement(kg);
        (*database)->add(w, platform::db::UpdatePolicy::all);
      }
    }));
    showDashboard();
    auto card = extendedCard();
    ASSERT_TRUE(card);
    ASSERT_EQ(card->viewModel->readings.size(), 2u);
    EXPECT_EQ(card->progressView->headerLabel->text(), c.header);
    EXPECT_FALSE(card->progressView->headerLabel->isHidden()) << "a loss fills the header";
    dashboard_.reset();
  }
}

TEST_F(DashboardWeightCardsTest, ExtendedCardEmptyStateAndOneTimeDisclaimer) {
  useDashboardWeightType("EXTENDED");
  pair("Nodarvix_00010110W1");  // a body-composition scale (group 1, included 272)
  showDashboard();
  auto card = extendedCard();
  ASSERT_TRUE(card);
  EXPECT_FALSE(card->noReadingsView->isHidden());
  EXPECT_EQ(card->noReadingsView->lblTitle->text(), localized("def_welcome_no_readings_message"));
  EXPECT_TRUE(card->seeYourTrendButton->isHidden());
  EXPECT_TRUE(card->progressView->isHidden());
  EXPECT_TRUE(card->myDiaryButton->isHidden());
  EXPECT_TRUE(drawToGallery(*card, "extended-card-empty"));
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current()) << "none at creation";

  storeWeights({{80, 0, 0, true}});
  dashboard_->reloadWeightAfterManualEntry();
  app().settle();
  ASSERT_TRUE(DashboardWeightViewModel::bodyCompositionScalePaired()());
  {
    auto alert = std::dynamic_pointer_cast<CustomAlertView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleMessageLabel->text(), localized("bcm_usage_disclaimer_title"));
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  // The large weight is whole in its box, and the BMI line and the read-first link stand under
  // its figures, not on them.
  card->layoutIfNeeded();
  ASSERT_FALSE(card->readThisFirstButton->isHidden());
  const auto weight = card->currentWeightLabel->frame();
  EXPECT_LE(card->currentWeightLabel->sizeThatFits({weight.width(), 1000}).height, weight.height());
  EXPECT_GE(card->readThisFirstButton->frame().minY(), weight.maxY());
  const auto bmi = card->currentBMILabel->frame();
  EXPECT_GE(bmi.minY(), weight.maxY());
  EXPECT_LE(card->currentBMILabel->sizeThatFits({bmi.width(), 1000}).height, bmi.height())
      << "the BMI line whole beside the link";
  EXPECT_GE(card->checkDiscaredReadingButton->frame().minY(), bmi.maxY());
  // The right column's links start where its dates do, not centred in the column.
  {
    const auto startOf = [&](platform::ui::View& view) {
      view.layoutIfNeeded();
      return view.convertRectTo(view.bounds(), card.get()).minX();
    };
    const double dates = startOf(*card->lastReadingDateLabel);
    EXPECT_DOUBLE_EQ(startOf(*card->startingDateLabel), dates);
    for (platform::ui::Button* link :
         {card->readThisFirstButton.get(),
          static_cast<platform::ui::Button*>(card->editGoalButton.get())}) {
      link->layoutIfNeeded();
      EXPECT_NEAR(startOf(*link->titleLabel()), dates, 1) << link->titleLabel()->text();
    }
  }
  EXPECT_TRUE(drawToGallery(*card, "extended-card-read-first"));
  dashboard_->reloadWeightAfterManualEntry();
  app().settle();
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current()) << "only once";
}

// The screen a card reports to, counting the requests to show the tile's pending tutorials.
struct TutorialCountingScreen : DashboardWeightExtendedViewDelegate {
  int tile = DashboardViewController::weightTile;
  bool allowed = true;
  int tutorialRequests = 0;
  void showDiscardedReadings() override {}
  void showEditGoal() override {}
  void openDiary(const Weight&) override {}
  void showAddWeight(std::optional<double>) override {}
  int selectedTileIndex() const override { return tile; }
  bool tutorialsAllowed() const override { return allowed; }
  void handleOrientationChange() override { ++tutorialRequests; }
};

// With a decimal comma every weight and the goal's BMI (a plain decimal: 25.0) take commas; the
// card is read section by section; a reload on the weight tile asks the screen for its tutorials.
TEST_F(DashboardWeightCardsTest, ExtendedCardCommasReadingOrderAndTutorialsOfTheTile) {
  useDashboardWeightType("EXTENDED");
  {
    UserProfile profile;
    profile.setEmailAddress(UserProfileManager::currentUserEmail());
    profile.setWeightUnit("kg");
    profile.setHeight("180");
    store(profile);
  }
  storeGoal(81);  // BMI 81 / 1.8² = 25
  storeWeights({{82.25}, {81.75}, {81.5}});
  showDashboard();
  auto card = extendedCard();
  ASSERT_TRUE(card);
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  auto screen = std::make_shared<TutorialCountingScreen>();
  card->delegate = screen;
  card->reloadView(false, false);
  platform::Locale::setCurrent(std::nullopt);
  EXPECT_EQ(card->startingWeightLabel->text().rfind("82,25 ", 0), 0u);
  EXPECT_EQ(card->lastReadingLabel->text().rfind("81,75 ", 0), 0u);
  EXPECT_EQ(card->goalBMILabel->text(), localized("def_bmi") + " 25,0");
  const std::vector<std::shared_ptr<platform::ui::View>> order{card->currentReadingDateLabel,
                                                               card->currentWeightLabel,
                                                               card->currentBMILabel,
                                                               card->checkDiscaredReadingButton,
                                                               card->editGoalButton,
                                                               card->goalLabel,
                                                               card->goalWeightLabel,
                                                               card->goalBMILabel,
                                                               card->lastReadingTitleLabel,
                                                               card->lastReadingDateLabel,
                                                               card->lastReadingLabel,
                                                               card->lastBMILabel,
                                                               card->startingWeightDashLabel,
                                                               card->startingDateLabel,
                                                               card->startingWeightLabel,
                                                               card->startingBMILabel,
                                                               card->progressView,
                                                               card->seeYourTrendButton,
                                                               card->addWeightButton,
                                                               card->myDiaryButton};
  ASSERT_EQ(card->accessibilityElements.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(card->accessibilityElements[i].lock(), order[i]) << i;
  EXPECT_EQ(screen->tutorialRequests, 1);

  // Another tile, or tutorials not allowed now: no request.
  screen->tile = DashboardViewController::activityTile;
  card->reloadView(true, false);
  screen->tile = DashboardViewController::weightTile;
  screen->allowed = false;
  card->reloadView(true, false);
  EXPECT_EQ(screen->tutorialRequests, 1);
}

TEST_F(DashboardWeightCardsTest, ExtendedCardWithoutReadingsIsReadFromItsEmptyState) {
  useDashboardWeightType("EXTENDED");
  showDashboard();
  auto card = extendedCard();
  ASSERT_TRUE(card);
  ASSERT_EQ(card->accessibilityElements.size(), 3u);
  EXPECT_EQ(card->accessibilityElements[0].lock(), card->noReadingsView->lblTitle);
  EXPECT_EQ(card->accessibilityElements[1].lock(), card->noReadingsView->lblDescription);
  EXPECT_EQ(card->accessibilityElements[2].lock(), card->addWeightButton);
}

// Right to left a link's picture stands just after its words, on their right.
void expectPictureLeadsItsWords(platform::ui::View& picture, platform::ui::Button& link) {
  link.layoutIfNeeded();
  const double gap = seenInWindow(picture).minX() - seenInWindow(link).maxX();
  EXPECT_GE(gap, 0) << link.currentTitle();
  EXPECT_LE(gap, 12) << link.currentTitle();
}

// The tablet's weight cards in Arabic are the English ones mirrored: each caption, value and BMI
// share the leading (right) column, the dates, links and the other values stand in the other one.
class DashboardWeightCardsTabletTest : public DashboardWeightCardsTest {
 protected:
  DashboardWeightCardsTabletTest() { deviceProfile = "tablet"; }
  void TearDown() override {
    speakArabicLaidOut(false);
    DashboardWeightCardsTest::TearDown();
  }
  // The card's title ends at the tile's right edge less its 16-point inset.
  static void expectTitleAtTheRightEdge(platform::ui::Label& title, platform::ui::View& tile) {
    EXPECT_NEAR(seenInWindow(title).maxX(), seenInWindow(tile).maxX() - 16, 1) << title.text();
  }
};

TEST_F(DashboardWeightCardsTabletTest, ArabicExtendedCardKeepsEachCaptionOverItsValue) {
  useDashboardWeightType("EXTENDED");
  pair("Nodarvix_00010110W1");  // a body-composition scale: the read-first link shows
  storeGoal(70);
  storeWeights({{74.5}, {73.2}, {72.8}});
  speakArabicLaidOut(true);
  showDashboard();
  auto card = extendedCard();
  ASSERT_TRUE(card);
  card->layoutIfNeeded();
  expectColumnsRightToLeft(
      {{"current",
        {card->currentReadingDateLabel.get(), card->currentWeightLabel.get(),
         card->currentBMILabel.get()},
        card->readThisFirstButton.get()},
       {"goal",
        {card->goalLabel.get(), card->goalWeightLabel.get(), card->goalBMILabel.get()},
        card->editGoalButton.get()},
       {"last",
        {card->lastReadingTitleLabel.get(), card->lastReadingLabel.get(), card->lastBMILabel.get()},
        card->lastReadingDateLabel.get()},
       {"starting",
        {card->startingWeightDashLabel.get(), card->startingWeightLabel.get(),
         card->startingBMILabel.get()},
        card->startingDateLabel.get()},
       {"buttons", {card->addWeightButton.get()}, card->myDiaryButton.get()}});
  EXPECT_TRUE(drawToGallery(*card, "extended-card-tablet-ar"));
}

TEST_F(DashboardWeightCardsTabletTest, ArabicStandardCardsSwapTheirColumns) {
  useDashboardWeightType("STANDARD", FeatureType::STANDARD);
  storeGoal(70);
  storeWeights({{80}, {79, 0, 0, true}});
  speakArabicLaidOut(true);
  showDashboard();
  {
    SCOPED_TRACE("plain");
    auto card = standardCard();
    ASSERT_TRUE(card);
    card->layoutIfNeeded();
    ASSERT_FALSE(card->showsBodyCompositionLayout());
    expectColumnsRightToLeft(
        {{"date", {card->lastReadingLabel.get()}, card->isManualReadingLabel.get()},
         {"weight",
          {card->weightTitleLabel.get(), card->weightValueLabel.get()},
          card->bmititleLabel.get()},
         {"links", {card->addWeightButton.get()}, card->addGoalImageButton.get()}});
    expectPictureLeadsItsWords(*card->addWeightReadingImageButton, *card->addWeightButton);
    expectPictureLeadsItsWords(*card->addGoalImageButton, *card->addGoalButton);
    expectTitleAtTheRightEdge(*card->titleLabel, *card);
    EXPECT_TRUE(drawToGallery(*card, "standard-card-tablet-ar"));
    // Both readings are dated under the graph as drawn.
    size_t dated = 0;
    for (const auto& label : card->graphView->chartView->xAxisLabelFrames())
      dated += label.text.empty() ? 0 : 1;
    EXPECT_EQ(dated, 2u);
  }
  // Readings with body composition: the card's other layout, and the muscle-and-fat card.
  storeWeights({{78, 20, 30}, {77, 21, 31, true}});
  dashboard_->dashboardWeightView->reloadView(false, false);
  app().settle();
  {
    SCOPED_TRACE("body composition");
    auto card = standardCard();
    card->layoutIfNeeded();
    ASSERT_TRUE(card->showsBodyCompositionLayout());
    expectColumnsRightToLeft(
        {{"date", {card->lastReadingValueLabel.get()}, card->manualValueLabel.get()},
         {"weight",
          {card->weightBodyCompositionTitleLabel.get(), card->weightBodyCompositionValueLabel.get(),
           card->restingMetabolismTitleLabel.get(), card->restingMetabolismValueLabel.get()},
          card->bmiBodyCompositionTitleLabel.get()}});
    expectPictureLeadsItsWords(*card->addGoalImageBodyCompositionButton,
                               *card->addGoalBodyCompositionButton);
    // The tablet's taller graph and the longer panel: the card grows to hold its last link, which
    // its tile scrolls to.
    const auto link = card->addGoalBodyCompositionButton->convertRectTo(
        card->addGoalBodyCompositionButton->bounds(), card.get());
    EXPECT_LE(link.maxY(), card->bounds().height() + 0.5) << "the edit-goal link is cut";
    EXPECT_TRUE(drawToGallery(*card, "standard-card-body-composition-tablet-ar"));
  }
  CustomTileButton tile;
  dashboard_->didSelectTile(tile, DashboardViewController::muscleFatTile, false);
  app().settle();
  {
    SCOPED_TRACE("muscle and fat");
    auto card = dashboard_->muscleFatView;
    ASSERT_TRUE(card);
    card->layoutIfNeeded();
    auto& panel = *card->readingView;
    expectColumnsRightToLeft(
        {{"date", {panel.lastReadingLabel.get()}, panel.manualReadingLabel.get()},
         {"weight", {panel.weightLabel.get(), panel.weightValue.get()}, panel.bodyFatLabel.get()},
         {"skeletal muscle",
          {panel.skeletalMuscleLabel.get(), panel.skeletalMuscleValue.get()},
          panel.visceralFalLevelLabel.get()}});
    expectTitleAtTheRightEdge(*card->muscleFatLabel, *card);
    // The legend reads from the right, under the title, body fat first; the expand button at
    // the left end stays clear of it.
    {
      auto& graph = *card->graphView;
      const auto& fat = graph.bodyFatLegendButton->frame();
      const auto& muscle = graph.skeletalLegendButton->frame();
      ASSERT_FALSE(graph.bodyFatLegendButton->isHidden());
      EXPECT_GT(fat.minX(), graph.bounds().width() / 2);
      EXPECT_GT(muscle.minX(), graph.bounds().width() / 2);
      EXPECT_GE(fat.minX(), muscle.maxX()) << "body fat reads first";
      for (const auto* expand : {graph.expandButton.get(), graph.expandButtonOnLeft.get()}) {
        if (expand->isHidden())
          continue;
        EXPECT_TRUE(expand->frame().intersection(fat).isEmpty());
        EXPECT_TRUE(expand->frame().intersection(muscle).isEmpty());
      }
    }
    EXPECT_TRUE(drawToGallery(*card, "muscle-fat-card-tablet-ar"));
  }
}

TEST_F(DashboardWeightCardsTest, MuscleFatCardValues) {
  useWeightHistoryType(FeatureType::STANDARD);
  std::vector<Entry> list;
  for (int i = 0; i < 12; ++i)
    list.push_back({80.0 - i, 20.0 + i, 30.0 + i});
  list.back().bodyFat = 30.5;  // a scale reports body fat to a tenth
  list.back().manual = true;
  storeWeights(list);
  showDashboard(DashboardViewController::muscleFatTile);
  auto card = dashboard_->muscleFatView;
  ASSERT_TRUE(card);
  EXPECT_EQ(card->delegate.lock().get(),
            static_cast<DashboardWeightViewDelegate*>(dashboard_.get()));
  ASSERT_EQ(card->viewModel->readingsArr.size(), 10u);
  EXPECT_DOUBLE_EQ(card->viewModel->readingsArr.front().measurement(), 78);
  EXPECT_EQ(card->readingView->bodyFatValue->text(), "30.5%");
  EXPECT_EQ(card->readingView->skeletalMuscleValue->text(), "41%");
  EXPECT_EQ(card->readingView->visceralFatLevelValue->text(), "--");
  EXPECT_EQ(card->readingView->manualReadingLabel->text(), localized("def_manual"));
  EXPECT_FALSE(card->readingView->seeYourTrendButton->isHidden());
  EXPECT_EQ(card->graphView->chartView->data()->dataSetCount(), 2u);
  // Each legend's dot, as its button draws it, has the colour of its own line.
  {
    auto data = card->graphView->chartView->data();
    struct Legend {
      const char* name;
      std::shared_ptr<platform::ui::Button> button;
      size_t line;
    };
    for (const Legend& legend :
         {Legend{"body fat", card->graphView->bodyFatLegendButton, 0},
          Legend{"skeletal muscle", card->graphView->skeletalLegendButton, 1}}) {
      SCOPED_TRACE(legend.name);
      auto drawn = platform::ui::snapshotImage(*legend.button->imageView(), 2);
      ASSERT_TRUE(drawn) << drawn.error().description();
      const auto dot = drawn->pixel(drawn->pixelWidth() / 2, drawn->pixelHeight() / 2);
      ASSERT_TRUE(dot);
      const auto line = data->dataSet(legend.line)->color(0);
      EXPECT_NEAR(dot->red, line.red * 255, 3);
      EXPECT_NEAR(dot->green, line.green * 255, 3);
      EXPECT_NEAR(dot->blue, line.blue * 255, 3);
    }
  }
  EXPECT_FALSE(card->isHidden());
  EXPECT_GT(card->bounds().height(), 0) << card->frame().minY();
  EXPECT_TRUE(drawToGallery(*card, "muscle-fat-card-standard-history"));
  // The readings at the plot's left edge keep their circles clear of the percentages beside them.
  EXPECT_GE(apptest::expectCirclesClearOfTheAxisTexts(*card->graphView->chartView, 3), 6u);
  // No value box covers a point of the other line, and none runs into the date labels or the
  // value labels on the left.
  {
    auto& chart = *card->graphView->chartView;
    auto tip = std::dynamic_pointer_cast<vantaline::BodyCompositionToolTipView>(chart.marker());
    ASSERT_TRUE(tip);
    const auto data = chart.data();
    const double labelsTop = chart.viewPortHandler()->contentRect().maxY() + chart.xAxis()->yOffset;
    size_t shown = 0;
    for (const auto& h : chart.highlighted()) {
      const auto set = data->dataSet(size_t(h.dataSetIndex));
      const auto entry = data->entryForHighlight(h);
      ASSERT_TRUE(set && entry);
      const auto p = chart.pixelForValues(entry->x, entry->y, set->axisDependency);
      if (!chart.viewPortHandler()->isInBoundsX(p.x))
        continue;
      ++shown;
      tip->refreshContent(entry, h);
      const auto box = tip->boxFor(p, tip->placementFor(p));
      SCOPED_TRACE("x " + std::to_string(entry->x) + ", y " + std::to_string(entry->y));
      EXPECT_LE(box.maxY(), labelsTop);
      EXPECT_GE(box.minX(), chart.viewPortHandler()->contentRect().minX());
      const auto other = data->dataSet(h.dataSetIndex == 0 ? 1 : 0);
      const double r =
          std::dynamic_pointer_cast<platform::charts::LineDataSet>(other)->circleRadius;
      for (const auto& point : other->entriesForXValue(entry->x)) {
        const auto q = chart.pixelForValues(point->x, point->y, other->axisDependency);
        EXPECT_TRUE(box.intersection({q.x - r, q.y - r, 2 * r, 2 * r}).isEmpty())
            << "the box covers the other line's point at y " << point->y;
      }
      // Nor does it lie over a line between two readings, its own or the other.
      for (size_t line = 0; line < data->dataSetCount(); ++line) {
        const auto drawn = data->dataSet(line);
        for (size_t k = 1; k < drawn->entryCount(); ++k) {
          const auto a =
              chart.pixelForValues(drawn->entryForIndex(k - 1)->x, drawn->entryForIndex(k - 1)->y,
                                   drawn->axisDependency);
          const auto b = chart.pixelForValues(drawn->entryForIndex(k)->x,
                                              drawn->entryForIndex(k)->y, drawn->axisDependency);
          bool covered = false;
          for (int step = 0; step <= 100 && !covered; ++step) {
            const double t = step / 100.0;
            covered = box.contains({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
          }
          EXPECT_FALSE(covered) << "the box lies over line " << line << " after reading " << k - 1;
        }
      }
    }
    EXPECT_EQ(shown, 6u) << "three readings, two values each";
  }
  // The tile is shorter than the card's design: the graph keeps its 250 points and the tile
  // scrolls to the panel's links, whole at the scroll's end.
  {
    EXPECT_DOUBLE_EQ(card->graphView->frame().height(), 250);
    auto scroll =
        std::dynamic_pointer_cast<platform::ui::ScrollView>(card->readingView->superview());
    ASSERT_TRUE(scroll) << "the card's content scrolls";
    EXPECT_GT(scroll->contentSize().height, card->bounds().height());
    for (const platform::ui::View* link :
         {static_cast<platform::ui::View*>(card->readingView->seeYourTrendButton.get()),
          static_cast<platform::ui::View*>(card->readingView->understandYourReadingButton.get())}) {
      EXPECT_FALSE(link->isHidden());
      const auto frame = link->convertRectTo(link->bounds(), scroll.get());
      EXPECT_LE(frame.maxY(), scroll->contentSize().height) << "cut at the scroll's end";
    }
  }

  card->graphViewDidSelectReading(*card->graphView, card->viewModel->readingsArr.front());
  EXPECT_EQ(card->readingView->bodyFatValue->text(), "22%");
  EXPECT_EQ(card->readingView->manualReadingLabel->text(), "") << "the mark follows the reading";
  card->reloadView();
  EXPECT_EQ(card->readingView->bodyFatValue->text(), "30.5%");
}

// Each shipped region shows weight history EXTENDED: the muscle-and-fat card and the weight card
// draw their graphs in that look (no dated axis, the large tooltips, the extended line colours,
// the legend row over the chart), whatever the dashboard's own types, and follow the chart's
// scrolling towards older readings.
TEST_F(DashboardWeightCardsTest, TheCardsGraphsTakeTheWeightHistoryLook) {
  useDashboardWeightType("STANDARD");
  storeGoal(70);
  std::vector<Entry> list;
  for (int i = 0; i < 6; ++i)
    list.push_back({78.0 - i, 20.0 + i, 30.0 + i});
  storeWeights(list);
  showDashboard(DashboardViewController::muscleFatTile);
  auto card = dashboard_->muscleFatView;
  ASSERT_TRUE(card);
  auto& graph = *card->graphView;
  auto& chart = *graph.chartView;
  EXPECT_EQ(chart.delegate().get(), static_cast<platform::charts::ChartViewDelegate*>(&graph));
  EXPECT_TRUE(std::dynamic_pointer_cast<ExtendedWeightGraphToolTipView>(chart.marker()))
      << "the large tooltip";
  EXPECT_FALSE(chart.xAxis()->enabled);
  EXPECT_TRUE(drawnXAxisLabels(chart).empty()) << "no dated axis";
  const auto data = chart.data();
  ASSERT_TRUE(data);
  ASSERT_EQ(data->dataSetCount(), 2u);
  const struct {
    const char* name;
    const char* color;
  } lines[] = {{"body fat", "#0168B5"}, {"skeletal muscle", "#CF1B1B"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(lines[i].name);
    auto line = std::dynamic_pointer_cast<platform::charts::LineDataSet>(data->dataSet(i));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->color(0), colorFromHexString(lines[i].color, 1));
    EXPECT_EQ(line->circleHoleColor, colorFromHexString(lines[i].color, 1));
    EXPECT_DOUBLE_EQ(line->circleRadius, 8);
  }
  card->layoutIfNeeded();
  EXPECT_FALSE(graph.extendedLegendsView->isHidden()) << "the legend row over the chart";
  EXPECT_GT(graph.extendedLegendsView->frame().height(), 0);
  EXPECT_TRUE(graph.bodyFatLegendButton->isHidden());
  EXPECT_TRUE(graph.skeletalLegendButton->isHidden());
  EXPECT_EQ(graph.bodyFatButton->currentTitle(),
            "  " + capitalizedWords(localized("def_body_fat")));
  EXPECT_EQ(graph.skeletalMuscleButton->currentTitle(),
            "  " + capitalizedWords(localized("muscle_fat_dashboard_skeletal_muscle_label")));
  EXPECT_TRUE(drawToGallery(*card, "muscle-fat-card"));

  // The weight card: the black weight line with large points and the goal alone, solid.
  dashboard_->didSelectTile(*std::make_shared<CustomTileButton>(),
                            DashboardViewController::weightTile, false);
  app().settle();
  auto weightCard = standardCard();
  ASSERT_TRUE(weightCard);
  auto& weightChart = *weightCard->graphView->chartView;
  EXPECT_EQ(weightChart.delegate().get(),
            static_cast<platform::charts::ChartViewDelegate*>(weightCard->graphView.get()));
  EXPECT_FALSE(weightChart.xAxis()->enabled);
  ASSERT_TRUE(weightChart.data());
  ASSERT_EQ(weightChart.data()->dataSetCount(), 1u);
  auto weightLine =
      std::dynamic_pointer_cast<platform::charts::LineDataSet>(weightChart.data()->dataSet(0));
  ASSERT_TRUE(weightLine);
  EXPECT_EQ(weightLine->color(0), platform::graphics::Color::black());
  EXPECT_DOUBLE_EQ(weightLine->circleRadius, 8);
  ASSERT_EQ(weightChart.leftAxis()->limitLines().size(), 1u) << "the goal line alone";
  EXPECT_TRUE(weightChart.leftAxis()->limitLines()[0]->lineDashLengths.empty());
  EXPECT_TRUE(drawToGallery(*weightCard, "standard-card-extended-history"));
}

// The graph sets its chart up again when the region's weight history type changes under it: it
// follows the chart's scrolling in the EXTENDED look only, and a tap still selects one reading.
TEST_F(DashboardWeightCardsTest, TheCardsGraphFollowsAChangeOfLook) {
  useWeightHistoryType(FeatureType::STANDARD);
  std::vector<Entry> list;
  for (int i = 0; i < 3; ++i)
    list.push_back({78.0 - i, 20.0 + i, 30.0 + i});
  storeWeights(list);
  showDashboard(DashboardViewController::muscleFatTile);
  auto card = dashboard_->muscleFatView;
  ASSERT_TRUE(card);
  auto& graph = *card->graphView;
  EXPECT_FALSE(graph.chartView->delegate()) << "STANDARD: the chart's scrolling is not followed";
  EXPECT_TRUE(graph.chartView->xAxis()->enabled);
  for (const FeatureType look :
       {FeatureType::EXTENDED, FeatureType::STANDARD, FeatureType::COMPRESSED}) {
    SCOPED_TRACE(std::string(rawValue(look)));
    useWeightHistoryType(look);
    card->reloadView();
    app().settle();
    const bool standard = look == FeatureType::STANDARD;
    EXPECT_EQ(graph.chartView->delegate().get(),
              standard ? nullptr : static_cast<platform::charts::ChartViewDelegate*>(&graph));
    EXPECT_EQ(graph.chartView->xAxis()->enabled, standard);
    EXPECT_EQ(graph.chartView->drawGridBackgroundEnabled, !standard);
    size_t taps = 0;
    for (const auto& recognizer : graph.chartView->gestureRecognizers())
      taps += std::dynamic_pointer_cast<platform::ui::TapGestureRecognizer>(recognizer) ? 1 : 0;
    EXPECT_EQ(taps, 2u) << "the chart's own and the graph's, once each";
  }
}

TEST_F(DashboardWeightCardsTest, MuscleFatCardWithoutReadings) {
  showDashboard(DashboardViewController::muscleFatTile);
  auto card = dashboard_->muscleFatView;
  ASSERT_TRUE(card);
  EXPECT_EQ(card->readingView->bodyFatValue->text(), "--");
  EXPECT_TRUE(card->readingView->seeYourTrendButton->isHidden());
  EXPECT_DOUBLE_EQ(card->readingView->seeYourTrendButtonHeightConstraint, 0);
  EXPECT_FALSE(card->graphView->noReadingsView->isHidden());
}

TEST_F(DashboardWeightCardsTest, ValueTextsOfTheMuscleFatModel) {
  struct Case {
    std::optional<double> value;
    const char* suffix;
    const char* text;
  };
  for (const Case& c : {Case{18.0, "%", "18%"}, Case{18.456, "%", "18.46%"},
                        Case{23.5, "%", "23.5%"}, Case{0.0, "%", "--"}, Case{-1.0, "%", "--"},
                        Case{9.0, "", "9"}, Case{std::nullopt, "%", "--"}})
    EXPECT_EQ(DashboardMuscleFatViewModel::valueText(c.value, c.suffix), c.text);
}

TEST_F(DashboardWeightCardsTest, BaseTileFollowsTheRegionType) {
  // A region without dashboard types: the standard card.
  useRegion([](platform::Dictionary& c) {
    platform::Dictionary display = *c.get("DISPLAY_CONFIGURATION").asDictionary();
    display.erase("DASHBOARD_FEATURE");
    c.set("DISPLAY_CONFIGURATION", display);
  });
  storeWeights({{80}});
  struct Case {
    std::optional<FeatureType> type;
    bool standard;
    bool extended;
  };
  for (const Case& c :
       {Case{FeatureType::STANDARD, true, false}, Case{FeatureType::EXTENDED, false, true},
        Case{FeatureType::COMPRESSED, false, false}, Case{std::nullopt, true, false}}) {
    auto tile = DashboardWeightBaseView::create(platform::ui::Rect(0, 0, 375, 700), c.type);
    EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<DashboardWeightView>(tile->weightView)),
              c.standard);
    EXPECT_EQ(
        static_cast<bool>(std::dynamic_pointer_cast<DashboardWeightExtendedView>(tile->weightView)),
        c.extended);
    tile->reloadView(true, false);
    tile->setDelegate(nullptr);
    if (!c.standard && !c.extended) {
      EXPECT_TRUE(tile->weightView->subviews().empty()) << "COMPRESSED leaves the tile empty";
    }
  }
}

TEST_F(DashboardWeightCardsTest, WeightImageShowsTheToleranceInTheUsersUnit) {
  struct Case {
    const char* unit;
    std::string left;
    std::string right;
  };
  for (const Case& c :
       {Case{"kg", "-5 " + weightUnitLabel(1), "+5 " + weightUnitLabel(1)},
        Case{"lbs", "-11 " + weightUnitLabel(0), "+11 " + weightUnitLabel(0)},
        Case{"st", "-11.02 " + localized("def_lb"), "+11.02 " + localized("def_lb")}}) {
    useUnit(c.unit);
    auto image = std::make_shared<WeightImageView>(platform::ui::Rect(0, 0, 340, 284));
    image->configure(5);
    EXPECT_EQ(image->leftWeightLabel->attributedText().string(), c.left) << c.unit;
    EXPECT_EQ(image->rightWeightLabel->attributedText().string(), c.right) << c.unit;
    EXPECT_FALSE(image->leftWeightLabel->isHidden());
    EXPECT_EQ(image->latestWeightLabel->text(),
              localized("weight_filtering_scale_view_your_last_weight"));
  }
  auto image = std::make_shared<WeightImageView>(platform::ui::Rect(0, 0, 340, 284));
  for (int range : {-1, 0}) {
    image->configure(range);
    EXPECT_TRUE(image->leftWeightLabel->isHidden());
    EXPECT_TRUE(image->rightWeightLabel->isHidden());
    EXPECT_TRUE(image->latestWeightLabel->isHidden());
  }
  // Without a picture the amounts sit 57/340 of the width in from each side.
  image->configure(10);
  image->layoutSubviews();
  EXPECT_NEAR(image->leftWeightLabel->frame().midX(), 57, 0.01);
  EXPECT_NEAR(image->rightWeightLabel->frame().midX(), 340 - 57, 0.01);
  EXPECT_NEAR(image->leftWeightLabel->frame().midY(), 284 - 284.0 * 30 / 71, 0.01);
  // Each amount has twice that distance and 25 points more to fit in before its font shrinks.
  for (const auto& label : {image->leftWeightLabel, image->rightWeightLabel})
    EXPECT_NEAR(label->frame().width(), 2 * 57 + 25, 0.01);
}

// In German the extended card and the muscle-and-fat card write decimal commas and the German
// texts: a current reading on the goal reads the goal-reached message under the bar, and the
// newest body-composition reading's values keep their two decimals.
TEST_F(DashboardWeightCardsTest, GermanCardsOnTheGoalWithBodyComposition) {
  useDashboardWeightType("EXTENDED");
  pair("Nodarvix_00010110W1");  // a body-composition scale: the read-first link shows
  storeGoal(73.2);
  storeWeights({{74.5, 21.25, 33.5}, {73.9, 22, 34}, {73.2, 18.456, 30.5}});
  struct German {
    German() {
      RegionSettingsManager::shared().setAppLanguage("de-DE");
      platform::Locale::setCurrent(platform::Locale("de_DE"));
    }
    ~German() {
      RegionSettingsManager::shared().setAppLanguage("en-US");
      platform::Locale::setCurrent(std::nullopt);
    }
  } german;
  showDashboard();
  auto card = extendedCard();
  ASSERT_TRUE(card);
  card->layoutIfNeeded();
  EXPECT_EQ(card->currentWeightLabel->attributedText().string().rfind("73,2", 0), 0u);
  EXPECT_EQ(card->goalWeightLabel->text(), "73,2 kg");
  EXPECT_EQ(card->lastReadingLabel->text(), "73,9 kg");
  EXPECT_EQ(card->startingWeightLabel->text(), "74,5 kg");
  EXPECT_FALSE(card->readThisFirstButton->isHidden());
  EXPECT_EQ(card->readThisFirstButton->currentTitle(), localized("read_this_first_label"));
  EXPECT_FALSE(card->progressView->isHidden());
  EXPECT_FLOAT_EQ(card->progressView->progress(), 1.0f);
  EXPECT_EQ(card->progressView->belowLabel->text(),
            localized("extended_weight_goal_reached_message"));
  EXPECT_NE(localized("extended_weight_goal_reached_message"),
            "extended_weight_goal_reached_message");
  EXPECT_EQ(card->progressView->topLeftLabel->text(),
            localized("def_starting_weight") + " 74,5 kg");
  EXPECT_TRUE(drawToGallery(*card, "extended-card-de"));

  showDashboard(DashboardViewController::muscleFatTile);
  auto section = dashboard_->muscleFatView;
  ASSERT_TRUE(section);
  section->layoutIfNeeded();
  EXPECT_EQ(section->readingView->bodyFatValue->text(), "18,46%");
  EXPECT_EQ(section->readingView->skeletalMuscleValue->text(), "30,5%");
  EXPECT_EQ(section->readingView->visceralFatLevelValue->text(), "--");
  const std::string date = section->readingView->lastReadingLabel->text();
  EXPECT_NE(date.find("07. Jan. 2025"), std::string::npos) << date;
  EXPECT_EQ(
      date.rfind(Utilities::formatted(localized("weight_last_weight_reading_label"), {""}), 0), 0u)
      << date;
  EXPECT_TRUE(drawToGallery(*section, "muscle-fat-card-de"));
}

}  // namespace
}  // namespace apptest

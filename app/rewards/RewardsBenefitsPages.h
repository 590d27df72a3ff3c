// The four pages of the rewards introduction (storyboard "RewardsBenefits"): what the programme
// is, what points are worth, the points for getting started and, per category, how points are
// earned; with the rows of the last two. Pages 2 to 4 read the page view model their carousel
// hands them before they are shown; page 4 keeps its open row there. On a tablet every page's
// content takes the middle 67 % of the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "rewards/RewardsBenefitsData.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class ScrollView;
class StackView;
}  // namespace platform::ui

namespace vantaline {

// The spacing of the pages' stack views: the main screen's height / 926 × 32, computed once for
// the screen.
double rewardsBenefitsStackSpacing();

// A page of the carousel: its side margins on a tablet.
class RewardsBenefitsPage : public BaseViewController {
 public:
  RewardsBenefitsPage();
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<RewardsBenefitsPageViewModel> viewModel;
  void viewDidLayoutSubviews() override;
};

// Page 1: the programme, laid out in the storyboard.
class RewardsBenefitsIntroductionViewController : public RewardsBenefitsPage {
 public:
  RewardsBenefitsIntroductionViewController();
  std::shared_ptr<platform::ui::StackView> benefitStackView;
  std::shared_ptr<platform::ui::ScrollView> benefitScrollView;
  void viewWillAppear(bool animated) override;
};

// Page 2: the points of one reward step and what it is worth, with the service's explanation.
class RewardsBenefitsUnderstandingViewController : public RewardsBenefitsPage {
 public:
  RewardsBenefitsUnderstandingViewController();
  std::shared_ptr<platform::ui::Label> rewardRedeemLabel;
  std::shared_ptr<platform::ui::Label> rewardFutherInstructionsLabel;
  std::shared_ptr<platform::ui::StackView> workingPointStackView;
  std::shared_ptr<platform::ui::StackView> rewardsBeneifitsUnderstandingStackView;
  void viewWillAppear(bool animated) override;
};

class RewardsBenefitsIntroductoryPointsTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "RewardsBenefitsIntroductoryPointsTableViewCell";
  RewardsBenefitsIntroductoryPointsTableViewCell();
  std::shared_ptr<platform::ui::Label> introductoryPointsLabel;
  std::shared_ptr<platform::ui::Label> introductoryMsgLabel;
  std::shared_ptr<platform::ui::Label> introductoryLabelForPoints;
  std::shared_ptr<RewardsBenefitsIntroductoryPoints> rewardsBenefitsIntroductoryPointItem;
  void awakeFromNib() override;
  // "+ " and the points, and the item's text; without an item the labels stay.
  void configureCell();
  // The "points" caption right after the number's text, whatever the number's width.
  void layoutSubviews() override;
};

// Page 3: the total of the starting points and one row per item.
class RewardsBenefitsIntroductoryPointsViewController : public RewardsBenefitsPage,
                                                        public platform::ui::TableViewDataSource,
                                                        public platform::ui::TableViewDelegate {
 public:
  RewardsBenefitsIntroductoryPointsViewController();
  std::shared_ptr<platform::ui::Label> startingPointsTitleLabel;
  std::shared_ptr<platform::ui::TableView> introductoryPointsTableView;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
};

class RewardsHowToEarnMeasuringTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "RewardsHowToEarnMeasuringTableViewCell";
  RewardsHowToEarnMeasuringTableViewCell();
  std::shared_ptr<platform::ui::Label> measuringInfoLabel;
  std::shared_ptr<platform::ui::Label> measuringPointsLabel;
  std::shared_ptr<RewardsHowToEarnMeasuring> rewardsHowToEarnMeasuringItem;
  void configureCell();
};

class RewardsHowToEarnTableViewCellViewModel {
 public:
  // The open row as this cell last learnt it; -1 for none.
  int64_t modelExpandedTag = -1;
};

// One category row: picture, title, header and footer; open, the inner table of its ways to
// earn below them.
class RewardsHowToEarnTableViewCell : public platform::ui::TableViewCell,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* reuseIdentifier = "RewardsHowToEarnTableViewCell";
  // The height of the row above the inner table: as tall as the item's texts need at the table's
  // width (the footer a fixed step under the description), never shorter than the picture's room.
  static double summaryHeight(const RewardsBenefitsHowToEarn* item, double tableWidth);
  // The side insets of the part that holds the inner table.
  static constexpr double detailsInset = 16;
  // The turn of a closed row's arrow (just short of a half turn).
  static constexpr double collapsedArrowAngle = 0.999 * 3.14159265358979323846;

  RewardsHowToEarnTableViewCell();
  std::shared_ptr<platform::ui::TableView> measuringTableView;
  std::function<void(int64_t)> collapseClickActionBlock;
  RewardsHowToEarnTableViewCellViewModel viewModel;
  std::shared_ptr<platform::ui::View> rewardsDetailsView;
  std::shared_ptr<platform::ui::Button> collapseButton;
  std::shared_ptr<platform::ui::Label> howToEarnRewardsHeadingLabel;
  std::shared_ptr<platform::ui::Label> howToEarnRewardsDescriptionLabel;
  std::shared_ptr<platform::ui::Label> howToEarnRewardsFooterLabel;
  std::shared_ptr<platform::ui::ImageView> howToEarnRewardsImageView;
  // The inner table's height (0 while closed).
  double measuringTableViewHeight = 0;
  std::shared_ptr<RewardsBenefitsHowToEarn> rewardsBenefitsHowToEarnItem;

  void awakeFromNib() override;
  void configureCell();
  void updateExpansion(int64_t row, int64_t expandedIndex);
  void collapseButtonClicked();
  void layoutSubviews() override;
  // An inner row: the title's height within the table's width less 100, plus 18 (18 without an
  // item); the inner table: its rows summed.
  static double rowHeight(const RewardsHowToEarnMeasuring* item, double tableWidth);
  static double innerHeight(const RewardsBenefitsHowToEarn* item, double tableWidth);

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
};

// Page 4: the earning categories, at most one open, and the check-rewards button.
class RewardsBenefitsHowToEarnViewController : public RewardsBenefitsPage,
                                               public platform::ui::TableViewDataSource,
                                               public platform::ui::TableViewDelegate {
 public:
  RewardsBenefitsHowToEarnViewController();
  std::shared_ptr<platform::ui::TableView> howToEarnRewardsTableView;
  std::shared_ptr<platform::ui::Button> checkRewardsButton;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void checkRewardsButtonClicked();
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
};

void registerRewardsBenefitsPages();

}  // namespace vantaline

// RewardEarningPopupView: the pop-up in the middle of the screen that lists one bonus group: the
// weekly bonus weeks of a month (RewardEarningPopupCell rows) or the one-time activities with the
// points earned out of those obtainable (RewardEarningOneTimeTableViewCell rows). Its content is
// the nib "RewardEarningPopupView". Make it with create(), set viewModel.model, configureView(),
// then show it with popupConfig (dimmed, until its close button hides it). Main thread only.
#pragma once

#include <memory>

#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TableView.h"
#include "rewards/RewardInfo.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class RewardEarningPopupCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "RewardEarningPopupCell";
  RewardEarningPopupCell();
  std::shared_ptr<platform::ui::Label> weeklyPointLabel;
  std::shared_ptr<platform::ui::Label> weeklyHeaderlabel;
  // "<points> <points word>" and "<week of> <the week's date>".
  void configure(const RewardsPointsData& row);
};

class RewardEarningOneTimeTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "RewardEarningOneTimeTableViewCell";
  RewardEarningOneTimeTableViewCell();
  std::shared_ptr<platform::ui::Label> activityLabel;
  std::shared_ptr<platform::ui::Label> pointsEarnedValueLabel;
  // The activity's text and "<points>/<maximum>", ungrouped.
  void configure(const RewardsPointsData& row);
  void awakeFromNib() override;
};

class RewardEarningPopupView : public platform::ui::MessageView,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate {
 public:
  static constexpr double minTableRowHeightiPhone = 38;
  static constexpr double minTableRowHeightiPad = 68;
  static constexpr double minViewHeight = 160;
  static constexpr const char* dashColor = "#E5EFF7";

  static std::shared_ptr<RewardEarningPopupView> create();
  RewardEarningPopupView();

  std::shared_ptr<platform::ui::Label> pointsHeaderLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> tableViewHeightConstarint;
  std::shared_ptr<platform::ui::TableView> earningsTableView;
  std::shared_ptr<platform::ui::Label> headerLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> tableViewBottomConstraint;
  platform::ui::MessageConfig popupConfig;
  RewardsEarningViewModel viewModel;

  // The row minimum: 38 points on a phone, 68 on other devices.
  static double minimumRowHeight();
  void configureView();
  void closeButtonAction();

  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
  double heightForFooterInSection(platform::ui::TableView&, int) override { return 0; }
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int) override;

 private:
  void setupView();
  void registerCells();
};

void registerRewardEarningPopupView();

}  // namespace vantaline

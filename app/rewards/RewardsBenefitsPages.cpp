#include "rewards/RewardsBenefitsPages.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analytics/WQAnalytics.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "rewards/RewardsFormatting.h"
#include "screen/ThemeUtility.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace rewardspages {

constexpr const char* kHowToEarnScreen = "REWARDS_INTRODUCTION_4_SCREEN";

template <class Cell>
std::shared_ptr<Cell> cellFromNib() {
  return std::dynamic_pointer_cast<Cell>(platform::ui::Storyboard::nibNamed(Cell::reuseIdentifier)
                                             ->instantiateNib(Cell::reuseIdentifier, nullptr));
}

template <class Cell>
void registerNibCell(platform::ui::TableView& table) {
  table.registerCell(Cell::reuseIdentifier, [] { return cellFromNib<Cell>(); });
}

// The height a label needs for its text within the width, in whole points.
double textHeight(const platform::ui::Label& label, double width) {
  const auto size = label.sizeThatFits({width, std::numeric_limits<double>::max()});
  return std::ceil(size.height);
}

// Where the texts of a category row stand: the title at the top (one line, more when it needs
// them), the description under it and the footer a fixed step under the description, each as tall
// as its whole text; the row ends a margin under the footer.
struct SummaryLayout {
  double headingHeight = 0;
  double descriptionTop = 0;
  double descriptionHeight = 0;
  double footerTop = 0;
  double footerHeight = 0;
  double height = 0;
};

constexpr double kHeadingTop = 14;
constexpr double kHeadingLine = 20;
constexpr double kDescriptionStep = 2;
constexpr double kFooterStep = 6;
constexpr double kBottomMargin = 10;
// The picture (16 from the top, 40 tall) keeps 16 under it.
constexpr double kSmallestSummary = 72;
// The texts leave the picture's column (68) on the left and the arrow's (64) on the right.
constexpr double kTextSides = 68 + 64;

// The height of the label's whole text within the width; 0 without text.
double fittedHeight(const platform::ui::Label& label, double width) {
  if (label.text().empty())
    return 0;
  return textHeight(label, width);
}

SummaryLayout summaryLayout(const platform::ui::Label& heading,
                            const platform::ui::Label& description,
                            const platform::ui::Label& footer,
                            double width) {
  SummaryLayout layout;
  layout.headingHeight = std::max(kHeadingLine, fittedHeight(heading, width));
  layout.descriptionTop = kHeadingTop + layout.headingHeight + kDescriptionStep;
  layout.descriptionHeight = fittedHeight(description, width);
  layout.footerTop = layout.descriptionTop + layout.descriptionHeight + kFooterStep;
  layout.footerHeight = fittedHeight(footer, width);
  layout.height =
      std::max(kSmallestSummary, layout.footerTop + layout.footerHeight + kBottomMargin);
  return layout;
}

}  // namespace rewardspages

double rewardsBenefitsStackSpacing() {
  // Fixed for the screen it was computed on (a run has one; the test harness changes screens).
  static double height = -1;
  static double spacing = 0;
  const double now = platform::ui::Screen::main().bounds().size.height;
  if (now != height) {
    height = now;
    spacing = height / 926 * 32;
  }
  return spacing;
}

RewardsBenefitsPage::RewardsBenefitsPage() {
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

void RewardsBenefitsPage::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  if (platform::ui::Screen::main().userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad)
    return;
  const double width = platform::ui::Screen::main().bounds().size.width;
  const double margin = (width - 0.67 * width) / 2;
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
}

// --- Page 1

RewardsBenefitsIntroductionViewController::RewardsBenefitsIntroductionViewController() {
  declareOutlet("benefitStackView", benefitStackView);
  declareOutlet("benefitScrollView", benefitScrollView);
}

void RewardsBenefitsIntroductionViewController::viewWillAppear(bool animated) {
  RewardsBenefitsPage::viewWillAppear(animated);
  benefitStackView->spacing = rewardsBenefitsStackSpacing();
  benefitStackView->setNeedsLayout();
  if (auto top =
          std::dynamic_pointer_cast<BaseViewController>(topViewController(shared_from_this())))
    ThemeUtility::configureTheme(*top);
}

// --- Page 2

RewardsBenefitsUnderstandingViewController::RewardsBenefitsUnderstandingViewController() {
  declareOutlet("rewardRedeemLabel", rewardRedeemLabel);
  declareOutlet("rewardFutherInstructionsLabel", rewardFutherInstructionsLabel);
  declareOutlet("workingPointStackView", workingPointStackView);
  declareOutlet("rewardsBeneifitsUnderstandingStackView", rewardsBeneifitsUnderstandingStackView);
}

void RewardsBenefitsUnderstandingViewController::viewWillAppear(bool animated) {
  RewardsBenefitsPage::viewWillAppear(animated);
  const std::string cash = viewModel ? viewModel->rewardsBenefitUnderstandingCashSymbol +
                                           viewModel->rewardsBenefitUnderstandingCashValue
                                     : std::string();
  const std::string points =
      viewModel ? rewardsBenefitsPointsText(viewModel->rewardsBenefitUnderstandingPoint) : "";
  rewardRedeemLabel->setText(
      Utilities::formatted(localized("rewards_timeline_point"), {points, cash}));
  rewardFutherInstructionsLabel->setText(
      viewModel ? viewModel->rewardsBenefitUnderstandingInfoMessage : std::string());
  rewardsBeneifitsUnderstandingStackView->spacing = rewardsBenefitsStackSpacing();
  workingPointStackView->spacing = rewardsBenefitsStackSpacing();
  rewardsBeneifitsUnderstandingStackView->setNeedsLayout();
  workingPointStackView->setNeedsLayout();
}

// --- Page 3

RewardsBenefitsIntroductoryPointsTableViewCell::RewardsBenefitsIntroductoryPointsTableViewCell() {
  declareOutlet("introductoryPointsLabel", introductoryPointsLabel);
  declareOutlet("introductoryMsgLabel", introductoryMsgLabel);
  declareOutlet("introductoryLabelForPoints", introductoryLabelForPoints);
}

void RewardsBenefitsIntroductoryPointsTableViewCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  introductoryLabelForPoints->setText(localized("rewards_points"));
}

void RewardsBenefitsIntroductoryPointsTableViewCell::configureCell() {
  if (!rewardsBenefitsIntroductoryPointItem)
    return;
  introductoryPointsLabel->setText(
      "+ " +
      rewardsPointsText(rewardsBenefitsIntroductoryPointItem->rewardBenefitsIntroductoryPoints));
  introductoryMsgLabel->setText(
      rewardsBenefitsIntroductoryPointItem->rewardBenefitsIntroductoryPointsMessage);
  setNeedsLayout();
}

void RewardsBenefitsIntroductoryPointsTableViewCell::layoutSubviews() {
  platform::ui::TableViewCell::layoutSubviews();
  if (!introductoryPointsLabel || !introductoryLabelForPoints)
    return;
  // Both frames from the row's left edge, mirrored under right to left.
  const double width = bounds().size.width;
  const double numberWidth =
      std::min(std::max(0.0, width - 8), introductoryPointsLabel->intrinsicContentSize().width);
  const double captionWidth = introductoryLabelForPoints->intrinsicContentSize().width;
  introductoryPointsLabel->setFrame(mirroredForLayoutDirection({0, 10, numberWidth, 24}, width));
  introductoryLabelForPoints->setFrame(mirroredForLayoutDirection(
      {numberWidth + 6, 14, std::min(captionWidth, std::max(0.0, width - numberWidth - 6)), 20},
      width));
}

RewardsBenefitsIntroductoryPointsViewController::RewardsBenefitsIntroductoryPointsViewController() {
  declareOutlet("startingPointsTitleLabel", startingPointsTitleLabel);
  declareOutlet("introductoryPointsTableView", introductoryPointsTableView);
}

void RewardsBenefitsIntroductoryPointsViewController::viewDidLoad() {
  RewardsBenefitsPage::viewDidLoad();
  rewardspages::registerNibCell<RewardsBenefitsIntroductoryPointsTableViewCell>(
      *introductoryPointsTableView);
  introductoryPointsTableView->tableFooterView = std::make_shared<platform::ui::View>();
  introductoryPointsTableView->allowsSelection = false;
  auto self = std::dynamic_pointer_cast<RewardsBenefitsIntroductoryPointsViewController>(
      shared_from_this());
  introductoryPointsTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  introductoryPointsTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
}

void RewardsBenefitsIntroductoryPointsViewController::viewWillAppear(bool animated) {
  RewardsBenefitsPage::viewWillAppear(animated);
  const std::string total =
      viewModel ? rewardsBenefitsPointsText(viewModel->totalIntroductoryPoints()) : "0";
  startingPointsTitleLabel->setText(Utilities::formatted(localized("rewards_started"), {total}));
  introductoryPointsTableView->reloadData();
}

int RewardsBenefitsIntroductoryPointsViewController::numberOfRowsInSection(platform::ui::TableView&,
                                                                           int) {
  return viewModel ? static_cast<int>(viewModel->rewardsBenefitsIntroductoryPointsList.size()) : 0;
}

std::shared_ptr<platform::ui::TableViewCell>
RewardsBenefitsIntroductoryPointsViewController::cellForRowAt(platform::ui::TableView& table,
                                                              platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<RewardsBenefitsIntroductoryPointsTableViewCell>(
      table.dequeueReusableCell(RewardsBenefitsIntroductoryPointsTableViewCell::reuseIdentifier,
                                indexPath));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  const auto& list = viewModel ? viewModel->rewardsBenefitsIntroductoryPointsList
                               : decltype(viewModel->rewardsBenefitsIntroductoryPointsList){};
  cell->rewardsBenefitsIntroductoryPointItem =
      indexPath.row < static_cast<int>(list.size()) ? list[indexPath.row] : nullptr;
  cell->configureCell();
  return cell;
}

double RewardsBenefitsIntroductoryPointsViewController::heightForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  // The row fits its text: the message's lines under the points.
  if (!viewModel || indexPath.row >= numberOfRowsInSection(table, 0))
    return 64;
  platform::ui::Label measure;
  measure.setFont(fontNamed("Lato-Regular", 15));
  measure.setNumberOfLines(0);
  measure.setText(viewModel->rewardsBenefitsIntroductoryPointsList[indexPath.row]
                      ->rewardBenefitsIntroductoryPointsMessage);
  return std::max(64.0, 40 + rewardspages::textHeight(measure, table.frame().size.width - 32));
}

// --- Page 4

RewardsHowToEarnMeasuringTableViewCell::RewardsHowToEarnMeasuringTableViewCell() {
  declareOutlet("measuringInfoLabel", measuringInfoLabel);
  declareOutlet("measuringPointsLabel", measuringPointsLabel);
}

void RewardsHowToEarnMeasuringTableViewCell::configureCell() {
  if (!rewardsHowToEarnMeasuringItem)
    return;
  measuringInfoLabel->setText(rewardsHowToEarnMeasuringItem->rewardsHowToEarnMeasuringTitle);
  measuringPointsLabel->setText(Utilities::formatted(
      localized("rewards_get_started_points"),
      {rewardsPointsText(rewardsHowToEarnMeasuringItem->rewardsHowToEarnMeasuringPoints)}));
}

RewardsHowToEarnTableViewCell::RewardsHowToEarnTableViewCell() {
  declareOutlet("measuringTableView", measuringTableView);
  declareOutlet("rewardsDetailsView", rewardsDetailsView);
  declareOutlet("collapseButton", collapseButton);
  declareOutlet("howToEarnRewardsHeadingLabel", howToEarnRewardsHeadingLabel);
  declareOutlet("howToEarnRewardsDescriptionLabel", howToEarnRewardsDescriptionLabel);
  declareOutlet("howToEarnRewardsFooterLabel", howToEarnRewardsFooterLabel);
  declareOutlet("howToEarnRewardsImageView", howToEarnRewardsImageView);
  declareAction("collapseButtonClicked:", [this](platform::Object*) { collapseButtonClicked(); });
}

void RewardsHowToEarnTableViewCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  rewardsDetailsView->setHidden(true);
  rewardspages::registerNibCell<RewardsHowToEarnMeasuringTableViewCell>(*measuringTableView);
  measuringTableView->allowsSelection = false;
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
}

void RewardsHowToEarnTableViewCell::configureCell() {
  if (!measuringTableView->dataSource()) {
    auto self = std::static_pointer_cast<RewardsHowToEarnTableViewCell>(shared_from_this());
    measuringTableView->setDataSource(
        std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
    measuringTableView->setDelegate(
        std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
  }
  if (!rewardsBenefitsHowToEarnItem)
    return;
  howToEarnRewardsHeadingLabel->setText(
      rewardsBenefitsHowToEarnItem->rewardsBenefitsHowToEarnTitle);
  howToEarnRewardsDescriptionLabel->setText(
      rewardsBenefitsHowToEarnItem->rewardsBenefitsHowToEarnHeader);
  howToEarnRewardsFooterLabel->setText(
      rewardsBenefitsHowToEarnItem->rewardsBenefitsHowToEarnFooter);
  howToEarnRewardsImageView->setImage(
      platform::ui::imageNamed(rewardsBenefitsHowToEarnItem->imageName()));
}

double RewardsHowToEarnTableViewCell::rowHeight(const RewardsHowToEarnMeasuring* item,
                                                double tableWidth) {
  if (!item)
    return 18;
  platform::ui::Label measure;
  measure.setFont(fontNamed("Lato-Regular", 14));
  measure.setNumberOfLines(0);
  measure.setText(item->rewardsHowToEarnMeasuringTitle);
  return rewardspages::textHeight(measure, tableWidth - (90 + 10)) + 18;
}

double RewardsHowToEarnTableViewCell::summaryHeight(const RewardsBenefitsHowToEarn* item,
                                                    double tableWidth) {
  platform::ui::Label heading;
  heading.setFont(fontNamed("Lato-Bold", 16));
  heading.setNumberOfLines(0);
  platform::ui::Label description;
  description.setFont(fontNamed("Lato-Regular", 14));
  description.setNumberOfLines(0);
  platform::ui::Label footer;
  footer.setFont(fontNamed("Lato-Regular", 13));
  footer.setNumberOfLines(0);
  if (item) {
    heading.setText(item->rewardsBenefitsHowToEarnTitle);
    description.setText(item->rewardsBenefitsHowToEarnHeader);
    footer.setText(item->rewardsBenefitsHowToEarnFooter);
  }
  return rewardspages::summaryLayout(heading, description, footer,
                                     std::max(0.0, tableWidth - rewardspages::kTextSides))
      .height;
}

double RewardsHowToEarnTableViewCell::innerHeight(const RewardsBenefitsHowToEarn* item,
                                                  double tableWidth) {
  double height = 0;
  if (item)
    for (const auto& entry : item->rewardsHowToEarnMeasuringList)
      height += rowHeight(entry.get(), tableWidth);
  return height;
}

void RewardsHowToEarnTableViewCell::updateExpansion(int64_t row, int64_t expandedIndex) {
  collapseButton->setTag(static_cast<int>(row));
  viewModel.modelExpandedTag = expandedIndex;
  if (expandedIndex == collapseButton->tag()) {
    rewardsDetailsView->setHidden(false);
    measuringTableView->reloadData();
    const bool fourInch = platform::ui::Screen::main().nativeBounds().size.height == 1136;
    measuringTableViewHeight = fourInch ? 200
                                        : innerHeight(rewardsBenefitsHowToEarnItem.get(),
                                                      measuringTableView->frame().size.width);
  } else {
    rewardsDetailsView->setHidden(true);
    measuringTableViewHeight = 0;
  }
  setNeedsLayout();
  const bool open = collapseButton->tag() == viewModel.modelExpandedTag;
  std::weak_ptr<platform::ui::Button> arrow = collapseButton;
  platform::ui::View::animate(0.2, [arrow, open] {
    if (auto button = arrow.lock())
      button->setTransform(open ? platform::ui::AffineTransform::identity()
                                : platform::ui::AffineTransform::rotation(collapsedArrowAngle));
  });
}

void RewardsHowToEarnTableViewCell::collapseButtonClicked() {
  if (collapseButton->tag() == viewModel.modelExpandedTag)
    viewModel.modelExpandedTag = -1;
  else
    viewModel.modelExpandedTag = collapseButton->tag();
  if (collapseClickActionBlock)
    collapseClickActionBlock(viewModel.modelExpandedTag);
}

void RewardsHowToEarnTableViewCell::layoutSubviews() {
  platform::ui::TableViewCell::layoutSubviews();
  auto heading = howToEarnRewardsHeadingLabel->frame();
  auto description = howToEarnRewardsDescriptionLabel->frame();
  const auto layout =
      rewardspages::summaryLayout(*howToEarnRewardsHeadingLabel, *howToEarnRewardsDescriptionLabel,
                                  *howToEarnRewardsFooterLabel, description.size.width);
  heading.origin.y = rewardspages::kHeadingTop;
  heading.size.height = layout.headingHeight;
  howToEarnRewardsHeadingLabel->setFrame(heading);
  description.origin.y = layout.descriptionTop;
  description.size.height = layout.descriptionHeight;
  howToEarnRewardsDescriptionLabel->setFrame(description);
  auto footer = howToEarnRewardsFooterLabel->frame();
  footer.origin.y = layout.footerTop;
  footer.size.height = layout.footerHeight;
  howToEarnRewardsFooterLabel->setFrame(footer);
  auto frame = rewardsDetailsView->frame();
  frame.origin.y = layout.height;
  frame.size.height = measuringTableViewHeight;
  rewardsDetailsView->setFrame(frame);
  measuringTableView->setFrame({0, 0, frame.size.width, measuringTableViewHeight});
}

int RewardsHowToEarnTableViewCell::numberOfRowsInSection(platform::ui::TableView&, int) {
  return rewardsBenefitsHowToEarnItem
             ? static_cast<int>(rewardsBenefitsHowToEarnItem->rewardsHowToEarnMeasuringList.size())
             : 0;
}

std::shared_ptr<platform::ui::TableViewCell> RewardsHowToEarnTableViewCell::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell =
      std::dynamic_pointer_cast<RewardsHowToEarnMeasuringTableViewCell>(table.dequeueReusableCell(
          RewardsHowToEarnMeasuringTableViewCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  cell->rewardsHowToEarnMeasuringItem =
      rewardsBenefitsHowToEarnItem
          ? rewardsBenefitsHowToEarnItem->rewardsHowToEarnMeasuringList[indexPath.row]
          : nullptr;
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  cell->configureCell();
  return cell;
}

double RewardsHowToEarnTableViewCell::heightForRowAt(platform::ui::TableView& table,
                                                     platform::ui::IndexPath indexPath) {
  return rowHeight(
      rewardsBenefitsHowToEarnItem
          ? rewardsBenefitsHowToEarnItem->rewardsHowToEarnMeasuringList[indexPath.row].get()
          : nullptr,
      table.frame().size.width);
}

RewardsBenefitsHowToEarnViewController::RewardsBenefitsHowToEarnViewController() {
  declareOutlet("howToEarnRewardsTableView", howToEarnRewardsTableView);
  declareOutlet("checkRewardsButton", checkRewardsButton);
  declareAction("checkRewardsButtonClicked:",
                [this](platform::Object*) { checkRewardsButtonClicked(); });
}

void RewardsBenefitsHowToEarnViewController::viewDidLoad() {
  RewardsBenefitsPage::viewDidLoad();
  rewardspages::registerNibCell<RewardsHowToEarnTableViewCell>(*howToEarnRewardsTableView);
  howToEarnRewardsTableView->allowsSelection = false;
  auto self = std::dynamic_pointer_cast<RewardsBenefitsHowToEarnViewController>(shared_from_this());
  howToEarnRewardsTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  howToEarnRewardsTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
}

void RewardsBenefitsHowToEarnViewController::viewWillAppear(bool animated) {
  RewardsBenefitsPage::viewWillAppear(animated);
  checkRewardsButton->setTitle(localized("rewards_check"));
  howToEarnRewardsTableView->reloadData();
}

void RewardsBenefitsHowToEarnViewController::checkRewardsButtonClicked() {
  WQAnalytics::shared().trackAction("CHECK_REWARDS_ACTION", rewardspages::kHowToEarnScreen, {});
  platform::NotificationCenter::defaultCenter().post("goToRewards", platform::Value());
}

int RewardsBenefitsHowToEarnViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return viewModel ? static_cast<int>(viewModel->rewardsBenefitsHowToEarnList.size()) : 0;
}

std::shared_ptr<platform::ui::TableViewCell> RewardsBenefitsHowToEarnViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<RewardsHowToEarnTableViewCell>(
      table.dequeueReusableCell(RewardsHowToEarnTableViewCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  cell->rewardsBenefitsHowToEarnItem =
      viewModel ? viewModel->rewardsBenefitsHowToEarnList[indexPath.row] : nullptr;
  cell->configureCell();
  std::weak_ptr<RewardsBenefitsHowToEarnViewController> weak =
      std::dynamic_pointer_cast<RewardsBenefitsHowToEarnViewController>(shared_from_this());
  cell->collapseClickActionBlock = [weak](int64_t expanded) {
    auto page = weak.lock();
    if (!page)
      return;
    WQAnalytics::shared().trackAction("REWARDS_EXPAND_AND_COLLAPSE_ACTION",
                                      rewardspages::kHowToEarnScreen, {});
    if (page->viewModel)
      page->viewModel->expandedCellIndex = expanded;
    page->howToEarnRewardsTableView->reloadData();
  };
  cell->updateExpansion(indexPath.row, viewModel ? viewModel->expandedCellIndex : -1);
  return cell;
}

double RewardsBenefitsHowToEarnViewController::heightForRowAt(platform::ui::TableView& table,
                                                              platform::ui::IndexPath indexPath) {
  // The summary, and under an open row its inner table.
  if (!viewModel || indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(table, 0))
    return RewardsHowToEarnTableViewCell::summaryHeight(nullptr, table.frame().size.width);
  const double summary = RewardsHowToEarnTableViewCell::summaryHeight(
      viewModel->rewardsBenefitsHowToEarnList[indexPath.row].get(), table.frame().size.width);
  if (viewModel->expandedCellIndex != indexPath.row)
    return summary;
  const bool fourInch = platform::ui::Screen::main().nativeBounds().size.height == 1136;
  const double inner =
      fourInch ? 200
               : RewardsHowToEarnTableViewCell::innerHeight(
                     viewModel->rewardsBenefitsHowToEarnList[indexPath.row].get(),
                     table.frame().size.width - 2 * RewardsHowToEarnTableViewCell::detailsInset);
  return summary + inner + 8;
}

void registerRewardsBenefitsPages() {
  auto& registry = platform::ui::ClassRegistry::shared();
  if (!registry.contains("PageControl"))
    registry.registerClass<platform::ui::PageControl>("PageControl");
  registry.registerClass<RewardsBenefitsIntroductionViewController>(
      "RewardsBenefitsIntroductionViewController");
  registry.registerClass<RewardsBenefitsUnderstandingViewController>(
      "RewardsBenefitsUnderstandingViewController");
  registry.registerClass<RewardsBenefitsIntroductoryPointsViewController>(
      "RewardsBenefitsIntroductoryPointsViewController");
  registry.registerClass<RewardsBenefitsHowToEarnViewController>(
      "RewardsBenefitsHowToEarnViewController");
  registry.registerClass<RewardsBenefitsIntroductoryPointsTableViewCell>(
      RewardsBenefitsIntroductoryPointsTableViewCell::reuseIdentifier);
  registry.registerClass<RewardsHowToEarnTableViewCell>(
      RewardsHowToEarnTableViewCell::reuseIdentifier);
  registry.registerClass<RewardsHowToEarnMeasuringTableViewCell>(
      RewardsHowToEarnMeasuringTableViewCell::reuseIdentifier);
}

}  // namespace vantaline

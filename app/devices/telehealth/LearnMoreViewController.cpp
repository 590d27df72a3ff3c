#include "devices/telehealth/LearnMoreViewController.h"

#include <stdexcept>

#include "devices/telehealth/HalvernDeviceCell.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "region/AppIconsManager.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

void LearnMoreViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  attributesTableView = std::make_shared<platform::ui::TableView>();
  attributesTableView->rowHeight = 80;
  attributesTableView->registerCell(HalvernCell::identifier,
                                    [] { return std::make_shared<HalvernCell>(); });
  attributesTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(sharedOf(*this)));
  attributesTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(sharedOf(*this)));
  view()->addSubview(attributesTableView);
}

void LearnMoreViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setBackButton();
  setTitle(localized("halvern_enrollment_title"));
  viewModel.learnMoreOnboardingAttributes.clear();
  viewModel.buildAttributes();
  attributesTableView->reloadData();
}

void LearnMoreViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  for (double& constant : spaceConstraints)
    constant = padHorizontalMargin(0.67, 0);
  const auto size = view()->bounds().size;
  const double width = attributesTableView->bounds().width();
  attributesTableView->setFrame(
      {spaceConstraints.front(), 0,
       std::max(0.0, size.width - spaceConstraints.front() - spaceConstraints.back()),
       size.height});
  // The rows' heights follow the width their sentences wrap in.
  if (attributesTableView->bounds().width() != width)
    attributesTableView->reloadData();
}

int LearnMoreViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.learnMoreOnboardingAttributes.size());
}

std::shared_ptr<platform::ui::TableViewCell> LearnMoreViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<HalvernCell>(
      table.dequeueReusableCell(HalvernCell::identifier, indexPath));
  if (!cell)
    throw std::logic_error("The programme's learn-more rows are shown only by HalvernCell");
  const auto row = static_cast<size_t>(indexPath.row);
  if (row >= viewModel.learnMoreOnboardingAttributes.size())
    return cell;
  const auto& attribute = viewModel.learnMoreOnboardingAttributes[row];
  cell->optionLabel->setText(attribute.attributeDetail);
  cell->optionImageView->setImage(
      AppIconsManager::shared().image(attribute.imageName, RegionImageFolder::halvern));
  return cell;
}

double LearnMoreViewController::heightForRowAt(platform::ui::TableView& table,
                                               platform::ui::IndexPath indexPath) {
  const auto row = static_cast<size_t>(indexPath.row);
  if (row >= viewModel.learnMoreOnboardingAttributes.size())
    return table.rowHeight;
  // The row's sentence beside its icon, as HalvernCell lays it out.
  HalvernCell measure;
  measure.optionLabel->setText(viewModel.learnMoreOnboardingAttributes[row].attributeDetail);
  const double width = table.bounds().width() - 112;
  if (width <= 0)
    return table.rowHeight;
  return std::max(table.rowHeight, measure.optionLabel->sizeThatFits({width, 10000}).height + 16);
}

}  // namespace vantaline

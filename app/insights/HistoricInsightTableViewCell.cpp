#include "insights/HistoricInsightTableViewCell.h"

namespace vantaline {

HistoricInsightTableViewCell::HistoricInsightTableViewCell()
    : averageView(std::make_shared<platform::ui::View>()) {
  contentView()->addSubview(averageView);
}

void HistoricInsightTableViewCell::showAverage(bool shown) {
  if (!averageViewHeightConstant) {
    averageViewHeightConstant = platform::ui::LayoutConstraint::create(
        averageView, platform::ui::LayoutAttribute::height, platform::ui::LayoutRelation::equal,
        nullptr, platform::ui::LayoutAttribute::notAnAttribute, 1, averageViewHiddenHeight);
    averageView->addConstraint(averageViewHeightConstant);
  }
  averageViewHeightConstant->setConstant(shown ? averageViewShownHeight : averageViewHiddenHeight);
}

}  // namespace vantaline

#include "reports/PremiumReportCells.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/DateTextField.h"
#include "ui/ErrorView.h"

namespace vantaline {

PremiumListCell::PremiumListCell() {
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("tickImageView", tickImageView);
  declareOutlet("backView", backView);
}

PremiumDateSelectionCell::PremiumDateSelectionCell() {
  declareOutlet("toDateButton", toDateButton);
  declareOutlet("fromDateButton", fromDateButton);
  declareOutlet("fromDateField", fromDateField);
  declareOutlet("toDateField", toDateField);
  declareOutlet("dateErrorView", dateErrorView);
  declareAction("fromButtonClicked:", [this](platform::Object*) { fromButtonClicked(); });
  declareAction("toButtonClicked:", [this](platform::Object*) { toButtonClicked(); });
}

void PremiumDateSelectionCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  if (dateErrorView)
    dateErrorView->setHidden(true);
}

void PremiumDateSelectionCell::fromButtonClicked() {
  if (fromButtonClickActionBlock)
    fromButtonClickActionBlock(*this);
}

void PremiumDateSelectionCell::toButtonClicked() {
  if (toButtonClickActionBlock)
    toButtonClickActionBlock(*this);
}

void registerPremiumReportCells() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<PremiumListCell>("PremiumListCell");
  registry.registerClass<PremiumDateSelectionCell>("PremiumDateSelectionCell");
}

double wrappedTextHeight(const std::string& text,
                         const platform::graphics::Font& font,
                         double width) {
  platform::ui::Label measure;
  measure.setNumberOfLines(0);
  measure.setFont(font);
  measure.setText(text.empty() ? std::string(" ") : text);
  return measure.sizeThatFits(platform::ui::Size(std::max(1.0, width), 100000)).height;
}

}  // namespace vantaline

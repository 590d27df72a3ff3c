/*
 * Fills the rows of the compact weight list from a view model that the caller puts in the cell
 * beforehand. Each constructor ties outlet names to label members, and each configure runs in the
 * same order: weight first, then the cell's own labels, then time and the manual mark. The weight
 * step doubles as the check that a model is present, and the later steps rely on it.
 */
#include "vitals/weight/HistoryWeightTableCells.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"

namespace vantaline {

namespace {

// A label that is not connected is skipped, so a nib may leave it out.
void setText(const std::shared_ptr<platform::ui::Label>& label, const std::string& text) {
  if (label)
    label->setText(text);
}

// Turns a forgotten view model into a logic_error that names the cell, instead of a read of an
// empty optional.
HistroyWeightCellViewModel& requiredModel(std::optional<HistroyWeightCellViewModel>& model,
                                          const char* cell) {
  if (!model)
    throw std::logic_error(std::string(cell) + ": configured without a view model");
  return *model;
}

// The BMI's category under the captioned BMI; a reading without a BMI (shown as "--") has no
// category to show either, so the line stays empty instead of a second "--".
void showCategory(platform::ui::Label& label, const HistroyWeightCellViewModel& model) {
  // Both text and visibility are set on every call, so configuring the same cell again with
  // another reading leaves nothing over from the last one.
  label.setText(model.weightCategory);
  label.setHidden(model.BMIText == "--");
}

}  // namespace

HistoryWeightReadingCell::HistoryWeightReadingCell() {
  declareOutlet("weightLabel", weightLabel);
  declareOutlet("readingTimeLabel", readingTimeLabel);
  declareOutlet("readingManualLabel", readingManualLabel);
  declareOutletCollection("contentViewSpaceConstraints", contentViewSpaceConstraints);
}

void HistoryWeightReadingCell::setSideMargin(double margin) {
  for (const auto& constraint : contentViewSpaceConstraints)
    constraint->setConstant(margin);
}

// Must come first in configure: it throws when no view model is set, and the code after it
// dereferences viewModel without checking. A model without a weight text clears the label.
void HistoryWeightReadingCell::fillWeight() {
  auto& model = requiredModel(viewModel, "HistoryWeightReadingCell");
  if (weightLabel)
    weightLabel->setAttributedText(
        model.weightText.value_or(platform::graphics::AttributedString()));
}

// Reads viewModel unchecked, so it may only run after fillWeight. The manual label is emptied for
// other readings rather than left as it was.
void HistoryWeightReadingCell::fillTimeAndManual() {
  setText(readingTimeLabel, viewModel->readingTime);
  setText(readingManualLabel, viewModel->isManual ? localized("def_manual") : "");
}

HistroyWeightTableViewCell::HistroyWeightTableViewCell() {
  declareOutlet("BMILabel", BMILabel);
  declareOutlet("weightCategoryLabel", weightCategoryLabel);
}

void HistroyWeightTableViewCell::configure() {
  fillWeight();
  // This label goes through requiredOutlet, unlike the shared weight, time and manual labels,
  // which are skipped when null.
  requiredOutlet(BMILabel, reuseIdentifier, "BMILabel").setText(viewModel->BMIText);
  showCategory(requiredOutlet(weightCategoryLabel, reuseIdentifier, "weightCategoryLabel"),
               *viewModel);
  fillTimeAndManual();
}

HistoryWeightForBodyCompositionCell::HistoryWeightForBodyCompositionCell() {
  declareOutlet("BMILabel", BMILabel);
  declareOutlet("restingMetabolismLabel", restingMetabolismLabel);
  declareOutlet("weightCategoryLabel", weightCategoryLabel);
}

void HistoryWeightForBodyCompositionCell::configure() {
  fillWeight();
  requiredOutlet(BMILabel, reuseIdentifier, "BMILabel").setText(viewModel->BMIText);
  requiredOutlet(restingMetabolismLabel, reuseIdentifier, "restingMetabolismLabel")
      .setText(viewModel->restingMetabolismText());
  showCategory(requiredOutlet(weightCategoryLabel, reuseIdentifier, "weightCategoryLabel"),
               *viewModel);
  fillTimeAndManual();
}

HistoryFatMuscleCell::HistoryFatMuscleCell() {
  declareOutlet("bodyFatLabel", bodyFatLabel);
  declareOutlet("skeletalMuscleLabel", skeletalMuscleLabel);
  declareOutlet("visceralFatLevelLabel", visceralFatLevelLabel);
}

// All labels here go through setText or a null check, so this cell fills whatever its nib
// connects.
void HistoryFatMuscleCell::configure() {
  fillWeight();
  setText(bodyFatLabel, viewModel->bodyFatPercentageText());
  setText(skeletalMuscleLabel, viewModel->skeletalMusclePercentageText());
  setText(visceralFatLevelLabel, viewModel->visceralFatLevelText());
  fillTimeAndManual();
}

void registerHistoryWeightCellClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistroyWeightTableViewCell>(HistroyWeightTableViewCell::reuseIdentifier);
  registry.registerClass<HistoryWeightForBodyCompositionCell>(
      HistoryWeightForBodyCompositionCell::reuseIdentifier);
  registry.registerClass<HistoryFatMuscleCell>(HistoryFatMuscleCell::reuseIdentifier);
}

}  // namespace vantaline

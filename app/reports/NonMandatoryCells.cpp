#include "reports/NonMandatoryCells.h"

#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace nonmandatorycells {

void setPlaceholder(platform::ui::TextField* field, const std::string& key) {
  if (field)
    field->attributedPlaceholder = platform::graphics::AttributedString(
        localized(key), platform::graphics::TextAttributes(fontNamed("Lato-Light", 15),
                                                           colorFromHexString("#53627C", 1)));
}

}  // namespace nonmandatorycells

NonMandatoryTitleCell::NonMandatoryTitleCell() {
  declareOutlet("titleLabel", titleLabel);
}

void NonMandatoryTitleCell::applyTitleFont(int section, const std::string& screenName) {
  bool bold = false;
  if (screenName == "PremiumReportMandatoryFieldViewController")
    bold = section == 6 || section == 7;
  else if (screenName == "PremiumReportNonMandatoryFieldViewController")
    bold = section >= 4 && section <= 6;
  else
    return;
  if (titleLabel)
    titleLabel->setFont(fontNamed(bold ? "Lato-Bold" : "Lato-Regular", 15));
}

NonMandatoryDropDownCell::NonMandatoryDropDownCell() {
  declareOutlet("bottomArrowButton", bottomArrowButton);
  declareOutlet("valueLabel", valueLabel);
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("dropDownArrowButton", dropDownArrowButton);
  declareBlockAction(
      *this, "dropDownButtonClicked:", &NonMandatoryDropDownCell::dropDownButtonClickActionBlock);
}

void NonMandatoryDropDownCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (bottomArrowButton)
    bottomArrowButton->setImage(platform::ui::imageNamed("Dashboard_sleep_collapsable_arrow"),
                                platform::ui::ControlState::normal);
}

MandatoryNextButtonTableViewCell::MandatoryNextButtonTableViewCell() {
  declareOutlet("nextButton", nextButton);
}

PremiumReportTitleCell::PremiumReportTitleCell() {
  declareOutlet("titleLabel", titleLabel);
}

PremiumDescriptionAndHintCell::PremiumDescriptionAndHintCell() {
  declareOutlet("descriptionTopConstraint", descriptionTopConstraint);
  declareOutlet("hintLabel", hintLabel);
  declareOutlet("descriptionLabel", descriptionLabel);
}

NonMandatoryAddConditionsTableViewCell::NonMandatoryAddConditionsTableViewCell() {
  declareOutlet("conditionNameTextField", conditionNameTextField);
  declareOutlet("addConditionButton", addConditionButton);
}

void NonMandatoryAddConditionsTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  nonmandatorycells::setPlaceholder(conditionNameTextField.get(), "questionnaire_condition_name");
  if (addConditionButton)
    addConditionButton->setTitle(localized("questionnaire_add_condition_label"),
                                 platform::ui::ControlState::normal);
}

DiseasesSelectionWithTextCell::DiseasesSelectionWithTextCell() {
  declareOutlet("pleaseDescribeTextField", pleaseDescribeTextField);
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("selectedButton", selectedButton);
  declareBlockAction(
      *this, "radioButtonClicked:", &DiseasesSelectionWithTextCell::radioButtonClickActionBlock);
}

void DiseasesSelectionWithTextCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  nonmandatorycells::setPlaceholder(pleaseDescribeTextField.get(),
                                    "questionnaire_please_describe_label");
}

JobDescriptionTextFieldCell::JobDescriptionTextFieldCell() {
  declareOutlet("jobDescriptionTextField", jobDescriptionTextField);
}

RandomQuestionsHeaderCell::RandomQuestionsHeaderCell() {
  declareOutlet("hintLabel", hintLabel);
  declareOutlet("descriptionLabel", descriptionLabel);
}

void registerNonMandatoryCells() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<NonMandatoryTitleCell>("NonMandatoryTitleCell");
  registry.registerClass<NonMandatoryDropDownCell>("NonMandatoryDropDownCell");
  registry.registerClass<MandatoryNextButtonTableViewCell>("MandatoryNextButtonTableViewCell");
  registry.registerClass<PremiumReportTitleCell>("PremiumReportTitleCell");
  registry.registerClass<PremiumDescriptionAndHintCell>("PremiumDescriptionAndHintCell");
  registry.registerClass<NonMandatoryAddConditionsTableViewCell>(
      "NonMandatoryAddConditionsTableViewCell");
  registry.registerClass<DiseasesSelectionWithTextCell>("DiseasesSelectionWithTextCell");
  registry.registerClass<JobDescriptionTextFieldCell>("JobDescriptionTextFieldCell");
  registry.registerClass<RandomQuestionsHeaderCell>("RandomQuestionsHeaderCell");
  registry.registerClass<RandomQuestionTitleCell>("RandomQuestionTitleCell");
}

void registerNibCell(platform::ui::TableView& table, const std::string& className) {
  table.registerCell(className, [className] {
    return std::dynamic_pointer_cast<platform::ui::TableViewCell>(
        platform::ui::Storyboard::nibNamed(className)->instantiateNib(className, nullptr));
  });
}

}  // namespace vantaline

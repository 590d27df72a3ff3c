#include "reports/MedicalConditionCells.h"

#include <algorithm>
#include <cstring>

#include "analytics/WQAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "reports/MedicalConditionsViewModel.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace {

std::shared_ptr<platform::ui::Label> label(platform::ui::Rect frame,
                                           const std::string& font,
                                           double size) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setFrame(frame);
  made->setFont(fontNamed(font, size));
  made->setTextColor(colorFromHexString("#0A1F44", 1));
  return made;
}

std::shared_ptr<platform::ui::TextField> field(platform::ui::Rect frame) {
  auto made = std::make_shared<platform::ui::TextField>();
  made->setFrame(frame);
  made->layer()->borderWidth = 1;
  made->layer()->borderColor = colorFromHexString("#C5D0DE", 1);
  made->layer()->cornerRadius = 4;
  return made;
}

std::string localizedText(const platform::Dictionary& entry, const char* key) {
  const platform::Value value = entry.get(key);
  return value.isString() ? localized(*value.asString()) : "";
}

}  // namespace

// --- A condition with two numbers

std::shared_ptr<MedicalConditionEntriesTableCell> MedicalConditionEntriesTableCell::create() {
  auto cell = std::make_shared<MedicalConditionEntriesTableCell>();
  cell->build();
  return cell;
}

void MedicalConditionEntriesTableCell::build() {
  auto content = contentView();
  // The title and Yes/No stand at the middle of the 56-point row, as on the rows without numbers.
  itemTitleLabel = label({16, 16, 200, 24}, "Lato-Regular", 15);
  itemTitleLabel->adjustsFontSizeToFitWidth = true;
  itemSegmentedControl =
      std::make_shared<CustomSegmentedControl>(platform::ui::Rect(224, 12, 135, 32));
  itemSegmentedControl->setSelectorColor(colorFromHexString("#0168B5", 1));
  itemSegmentedControl->setSegmentType("YesNo");
  itemSegmentedControl->setOptions(" " + localized("def_yes") + " | " + localized("def_no") + " ");
  itemSegmentedControl->updateView();
  itemSegmentedControl->addTarget(platform::ui::ControlEvent::valueChanged,
                                  [this](platform::ui::Control&) { segmentChanged(); });
  valueEntryView = std::make_shared<platform::ui::View>();
  valueEntryView->setFrame({16, 48, 343, 76});
  titleLabel = label({0, 0, 165, 20}, "Lato-Regular", 13);
  subtitleLabel = label({178, 0, 165, 20}, "Lato-Regular", 13);
  titleTextField = field({0, 26, 165, 44});
  titleTextField->setTag(1);
  subtitleTextField = field({178, 26, 165, 44});
  subtitleTextField->setTag(2);
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           titleLabel, subtitleLabel, titleTextField, subtitleTextField})
    valueEntryView->addSubview(view);
  errorView = ErrorView::create({16, 130, 343, 56});
  errorView->setHidden(true);
  borderView = std::make_shared<platform::ui::View>();
  borderView->setFrame({16, 55, 343, 1});
  borderView->setBackgroundColor(colorFromHexString("#C5D0DE", 1));
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           itemTitleLabel, itemSegmentedControl, valueEntryView, errorView, borderView})
    content->addSubview(view);
}

void MedicalConditionEntriesTableCell::configure() {
  auto me = std::static_pointer_cast<platform::ui::TextFieldDelegate>(
      std::static_pointer_cast<MedicalConditionEntriesTableCell>(shared_from_this()));
  titleTextField->setDelegate(me);
  subtitleTextField->setDelegate(me);
  errorView->setHidden(true);
  valueEntryView->setHidden(true);
  const platform::Value value = medicalConditionItem.get("value");
  const bool yes = value.isBool() && value.boolValue();
  itemSegmentedControl->setSelectedIndex(value.isBool() ? (yes ? 1 : 2) : 0);
  itemSegmentedControl->updateView();
  valueEntryView->setHidden(!yes);
  borderView->setHidden(yes);
  itemTitleLabel->setText(localizedText(medicalConditionItem, "title"));
  titleLabel->setText(localizedText(medicalConditionItem, "subTitle1"));
  subtitleLabel->setText(localizedText(medicalConditionItem, "subTitle2"));
  titleTextField->setText(medicalConditionItem.get("titleValue").stringOr(""));
  subtitleTextField->setText(medicalConditionItem.get("subTitleValue").stringOr(""));
  titleTextField->setPlaceholder(localizedText(medicalConditionItem, "placeholder1"));
  subtitleTextField->setPlaceholder(localizedText(medicalConditionItem, "placeholder2"));
  if (needValidation && yes) {
    auto [valid, message] = MedicalConditionsViewModel::validateEntry(medicalConditionItem);
    if (!valid && !message.empty() && errorView->errorLabel) {
      errorView->errorLabel->setText(message);
      errorView->setHidden(false);
    }
  }
}

double MedicalConditionEntriesTableCell::preferredHeight() const {
  double height = valueEntryView->isHidden() ? 56 : 130;
  return errorView->isHidden() ? height : height + 64;
}

void MedicalConditionEntriesTableCell::reportChange() {
  configure();
  if (auto owner = delegate.lock())
    owner->medicalConditionEntryChanged(medicalConditionItem);
}

void MedicalConditionEntriesTableCell::segmentChanged() {
  medicalConditionItem.set("value",
                           platform::Value(itemSegmentedControl->selectedSegmentIndex == 1));
  reportChange();
}

void MedicalConditionEntriesTableCell::textFieldDidEndEditing(platform::ui::TextField& edited) {
  medicalConditionItem.set(edited.tag() == 1 ? "titleValue" : "subTitleValue",
                           platform::Value(edited.text()));
  reportChange();
}

int MedicalConditionEntriesTableCell::maximumFor(const platform::ui::TextField& edited) const {
  if (medicalConditionItem.get("key").stringOr("") == "bloodpressure")
    return edited.tag() == 1 ? 230 : 160;
  return 999;
}

bool MedicalConditionEntriesTableCell::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& edited,
    platform::ui::TextRange range,
    const std::string& replacement) {
  if (auto owner = delegate.lock())
    owner->enableRightBarButton();
  const std::string candidate =
      textAfterReplacing(range.location, range.length, replacement, edited.text()).second;
  if (candidate.empty())
    return true;
  if (!std::all_of(candidate.begin(), candidate.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  if (candidate[0] == '0')
    return candidate == "0";
  return candidate.size() <= 4 && std::stoi(candidate) <= maximumFor(edited);
}

// --- The closing add row

std::shared_ptr<AddMedicalConditionTableCell> AddMedicalConditionTableCell::create() {
  auto cell = std::make_shared<AddMedicalConditionTableCell>();
  cell->build();
  return cell;
}

void AddMedicalConditionTableCell::build() {
  auto content = contentView();
  othersTitleLabel = label({16, 12, 343, 24}, "Lato-Bold", 15);
  othersTitleLabel->setText(localized("questionnaire_others_label"));
  conditionsTextfield = field({16, 42, 230, 44});
  conditionsTextfield->setPlaceholder(localized("questionnaire_condition_name"));
  addConditionButton = std::make_shared<platform::ui::Button>();
  addConditionButton->setFrame({256, 42, 103, 44});
  addConditionButton->setTitle(localized("questionnaire_add_condition_label"),
                               platform::ui::ControlState::normal);
  addConditionButton->setTitleColor(colorFromHexString("#0168B5", 1),
                                    platform::ui::ControlState::normal);
  addConditionButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                                [this](platform::ui::Control&) { addConditionTapped(); });
  errorMessageView = ErrorView::create({16, 92, 343, 48});
  errorMessageView->setHidden(true);
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           othersTitleLabel, conditionsTextfield, addConditionButton, errorMessageView})
    content->addSubview(view);
}

void AddMedicalConditionTableCell::addConditionTapped() {
  conditionsTextfield->setDelegate(std::static_pointer_cast<platform::ui::TextFieldDelegate>(
      std::static_pointer_cast<AddMedicalConditionTableCell>(shared_from_this())));
  const std::string name = conditionsTextfield->text();
  static const char* const kSymbols = "0123456789`~!@#$%^&*(:)_-={}[]|'<>,./?;";
  const bool named = std::any_of(name.begin(), name.end(),
                                 [](char c) { return std::strchr(kSymbols, c) == nullptr; });
  if (!named) {
    if (errorMessageView->errorLabel)
      errorMessageView->errorLabel->setText(
          localized("questionnaire_invalid_error_medical_condition"));
    errorMessageView->setHidden(false);
    return;
  }
  errorMessageView->setHidden(true);
  WQAnalytics::shared().trackAction("MEDICAL_ADD_CONDITION_ACTION", "PROFILE_MEDICAL_CONDITIONS",
                                    {});
  if (auto owner = delegate.lock())
    owner->addMedicalCondition(name);
  conditionsTextfield->setText("");
  addConditionButton->setEnabled(false);
  addConditionButton->setAlpha(0.6);
}

bool AddMedicalConditionTableCell::textFieldShouldChangeCharactersIn(platform::ui::TextField&,
                                                                     platform::ui::TextRange,
                                                                     const std::string&) {
  // Typing a new name makes the add button usable again.
  addConditionButton->setEnabled(true);
  addConditionButton->setAlpha(1);
  errorMessageView->setHidden(true);
  return true;
}

}  // namespace vantaline

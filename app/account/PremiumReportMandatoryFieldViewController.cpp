#include "account/PremiumReportMandatoryFieldViewController.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <limits>

#include "analytics/WQAnalytics.h"
#include "base/units/Util.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "logging/LogManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "reports/NonMandatoryCells.h"
#include "reports/PremiumReportNonMandatoryFieldViewController.h"
#include "reports/PremiumReportViewControllers.h"
#include "reports/PremiumReportViewModel.h"
#include "reports/QuestionnaireAnswerCells.h"
#include "reports/QuestionnaireUpload.h"
#include "reports/ReportServices.h"
#include "screen/ThemeUtility.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DecimalSeparator.h"
#include "ui/DecorativeViews.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/TextValidation.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/WeightDataManager.h"
#include "vitals/weight/WeightUnitTexts.h"

namespace vantaline {

namespace mandatoryscreen {

using platform::Dictionary;
using platform::Value;
using platform::ui::IndexPath;

constexpr const char* kScreenName = "PREMIUM_REPORT_MANDATORY_INFO_SCREEN";
constexpr const char* kClassName = "PremiumReportMandatoryFieldViewController";
constexpr const char* kNumberCharacters = "01234567890.,";
constexpr double kErrorLineHeight = 20;
constexpr double kPickerRowHeight = 200;
constexpr double kTextRowHeight = 60;
constexpr double kConditionRowHeight = 44;
constexpr double kSectionGap = 20;
// What the heading cell lays out around its title.
constexpr double kTitleMargins = 24;
constexpr double kTitleInset = 32;
// What the drop-down cell lays out around its title: the margins and the box below it.
constexpr double kDropDownMargins = 68;

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kScreenName, {});
}

template <class Cell>
std::shared_ptr<Cell> nibCell(const std::string& name) {
  return std::dynamic_pointer_cast<Cell>(
      platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr));
}

void plainCell(platform::ui::TableViewCell& cell) {
  cell.setBackgroundColor(platform::graphics::Color::clear());
  cell.selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
}

// An unchosen radio: the night theme's white ring would not show on the day theme's light
// background.
std::string unselectedRadio() {
  return ThemeUtility::isNightTheme() ? "NightRadioButtonUnSelect" : "RadioButtonUnSelect";
}

void setRadio(platform::ui::Button* button, bool chosen) {
  if (button)
    button->setImage(platform::ui::imageNamed(chosen ? "RadioButtonSelect" : unselectedRadio()));
}

std::string trimmed(const std::string& text) {
  const char* blank = " \t\n\r\v\f";
  const size_t first = text.find_first_not_of(blank);
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

std::string beforeSpace(const std::string& text) {
  return text.substr(0, text.find(' '));
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool containsIgnoringCase(const std::string& text, const std::string& part) {
  return !part.empty() && lowered(text).find(lowered(part)) != std::string::npos;
}

std::string withoutAll(std::string text, const std::string& part) {
  if (part.empty())
    return text;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part))
    text.erase(at, part.size());
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// The number rounded to at most `places` fraction digits, without trailing zeros, "." as mark.
std::string plainNumber(double value, int places) {
  const double scale = std::pow(10.0, places);
  return shortestDecimalText(std::round(value * scale) / scale);
}

// The same with the locale's decimal mark: what a person reads.
std::string localeNumber(double value, int places) {
  std::string text = plainNumber(value, places);
  const std::string& mark = currentDecimalSeparator();
  if (mark != ".")
    if (const size_t dot = text.find('.'); dot != std::string::npos)
      text.replace(dot, 1, mark);
  return text;
}

UnitType unitTypeOfCode(int code) {
  return code == 5 ? UnitType::pound : (code == 6 ? UnitType::stones : UnitType::kilogram);
}

std::string unitOfSegment(int64_t segment) {
  return segment == 1 ? "lbs" : (segment == 2 ? "kg" : "st");
}

int64_t segmentOfUnit(const std::string& unit) {
  return unit == "lbs" ? 1 : (unit == "st" ? 3 : 2);
}

// Feet and inches in centimetres to two decimals, by the conversion every height screen uses (5 ft
// 9 in is 175.5 cm).
double centimetresOf(const MetricItem& feet, const MetricItem& inch) {
  return PersonalDetailsViewModel::roundedTo(
      PersonalDetailsViewModel::centimetres(feet.value, inch.value), 2);
}

// The height of the text in the font at the width, one line at least.
double textHeight(const std::string& text, const platform::graphics::Font& font, double width) {
  platform::ui::Label measure;
  measure.setNumberOfLines(0);
  measure.setFont(font);
  measure.setText(text.empty() ? std::string(" ") : text);
  return measure.sizeThatFits(platform::ui::Size(std::max(1.0, width), 100000)).height;
}

float poundsToKilograms(double pounds) {
  return Util::conversionKgLbsStLb(Util::unitPound, Util::unitKilogram, 0,
                                   static_cast<float>(pounds));
}

float stonesToPounds(double stones) {
  return Util::conversionKgLbsStLb(Util::unitStone, Util::unitPound, 0, static_cast<float>(stones));
}

}  // namespace mandatoryscreen
using namespace mandatoryscreen;

PremiumReportMandatoryFieldViewController::PremiumReportMandatoryFieldViewController() {
  // The Next button at the table's end stays clear of the tab bar.
  hidesBottomBarWhenPushed = true;
  declareOutlet("premiumReportMandatoryQuestion", premiumReportMandatoryQuestion);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

std::shared_ptr<PremiumReportMandatoryFieldViewController>
PremiumReportMandatoryFieldViewController::self() {
  return std::static_pointer_cast<PremiumReportMandatoryFieldViewController>(shared_from_this());
}

template <class T>
std::shared_ptr<T> PremiumReportMandatoryFieldViewController::tagged(int tag) const {
  auto* screen = const_cast<PremiumReportMandatoryFieldViewController*>(this);
  return std::dynamic_pointer_cast<T>(screen->view()->viewWithTag(tag));
}

// ---- Opening ----

void PremiumReportMandatoryFieldViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("def_premium_reports"));
  setBackButton();
  viewModel->premiumReportsMandatoryQuestion =
      PremiumReportMandatoryFieldViewModel::loadMandatoryQuestions();
  if (auto& table = premiumReportMandatoryQuestion) {
    table->separatorColor = platform::graphics::Color::clear();
    table->showsVerticalScrollIndicator = false;
    for (const char* name :
         {"NonMandatoryTitleCell", "MandatoryGenderTableViewCell",
          "MandatoryDateOfBirthTableViewCell", "MandatoryPickerViewTableViewCell",
          "NonMandatoryDropDownCell", "MandatoryHeightTableViewCell",
          "MandatoryWeightTableViewCell", "DiseasesSelectionWithoutTextCell",
          "NonMandatoryAddConditionsTableViewCell", "MandatoryNextButtonTableViewCell",
          "HeightPickerViewCell", "JobDescriptionTextFieldCell"})
      registerNibCell(*table, name);
    table->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self()));
    table->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self()));
  }
  for (const auto& constraint : spaceConstraints)
    if (constraint)
      constraint->setConstant(padHorizontalMargin(0.67, 0));
  view()->layoutIfNeeded();
  viewModel->delegate =
      std::static_pointer_cast<PremiumReportMandatoryFieldViewModelDelegate>(self());
  loadSavedAnswers();
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak = weakOf(*this)](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->tappedOnView();
      });
  // Taps still reach the table's buttons and fields.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
  if (premiumReportMandatoryQuestion) {
    premiumReportMandatoryQuestion->contentInset = platform::ui::EdgeInsets{0, 0, 10, 0};
    premiumReportMandatoryQuestion->reloadData();
  }
}

void PremiumReportMandatoryFieldViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  configureNavigationBarAppearance();
  personalDetailViewModel.populate(UserProfile::fetch(UserProfileManager::currentUserEmail()));
  if (premiumReportMandatoryQuestion)
    premiumReportMandatoryQuestion->reloadData();
}

void PremiumReportMandatoryFieldViewController::loadSavedAnswers() {
  auto stored = UserQuestionnaire::latest();
  if (!stored)
    LogManager::addError(stored.error(), "Mandatory questionnaire: the stored answers not read");
  if (stored && *stored) {
    const UserQuestionnaire& questionnaire = **stored;
    viewModel->load(questionnaire);
    for (const std::string& key : questionnaire.otherDiseasesList())
      otherDiseasesStringArray.push_back(key);
    const auto choices = options(relatives);
    for (size_t i = 0; i < choices.size(); ++i)
      if (choices[i].get("id").stringOr("") == questionnaire.geneticCvd())
        selectedIndexPresence = static_cast<int>(i);
  }
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile)
    return;
  isCmsVisible = profile->heightUnit() == "cms";
  weightUnitValue = profile->weightUnit();
  genderCellHeight = profile->gender().empty() ? viewModel->genderAndDOBHeightValue : 0;
  dobCellHeight = profile->dateOfBirth().empty() ? viewModel->genderAndDOBHeightValue : 0;
  heightCellHeight = profile->height().empty() ? viewModel->heightAndWeightHeightValue : 0;
  if (!profile->weight().empty()) {
    weightCellHeight = 0;
    weightValue = profile->weight();
    weightUnit = profile->weightUnit();
    takenOverKilograms = decimalDoubleValue(profile->weight());
  } else {
    weightCellHeight = viewModel->heightAndWeightHeightValue;
  }
  // The latest reading wins over the profile's weight; a database that does not open gives none
  // (the weight store logs it).
  const std::any latest = WeightDataManager::shared().latestReading();
  if (const auto* reading = std::any_cast<Weight>(&latest); reading && reading->measurement() > 0) {
    const std::string unit = profile->weightUnit();
    const bool twoPlaces = unit == localized("def_kg") || unit == localized("def_stone");
    weightCellHeight = 0;
    weightValue = localeNumber(reading->measurement(), twoPlaces ? 2 : 1);
    weightUnit = unit;
    takenOverKilograms = PersonalDetailsViewModel::roundedTo(reading->measurement(), 2);
  }
  personalDetailViewModel.isHeightCentimeter = profile->heightUnit() != "feet";
  personalDetailViewModel.isStrideCentimeter = personalDetailViewModel.isHeightCentimeter;
  personalDetailViewModel.weightUnitValue = profile->weightUnit();
}

// ---- The question list ----

const Dictionary* PremiumReportMandatoryFieldViewController::question(int section) const {
  const auto& list = viewModel->premiumReportsMandatoryQuestion;
  if (section < 0 || static_cast<size_t>(section) >= list.size())
    return nullptr;
  return &list[static_cast<size_t>(section)];
}

std::string PremiumReportMandatoryFieldViewController::questionTitle(int section) const {
  const Dictionary* entry = question(section);
  return entry ? entry->get("title").stringOr("") : std::string();
}

std::vector<Dictionary> PremiumReportMandatoryFieldViewController::options(int section) const {
  std::vector<Dictionary> out;
  const Dictionary* entry = question(section);
  if (!entry)
    return out;
  const Value list = entry->get("listArray");
  const platform::Array* items = list.asArray();
  if (!items)
    return out;
  for (const Value& item : *items) {
    const Dictionary* option = item.asDictionary();
    if (!option)
      return {};
    out.push_back(*option);
  }
  return out;
}

// The list names its choices by key: "No" is the choice shown as the "def_no" text, whatever the
// language.
std::string PremiumReportMandatoryFieldViewController::noOptionId() const {
  for (const Dictionary& option : options(conditions))
    if (localized(option.get("title").stringOr("")) == localized("def_no"))
      return option.get("id").stringOr("");
  return localized("def_no");
}

std::string PremiumReportMandatoryFieldViewController::preferNotToAnswerId() const {
  for (const Dictionary& option : options(conditions))
    if (option.get("title").stringOr("") == "questionnaire_prefer_not_to_answer_label")
      return option.get("id").stringOr("");
  return localized("questionnaire_prefer_not_to_answer_label");
}

bool PremiumReportMandatoryFieldViewController::isEmeaCountry() const {
  return UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
}

std::string PremiumReportMandatoryFieldViewController::heightUnitOfProfile() {
  if (!personalDetailViewModel.userProfile)
    return "cms";
  return personalDetailViewModel.buildUserProfile().heightUnit();
}

std::optional<std::string> PremiumReportMandatoryFieldViewController::weightError() {
  return personalDetailViewModel.weightErrorMessage(personalDetailViewModel.weightValue,
                                                    unitTypeOfCode(weightUnitCode()));
}

std::optional<std::string> PremiumReportMandatoryFieldViewController::heightError() {
  return personalDetailViewModel.heightErrorMessage(personalDetailViewModel.heightValue,
                                                    heightUnitOfProfile());
}

void PremiumReportMandatoryFieldViewController::showError(
    int viewTag,
    int labelTag,
    const std::optional<std::string>& message) {
  auto box = tagged<platform::ui::View>(viewTag);
  auto label = tagged<platform::ui::Label>(labelTag);
  if (box)
    box->setHidden(!message);
  if (label)
    label->setText(message.value_or(""));
}

void PremiumReportMandatoryFieldViewController::reloadQuestionTable() {
  if (premiumReportMandatoryQuestion)
    premiumReportMandatoryQuestion->reloadData();
}

void PremiumReportMandatoryFieldViewController::reloadLater() {
  platform::DispatchQueue::main()->async([weak = weakOf(*this)] {
    if (auto screen = weak.lock())
      screen->reloadQuestionTable();
  });
}

// ---- Next button state ----

bool PremiumReportMandatoryFieldViewController::canGoOn() {
  std::string gender, dateOfBirth, heightText;
  if (personalDetailViewModel.userProfile) {
    const UserProfile profile = personalDetailViewModel.buildUserProfile();
    gender = profile.gender();
    dateOfBirth = profile.dateOfBirth();
    heightText = profile.height();
  }
  if (!viewModel->canProceed(gender, dateOfBirth, heightText, weightValue))
    return false;
  const double normal = viewModel->heightAndWeightHeightValue;
  if (weightCellHeight > 0 && weightCellHeight != normal &&
      personalDetailViewModel.weightValue > 0 && weightError())
    return false;
  if (heightCellHeight > 0 && heightCellHeight != normal &&
      personalDetailViewModel.heightValue > 0 && heightError())
    return false;
  return true;
}

void PremiumReportMandatoryFieldViewController::updateNextButtonState() {
  auto button = tagged<platform::ui::Button>(nextButtonTag);
  if (!button)
    return;
  const bool enabled = canGoOn();
  button->setEnabled(enabled);
  button->setAlpha(enabled ? 1.0 : 0.5);
}

std::string PremiumReportMandatoryFieldViewController::filterCharacters(
    const std::string& text,
    const std::string& allowed) {
  std::string out;
  for (char c : text)
    if (allowed.find(c) != std::string::npos)
      out.push_back(c);
  return out;
}

// ---- Gender, date of birth, recommended blood pressure ----

void PremiumReportMandatoryFieldViewController::maleSelectedButtonClicked() {
  selectGender(true, "GENDER_MALE_SELECTED");
}

void PremiumReportMandatoryFieldViewController::femaleSelectedButtonClicked() {
  selectGender(false, "GENDER_FEMALE_SELECTED");
}

void PremiumReportMandatoryFieldViewController::selectGender(bool isMale, const char* event) {
  view()->endEditing(true);
  track(event);
  personalDetailViewModel.isGenderMale = isMale;
  personalDetailViewModel.hasGender = true;
  auto male = tagged<platform::ui::Button>(maleButtonTag);
  auto female = tagged<platform::ui::Button>(femaleButtonTag);
  if (!male || !female)
    return;
  setRadio(male.get(), isMale);
  setRadio(female.get(), !isMale);
  updateNextButtonState();
}

void PremiumReportMandatoryFieldViewController::recommendedBp120ButtonClicked() {
  selectRecommendedBp(true);
}

void PremiumReportMandatoryFieldViewController::recommendedBpDontKnowButtonClicked() {
  selectRecommendedBp(false);
}

void PremiumReportMandatoryFieldViewController::selectRecommendedBp(bool value) {
  view()->endEditing(true);
  track("RECOMMENDED_BP_SELECTION_ACTION");
  viewModel->isRecommendedBp = value;
  viewModel->hasRecommendedBp = true;
  auto first = tagged<platform::ui::Button>(recommendedBpButtonTag);
  auto second = tagged<platform::ui::Button>(dontKnowBpButtonTag);
  if (!first || !second)
    return;
  setRadio(first.get(), value);
  setRadio(second.get(), !value);
  updateNextButtonState();
}

void PremiumReportMandatoryFieldViewController::monthButtonClicked() {
  togglePicker("MONTH_PICKER_ACTION", isDOBPickerViewVisible, isHeightPickerViewVisible);
}

void PremiumReportMandatoryFieldViewController::dayButtonClicked() {
  togglePicker("DAY_PICKER_ACTION", isDOBPickerViewVisible, isHeightPickerViewVisible);
}

void PremiumReportMandatoryFieldViewController::yearButtonClicked() {
  togglePicker("YEAR_PICKER_ACTION", isDOBPickerViewVisible, isHeightPickerViewVisible);
}

// One picker opens or closes; the other closes.
void PremiumReportMandatoryFieldViewController::togglePicker(const char* event,
                                                             bool& shown,
                                                             bool& other) {
  view()->endEditing(true);
  track(event);
  shown = !shown;
  other = false;
  reloadLater();
  updateNextButtonState();
}

void PremiumReportMandatoryFieldViewController::handleDatePicker(platform::ui::DatePicker& picker) {
  auto year = tagged<platform::ui::Button>(yearButtonTag);
  auto month = tagged<platform::ui::Button>(monthButtonTag);
  auto day = tagged<platform::ui::Button>(dayButtonTag);
  if (!year || !month || !day)
    return;
  using Component = platform::Calendar::Component;
  const auto parts = platform::Calendar::current().dateComponents(
      {Component::year, Component::month, Component::day}, picker.date());
  std::string joined;
  auto take = [&joined](const std::optional<int>& value, std::optional<int>& store,
                        platform::ui::Button& button, const char* prompt) {
    if (!value)
      return;
    store = *value;
    char text[16];
    std::snprintf(text, sizeof text, "%02d", *value);
    showChoiceOrPrompt(button, text, localized(prompt));
    joined += text;
  };
  take(parts.year, personalDetailViewModel.selectedYear, *year, "questionnaire_dob_year");
  take(parts.month, personalDetailViewModel.selectedMonth, *month, "questionnaire_dob_month");
  take(parts.day, personalDetailViewModel.selectedDate, *day, "questionnaire_dob_day");
  personalDetailViewModel.hasDateOfBirth = true;
  personalDetailViewModel.dateOfBirthValue = joined;
  updateNextButtonState();
}

// ---- Drop-downs ----

void PremiumReportMandatoryFieldViewController::dropDownArrowButtonClicked(
    platform::ui::View* sender) {
  view()->endEditing(true);
  if (!sender)
    return;
  const int tag = sender->tag();
  if (tag == ethnicityButtonTag || tag == relativesButtonTag) {
    const bool isEthnicity = tag == ethnicityButtonTag;
    track(isEthnicity ? "ETHNICITY_SELECTION_ACTION" : "DISEASE_PRESENT_IN_RELATIVE_SELECTION");
    const int section = isEthnicity ? ethnicity : relatives;
    const auto choices = options(section);
    const int k = isEthnicity ? static_cast<int>(viewModel->selectedIndexEthnicity.value_or(0))
                              : selectedIndexPresence.value_or(0);
    std::vector<std::string> values;
    for (const Dictionary& option : choices)
      values.push_back(localized(option.get("value").stringOr("")));
    // Opening the list answers the question with the row it opens on.
    if (k >= 0 && static_cast<size_t>(k) < choices.size()) {
      const Dictionary& current = choices[static_cast<size_t>(k)];
      auto label = tagged<platform::ui::Label>(isEthnicity ? ethnicityValueTag : relativesValueTag);
      if (isEthnicity) {
        viewModel->ethnicityValue = current.get("id").stringOr("");
      } else {
        viewModel->relativeDiseasesValue = current.get("id").stringOr("");
        viewModel->relativeDiseasesIdValue = current.get("value").stringOr("");
      }
      if (label)
        showChoiceOrPrompt(*label, localized(current.get("value").stringOr("")));
    }
    showDropDownPicker(values, tag - (isEthnicity ? 4000 : 6000), k);
  }
  updateNextButtonState();
}

void PremiumReportMandatoryFieldViewController::showDropDownPicker(
    const std::vector<std::string>& choices,
    int pickerType,
    int selected) {
  auto picker = CustomDropDownPickerView::create();
  picker->pickerListArray = choices;
  picker->delegate = std::static_pointer_cast<CustomDropDownPickerViewDelegate>(self());
  picker->pickerType = pickerType;
  picker->selectedIndex = selected;
  picker->scrollToSelectedRow();
  setPopupHeight(*picker, customSelectionViewHeight);
  pickerpopup::present(picker, nullptr);
}

void PremiumReportMandatoryFieldViewController::pickerView(CustomDropDownPickerView&,
                                                           const std::string& value,
                                                           int pickerType) {
  const bool isRelatives = pickerType == relatives;
  auto label = tagged<platform::ui::Label>(isRelatives ? relativesValueTag : ethnicityValueTag);
  if (!label)
    return;
  const auto choices = options(isRelatives ? relatives : ethnicity);
  std::optional<int> found;
  for (size_t i = 0; i < choices.size(); ++i)
    if (localized(choices[i].get("value").stringOr("")) == value) {
      found = static_cast<int>(i);
      break;
    }
  if (!isRelatives) {
    if (value.empty()) {
      showChoiceOrPrompt(*label, localized(viewModel->ethnicityValue.value_or("")));
    } else {
      viewModel->selectedIndexEthnicity =
          found ? std::optional<int64_t>(*found) : std::optional<int64_t>();
      showChoiceOrPrompt(*label, localized(value));
      const size_t at = static_cast<size_t>(found.value_or(0));
      if (at < choices.size())
        viewModel->ethnicityValue = choices[at].get("id").stringOr("");
      platform::DispatchQueue::main()->async([weak = weakOf(*this)] {
        if (auto screen = weak.lock())
          screen->reloadQuestionTable();
      });
    }
  } else {
    if (value.empty()) {
      showChoiceOrPrompt(*label, localized(viewModel->relativeDiseasesIdValue.value_or("")));
    } else {
      selectedIndexPresence = found;
      showChoiceOrPrompt(*label, localized(value));
      const size_t at = static_cast<size_t>(found.value_or(0));
      if (at < choices.size()) {
        viewModel->relativeDiseasesValue = choices[at].get("id").stringOr("");
        viewModel->relativeDiseasesIdValue = choices[at].get("value").stringOr("");
      }
    }
  }
  updateNextButtonState();
}

// ---- Conditions ----

void PremiumReportMandatoryFieldViewController::selectDiseaseOption(
    IndexPath path,
    const std::string& id,
    DiseasesSelectionWithoutTextCell& cell,
    const std::string& chosenImage,
    const std::string& unchosenImage) {
  view()->endEditing(true);
  track("CARDIOVASCULAR_DISEASE_DETAILS_RADIO_BUTTON_ACTION");
  const int last = static_cast<int>(options(conditions).size()) - 1;
  if (!viewModel->diseasesArray)
    viewModel->diseasesArray = Dictionary();
  auto& chosen = *viewModel->diseasesArray;
  auto show = [&cell](const std::string& image) {
    if (cell.selectedButton)
      cell.selectedButton->setImage(platform::ui::imageNamed(image));
  };
  if (!chosen.empty() && chosen.contains(id) && path.row != last) {
    if (chosen.get(id) == Value(int64_t{1})) {
      chosen.erase(id);
      show(unchosenImage);
    } else {
      chosen.set(id, Value(int64_t{1}));
      show(chosenImage);
    }
  } else if (id == noOptionId() || path.row == last) {
    chosen = Dictionary();
    viewModel->otherDiseasesArray = Dictionary();
    otherDiseasesStringArray.clear();
    chosen.set(id, Value(int64_t{1}));
    show(chosenImage);
  } else {
    chosen.erase(noOptionId());
    chosen.erase(preferNotToAnswerId());
    chosen.set(id, Value(int64_t{1}));
    show(chosenImage);
  }
  reloadLater();
  updateNextButtonState();
}

void PremiumReportMandatoryFieldViewController::addConditionButtonClicked() {
  track("ADD_OTHER_CONDITION_ACTION");
  addConditionString = trimmed(addConditionString);
  if (addConditionString.empty())
    return;
  if (viewModel->diseasesArray)
    viewModel->diseasesArray->erase(noOptionId());
  if (viewModel->otherDiseasesArray)
    viewModel->otherDiseasesArray->set(addConditionString, Value(int64_t{1}));
  otherDiseasesStringArray.push_back(addConditionString);
  if (auto field = tagged<platform::ui::TextField>(otherConditionFieldTag))
    field->setText("");
  addConditionString.clear();
  reloadQuestionTable();
  updateNextButtonState();
}

// The cross removes the text its row showed when drawn: a reload queued in between may have moved
// the rows, and a second tap finds nothing more to remove.
void PremiumReportMandatoryFieldViewController::deleteOtherCondition(const std::string& text) {
  view()->endEditing(true);
  track("DELETE_OTHER_CONDITION_ACTION");
  auto at = std::find(otherDiseasesStringArray.begin(), otherDiseasesStringArray.end(), text);
  if (at != otherDiseasesStringArray.end()) {
    otherDiseasesStringArray.erase(at);
    // The same text added twice is answered once; it goes with its last row.
    if (viewModel->otherDiseasesArray &&
        std::find(otherDiseasesStringArray.begin(), otherDiseasesStringArray.end(), text) ==
            otherDiseasesStringArray.end())
      viewModel->otherDiseasesArray->erase(text);
  }
  reloadLater();
  updateNextButtonState();
}

// ---- Height ----

std::string PremiumReportMandatoryFieldViewController::centimetreText(double centimetres) const {
  return localeNumber(centimetres, 2) + " cms";
}

void PremiumReportMandatoryFieldViewController::showHeightInCentimetres(
    platform::ui::TextField& field,
    bool fromFeetAndInches) {
  auto& model = personalDetailViewModel;
  if (fromFeetAndInches) {
    if (!model.selectedHeightFeet || !model.selectedHeightInch)
      return;
    model.heightValue = centimetresOf(*model.selectedHeightFeet, *model.selectedHeightInch);
    field.setText(centimetreText(model.heightValue));
    return;
  }
  field.setText(model.heightValue > 0 ? centimetreText(model.heightValue) : "");
}

void PremiumReportMandatoryFieldViewController::selectFeetAndInches(double centimetres) {
  const HeightUnit height = PersonalDetailsViewModel::feetAndInches(centimetres);
  if (auto items = personalDetailViewModel.metricItems(height, false)) {
    personalDetailViewModel.selectedHeightFeet = items->first;
    personalDetailViewModel.selectedHeightInch = items->second;
  }
}

void PremiumReportMandatoryFieldViewController::selectHeightPickerRows(
    platform::ui::PickerView& picker) {
  auto& model = personalDetailViewModel;
  picker.setHidden(!isHeightPickerViewVisible);
  auto rowOf = [](const std::vector<MetricItem>& list, const std::optional<MetricItem>& item) {
    for (size_t i = 0; item && i < list.size(); ++i)
      if (list[i].value == item->value)
        return static_cast<int>(i);
    return -1;
  };
  if (model.selectedHeightFeet || model.selectedHeightInch) {
    if (int row = rowOf(model.heightFeetSource, model.selectedHeightFeet); row >= 0)
      picker.selectRow(row, 0, true);
    if (int row = rowOf(model.heightInchSource, model.selectedHeightInch); row >= 0)
      picker.selectRow(row, 1, true);
    return;
  }
  const int feetRow = viewModel->defaultFeetIndex;
  const int inchRow = viewModel->defaultInchIndex;
  if (static_cast<size_t>(feetRow) < model.heightFeetSource.size())
    model.selectedHeightFeet = model.heightFeetSource[static_cast<size_t>(feetRow)];
  if (static_cast<size_t>(inchRow) < model.heightInchSource.size())
    model.selectedHeightInch = model.heightInchSource[static_cast<size_t>(inchRow)];
  picker.selectRow(feetRow, 0, true);
  picker.selectRow(inchRow, 1, true);
  if (auto feet = tagged<platform::ui::Button>(feetButtonTag); feet && model.selectedHeightFeet)
    showChoiceOrPrompt(*feet, model.selectedHeightFeet->display, localized("def_feet"));
  if (auto inch = tagged<platform::ui::Button>(inchButtonTag); inch && model.selectedHeightInch)
    showChoiceOrPrompt(*inch, model.selectedHeightInch->display, localized("def_inches"));
}

void PremiumReportMandatoryFieldViewController::limitInchRow(platform::ui::PickerView& picker,
                                                             const MetricItem& feet) {
  auto& model = personalDetailViewModel;
  const auto& inches = model.heightInchSource;
  const int row = picker.selectedRowInComponent(1);
  auto firstWhere = [&inches](auto&& test) {
    for (size_t i = 0; i < inches.size(); ++i)
      if (test(inches[i]))
        return static_cast<int>(i);
    return -1;
  };
  int limit = -1;
  if (feet.value == feet.minValue) {
    limit = firstWhere([](const MetricItem& item) { return item.value == item.minValue; });
    if (limit >= 0 && row >= limit)
      limit = -1;
  } else if (feet.value == feet.maxValue) {
    limit = firstWhere([](const MetricItem& item) { return item.value == item.maxValue; });
    if (limit >= 0 && row <= limit)
      limit = -1;
  }
  if (limit >= 0) {
    picker.selectRow(limit, 1, true);
    model.selectedHeightInch = inches[static_cast<size_t>(limit)];
    if (auto inch = tagged<platform::ui::Button>(inchButtonTag))
      inch->setTitle(model.selectedHeightInch->display, platform::ui::ControlState::normal);
  }
  if (!model.selectedHeightInch && !inches.empty())
    model.selectedHeightInch = inches.front();
}

void PremiumReportMandatoryFieldViewController::updateAutoStride(double centimetres) {
  auto& model = personalDetailViewModel;
  if (!model.isAutocalculate)
    return;
  const double stride = static_cast<double>(
      UnitConversions::shared().calculateStride(static_cast<float>(centimetres), false));
  const HeightUnit strideUnit = PersonalDetailsViewModel::feetAndInches(stride);
  if (auto items = model.metricItems(strideUnit, true)) {
    model.selectedStrideFeet = items->first;
    model.selectedStrideInch = items->second;
  } else {
    model.selectedStrideFeet.reset();
    model.selectedStrideInch.reset();
  }
  model.strideValue = stride;
}

void PremiumReportMandatoryFieldViewController::heightValueChangeButtonClicked(
    CustomSegmentedControl& control) {
  view()->endEditing(true);
  track("UPDATE_HEIGHT_ACTION");
  auto field = tagged<platform::ui::TextField>(centimetreFieldTag);
  if (!field)
    return;
  const int64_t s = control.selectedSegmentIndex;
  const auto err = heightError();
  if (err && !field->text().empty()) {
    showError(heightErrorTag, heightErrorLabelTag, err);
    heightCellHeight = viewModel->heightAndWeightHeightValue + kErrorLineHeight;
    control.setSelectedIndex(heightUnitSegment(true));
    control.updateView();
    reloadLater();
    updateNextButtonState();
    return;
  }
  personalDetailViewModel.isHeightCentimeter = s == 2;
  personalDetailViewModel.isStrideCentimeter = s == 2;
  showError(heightErrorTag, heightErrorLabelTag, std::nullopt);
  heightCellHeight = viewModel->heightAndWeightHeightValue;
  if (s == 2)
    showHeightInCentimetres(*field, false);
  else if (s == 1 && !field->text().empty())
    selectFeetAndInches(decimalDoubleValue(filterCharacters(field->text(), kNumberCharacters)));
  isCmsVisible = !isCmsVisible;
  isHeightPickerViewVisible = false;
  reloadLater();
  if (auto picker = tagged<platform::ui::View>(heightPickerTag))
    picker->setHidden(true);
  if (auto cms = tagged<platform::ui::View>(centimetreViewTag))
    cms->setHidden(!isCmsVisible);
  if (auto feet = tagged<platform::ui::View>(feetViewTag))
    feet->setHidden(isCmsVisible);
  updateAutoStride(personalDetailViewModel.heightValue);
  updateNextButtonState();
}

void PremiumReportMandatoryFieldViewController::inchButtonClicked() {
  togglePicker("INCH_BUTTON_ACTION", isHeightPickerViewVisible, isDOBPickerViewVisible);
}

void PremiumReportMandatoryFieldViewController::feetButtonClicked() {
  togglePicker("FEET_BUTTON_ACTION", isHeightPickerViewVisible, isDOBPickerViewVisible);
}

int PremiumReportMandatoryFieldViewController::numberOfRowsInComponent(platform::ui::PickerView&,
                                                                       int component) {
  return static_cast<int>(component == 0 ? personalDetailViewModel.heightFeetSource.size()
                                         : personalDetailViewModel.heightInchSource.size());
}

std::string PremiumReportMandatoryFieldViewController::titleForRow(platform::ui::PickerView&,
                                                                   int row,
                                                                   int component) {
  const auto& list = component == 0 ? personalDetailViewModel.heightFeetSource
                                    : personalDetailViewModel.heightInchSource;
  return row >= 0 && static_cast<size_t>(row) < list.size() ? list[static_cast<size_t>(row)].display
                                                            : std::string();
}

void PremiumReportMandatoryFieldViewController::didSelectRow(platform::ui::PickerView& picker,
                                                             int row,
                                                             int component) {
  auto& model = personalDetailViewModel;
  const auto& list = component == 0 ? model.heightFeetSource : model.heightInchSource;
  if (row < 0 || static_cast<size_t>(row) >= list.size())
    return;
  const MetricItem& item = list[static_cast<size_t>(row)];
  (component == 0 ? model.selectedHeightFeet : model.selectedHeightInch) = item;
  model.hasHeight = true;
  if (auto button = tagged<platform::ui::Button>(component == 0 ? feetButtonTag : inchButtonTag))
    showChoiceOrPrompt(*button, item.display,
                       localized(component == 0 ? "def_feet" : "def_inches"));
  if (model.selectedHeightFeet) {
    limitInchRow(picker, *model.selectedHeightFeet);
    if (model.selectedHeightInch) {
      model.heightValue = centimetresOf(*model.selectedHeightFeet, *model.selectedHeightInch);
      updateAutoStride(model.heightValue);
    }
  }
  updateNextButtonState();
}

// ---- Weight ----

int PremiumReportMandatoryFieldViewController::weightUnitCode() const {
  if (weightUnitValue == "lbs")
    return 5;
  if (weightUnitValue == "st")
    return 6;
  return 4;
}

std::string PremiumReportMandatoryFieldViewController::applyWeightUnit(int segment) {
  switch (segment) {
    case 1:
      weightUnitValue = "lbs";
      personalDetailViewModel.weightMeasure.second = UnitType::pound;
      return localized("def_lb");
    case 3:
      weightUnitValue = "st";
      personalDetailViewModel.weightMeasure.second = UnitType::stones;
      return localized("def_stone");
    default:
      weightUnitValue = "kg";
      personalDetailViewModel.weightMeasure.second = UnitType::kilogram;
      return localized("def_kg");
  }
}

void PremiumReportMandatoryFieldViewController::refreshWeightField(int segmentIndex, bool hasText) {
  const std::string label = applyWeightUnit(segmentIndex);
  auto field = tagged<platform::ui::TextField>(weightFieldTag);
  if (field)
    field->setPlaceholder(label);
  const double kilograms = personalDetailViewModel.weightValue;
  if (hasText) {
    fillWeightFields(segmentIndex == 2 ? 4 : (segmentIndex == 3 ? 6 : 5), kilograms);
    return;
  }
  if (kilograms > 0)
    fillWeightFields(segmentIndex == 1 ? 5 : (segmentIndex == 3 ? 6 : 4), kilograms);
}

void PremiumReportMandatoryFieldViewController::fillWeightFields(int unitCode, double kilograms) {
  auto field = tagged<platform::ui::TextField>(weightFieldTag);
  auto pounds = tagged<platform::ui::TextField>(poundsFieldTag);
  const std::string n = localeNumber(kilograms, unitCode == 4 ? 2 : 1);
  auto suffixed = [](const platform::ui::TextField& f, const std::string& number,
                     const std::string& unitKey) {
    return f.isEditing() ? number : number + " " + localized(unitKey);
  };
  if (kilograms > 0) {
    if (weightUnitValue == "kg" && field) {
      field->setText(suffixed(*field, n, "def_kg"));
    } else if (weightUnitValue == "st") {
      const float kg = static_cast<float>(kilograms);
      const float stones = Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 1, kg);
      const float rest = Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 0, kg);
      const std::string stoneText =
          decimalFormatted(plainNumber(stones, 1)).value_or(plainNumber(stones, 1));
      const std::string poundText =
          decimalFormatted(plainNumber(rest, 1)).value_or(plainNumber(rest, 1));
      if (field)
        field->setText(suffixed(*field, stoneText, "def_stone"));
      if (pounds)
        pounds->setText(suffixed(*pounds, poundText, "def_lb"));
    } else if (weightUnitValue == "lbs" && field) {
      const float lb = Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound, 0,
                                                 static_cast<float>(kilograms));
      field->setText(suffixed(*field, localeNumber(lb, 1), "def_lb"));
    }
  }
  personalDetailViewModel.weightMeasure.first = decimalDoubleValue(n);
  personalDetailViewModel.weightValue = kilograms;
  weightValue = field ? beforeSpace(field->text()) : std::string();
}

void PremiumReportMandatoryFieldViewController::weightValueChangeButtonClicked(
    CustomSegmentedControl& control) {
  view()->endEditing(true);
  track("UPDATE_WEIGHT_ACTION");
  auto field = tagged<platform::ui::TextField>(weightFieldTag);
  auto pounds = tagged<platform::ui::TextField>(poundsFieldTag);
  if (!field || !pounds)
    return;
  const int64_t s = control.selectedSegmentIndex;
  const auto err = weightError();
  auto secondary = tagged<platform::ui::View>(poundsViewTag);
  if (err && !field->text().empty()) {
    if (personalDetailViewModel.weightValue > 0) {
      showError(weightErrorTag, weightErrorLabelTag, err);
      weightCellHeight = viewModel->heightAndWeightHeightValue + kErrorLineHeight;
      reloadLater();
    }
    control.setSelectedIndex(segmentOfUnit(weightUnitValue));
    control.updateView();
    if (secondary)
      secondary->setHidden(weightUnitValue != "st");
    updateNextButtonState();
    return;
  }
  weightUnitValue = unitOfSegment(s);
  personalDetailViewModel.weightUnitValue = weightUnitValue;
  field->setText(beforeSpace(field->text()));
  refreshWeightField(static_cast<int>(s), !field->text().empty());
  const std::string label = localized(s == 1 ? "def_lb" : (s == 2 ? "def_kg" : "def_stone"));
  field->setPlaceholder(label);
  if (secondary)
    secondary->setHidden(weightUnitValue != "st");
  showError(weightErrorTag, weightErrorLabelTag, std::nullopt);
  weightCellHeight = viewModel->heightAndWeightHeightValue;
  updateNextButtonState();
}

void PremiumReportMandatoryFieldViewController::updateHasValueFlag(platform::ui::TextField& field) {
  if (field.tag() == centimetreViewTag || field.tag() == centimetreFieldTag)
    personalDetailViewModel.hasHeight = !field.text().empty();
  else if (field.tag() == weightFieldTag)
    personalDetailViewModel.hasWeight = !field.text().empty();
}

// ---- Typed text ----

bool PremiumReportMandatoryFieldViewController::textFieldShouldReturn(
    platform::ui::TextField& field) {
  field.resignFirstResponder();
  return true;
}

bool PremiumReportMandatoryFieldViewController::textFieldShouldBeginEditing(
    platform::ui::TextField& field) {
  if (field.tag() == weightFieldTag)
    showError(weightErrorTag, weightErrorLabelTag, std::nullopt);
  else if (field.tag() == centimetreFieldTag)
    showError(heightErrorTag, heightErrorLabelTag, std::nullopt);
  return true;
}

void PremiumReportMandatoryFieldViewController::textFieldDidBeginEditing(
    platform::ui::TextField& field) {
  if (field.tag() == weightFieldTag || field.tag() == poundsFieldTag)
    field.setText(beforeSpace(field.text()));
}

void PremiumReportMandatoryFieldViewController::textFieldDidEndEditing(
    platform::ui::TextField& field) {
  auto& model = personalDetailViewModel;
  const double normal = viewModel->heightAndWeightHeightValue;
  if (field.tag() == weightFieldTag) {
    const std::string key =
        weightUnitValue == "kg"
            ? "def_kg"
            : (weightUnitValue == "lbs" ? "def_lbs" : (weightUnitValue == "st" ? "def_stone" : ""));
    if (model.weightValue > 0 && !field.text().empty() && !key.empty() &&
        !containsIgnoringCase(field.text(), localized(key))) {
      if (weightUnitValue == "kg")
        weightValue = field.text();
      field.setText(field.text() + " " + localized(key));
    }
    auto box = tagged<platform::ui::View>(weightErrorTag);
    if (!box)
      return;
    const auto err = weightError();
    if (err && model.weightValue > 0) {
      showError(weightErrorTag, weightErrorLabelTag, err);
      weightCellHeight = normal + kErrorLineHeight;
    } else {
      showError(weightErrorTag, weightErrorLabelTag, std::nullopt);
      weightCellHeight = normal;
    }
    reloadLater();
  } else if (field.tag() == poundsFieldTag) {
    if (model.weightValue > 0 && !field.text().empty() &&
        !containsIgnoringCase(field.text(), localized("def_lb")))
      field.setText(field.text() + " " + localized("def_lb"));
  } else if (field.tag() == centimetreFieldTag) {
    const auto err = heightError();
    if (err && model.heightValue > 0) {
      showError(heightErrorTag, heightErrorLabelTag, err);
      heightCellHeight = normal + kErrorLineHeight;
    } else if (heightCellHeight > 0) {
      heightCellHeight = normal;
    }
    if (!field.text().empty())
      field.setText(centimetreText(model.heightValue));
    reloadLater();
  }
  updateNextButtonState();
}

bool PremiumReportMandatoryFieldViewController::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& field,
    platform::ui::TextRange range,
    const std::string& replacement) {
  const int tag = field.tag();
  std::string current = field.text();
  const bool fits = range.location <= current.size() &&
                    range.length <= current.size() - std::min(range.location, current.size());
  auto replaced = [&current, &range, &replacement] {
    std::string text = current;
    text.replace(range.location, range.length, replacement);
    return text;
  };
  if (tag == otherConditionFieldTag || tag == ethnicityTextTag) {
    if (!isAllowedQuestionnaireText(replacement))
      return false;
    const std::string text = fits ? replaced() : current;
    if (tag == otherConditionFieldTag)
      addConditionString = text;
    else
      viewModel->ethnicityTextValue = text;
    updateNextButtonState();
    return true;
  }
  if (tag != weightFieldTag && tag != poundsFieldTag && tag != centimetreFieldTag)
    return true;
  if (!fits) {
    updateHasValueFlag(field);
    return true;
  }
  const std::string proposed = replaced();
  auto& model = personalDetailViewModel;
  const int places = tag == weightFieldTag ? (model.weightUnitValue == "kg" ? 2 : 1) : 2;
  // A refused change leaves the values as the field shows them.
  if (!replacement.empty() && !PersonalDetailsViewModel::isValidNumber(proposed, places))
    return false;
  if (current.find(' ') != std::string::npos)
    field.setText(beforeSpace(current));
  const double typed = decimalDoubleValue(proposed);
  // The other field of a stone weight (the pounds beside the stones, the stones beside the
  // pounds) holds text.
  auto otherWeightFieldHoldsText = [this, tag, &model] {
    if (model.weightUnitValue != "st")
      return false;
    auto other =
        tagged<platform::ui::TextField>(tag == weightFieldTag ? poundsFieldTag : weightFieldTag);
    return other && !other->text().empty();
  };
  auto takeWeight = [this, &model, &proposed, &otherWeightFieldHoldsText](double kilograms,
                                                                          int code) {
    model.weightValue = kilograms;
    // Emptied fields leave no weight to go on with, not a weight of 0.
    const bool emptied = proposed.empty() && !otherWeightFieldHoldsText();
    weightValue = emptied ? std::string() : shortestDecimalText(kilograms);
    model.weightTextFieldString = model.weightUnitValue == "kg" ? std::string() : weightValue;
    weightUnitValue = model.weightUnitValue;
    auto err = model.weightErrorMessage(kilograms, unitTypeOfCode(code));
    showError(weightErrorTag, weightErrorLabelTag,
              err && kilograms > 0 ? err : std::optional<std::string>());
  };
  if (tag == weightFieldTag) {
    double kilograms = typed;
    if (model.weightUnitValue == "lbs") {
      kilograms = poundsToKilograms(typed);
    } else if (model.weightUnitValue == "st") {
      double rest = 0;
      if (auto pounds = tagged<platform::ui::TextField>(poundsFieldTag))
        rest = decimalDoubleValue(withoutAll(pounds->text(), localized("def_lb")));
      kilograms = poundsToKilograms(stonesToPounds(typed) + rest);
    }
    takeWeight(kilograms,
               model.weightUnitValue == "lbs" ? 5 : (model.weightUnitValue == "st" ? 6 : 4));
    if (model.weightUnitValue != "lbs" && model.weightUnitValue != "st")
      model.weightTextFieldString = proposed;
  } else if (tag == poundsFieldTag) {
    double stones = 0;
    if (auto main = tagged<platform::ui::TextField>(weightFieldTag))
      stones = decimalDoubleValue(withoutAll(main->text(), localized("def_stone")));
    takeWeight(poundsToKilograms(stonesToPounds(stones) + typed), 6);
  } else {
    model.heightValue = PersonalDetailsViewModel::roundedTo(typed, 2);
    updateAutoStride(model.heightValue);
    model.heightTextFieldString = proposed;
  }
  updateHasValueFlag(field);
  updateNextButtonState();
  return true;
}

// ---- Next and the upload's answer ----

void PremiumReportMandatoryFieldViewController::tappedOnView() {
  view()->endEditing(true);
  const auto err = heightError();
  if (err && personalDetailViewModel.heightValue > 0) {
    showError(heightErrorTag, heightErrorLabelTag, err);
    heightCellHeight = viewModel->heightAndWeightHeightValue + kErrorLineHeight;
  }
}

void PremiumReportMandatoryFieldViewController::nextButtonClicked() {
  view()->endEditing(true);
  track("NEXT_SHOW_NON_MANDATORY_INFO_ACTION");
  if (!personalDetailViewModel.userProfile)
    return;
  UserProfile profile = personalDetailViewModel.buildUserProfile();
  if (personalDetailViewModel.ageInYears() <= 17) {
    auto alert = platform::ui::AlertController::create(
        "", localized("age_validation_for_app_usage"), platform::ui::AlertControllerStyle::alert);
    alert->addAction(platform::ui::AlertAction::create(localized("def_ok"),
                                                       platform::ui::AlertActionStyle::default_));
    present(alert, true);
    return;
  }
  profile.setIsSynced(false);
  if (weightCellHeight == 0) {
    profile.setWeightUnit(weightUnit);
    // The profile keeps kilograms as plain "." text; the locale's text is only shown.
    profile.setWeight(takenOverKilograms ? plainNumber(*takenOverKilograms, 2) : weightValue);
  }
  if (!UserProfileManager::saveUserProfile(profile)) {
    // The upload sends the stored profile: without it the answers would travel with old details.
    showAlert(localized("def_something_went_wrong"));
    return;
  }
  startLoadingIndicator();
  const Dictionary answers =
      viewModel->answers(viewType == AddQuestionViewType::editQuestion, true);
  const bool isEditing = viewType == AddQuestionViewType::editQuestion;
  uploadQuestionnaireAnswers(answers, questionnaireConsentFlag(),
                             [weak = weakOf(*this), isEditing](const Dictionary& response) {
                               if (auto screen = weak.lock())
                                 screen->viewModel->handleUploadResponse(response, isEditing);
                             });
}

void PremiumReportMandatoryFieldViewController::didReceiveUploadResponse(
    const Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (isSuccessfulQuestionnaireResponse(response)) {
    auto storyboard = platform::ui::Storyboard::named("PremiumReport");
    auto* navigation = navigationController();
    if (!navigation)
      return;
    // A first questionnaire goes on to its optional step, which takes these answers with it and
    // itself opens the report period; an edited one carries its optional answers already.
    if (viewType == AddQuestionViewType::addQuestion) {
      auto optional = std::dynamic_pointer_cast<PremiumReportNonMandatoryFieldViewController>(
          storyboard->instantiateViewController("PremiumReportNonMandatoryFieldViewController"));
      if (!optional)
        return;
      optional->premiumReportsMandatoryQuestion = viewModel->answers(false, false);
      navigation->pushViewController(optional, true);
      return;
    }
    auto period = std::dynamic_pointer_cast<PremiumReportSelectDateViewController>(
        storyboard->instantiateViewController("PremiumReportSelectDateViewController"));
    if (!period)
      return;
    period->isBackButtonVisible = true;
    period->viewType = ReportsViewType::firstTime;
    navigation->pushViewController(period, true);
    return;
  }
  auto message = ReportServices::shared()->localizedErrorMessage(response);
  showAlert(message && !message->empty() ? *message : localized("def_something_went_wrong"));
}

// ---- The table ----

int PremiumReportMandatoryFieldViewController::numberOfSections(platform::ui::TableView&) {
  return static_cast<int>(viewModel->premiumReportsMandatoryQuestion.size());
}

int PremiumReportMandatoryFieldViewController::numberOfRowsInSection(platform::ui::TableView&,
                                                                     int section) {
  switch (section) {
    case dateOfBirth:
      return isDOBPickerViewVisible && dobCellHeight > 0 ? 1 : 0;
    case ethnicity: {
      const int count = static_cast<int>(options(ethnicity).size());
      return !isEmeaCountry() && viewModel->selectedIndexEthnicity &&
                     *viewModel->selectedIndexEthnicity == count - 2
                 ? 1
                 : 0;
    }
    case height:
      return isHeightPickerViewVisible && heightCellHeight > 0 ? 1 : 0;
    case conditions:
      return static_cast<int>(options(conditions).size());
    case otherConditions:
      return static_cast<int>(otherDiseasesStringArray.size());
    default:
      return 0;
  }
}

std::shared_ptr<platform::ui::TableViewCell>
PremiumReportMandatoryFieldViewController::cellForRowAt(platform::ui::TableView& table,
                                                        IndexPath path) {
  auto weak = weakOf(*this);
  auto textDelegate = std::static_pointer_cast<platform::ui::TextFieldDelegate>(self());
  if (path.section == dateOfBirth) {
    auto cell = std::dynamic_pointer_cast<MandatoryPickerViewTableViewCell>(
        table.dequeueReusableCell("MandatoryPickerViewTableViewCell", path));
    if (!cell)
      return cell;
    plainCell(*cell);
    if (auto& picker = cell->customPickerView) {
      picker->setTag(datePickerTag);
      picker->datePickerMode = platform::ui::DatePickerMode::date;
      picker->locale = platform::Locale("en_US_POSIX");
      PersonalDetailsViewModel::configureDateOfBirthPicker(*picker);
      if (picker->actionsForEvent(platform::ui::ControlEvent::valueChanged).empty())
        onControlEvent(*picker, platform::ui::ControlEvent::valueChanged, weak,
                       &PremiumReportMandatoryFieldViewController::handleDatePicker,
                       "handleDatePicker:");
    }
    return cell;
  }
  if (path.section == ethnicity) {
    auto cell = std::dynamic_pointer_cast<JobDescriptionTextFieldCell>(
        table.dequeueReusableCell("JobDescriptionTextFieldCell", path));
    if (!cell)
      return cell;
    plainCell(*cell);
    if (auto& field = cell->jobDescriptionTextField) {
      field->setDelegate(textDelegate);
      field->setTag(ethnicityTextTag);
      field->setText(viewModel->ethnicityTextValue);
      field->setPlaceholder(localized("questionnaire_others_label"));
    }
    return cell;
  }
  if (path.section == height) {
    auto cell = std::dynamic_pointer_cast<HeightPickerViewCell>(
        table.dequeueReusableCell("HeightPickerViewCell", path));
    if (!cell)
      return cell;
    plainCell(*cell);
    if (auto& picker = cell->feetAndCmsPicker) {
      picker->setTag(heightPickerTag);
      picker->setDataSource(std::static_pointer_cast<platform::ui::PickerViewDataSource>(self()));
      picker->setDelegate(std::static_pointer_cast<platform::ui::PickerViewDelegate>(self()));
      picker->reloadAllComponents();
      auto field = tagged<platform::ui::TextField>(centimetreFieldTag);
      if (isCmsVisible) {
        if (field)
          showHeightInCentimetres(*field, false);
      } else if (field && !field->text().empty()) {
        selectFeetAndInches(decimalDoubleValue(filterCharacters(field->text(), kNumberCharacters)));
      }
      selectHeightPickerRows(*picker);
    }
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<DiseasesSelectionWithoutTextCell>(
      table.dequeueReusableCell("DiseasesSelectionWithoutTextCell", path));
  if (!cell)
    return cell;
  plainCell(*cell);
  if (path.section == conditions) {
    const auto choices = options(conditions);
    if (path.row < 0 || static_cast<size_t>(path.row) >= choices.size())
      return cell;
    const Dictionary& option = choices[static_cast<size_t>(path.row)];
    const std::string id = option.get("id").stringOr("");
    if (cell->titleLabel)
      cell->titleLabel->setText(localized(option.get("title").stringOr("")));
    const bool radio = path.row == 0 || static_cast<size_t>(path.row) + 1 == choices.size();
    const std::string chosenImage = radio ? "RadioButtonSelect" : "CheckboxSelected";
    const std::string unchosenImage = radio ? unselectedRadio() : "CheckboxDeselected";
    const bool chosen =
        viewModel->diseasesArray && viewModel->diseasesArray->get(id) == Value(int64_t{1});
    if (cell->selectedButton)
      cell->selectedButton->setImage(
          platform::ui::imageNamed(chosen ? chosenImage : unchosenImage));
    cell->radioButtonClickActionBlock = [weak, path, id, chosenImage, unchosenImage](
                                            DiseasesSelectionWithoutTextCell& tapped,
                                            platform::ui::Button&) {
      if (auto screen = weak.lock())
        screen->selectDiseaseOption(path, id, tapped, chosenImage, unchosenImage);
    };
    return cell;
  }
  // The typed conditions, each with its cross.
  const std::string text =
      path.row >= 0 && static_cast<size_t>(path.row) < otherDiseasesStringArray.size()
          ? otherDiseasesStringArray[static_cast<size_t>(path.row)]
          : std::string();
  if (cell->titleLabel)
    cell->titleLabel->setText(localized(text));
  if (cell->selectedButton)
    cell->selectedButton->setImage(platform::ui::imageNamed("RedCross"));
  cell->radioButtonClickActionBlock = [weak, text](DiseasesSelectionWithoutTextCell&,
                                                   platform::ui::Button&) {
    if (auto screen = weak.lock())
      screen->deleteOtherCondition(text);
  };
  return cell;
}

double PremiumReportMandatoryFieldViewController::heightForRowAt(platform::ui::TableView&,
                                                                 IndexPath path) {
  switch (path.section) {
    case dateOfBirth:
    case height:
      return kPickerRowHeight;
    case ethnicity:
      return kTextRowHeight;
    case otherConditions:
      return path.row >= 0 && static_cast<size_t>(path.row) < otherDiseasesStringArray.size()
                 ? kConditionRowHeight +
                       DiseasesSelectionWithoutTextCell::titleGrowth(
                           localized(otherDiseasesStringArray[static_cast<size_t>(path.row)]))
                 : kConditionRowHeight;
    default:
      return kConditionRowHeight;
  }
}

std::shared_ptr<platform::ui::TableViewCell>
PremiumReportMandatoryFieldViewController::heightHeader() {
  auto cell = nibCell<MandatoryHeightTableViewCell>("MandatoryHeightTableViewCell");
  if (!cell)
    return cell;
  auto& model = personalDetailViewModel;
  auto weak = weakOf(*this);
  if (cell->cmsView) {
    cell->cmsView->setHidden(!isCmsVisible);
    cell->cmsView->setTag(centimetreViewTag);
  }
  if (cell->feetView) {
    cell->feetView->setHidden(isCmsVisible);
    cell->feetView->setTag(feetViewTag);
  }
  if (cell->cmsTextField) {
    cell->cmsTextField->setPlaceholder(localized("def_cm"));
    cell->cmsTextField->setTag(centimetreFieldTag);
    cell->cmsTextField->setDelegate(
        std::static_pointer_cast<platform::ui::TextFieldDelegate>(self()));
  }
  if (auto& control = cell->feetCmsSegmentSelection) {
    control->setTag(heightUnitTag);
    control->setSelectedIndex(heightUnitSegment(isCmsVisible));
    control->updateView();
    onControlEvent(*control, platform::ui::ControlEvent::valueChanged, weak,
                   &PremiumReportMandatoryFieldViewController::heightValueChangeButtonClicked,
                   "heightValueChangeButtonClicked:");
  }
  if (cell->inchesButton) {
    cell->inchesButton->setTag(inchButtonTag);
    onButtonTap(*cell->inchesButton, weak,
                &PremiumReportMandatoryFieldViewController::inchButtonClicked,
                "inchButtonClickedWithSender:");
  }
  if (cell->feetButton) {
    cell->feetButton->setTag(feetButtonTag);
    onButtonTap(*cell->feetButton, weak,
                &PremiumReportMandatoryFieldViewController::feetButtonClicked,
                "feetButtonClickedWithSender:");
  }
  if (model.selectedHeightFeet && model.selectedHeightInch) {
    auto find = [](const std::vector<MetricItem>& list, int value, int fallback) {
      for (const auto& item : list)
        if (item.value == value)
          return item.display;
      return static_cast<size_t>(fallback) < list.size()
                 ? list[static_cast<size_t>(fallback)].display
                 : std::string();
    };
    if (cell->feetButton)
      showChoiceOrPrompt(*cell->feetButton,
                         find(model.heightFeetSource, model.selectedHeightFeet->value,
                              viewModel->defaultFeetIndex),
                         localized("def_feet"));
    if (cell->inchesButton)
      showChoiceOrPrompt(*cell->inchesButton,
                         find(model.heightInchSource, model.selectedHeightInch->value,
                              viewModel->defaultInchIndex),
                         localized("def_inches"));
    if (cell->cmsTextField)
      showHeightInCentimetres(*cell->cmsTextField, false);
  }
  if (model.heightValue > 0 && cell->cmsTextField && !cell->cmsTextField->isEditing())
    cell->cmsTextField->setText(centimetreText(model.heightValue));
  if (cell->errorMessageView)
    cell->errorMessageView->setTag(heightErrorTag);
  if (cell->errorLabel)
    cell->errorLabel->setTag(heightErrorLabelTag);
  const auto err = heightError();
  const bool show = err && cell->cmsTextField && !cell->cmsTextField->text().empty() &&
                    heightCellHeight > viewModel->heightAndWeightHeightValue;
  if (cell->errorMessageView)
    cell->errorMessageView->setHidden(!show);
  if (cell->errorLabel)
    cell->errorLabel->setText(show ? *err : "");
  return cell;
}

std::shared_ptr<platform::ui::TableViewCell>
PremiumReportMandatoryFieldViewController::weightHeader() {
  auto cell = nibCell<MandatoryWeightTableViewCell>("MandatoryWeightTableViewCell");
  if (!cell)
    return cell;
  auto& model = personalDetailViewModel;
  auto weak = weakOf(*this);
  // A stone weight outside the EMEA countries keeps its segment, so the unit shown is the one used.
  const bool stones = isEmeaCountry() || weightUnitValue == "st";
  if (auto& control = cell->weightSegmentControl)
    control->setOptions(localized("def_lb") + "|" + localized("def_kg") +
                        (stones ? "|" + localized("def_stone") : std::string()));
  if (cell->weightSecondaryView)
    cell->weightSecondaryView->setHidden(true);
  auto& field = cell->detailTextField;
  auto& pounds = cell->weightSecondaryTextField;
  const double kilograms = model.weightValue;
  int64_t segment = 0;
  if (weightUnitValue == "lbs") {
    segment = 1;
    if (field) {
      field->setPlaceholder(localized("def_lb"));
      if (kilograms > 0)
        field->setText(localeNumber(Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound,
                                                              0, static_cast<float>(kilograms)),
                                    1) +
                       " " + localized("def_lb"));
    }
  } else if (weightUnitValue == "st") {
    segment = 3;
    if (cell->weightSecondaryView)
      cell->weightSecondaryView->setHidden(false);
    if (field)
      field->setPlaceholder(localized("def_stone"));
    if (kilograms > 0) {
      const float kg = static_cast<float>(kilograms);
      const std::string whole =
          plainNumber(Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 1, kg), 1);
      const std::string rest =
          plainNumber(Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 0, kg), 1);
      if (field)
        field->setText(decimalFormatted(whole).value_or(whole) + " " + localized("def_stone"));
      if (pounds)
        pounds->setText(decimalFormatted(rest).value_or(rest) + " " + localized("def_lb"));
    }
  } else if (weightUnitValue == "kg") {
    segment = 2;
    if (field) {
      field->setPlaceholder(localized("def_kg"));
      const double rounded = PersonalDetailsViewModel::roundedTo(kilograms, 2);
      if (rounded > 0)
        field->setText(localeNumber(rounded, 2) + " " + localized("def_kg"));
    }
  }
  if (field) {
    field->setTag(weightFieldTag);
    field->setDelegate(std::static_pointer_cast<platform::ui::TextFieldDelegate>(self()));
  }
  if (pounds) {
    pounds->setTag(poundsFieldTag);
    pounds->setDelegate(std::static_pointer_cast<platform::ui::TextFieldDelegate>(self()));
    pounds->setPlaceholder(localized("def_lb"));
  }
  if (cell->weightSecondaryView)
    cell->weightSecondaryView->setTag(poundsViewTag);
  if (auto& control = cell->weightSegmentControl) {
    control->setTag(weightUnitTag);
    if (segment > 0)
      control->setSelectedIndex(segment);
    control->updateView();
    onControlEvent(*control, platform::ui::ControlEvent::valueChanged, weak,
                   &PremiumReportMandatoryFieldViewController::weightValueChangeButtonClicked,
                   "weightValueChangeButtonClicked:");
  }
  if (cell->errorMessageView)
    cell->errorMessageView->setTag(weightErrorTag);
  if (cell->errorLabel)
    cell->errorLabel->setTag(weightErrorLabelTag);
  const auto err = weightError();
  if (err && kilograms > 0) {
    if (cell->errorMessageView)
      cell->errorMessageView->setHidden(false);
    if (cell->errorLabel)
      cell->errorLabel->setText(*err);
  } else if (!err) {
    if (cell->errorMessageView)
      cell->errorMessageView->setHidden(true);
    if (cell->errorLabel)
      cell->errorLabel->setText("");
  }
  return cell;
}

std::shared_ptr<platform::ui::TableViewCell> PremiumReportMandatoryFieldViewController::header(
    platform::ui::TableView&,
    int section) {
  auto weak = weakOf(*this);
  const std::string bold = "Lato-Bold";
  switch (section) {
    case gender: {
      if (genderCellHeight == 0)
        return nullptr;
      auto cell = nibCell<MandatoryGenderTableViewCell>("MandatoryGenderTableViewCell");
      if (!cell)
        return cell;
      if (cell->titleLabel)
        cell->titleLabel->setText(localized(questionTitle(section)));
      if (cell->maleTitleLabel)
        cell->maleTitleLabel->setText(localized("def_male"));
      if (cell->femaleTitleLabel)
        cell->femaleTitleLabel->setText(localized("def_female"));
      if (auto& male = cell->maleSelectedButton) {
        male->setTag(maleButtonTag);
        onButtonTap(*male, weak,
                    &PremiumReportMandatoryFieldViewController::maleSelectedButtonClicked,
                    "maleSelectedButtonClicked");
      }
      if (auto& female = cell->femaleSelectedButton) {
        female->setTag(femaleButtonTag);
        onButtonTap(*female, weak,
                    &PremiumReportMandatoryFieldViewController::femaleSelectedButtonClicked,
                    "femaleSelectedButtonClicked");
      }
      // Without a gender both radios show unchosen (the nib draws none).
      const bool hasGender = personalDetailViewModel.hasGender;
      setRadio(cell->maleSelectedButton.get(), hasGender && personalDetailViewModel.isGenderMale);
      setRadio(cell->femaleSelectedButton.get(),
               hasGender && !personalDetailViewModel.isGenderMale);
      return cell;
    }
    case dateOfBirth: {
      if (dobCellHeight == 0)
        return nullptr;
      auto cell = nibCell<MandatoryDateOfBirthTableViewCell>("MandatoryDateOfBirthTableViewCell");
      if (!cell)
        return cell;
      struct Part {
        std::shared_ptr<platform::ui::Button>& button;
        int tag;
        void (PremiumReportMandatoryFieldViewController::*action)();
        const char* name;
        std::optional<int> value;
        const char* prompt;
      };
      const auto& model = personalDetailViewModel;
      const bool hasDate = model.selectedDate && *model.selectedDate >= 1;
      Part parts[] = {
          {cell->yearButton, yearButtonTag,
           &PremiumReportMandatoryFieldViewController::yearButtonClicked, "yearButtonClicked",
           model.selectedYear, "questionnaire_dob_year"},
          {cell->monthButton, monthButtonTag,
           &PremiumReportMandatoryFieldViewController::monthButtonClicked, "monthButtonClicked",
           model.selectedMonth, "questionnaire_dob_month"},
          {cell->dayButton, dayButtonTag,
           &PremiumReportMandatoryFieldViewController::dayButtonClicked, "dayButtonClicked",
           model.selectedDate, "questionnaire_dob_day"},
      };
      for (Part& part : parts) {
        if (!part.button)
          continue;
        part.button->setTag(part.tag);
        onButtonTap(*part.button, weak, part.action, part.name);
        if (hasDate && part.value) {
          char text[16];
          std::snprintf(text, sizeof text, "%02d", *part.value);
          showChoiceOrPrompt(*part.button, text, localized(part.prompt));
        }
      }
      return cell;
    }
    case ethnicity: {
      if (isEmeaCountry())
        return nullptr;
      auto cell = nibCell<NonMandatoryDropDownCell>("NonMandatoryDropDownCell");
      if (!cell)
        return cell;
      if (cell->titleLabel) {
        cell->titleLabel->setText(localized(questionTitle(section)));
        cell->titleLabel->setFont(fontNamed(bold, 15));
      }
      // The label shows the chosen choice's text; the answer itself is the choice's id.
      if (cell->valueLabel) {
        std::string shown;
        const auto choices = options(ethnicity);
        const auto& at = viewModel->selectedIndexEthnicity;
        if (at && *at >= 0 && static_cast<size_t>(*at) < choices.size())
          shown = localized(choices[static_cast<size_t>(*at)].get("value").stringOr(""));
        else if (viewModel->ethnicityValue && !viewModel->ethnicityValue->empty())
          shown = localized(*viewModel->ethnicityValue);
        showChoiceOrPrompt(*cell->valueLabel, shown);
        cell->valueLabel->setTag(ethnicityValueTag);
      }
      if (cell->dropDownArrowButton) {
        cell->dropDownArrowButton->setTag(ethnicityButtonTag);
        onButtonTap(*cell->dropDownArrowButton, weak,
                    &PremiumReportMandatoryFieldViewController::dropDownArrowButtonClicked,
                    "dropDownArrowButtonClickedWithSender:");
      }
      return cell;
    }
    case height:
      return heightHeader();
    case weight:
      if (weightCellHeight == 0)
        return nullptr;
      return weightHeader();
    case recommendedBp: {
      auto cell = nibCell<MandatoryGenderTableViewCell>("MandatoryGenderTableViewCell");
      if (!cell)
        return cell;
      if (cell->titleLabel) {
        cell->titleLabel->setText(localized(questionTitle(section)));
        cell->titleLabel->setFont(fontNamed(bold, 15));
      }
      if (cell->maleTitleLabel)
        cell->maleTitleLabel->setText("120/80");
      if (cell->femaleTitleLabel)
        cell->femaleTitleLabel->setText(localized("def_dont_know"));
      if (auto& first = cell->maleSelectedButton) {
        first->setTag(recommendedBpButtonTag);
        onButtonTap(*first, weak,
                    &PremiumReportMandatoryFieldViewController::recommendedBp120ButtonClicked,
                    "recommendedBp120ButtonClicked");
      }
      if (auto& second = cell->femaleSelectedButton) {
        second->setTag(dontKnowBpButtonTag);
        onButtonTap(*second, weak,
                    &PremiumReportMandatoryFieldViewController::recommendedBpDontKnowButtonClicked,
                    "recommendedBpDontKnowButtonClicked");
      }
      if (viewModel->hasRecommendedBp) {
        setRadio(cell->maleSelectedButton.get(), viewModel->isRecommendedBp);
        setRadio(cell->femaleSelectedButton.get(), !viewModel->isRecommendedBp);
      }
      // The question is collapsed: nothing of it shows.
      cell->setHidden(true);
      return cell;
    }
    case relatives: {
      auto cell = nibCell<NonMandatoryDropDownCell>("NonMandatoryDropDownCell");
      if (!cell)
        return cell;
      if (cell->titleLabel) {
        cell->titleLabel->setText(localized(questionTitle(section)));
        cell->titleLabel->setFont(fontNamed(bold, 15));
      }
      // The chosen answer's text, not its id.
      if (cell->valueLabel) {
        const auto& shown = viewModel->relativeDiseasesIdValue;
        const auto& id = viewModel->relativeDiseasesValue;
        showChoiceOrPrompt(*cell->valueLabel,
                           shown && !shown->empty() ? localized(*shown) : id.value_or(""));
        cell->valueLabel->setTag(relativesValueTag);
      }
      if (cell->dropDownArrowButton) {
        cell->dropDownArrowButton->setTag(relativesButtonTag);
        onButtonTap(*cell->dropDownArrowButton, weak,
                    &PremiumReportMandatoryFieldViewController::dropDownArrowButtonClicked,
                    "dropDownArrowButtonClickedWithSender:");
      }
      return cell;
    }
    default: {
      auto cell = nibCell<NonMandatoryTitleCell>("NonMandatoryTitleCell");
      if (!cell || !cell->titleLabel)
        return cell;
      if (section == end) {
        cell->titleLabel->setText("");
        return cell;
      }
      cell->titleLabel->setText(localized(questionTitle(section)));
      if (section != heading)
        cell->applyTitleFont(section, kClassName);
      auto frame = cell->titleLabel->frame();
      frame.size.height = titleHeaderHeight(section) - kTitleMargins;
      cell->titleLabel->setFrame(frame);
      return cell;
    }
  }
}

std::shared_ptr<platform::ui::View>
PremiumReportMandatoryFieldViewController::viewForHeaderInSection(platform::ui::TableView& table,
                                                                  int section) {
  auto cell = header(table, section);
  if (cell) {
    cell->setBackgroundColor(platform::graphics::Color::clear());
    cell->setClipsToBounds(true);
  }
  return cell;
}

double PremiumReportMandatoryFieldViewController::heightForHeaderInSection(platform::ui::TableView&,
                                                                           int section) {
  auto orDefault = [this](double height) {
    return height > 0 ? height : defaultTableHeaderFooterHeight;
  };
  switch (section) {
    case heading:
      return 40;
    case gender:
      return orDefault(genderCellHeight);
    case dateOfBirth:
      return orDefault(dobCellHeight);
    case ethnicity:
      return isEmeaCountry() ? defaultTableHeaderFooterHeight : dropDownHeaderHeight(section);
    case relatives:
      return std::max(presenceHeaderHeight, dropDownHeaderHeight(section));
    case height:
      return orDefault(heightCellHeight);
    case weight:
      return orDefault(weightCellHeight);
    case recommendedBp:
      return std::numeric_limits<double>::min();
    case end:
      return defaultTableHeaderFooterHeight;
    default:
      return titleHeaderHeight(section);
  }
}

// A drop-down question's height: 70 at least, and room for its title above the box.
double PremiumReportMandatoryFieldViewController::dropDownHeaderHeight(int section) {
  const double width =
      (premiumReportMandatoryQuestion ? premiumReportMandatoryQuestion->bounds().size.width : 375) -
      kTitleInset;
  return std::max(70.0, kDropDownMargins + textHeight(localized(questionTitle(section)),
                                                      fontNamed("Lato-Bold", 15), width));
}

// A heading's height: 40 at least, and room for every line of its title.
double PremiumReportMandatoryFieldViewController::titleHeaderHeight(int section) {
  const double width =
      (premiumReportMandatoryQuestion ? premiumReportMandatoryQuestion->bounds().size.width : 375) -
      kTitleInset;
  const bool bold = section == conditions || section == otherConditions;
  return std::max(
      40.0, kTitleMargins + textHeight(localized(questionTitle(section)),
                                       fontNamed(bold ? "Lato-Bold" : "Lato-Regular", 15), width));
}

std::shared_ptr<platform::ui::View>
PremiumReportMandatoryFieldViewController::viewForFooterInSection(platform::ui::TableView&,
                                                                  int section) {
  if (section == otherConditions) {
    auto cell =
        nibCell<NonMandatoryAddConditionsTableViewCell>("NonMandatoryAddConditionsTableViewCell");
    if (!cell)
      return cell;
    cell->setBackgroundColor(platform::graphics::Color::clear());
    if (cell->addConditionButton)
      onButtonTap(*cell->addConditionButton, weakOf(*this),
                  &PremiumReportMandatoryFieldViewController::addConditionButtonClicked,
                  "addConditionButtonClicked");
    if (cell->conditionNameTextField) {
      cell->conditionNameTextField->setTag(otherConditionFieldTag);
      cell->conditionNameTextField->setDelegate(
          std::static_pointer_cast<platform::ui::TextFieldDelegate>(self()));
      cell->conditionNameTextField->setText(addConditionString);
    }
    return cell;
  }
  if (section == end) {
    auto cell = nibCell<MandatoryNextButtonTableViewCell>("MandatoryNextButtonTableViewCell");
    if (!cell || !cell->nextButton)
      return cell;
    cell->setBackgroundColor(platform::graphics::Color::clear());
    auto& button = *cell->nextButton;
    button.setTag(nextButtonTag);
    onButtonTap(button, weakOf(*this),
                &PremiumReportMandatoryFieldViewController::nextButtonClicked, "nextButtonClicked");
    const bool enabled = canGoOn();
    button.setEnabled(enabled);
    button.setAlpha(enabled ? 1.0 : 0.5);
    if (viewType == AddQuestionViewType::addQuestion)
      button.setTitle(localized("questionnaire_next_select_report_period"),
                      platform::ui::ControlState::normal);
    return cell;
  }
  return nullptr;
}

double PremiumReportMandatoryFieldViewController::heightForFooterInSection(platform::ui::TableView&,
                                                                           int section) {
  switch (section) {
    case gender:
      return genderCellHeight != 0 ? kSectionGap : defaultTableHeaderFooterHeight;
    case dateOfBirth:
      return dobCellHeight != 0 ? kSectionGap : defaultTableHeaderFooterHeight;
    case height:
      return heightCellHeight != 0 ? kSectionGap : defaultTableHeaderFooterHeight;
    case weight:
      return weightCellHeight != 0 ? kSectionGap : defaultTableHeaderFooterHeight;
    case ethnicity:
      return isEmeaCountry() ? defaultTableHeaderFooterHeight : kSectionGap;
    case otherConditions:
    case end:
      return customOthersViewFooterHeight;
    default:
      return kSectionGap;
  }
}

}  // namespace vantaline

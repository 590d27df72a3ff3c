/*
 * Runs the goals screen, where a user enters goals for blood pressure, steps, sleep and weight,
 * either during device set-up or when editing later. Each appearance styles the views, fills the
 * fields from the stored goals and then decides which inputs are shown, in that order, because
 * later steps read the unit that earlier ones settle. Typing and the sleep wheels write into
 * goalViewModel, which also decides whether the bar button is enabled, while dataModel holds the
 * weight in kilograms for unit switches. Saving validates, stores through storeGoals and leaves
 * the outcome in saveFailed_, which the callers check before they close the screen or go on to
 * pairing.
 */
#include "account/GoalsViewController.h"

#include <charconv>
#include <cmath>

#include "account/GoalFormValues.h"
#include "analytics/WQAnalytics.h"
#include "base/units/Util.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "network/WebService.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/SynchronizationManager.h"
#include "sync/SynchronizationOperation.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DecimalSeparator.h"
#include "ui/DefaultTextField.h"
#include "ui/DisplayFormat.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/ActivityDataManager.h"

namespace vantaline {

namespace goalsscreen {

constexpr const char* kScreen = "SET_GOALS";
// One more than the largest sleep goal the wheels can show, 23 h 59 min or 1439 minutes.
// storeGoals uses it to recognise a stored goal that the wheels cannot represent.
constexpr int64_t kMinutesPerDay = 24 * 60;

// The screen name can be overridden because the weight unit events are reported under another
// screen's name than the rest.
void gsTrack(const std::string& action, const char* screen = kScreen) {
  WQAnalytics::shared().trackAction(action, screen, {});
}

// The shortest text of the number, with the locale's decimal comma where it has one.
std::string gsLocaleNumber(double value) {
  // Examples: 70.0 gives "70", 70.5 gives "70.5", or "70,5" where the decimal separator is a
  // comma. The size test makes sure that something is left in front of a removed ".0".
  std::string text = shortestDecimalText(value);
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
    text.erase(text.size() - 2);
  if (currentDecimalSeparator().find(',') != std::string::npos)
    for (char& c : text)
      if (c == '.')
        c = ',';
  return text;
}

// Reads the leading number and ignores what follows it. A text that does not start with a number,
// the empty one included, gives 0 and no error.
double gsPlainNumber(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

// A model that matches here has its weight input hidden during set-up, and its bar button starts
// out enabled. The group is compared as text, so it has to match exactly.
bool gsIsWatchModel(const PairDeviceModel& model) {
  const std::string& group = model.deviceGroupIncludedGroupIDKey;
  return group == "336" || group == "592" || group == "80";
}

void gsApplyPlaceholder(const std::string& placeholder,
                        const std::shared_ptr<platform::ui::TextField>& field) {
  if (!field)
    return;
  field->setFont(fontNamed("Lato-Regular", 15));
  field->textColor = colorFromHexString("#0A1F44", 1);
  field->attributedPlaceholder = platform::graphics::AttributedString(
      placeholder, {fontNamed("Lato-Light", 15), colorFromHexString("#0A1F44", 1)});
}

std::string gsCapitalisedLower(std::string text) {
  // Works byte by byte. The cast to unsigned char is needed because passing a negative char to
  // tolower or toupper is undefined behaviour, and the bytes of non-ASCII UTF-8 letters are
  // negative where char is signed.
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!text.empty())
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace goalsscreen

using namespace goalsscreen;

// Declares the members and handlers by name for the storyboard to connect, so a name changed here
// has to change there as well, including the colon at the end of the action names. Nothing that
// needs shared_from_this can be done at this point, since no shared_ptr owns the screen yet;
// viewDidLoad does that wiring.
GoalsViewController::GoalsViewController() {
  declareOutlet("goalDescriptionOuterView", goalDescriptionOuterView);
  declareOutlet("descriptionLabel", descriptionLabel);
  declareOutlet("bloodPressureLabel", bloodPressureLabel);
  declareOutlet("systolicTextField", systolicTextField);
  declareOutlet("diastolicTextField", diastolicTextField);
  declareOutlet("stepsLabel", stepsLabel);
  declareOutlet("stepsTextField", stepsTextField);
  declareOutlet("sleepLabel", sleepLabel);
  declareOutlet("sleepHoursTextField", sleepHoursTextField);
  declareOutlet("sleepMinutesTextField", sleepMinutesTextField);
  declareOutlet("sleepPickerView", sleepPickerView);
  declareOutlet("sleepPickerOuterView", sleepPickerOuterView);
  declareOutlet("weightLabel", weightLabel);
  declareOutlet("weightTextField", weightTextField);
  declareOutlet("weightPrimaryStack", weightPrimaryStack);
  declareOutlet("weightSecondaryStack", weightSecondaryStack);
  declareOutlet("weightSecondaryTextField", weightSecondaryTextField);
  declareOutlet("stepsErrorView", stepsErrorView);
  declareOutlet("weightErrorView", weightErrorView);
  declareOutlet("bloodpressureErrorView", bloodpressureErrorView);
  declareOutlet("deviceSetupButton", deviceSetupButton);
  declareOutlet("stepsInputView", stepsInputView);
  declareOutlet("sleepInputView", sleepInputView);
  declareOutlet("weightInputView", weightInputView);
  declareOutlet("bloodpressureInputView", bloodpressureInputView);
  declareOutlet("weightSegmentedControl", weightSegmentedControl);
  declareOutlet("bloodPressureToolTipButton", bloodPressureToolTipButton);
  declareOutlet("skipButton", skipButton);
  declareOutlet("scrollView", scrollView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareAction("saveGoalsButtonPressed:", [this](platform::Object*) { saveGoalsButtonPressed(); });
  declareAction("weightUnitValueChanged:", [this](platform::Object*) { weightUnitValueChanged(); });
  declareAction("bpToolTipAction:", [this](platform::Object*) { bpToolTipAction(); });
  declareAction("buttonAction:", [this](platform::Object*) { buttonAction(); });
}

// Builds the rows of one sleep wheel. A count of 24 gives the values 0 to 23, each with maxValue
// 23. A row's value equals its index, and count has to be at least 1 because populateFields takes
// the front row as the default.
std::vector<MetricItem> GoalsViewController::makeMetricItems(int count, const std::string& unit) {
  std::vector<MetricItem> items;
  for (int n = 0; n < count; ++n) {
    MetricItem item;
    item.display = std::to_string(n) + " " + unit;
    item.value = n;
    item.minValue = 0;
    item.maxValue = count - 1;
    items.push_back(item);
  }
  return items;
}

// Does the wiring that is needed once: delegates, change handlers, the picker's source and the tap
// that closes the inputs. dataModel is filled from the profile only here, whereas the fields are
// filled again at every appearance.
void GoalsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  dataModel.populate(UserProfile::fetch(UserProfileManager::currentUserEmail()));
  navigationItem().title = (localized("goals_your_goals_title"));
  if (auto navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  auto me = std::static_pointer_cast<GoalsViewController>(shared_from_this());
  // The handlers are kept by the fields and the view, which the screen itself holds. A weak
  // pointer avoids an ownership cycle that would keep the screen alive after it is closed.
  std::weak_ptr<GoalsViewController> weak = me;
  auto delegate = std::static_pointer_cast<platform::ui::TextFieldDelegate>(me);
  for (const auto& field : std::vector<std::shared_ptr<platform::ui::TextField>>{
           systolicTextField, diastolicTextField, stepsTextField, sleepHoursTextField,
           sleepMinutesTextField, weightTextField, weightSecondaryTextField})
    if (field)
      field->setDelegate(delegate);
  // The two sleep fields are left out because their text comes from the wheels and is never typed.
  for (const auto& field : std::vector<std::shared_ptr<platform::ui::TextField>>{
           stepsTextField, weightTextField, weightSecondaryTextField, systolicTextField,
           diastolicTextField})
    if (field)
      field->addTarget(platform::ui::ControlEvent::editingChanged,
                       [weak](platform::ui::Control& sender) {
                         auto screen = weak.lock();
                         auto* changed = dynamic_cast<platform::ui::TextField*>(&sender);
                         if (screen && changed)
                           screen->textFieldDidChange(*changed);
                       });
  if (sleepPickerView) {
    sleepPickerView->setDataSource(
        std::static_pointer_cast<platform::ui::PickerViewDataSource>(me));
    sleepPickerView->setDelegate(std::static_pointer_cast<platform::ui::PickerViewDelegate>(me));
  }
  if (view())
    view()->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](platform::ui::GestureRecognizer&) {
          auto screen = weak.lock();
          if (!screen)
            return;
          // A tap outside the inputs closes the keyboard and the sleep wheels alike.
          screen->view()->endEditing(true);
          if (screen->sleepPickerOuterView && !screen->sleepPickerOuterView->isHidden())
            screen->setSleepPickerShown(false);
        }));
}

// The order matters. configureViews sets the general styling, populateFields then settles the
// weight unit and overwrites the hints with it, and configureInputVisibility reads that unit to
// select the toggle's segment.
void GoalsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  configureViews();
  populateFields();
  configureInputVisibility();
  configureNavigationBarAppearance();
  // The bar items are set only now: a navigation opened with this screen as its root has drawn
  // its bar already and shows them once told.
  if (auto* navigation = navigationController())
    navigation->updateNavigationBar();
}

void GoalsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto& screen = platform::ui::Screen::main();
  const double width = screen.bounds().size.width;
  const bool pad = screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
  // On a tablet the inputs take the middle 67 % of the width: at 1000 points each side gets (1000
  // - 670) * 0.5 = 165. A phone has a fixed margin of 16.
  for (auto& constraint : spaceConstraints)
    if (constraint)
      constraint->setConstant(pad ? (width - 0.67 * width) * 0.5 : 16);
  // The inputs scroll: the scrolled view is as wide as the screen and ends 16 points under the
  // inputs' stack (its constraints are to the scrolled view, which moves with the offset).
  if (scrollView && !scrollView->subviews().empty()) {
    // The width is set first and the layout forced, so that the children's frames are already
    // those for the new width when their lowest edge is measured. With a lowest edge at 600 the
    // scrolled view and the content become 616 high.
    const auto& scrolled = scrollView->subviews().front();
    scrolled->setFrame(
        platform::ui::Rect(0, 0, scrollView->bounds().width(), scrolled->frame().height()));
    scrolled->layoutIfNeeded();
    double bottom = 0;
    for (const auto& child : scrolled->subviews())
      bottom = std::max(bottom, child->frame().maxY());
    scrolled->setFrame(platform::ui::Rect(0, 0, scrollView->bounds().width(), bottom + 16));
    scrollView->setContentSize(scrolled->frame().size);
  }
}

// Decides both whether the blood pressure input is shown and whether validateAllGoals checks it,
// so a hidden input cannot block saving. For category 1 the answer is no before the region
// settings are looked at.
bool GoalsViewController::isBloodPressureGoalEnabled() const {
  if (selectedDeviceModel && selectedDeviceModel->category == 1)
    return false;
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings || !settings->appDisplayConfiguration) {
    // Asking has a side effect here: without a region configuration a logged-in user is logged
    // out. As configureViews asks at every appearance, merely opening the screen can trigger it.
    WebService::forceLogoutIfLoggedIn();
    return false;
  }
  return settings->appDisplayConfiguration->bloodPressureGoalsEnabled;
}

// --- Set-up

void GoalsViewController::configureViews() {
  // This title is only the default; the add case and, usually, the pair case replace it below.
  navigationItem().title = (localized("goals_title"));
  goalform::styleLabel(descriptionLabel, localized("goals_screen_desc"), "Lato-Regular", 15);
  if (goalDescriptionOuterView)
    goalDescriptionOuterView->setHidden(false);
  std::weak_ptr<GoalsViewController> weak =
      std::static_pointer_cast<GoalsViewController>(shared_from_this());
  // One handler serves the Save button and the Cancel button of the pair case. What it does is
  // decided in buttonAction from viewType at the time of the tap, not when the button is made.
  auto onSave = [weak] {
    if (auto screen = weak.lock())
      screen->buttonAction();
  };
  auto saveButton = [&] {
    return barButtonItem(localized("def_save"), fontNamed("Lato-Bold", 15),
                         colorFromHexString("#0168B5", 1), onSave);
  };
  std::shared_ptr<platform::ui::BarButtonItem> right;
  switch (viewType) {
    case ViewType::add:
      navigationItem().title = (localized("goals_your_goals_title"));
      setBackButton(colorFromHexString("#7D94AB", 1));
      navigationItem().setRightBarButtonItem(nullptr);
      break;
    case ViewType::pair:
      // With exactly one configured device the pair case sets no bar items and keeps the default
      // title.
      if (ConnectedDeviceManager::shared().deviceConfigList().size() != 1) {
        navigationItem().title = (localized("goals_your_goals_title"));
        setBackButton(colorFromHexString("#7D94AB", 1));
        // Passing onSave to a Cancel button is deliberate in effect: for the pair type
        // buttonAction only ends editing and dismisses the screen, and stores nothing.
        right = barButtonItem(localized("def_cancel"), WQFonts::latoRegular15(),
                              colorFromHexString("#0A1F44", 1), onSave);
      }
      break;
    case ViewType::edit: {
      if (goalDescriptionOuterView)
        goalDescriptionOuterView->setHidden(true);
      // Cancel needs its own handler here, because in the edit case buttonAction would save.
      auto cancel = barButtonItem(localized("def_cancel"), WQFonts::latoRegular15(),
                                  colorFromHexString("#0A1F44", 1), [weak] {
                                    if (auto screen = weak.lock())
                                      screen->cancelAction();
                                  });
      navigationItem().setLeftBarButtonItem(cancel);
      right = saveButton();
      break;
    }
    case ViewType::profile:
      if (goalDescriptionOuterView)
        goalDescriptionOuterView->setHidden(true);
      setBackButton(colorFromHexString("#7D94AB", 1));
      right = saveButton();
      break;
  }
  if (right) {
    // In the edit and profile cases setUp is false, so Save starts disabled and is enabled by
    // applyChangeRule once goalViewModel reports changes. The add case has no right button and
    // never gets here.
    const bool setUp = viewType == ViewType::add || viewType == ViewType::pair;
    right->isEnabled = setUp && selectedDeviceModel &&
                       (selectedDeviceModel->category == 0 || selectedDeviceModel->category == 1 ||
                        gsIsWatchModel(*selectedDeviceModel));
    navigationItem().setRightBarButtonItem(right);
  }

  goalform::styleLabel(bloodPressureLabel, labelText(localized("def_blood_pressure")), "Lato-Bold",
                       15);
  goalform::styleLabel(stepsLabel, localized("goals_daily_steps"), "Lato-Bold", 15);
  goalform::styleLabel(sleepLabel, localized("goals_sleep"), "Lato-Bold", 15);
  goalform::styleLabel(weightLabel, labelText(localized("def_weight")), "Lato-Bold", 15);
  using platform::ui::KeyboardType;
  using platform::ui::ReturnKeyType;
  // Each blood-pressure field says which of the pair it takes.
  gsApplyPlaceholder(localized("def_systolic"), systolicTextField);
  gsApplyPlaceholder(localized("def_diastolic"), diastolicTextField);
  for (const auto& field : {systolicTextField, diastolicTextField})
    if (field) {
      field->keyboardType = KeyboardType::numberPad;
      field->returnKeyType = ReturnKeyType::next;
    }
  gsApplyPlaceholder(localized("def_daily_steps"), stepsTextField);
  if (stepsTextField) {
    stepsTextField->keyboardType = KeyboardType::numberPad;
    stepsTextField->returnKeyType = ReturnKeyType::next;
  }
  gsApplyPlaceholder(gsCapitalisedLower(localized("def_hours")), sleepHoursTextField);
  gsApplyPlaceholder(gsCapitalisedLower(localized("def_min")), sleepMinutesTextField);
  // These hints use the unit known so far. populateFields writes them again once it has read the
  // profile's unit.
  for (const auto& field : {weightTextField, weightSecondaryTextField})
    if (field) {
      gsApplyPlaceholder(goalViewModel.weightUnit.first, field);
      field->keyboardType = KeyboardType::decimalPad;
      field->returnKeyType = ReturnKeyType::done;
    }
  if (deviceSetupButton) {
    const bool setUp = viewType == ViewType::add || viewType == ViewType::pair;
    deviceSetupButton->setHidden(!setUp);
    if (setUp) {
      deviceSetupButton->setTitle("  " + localized("goals_next_device_setup") + "  ");
      deviceSetupButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
      deviceSetupButton->setTitleColor(platform::graphics::Color::whiteColor());
      deviceSetupButton->setTitleColor(platform::graphics::Color::white(1, 0.5),
                                       platform::ui::ControlState::disabled);
      deviceSetupButton->setBackgroundColor(colorFromHexString("#009E6A", 1));
      deviceSetupButton->layer()->cornerRadius = 4;
    }
  }
  if (skipButton) {
    // Skipping is offered in the add case only.
    skipButton->setHidden(viewType != ViewType::add);
    skipButton->setTitle(localized("def_skip"));
    skipButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
    skipButton->setTitleColor(colorFromHexString("#0168B5", 1));
  }
  if (bloodPressureToolTipButton)
    bloodPressureToolTipButton->accessibilityLabel = localized("help_screen_title");
  if (bloodpressureInputView)
    bloodpressureInputView->setHidden(!isBloodPressureGoalEnabled());
}

// Fills the wheels, the weight unit and the fields from the stored profile and goals. The unit has
// to be settled before any weight is written, since it decides the conversion, the keyboard and
// the hint. It runs at every appearance, and rebuilding the wheels puts both selections back to 0
// before the stored goal is looked up.
void GoalsViewController::populateFields() {
  hours = makeMetricItems(24, localized("def_hrs"));
  minutes = makeMetricItems(60, localized("def_min"));
  selectedHour = hours.front();
  selectedMinute = minutes.front();
  if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail())) {
    if (weightSecondaryStack)
      weightSecondaryStack->setHidden(true);
    // Without a unit of its own the profile takes the one the form's unit toggle shows (the
    // details just entered, else the screen's own), so that the hint and the toggle agree.
    std::string unit = profile->weightUnit();
    auto known = [](const std::string& u) { return u == "kg" || u == "lbs" || u == "st"; };
    // Example: a profile without a unit, with "kg" in dataModel, gives "kg". If dataModel holds no
    // known unit either, the one goalViewModel already has is tried.
    if (!known(unit))
      unit = known(dataModel.weightUnitValue) ? dataModel.weightUnitValue
                                              : goalViewModel.weightUnitValue;
    if (known(unit)) {
      goalViewModel.weightUnitValue = unit;
      goalViewModel.weightUnit =
          unit == "kg"   ? std::pair{GoalsViewModel::kilogramLabel(), UnitType::kilogram}
          : unit == "st" ? std::pair{GoalsViewModel::stoneLabel(), UnitType::stones}
                         : std::pair{GoalsViewModel::poundLabel(), UnitType::pound};
      if (unit == "st" && weightSecondaryStack)
        weightSecondaryStack->setHidden(false);
    } else {
      // No source named a known unit, so only the label and the unit type fall back to pounds;
      // weightUnitValue stays as it was.
      goalViewModel.weightUnit = {GoalsViewModel::poundLabel(), UnitType::pound};
    }
    goalViewModel.convertWeightToDisplayUnit();
  }
  const auto& stored = goalViewModel.userGoals;
  if (stored) {
    // The goal is kept in minutes: 450 splits into 7 h and 30 min. A goal of 1500 gives 25 h and 0
    // min, so the text shows 25 while no hour row matches and the hour wheel stays at 0.
    const int64_t sleep = stored->sleepGoal();
    const int64_t h = sleep / 60;
    const int64_t m = sleep % 60;
    // A sleep goal outside the wheels keeps its text; the rows stay at 0:00 and the goal is
    // written back unless a row is picked.
    if (sleepHoursTextField)
      sleepHoursTextField->setText(std::to_string(h) + " " + localized("def_hrs"));
    if (sleepMinutesTextField)
      sleepMinutesTextField->setText(std::to_string(m) + " " + localized("def_min"));
    for (const auto& row : hours)
      if (row.value == h)
        selectedHour = row;
    for (const auto& row : minutes)
      if (row.value == m)
        selectedMinute = row;
    selectSleepPickerRows();
    // A stored step count below 1 means no goal: the field stays empty and shows its hint, and
    // stepsValue is not touched.
    if (stored->steps() >= 1 && stepsTextField) {
      stepsTextField->setText(std::to_string(stored->steps()));
      goalViewModel.stepsValue = stored->steps();
    }
  }
  if (stepsTextField)
    stepsTextField->setPlaceholder(localized("def_daily_steps"));
  if (stored && stored->systolic() > 0 && systolicTextField)
    systolicTextField->setText(std::to_string(stored->systolic()));
  if (stored && stored->diastolic() > 0 && diastolicTextField)
    diastolicTextField->setText(std::to_string(stored->diastolic()));
  // Called before the texts are written so that the unit suffixes are in place; the spoken values,
  // which include the number, are set again below together with each text.
  updateWeightFieldUnits();
  const double w = stored ? stored->weight() : 0;
  // A weight of 0, or no stored goals at all, leaves the weight fields as they are.
  if (w > 0) {
    const float kilograms = static_cast<float>(w);
    switch (goalViewModel.weightUnit.second) {
      case UnitType::stones: {
        if (weightSecondaryStack)
          weightSecondaryStack->setHidden(false);
        // The third argument picks the part of the result: 1 asks for the stones, 0 for the pounds
        // left over. For example, 80 kg is 176.4 lb, which is 12 stones (168 lb) and 8.4 lb.
        auto stones = decimalFormatted(goalform::plainText(PersonalDetailsViewModel::roundedTo(
            Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 1, kilograms), 1)));
        auto pounds = decimalFormatted(goalform::plainText(PersonalDetailsViewModel::roundedTo(
            Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 0, kilograms), 1)));
        if (weightTextField && stones) {
          weightTextField->setText(*stones);
          weightTextField->accessibilityValue = *stones + " " + GoalsViewModel::stoneLabel();
        }
        if (weightSecondaryTextField && pounds) {
          weightSecondaryTextField->setText(*pounds);
          weightSecondaryTextField->accessibilityValue =
              *pounds + " " + GoalsViewModel::poundLabel();
        }
        dataModel.weightValue = w;
        break;
      }
      case UnitType::pound: {
        // dataModel takes the stored kilograms unrounded although the field shows rounded pounds,
        // 154.3 for 70 kg. Later unit switches start from this value and so do not add up the
        // rounding.
        dataModel.weightValue = w;
        const std::string text = gsLocaleNumber(
            PersonalDetailsViewModel::roundedTo(goalform::kilogramsToPounds(kilograms), 1));
        if (weightTextField) {
          weightTextField->setText(text);
          weightTextField->accessibilityValue = text + " " + GoalsViewModel::poundLabel();
        }
        break;
      }
      default: {
        const double rounded = PersonalDetailsViewModel::roundedTo(w, 2);
        const std::string text = gsLocaleNumber(rounded);
        if (weightTextField) {
          weightTextField->setText(text);
          weightTextField->accessibilityValue = text + " " + GoalsViewModel::kilogramLabel();
        }
        dataModel.weightValue = rounded;
      }
    }
  }
  if (weightTextField) {
    // The first field holds whole stones here and needs no decimal key. The pounds field keeps its
    // decimal keyboard.
    if (goalViewModel.weightUnit.second == UnitType::stones)
      weightTextField->keyboardType = platform::ui::KeyboardType::numberPad;
    weightTextField->setPlaceholder(goalViewModel.weightUnit.first);
  }
  // The fields were styled before the profile's unit was known: their hints are written again in
  // that unit (the second field holds the pounds beside whole stones).
  gsApplyPlaceholder(goalViewModel.weightUnit.first, weightTextField);
  gsApplyPlaceholder(GoalsViewModel::poundLabel(), weightSecondaryTextField);
  // Has to come last, after every weight text is written: storeGoals compares against this
  // snapshot to tell whether the user changed the weight.
  shownWeightTexts_ = weightTexts();
}

std::pair<std::string, std::string> GoalsViewController::weightTexts() const {
  return {weightTextField ? weightTextField->text() : "",
          weightSecondaryTextField ? weightSecondaryTextField->text() : ""};
}

// Narrows the inputs to what fits the region and the device being set up. The region decides on
// sleep first, and the device category can then hide it again. Blood pressure is handled in
// configureViews.
void GoalsViewController::configureInputVisibility() {
  if (weightSegmentedControl)
    weightSegmentedControl->setHidden(true);
  if (sleepInputView)
    sleepInputView->setHidden(!RegionSettingsManager::shared().isKorvaneWatchSupported());
  const bool setUp = viewType == ViewType::add || viewType == ViewType::pair;
  const auto& model = selectedDeviceModel;
  // During set-up of category 0 or 1 steps and sleep are hidden, and the unit toggle takes their
  // place as the only way on this screen to choose the weight unit.
  if (model && setUp && (model->category == 0 || model->category == 1)) {
    if (stepsInputView)
      stepsInputView->setHidden(true);
    if (sleepInputView)
      sleepInputView->setHidden(true);
    if (weightSegmentedControl) {
      weightSegmentedControl->setHidden(false);
      weightSegmentedControl->setOptions(goalform::weightUnitOptions());
      weightSegmentedControl->updateView();
    }
  }
  if (model && setUp && gsIsWatchModel(*model) && weightInputView)
    weightInputView->setHidden(true);
  // A shown unit toggle selects the unit the weight is shown in (the field's hint reads it).
  if (model && weightSegmentedControl && !weightSegmentedControl->isHidden()) {
    const std::string& unit = goalViewModel.weightUnitValue;
    // The toggle's segments count from 1 in the order of weightUnitOptions: 1 pounds, 2 kilograms,
    // 3 stones. An unknown unit leaves the selection alone.
    if (unit == "kg" || unit == "lbs" || unit == "st")
      weightSegmentedControl->setSelectedIndex(unit == "kg" ? 2 : unit == "lbs" ? 1 : 3);
    weightSegmentedControl->updateView();
  }
  if (viewType == ViewType::profile && stepsInputView) {
    // The steps input is only ever revealed here, when there is activity data; without any its
    // visibility is left as it is.
    auto activities = ActivityDataManager::shared().allActivities(true);
    if (activities && !activities->empty())
      stepsInputView->setHidden(false);
  }
}

void GoalsViewController::updateWeightFieldUnits() {
  // The suffix is kept apart from the field's text, so the text stays a plain number that can be
  // parsed. The spoken value joins the two, for example "70" and the unit's label.
  auto suffix = [](const std::shared_ptr<SuffixTextField>& field, const std::string& label) {
    if (!field)
      return;
    field->suffix = label;
    field->accessibilityValue = field->text() + " " + label;
    field->setNeedsDisplay();
  };
  const UnitType unit = goalViewModel.weightUnit.second;
  if (unit == UnitType::stones) {
    suffix(weightTextField, GoalsViewModel::stoneLabel());
    suffix(weightSecondaryTextField, GoalsViewModel::poundLabel());
  } else {
    suffix(weightTextField,
           unit == UnitType::pound ? GoalsViewModel::poundLabel() : localized("def_kg"));
  }
  // The second weight field exists for the pounds beside whole stones, so it is visible in that
  // unit alone.
  if (weightSecondaryStack)
    weightSecondaryStack->setHidden(unit != UnitType::stones);
}

// --- Sleep picker

int GoalsViewController::numberOfRowsInComponent(platform::ui::PickerView&, int component) {
  return static_cast<int>(component == 0 ? hours.size() : minutes.size());
}

std::string GoalsViewController::titleForRow(platform::ui::PickerView&, int row, int component) {
  const auto& list = component == 0 ? hours : minutes;
  // A row outside the list gives an empty title instead of reading past the end.
  return row >= 0 && row < static_cast<int>(list.size()) ? list[row].display : "";
}

void GoalsViewController::didSelectRow(platform::ui::PickerView&, int row, int component) {
  auto& list = component == 0 ? hours : minutes;
  if (row < 0 || row >= static_cast<int>(list.size()))
    return;
  // From now on storeGoals takes the sleep goal from the wheels, even if the stored one was
  // outside their range.
  picked_ = true;
  if (component == 0) {
    selectedHour = list[row];
    if (sleepHoursTextField)
      sleepHoursTextField->setText(list[row].display);
  } else {
    selectedMinute = list[row];
    if (sleepMinutesTextField)
      sleepMinutesTextField->setText(list[row].display);
  }
  // Both wheels count, not just the one that was turned: 7 h and 30 min give 7 * 60 + 30 = 450.
  // The sum has to reach goalViewModel before applyChangeRule asks it for changes.
  goalViewModel.sleepValue =
      (selectedHour ? selectedHour->value : 0) * 60 + (selectedMinute ? selectedMinute->value : 0);
  applyChangeRule();
}

// Turns the wheels to the current selection, hours in component 0 and minutes in component 1. An
// empty selection leaves its wheel where it is.
void GoalsViewController::selectSleepPickerRows() {
  if (!sleepPickerView)
    return;
  for (size_t i = 0; selectedHour && i < hours.size(); ++i)
    if (hours[i].value == selectedHour->value)
      sleepPickerView->selectRow(static_cast<int>(i), 0, true);
  for (size_t i = 0; selectedMinute && i < minutes.size(); ++i)
    if (minutes[i].value == selectedMinute->value)
      sleepPickerView->selectRow(static_cast<int>(i), 1, true);
}

void GoalsViewController::toggleSleepPicker() {
  gsTrack("YOUR_GOAL_SLEEP_PICKER_ACTION");
  // Closes the keyboard first, so that it and the wheels are not open together.
  view()->endEditing(true);
  if (sleepPickerOuterView)
    setSleepPickerShown(sleepPickerOuterView->isHidden());
}

void GoalsViewController::setSleepPickerShown(bool shown) {
  // Nothing happens if the wheels are already in the wanted state. Callers can therefore ask
  // freely, as textFieldDidBeginEditing does, without causing a new layout each time.
  if (!sleepPickerOuterView || sleepPickerOuterView->isHidden() == !shown)
    return;
  sleepPickerOuterView->setHidden(!shown);
  // The stacks around the wheels take their height again, and the scrolled height follows.
  if (sleepInputView)
    sleepInputView->invalidateIntrinsicContentSize();
  if (view())
    view()->setNeedsLayout();
}

// Enables the right bar button when goalViewModel has changes. It has to run after every write to
// that model, which is why the typing and wheel handlers end with it.
void GoalsViewController::applyChangeRule() {
  auto right = navigationItem().rightBarButtonItem();
  if (!right)
    return;
  const bool before = right->isEnabled;
  right->isEnabled = goalViewModel.hasChanges();
  const bool setUp = viewType == ViewType::add || viewType == ViewType::pair;
  // Set-up of category 0 keeps the button enabled whether or not anything was changed.
  if (selectedDeviceModel && selectedDeviceModel->category == 0 && setUp)
    right->isEnabled = true;
  // The bar is redrawn only when the state flipped and this screen is on top, so typing does not
  // redraw it at each key and a covered screen does not touch another screen's bar.
  if (right->isEnabled != before)
    if (auto navigation = navigationController();
        navigation && navigation->topViewController().get() == this)
      navigation->updateNavigationBar();
}

// --- Typing

bool GoalsViewController::isStonesProfile() const {
  // The profile is fetched at each call, so a unit saved in the meantime counts. No profile means
  // no stones.
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  return profile && profile->weightUnit() == "st";
}

// Joins the two fields into one weight: 11 st and 4 lb are 11 * 14 + 4 = 158 lb, about 71.67 kg. A
// field that is not connected counts as 0.
double GoalsViewController::kilogramsOfFields() const {
  const double stones = weightTextField ? decimalDoubleValue(weightTextField->text()) : 0;
  const double pounds =
      weightSecondaryTextField ? decimalDoubleValue(weightSecondaryTextField->text()) : 0;
  return goalform::poundsToKilograms(Util::conversionStLbs(static_cast<float>(stones)) +
                                     static_cast<float>(pounds));
}

bool GoalsViewController::textFieldShouldBeginEditing(platform::ui::TextField& field) {
  // The sleep fields act as buttons for the wheels. Returning false keeps them from getting a
  // cursor and the keyboard.
  if (&field == sleepHoursTextField.get() || &field == sleepMinutesTextField.get()) {
    toggleSleepPicker();
    return false;
  }
  return true;
}

void GoalsViewController::textFieldDidBeginEditing(platform::ui::TextField& field) {
  if (&field == stepsTextField.get()) {
    if (stepsErrorView)
      stepsErrorView->setHidden(true);
    setSleepPickerShown(false);
  } else if (&field == weightTextField.get()) {
    if (weightErrorView)
      weightErrorView->setHidden(true);
    setSleepPickerShown(false);
    // Drops everything from the first space on, so "70 kg" becomes "70" and typing continues on
    // the number alone.
    const std::string text = field.text();
    if (text.find(' ') != std::string::npos)
      field.setText(text.substr(0, text.find(' ')));
  } else if ((&field == systolicTextField.get() || &field == diastolicTextField.get()) &&
             bloodpressureErrorView) {
    bloodpressureErrorView->setHidden(true);
  }
}

bool GoalsViewController::textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                                            platform::ui::TextRange range,
                                                            const std::string& replacement) {
  // Any edit takes away the error shown for that group of fields, even an edit that is refused
  // further down.
  if (&field == stepsTextField.get() && stepsErrorView)
    stepsErrorView->setHidden(true);
  else if ((&field == weightTextField.get() || &field == weightSecondaryTextField.get()) &&
           weightErrorView)
    weightErrorView->setHidden(true);
  else if ((&field == systolicTextField.get() || &field == diastolicTextField.get()) &&
           bloodpressureErrorView)
    bloodpressureErrorView->setHidden(true);
  if (replacement.empty())
    return true;
  const std::string& text = field.text();
  // The first comparison protects the subtraction in the second, which would wrap around for a
  // location past the end. Written this way, location plus length is never added and cannot
  // overflow.
  if (range.location > text.size() || range.length > text.size() - range.location)
    return true;
  // The field still holds the old text here, so the result of the edit is built on a copy and that
  // copy is checked.
  std::string candidate = text;
  candidate.replace(range.location, range.length, replacement);
  const double value = decimalDoubleValue(candidate);
  if (&field == weightTextField.get() || &field == weightSecondaryTextField.get()) {
    const std::string& unit = dataModel.weightUnitValue;
    if (&field == weightTextField.get()) {
      // dataModel always gets kilograms, whatever unit is typed. In stones the pounds of the
      // second field are added before the conversion.
      if (unit == "st")
        dataModel.weightValue = goalform::poundsToKilograms(
            Util::conversionStLbs(static_cast<float>(value)) +
            static_cast<float>(
                weightSecondaryTextField ? gsPlainNumber(weightSecondaryTextField->text()) : 0));
      else if (unit == "kg")
        dataModel.weightValue = value;
      else
        dataModel.weightValue = goalform::poundsToKilograms(static_cast<float>(value));
      dataModel.weightTextFieldString = candidate;
    } else {
      dataModel.weightValue = goalform::poundsToKilograms(
          Util::conversionStLbs(static_cast<float>(gsPlainNumber(weightTextField->text()))) +
          static_cast<float>(value));
      dataModel.weightTextFieldString = shortestDecimalText(dataModel.weightValue);
    }
    updateWeightFieldUnits();
    // Kilograms may have two decimal places, pounds and stones one.
    const int places = goalViewModel.weightUnit.second == UnitType::kilogram ? 2 : 1;
    return PersonalDetailsViewModel::isValidNumber(candidate, places);
  }
  if (&field == stepsTextField.get()) {
    // At most five characters, so 99999 is the largest step count that can be typed.
    return platform::codePointCount(candidate) <= 5;
  }
  return true;
}

// Copies the typed value into goalViewModel. The weight goes in as shown, in pounds or kilograms,
// except for a stones profile, where both fields are joined into kilograms. dataModel, by
// contrast, gets its kilograms while the edit is being checked.
void GoalsViewController::textFieldDidChange(platform::ui::TextField& field) {
  if (&field == stepsTextField.get()) {
    goalViewModel.stepsValue = goalform::leadingInteger(field.text());
  } else if (&field == weightTextField.get()) {
    goalViewModel.weightValue = decimalDoubleValue(field.text());
    if (isStonesProfile())
      goalViewModel.weightValue = kilogramsOfFields();
  } else if (&field == weightSecondaryTextField.get()) {
    goalViewModel.weightValue = kilogramsOfFields();
  } else if (&field == systolicTextField.get()) {
    goalViewModel.systolicValue = goalform::leadingInteger(field.text());
  } else if (&field == diastolicTextField.get()) {
    goalViewModel.diastolicValue = goalform::leadingInteger(field.text());
  }
  applyChangeRule();
}

void GoalsViewController::textFieldDidEndEditing(platform::ui::TextField& field) {
  // In stones the first field alone is not the weight, so the total is built again from both
  // fields and stored in kilograms.
  if (&field == weightTextField.get() && goalViewModel.weightUnit.second == UnitType::stones) {
    goalViewModel.weightValue = goalform::poundsToKilograms(
        Util::conversionStLbs(static_cast<float>(decimalDoubleValue(field.text()))) +
        static_cast<float>(
            weightSecondaryTextField ? gsPlainNumber(weightSecondaryTextField->text()) : 0));
    applyChangeRule();
    return;
  }
  // These two hold a number with its unit, written by the wheels, and didSelectRow has already
  // passed the value on.
  if (&field == sleepHoursTextField.get() || &field == sleepMinutesTextField.get())
    return;
  textFieldDidChange(field);
}

// Return leads from systolic to diastolic to steps, then to the sleep wheels, which have no
// keyboard of their own. From the weight field it saves, with the add case going on to the next
// screen and the others closing this one.
bool GoalsViewController::textFieldShouldReturn(platform::ui::TextField& field) {
  if (&field == systolicTextField.get() && diastolicTextField) {
    diastolicTextField->becomeFirstResponder();
  } else if (&field == diastolicTextField.get() && stepsTextField) {
    stepsTextField->becomeFirstResponder();
  } else if (&field == stepsTextField.get()) {
    view()->endEditing(true);
    setSleepPickerShown(true);
  } else if (&field == weightTextField.get()) {
    view()->endEditing(true);
    if (viewType == ViewType::add)
      saveGoalsButtonPressed();
    else
      saveAndClose();
  }
  return true;
}

// --- Weight unit

void GoalsViewController::weightUnitValueChanged() {
  if (!weightSegmentedControl)
    return;
  const UnitType unit = goalViewModel.weightUnit.second;
  // The weight is checked in the unit it was typed in, before the switch, because the limits are
  // asked for per unit.
  auto message = GoalsViewModel::weightGoalErrorMessage(unit, goalViewModel.weightValue);
  const bool typed = weightTextField && !weightTextField->text().empty();
  if (message && typed) {
    showError(weightErrorView, *message);
    // The control already shows the new segment at this point. It is set back to the unit still in
    // use so that toggle and number keep agreeing.
    weightSegmentedControl->setSelectedIndex(unit == UnitType::stones  ? 3
                                             : unit == UnitType::pound ? 1
                                                                       : 2);
    weightSegmentedControl->updateView();
    return;
  }
  if (weightErrorView)
    weightErrorView->setHidden(true);
  // The order counts: typed was read above, and the text is cut to its number before
  // changeWeightUnit writes the converted one.
  goalform::keepNumberAndEdit(weightTextField);
  const int segment = static_cast<int>(weightSegmentedControl->selectedSegmentIndex);
  changeWeightUnit(segment, typed);
  if (weightSecondaryStack)
    weightSecondaryStack->setHidden(segment != 3);
  // For category 1 the new unit is saved in the profile straight away, without waiting for the
  // goals to be saved.
  if (selectedDeviceModel && selectedDeviceModel->category == 1) {
    view()->endEditing(true);
    UserProfileManager::saveUserProfile(dataModel.buildWeightUnitProfile());
  }
}

void GoalsViewController::changeWeightUnit(int segmentIndex, bool typed) {
  // Both models have to switch together: goalViewModel decides how the weight is shown and
  // checked, dataModel how typed text is turned into kilograms.
  const std::string label = goalViewModel.selectWeightUnit(segmentIndex);
  dataModel.selectWeightUnit(segmentIndex);
  if (weightTextField)
    weightTextField->attributedPlaceholder = platform::graphics::AttributedString(
        label, {fontNamed("Lato-Light", 15), colorFromHexString("#53627C", 1)});
  const double kilograms = dataModel.weightValue;
  // A typed weight is converted from the kilograms in dataModel and the choice is tracked. With 70
  // kg, choosing segment 1 shows 154.3.
  if (typed) {
    switch (segmentIndex) {
      case 3:
        gsTrack("PERSONAL_DETAILS_WEIGHT_ST_ACTION", "PERSONAL_DETAILS");
        showWeight(kilograms, UnitType::stones);
        break;
      case 1:
        gsTrack("PERSONAL_DETAILS_WEIGHT_LBS_ACTION", "PERSONAL_DETAILS");
        showWeight(goalform::kilogramsToPounds(static_cast<float>(kilograms)), UnitType::pound);
        break;
      case 2:
        gsTrack("PERSONAL_DETAILS_WEIGHT_KG_ACTION", "PERSONAL_DETAILS");
        showWeight(kilograms, UnitType::kilogram);
        break;
      default:
        break;
    }
    return;
  }
  // Without text and without a positive weight there is nothing to convert, so the fields stay
  // empty and only the unit and the hint change.
  if (goalViewModel.weightValue <= 0)
    return;
  if (segmentIndex == 3)
    showWeight(kilograms, UnitType::stones);
  else if (segmentIndex == 1)
    showWeight(goalform::kilogramsToPounds(static_cast<float>(goalViewModel.weightValue)),
               UnitType::pound);
  else
    showWeight(kilograms, UnitType::kilogram);
}

// Writes a weight into the fields and back into goalViewModel. The value has to be in pounds for
// pounds, but in kilograms for both kilograms and stones; the split into stones and pounds is done
// here. If the number cannot be formatted, fields and model stay unchanged.
void GoalsViewController::showWeight(double value, UnitType unit) {
  platform::NumberFormatter formatter;
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  formatter.setMaximumFractionDigits(unit == UnitType::pound ? 1 : 2);
  const std::string formatted = formatter.string(value);
  if (formatted.empty())
    return;
  if (unit == UnitType::stones) {
    const float kilograms = static_cast<float>(value);
    auto stones = decimalFormatted(goalform::plainText(
        Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 1, kilograms)));
    auto pounds = decimalFormatted(goalform::plainText(PersonalDetailsViewModel::roundedTo(
        Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 0, kilograms), 1)));
    if (weightTextField && stones)
      weightTextField->setText(*stones);
    if (weightSecondaryTextField && pounds)
      weightSecondaryTextField->setText(*pounds);
  } else if (weightTextField) {
    weightTextField->setText(formatted);
  }
  updateWeightFieldUnits();
  std::string plain = formatted;
  // The formatter may write a decimal comma, so "72,5" becomes "72.5" before it is parsed. For
  // stones the parsed number is the kilograms, not the stones shown in the field.
  for (char& c : plain)
    if (c == ',')
      c = '.';
  goalViewModel.weightValue = decimalDoubleValue(plain);
}

// --- Validation and storing

void GoalsViewController::showError(const std::shared_ptr<ErrorView>& view,
                                    const std::string& message) {
  goalform::showFieldError(view, message);
  // An error that appears or changes can alter the height of the inputs, and the new layout pass
  // measures the scrolled height again in viewDidLayoutSubviews.
  if (this->view())
    this->view()->setNeedsLayout();
}

// Checks the weight text and returns the message to show, or nothing if it is acceptable. Besides
// checking, it writes the parsed number to goalViewModel, and storeGoals later relies on that.
std::optional<std::string> GoalsViewController::weightErrorFromFields() {
  std::string text = weightTextField ? weightTextField->text() : "";
  if (isStonesProfile())
    text = shortestDecimalText(kilogramsOfFields());
  const UnitType unit = goalViewModel.weightUnit.second;
  auto number = optionalDecimalDoubleValue(text);
  // Text that is empty or not a number is judged as a weight of -1, so the caller gets the message
  // for the unit's range and the model keeps its last number.
  if (text.empty() || !number)
    return GoalsViewModel::weightGoalErrorMessage(unit, -1);
  goalViewModel.weightValue = *number;
  return GoalsViewModel::weightGoalErrorMessage(unit, *number);
}

bool GoalsViewController::validateAllGoals() {
  // Ending the editing first lets the field in use hand over its last text through
  // textFieldDidEndEditing before the values are checked.
  view()->endEditing(true);
  // Weight and steps are both checked before giving up, so both errors can be visible at once.
  // Nothing is stored unless every check passes.
  bool failed = false;
  if (weightTextField && !weightTextField->text().empty())
    if (auto message = weightErrorFromFields()) {
      showError(weightErrorView, *message);
      failed = true;
    }
  // An empty steps field is no goal to check, as for the weight: only a typed value is refused.
  if (stepsInputView && !stepsInputView->isHidden() && stepsTextField &&
      !stepsTextField->text().empty())
    if (auto message = GoalsViewModel::stepsErrorMessage(goalViewModel.stepsValue)) {
      showError(stepsErrorView, *message);
      failed = true;
    }
  if (isBloodPressureGoalEnabled()) {
    auto [valid, message] = goalViewModel.validateBloodPressure();
    if (!valid && message) {
      showError(bloodpressureErrorView, *message);
      return false;
    }
  }
  if (failed)
    return false;
  // A result of true says that the input was valid, not that it was saved; the caller has to look
  // at saveFailed_ as well.
  storeGoals();
  return true;
}

// The shorter check for category 0, whose set-up hides steps and sleep. A value in another field
// cannot stop the user here, and an empty weight passes.
bool GoalsViewController::validateWeightGoal() {
  view()->endEditing(true);
  if (weightTextField && !weightTextField->text().empty())
    if (auto message = weightErrorFromFields()) {
      showError(weightErrorView, *message);
      return false;
    }
  storeGoals();
  return true;
}

void GoalsViewController::storeGoals() {
  int64_t sleep =
      (selectedHour ? selectedHour->value : 0) * 60 + (selectedMinute ? selectedMinute->value : 0);
  // The goals are read afresh instead of using the ones loaded with the screen, so the copy below
  // starts from what is stored now.
  auto stored = UserGoals::current(UserProfileManager::currentUserEmail());
  // The fields show the stored weight rounded to their unit: left as shown, it is kept as stored
  // rather than read back from the rounded text.
  const double weight = stored && weightTexts() == shownWeightTexts_
                            ? stored->weight()
                            : goalViewModel.weightInKilograms();
  // A stored sleep goal the wheels cannot show is kept unless a row was picked.
  if (stored && !picked_ && (stored->sleepGoal() < 0 || stored->sleepGoal() >= kMinutesPerDay))
    sleep = stored->sleepGoal();
  // Working on a detached copy leaves the stored record untouched until saveUserGoals, and carries
  // over every value that is not set below.
  UserGoals goals = stored ? UserGoals(stored->detachedCopy()) : UserGoals();
  goals.setSteps(goalViewModel.stepsValue);
  goals.setSleepGoal(sleep);
  goals.setWeight(weight);
  // Blood pressure is written only if there is a value; otherwise the stored one stays.
  if (goalViewModel.systolicValue)
    goals.setSystolic(*goalViewModel.systolicValue);
  if (goalViewModel.diastolicValue)
    goals.setDiastolic(*goalViewModel.diastolicValue);
  // Overwritten at each attempt, so after a failure a later successful save clears the flag.
  saveFailed_ = !UserProfileManager::saveUserGoals(std::move(goals));
}

// --- Closing

void GoalsViewController::buttonAction() {
  view()->endEditing(true);
  switch (viewType) {
    case ViewType::edit:
    case ViewType::profile:
      saveAndClose();
      break;
    case ViewType::pair:
      // Closes without validating or storing.
      dismiss(true);
      break;
    case ViewType::add:
      showSkipPopup();
      break;
  }
}

void GoalsViewController::showSkipPopup() {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("goal_skip_message"), localized("def_continue"),
                   localized("def_cancel"), CustomAlertButtons::positiveAndDestructive);
  alert->delegate = alertDelegateOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// The user confirmed skipping: the flow goes on to the upload or the pairing screen with the
// fields neither checked nor stored.
void GoalsViewController::positiveButtonActionInView(CustomAlertView&) {
  continueAfterGoals();
}

void GoalsViewController::bpToolTipAction() {
  gsTrack("GOAL_TOOL_TIP_ACTION");
  const bool emea =
      UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
  auto alert = CustomInfoAlertView::create();
  alert->popupConfig.shouldAutorotate = true;
  // Only the message depends on the region; the title is the same everywhere.
  alert->configure(
      localized(emea ? "goals_target_bp_help_eu_message" : "goals_target_bp_help_message"),
      localized("goal_bp_title"));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void GoalsViewController::saveAndClose() {
  if (!validateAllGoals())
    return;
  // The input was valid but could not be stored. The screen stays open with the entries intact,
  // and neither the watch transfer nor the sync starts.
  if (saveFailed_) {
    showAlert(localized("def_something_went_wrong"));
    return;
  }
  gsTrack("GOAL_SAVE_ACTION");
  // Both the transfer and the sync come after the goals are stored, so that they can pick up the
  // new values.
  ConnectedDeviceManager::shared().startWatchTransferIfPaired();
  SynchronizationManager::shared().syncProfile();
  // The profile case was pushed onto the navigation, so it pops itself. In the other cases the
  // opener closes the screen; if the opener is gone, nothing closes it.
  if (viewType == ViewType::profile) {
    if (auto navigation = navigationController())
      navigation->popViewController(true);
    return;
  }
  if (auto opener = delegate.lock())
    opener->dismissGoalsViewController();
}

void GoalsViewController::cancelAction() {
  gsTrack("EDIT_GOAL_CANCEL_ACTION");
  view()->endEditing(true);
  if (auto opener = delegate.lock())
    opener->dismissGoalsViewController();
}

void GoalsViewController::saveGoalsButtonPressed() {
  gsTrack("GOAL_NEXT_ACTION");
  // Without a selected device the full check applies.
  const bool valid = selectedDeviceModel && selectedDeviceModel->category == 0
                         ? validateWeightGoal()
                         : validateAllGoals();
  if (!valid)
    return;
  if (saveFailed_) {
    showAlert(localized("def_something_went_wrong"));
    return;
  }
  continueAfterGoals();
}

void GoalsViewController::continueAfterGoals() {
  // A fully offline user has no upload to wait for and goes straight to pairing.
  if (UserProfileManager::isFullOfflineUser()) {
    openPairingIntro();
    return;
  }
  startLoadingIndicator();
  std::weak_ptr<GoalsViewController> weak =
      std::static_pointer_cast<GoalsViewController>(shared_from_this());
  // The answer can arrive after the screen was closed. The weak pointer then turns the callback
  // into a no-op.
  ProfileOperation::uploadProfile(nullptr, ProfileOperation::consentFlag(),
                                  [weak](const platform::Dictionary& response) {
                                    if (auto screen = weak.lock())
                                      screen->handleProfileUpload(response);
                                  });
}

void GoalsViewController::handleProfileUpload(const platform::Dictionary& response) {
  // The overlay comes off before the answer is judged, so no outcome leaves the screen blocked.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value success = response.get("success");
  // Only a real boolean true counts as success. A missing key or a value of another type is
  // handled as a failure.
  if (success.isBool() && success.boolValue()) {
    // These two flows do not continue to the pairing introduction from here; the opener is told
    // and takes over.
    if (pairingViewType == PairingViewType::migrateTDUser ||
        pairingViewType == PairingViewType::halvernAdd) {
      if (auto opener = delegate.lock())
        opener->goalDidSaved();
      return;
    }
    openPairingIntro();
    return;
  }
  if (auto message = localizedErrorMessage(response))
    showAlert(*message);
}

void GoalsViewController::openPairingIntro() {
  auto intro = platform::ui::Storyboard::named("Pairing")->instantiate<PairingIntroViewController>(
      "PairingIntroViewController");
  auto navigation = navigationController();
  if (!intro || !navigation)
    return;
  intro->selectedDeviceModel = selectedDeviceModel;
  // The halvern types are handed on as they are. Otherwise the type follows from this screen's
  // own: add stays add, and everything else becomes edit.
  if (pairingViewType == PairingViewType::halvernAdd ||
      pairingViewType == PairingViewType::halvernEdit)
    intro->viewType = pairingViewType;
  else
    intro->viewType = viewType == ViewType::add ? PairingViewType::add : PairingViewType::edit;
  navigation->pushViewController(intro, true);
}

// Ties the class to the name by which a storyboard asks for it, so it has to run before the goals
// screen is first created from one.
void registerGoalsScreen() {
  platform::ui::ClassRegistry::shared().registerClass<GoalsViewController>("GoalsViewController");
}

}  // namespace vantaline

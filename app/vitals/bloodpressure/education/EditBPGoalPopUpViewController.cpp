/*
 * Lets the user edit a systolic and a diastolic goal in a pop-up card and stores them. Each edit
 * is parsed into goalViewModel, and Save validates those numbers, not the field texts. A valid
 * pair goes to the installed store; after a successful write the profile sync is requested, the
 * pop-up is dismissed and a notification tells listeners to redraw. A failed check or write shows
 * an error in the card, which is resized to fit it. The card also moves up while the keyboard
 * would cover it.
 */
#include "vitals/bloodpressure/education/EditBPGoalPopUpViewController.h"

#include <algorithm>
#include <cctype>

#include "base/NotificationExtensions.h"
#include "history/HistoryNotesServices.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WhileAlive.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"

namespace vantaline {

namespace {

// Holds the one store behind install() and shared(). It is null until install() is called, and
// positiveButton treats null as a failed save.
std::shared_ptr<BloodPressureGoalStore>& installedStore() {
  static std::shared_ptr<BloodPressureGoalStore> store;
  return store;
}

// The field's leading digits as a number; an empty or non-numeric text gives 0.
int64_t leadingNumber(const std::string& text) {
  // Reading stops at the first character that is not a digit, so "120/80" gives 120. It also stops
  // once the value has passed 1,000,000, which keeps it at 10,000,009 or less, so a long run of
  // digits cannot overflow.
  int64_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)) || value > 1'000'000)
      break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

void BloodPressureGoalStore::install(std::shared_ptr<BloodPressureGoalStore> store) {
  installedStore() = std::move(store);
}

std::shared_ptr<BloodPressureGoalStore> BloodPressureGoalStore::shared() {
  return installedStore();
}

// A stored number of 0 or less is not taken over, so a goal of 120 and 0 fills in the systolic
// value alone.
BloodPressureGoalValues BloodPressureGoalValues::stored() {
  BloodPressureGoalValues values;
  if (auto goal = bpgraph::readBloodPressureGoal()) {
    if (goal->systolic > 0)
      values.systolicValue = goal->systolic;
    if (goal->diastolic > 0)
      values.diastolicValue = goal->diastolic;
  }
  return values;
}

// The limits themselves are valid: 60 to 230 systolic and 40 to 160 diastolic, so 60 passes and 59
// fails. Systolic is checked first and is the one named when both are wrong. An emptied field has
// been parsed as 0 and fails here. The result is a localization key, or nothing when both numbers
// pass.
std::optional<std::string> BloodPressureGoalValues::validate() const {
  // The message names the number that is missing or out of range.
  if (!systolicValue || *systolicValue < 60 || *systolicValue > 230)
    return std::string("bp_error_message_systolic");
  if (!diastolicValue || *diastolicValue < 40 || *diastolicValue > 160)
    return std::string("bp_error_message_diastolic");
  return std::nullopt;
}

// Passes the fields' events on to the pop-up. Starting or changing an edit hides the error, since
// it may no longer apply, and the end of an edit stores the number. Return in the systolic field
// moves on to the diastolic one.
class EditBPGoalPopUpViewController::FieldDelegate : public platform::ui::TextFieldDelegate {
 public:
  explicit FieldDelegate(EditBPGoalPopUpViewController& owner) : owner_(owner) {}
  void textFieldDidBeginEditing(platform::ui::TextField&) override { owner_.hideError(); }
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField&,
                                         platform::ui::TextRange,
                                         const std::string&) override {
    owner_.hideError();
    return true;
  }
  bool textFieldShouldReturn(platform::ui::TextField& field) override {
    if (&field == owner_.systolicTextField.get())
      owner_.diastolicTextField->becomeFirstResponder();
    return true;
  }
  void textFieldDidEndEditing(platform::ui::TextField& field) override {
    owner_.textFieldDidChange(field);
  }

 private:
  EditBPGoalPopUpViewController& owner_;
};

EditBPGoalPopUpViewController::EditBPGoalPopUpViewController()
    : fieldDelegate_(std::make_shared<FieldDelegate>(*this)) {
  declareOutlet("saveButton", saveButton);
  declareOutlet("cancelButton", cancelButton);
  declareOutlet("popupView", popupView);
  declareOutlet("titleMessage", titleMessage);
  declareOutlet("descriptionLabel", descriptionLabel);
  declareOutlet("systolicLabel", systolicLabel);
  declareOutlet("diastolicToLabel", diastolicToLabel);
  declareOutlet("systolicTextField", systolicTextField);
  declareOutlet("diastolicTextField", diastolicTextField);
  declareOutlet("bloodPressureErrorView", bloodPressureErrorView);
  declareOutlet("popviewXAxisConstraint", popviewXAxisConstraint);
  declareAction("positiveButton:", [this](platform::Object*) { positiveButton(); });
  declareAction("closeButton:", [this](platform::Object*) { closeButton(); });
  declareAction("destructiveButton:", [this](platform::Object*) { closeButton(); });
}

// The observers are added in viewDidLoad, so both handles are still empty if the view was never
// loaded.
EditBPGoalPopUpViewController::~EditBPGoalPopUpViewController() {
  auto& center = platform::NotificationCenter::defaultCenter();
  if (keyboardShow_)
    center.removeObserver(keyboardShow_);
  if (keyboardHide_)
    center.removeObserver(keyboardHide_);
}

void EditBPGoalPopUpViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The card is drawn left to right: in Arabic it reads from the right (systolic first, Cancel on
  // the leading side, the close cross on the trailing one).
  mirrorSubviewsForLayoutDirection(*popupView);
  titleMessage->setText(localized("bp_goals_title"));
  descriptionLabel->setText(localized("bp_goals_description_message"));
  descriptionLabel->setTextColor(colorFromHexString("#3B4054", 1));
  saveButton->setTitle(localized("def_save"));
  cancelButton->setTitle(localized("def_cancel"));
  systolicLabel->setText(localized("share_report_offline_bp_systolic_mmhg_title"));
  diastolicToLabel->setText(localized("share_report_offline_bp_diastolic_mmhg_title"));
  for (auto* view : {popupView.get(), static_cast<platform::ui::View*>(saveButton.get()),
                     static_cast<platform::ui::View*>(cancelButton.get())})
    setCornerRadius(*view, 8);
  for (auto* field : {systolicTextField.get(), diastolicTextField.get()}) {
    field->setDelegate(fieldDelegate_);
    field->keyboardType = platform::ui::KeyboardType::numberPad;
    field->addTarget(platform::ui::ControlEvent::editingChanged,
                     [this, field](platform::ui::Control&) { textFieldDidChange(*field); });
  }
  // A goal that is not set leaves its field blank instead of showing 0.
  if (goalViewModel.systolicValue)
    systolicTextField->setText(std::to_string(*goalViewModel.systolicValue));
  if (goalViewModel.diastolicValue)
    diastolicTextField->setText(std::to_string(*goalViewModel.diastolicValue));
  hideError();
  auto weak = weakOf(*this);
  onViewTap(*view(), weak, &EditBPGoalPopUpViewController::tappedOnView);
  auto& center = platform::NotificationCenter::defaultCenter();
  // The handle is kept so that the destructor can remove the observer.
  keyboardShow_ =
      center.addObserver(platform::ui::keyboardWillShowNotification, platform::Value(),
                         platform::DispatchQueue::main(),
                         callWhileAlive(weak, &EditBPGoalPopUpViewController::keyboardWillShow));
  keyboardHide_ =
      center.addObserver(platform::ui::keyboardWillHideNotification, platform::Value(),
                         platform::DispatchQueue::main(),
                         callWhileAlive(weak, &EditBPGoalPopUpViewController::keyboardWillHide));
}

void EditBPGoalPopUpViewController::keyboardWillShow(const platform::Notification& notification) {
  auto frame =
      platform::ui::keyboardFrame(notification.userInfo, platform::ui::keyboardFrameEndUserInfoKey);
  if (!frame)
    return;
  // The card rises until its bottom stands a margin above the keyboard, no further than its top
  // stays clear of the status bar; a card already clear of the keyboard stays where it rests.
  constexpr double kMargin = 16;
  // The resting place is worked out from the view's centre and not from the card's current frame,
  // so a second notification while the card is raised gives the same lift. Take a screen and view
  // 800 high, a card of 300, a top inset of 50 and a keyboard of 336: the card rests at 250 to
  // 550, the keyboard starts at 464, the room is 250 - 50 - 16 = 184 and the lift is 550 - 448 =
  // 102.
  const auto bounds = view()->bounds();
  const double keyboardTop = platform::ui::Screen::main().bounds().size.height - frame->size.height;
  const double height = popupView->frame().size.height;
  const double restingTop = bounds.midY() - height / 2;
  // Kept at 0 or more because std::clamp needs an upper bound that is not below the lower one.
  const double room = std::max(0.0, restingTop - view()->safeAreaInsets().top - kMargin);
  const double lift = std::clamp(restingTop + height - (keyboardTop - kMargin), 0.0, room);
  platform::ui::View::animate(0.2, [this, lift] {
    popviewXAxisConstraint->setConstant(lift);
    view()->layoutIfNeeded();
  });
}

// 0 puts the card back at the centre, the resting place keyboardWillShow counts from.
void EditBPGoalPopUpViewController::keyboardWillHide() {
  popviewXAxisConstraint->setConstant(0);
  view()->setNeedsLayout();
}

void EditBPGoalPopUpViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  view()->setBackgroundColor(platform::graphics::Color{0, 0, 0, 0.7});
}

// Places both buttons below the lowest visible item, the error view or else the systolic field,
// and sets the card's height to match. If that item ends at 150, the buttons start at 174, and
// with buttons 40 high the card becomes 174 + 40 + 20 = 234. The first layout pass brings the
// frames up to date before they are measured; the last one applies the new height.
void EditBPGoalPopUpViewController::fitCardToMessage() {
  view()->layoutIfNeeded();
  constexpr double kGap = 24, kMargin = 20;
  const auto& above = bloodPressureErrorView->isHidden()
                          ? static_cast<const platform::ui::View&>(*systolicTextField)
                          : static_cast<const platform::ui::View&>(*bloodPressureErrorView);
  const double top = above.frame().maxY() + kGap;
  for (auto* button : {saveButton.get(), cancelButton.get()}) {
    auto frame = button->frame();
    if (frame.origin.y != top)
      button->setFrame({frame.origin.x, top, frame.size.width, frame.size.height});
  }
  const double height = top + cancelButton->frame().size.height + kMargin;
  // Picks out the card's own fixed height: a height constraint on the card with no second item.
  // Constraints that relate the card or its subviews to another view are left alone.
  for (const auto& constraint : popupView->constraints())
    if (constraint->firstItem() == popupView && !constraint->secondItem() &&
        constraint->firstAttribute() == platform::ui::LayoutAttribute::height &&
        constraint->constant() != height)
      constraint->setConstant(height);
  view()->layoutIfNeeded();
}

void EditBPGoalPopUpViewController::tappedOnView() {
  view()->endEditing(true);
}

// Runs on every edit and again when editing ends. The field is recognised by its address, and text
// without leading digits is stored as 0, not as unset.
void EditBPGoalPopUpViewController::textFieldDidChange(platform::ui::TextField& field) {
  const int64_t value = leadingNumber(field.text());
  if (&field == systolicTextField.get())
    goalViewModel.systolicValue = value;
  else if (&field == diastolicTextField.get())
    goalViewModel.diastolicValue = value;
}

void EditBPGoalPopUpViewController::hideError() {
  bloodPressureErrorView->setHidden(true);
  fitCardToMessage();
}

void EditBPGoalPopUpViewController::showError(const std::string& key) {
  bloodPressureErrorView->errorLabel->setText(localized(key));
  bloodPressureErrorView->setHidden(false);
  // The new text may need a different height, so the label's old size is dropped before
  // fitCardToMessage measures the error view.
  bloodPressureErrorView->errorLabel->invalidateIntrinsicContentSize();
  fitCardToMessage();
}

void EditBPGoalPopUpViewController::positiveButton() {
  // Ending the edit first makes the active field hand in its number before validate() reads it.
  // Validation then has to pass before the two values are dereferenced below, since either may be
  // unset.
  view()->endEditing(true);
  if (auto failed = goalViewModel.validate()) {
    showError(*failed);
    return;
  }
  auto store = BloodPressureGoalStore::shared();
  if (!store ||
      !store->saveBloodPressureGoal(*goalViewModel.systolicValue, *goalViewModel.diastolicValue)) {
    // The goal was not stored: stay open so the user can try again, and tell nobody to redraw.
    platform::Log::write(platform::LogLevel::Error, "EditBPGoalPopUpViewController",
                         "the blood-pressure goal could not be stored");
    showError("def_something_went_wrong");
    return;
  }
  // The sync is requested after the write has succeeded. Without the service it is skipped, and
  // the goal still counts as saved.
  if (auto services = HistoryNotesServices::shared())
    services->syncProfile();
  // The dismissal lets go of the presenter's hold on this pop-up, often the last one: the pop-up
  // is held here until it has announced the goal.
  const auto self = std::static_pointer_cast<platform::Object>(shared_from_this());
  dismiss(true);
  platform::NotificationCenter::defaultCenter().post(
      notificationname::updateHistoryBPGraphBackground(), platform::Value(self));
}

// Closes without touching the store, so the edited numbers are not saved. The scene's
// "closeButton:" and "destructiveButton:" actions both end here.
void EditBPGoalPopUpViewController::closeButton() {
  dismiss(true);
}

}  // namespace vantaline

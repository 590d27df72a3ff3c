/*
 * Builds the address-and-note pop-up from its nib, checks the address on send and keeps the card
 * clear of the keyboard. The constructor declares the outlets and actions first, since setupView
 * then loads the nib and uses them straight away. A send runs through positiveButtonAction, which
 * either calls showError or hands the text to didAddEmail; the next edit of the address undoes the
 * error. The keyboard observers and the delayed window raise hold a bare this, so the destructor
 * has to cut them off.
 */
#include "reports/EmailReportPopUpView.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/ErrorView.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace emailreport {

std::string trimmed(const std::string& text) {
  const char* space = " \t\n\r\v\f";
  const auto first = text.find_first_not_of(space);
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Hands the address field's questions to the pop-up that owns both.
class EmailFieldDelegate : public platform::ui::TextFieldDelegate {
 public:
  explicit EmailFieldDelegate(EmailReportPopUpView* owner) : owner_(owner) {}
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField&,
                                         platform::ui::TextRange,
                                         const std::string&) override {
    return owner_->emailFieldShouldChange();
  }

 private:
  // Not owning: the pop-up holds this delegate in emailDelegate_, so a shared pointer back would
  // keep both alive for good.
  EmailReportPopUpView* owner_;
};

}  // namespace emailreport

// As wide as the screen: its margins are the space constraints.
EmailReportPopUpView::EmailReportPopUpView()
    : EmailReportPopUpView(
          platform::ui::Rect(0, 0, platform::ui::Screen::main().bounds().size.width, 330)) {}

EmailReportPopUpView::EmailReportPopUpView(platform::ui::Rect frame) : MessageView(frame) {
  declareOutlet("addNoteTopConstraint", addNoteTopConstraint);
  declareOutlet("errorHeightConstraint", errorHeightConstraint);
  declareOutlet("popUpTitle", popUpTitle);
  declareOutlet("errorLabel", errorLabel);
  declareOutlet("emailTextField", emailTextField);
  declareOutlet("emailErrorView", emailErrorView);
  declareOutlet("positiveButton", positiveButton);
  declareOutlet("addNoteTextField", addNoteTextField);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareAction("closeButtonAction:", [this](platform::Object*) { closeButtonAction(); });
  declareAction("positiveButtonAction:", [this](platform::Object*) { positiveButtonAction(); });
  setupView();
}

EmailReportPopUpView::~EmailReportPopUpView() {
  *alive_ = false;
  // Both observer blocks capture this, so they must be gone before the view is. The tokens are
  // empty when setupView stopped at a missing nib, hence the checks.
  auto& center = platform::NotificationCenter::defaultCenter();
  if (showObserver_)
    center.removeObserver(showObserver_);
  if (hideObserver_)
    center.removeObserver(hideObserver_);
}

void EmailReportPopUpView::setupView() {
  auto content = loadViewFromNib(*this, "EmailReportPopUpView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  popupConfig = modalPopupConfig();
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
      [this](platform::ui::GestureRecognizer&) { tappedOnView(); });
  // Touches still reach the buttons and fields under the tap instead of being cancelled once it is
  // recognised.
  tap->setCancelsTouchesInView(false);
  addGestureRecognizer(tap);
  auto& center = platform::NotificationCenter::defaultCenter();
  showObserver_ = center.addObserver(
      platform::ui::keyboardWillShowNotification,
      [this](const platform::Notification& notification) { keyboardWillShow(notification); });
  hideObserver_ = center.addObserver(
      platform::ui::keyboardWillHideNotification,
      [this](const platform::Notification& notification) { keyboardWillHide(notification); });
  // The view has no window while it is being constructed, so the raise waits 0.2 seconds. The
  // block holds the flag weakly and does nothing if the pop-up was destroyed in the meantime.
  std::weak_ptr<bool> alive = alive_;
  platform::DispatchQueue::main()->asyncAfter(0.2, [alive, this] {
    if (auto living = alive.lock(); living && *living)
      assignWindowLevel();
  });
  if (addNoteTextField)
    addNoteTextField->setPlaceholder(localized("premium_report_add_notes_hint"));
  if (emailTextField) {
    emailTextField->setPlaceholder(localized("premium_report_email_hint"));
    emailDelegate_ = std::make_shared<emailreport::EmailFieldDelegate>(this);
    emailTextField->setDelegate(emailDelegate_);
  }
  if (emailErrorView) {
    emailErrorView->setHidden(true);
    emailErrorView->setBackgroundColor(colorFromHexString("#D35050", 1));
    setBorderColor(*emailErrorView, colorFromHexString("#BF1919", 1));
    setBorderWidth(*emailErrorView, 1);
    setCornerRadius(*emailErrorView, 4);
  }
  // The error box's own label carries the message.
  if (!errorLabel && emailErrorView)
    errorLabel = emailErrorView->errorLabel;
  if (errorLabel) {
    errorLabel->setText("");
    errorLabel->setTextColor(platform::graphics::Color::whiteColor());
    errorLabel->setFont(fontNamed("Lato-Regular", 14));
    errorLabel->setBackgroundColor(platform::graphics::Color::clear());
    errorLabel->setNumberOfLines(20);
    setLocalizedTextAlignment(*errorLabel, platform::ui::TextAlignment::left);
  }
}

void EmailReportPopUpView::layoutSubviews() {
  MessageView::layoutSubviews();
  // A pass for a new size (a turn of the screen) closes the keyboard; the passes that typing
  // itself brings about leave the field being edited.
  if (bounds().size != laidOutSize_)
    endEditing(true);
  laidOutSize_ = bounds().size;
  applyPadHorizontalMargin(spaceConstraints, 0.67, 20);
}

void EmailReportPopUpView::showError(bool shown) {
  if (emailErrorView)
    emailErrorView->setHidden(!shown);
  if (shown && errorLabel)
    errorLabel->setText(localized("def_invalid_email"));
  // The box grows to a message that wraps (the German one) and the note moves down with it.
  double grown = 0;
  // With a fitted height of 60, grown is 60 - 40 = 20 and the note's top becomes 50 + 20 = 70; at
  // the minimum of 40 it is 50. Hiding the error puts it back to 33.
  if (shown && emailErrorView && emailTextField && errorHeightConstraint) {
    const double height =
        emailErrorView->heightFitting(emailTextField->bounds().size.width, kErrorMinimumHeight);
    errorHeightConstraint->setConstant(height);
    grown = height - kErrorMinimumHeight;
  }
  if (addNoteTopConstraint)
    addNoteTopConstraint->setConstant(shown ? addnoteTopWithErrorMessageConstraints + grown
                                            : addnoteTopWithoutErrorMessageConstraints);
}

void EmailReportPopUpView::positiveButtonAction() {
  WQAnalytics::shared().trackAction("EMAIL_REPORT_SEND_ACTION", kScreenName, {});
  const std::string email = emailTextField ? emailTextField->text() : std::string();
  // Spaces around the address do not fail the check, but didAddEmail gets the untrimmed text, so a
  // receiver that needs the bare address has to trim it.
  if (!isValidEmail(emailreport::trimmed(email))) {
    showError(true);
    return;
  }
  showError(false);
  if (didAddEmail)
    didAddEmail(email, addNoteTextField ? addNoteTextField->text() : std::string());
}

void EmailReportPopUpView::closeButtonAction() {
  // Hiding can drop the presenter's reference, perhaps the last one; without this one
  // didCancelEmail would then be read from a destroyed object.
  auto keepAlive = shared_from_this();
  WQAnalytics::shared().trackAction("EMAIL_REPORT_CLOSE_ACTION", kScreenName, {});
  platform::ui::MessagePresenter::shared().hide();
  if (didCancelEmail)
    didCancelEmail();
}

// Runs before the edit is applied. The height constraint is left as it was, since showError
// measures the box again the next time.
bool EmailReportPopUpView::emailFieldShouldChange() {
  if (emailErrorView)
    emailErrorView->setHidden(true);
  if (addNoteTopConstraint)
    addNoteTopConstraint->setConstant(addnoteTopWithoutErrorMessageConstraints);
  return true;
}

void EmailReportPopUpView::tappedOnView() {
  endEditing(true);
}

void EmailReportPopUpView::keyboardWillShow(const platform::Notification& notification) {
  auto keyboard =
      platform::ui::keyboardFrame(notification.userInfo, platform::ui::keyboardFrameEndUserInfoKey);
  if (!keyboard)
    return;
  const double visibleBottom =
      platform::ui::Screen::main().bounds().size.height - keyboard->size.height;
  const platform::ui::Rect now = frame();
  // On a screen 800 high with a keyboard of 300 the visible bottom is 500. A card 330 high at y
  // 235 needs 235 + 330 + 70 = 635, so it moves to 500 - 330 - 70 = 100. A card 450 high would get
  // -20 and is held at 20, which keeps its top on the screen.
  if (now.origin.y + now.size.height + kKeyboardSpacing <= visibleBottom)
    return;
  const double top = std::max(visibleBottom - now.size.height - kKeyboardSpacing, kMinimumTop);
  platform::ui::View::animate(0.2, [this, top] {
    platform::ui::Rect moved = frame();
    moved.origin.y = top;
    setFrame(moved);
  });
}

// Centres the card on the screen's height, whatever y it had before the keyboard came; x stays.
void EmailReportPopUpView::keyboardWillHide(const platform::Notification&) {
  setCenter(platform::ui::Point(center().x, platform::ui::Screen::main().bounds().size.height / 2));
}

void EmailReportPopUpView::assignWindowLevel() {
  if (window())
    CustomAlertView::raiseWindowLevel(*this);
}

}  // namespace vantaline

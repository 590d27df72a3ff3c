#include "reports/ShareReportNotesPopUpView.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Graphemes.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace reportnotes {

class TextDelegate : public platform::ui::TextViewDelegate {
 public:
  explicit TextDelegate(ShareReportNotesPopUpView* owner) : owner_(owner) {}
  bool shouldChangeTextIn(platform::ui::TextView&,
                          platform::ui::TextRange range,
                          const std::string& replacement) override {
    return owner_->textViewShouldChangeTextIn(range, replacement);
  }

 private:
  ShareReportNotesPopUpView* owner_;
};

std::string trimmed(const std::string& text) {
  const char* space = " \t\n\r\v\f";
  const auto first = text.find_first_not_of(space);
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace reportnotes

ShareReportNotesPopUpView::ShareReportNotesPopUpView()
    : ShareReportNotesPopUpView(platform::ui::Rect(0, 0, 335, 430)) {}

ShareReportNotesPopUpView::ShareReportNotesPopUpView(platform::ui::Rect frame)
    : MessageView(frame) {
  declareOutlet("titleTextLabel", titleTextLabel);
  declareOutlet("positiveButton", positiveButton);
  declareOutlet("notesTextView", notesTextView);
  declareOutlet("textLimitLabel", textLimitLabel);
  declareOutlet("messagePlaceholderLabel", messagePlaceholderLabel);
  declareOutlet("messageTextLabel", messageTextLabel);
  declareOutlet("cancelButton", cancelButton);
  declareAction("positiveButtonAction:", [this](platform::Object*) { positiveButtonAction(); });
  declareAction("closeButtonAction:", [this](platform::Object*) { closeButtonAction(); });
  setUp();
}

ShareReportNotesPopUpView::~ShareReportNotesPopUpView() {
  *alive_ = false;
  auto& center = platform::NotificationCenter::defaultCenter();
  if (showObserver_)
    center.removeObserver(showObserver_);
  if (hideObserver_)
    center.removeObserver(hideObserver_);
}

void ShareReportNotesPopUpView::setUp() {
  auto content = loadViewFromNib(*this, "ShareReportNotesPopUpView");
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  // The card is drawn left to right: in Arabic it reads from the right, Cancel on the leading side
  // and the close cross on the trailing one.
  if (!content->subviews().empty())
    mirrorSubviewsForLayoutDirection(*content->subviews().front());
  popupConfig = modalPopupConfig();
  showCount("");
  showPlaceholder();
  if (notesTextView) {
    setBorderColor(*notesTextView, colorFromHexString("#979797", 1));
    notesTextView->textContainerInset = {10, 15, 0, 0};
    textDelegate_ = std::make_shared<reportnotes::TextDelegate>(this);
    notesTextView->setDelegate(textDelegate_);
    auto begin = std::make_shared<platform::ui::TapGestureRecognizer>(
        [this](platform::ui::GestureRecognizer&) { textViewDidBeginEditing(); });
    notesTextView->addGestureRecognizer(begin);
  }
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
      [this](platform::ui::GestureRecognizer&) { tappedOnView(); });
  tap->setCancelsTouchesInView(false);
  addGestureRecognizer(tap);
  auto& center = platform::NotificationCenter::defaultCenter();
  showObserver_ = center.addObserver(
      platform::ui::keyboardWillShowNotification,
      [this](const platform::Notification& notification) { keyboardWillShow(notification); });
  hideObserver_ = center.addObserver(
      platform::ui::keyboardWillHideNotification,
      [this](const platform::Notification& notification) { keyboardWillHide(notification); });
  std::weak_ptr<bool> alive = alive_;
  platform::DispatchQueue::main()->asyncAfter(0.2, [alive, this] {
    if (auto living = alive.lock(); living && *living)
      assignWindowLevel();
  });
  if (titleTextLabel) {
    titleTextLabel->setText(localized("premium_report_show_email_report"));
    titleTextLabel->setFont(fontNamed("Lato-Bold", 15));
  }
  if (positiveButton)
    positiveButton->setTitle(localized("share_report_send"));
  if (cancelButton)
    cancelButton->setTitle(localized("def_cancel"));
}

void ShareReportNotesPopUpView::showCount(const std::string& text) {
  if (!textLimitLabel)
    return;
  textLimitLabel->setText(
      Utilities::formattedNumber(static_cast<int64_t>(platform::graphemeCount(text))) + "/" +
      Utilities::formattedNumber(noteCharactersLimit));
}

void ShareReportNotesPopUpView::showPlaceholder() {
  if (!messagePlaceholderLabel)
    return;
  messagePlaceholderLabel->setHidden(false);
  messagePlaceholderLabel->setText(localized("note_for_this_report"));
  messagePlaceholderLabel->setTextColor(colorFromHexString("#04041E", 1).withAlpha(0.6));
  messagePlaceholderLabel->setFont(fontNamed("Lato-Light", 15));
}

bool ShareReportNotesPopUpView::textViewShouldChangeTextIn(platform::ui::TextRange range,
                                                           const std::string& replacement) {
  if (!notesTextView)
    return false;
  const std::string& current = notesTextView->text();
  if (range.location > current.size() || range.length > current.size() - range.location)
    return false;
  std::string changed = current;
  changed.replace(range.location, range.length, replacement);
  if (static_cast<int64_t>(platform::graphemeCount(changed)) > noteCharactersLimit)
    return false;
  showCount(changed);
  return true;
}

void ShareReportNotesPopUpView::textViewDidBeginEditing() {
  if (messagePlaceholderLabel)
    messagePlaceholderLabel->setHidden(true);
  if (notesTextView)
    notesTextView->becomeFirstResponder();
}

void ShareReportNotesPopUpView::tappedOnView() {
  if (notesTextView && notesTextView->text().empty())
    showPlaceholder();
  endEditing(true);
}

void ShareReportNotesPopUpView::layoutSubviews() {
  MessageView::layoutSubviews();
  // A pass for a new size (a turn of the screen) closes the keyboard; the passes that typing
  // itself brings about leave the note being edited.
  if (endEditingForLayoutSubviews && bounds().size != laidOutSize_)
    endEditing(true);
  laidOutSize_ = bounds().size;
}

void ShareReportNotesPopUpView::keyboardWillShow(const platform::Notification& notification) {
  auto keyboard =
      platform::ui::keyboardFrame(notification.userInfo, platform::ui::keyboardFrameEndUserInfoKey);
  if (!keyboard)
    return;
  const double visibleBottom =
      platform::ui::Screen::main().bounds().size.height - keyboard->size.height;
  const platform::ui::Rect now = frame();
  if (now.origin.y + now.size.height + kKeyboardSpacing <= visibleBottom)
    return;
  const double top = std::max(visibleBottom - now.size.height - kKeyboardSpacing, kMinimumTop);
  platform::ui::View::animate(0.2, [this, top] {
    platform::ui::Rect moved = frame();
    moved.origin.y = top;
    setFrame(moved);
  });
}

void ShareReportNotesPopUpView::keyboardWillHide(const platform::Notification&) {
  setCenter(platform::ui::Point(center().x, platform::ui::Screen::main().bounds().size.height / 2));
}

void ShareReportNotesPopUpView::positiveButtonAction() {
  auto keepAlive = shared_from_this();
  WQAnalytics::shared().trackAction("SHARE_REPORT_NOTES_SEND_ACTION", kScreenName, {});
  const std::string note = reportnotes::trimmed(notesTextView ? notesTextView->text() : "");
  platform::ui::MessagePresenter::shared().hide();
  if (didAddNotes)
    didAddNotes(note);
}

void ShareReportNotesPopUpView::closeButtonAction() {
  auto keepAlive = shared_from_this();
  WQAnalytics::shared().trackAction("SHARE_REPORT_NOTES_CLOSE_ACTION", kScreenName, {});
  SwiftCustomMessage::dismissCurrent();
  if (didCancelNotes)
    didCancelNotes();
}

void ShareReportNotesPopUpView::assignWindowLevel() {
  if (window())
    CustomAlertView::raiseWindowLevel(*this);
}

}  // namespace vantaline

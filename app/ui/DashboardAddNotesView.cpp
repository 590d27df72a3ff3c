#include "ui/DashboardAddNotesView.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Graphemes.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace addnotesview {

// Hands the text view's questions to the editor that owns both.
class TextDelegate : public platform::ui::TextViewDelegate {
 public:
  explicit TextDelegate(DashboardAddNotesView* owner) : owner_(owner) {}
  bool shouldChangeTextIn(platform::ui::TextView&,
                          platform::ui::TextRange range,
                          const std::string& replacement) override {
    return owner_->textViewShouldChangeTextIn(range, replacement);
  }

 private:
  DashboardAddNotesView* owner_;
};

std::string trimmed(const std::string& text) {
  const char* space = " \t\n\r\v\f";
  const auto first = text.find_first_not_of(space);
  if (first == std::string::npos)
    return {};
  const auto last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

}  // namespace addnotesview

DashboardAddNotesView::DashboardAddNotesView()
    : DashboardAddNotesView(platform::ui::Rect(0, 0, 335, 340)) {}

DashboardAddNotesView::DashboardAddNotesView(platform::ui::Rect frame) : MessageView(frame) {
  declareOutlet("titleTextLabel", titleTextLabel);
  declareOutlet("destructiveButton", destructiveButton);
  declareOutlet("positiveButton", positiveButton);
  declareOutlet("notesTextView", notesTextView);
  declareOutlet("textLimitLabel", textLimitLabel);
  declareOutlet("closeButton", closeButton);
  declareOutlet("holderView", holderView);
  declareAction("positiveButtonAction:", [this](platform::Object*) { positiveButtonAction(); });
  declareAction("negetiveButtonAction:", [this](platform::Object*) { negetiveButtonAction(); });
  declareAction("closeButtonAction:", [this](platform::Object*) { closeButtonAction(); });
  setUp();
}

DashboardAddNotesView::~DashboardAddNotesView() {
  *alive_ = false;
  auto& center = platform::NotificationCenter::defaultCenter();
  if (showObserver_)
    center.removeObserver(showObserver_);
  if (hideObserver_)
    center.removeObserver(hideObserver_);
}

void DashboardAddNotesView::setUp() {
  analyticsEvents().trackScreen(screenName);
  auto content = loadViewFromNib(*this, "DashboardAddNotesView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  // The card is drawn left to right: in Arabic it reads from the right, Cancel on the leading side
  // and the close cross on the trailing one.
  if (holderView)
    mirrorSubviewsForLayoutDirection(*holderView);
  if (holderView)
    holderView->isAccessibilityElement = false;
  for (const auto& element : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           closeButton, titleTextLabel, notesTextView, textLimitLabel, destructiveButton,
           positiveButton})
    if (element)
      element->isAccessibilityElement = true;
  if (closeButton)
    closeButton->accessibilityLabel = localized("def_close_button") + localized("def_button");
  popupConfig = notesPopUpConfig();
  if (notesTextView) {
    notesTextView->setFont(fontNamed("Lato-Regular", 16));
    notesTextView->textColor = colorFromHexString("#0A1F44", 1);
    textDelegate_ = std::make_shared<addnotesview::TextDelegate>(this);
    notesTextView->setDelegate(textDelegate_);
    showCount(notesTextView->text());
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
  if (titleTextLabel)
    titleTextLabel->setText(localized("def_add_note"));
}

void DashboardAddNotesView::showCount(const std::string& text) {
  if (!textLimitLabel)
    return;
  textLimitLabel->setText(
      Utilities::formattedNumber(static_cast<int64_t>(platform::graphemeCount(text))) + "/" +
      Utilities::formattedNumber(noteCharactersLimit));
}

void DashboardAddNotesView::refreshNoteText() {
  if (!notesTextView)
    return;
  notesTextView->setText(noteText.value_or(""));
  showCount(notesTextView->text());
}

void DashboardAddNotesView::setNoteLimit(PopUpViewType type) {
  switch (type) {
    case PopUpViewType::bp:
      noteCharactersLimit = 200;
      break;
    case PopUpViewType::ekg:
      noteCharactersLimit = 10000;
      break;
    case PopUpViewType::other:
      return;
  }
  if (notesTextView)
    showCount(notesTextView->text());
}

bool DashboardAddNotesView::textViewShouldChangeTextIn(platform::ui::TextRange range,
                                                       const std::string& replacement) {
  if (!notesTextView)
    return false;
  const std::string& current = notesTextView->text();
  if (range.location > current.size() || range.length > current.size() - range.location)
    return false;
  std::string changed = current;
  changed.replace(range.location, range.length, replacement);
  // A note handed in longer than the limit may shrink; only growth past the limit is refused.
  const auto count = static_cast<int64_t>(platform::graphemeCount(changed));
  if (count > noteCharactersLimit && count > static_cast<int64_t>(platform::graphemeCount(current)))
    return false;
  showCount(changed);
  return true;
}

void DashboardAddNotesView::layoutSubviews() {
  MessageView::layoutSubviews();
  if (endEditingForLayoutSubviews)
    endEditing(true);
}

void DashboardAddNotesView::keyboardWillShow(const platform::Notification& notification) {
  auto keyboard =
      platform::ui::keyboardFrame(notification.userInfo, platform::ui::keyboardFrameEndUserInfoKey);
  if (!keyboard)
    return;
  const double screenHeight = platform::ui::Screen::main().bounds().size.height;
  const double visibleBottom = screenHeight - keyboard->size.height;
  const platform::ui::Rect now = frame();
  if (now.origin.y + now.size.height + keyboardSpacing <= visibleBottom)
    return;
  const double top = std::max(visibleBottom - now.size.height - keyboardSpacing, minimumTop);
  platform::ui::View::animate(0.2, [this, top] {
    platform::ui::Rect moved = frame();
    moved.origin.y = top;
    setFrame(moved);
  });
}

void DashboardAddNotesView::keyboardWillHide(const platform::Notification&) {
  setCenter(platform::ui::Point(center().x, platform::ui::Screen::main().bounds().size.height / 2));
}

void DashboardAddNotesView::positiveButtonAction() {
  // The presenter may hold the last reference.
  auto keepAlive = shared_from_this();
  analyticsEvents().trackAction("CUSTOM_ALERT_CONFIRM_ACTION", screenName);
  const std::string text = addnotesview::trimmed(notesTextView ? notesTextView->text() : "");
  auto keep = didAddNotes;
  platform::ui::MessagePresenter::shared().hide();
  if (keep)
    keep(text);
}

void DashboardAddNotesView::close(const char* action) {
  auto keepAlive = shared_from_this();
  analyticsEvents().trackAction(action, screenName);
  auto keep = didCancelNotes;
  platform::ui::MessagePresenter::shared().hide();
  if (keep)
    keep();
}

void DashboardAddNotesView::negetiveButtonAction() {
  close("CUSTOM_ALERT_CANCEL_ACTION");
}

void DashboardAddNotesView::closeButtonAction() {
  close("CUSTOM_ALERT_CLOSE_ACTION");
}

void DashboardAddNotesView::tappedOnView() {
  endEditing(true);
}

void DashboardAddNotesView::assignWindowLevel() {
  if (auto* holder = window())
    holder->setWindowLevel(platform::ui::WindowLevel::alert + 1.2);
}

}  // namespace vantaline

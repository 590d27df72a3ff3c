// ShareReportNotesPopUpView: the pop-up in which the user adds a note (at most 300 characters as
// the user sees them) to a report the web service e-mails. The caller fills the message line,
// sets didAddNotes and shows it as an overlay; send hides the presenter's message and hands the
// trimmed note over (the caller then dismisses the overlay), close dismisses the overlay and
// calls didCancelNotes. A change that would take the note past the limit is refused whole. The
// pop-up moves up over the keyboard (70 points above it, never above 20). Its content comes from
// the nib named after the class. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TextView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class ShareReportNotesPopUpView : public platform::ui::MessageView {
 public:
  static constexpr const char* kScreenName = "SHARE_REPORT_NOTES_POP_UP_SCREEN";
  static constexpr double kKeyboardSpacing = 70;
  static constexpr double kMinimumTop = 20;

  ShareReportNotesPopUpView();
  explicit ShareReportNotesPopUpView(platform::ui::Rect frame);
  ~ShareReportNotesPopUpView() override;

  std::shared_ptr<platform::ui::Label> titleTextLabel;
  std::shared_ptr<platform::ui::Button> positiveButton;
  std::shared_ptr<platform::ui::TextView> notesTextView;
  std::shared_ptr<platform::ui::Label> textLimitLabel;
  std::shared_ptr<platform::ui::Label> messagePlaceholderLabel;
  std::shared_ptr<platform::ui::Label> messageTextLabel;
  std::shared_ptr<platform::ui::Button> cancelButton;

  bool endEditingForLayoutSubviews = true;
  platform::ui::MessageConfig popupConfig;
  int64_t noteCharactersLimit = 300;
  std::function<void(const std::string&)> didAddNotes;
  std::function<void()> didCancelNotes;

  void positiveButtonAction();
  void closeButtonAction();
  void tappedOnView();
  void textViewDidBeginEditing();
  // Whether the change keeps the note within the limit; the counter then shows the new count.
  bool textViewShouldChangeTextIn(platform::ui::TextRange range, const std::string& replacement);
  void keyboardWillShow(const platform::Notification& notification);
  void keyboardWillHide(const platform::Notification& notification);
  void assignWindowLevel();
  void layoutSubviews() override;

 private:
  void setUp();
  void showCount(const std::string& text);
  void showPlaceholder();

  std::shared_ptr<platform::ui::TextViewDelegate> textDelegate_;
  platform::NotificationCenter::Token showObserver_;
  platform::NotificationCenter::Token hideObserver_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The size of the last layout pass.
  platform::ui::Size laidOutSize_;
};

}  // namespace vantaline

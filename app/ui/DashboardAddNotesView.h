// DashboardAddNotesView: the pop-up in which the user adds or edits a note: a title, the note's
// text view and a counter of used and allowed characters ("12/200", user-perceived characters,
// the locale's grouping). A change that would take the note past the limit is refused whole; a
// longer note handed in stays as it is (and shows, say, 250/200) and may only shrink. Confirm
// hands the trimmed text to didAddNotes after the pop-up went down; cancel and close call
// didCancelNotes. The editor moves up over the keyboard (70 points above it, never above 20) and
// records its screen view once when made. Its content comes from the nib named after the class;
// without the nib it stays empty. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TextView.h"
#include "ui/NotesPopUpView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class DashboardAddNotesView : public platform::ui::MessageView {
 public:
  static constexpr const char* screenName = "CUSTOM_ADD_NOTES_POP_UP";
  static constexpr int defaultNoteCharactersLimit = 300;
  static constexpr double keyboardSpacing = 70;
  static constexpr double minimumTop = 20;

  DashboardAddNotesView();
  explicit DashboardAddNotesView(platform::ui::Rect frame);
  ~DashboardAddNotesView() override;

  std::shared_ptr<platform::ui::Label> titleTextLabel;
  std::shared_ptr<platform::ui::Button> destructiveButton;
  std::shared_ptr<platform::ui::Button> positiveButton;
  std::shared_ptr<platform::ui::TextView> notesTextView;
  std::shared_ptr<platform::ui::Label> textLimitLabel;
  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<platform::ui::View> holderView;

  bool endEditingForLayoutSubviews = true;
  PopUpViewType viewType = PopUpViewType::other;
  platform::ui::MessageConfig popupConfig;
  int64_t noteCharactersLimit = defaultNoteCharactersLimit;
  std::optional<std::string> noteText;
  std::function<void(const std::string&)> didAddNotes;
  std::function<void()> didCancelNotes;

  // The note into the text view (an absent note empties it) and the counter.
  void refreshNoteText();
  // 200 for blood pressure, 10000 for ECG, then the counter; `other` changes nothing.
  void setNoteLimit(PopUpViewType type);

  void positiveButtonAction();
  void negetiveButtonAction();
  void closeButtonAction();
  void tappedOnView();
  void assignWindowLevel();
  void keyboardWillShow(const platform::Notification& notification);
  void keyboardWillHide(const platform::Notification& notification);
  // The text view's delegate: whether the change keeps the note within the limit (or, for a note
  // already past it, does not make it longer); the counter then shows the new count.
  bool textViewShouldChangeTextIn(platform::ui::TextRange range, const std::string& replacement);

  void layoutSubviews() override;

 private:
  void setUp();
  void showCount(const std::string& text);
  void close(const char* action);

  std::shared_ptr<platform::ui::TextViewDelegate> textDelegate_;
  platform::NotificationCenter::Token showObserver_;
  platform::NotificationCenter::Token hideObserver_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vantaline

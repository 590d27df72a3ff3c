// DashboardAddNotesView: the pop-up in which the user adds or edits a note: a title, the note's
// text view, the character count against the limit ("12/100"), an add and a cancel button. The
// add button hands the text to didAddNotes and takes the pop-up down; cancel only takes it down.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/MessagePresenter.h"

namespace platform::ui {
class Button;
class Label;
class TextView;
}  // namespace platform::ui

namespace vantaline {

class DashboardAddNotesView : public platform::ui::MessageView {
 public:
  DashboardAddNotesView();

  std::shared_ptr<platform::ui::Label> titleTextLabel;
  std::shared_ptr<platform::ui::TextView> notesTextView;
  std::shared_ptr<platform::ui::Label> textLimitLabel;
  std::shared_ptr<platform::ui::Button> positiveButton;
  std::shared_ptr<platform::ui::Button> destructiveButton;
  // Centred, shown until hidden, over a dimmed background.
  platform::ui::MessageConfig popupConfig;
  int noteCharactersLimit = 0;
  std::string noteText;
  std::function<void(const std::string&)> didAddNotes;
  // Runs after cancel took the pop-up down.
  std::function<void()> didCancelNotes;

  // The note into the text view and the count of its characters against the limit.
  void refreshNoteText();
  void layoutSubviews() override;

 private:
  void wireButtons();
  bool wired_ = false;
};

}  // namespace vantaline

// NotesPopUpView: the pop-up that offers the two notes of a recording taken with a blood-pressure
// reading: a section for the reading's note and one for the ECG's, each showing its note and
// calling its operation when tapped (the pop-up then goes down). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/MessagePresenter.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vantaline {

class NotesPopUpView : public platform::ui::MessageView {
 public:
  NotesPopUpView();

  // The notes each section shows.
  std::string bpNotesCount;
  std::string ekgNotesCount;
  std::function<void()> didBpSectionClicked;
  std::function<void()> didEKGSectionClicked;
  // Centred, shown until hidden, over a dimmed background; a tap beside it hides it.
  platform::ui::MessageConfig popupConfig;

  std::shared_ptr<platform::ui::Button> bpSectionButton;
  std::shared_ptr<platform::ui::Label> bpNotesLabel;
  std::shared_ptr<platform::ui::Button> ekgSectionButton;
  std::shared_ptr<platform::ui::Label> ekgNotesLabel;

  // The notes into the labels ("def_add_note" for an empty one); the sections wired once.
  void refreshLabels();
  void layoutSubviews() override;

 private:
  bool wired_ = false;
};

}  // namespace vantaline

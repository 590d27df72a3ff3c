// PopUpViewType: the kind of a note (ECG, blood pressure, other).
//
// NotesPopUpView: the pop-up that offers the two notes of a recording taken with a
// blood-pressure reading: a section for the reading's note and one for the ECG's. Choosing a
// section takes the pop-up down and, 0.3 s later on the main queue, calls that section's closure
// (which may show the next pop-up); the cross and cancel only take it down. Its content comes
// from the nib named after the class; without the nib it stays empty. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/MessagePresenter.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

enum class PopUpViewType { ekg = 0, bp = 1, other = 2 };

// Centred, shown until hidden, not swiped away, over "#21223A" at 0.7; a tap on the dimmed
// background hides it only while VoiceOver runs.
platform::ui::MessageConfig notesPopUpConfig();

class NotesPopUpView : public platform::ui::MessageView {
 public:
  NotesPopUpView();
  explicit NotesPopUpView(platform::ui::Rect frame);
  ~NotesPopUpView() override;

  std::shared_ptr<platform::ui::Label> ekgNotesCountLabel;
  std::shared_ptr<platform::ui::Label> bpNotesCountLabel;
  std::shared_ptr<platform::ui::Button> cancelBtn;
  std::shared_ptr<platform::ui::Label> bpNotesLabel;
  std::shared_ptr<platform::ui::Label> ekgNotesLabel;
  std::shared_ptr<platform::ui::View> holderView;
  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<platform::ui::Label> bpNotesAvailableButton;
  std::shared_ptr<platform::ui::Label> ekgNotesAvailableButton;
  // The tappable areas of the two sections.
  std::shared_ptr<platform::ui::Button> bpSectionButton;
  std::shared_ptr<platform::ui::Button> ekgSectionButton;

  std::optional<std::string> ekgNotesCount;
  std::optional<std::string> bpNotesCount;
  platform::ui::MessageConfig popupConfig;
  std::function<void()> didBpSectionClicked;
  std::function<void()> didEKGSectionClicked;

  // The two texts into their labels (an absent text leaves the label empty).
  void refreshCounts();

  void bpBtnClicked();
  void ekgBtnClicked();
  void crossBtnAction();
  void cancelBtnAction();
  // Lifts the pop-up's window above alerts.
  void assignWindowLevel();
  void layoutSubviews() override;

 private:
  void setUp();
  void sectionChosen(bool bloodPressure);
  // Lets delayed work find out whether the view is still there.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vantaline

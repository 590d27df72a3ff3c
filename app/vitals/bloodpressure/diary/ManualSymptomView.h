// ManualSymptomView: the pop-up in which the user types the name of something a list does not
// offer: a diary symptom (mode 0), a recording's symptom, activity, diet item or other option
// (mode 1), or a diary consumed item or tag (mode 2). Names are trimmed and kept to 35 characters;
// a name already recorded is refused with an error inside the pop-up, an accepted one goes to the
// delegate and the pop-up goes down. A blank name closes it without adding anything. It stores
// nothing itself. Made with create(); its content is the nib "ManualSymptomView". Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class ConsumedViewModel;
class DayGreenNightBlueButton;
class ErrorView;
class SymptomsViewModel;

// Receives a name the pop-up accepted (trimmed).
class AddSymptomDelegate {
 public:
  virtual ~AddSymptomDelegate() = default;
  virtual void addSymptom(const std::string& name) = 0;
};

class ManualSymptomView : public platform::ui::MessageView, public platform::ui::TextFieldDelegate {
 public:
  static constexpr size_t kMaximumNameLength = 35;
  static constexpr double kErrorTextWidth = 150;
  static constexpr double kHeightWithoutError = 190;

  // Made and set up (its nib loaded, its presentation settings filled).
  static std::shared_ptr<ManualSymptomView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 300, kHeightWithoutError));
  explicit ManualSymptomView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<platform::ui::Label> titleMessageLabel;
  std::shared_ptr<platform::ui::TextField> symptomNameTextField;
  std::shared_ptr<platform::ui::Button> destructiveButton;
  std::shared_ptr<DayGreenNightBlueButton> positiveButton;
  std::shared_ptr<ErrorView> errorView;
  std::shared_ptr<platform::ui::LayoutConstraint> errorViewHeightConstraint;

  std::weak_ptr<AddSymptomDelegate> delegate;
  platform::ui::MessageConfig popupConfig;
  std::shared_ptr<SymptomsViewModel> viewModel;
  std::shared_ptr<ConsumedViewModel> consumedViewModel;
  std::string textFieldPlaceholder;
  // 1: recording options, 2: diary consumed items and tags, anything else: diary symptoms.
  int tagValue = 0;
  // Mode 1: the titles of the options recorded already.
  std::vector<std::string> symptomsOtherOptions;

  // Set tagValue and textFieldPlaceholder first.
  void configure(const std::string& title,
                 const std::string& positiveTitle,
                 const std::string& destructiveTitle);
  // Centred, until hidden, dimmed "#21223A" at 70 %; a tap on the dim hides it only while
  // VoiceOver runs now; no swipe.
  void applyPopupSettings();
  void showError(const std::string& message);
  void hideError();
  // The pop-up's window to the alert level plus 1.2 (nothing when it is in no window).
  void assignWindowLevel();

  void closeButttonAction();
  void destructiveButtonAction();
  void constructiveButtonAction();

  bool textFieldShouldReturn(platform::ui::TextField& textField) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& textField,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;

 private:
  struct ModeNames {
    const char* screen;
    const char* saveAction;
    const char* cancelAction;
  };
  ModeNames modeNames() const;
  void setUp();
  void cancel();
  // Whether the mode's duplicate check refuses the name; the error text when it does.
  std::optional<std::string> refusal(const std::string& name) const;
};

}  // namespace vantaline

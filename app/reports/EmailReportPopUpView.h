// EmailReportPopUpView: the pop-up in which the user types the address a report goes to and an
// optional note. The caller sets the title, the send button's title, the presenter identifier and
// didAddEmail, and shows it with its own popupConfig. A send with an address that fails the
// app's e-mail check (trimmed) shows the error box and moves the note down; a valid one hands the
// address and the note over as typed, and the caller dismisses the pop-up. Typing in the address
// hides the error. Close dismisses the pop-up and calls didCancelEmail. The pop-up moves up over
// the keyboard (70 points above it, never above 20). Its content comes from the nib named after
// the class. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TextField.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class ErrorView;

class EmailReportPopUpView : public platform::ui::MessageView {
 public:
  static constexpr const char* kScreenName = "EMAIL_REPORT_POP_UP_SCREEN";
  static constexpr double kKeyboardSpacing = 70;
  static constexpr double kMinimumTop = 20;
  static constexpr double kErrorMinimumHeight = 40;

  EmailReportPopUpView();
  explicit EmailReportPopUpView(platform::ui::Rect frame);
  ~EmailReportPopUpView() override;

  std::shared_ptr<platform::ui::LayoutConstraint> addNoteTopConstraint;
  // The error box's height: its message's, at least 40 points.
  std::shared_ptr<platform::ui::LayoutConstraint> errorHeightConstraint;
  std::shared_ptr<platform::ui::Label> popUpTitle;
  std::shared_ptr<platform::ui::Label> errorLabel;
  std::shared_ptr<platform::ui::TextField> emailTextField;
  std::shared_ptr<ErrorView> emailErrorView;
  std::shared_ptr<platform::ui::Button> positiveButton;
  std::shared_ptr<platform::ui::TextField> addNoteTextField;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  platform::ui::MessageConfig popupConfig;
  double addnoteTopWithoutErrorMessageConstraints = 33;
  double addnoteTopWithErrorMessageConstraints = 50;
  std::function<void(const std::string& email, const std::string& note)> didAddEmail;
  std::function<void()> didCancelEmail;

  void positiveButtonAction();
  void closeButtonAction();
  void tappedOnView();
  void keyboardWillShow(const platform::Notification& notification);
  void keyboardWillHide(const platform::Notification& notification);
  void assignWindowLevel();
  void layoutSubviews() override;
  // Typing in the address hides the error; every change is allowed.
  bool emailFieldShouldChange();

 private:
  void setupView();
  void showError(bool shown);

  std::shared_ptr<platform::ui::TextFieldDelegate> emailDelegate_;
  platform::NotificationCenter::Token showObserver_;
  platform::NotificationCenter::Token hideObserver_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The size of the last layout pass.
  platform::ui::Size laidOutSize_;
};

}  // namespace vantaline

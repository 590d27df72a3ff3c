/*
 * Drives one report from drawing to preview, with an optional password prompt in between. The
 * drawn file is remembered in unpreviewedPdfPath_ as something to delete; presentPdfAtPath() lifts
 * that mark when it previews this very file, and processEndOfUserFlow() deletes whatever is still
 * marked. The branches of the flow therefore present first and end the flow afterwards. The
 * prompt's actions hold the controller strongly, while the presenter is held weakly.
 */
#include "KVQPDFInteractionController.h"

#include <filesystem>

#include "KVQPDFReport.h"
#include "KVQPDPPreviewController.h"
#include "PDFErrors.h"
#include "interface/KVQLocalizedString.h"
#include "platform/dispatch/DispatchQueue.h"
#include "ui/ZQAlert.h"
#include "ui/ZQColor.h"

namespace ritmova {

using platform::ui::AlertAction;
using platform::ui::AlertActionStyle;
using platform::ui::AlertController;
using platform::ui::ViewController;

std::shared_ptr<KVQPDFInteractionController> KVQPDFInteractionController::create(
    const std::shared_ptr<const KVQPDFConfig>& config,
    platform::Error* error) {
  auto fail = [&](platform::Error e) -> std::shared_ptr<KVQPDFInteractionController> {
    if (error)
      *error = std::move(e);
    return nullptr;
  };
  if (!config)
    return fail(pdfMissingPropertyError("The config property was not found"));
  if (auto recordError = KVQPDFReport::recordErrorForConfig(config.get()))
    return fail(std::move(*recordError));
  auto controller = std::make_shared<KVQPDFInteractionController>();
  // copy() gives nullptr when the recording has no uuid. The plain member copy then stands in, and
  // it shares the recording with the caller's configuration instead of owning a copy.
  controller->pdfConfig_ = config->copy();
  if (!controller->pdfConfig_)
    controller->pdfConfig_ = std::make_shared<KVQPDFConfig>(*config);
  return controller;
}

void KVQPDFInteractionController::presentPdfPreviewForConfig(
    const std::shared_ptr<const KVQPDFConfig>& config,
    const std::shared_ptr<ViewController>& presenter,
    bool supportsLandscape,
    bool showEncryptionPrompt,
    bool encryptionRequired) {
  // Keeps the controller alive through the delegate calls below, and is what the prompt's actions
  // capture.
  auto self = shared_from_this();
  if (auto d = delegate())
    d->pdfInteractionControllerWillPresentPdf(*this, *pdfConfig_);
  const auto path = KVQPDFReport::pdfPathForConfig(config);
  if (!path) {
    if (auto d = delegate())
      d->pdfInteractionControllerDidPresentPdf(*this, std::nullopt, *pdfConfig_, pdfDrawingError());
    return;
  }
  // From here on the file is deleted at the end of the flow unless a preview takes it over.
  unpreviewedPdfPath_ = path;
  const std::string title = KVQLocalizedString::ekgRecording();
  // Required protection brings up the prompt even when showEncryptionPrompt is false.
  if (!showEncryptionPrompt && !encryptionRequired) {
    presentPdfAtPath(*path, title, presenter, supportsLandscape);
    processEndOfUserFlow();
    return;
  }

  // The presenter keeps the prompt and the prompt keeps its actions, so a strong capture there
  // would close a reference cycle.
  std::weak_ptr<ViewController> weakPresenter = presenter;
  auto alert = AlertController::create(KVQLocalizedString::passwordProtectPdf(),
                                       KVQLocalizedString::inOrderToProtectYourPrivacy(),
                                       platform::ui::AlertControllerStyle::alert);
  currentAlertController_ = alert;
  std::weak_ptr<KVQPDFInteractionController> weak = self;
  alert->addTextField([weak](platform::ui::TextField& field) {
    auto controller = weak.lock();
    if (!controller)
      return;
    field.setTintColor(ZQColor::purple());
    field.isSecureTextEntry = true;
    field.clearButtonMode = platform::ui::TextFieldViewMode::always;
    field.setPlaceholder(KVQLocalizedString::password());
    field.returnKeyType = platform::ui::ReturnKeyType::next;
    field.setDelegate(std::static_pointer_cast<platform::ui::TextFieldDelegate>(controller));
  });
  // The field exists only after addTextField(). The text field callbacks compare against this
  // pointer to recognise the password field.
  ecgPasswordTextField_ = alert->textFields().back();

  // With required protection the dismissing action only ends the flow, which deletes the drawn
  // file; the choice to preview it unprotected is not offered.
  if (encryptionRequired) {
    alert->addAction(AlertAction::create(KVQLocalizedString::cancel(), AlertActionStyle::cancel,
                                         [self](AlertAction&) { self->processEndOfUserFlow(); }));
  } else {
    alert->addAction(AlertAction::create(
        KVQLocalizedString::skip(), AlertActionStyle::cancel,
        [self, weakPresenter, path = *path, title, supportsLandscape](AlertAction&) {
          self->presentPdfAtPath(path, title, weakPresenter.lock(), supportsLandscape);
          self->processEndOfUserFlow();
        }));
  }
  auto next = AlertAction::create(KVQLocalizedString::next(), AlertActionStyle::default_,
                                  [self, weakPresenter, supportsLandscape](AlertAction&) {
                                    const auto& field = self->ecgPasswordTextField_;
                                    const std::string password = field ? field->text() : "";
                                    auto d = self->delegate();
                                    // Shared by all copies of the completion, so that a second
                                    // call from the delegate has no effect.
                                    auto done = std::make_shared<bool>(false);
                                    auto completion = [self, weakPresenter, supportsLandscape,
                                                       done](std::optional<platform::Error> error,
                                                             std::optional<std::string> path) {
                                      // Captures by value because an async run can come after the
                                      // completion has returned and its arguments are gone. The
                                      // flag is tested in here, after the change of queue, and not
                                      // where the completion is called.
                                      auto finish = [=] {
                                        if (*done)
                                          return;
                                        *done = true;
                                        self->encryptionFinished(error, path, weakPresenter.lock(),
                                                                 supportsLandscape);
                                      };
                                      auto current = platform::DispatchQueue::current();
                                      if (current && current != platform::DispatchQueue::main())
                                        platform::DispatchQueue::main()->async(finish);
                                      else
                                        finish();
                                    };
                                    // When the delegate takes the job, the flow stays open and the
                                    // drawn file stays on disk for it until encryptionFinished()
                                    // runs. Without a delegate, or with the answer false, the flow
                                    // ends at once and the file is deleted.
                                    if (!d || !d->pdfInteractionControllerEncryptPDFWithPassword(
                                                  *self, password, *self->pdfConfig_, completion))
                                      self->processEndOfUserFlow();
                                  });
  // The field starts out empty; the text field callbacks enable the action once there is text.
  next->isEnabled = false;
  ecgPasswordEncryptAction_ = next;
  alert->addAction(next);
  alert->preferredAction = next;
  if (presenter)
    presenter->present(alert, true);
  // A prompt that could not be shown (no presenter, or one off screen or busy) ends the flow.
  if (!alert->presentingViewController())
    processEndOfUserFlow();
}

void KVQPDFInteractionController::encryptionFinished(
    const std::optional<platform::Error>& error,
    const std::optional<std::string>& path,
    const std::shared_ptr<ViewController>& presenter,
    bool supportsLandscape) {
  auto keep = shared_from_this();
  // An error wins over a path given along with it, and a missing path without an error is reported
  // as a drawing error.
  if (error || !path) {
    const platform::Error reported = error ? *error : pdfDrawingError();
    ZQAlert::showAlertOrangeDefaultTitleOkayToDismissWithError(reported);
    if (auto d = delegate())
      d->pdfInteractionControllerDidPresentPdf(*this, std::nullopt, *pdfConfig_, reported);
  } else {
    // If "a.pdf" was drawn and the delegate returns "b.pdf", the preview shows "b.pdf" and "a.pdf"
    // stays marked, so the end of the flow deletes it. If the file was protected in place and the
    // same path comes back, the preview lifts the mark and the file is kept.
    presentPdfAtPath(*path, KVQLocalizedString::ekgRecording(), presenter, supportsLandscape);
  }
  processEndOfUserFlow();
}

void KVQPDFInteractionController::presentPdfAtPath(const std::string& path,
                                                   const std::string& title,
                                                   const std::shared_ptr<ViewController>& presenter,
                                                   bool supportsLandscape) {
  auto keep = shared_from_this();
  // Comes before the presenter check, so the delegate hears the path even when there is nobody
  // left to present the preview.
  if (auto d = delegate())
    d->pdfInteractionControllerDidPresentPdf(*this, path, *pdfConfig_, std::nullopt);
  if (!presenter)
    return;
  if (unpreviewedPdfPath_ == path)
    unpreviewedPdfPath_.reset();
  presenter->present(
      KVQPDPPreviewController::viewControllerWithPdfFilePath(path, title, supportsLandscape), true);
}

// May be called repeatedly: a second call finds the references and the path already reset. The
// password text is wiped before the field is released, since the alert may still hold the field.
void KVQPDFInteractionController::processEndOfUserFlow() {
  if (ecgPasswordTextField_)
    ecgPasswordTextField_->setText("");
  currentAlertController_.reset();
  ecgPasswordEncryptAction_.reset();
  ecgPasswordTextField_.reset();
  if (unpreviewedPdfPath_) {
    std::error_code ignored;
    // The error_code overload keeps a file that is already gone or cannot be deleted from
    // throwing.
    std::filesystem::remove(*unpreviewedPdfPath_, ignored);
    unpreviewedPdfPath_.reset();
  }
}

bool KVQPDFInteractionController::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& field,
    platform::ui::TextRange range,
    const std::string& replacement) {
  if (&field == ecgPasswordTextField_.get()) {
    // The field still holds the text from before the edit, so the result is worked out on a copy.
    // Deleting the last character of "a" (location 0, length 1, replacement "") gives "" and
    // disables "Next".
    std::string text = field.text();
    // std::string::replace throws for a start beyond the end. Such a range leaves the copy as it
    // is, and an overlong length is cut to what remains.
    if (range.location <= text.size())
      text.replace(range.location, std::min(range.length, text.size() - range.location),
                   replacement);
    enableEncryptAction(!text.empty());
  }
  return true;
}

bool KVQPDFInteractionController::textFieldShouldClear(platform::ui::TextField& field) {
  if (&field == ecgPasswordTextField_.get())
    enableEncryptAction(false);
  return true;
}

void KVQPDFInteractionController::enableEncryptAction(bool enabled) {
  auto action = ecgPasswordEncryptAction();
  if (!action)
    return;
  action->isEnabled = enabled;
  auto alert = currentAlertController();
  // The button is looked up only once the prompt's view is loaded; before that, just the action's
  // own flag is set.
  if (alert && alert->isViewLoaded())
    if (auto button = alert->buttonForAction(action.get()))
      button->setEnabled(enabled);
}

}  // namespace ritmova

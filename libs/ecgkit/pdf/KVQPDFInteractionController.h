// KVQPDFInteractionController: takes a report configuration to the screen. It has the report
// drawn, optionally asks for a password with which the application (its delegate) protects the
// file, and presents the file in KVQPDPPreviewController. The kit encrypts nothing itself.
//
// The flow: the delegate hears "will present", then the report is drawn (a failure is reported to
// the delegate as code 0 and shown to nobody). Without a prompt the file is previewed at once.
// With one, an alert asks for the password: "Skip" previews the unprotected file, or, when
// protection is required, "Cancel" ends the flow; "Next" (enabled only while the field holds
// text) hands the password to the delegate, whose completion (on the main thread) brings the
// protected file to the preview, or an error to the kit's alert and to the delegate. The
// unprotected file is removed when a flow ends without previewing it, or when the prompt cannot be
// shown; the password is handed on and never kept. While the prompt is up its actions hold the
// controller, which knows the prompt and its "Next" action only weakly. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "KVQPDFConfig.h"
#include "platform/foundation/Error.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace ritmova {

class KVQPDFInteractionController;

class KVQPDFInteractionControllerDelegate {
 public:
  using EncryptionCompletion =
      std::function<void(std::optional<platform::Error> error, std::optional<std::string> path)>;

  virtual ~KVQPDFInteractionControllerDelegate() = default;
  virtual void pdfInteractionControllerWillPresentPdf(KVQPDFInteractionController&,
                                                      const KVQPDFConfig& /*config*/) {}
  // With the path just before a preview; with none and the error when the report could not be
  // drawn or protected.
  virtual void pdfInteractionControllerDidPresentPdf(KVQPDFInteractionController&,
                                                     const std::optional<std::string>& /*path*/,
                                                     const KVQPDFConfig& /*config*/,
                                                     const std::optional<platform::Error>&) {}
  // Protects the file written for the configuration and calls the completion once, on the main
  // thread, with the protected file's path or an error. Answers false when the delegate does not
  // protect files (then the flow ends).
  virtual bool pdfInteractionControllerEncryptPDFWithPassword(KVQPDFInteractionController&,
                                                              const std::string& /*password*/,
                                                              const KVQPDFConfig& /*config*/,
                                                              EncryptionCompletion /*completion*/) {
    return false;
  }
};

class KVQPDFInteractionController
    : public platform::ui::TextFieldDelegate,
      public std::enable_shared_from_this<KVQPDFInteractionController> {
 public:
  // initWithConfig:error:; nullptr, with the error stored when `error` is given, without a
  // configuration (2), a recording (1), its recording time (2) or its recording configuration (2).
  static std::shared_ptr<KVQPDFInteractionController> create(
      const std::shared_ptr<const KVQPDFConfig>& config,
      platform::Error* error = nullptr);

  void setDelegate(std::weak_ptr<KVQPDFInteractionControllerDelegate> d) {
    delegate_ = std::move(d);
  }
  std::shared_ptr<KVQPDFInteractionControllerDelegate> delegate() const { return delegate_.lock(); }
  const std::shared_ptr<KVQPDFConfig>& pdfConfig() const { return pdfConfig_; }
  std::shared_ptr<platform::ui::AlertController> currentAlertController() const {
    return currentAlertController_.lock();
  }
  std::shared_ptr<platform::ui::AlertAction> ecgPasswordEncryptAction() const {
    return ecgPasswordEncryptAction_.lock();
  }
  const std::shared_ptr<platform::ui::TextField>& ecgPasswordTextField() const {
    return ecgPasswordTextField_;
  }

  // Draws the given configuration; the delegate is told about pdfConfig().
  void presentPdfPreviewForConfig(const std::shared_ptr<const KVQPDFConfig>& config,
                                  const std::shared_ptr<platform::ui::ViewController>& presenter,
                                  bool supportsLandscape,
                                  bool showEncryptionPrompt,
                                  bool encryptionRequired);
  void presentPdfAtPath(const std::string& path,
                        const std::string& title,
                        const std::shared_ptr<platform::ui::ViewController>& presenter,
                        bool supportsLandscape);
  void processEndOfUserFlow();

  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  bool textFieldShouldClear(platform::ui::TextField& field) override;

 private:
  // Enables or disables "Next" and its button on the prompt.
  void enableEncryptAction(bool enabled);
  void encryptionFinished(const std::optional<platform::Error>& error,
                          const std::optional<std::string>& path,
                          const std::shared_ptr<platform::ui::ViewController>& presenter,
                          bool supportsLandscape);

  std::weak_ptr<KVQPDFInteractionControllerDelegate> delegate_;
  std::shared_ptr<KVQPDFConfig> pdfConfig_;
  // The prompt's actions hold this controller: the prompt (kept by its presenter) and its action
  // are only known here, so that a prompt taken away without a tap frees both.
  std::weak_ptr<platform::ui::AlertController> currentAlertController_;
  std::weak_ptr<platform::ui::AlertAction> ecgPasswordEncryptAction_;
  std::shared_ptr<platform::ui::TextField> ecgPasswordTextField_;
  // The report drawn by this flow until it is previewed.
  std::optional<std::string> unpreviewedPdfPath_;
};

}  // namespace ritmova

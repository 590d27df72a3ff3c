/*
 * Builds an ECG report as a PDF, has the kit preview it, and can swap in a password-protected
 * copy. generatePDFReport takes the configuration from the installed services, adds the
 * blood-pressure pair to the notes and hands the result to the kit with this screen as delegate.
 * The kit then calls back: one callback leads to checkPDF, the other to encryptPDF, whose result
 * arrives later in presentProtectedPDF. The services are shared by all screens, so they must be
 * installed before a report is requested; without a configuration nothing is shown.
 */
#include "screen/EKGBaseViewController.h"

#include "analytics/WQAnalytics.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/NavigationController.h"
#include "ui/AppHost.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace ekgbasescreen {

// The set is allocated on first use and never deleted, so it stays usable while other statics are
// destroyed at exit.
EKGReportServices& services() {
  static EKGReportServices* installed = new EKGReportServices();
  return *installed;
}

// Delegate callbacks receive the configuration by const reference, while the kit's path lookup is
// given a shared pointer; the copy bridges the two.
std::shared_ptr<const ritmova::KVQPDFConfig> copied(const ritmova::KVQPDFConfig& config) {
  return config.copy();
}

}  // namespace ekgbasescreen

// Assigns into the one shared object, so references already obtained from reportServices() see the
// new functions.
void EKGBaseViewController::setReportServices(EKGReportServices services) {
  ekgbasescreen::services() = std::move(services);
}

const EKGReportServices& EKGBaseViewController::reportServices() {
  return ekgbasescreen::services();
}

void EKGBaseViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
}

// For 120 over 80 the two formats are filled with "- 120" and "- 80".
std::string EKGBaseViewController::pairText(const EKGPairedReading& reading) {
  const std::string systolic = Utilities::formatted(localized("daily_report_value_systolic"),
                                                    {"- " + std::to_string(reading.systolic)});
  const std::string diastolic = Utilities::formatted(localized("daily_report_value_diastolic"),
                                                     {"- " + std::to_string(reading.diastolic)});
  return "(" + systolic + ", " + diastolic + ")";
}

void EKGBaseViewController::generatePDFReport(const EKGRecord& record,
                                              const std::optional<EKGPairedReading>& bpReading,
                                              bool share) {
  if (record.originalPath().empty() || record.enhancedPath().empty())
    return;
  const auto& services = reportServices();
  auto config = services.pdfConfiguration ? services.pdfConfiguration(record) : nullptr;
  if (!config)
    return;
  // The pair is written only when the metadata already has notes, even empty ones. Empty notes
  // become the pair alone; notes "after run" become the pair, then ", after run". The edit is made
  // on a copy, so setMetadata is needed to store it.
  if (bpReading && config->metadata()) {
    auto metadata = *config->metadata();
    if (metadata.notes) {
      const std::string pair = pairText(*bpReading);
      metadata.notes = metadata.notes->empty() ? pair : pair + ", " + *metadata.notes;
      config->setMetadata(metadata);
    }
  }
  platform::Error error;
  auto controller = ritmova::KVQPDFInteractionController::create(config, &error);
  if (!controller) {
    showAlert(localized("ekg_error_generating_pdf_report"));
    return;
  }
  // This member shares ownership of the controller beyond this call; the next report replaces it.
  pdfController_ = controller;
  controller->setDelegate(
      std::dynamic_pointer_cast<ritmova::KVQPDFInteractionControllerDelegate>(shared_from_this()));
  if (share)
    if (auto host = AppHost::current())
      host->setOrientationLock(platform::ui::InterfaceOrientationMask::landscape);
  controller->presentPdfPreviewForConfig(config, shared_from_this(), true,
                                         !UserProfileManager::isFullOfflineUser(), false);
}

bool EKGBaseViewController::pdfInteractionControllerEncryptPDFWithPassword(
    ritmova::KVQPDFInteractionController&,
    const std::string& password,
    const ritmova::KVQPDFConfig& config,
    EncryptionCompletion) {
  // The protected copy is presented here, not handed back to the kit.
  encryptPDF(password, config);
  return true;
}

void EKGBaseViewController::pdfInteractionControllerDidPresentPdf(
    ritmova::KVQPDFInteractionController&,
    const std::optional<std::string>&,
    const ritmova::KVQPDFConfig& config,
    const std::optional<platform::Error>&) {
  checkPDF(config);
}

void EKGBaseViewController::encryptPDF(const std::optional<std::string>& password,
                                       const ritmova::KVQPDFConfig& config) {
  // A default-constructed error means that the kit gave no reason, which the comparison below
  // relies on.
  platform::Error error;
  auto path = ritmova::KVQPDFReport::pdfPathForConfig(ekgbasescreen::copied(config), &error);
  if (!path) {
    // The alert only for a failure the kit explains; without one the request ends quietly.
    if (error != platform::Error())
      showAlert(localized("ekg_error_generating_pdf_report"));
    return;
  }
  // The path is requested before this check, so a rendering failure is reported even when no
  // password was given.
  if (!config.fileName() || !password)
    return;
  const auto& services = reportServices();
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    showAlert(services.noConnectionMessage ? services.noConnectionMessage() : localized(""));
    return;
  }
  if (!services.encryptPDF) {
    showAlert(localized("ekg_error_generating_pdf_report"));
    return;
  }
  // Started after the last early return, because only presentProtectedPDF hides it again.
  startLoadingIndicator();
  // The pending request must not keep the screen alive; if the screen is gone, the result is
  // dropped.
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  services.encryptPDF(
      *config.fileName(), *path, *password,
      [weak](std::optional<std::string> protectedPath, std::optional<std::string> message) {
        auto screen = std::dynamic_pointer_cast<EKGBaseViewController>(weak.lock());
        if (screen)
          screen->presentProtectedPDF(protectedPath, message);
      });
}

void EKGBaseViewController::presentProtectedPDF(const std::optional<std::string>& path,
                                                const std::optional<std::string>& errorMessage) {
  // Hidden before the outcome is examined, so success and failure both clear it. A path wins over
  // a message, and with neither the screen just returns to idle.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (path) {
    auto preview = ritmova::KVQPDPPreviewController::viewControllerWithPdfFilePath(
        *path, localized("ekg_recording_screen_title"), true);
    WQAnalytics::shared().trackScreen("EKG_REPORT_PDF_SCREEN");
    if (auto navigation = navigationController())
      navigation->present(preview, true);
    return;
  }
  if (errorMessage)
    showAlert(*errorMessage);
}

void EKGBaseViewController::checkPDF(const ritmova::KVQPDFConfig& config) {
  platform::Error error;
  if (!ritmova::KVQPDFReport::pdfPathForConfig(ekgbasescreen::copied(config), &error) &&
      error != platform::Error())
    showAlert(localized("ekg_error_generating_pdf_report"));
}

}  // namespace vantaline

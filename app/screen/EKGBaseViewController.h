// EKGBaseViewController: the base of the ECG result screens and of the extended history screens.
// It adds the ECG PDF report: the report's configuration for a stored recording, the paired
// blood-pressure values written into its notes, the kit's rendering and presentation, and, when
// the user asks for a password, the web service's protected copy presented in the kit's preview.
// What the report needs of the ECG feature and the cloud comes through EKGReportServices, which
// the app installs at start. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "RitmovaKitLite.h"
#include "data/EKGRecord.h"
#include "screen/BaseViewController.h"

namespace vantaline {

// A blood-pressure reading paired with the recording.
struct EKGPairedReading {
  int64_t systolic = 0;
  int64_t diastolic = 0;
};

struct EKGReportServices {
  using EncryptCompletion =
      std::function<void(std::optional<std::string> path, std::optional<std::string> message)>;
  // The report's configuration of a recording; none when there is none.
  std::function<std::shared_ptr<ritmova::KVQPDFConfig>(const EKGRecord&)> pdfConfiguration;
  // Protects the PDF through the web service; the completion runs once on the main queue.
  std::function<void(const std::string& fileName,
                     const std::string& path,
                     const std::string& password,
                     EncryptCompletion completion)>
      encryptPDF;
  // The text of the error code "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER".
  std::function<std::string()> noConnectionMessage;
};

class EKGBaseViewController : public BaseViewController,
                              public ritmova::KVQPDFInteractionControllerDelegate {
 public:
  static void setReportServices(EKGReportServices services);
  static const EKGReportServices& reportServices();

  void viewDidLoad() override;

  // Shows the recording's report (nothing without both recording files or a configuration);
  // `share` locks the app to landscape first.
  void generatePDFReport(const EKGRecord& record,
                         const std::optional<EKGPairedReading>& bpReading,
                         bool share);
  // "(" + systolic text + ", " + diastolic text + ")", each a filled "daily_report_value_*"
  // format with "- <value>".
  static std::string pairText(const EKGPairedReading& reading);

  bool pdfInteractionControllerEncryptPDFWithPassword(ritmova::KVQPDFInteractionController&,
                                                      const std::string& password,
                                                      const ritmova::KVQPDFConfig& config,
                                                      EncryptionCompletion completion) override;
  void pdfInteractionControllerDidPresentPdf(ritmova::KVQPDFInteractionController&,
                                             const std::optional<std::string>& path,
                                             const ritmova::KVQPDFConfig& config,
                                             const std::optional<platform::Error>&) override;

  void encryptPDF(const std::optional<std::string>& password, const ritmova::KVQPDFConfig& config);
  void presentProtectedPDF(const std::optional<std::string>& path,
                           const std::optional<std::string>& errorMessage);
  void checkPDF(const ritmova::KVQPDFConfig& config);

  // The kit's controller of the report on screen.
  const std::shared_ptr<ritmova::KVQPDFInteractionController>& pdfController() const {
    return pdfController_;
  }

 private:
  std::shared_ptr<ritmova::KVQPDFInteractionController> pdfController_;
};

}  // namespace vantaline

// KVQPDFReport: the ECG report of one recording as a PDF file in the temporary folder, under the
// configuration's file name (one file-name part; an existing file is replaced). The checks come
// in this order, each an error of KVQErrorDomainPdf: no recording (1); no recording time, no
// recording configuration, no file for the chosen filter, or a file name that is not one name (2);
// then those of the drawing (PDF6LeadReport). The date printed is the recording time in full date
// and medium time style, in the recording's own time zone when it has one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "KVQPDFConfig.h"
#include "ReportParameters.h"
#include "platform/foundation/Error.h"

namespace ritmova {

class KVQPDFReport {
 public:
  // The path of the written file, or nullopt with the error stored when `error` is given.
  static std::optional<std::string> pdfPathForConfig(
      const std::shared_ptr<const KVQPDFConfig>& config,
      platform::Error* error = nullptr);
  // The first of: no recording (1), no recording time (2), no recording configuration (2).
  static std::optional<platform::Error> recordErrorForConfig(const KVQPDFConfig* config);
  // Where the file of this configuration is written; nullopt when its name is not one file name.
  static std::optional<std::string> outputPathForConfig(const KVQPDFConfig& config);
};

}  // namespace ritmova

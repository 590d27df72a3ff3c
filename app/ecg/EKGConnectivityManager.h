// EKGConnectivityManager: where the app meets the ECG kit outside the kit's screens: it rebuilds
// the kit's recording, report configuration and report metadata from a stored EKGRecord. It keeps
// no state. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "data/EKGRecord.h"

namespace ritmova {
class KVQEcgRecord;
class KVQPDFConfig;
struct KVQPDFMetadata;
}  // namespace ritmova

namespace vantaline {

class EKGConnectivityManager {
 public:
  static EKGConnectivityManager& shared();

  // The kit's recording of a stored one, without device: its evaluation (no errors), its
  // configuration (the kit's defaults when none is stored), its time in whole seconds and the
  // offset held in timeZone; the stored file paths when set. None without a record or when the
  // kit refuses the configuration.
  std::shared_ptr<ritmova::KVQEcgRecord> kitRecord(const std::optional<EKGRecord>& record) const;
  // The report of the record: A4 unless the user's settings ask for "KVQPaperSizeLetter", the
  // logo "VelmoLogoBlue" and pdfMetadata(). None without a kit recording.
  std::shared_ptr<ritmova::KVQPDFConfig> pdfConfiguration(
      const std::optional<EKGRecord>& record) const;
  // The patient's name, date of birth ("MM/dd/yyyy") and age ("<n>yrs") unless the recording is a
  // guest's, and the record's notes and tags. Empty when the user has no profile.
  ritmova::KVQPDFMetadata pdfMetadata(const std::optional<EKGRecord>& record) const;
};

}  // namespace vantaline

// EKGConnectivityManager: where the app meets the ECG kit outside the kit's screens: it sets the
// kit up, builds the configuration every recording screen opens with (from the chosen recorder and
// the user's ECG settings), turns a finished kit recording into the dictionary an EKGRecord is made
// from, and rebuilds the kit's recording, report configuration and report metadata from a stored
// EKGRecord. It keeps no state. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "data/EKGRecord.h"
#include "ecg/EKGDeviceModel.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace ritmova {
class KVQEcgRecord;
class KVQPDFConfig;
class KVQEcgRecordingConfig;
struct KVQDevice;
class KVQEcgEvaluation;
struct KVQPDFMetadata;
}  // namespace ritmova

namespace vantaline {

class EKGConnectivityManager {
 public:
  static EKGConnectivityManager& shared();

  // Names the app to the kit ("Tandry"), sets the kit up and turns its own recording confirmation
  // off. Called once, by the splash screen after the database has been opened.
  void setUpKit() const;
  // The configuration a recording screen opens with: the model's device type (else the settings',
  // else "KVQDeviceTypeUnknown"), the settings' leads (forced to 1 but for the six-lead recorder),
  // filter, longest recording and mains frequency (2, 30 and 60 without settings), the offered
  // model's name and, for the combined monitor, its instructions. None when the kit refuses it.
  std::shared_ptr<ritmova::KVQEcgRecordingConfig> recordingConfiguration(
      const std::optional<EKGDeviceModel>& model) const;
  // The combined monitor's instruction text ("ecg_realtime_help_tessaro_new") in the user's ECG
  // language: the first of the region's ECG languages that contains the profile's locale, else the
  // region's ECG fallback; the app's own texts without a profile locale or such a folder.
  std::string tessaroInstructionMessage() const;
  // The dictionary EKGRecord::fromDictionary() makes a new recording of. None when the recording's
  // time cannot be given in milliseconds (not finite or out of range).
  std::optional<platform::Dictionary> recordDictionary(const ritmova::KVQEcgRecord& record) const;
  platform::Dictionary deviceDictionary(const ritmova::KVQDevice& device) const;
  platform::Dictionary configDictionary(const ritmova::KVQEcgRecordingConfig& config) const;
  platform::Dictionary evaluationDictionary(const ritmova::KVQEcgEvaluation& evaluation) const;
  // One error of the kit's evaluation; none for an error of another domain.
  std::optional<platform::Dictionary> errorDictionary(const platform::Error& error) const;
  // kitRecord() with the stored device and the filter chosen here (1 with filterTypeOne, else 2),
  // at offset 0: what the trace of a stored recording is drawn from.
  std::shared_ptr<ritmova::KVQEcgRecord> traceRecord(const std::optional<EKGRecord>& record,
                                                     bool filterTypeOne) const;
  // False only when the user's settings exist and name no recorder ("KVQDeviceTypeUnknown").
  bool isEKGDeviceConfigured() const;

  // The kit's recording of a stored one, without device: its evaluation (no errors), its
  // configuration (the kit's defaults when none is stored), its time in whole seconds and the
  // offset held in timeZone; the stored file paths when set. None without a record or when the
  // kit refuses the configuration.
  std::shared_ptr<ritmova::KVQEcgRecord> kitRecord(const std::optional<EKGRecord>& record) const;
  // The parts kitRecord() is built of, each on its own (a list that shows only the result reads
  // these rather than building every recording): the kit's evaluation of a stored one (an empty
  // one without), and the recording configuration of the record (the filter when given replaces
  // the stored one), none when the kit refuses it, and then there is no kit recording either.
  static std::shared_ptr<ritmova::KVQEcgEvaluation> kitEvaluation(
      const std::optional<EKGEvaluation>& evaluation);
  static std::shared_ptr<ritmova::KVQEcgRecordingConfig> kitConfiguration(
      const EKGRecord& record,
      std::optional<int64_t> filterType = std::nullopt);
  // The report of the record: A4 unless the user's settings ask for "KVQPaperSizeLetter", the
  // logo "VelmoLogoBlue" and pdfMetadata(). None without a kit recording.
  std::shared_ptr<ritmova::KVQPDFConfig> pdfConfiguration(
      const std::optional<EKGRecord>& record) const;
  // The patient's name, date of birth ("MM/dd/yyyy") and age ("<n>yrs") unless the recording is a
  // guest's, and the record's notes and tags. Empty when the user has no profile.
  ritmova::KVQPDFMetadata pdfMetadata(const std::optional<EKGRecord>& record) const;

 private:
  // kitRecord() and traceRecord(): the filter when given replaces the stored one; the offset when
  // given replaces the stored one.
  std::shared_ptr<ritmova::KVQEcgRecord> rebuiltRecord(const EKGRecord& record,
                                                       std::shared_ptr<ritmova::KVQDevice> device,
                                                       std::optional<int64_t> filterType,
                                                       std::optional<int64_t> offset) const;
};

}  // namespace vantaline

// VitalDataRequestType: the calls that move readings and their companions between the phone and
// the web service: upload and paged download of each kind of reading, event records as settings
// documents, the whole-history and pulse-wave uploads, ECG files and images, the user's
// medication details, the server-built report and its password, and the partner heart-rhythm
// app's session. Every case sends the access token. Paged downloads carry the cursor as
// "lastSyncedTime" and the page key as "nextpaginationKey": left out when zero for the kinds
// keyed by number, sent whenever given (zero included) for medication readings and details, whose
// page key is text (left out when empty). Optional values are inserted only when present.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/VitalDataCategory.h"
#include "network/RequestTypeProtocol.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class VitalDataRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "VitalDataRequestType";

  enum class Case {
    saveRecords,
    shareReport,
    encryptReport,
    syncUserMedication,
    uploadEKGRecords,
    uploadEKGImage,
    syncAllReadings,
    postBloodPressure,
    postPPWData,
    getBloodPressure,
    postWeight,
    getWeight,
    postTemperature,
    getTemperature,
    postSleep,
    getSleep,
    postActivity,
    getActivity,
    postOxygen,
    getOxygen,
    postReminder,
    getReminder,
    postActivityFromAppleHealth,
    getActivityFromAppleHealth,
    postSymptom,
    getSymptom,
    postEKG,
    getEKG,
    postRecord,
    getRecord,
    postMedicationReading,
    getMedicationReading,
    getSessionTokenForSivaro,
    cardiogramReading,
    getRecords,
  };

  // The payload values; each case reads those its table row names.
  struct Payload {
    // saveRecords, shareReport, encryptReport.
    platform::Dictionary details;
    // The records of an upload (measurements; details of postSymptom; detail of
    // syncUserMedication).
    std::optional<platform::Array> measurements;
    std::optional<double> lastSyncTime;
    // The numeric page key of the get cases.
    std::optional<double> nextPage;
    // The text page key of getMedicationReading and syncUserMedication.
    std::optional<std::string> nextPageKey;
    std::optional<std::string> phoneIdentifier;
    // getMedicationReading, getSessionTokenForSivaro: the UTC offset in seconds as text.
    std::string timeZone;
    // getSessionTokenForSivaro.
    std::string locale;
    // syncAllReadings: "bp" or "weight".
    std::string readingType;
    bool onlineFeature = false;
    // ECG uploads.
    std::optional<double> measurementDate;
    std::string originalFile;
    std::string enhancedFile;
    std::optional<std::string> imageFile;
  };

  VitalDataRequestType(Case requestCase, Payload payload)
      : requestCase(requestCase), payload(std::move(payload)) {}
  explicit VitalDataRequestType(Case requestCase) : requestCase(requestCase) {}

  // The upload case of one kind with these records. userMedication and sivaro have no upload
  // case: none.
  static std::optional<VitalDataRequestType> upload(VitalDataCategory category,
                                                    std::optional<platform::Array> measurements);

  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  Payload payload;
};

}  // namespace vantaline

// ReportServices: what the report and care-team screens ask of the cloud synchronisation, which
// sits above the reports. The composition root installs the app's answers; a holder without them
// fails (MissingServiceError).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/ContentRequestTypes.h"
#include "network/ProfileRequestType.h"
#include "network/RequestPerformer.h"
#include "network/VitalDataRequestType.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class ReportServices {
 public:
  virtual ~ReportServices() = default;

  // Sends a care-team request on a new web service; the completion gets the response envelope
  // on the main queue (the offline envelope without a network, nothing sent).
  virtual void performCareTeamRequest(const CareTeamRequestType& request,
                                      ResponseCompletion completion) = 0;
  // Sends a profile request (the profile upload, POST "/user") on a new web service; the
  // completion gets the response on the main queue (the offline answer without a network).
  virtual void performProfileRequest(const ProfileRequestType& request,
                                     ResponseCompletion completion) = 0;
  // The message key the error-code table gives for a code; empty when it has none.
  virtual std::string errorMessageKey(const std::string& code) = 0;
  // The localised message of a failed response's "errorCode", when the table knows it.
  virtual std::optional<std::string> localizedErrorMessage(
      const platform::Dictionary& response) = 0;
  // Uploads the profile (over the cloud's copy taken first; the save-user request with the
  // consent-platform flag the region and the user's consent choice give); the completion gets the
  // handled answer on the main queue, records still as the body was built marked synced on
  // success.
  virtual void uploadProfile(std::function<void(const platform::Dictionary&)> completion) = 0;
  // The same upload with the caller's changes applied to the body built after the cloud's copy
  // came down, sent with the given consent-platform flag. The cloud's copy unanswered, its answer
  // goes to the completion and nothing is sent; without a profile the completion gets
  // {"success": false} before this returns.
  virtual void uploadAmendedProfile(
      std::function<void(platform::Dictionary&)> amend,
      bool consentFlag,
      std::function<void(const platform::Dictionary&)> completion) = 0;

  // Sends a reading-data request (the standard report, POST "/generate-mobile-report") on a new
  // web service; the completion gets the response on the main queue (the offline answer without
  // a network).
  virtual void performVitalDataRequest(const VitalDataRequestType& request,
                                       ResponseCompletion completion) = 0;
  // The display name of this app's first active paired device (oldest update first) as the
  // report request's device list: one name, or empty when there is no such device or its name is
  // empty. None when the user's database does not open.
  virtual std::optional<std::vector<std::string>> reportDeviceLocalNames() = 0;
  // Uploads the profile in the background (the profile step of the synchronisation).
  virtual void syncProfile() = 0;
  // The report history's requests: a page of the list ("standard" or "premium"), a report sent
  // again, a report's file address; each completion gets the response on the main queue.
  virtual void getReports(const std::string& nextPaginationKey,
                          bool standard,
                          ResponseCompletion completion) = 0;
  virtual void resendReport(const std::string& reportId,
                            const std::string& notes,
                            const std::string& sendTo,
                            ResponseCompletion completion) = 0;
  virtual void viewReport(const std::string& reportId, ResponseCompletion completion) = 0;
  // Asks the web service for a report of the period (ms since 1970; POST
  // "/generate-mobile-report", "STANDARD" or "PREMIUM"), the period's missing ECG images uploaded
  // first; the completion gets the response on the main queue.
  virtual void generateReport(int64_t from,
                              int64_t to,
                              bool sendMail,
                              const std::string& notes,
                              const std::string& sendTo,
                              bool standard,
                              ResponseCompletion completion) = 0;
  // Reads static contents (GET "/static-contents") on a new web service; the completion gets the
  // response on the main queue.
  virtual void performContentsRequest(const ContentsRequestType& request,
                                      ResponseCompletion completion) = 0;

  static void install(std::shared_ptr<ReportServices> services);
  static std::shared_ptr<ReportServices> shared();
};

}  // namespace vantaline

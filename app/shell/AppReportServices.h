// AppReportServices: the report screens' requests and error texts answered by the cloud data
// manager.
#pragma once

#include "reports/ReportServices.h"

namespace vantaline {

// Has no data members: what a request needs comes in through its arguments and the answer leaves
// through its completion, so requests do not mix here.
class AppReportServices : public ReportServices {
 public:
  void performCareTeamRequest(const CareTeamRequestType& request,
                              ResponseCompletion completion) override;
  void performProfileRequest(const ProfileRequestType& request,
                             ResponseCompletion completion) override;
  std::string errorMessageKey(const std::string& code) override;
  std::optional<std::string> localizedErrorMessage(const platform::Dictionary& response) override;
  // Uploads the profile unamended, under the consent flag that ProfileOperation reports.
  void uploadProfile(std::function<void(const platform::Dictionary&)> completion) override;
  // The amend callable takes the dictionary by non-const reference and so changes it in place,
  // while the completion gets a const one.
  void uploadAmendedProfile(std::function<void(platform::Dictionary&)> amend,
                            bool consentFlag,
                            std::function<void(const platform::Dictionary&)> completion) override;
  void getReports(const std::string& nextPaginationKey,
                  bool standard,
                  ResponseCompletion completion) override;
  // Id, notes and recipient are all strings, so the compiler cannot catch arguments given in the
  // wrong order.
  void resendReport(const std::string& reportId,
                    const std::string& notes,
                    const std::string& sendTo,
                    ResponseCompletion completion) override;
  void viewReport(const std::string& reportId, ResponseCompletion completion) override;
  void generateReport(int64_t from,
                      int64_t to,
                      bool sendMail,
                      const std::string& notes,
                      const std::string& sendTo,
                      bool standard,
                      ResponseCompletion completion) override;
  void performContentsRequest(const ContentsRequestType& request,
                              ResponseCompletion completion) override;
  void performVitalDataRequest(const VitalDataRequestType& request,
                               ResponseCompletion completion) override;
  // No value means that the database could not be opened. An empty list means that it opened but
  // yielded no active device with a display name.
  std::optional<std::vector<std::string>> reportDeviceLocalNames() override;
  void syncProfile() override;
};

}  // namespace vantaline

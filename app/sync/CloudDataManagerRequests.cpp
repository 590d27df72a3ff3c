// CloudDataManager: the dispatch operation of each request family, and the report, rewards and
// shop operations that build their requests.
#include <cmath>

#include "network/ApplicationRequestTypes.h"
#include "network/AuthenticationRequestType.h"
#include "network/ContentRequestTypes.h"
#include "network/ProfileRequestType.h"
#include "network/RequestFamily.h"
#include "network/VitalDataRequestType.h"
#include "network/WebService.h"
#include "platform/foundation/TimeZone.h"
#include "sync/CloudDataManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace clouddispatch {

// Turns typed requests into web service calls. Each operation below builds a request object and
// gives it to the dispatch method of its family, and those methods all end in this template. It
// creates a web service when none is passed, replaces an empty completion with one that does
// nothing, and hands both to performRequest with a shared copy of the request. generateReport is
// the one operation with a step in front: its request is ready first but leaves only from the
// callback of the ECG image upload.
template <class Family>
void send(const Family& request,
          ResponseCompletion completion,
          std::shared_ptr<WebService> webService) {
  if (!webService)
    webService = WebService::create();
  // From here on the completion can be called without a test, so a caller with no interest in the
  // answer may pass an empty one.
  if (!completion)
    completion = [](const platform::Dictionary&) {};
  // The request arrives by reference and is often a temporary, as in getReports. The shared copy
  // keeps it alive for as long as the web call needs it, and const stops its holders from changing
  // it.
  CloudDataManager::performRequest(webService, std::make_shared<const Family>(request),
                                   std::move(completion));
}

}  // namespace clouddispatch

// The family type selects the instance of send, so the dispatch methods cannot drift apart in how
// they fill in defaults. A new family needs a line in the list below and a matching declaration in
// the class.
#define VANTALINE_FAMILY_DISPATCH(Name, Family)                                     \
  void CloudDataManager::Name(const Family& request, ResponseCompletion completion, \
                              std::shared_ptr<WebService> webService) {             \
    clouddispatch::send(request, std::move(completion), std::move(webService));     \
  }
VANTALINE_FAMILY_DISPATCH(performVitalDataRequest, VitalDataRequestType)
VANTALINE_FAMILY_DISPATCH(performProfileRequest, ProfileRequestType)
VANTALINE_FAMILY_DISPATCH(performAuthenticationRequest, AuthenticationRequestType)
VANTALINE_FAMILY_DISPATCH(performApplicationRequest, ApplicationRequestType)
VANTALINE_FAMILY_DISPATCH(performDeviceRequest, DeviceRequestType)
VANTALINE_FAMILY_DISPATCH(performDevicePairingInstructionRequest,
                          DevicePairingInstructionRequestType)
VANTALINE_FAMILY_DISPATCH(performLogRequest, LogRequestType)
VANTALINE_FAMILY_DISPATCH(performFeatureIdeaRequest, FeatureIdeaRequestType)
VANTALINE_FAMILY_DISPATCH(performMedicationRequest, MedicationRequestType)
VANTALINE_FAMILY_DISPATCH(performReportRequest, ReportRequestType)
VANTALINE_FAMILY_DISPATCH(performCareTeamRequest, CareTeamRequestType)
VANTALINE_FAMILY_DISPATCH(performContentsRequest, ContentsRequestType)
VANTALINE_FAMILY_DISPATCH(performInAppMessageRequest, InAppMessageRequestType)
VANTALINE_FAMILY_DISPATCH(performZLTRequest, ZLTRequestType)
VANTALINE_FAMILY_DISPATCH(performRewardsRequest, RewardsRequestType)
VANTALINE_FAMILY_DISPATCH(performRewardsBenefitsIntroductionRequest,
                          RewardsBenefitsIntroductionType)
VANTALINE_FAMILY_DISPATCH(performRewardHistoryRequest, RewardHistoryRequestType)
VANTALINE_FAMILY_DISPATCH(performShopProductsRequest, ShopProductsRequestType)
#undef VANTALINE_FAMILY_DISPATCH

void CloudDataManager::generateReport(int64_t from,
                                      int64_t to,
                                      bool sendMail,
                                      const std::string& notes,
                                      const std::string& sendTo,
                                      bool standard,
                                      ResponseCompletion completion) {
  // The range goes in unchanged, and the same pair selects the ECG images further down, so report
  // and images cover the same period. Time zone and clock format are read now, not when the images
  // have gone up. An unknown clock setting counts as 12-hour: five past three in the afternoon is
  // then formatted as 3:05 PM, not 15:05.
  platform::Dictionary details{
      {"fromDate", from},
      {"toDate", to},
      {"timeZone", requestparameters::timeZoneOffsetText()},
      {"timeZoneName", platform::TimeZone::current().identifier()},
      {"report",
       std::string(APIParameters::rawValue(standard ? APIParameters::ReportType::standard
                                                    : APIParameters::ReportType::premium))},
      // The user's clock: an active watch's setting wins over the phone's.
      {"timeFormat", UserProfileManager::is24HourTime().value_or(false) ? "HH:mm" : "h:mm a"}};
  // Notes and recipient belong to the mail. Without sendMail they are left out of the request,
  // even if the caller filled them in.
  if (sendMail) {
    details.set("notes", notes);
    details.set("sendTo", sendTo);
    // The flag travels as the number 1 or 0, not as a boolean, and is present in both cases.
    details.set("sendMail", 1);
  } else {
    details.set("sendMail", 0);
  }
  // Built before the upload starts because notes and sendTo are references that may no longer be
  // valid when the callback runs. The request holds its own details by then.
  ReportRequestType request(ReportRequestType::Case::generateReport, std::move(details));
  // The callback takes no argument, so it cannot tell how the image upload went; whenever it is
  // called, the report is requested.
  uploadReportECGImages(from, to,
                        [request = std::move(request), completion = std::move(completion)] {
                          // The lambda is not mutable, so its captures are const here and are
                          // copied into the call, not moved.
                          performReportRequest(request, completion);
                        });
}

// The pagination key is passed on as given, even when empty. The type is written out as text here,
// while generateReport takes its own from APIParameters::ReportType, so a change to those values
// has to be made in both places.
void CloudDataManager::getReports(const std::string& nextPaginationKey,
                                  bool standard,
                                  ResponseCompletion completion) {
  performReportRequest(
      ReportRequestType(ReportRequestType::Case::getReport,
                        platform::Dictionary{{"nextpaginationKey", nextPaginationKey},
                                             {"type", standard ? "standard" : "premium"}}),
      std::move(completion));
}

// Refers to an existing report by its ID, so no date range is sent and no ECG images go up first.
// The time zone is sent as offset text only, without the zone name that generateReport adds.
void CloudDataManager::resendReport(const std::string& reportId,
                                    const std::string& notes,
                                    const std::string& sendTo,
                                    ResponseCompletion completion) {
  performReportRequest(
      ReportRequestType(
          ReportRequestType::Case::shareReport,
          platform::Dictionary{{"reportId", reportId},
                               {"notes", notes},
                               {"sendTo", sendTo},
                               {"timeZone", requestparameters::timeZoneOffsetText()}}),
      std::move(completion));
}

void CloudDataManager::viewReport(const std::string& reportId, ResponseCompletion completion) {
  performReportRequest(ReportRequestType(ReportRequestType::Case::viewReport,
                                         platform::Dictionary{{"reportId", reportId}}),
                       std::move(completion));
}

// The dates are handed on unchecked, so their order and unit are the caller's responsibility.
void CloudDataManager::getRewardRedemptionHistory(double dateFrom,
                                                  double dateTo,
                                                  ResponseCompletion completion) {
  performRewardHistoryRequest(RewardHistoryRequestType::redemptionHistory(dateFrom, dateTo),
                              std::move(completion));
}

// Both period flags are passed through independently; nothing here stops a caller from setting
// both or neither.
void CloudDataManager::getRewardHistory(bool daily,
                                        bool monthly,
                                        double dateFrom,
                                        double dateTo,
                                        ResponseCompletion completion) {
  performRewardHistoryRequest(
      RewardHistoryRequestType::rewardHistory(daily, monthly, dateFrom, dateTo),
      std::move(completion));
}

// The country is a constant and does not follow the selected region.
void CloudDataManager::getRecommendedUpsellProducts(ResponseCompletion completion) {
  performShopProductsRequest(
      ShopProductsRequestType(ShopProductsRequestType::Case::getRecommendedUpsellProducts,
                              platform::Dictionary{{"country", "us"}}),
      std::move(completion));
}

}  // namespace vantaline

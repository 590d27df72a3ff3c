// CloudDataManager: the app's cloud operations. Every request of a request family goes the same
// road (performRequest; each family's dispatch operation calls it with its own request type):
//  - the network cannot be reached (or no reachability monitor can be made): nothing is sent;
//    the web service's offline answer comes later on the main queue, also for a caller on the
//    main thread;
//  - the user default "isUserLoggedIn" is true: the request waits its turn in the signed-in queue
//    of TokenRefreshQueueManager (three at a time);
//  - otherwise it is sent at once.
// Whatever the road, the completion gets one response dictionary, on the main queue.
//
// Each request family has its dispatch operation (performVitalDataRequest, ...): it sends the
// request on the given WebService, or on a new one when none is given; a completion may be empty.
// The report, rewards-history and shop operations build their requests and send them the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "network/RequestPerformer.h"

namespace vantaline {

class WebService;
class VitalDataRequestType;
class ProfileRequestType;
class AuthenticationRequestType;
class ApplicationRequestType;
class DeviceRequestType;
class DevicePairingInstructionRequestType;
class LogRequestType;
class FeatureIdeaRequestType;
class MedicationRequestType;
class ReportRequestType;
class CareTeamRequestType;
class ContentsRequestType;
class InAppMessageRequestType;
class ZLTRequestType;
class RewardsRequestType;
class RewardsBenefitsIntroductionType;
class RewardHistoryRequestType;
class ShopProductsRequestType;

class CloudDataManager {
 public:
  static void performRequest(const std::shared_ptr<WebService>& webService,
                             std::shared_ptr<const RequestTypeProtocol> request,
                             ResponseCompletion completion);

#define VANTALINE_FAMILY_DISPATCH(Name, Family)                               \
  static void Name(const Family& request, ResponseCompletion completion = {}, \
                   std::shared_ptr<WebService> webService = nullptr);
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

  // Reports. generateReport: the period in ms since 1970; with sendMail the notes and the
  // recipient go along ("sendMail" 1), else "sendMail" 0 alone; standard or premium. The ECG
  // images of the period are uploaded first (uploadReportECGImages), then the request is sent
  // once.
  static void generateReport(int64_t from,
                             int64_t to,
                             bool sendMail,
                             const std::string& notes,
                             const std::string& sendTo,
                             bool standard,
                             ResponseCompletion completion = {});
  static void getReports(const std::string& nextPaginationKey,
                         bool standard,
                         ResponseCompletion completion);
  static void resendReport(const std::string& reportId,
                           const std::string& notes,
                           const std::string& sendTo,
                           ResponseCompletion completion = {});
  static void viewReport(const std::string& reportId, ResponseCompletion completion = {});
  // The step before a report is generated: uploads the ECG images of the period that still need
  // one and then calls `done` on the main queue. Today no ECG image upload is built, so `done`
  // runs at once.
  static void uploadReportECGImages(int64_t from, int64_t to, std::function<void()> done);

  // Rewards and shop. The dates are ms since 1970, sent truncated as decimal text.
  static void getRewardRedemptionHistory(double dateFrom,
                                         double dateTo,
                                         ResponseCompletion completion = {});
  static void getRewardHistory(bool daily,
                               bool monthly,
                               double dateFrom,
                               double dateTo,
                               ResponseCompletion completion = {});
  static void getRecommendedUpsellProducts(ResponseCompletion completion = {});

  // The bundle's "ErrorCodes.plist": server error code (upper case) to localisation key, read on
  // every call; empty when the file is missing, unreadable or not such a table.
  static std::map<std::string, std::string> loadErrorCodes();
};

}  // namespace vantaline

/*
 * Answers the report screens by forwarding their requests to the cloud data manager, the profile
 * upload and the synchronisation manager. Completions are moved along, so an answer goes to the
 * screen's callable without being touched here. Error keys and device names are worked out on the
 * spot instead, from the loaded code table and the local database. No state is kept between calls.
 */
#include "shell/AppReportServices.h"

#include "devices/connectivity/ConnectedDevice.h"
#include "platform/db/Database.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/SynchronizationManager.h"
#include "sync/SynchronizationOperation.h"

namespace vantaline {

void AppReportServices::performCareTeamRequest(const CareTeamRequestType& request,
                                               ResponseCompletion completion) {
  CloudDataManager::performCareTeamRequest(request, std::move(completion));
}

void AppReportServices::performProfileRequest(const ProfileRequestType& request,
                                              ResponseCompletion completion) {
  CloudDataManager::performProfileRequest(request, std::move(completion));
}

std::string AppReportServices::errorMessageKey(const std::string& code) {
  // The table is kept in a local so that the iterator from find stays valid until the text has
  // been copied out.
  const auto codes = CloudDataManager::loadErrorCodes();
  const auto found = codes.find(code);
  // An unknown code gives an empty string, not an error, so callers have to test for it.
  return found == codes.end() ? std::string() : found->second;
}

std::optional<std::string> AppReportServices::localizedErrorMessage(
    const platform::Dictionary& response) {
  // The namespace must be spelled out: inside the class the bare name finds this method first,
  // which would call itself without end.
  return vantaline::localizedErrorMessage(response);
}

void AppReportServices::uploadProfile(std::function<void(const platform::Dictionary&)> completion) {
  // The null callable means that no amendment is made, and the consent flag comes from
  // ProfileOperation. uploadAmendedProfile lets the caller supply both.
  ProfileOperation::uploadProfile(nullptr, ProfileOperation::consentFlag(), std::move(completion));
}

void AppReportServices::uploadAmendedProfile(
    std::function<void(platform::Dictionary&)> amend,
    bool consentFlag,
    std::function<void(const platform::Dictionary&)> completion) {
  ProfileOperation::uploadProfile(std::move(amend), consentFlag, std::move(completion));
}

void AppReportServices::getReports(const std::string& nextPaginationKey,
                                   bool standard,
                                   ResponseCompletion completion) {
  CloudDataManager::getReports(nextPaginationKey, standard, std::move(completion));
}

void AppReportServices::resendReport(const std::string& reportId,
                                     const std::string& notes,
                                     const std::string& sendTo,
                                     ResponseCompletion completion) {
  CloudDataManager::resendReport(reportId, notes, sendTo, std::move(completion));
}

void AppReportServices::viewReport(const std::string& reportId, ResponseCompletion completion) {
  CloudDataManager::viewReport(reportId, std::move(completion));
}

void AppReportServices::generateReport(int64_t from,
                                       int64_t to,
                                       bool sendMail,
                                       const std::string& notes,
                                       const std::string& sendTo,
                                       bool standard,
                                       ResponseCompletion completion) {
  // The two bounds share a type, as do the two texts and the two flags, so a swapped pair compiles
  // without complaint. Keep the order the same in both lists.
  CloudDataManager::generateReport(from, to, sendMail, notes, sendTo, standard,
                                   std::move(completion));
}

void AppReportServices::performContentsRequest(const ContentsRequestType& request,
                                               ResponseCompletion completion) {
  CloudDataManager::performContentsRequest(request, std::move(completion));
}

void AppReportServices::performVitalDataRequest(const VitalDataRequestType& request,
                                                ResponseCompletion completion) {
  CloudDataManager::performVitalDataRequest(request, std::move(completion));
}

std::optional<std::vector<std::string>> AppReportServices::reportDeviceLocalNames() {
  auto database = platform::db::Database::open();
  // Two things can be absent, the result of the open and the database it holds, and both are
  // checked because the next step dereferences twice.
  if (!database || !*database)
    return std::nullopt;
  std::vector<std::string> names;
  if (auto device = ConnectedDevice::firstActiveDeviceOfThisApp(**database);
      device && !device->displayName().empty())
    names.push_back(device->displayName());
  // Holds one name at most: an active device named "Scale" gives a list with just that text, while
  // no device or an unnamed one gives an empty list.
  return names;
}

void AppReportServices::syncProfile() {
  SynchronizationManager::shared().syncProfile();
}

}  // namespace vantaline

/*
 * Turns a request case and its payload into a method, a path and a dictionary of parameters. The
 * data provider looks up the route in row() and builds the parameters in a second switch, with
 * small helpers for the shapes that many cases share; upload() goes the other way and picks the
 * post case for a category of readings. Nothing here keeps state between calls. A new case needs
 * an entry in both switches, or it falls through to a GET of "/" with no parameters.
 */
#include "network/VitalDataRequestType.h"

#include "network/RequestFamily.h"
#include "platform/foundation/Bundle.h"

namespace vantaline {

namespace vitaldatarequest {

using Case = VitalDataRequestType::Case;
using requestparameters::kAppKey;
using requestparameters::kAppMarker;

// Absent and zero count alike as not given: an empty optional and 0.0 yield false, 12.0 yields
// true.
bool isGiven(const std::optional<double>& value) {
  return value && *value != 0;
}

// "app", then "type", the cursor and page key (left out when zero), the records and the phone.
platform::Dictionary syncMembers(const char* type,
                                 const VitalDataRequestType::Payload& p,
                                 bool withRecords) {
  // withRecords splits uploads from downloads, and values of the other side are ignored even when
  // set. For a download with no type, lastSyncTime 0, nextPage 2 and a phone identifier, the
  // result holds the app entry, "nextpaginationKey" 2 and "phoneIdentifier".
  platform::Dictionary members{{kAppKey, kAppMarker}};
  if (type)
    members.set("type", type);
  if (!withRecords && isGiven(p.lastSyncTime))
    members.set("lastSyncedTime", *p.lastSyncTime);
  if (!withRecords && isGiven(p.nextPage))
    members.set("nextpaginationKey", *p.nextPage);
  if (withRecords && p.measurements)
    members.set("measurements", *p.measurements);
  if (!withRecords && p.phoneIdentifier)
    members.set("phoneIdentifier", *p.phoneIdentifier);
  return members;
}

// An absent list leaves only the app entry, while a list that is present but empty is still sent
// as an empty array.
platform::Dictionary appAndList(const char* key, const std::optional<platform::Array>& list) {
  platform::Dictionary members{{kAppKey, kAppMarker}};
  if (list)
    members.set(key, *list);
  return members;
}

// The path points at a string literal, so a Row can be copied and returned freely.
struct Row {
  HTTPMethod method;
  const char* path;
};

// Upload and download of one kind often share a path and differ only in the method: postWeight and
// getWeight both use "/v2/sync/weight". The switch has no default, so a compiler can warn when an
// enumerator is left out.
Row row(Case c) {
  using enum HTTPMethod;
  switch (c) {
    case Case::saveRecords:
      return {post, "/settings"};
    case Case::shareReport:
      return {post, "/generate-mobile-report"};
    case Case::encryptReport:
      return {post, "/encrypt-pdf"};
    case Case::syncUserMedication:
      return {post, "/sync/usermedication"};
    // Both uploads go to one path; what tells them apart is the set of members built in
    // parameters().
    case Case::uploadEKGRecords:
    case Case::uploadEKGImage:
      return {post, "/ekg-doc"};
    case Case::syncAllReadings:
      return {post, "/sync-all-readings"};
    case Case::postBloodPressure:
      return {post, "/v2/sync/bp"};
    case Case::postPPWData:
      return {post, "/data-share-services"};
    case Case::getBloodPressure:
      return {get, "/v2/sync/bp"};
    case Case::postWeight:
      return {post, "/v2/sync/weight"};
    case Case::getWeight:
      return {get, "/v2/sync/weight"};
    case Case::postTemperature:
      return {post, "/v2/sync/temp"};
    case Case::getTemperature:
      return {get, "/v2/sync/temp"};
    case Case::postSleep:
      return {post, "/v2/sync/sleep"};
    case Case::getSleep:
      return {get, "/v2/sync/sleep"};
    case Case::postActivity:
      return {post, "/v2/sync/activity"};
    case Case::getActivity:
      return {get, "/v2/sync/activity"};
    case Case::postOxygen:
      return {post, "/v2/sync/oximeter"};
    case Case::getOxygen:
      return {get, "/v2/sync/oximeter"};
    case Case::postReminder:
      return {post, "/v2/sync/reminder"};
    case Case::getReminder:
      return {get, "/v2/sync/reminder"};
    case Case::postActivityFromAppleHealth:
      return {post, "/v2/sync/activity-ext"};
    case Case::getActivityFromAppleHealth:
      return {get, "/v2/sync/activity-ext"};
    case Case::postSymptom:
      return {post, "/v2/symptom-sync"};
    case Case::getSymptom:
      return {get, "/v2/symptom-sync"};
    case Case::postEKG:
      return {post, "/v2/sync/ekg-readings"};
    case Case::getEKG:
      return {get, "/v2/sync/ekg-readings"};
    case Case::postRecord:
      return {post, "/v2/sync/record"};
    case Case::getRecord:
      return {get, "/v2/sync/record"};
    case Case::postMedicationReading:
      return {post, "/v2/sync/new-medication-track"};
    case Case::getMedicationReading:
      return {get, "/v2/sync/new-medication-track"};
    case Case::getSessionTokenForSivaro:
      return {post, "/new-session/sivaro"};
    case Case::cardiogramReading:
      return {get, "/v2/sync/cardiogram-readings"};
    case Case::getRecords:
      return {get, "/settings"};
  }
  // Every enumerator returns above, so only a value outside the enum gets here.
  return {get, "/"};
}

}  // namespace vitaldatarequest

// The class passes itself to its base template, which lets the base reach the static route and
// parameters functions by type, without virtual calls.
class VitalDataRequestDataProvider
    : public RequestFamilyDataProvider<VitalDataRequestType, VitalDataRequestDataProvider> {
 public:
  static RequestRoute route(const VitalDataRequestType& request) {
    const auto found = vitaldatarequest::row(request.requestCase);
    // The constant true holds for every case, in line with the header's rule that each one sends
    // the access token. A case without it would need its own column in Row.
    return {found.method, found.path, true};
  }

  static std::optional<platform::Dictionary> parameters(const VitalDataRequestType& request) {
    using namespace vitaldatarequest;
    const auto& p = request.payload;
    switch (request.requestCase) {
      case Case::saveRecords:
      // The details go out exactly as the caller built them, without the app entry that
      // shareReport adds.
      case Case::encryptReport:
        return p.details;
      case Case::shareReport: {
        // Copied because the request is const; the app entry goes into the copy and the payload
        // stays as it was.
        platform::Dictionary details = p.details;
        details.set(kAppKey, kAppMarker);
        return details;
      }
      case Case::syncUserMedication: {
        platform::Dictionary members{{kAppKey, kAppMarker}};
        // Tests presence, not isGiven: a cursor of 0 is sent here as 0, whereas getWeight would
        // leave it out.
        if (p.lastSyncTime)
          members.set("lastSyncedTime", *p.lastSyncTime);
        // The records travel under another name here than in the reading uploads, which use
        // "measurements".
        if (p.measurements)
          members.set("medicationDetailsList", *p.measurements);
        // Sent even when false, unlike the optional members around it.
        members.set("onlineFeature", p.onlineFeature);
        if (p.nextPageKey && !p.nextPageKey->empty())
          members.set("nextpaginationKey", *p.nextPageKey);
        return members;
      }
      case Case::uploadEKGRecords:
      case Case::uploadEKGImage: {
        platform::Dictionary members{{kAppKey, kAppMarker}};
        if (p.measurementDate)
          members.set("measurementDate", *p.measurementDate);
        // A record upload sends both file texts, even empty ones, and the image only if there is
        // one. An image upload sends "ekgImage" in any case, as empty text when no image was
        // given.
        if (request.requestCase == Case::uploadEKGRecords) {
          members.set("jkwFile", p.originalFile);
          members.set("enhancedJkwFile", p.enhancedFile);
          if (p.imageFile)
            members.set("ekgImage", *p.imageFile);
        } else {
          members.set("ekgImage", p.imageFile.value_or(""));
        }
        return members;
      }
      case Case::syncAllReadings: {
        platform::Dictionary members{{kAppKey, kAppMarker}, {"readingType", p.readingType}};
        if (p.measurements)
          members.set("measurements", *p.measurements);
        return members;
      }
      case Case::postPPWData: {
        // This upload has no app entry, and it may carry a cursor and a page key next to its
        // records, which syncMembers never combines.
        platform::Dictionary members{{"type", "ppw"}};
        if (p.measurements)
          members.set("data", *p.measurements);
        if (isGiven(p.lastSyncTime))
          members.set("lastSyncedTime", *p.lastSyncTime);
        if (isGiven(p.nextPage))
          members.set("nextpaginationKey", *p.nextPage);
        return members;
      }
      case Case::postBloodPressure:
      case Case::postTemperature:
      case Case::postSleep:
      case Case::postActivity:
      case Case::postOxygen:
      case Case::postActivityFromAppleHealth:
      case Case::postEKG:
        // The null type leaves out "type"; for these kinds the path alone names the reading.
        return syncMembers(nullptr, p, true);
      case Case::postWeight:
        return syncMembers("weight", p, true);
      case Case::postRecord:
        return syncMembers("record", p, true);
      case Case::getRecord:
        // Of the downloads built by syncMembers this is the only one with a type; getWeight sends
        // none although postWeight does.
        return syncMembers("record", p, false);
      case Case::getBloodPressure:
      case Case::getWeight:
      case Case::getTemperature:
      case Case::getSleep:
      case Case::getActivity:
      case Case::getOxygen:
      case Case::getReminder:
      case Case::getActivityFromAppleHealth:
      case Case::getSymptom:
      case Case::getEKG:
      case Case::cardiogramReading:
        return syncMembers(nullptr, p, false);
      case Case::postReminder:
        // These three uploads share a shape and differ only in the name of their list.
        return appAndList("reminders", p.measurements);
      case Case::postSymptom:
        return appAndList("symptoms", p.measurements);
      case Case::postMedicationReading:
        return appAndList("medicationTrackList", p.measurements);
      case Case::getMedicationReading: {
        platform::Dictionary members{{kAppKey, kAppMarker}};
        if (p.lastSyncTime)
          members.set("lastSyncedTime", *p.lastSyncTime);
        // Only the text key is read here. A payload with nextPage 3 and no nextPageKey sends no
        // page key at all.
        if (p.nextPageKey && !p.nextPageKey->empty())
          members.set("nextpaginationKey", *p.nextPageKey);
        if (p.phoneIdentifier)
          members.set("phoneIdentifier", *p.phoneIdentifier);
        // Sent without a test, so a payload that never set it sends empty text.
        members.set("timeZone", p.timeZone);
        return members;
      }
      case Case::getSessionTokenForSivaro: {
        platform::Dictionary members{{kAppKey, kAppMarker},
                                     {"platform", "ios"},
                                     {"timeZone", p.timeZone},
                                     {"locale", p.locale}};
        const platform::Value version =
            platform::Bundle::main().objectForInfoDictionaryKey("CFBundleShortVersionString");
        // When the bundle has no such entry, or one that is not text, "appVersion" is left out and
        // the session is still requested.
        if (version.isString())
          members.set("appVersion", version);
        return members;
      }
      case Case::getRecords:
        // Fixed parameters: the payload is not read. The path is the one saveRecords posts to.
        return platform::Dictionary{{"type", "record"}};
    }
    return platform::Dictionary{};
  }
};

std::unique_ptr<RequestDataProviderProtocol> VitalDataRequestType::dataProvider() const {
  return std::make_unique<VitalDataRequestDataProvider>();
}

// Absent measurements still give a request, only without its list: bloodPressure then sends just
// the app entry, ppwData just its type. No cursor or page key is set on this road.
std::optional<VitalDataRequestType> VitalDataRequestType::upload(
    VitalDataCategory category,
    std::optional<platform::Array> measurements) {
  Payload payload;
  payload.measurements = std::move(measurements);
  // The lambda moves the payload out, so it may run once per call; each branch below returns at
  // once and keeps to that.
  auto make = [&](Case c) { return VitalDataRequestType(c, std::move(payload)); };
  switch (category) {
    case VitalDataCategory::bloodPressure:
      return make(Case::postBloodPressure);
    case VitalDataCategory::activity:
      return make(Case::postActivity);
    case VitalDataCategory::sleep:
      return make(Case::postSleep);
    case VitalDataCategory::weight:
      return make(Case::postWeight);
    case VitalDataCategory::record:
      return make(Case::postRecord);
    case VitalDataCategory::symptom:
      return make(Case::postSymptom);
    case VitalDataCategory::medicationReading:
      return make(Case::postMedicationReading);
    case VitalDataCategory::ekg:
      return make(Case::postEKG);
    case VitalDataCategory::bloodOxygen:
      return make(Case::postOxygen);
    case VitalDataCategory::activityAH:
      return make(Case::postActivityFromAppleHealth);
    case VitalDataCategory::temperature:
      return make(Case::postTemperature);
    case VitalDataCategory::reminder:
      return make(Case::postReminder);
    case VitalDataCategory::ppwData:
      return make(Case::postPPWData);
    // Callers must check the result before use, since these categories give no request.
    case VitalDataCategory::userMedication:
    case VitalDataCategory::sivaro:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace vantaline

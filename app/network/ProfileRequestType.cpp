/*
 * Maps each profile request to its route and parameters, covering the user record, reminders,
 * tags, push tokens, insights and account removal. The provider's two switches read one shared
 * Payload, of which a case uses only its own fields, so a field filled for another case is
 * silently ignored. Several cases share a path and differ by method alone, as GET, POST and DELETE
 * on "/user" do.
 */
#include "network/ProfileRequestType.h"

#include "network/RequestFamily.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/TextCase.h"

namespace vantaline {

std::string_view rawValue(HistoricInsightsFrequency frequency) {
  switch (frequency) {
    case HistoricInsightsFrequency::none:
      return "none";
    case HistoricInsightsFrequency::daily:
      return "daily";
    case HistoricInsightsFrequency::weekly:
      return "weekly";
    case HistoricInsightsFrequency::monthly:
      return "monthly";
  }
  // Only a value outside the enum gets here, and it reads the same as none.
  return "none";
}

class ProfileRequestDataProvider
    : public RequestFamilyDataProvider<ProfileRequestType, ProfileRequestDataProvider> {
 public:
  using Case = ProfileRequestType::Case;

  static RequestRoute route(const ProfileRequestType& request) {
    using enum HTTPMethod;
    switch (request.requestCase) {
      case Case::saveUser:
        return {post, "/user", true};
      case Case::saveReminder:
        return {post, "/settings", true};
      case Case::saveUserDailyTags:
        return {post, "/user-tag", true};
      // Update and delete share this POST; the "action" member set in parameters() is what
      // separates them.
      case Case::updatePushToken:
      case Case::deletePushToken:
        return {post, "/push-token", true};
      case Case::getFAQs:
        return {get, "/faq", true};
      case Case::getHeartEducationArticle:
        return {get, "/application-settings", true};
      case Case::getUserTags:
        return {get, "/user-tag", true};
      case Case::uploadProfileImage:
        return {post, "/user/profile-image", true};
      case Case::syncUserTag:
        return {post, "/sync/user-tag", true};
      case Case::getHistoricalInsights:
        return {get, "/historical-insights", true};
      case Case::validateCode:
        return {post, "/validateCode", true};
      case Case::trackAppStatistics:
        return {post, "/app-statistics", true};
      case Case::getUser:
        return {get, "/user", true};
      case Case::getReminders:
        return {get, "/settings", true};
      case Case::deleteProfileImage:
        return {delete_, "/user/profile-image", true};
      case Case::deleteAccount:
        return {delete_, "/user", true};
      case Case::getUserInitialDetails:
        return {get, "/init-user", true};
      case Case::insight:
        return {get, "/insight", true};
      case Case::deleteCloudUserData:
        return {delete_, "/cloud-user-data", true};
    }
    return {};
  }

  static std::optional<platform::Dictionary> parameters(const ProfileRequestType& request) {
    using requestparameters::kAppKey;
    using requestparameters::kAppMarker;
    using requestparameters::kPlatform;
    const auto& p = request.payload;
    // The smallest dictionary, returned as it is by the cases without input of their own and used
    // as the starting point of syncUserTag.
    const platform::Dictionary app{{kAppKey, kAppMarker}};
    switch (request.requestCase) {
      case Case::saveUser:
        // The filter is applied at this point rather than when the request is created. A payload
        // without a filterer sends its details whole.
        return p.filterer ? p.filterer->filter(p.details) : p.details;
      case Case::saveReminder:
        // The caller's single reminder is wrapped in an array of one element, so details {"a": 1}
        // leave as "measurements": [{"a": 1}].
        return platform::Dictionary{{"type", "reminder"},
                                    {kAppKey, kAppMarker},
                                    {"measurements", platform::Array{platform::Value(p.details)}}};
      case Case::saveUserDailyTags:
      case Case::trackAppStatistics:
        return p.details;
      case Case::updatePushToken:
        return platform::Dictionary{
            {"pushToken", platform::Dictionary{{"token", p.token}, {"device", kPlatform}}},
            {"action", "update"},
            {kAppKey, kAppMarker}};
      // Has the same nested token as the update, but no "app" member.
      case Case::deletePushToken:
        return platform::Dictionary{
            {"pushToken", platform::Dictionary{{"token", p.token}, {"device", kPlatform}}},
            {"action", "delete"}};
      case Case::getFAQs:
        return platform::Dictionary{{"locale", p.locale},
                                    {"region", p.region},
                                    {kAppKey, kAppMarker},
                                    {"platform", kPlatform}};
      case Case::getHeartEducationArticle:
        // Sets its own "app" text instead of the shared marker, and fixes the letter case: region
        // "us" is sent as "US" and locale "EN" as "en".
        return platform::Dictionary{{kAppKey, "tdm"},
                                    {"appType", "ios"},
                                    {"country", platform::uppercased(p.region)},
                                    {"locale", platform::lowercased(p.locale)}};
      case Case::getUserTags:
        // Uses the text forms of the dates; getHistoricalInsights reads the separate fields
        // fromDate and toDate, so filling one pair does nothing for the other case.
        return platform::Dictionary{
            {"fromDate", p.fromDateText}, {"toDate", p.toDateText}, {kAppKey, kAppMarker}};
      case Case::uploadProfileImage: {
        // Without a picture, or when the conversion below yields no bytes, the result is nullopt
        // instead of a dictionary with an empty image.
        if (!p.image)
          return std::nullopt;
        auto jpeg = p.image->jpegData(0.5);
        if (!jpeg || jpeg->empty())
          return std::nullopt;
        return platform::Dictionary{
            {"profileImage", "data:image/raw;base64," + platform::Base64::encode(*jpeg)}};
      }
      case Case::syncUserTag: {
        platform::Dictionary members = app;
        // Each optional is tested for presence, so a first sync with none of them set sends the
        // app member alone.
        if (p.lastSyncTime)
          members.set("lastSyncedTime", *p.lastSyncTime);
        if (p.nextPage)
          members.set("nextpaginationKey", *p.nextPage);
        if (p.tags)
          members.set("measurements", *p.tags);
        return members;
      }
      case Case::getHistoricalInsights: {
        platform::Dictionary members{
            {"fromDate", p.fromDate}, {"toDate", p.toDate}, {kAppKey, kAppMarker}};
        // An unset frequency leaves the member out, whereas HistoricInsightsFrequency::none is a
        // value and is sent as "none".
        if (p.frequency)
          members.set("frequency", std::string(rawValue(*p.frequency)));
        return members;
      }
      case Case::validateCode:
        // Exactly these two members; the app marker is not added here.
        return platform::Dictionary{{"code", p.code}, {"deviceType", p.deviceType}};
      case Case::getReminders:
        return platform::Dictionary{{"type", "reminder"}, {kAppKey, kAppMarker}};
      case Case::getUser:
      case Case::deleteProfileImage:
      case Case::deleteAccount:
      case Case::getUserInitialDetails:
      case Case::insight:
      case Case::deleteCloudUserData:
        return app;
    }
    return app;
  }
};

std::unique_ptr<RequestDataProviderProtocol> ProfileRequestType::dataProvider() const {
  return std::make_unique<ProfileRequestDataProvider>();
}

// Stores the details unfiltered together with a filterer made for isOTEnabled, so the flag's value
// is fixed now while the filtering waits for parameters(). A saveUser request built without this
// factory has to set the filterer itself if it wants one.
ProfileRequestType ProfileRequestType::saveUser(platform::Dictionary details, bool isOTEnabled) {
  Payload payload;
  payload.details = std::move(details);
  payload.filterer = std::make_shared<UserProfilePayloadFilterer>(isOTEnabled);
  return ProfileRequestType(Case::saveUser, std::move(payload));
}

}  // namespace vantaline

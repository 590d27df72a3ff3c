// ProfileRequestType: the calls around the signed-in user: the profile (save through its payload
// filterer, fetch, initial details, deletion of the account and of the cloud data), the reminder
// settings document, the push token, the profile picture, daily tags and their sync, insights,
// help questions, the application settings with the heart-education content, the partner device
// code check and the daily app statistics. Every case sends the access token.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "network/RequestTypeProtocol.h"
#include "network/UserProfilePayloadFilterer.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

namespace vantaline {

enum class HistoricInsightsFrequency { none, daily, weekly, monthly };

// "none", "daily", "weekly", "monthly".
std::string_view rawValue(HistoricInsightsFrequency frequency);

class ProfileRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "ProfileRequestType";

  enum class Case {
    saveUser,
    saveReminder,
    saveUserDailyTags,
    updatePushToken,
    deletePushToken,
    getFAQs,
    getHeartEducationArticle,
    getUserTags,
    uploadProfileImage,
    syncUserTag,
    getHistoricalInsights,
    validateCode,
    trackAppStatistics,
    getUser,
    getReminders,
    deleteProfileImage,
    deleteAccount,
    getUserInitialDetails,
    insight,
    deleteCloudUserData,
  };

  struct Payload {
    // saveUser, saveReminder, saveUserDailyTags, trackAppStatistics.
    platform::Dictionary details;
    // saveUser: the filter the profile passes before it is sent (none: sent unchanged).
    std::shared_ptr<const CloudPayloadFilterer> filterer;
    // updatePushToken, deletePushToken.
    std::string token;
    // getFAQs, getHeartEducationArticle.
    std::string locale;
    std::string region;
    // getUserTags.
    std::string fromDateText;
    std::string toDateText;
    // uploadProfileImage.
    std::shared_ptr<const platform::graphics::Image> image;
    // syncUserTag.
    std::optional<double> lastSyncTime;
    std::optional<double> nextPage;
    std::optional<platform::Array> tags;
    // getHistoricalInsights.
    int64_t fromDate = 0;
    int64_t toDate = 0;
    std::optional<HistoricInsightsFrequency> frequency;
    // validateCode.
    std::string code;
    std::string deviceType;
  };

  ProfileRequestType(Case requestCase, Payload payload)
      : requestCase(requestCase), payload(std::move(payload)) {}
  explicit ProfileRequestType(Case requestCase) : requestCase(requestCase) {}

  // saveUser with the consent filter of the upload.
  static ProfileRequestType saveUser(platform::Dictionary details, bool isOTEnabled);

  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  Payload payload;
};

}  // namespace vantaline

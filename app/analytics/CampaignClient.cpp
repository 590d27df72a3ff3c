/*
 * Reads the campaign configuration out of a JSON value and records tokens and notifications in
 * memory. parseConfiguration() looks up its texts through text(), which walks the nested tables
 * with path(). Completions handed over with a notification wait in a list until
 * answerPendingNotifications() calls them.
 */
#include "analytics/CampaignClient.h"

namespace vantaline {

namespace campaignclient {

// Follows the keys one table at a time and gives nullptr as soon as a level is no dictionary or
// lacks the key. The result points into json, so it must not outlive it.
const platform::Value* path(const platform::Value& json, std::initializer_list<const char*> keys) {
  const platform::Value* at = &json;
  for (const char* key : keys) {
    const platform::Dictionary* table = at->asDictionary();
    if (!table)
      return nullptr;
    at = table->find(key);
    if (!at)
      return nullptr;
  }
  return at;
}

std::optional<std::string> text(const platform::Value& json,
                                std::initializer_list<const char*> keys) {
  const platform::Value* found = path(json, keys);
  if (!found || !found->isString())
    return std::nullopt;
  return found->stringValue();
}

}  // namespace campaignclient

platform::Result<CampaignClient::Configuration> CampaignClient::parseConfiguration(
    const platform::Value& json) {
  using campaignclient::text;
  // The required texts are checked in turn and the first one absent is named in the error, so a
  // file without region and pool id reports only the region. A value that is not text counts as
  // absent, but an empty text passes.
  const auto missing = [](const std::string& what) {
    return platform::fail("CampaignClientConfiguration", 1,
                          "The configuration file has no " + what);
  };
  Configuration configuration;
  configuration.userAgent = text(json, {"UserAgent"});
  auto region = text(json, {"Credentials", "Default", "Region"});
  if (!region)
    return missing("credentials region");
  auto pool = text(json, {"Credentials", "Default", "PoolId"});
  if (!pool)
    return missing("identity pool id");
  auto appId = text(json, {"CampaignAnalytics", "Default", "AppId"});
  if (!appId)
    return missing("campaign-analytics application id");
  configuration.region = *region;
  configuration.identityPoolId = *pool;
  configuration.appId = *appId;
  return configuration;
}

CampaignClient::CampaignClient(Configuration configuration)
    : configuration_(std::move(configuration)) {}

void CampaignClient::registerDeviceToken(const platform::Data& token) {
  tokens_.push_back(token);
}

void CampaignClient::didReceiveRemoteNotification(const platform::Value& userInfo) {
  received_.push_back(userInfo);
}

void CampaignClient::didReceiveRemoteNotification(const platform::Value& userInfo,
                                                  std::function<void(bool)> completion) {
  received_.push_back(userInfo);
  if (completion)
    pending_.push_back(std::move(completion));
}

void CampaignClient::answerPendingNotifications(bool handled) {
  // The list is moved out before the calls, so a completion that leads to a new notification adds
  // to the fresh list and waits for the next answer.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& completion : pending)
    completion(handled);
}

}  // namespace vantaline

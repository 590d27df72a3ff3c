// UserProfileManager: the insight cards of the dashboard: the built-in set, stored once, the
// newest insight the web service prepared for the user and the markers its answer leaves, the
// insights of a download and the frequency of historic insights.
#include <algorithm>

#include "analytics/WQNotifications.h"
#include "insights/UserInsight.h"
#include "network/ProfileRequestType.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "sync/CloudDataManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace profileinsights {

// The one queue the built-in insights are stored on, so that two requests store them once.
const std::shared_ptr<platform::DispatchQueue>& insightsQueue() {
  static const auto* queue =
      new std::shared_ptr<platform::DispatchQueue>(platform::DispatchQueue::create("UserInsight"));
  return *queue;
}

// The entry when it is a list of dictionaries only.
const platform::Array* dictionaries(const platform::Value& entry) {
  const platform::Array* list = entry.asArray();
  if (!list || !std::all_of(list->begin(), list->end(),
                            [](const platform::Value& item) { return item.isDictionary(); }))
    return nullptr;
  return list;
}

}  // namespace profileinsights

void UserProfileManager::requestInsightDashboardContent() {
  profileinsights::insightsQueue()->async([] { createDefaultInsights(); });
  // A full-offline user has no account at the service: a request would only fail its token
  // refresh and sign the user out.
  if (platform::UserDefaults::standard()->boolForKey("showInsightDashboardScreen") ||
      isFullOfflineUser())
    return;
  CloudDataManager::performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::insight),
      [](const platform::Dictionary& response) {
        platform::DispatchQueue::global()->async([response] {
          // The cloud layer's part: the insights of a successful answer are kept.
          const platform::Value success = response.get("success");
          if (const platform::Dictionary* data = response.get("data").asDictionary();
              data && success.isBool() && success.boolValue())
            storeDownloadedInsights(*data);
          handleInsightResponse(response);
        });
      });
}

void UserProfileManager::createDefaultInsights() {
  UserInsight::saveDefaultInsightsIfNeeded();
}

void UserProfileManager::handleInsightResponse(const platform::Dictionary& response) {
  const platform::Value success = response.get("success");
  const platform::Dictionary* data = response.get("data").asDictionary();
  if (!success.isBool() || !success.boolValue() || !data)
    return;
  const platform::Value readStatus = data->get("readStatus");
  if (readStatus.isBool() && !readStatus.boolValue()) {
    const platform::Value created = data->get("createdDate");
    const platform::Array* insights = profileinsights::dictionaries(data->get("insights"));
    if (created.isInteger() && insights) {
      auto defaults = platform::UserDefaults::standard();
      // Whole seconds: the milliseconds are cut off.
      defaults->setObject(
          platform::Value(platform::Date(static_cast<double>(created.longLongValue() / 1000))),
          "createDateOfNewInsight");
      if (auto frequency = historicInsightsFrequency(*insights))
        defaults->setObject(platform::Value(std::string(rawValue(*frequency))),
                            "frequencyTypeOfNewInsight");
    }
    WQNotifications::setFlag(true, "showInsightDashboardScreen", "showInsightDashboardBanner");
  }
  WQNotifications::postInsightsUpdated();
}

void UserProfileManager::storeDownloadedInsights(const platform::Dictionary& data) {
  const platform::Array* insights = profileinsights::dictionaries(data.get("insights"));
  if (!insights)
    return;
  // In list order, one write each: of two insights of one type the later stays.
  for (const platform::Value& entry : *insights)
    UserInsight::save(*entry.asDictionary());
}

std::optional<HistoricInsightsFrequency> UserProfileManager::historicInsightsFrequency(
    const platform::Array& insights) {
  std::vector<UserInsight> built;
  for (const platform::Value& entry : insights)
    if (const platform::Dictionary* values = entry.asDictionary())
      built.emplace_back(*values);
  if (built.empty())
    return std::nullopt;
  for (int64_t type : {132, 133}) {
    auto deciding = std::find_if(built.begin(), built.end(), [type](const UserInsight& insight) {
      return !insight.isDefault() && insight.type() == type;
    });
    if (deciding != built.end())
      return deciding->historicFrequency();
  }
  return built.front().historicFrequency();
}

}  // namespace vantaline

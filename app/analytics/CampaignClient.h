// CampaignClient: the campaign-analytics client, made from a JSON configuration file of the app
// bundle, as the app uses it. Nothing leaves the phone: it keeps its configuration and what it was
// told (registered device tokens, received remote notifications). A notification handed over with
// a completion is answered by the test (answerPendingNotifications), as the service answers later.
// Main thread only.
//
// The configuration file holds: "UserAgent" (optional text), "Credentials" / "Default" with
// "Region" and "PoolId" (texts), and "CampaignAnalytics" / "Default" with "AppId" (text).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class CampaignClient {
 public:
  struct Configuration {
    std::optional<std::string> userAgent;
    std::string region;
    std::string identityPoolId;
    std::string appId;
    bool targetingEnabled = true;
  };

  // The configuration read from the file's JSON object, or the reason it is incomplete.
  static platform::Result<Configuration> parseConfiguration(const platform::Value& json);

  explicit CampaignClient(Configuration configuration);

  const Configuration& configuration() const { return configuration_; }

  void registerDeviceToken(const platform::Data& token);
  void didReceiveRemoteNotification(const platform::Value& userInfo);
  void didReceiveRemoteNotification(const platform::Value& userInfo,
                                    std::function<void(bool handled)> completion);

  const std::vector<platform::Data>& registeredTokens() const { return tokens_; }
  const std::vector<platform::Value>& receivedNotifications() const { return received_; }
  // Calls the completions waiting, in order, with the answer.
  void answerPendingNotifications(bool handled = true);

 private:
  Configuration configuration_;
  std::vector<platform::Data> tokens_;
  std::vector<platform::Value> received_;
  std::vector<std::function<void(bool)>> pending_;
};

}  // namespace vantaline

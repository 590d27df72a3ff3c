/*
 * Requests the in-app message of a uuid and turns the answer into optional texts. fetch stores the
 * whole answer before it calls succeeded, which reads apiStatus. Only a successful answer with a
 * dictionary under "data" replaces message, so after a failure the earlier message is still there.
 * The completion runs in both cases, and the caller tells them apart through succeeded.
 */
#include "shell/InAppMessage.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "analytics/NotificationRequests.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

namespace inappmessage {

std::optional<std::string> text(const platform::Dictionary& data, const char* key) {
  const platform::Value* value = data.find(key);
  if (!value || !value->isString())
    return std::nullopt;
  return value->stringValue();
}

}  // namespace inappmessage

InAppMessage InAppMessage::fromDictionary(const platform::Dictionary& data) {
  using inappmessage::text;
  InAppMessage message;
  message.title = text(data, "title");
  message.subTitle = text(data, "subTitle");
  message.descriptionMessage = text(data, "description");
  message.imageUrl = text(data, "imageUrl");
  message.action = text(data, "action");
  message.actionLabel = text(data, "actionLabel");
  return message;
}

bool CustomInAppMessageViewModel::succeeded() const {
  const platform::Value* success = apiStatus.find("success");
  // A missing "success", or one that is not a Bool, such as the text "true", counts as failure.
  return success && success->isBool() && success->boolValue();
}

void CustomInAppMessageViewModel::fetch(std::function<void()> completion) {
  std::string language = appLocalizedLanguage();
  // The unsigned char parameter matters: std::tolower is undefined for negative char values other
  // than EOF.
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  platform::Dictionary details{{"locale", platform::Value(language)},
                               {"uuid", platform::Value(uuid.value_or(""))}};
  // The shared holder gives all copies of the response callback the same completion.
  auto done = std::make_shared<std::function<void()>>(std::move(completion));
  NotificationRequests::shared().getInAppMessage(
      details, [this, done](const platform::Dictionary& response) {
        apiStatus = response;
        if (succeeded()) {
          const platform::Value data = response.get("data");
          if (const platform::Dictionary* table = data.asDictionary())
            message = InAppMessage::fromDictionary(*table);
        }
        if (*done) {
          // The completion is taken out and the holder emptied before the call, so a repeated
          // answer finds nothing left to run.
          auto call = std::move(*done);
          *done = nullptr;
          call();
        }
      });
}

}  // namespace vantaline

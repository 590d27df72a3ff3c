/*
 * Asks the web service for an in-app message and turns its answer into optional texts. Both fetch
 * roads build the same request details and wrap the caller's completion in answerOnce, so the
 * first answer goes to handleResponse and later ones are dropped. handleResponse stores the answer
 * before testing it, because succeeded() reads the stored status. The request callback holds a
 * plain pointer to the view model, which must therefore stay alive until the answer arrives.
 */
#include "dashboard/InAppMessage.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "analytics/NotificationRequests.h"
#include "network/ContentRequestTypes.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"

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
  return success && success->isBool() && success->boolValue();
}

platform::Dictionary CustomInAppMessageViewModel::requestDetails() const {
  std::string language = appLocalizedLanguage();
  // The lambda takes unsigned char because std::tolower is undefined for negative char values.
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  platform::Dictionary details{{"locale", platform::Value(language)}};
  if (uuid)
    details.set("uuid", platform::Value(*uuid));
  return details;
}

void CustomInAppMessageViewModel::handleResponse(const platform::Dictionary& response,
                                                 const std::function<void()>& completion) {
  apiStatus = response;
  if (succeeded()) {
    // The local value keeps table valid while it is read. After a failure, or when "data" is not a
    // dictionary, the previous message stays.
    const platform::Value data = response.get("data");
    if (const platform::Dictionary* table = data.asDictionary())
      message = InAppMessage::fromDictionary(*table);
  }
  if (completion)
    completion();
}

namespace inappmessage {

// The completion, callable once.
std::function<void(const platform::Dictionary&)> answerOnce(CustomInAppMessageViewModel* model,
                                                            std::function<void()> completion) {
  // Held through shared pointers because a std::function can be copied, and every copy must see
  // the same flag and completion.
  auto pending = std::make_shared<std::function<void()>>(std::move(completion));
  auto answered = std::make_shared<bool>(false);
  return [model, pending, answered](const platform::Dictionary& response) {
    if (*answered)
      return;
    *answered = true;
    // Moved out and cleared before the call, so what the completion captured is released after it
    // ran, even if the request keeps this callback longer.
    auto call = std::move(*pending);
    *pending = nullptr;
    model->handleResponse(response, call);
  };
}

}  // namespace inappmessage

void CustomInAppMessageViewModel::fetchMessage(std::function<void()> completion) {
  CloudDataManager::performInAppMessageRequest(
      InAppMessageRequestType(requestDetails()),
      inappmessage::answerOnce(this, std::move(completion)));
}

void CustomInAppMessageViewModel::fetch(std::function<void()> completion) {
  NotificationRequests::shared().getInAppMessage(
      requestDetails(), inappmessage::answerOnce(this, std::move(completion)));
}

}  // namespace vantaline

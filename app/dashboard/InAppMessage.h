// InAppMessage: a message held by the web service for the in-app pop-up, read from the "data" of
// the service's answer: "title", "subTitle", "description", "imageUrl", "action" (a link) and
// "actionLabel", each an optional text.
// CustomInAppMessageViewModel: fetches the message of a uuid (GET "/get-push-notification" with
// "locale", the app language in lower case, and "uuid" when one is set), keeping the answer as
// apiStatus and the message when "success" is true. The owner keeps the view model until the
// completion ran.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

struct InAppMessage {
  std::optional<std::string> title;
  std::optional<std::string> subTitle;
  std::optional<std::string> descriptionMessage;
  std::optional<std::string> imageUrl;
  std::optional<std::string> action;
  std::optional<std::string> actionLabel;

  // Values that are not texts count as absent.
  static InAppMessage fromDictionary(const platform::Dictionary& data);
};

class CustomInAppMessageViewModel {
 public:
  std::optional<std::string> uuid;
  platform::Dictionary apiStatus;
  InAppMessage message;

  // Sends the in-app message request of the web client's request families on a new web service;
  // the completion runs once when the answer (also a failure) was handled by handleResponse().
  void fetchMessage(std::function<void()> completion);
  // The same request sent through the notification requests that the app installed (the in-app
  // pop-up's road).
  void fetch(std::function<void()> completion);
  // {"locale": app language in lower case} and "uuid" when it is set (also when empty).
  platform::Dictionary requestDetails() const;
  // Keeps the whole answer in apiStatus; replaces message when "data" is a dictionary and
  // "success" the Bool true; then calls the completion.
  void handleResponse(const platform::Dictionary& response,
                      const std::function<void()>& completion);
  bool succeeded() const;
};

}  // namespace vantaline

// InAppMessage: a message held by the web service for the in-app pop-up, read from the "data" of
// the service's answer: "title", "subTitle", "description", "imageUrl", "action" (a link) and
// "actionLabel", each an optional text.
// CustomInAppMessageViewModel: fetches the message of a uuid (getInAppMessage with the app language
// in lower case), keeping the answer as apiStatus and the message when "success" is true.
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

  // Sends getInAppMessage with {"locale": app language in lower case, "uuid"}; the completion runs
  // once with the answer, after apiStatus (and message, when "success" is the Bool true and "data"
  // a dictionary) are set.
  void fetch(std::function<void()> completion);
  bool succeeded() const;
};

}  // namespace vantaline

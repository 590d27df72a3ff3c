// IrregularHeartbeatDetectedAlertView: the centred pop-up that suggests checking the heart rhythm
// with the partner app after a reading with an irregular heartbeat: a title, a message, an image,
// a button to the partner app and a skip button. It stays until a button is tapped (the dimmed
// background does nothing). "Go" hides it and, with a delegate, asks the delegate for a partner
// session and hands the answer back to the delegate's openSivaro(). Skip and close hide it and,
// with a delegate, store now under "lastSkipTimeForSivaroUsagesReminder". The delegate is held
// strongly. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class IrregularHeartbeatDetectedAlertViewActionDelegate {
 public:
  using SessionCompletion = std::function<void(const platform::Dictionary& response)>;
  virtual ~IrregularHeartbeatDetectedAlertViewActionDelegate() = default;
  // Requests a partner-app session token; the completion gets the web service's answer.
  virtual void requestSivaroSession(SessionCompletion completion) = 0;
  // Opens the partner page for the answer of the session request.
  virtual void openSivaro(const platform::Dictionary& response) = 0;
};

class IrregularHeartbeatDetectedAlertView : public platform::ui::MessageView {
 public:
  static constexpr const char* lastSkipTimeKey = "lastSkipTimeForSivaroUsagesReminder";

  IrregularHeartbeatDetectedAlertView();
  // A pop-up whose content comes from the nib named after the class.
  static std::shared_ptr<IrregularHeartbeatDetectedAlertView> create();

  std::shared_ptr<platform::ui::Label> titleMessageLabel;
  std::shared_ptr<platform::ui::Label> topMessageLabel;
  std::shared_ptr<platform::ui::ImageView> topImageView;
  std::shared_ptr<platform::ui::Button> positiveButton;
  std::shared_ptr<platform::ui::Button> negativeButton;
  std::shared_ptr<IrregularHeartbeatDetectedAlertViewActionDelegate> delegate;
  platform::ui::MessageConfig popupConfig;

  void configure(const std::optional<std::string>& title,
                 const std::optional<std::string>& message,
                 const std::optional<platform::graphics::Image>& image,
                 const std::string& positiveTitle,
                 const std::string& negativeTitle);
  void goToSivaro();
  void skip();

 private:
  void setup();
};

}  // namespace vantaline

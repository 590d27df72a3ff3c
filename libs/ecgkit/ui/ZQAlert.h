// ZQAlert: alerts in one call. The platform alerts ("OK", "Cancel" and a custom action) are built,
// presented on the given screen when there is one, and returned. The kit's own alerts (a
// ZQAlertView shown by a new ZQAlertController) return nothing; each of their buttons first
// dismisses the alert, then runs the caller's handler when there is one. The "Orange" alerts use
// severity 2 (the yellow header).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AlertController.h"

namespace ritmova {

// Has static functions only and keeps no state, so each call builds a new alert. Platform alerts
// take an ActionHandler, which receives the chosen action; kit alerts take a Handler without
// arguments. For a kit button, a Text of nullopt as its title means no button.
class ZQAlert {
 public:
  using Handler = std::function<void()>;
  using ActionHandler = std::function<void(platform::ui::AlertAction&)>;
  using Screen = std::shared_ptr<platform::ui::ViewController>;
  using Text = std::optional<std::string>;

  // The handler may be left out. With a null screen the caller has to present the returned alert
  // itself.
  static std::shared_ptr<platform::ui::AlertController> alertWithOkDismissAndTitle(
      const std::string& title,
      const std::string& message,
      const Screen& showInViewController,
      ActionHandler okHandler = nullptr);
  // Cancel followed by OK; okHandler belongs to OK, and Cancel reports nothing.
  static std::shared_ptr<platform::ui::AlertController> alertWithCancelDismissAndTitle(
      const std::string& title,
      const std::string& message,
      const Screen& showInViewController,
      ActionHandler okHandler);
  // As above, with the caller's title in place of OK. The number of arguments tells these
  // overloads apart.
  static std::shared_ptr<platform::ui::AlertController> alertWithCancelDismissAndTitle(
      const std::string& title,
      const std::string& message,
      const Screen& showInViewController,
      const std::string& buttonTitle,
      ActionHandler buttonHandler);
  // Differs from the five-argument form only in the style of the custom action.
  static std::shared_ptr<platform::ui::AlertController> destructiveAlertWithCancelDismissAndTitle(
      const std::string& title,
      const std::string& message,
      const Screen& showInViewController,
      const std::string& buttonTitle,
      ActionHandler buttonHandler);
  // The other Cancel alerts forward here; call it directly for a style other than default or
  // destructive.
  static std::shared_ptr<platform::ui::AlertController> alertWithCancelDismissAndTitle(
      const std::string& title,
      const std::string& message,
      const Screen& showInViewController,
      const std::string& buttonTitle,
      platform::ui::AlertActionStyle style,
      ActionHandler buttonHandler);

  // The handler has no default here; the next function is the form without one.
  static void showAlertOrangeDefaultOkayWithTitle(const Text& title,
                                                  const Text& message,
                                                  Handler dismissHandler);
  static void showAlertOrangeOkayToDismissWithTitle(const Text& title, const Text& message);
  // Uses the localized "something went wrong" text as the title.
  static void showAlertOrangeDefaultTitleOkayToDismissWithMessage(const Text& message);
  static void showAlertOrangeDefaultTitleOkayToDismissWithError(const platform::Error& error,
                                                                Handler dismissHandler = nullptr);
  // Each handler goes with the title before it: with actionTitle nullopt, actionHandler is never
  // called. With both titles nullopt the view gets no button specs at all.
  static void showAlertWithSeverity(long severity,
                                    const Text& title,
                                    const Text& message,
                                    const Text& cancelTitle,
                                    Handler cancelHandler,
                                    const Text& actionTitle,
                                    Handler actionHandler);
  // The same with the severity fixed at 2.
  static void showAlertOrangeDefaultWithTitle(const Text& title,
                                              const Text& message,
                                              const Text& cancelTitle,
                                              Handler cancelHandler,
                                              const Text& actionTitle,
                                              Handler actionHandler);
  // Chosen by the type of the third argument, for a message that carries its own text attributes.
  static void showAlertWithSeverity(long severity,
                                    const Text& title,
                                    const platform::graphics::AttributedString& attributedMessage,
                                    const Text& cancelTitle,
                                    Handler cancelHandler,
                                    const Text& actionTitle,
                                    Handler actionHandler);
  // Passing nullopt as the image gives the same result as the plain-text form without that
  // parameter.
  static void showAlertWithSeverity(
      long severity,
      const std::optional<platform::graphics::Image>& customHeaderImage,
      const Text& title,
      const Text& message,
      const Text& cancelTitle,
      Handler cancelHandler,
      const Text& actionTitle,
      Handler actionHandler);
};

}  // namespace ritmova

/*
 * Builds alerts along two routes. Platform alerts end in platformAlert, which adds the actions,
 * presents the alert if it has a screen and returns it. Kit alerts end in showKitAlert, which
 * creates a controller, turns each titled button into a spec that dismisses through that
 * controller, has a callback build the view from the specs, and shows it. The public functions
 * mostly fill in a title, style or severity and forward to a fuller overload.
 */
#include "ui/ZQAlert.h"

#include <vector>

#include "interface/KVQLocalizedString.h"
#include "ui/ZQAlertController.h"
#include "ui/ZQAlertView.h"

namespace ritmova {

using platform::ui::AlertAction;
using platform::ui::AlertActionStyle;
using platform::ui::AlertController;
using platform::ui::AlertControllerStyle;

namespace {

// Actions are added in the order given. Without a screen the alert comes back unpresented, and the
// caller can present it.
std::shared_ptr<AlertController> platformAlert(const std::string& title,
                                               const std::string& message,
                                               const ZQAlert::Screen& screen,
                                               std::vector<std::shared_ptr<AlertAction>> actions) {
  auto alert = AlertController::create(title, message, AlertControllerStyle::alert);
  for (auto& action : actions)
    alert->addAction(std::move(action));
  if (screen)
    screen->present(alert, true);
  return alert;
}

// Has the default style and no handler, so a caller is not told when Cancel is chosen.
std::shared_ptr<AlertAction> cancelAction() {
  return AlertAction::create(KVQLocalizedString::cancel(), AlertActionStyle::default_);
}

// A button that takes the alert down, then runs the handler. The controller is held weakly: the
// container keeps it while the alert is on screen.
ZQAlertViewButtonSpec dismissingSpec(const std::weak_ptr<ZQAlertController>& controller,
                                     std::string text,
                                     ZQAlert::Handler handler) {
  return ZQAlertViewButtonSpec::specWithText(std::move(text), [controller, handler] {
    // If the controller is already gone the dismissal is skipped, but the handler still runs.
    // Dismissing first means a handler that shows another alert does so after this one has been
    // taken down.
    if (auto c = controller.lock())
      c->dismiss();
    if (handler)
      handler();
  });
}

// One requested button. Without a title it is left out and its handler is dropped with it, which
// is how callers ask for fewer buttons.
struct KitButton {
  ZQAlert::Text title;
  ZQAlert::Handler handler;
};

// The controller is created before the specs because each spec needs a weak pointer to it, and the
// view comes last because it is built from the specs. For example, a cancel title with no action
// title gives make a single spec. make runs before this function returns, so callers' lambdas may
// capture their arguments by reference.
void showKitAlert(const std::function<std::shared_ptr<ZQAlertView>(ZQAlertView::Specs)>& make,
                  std::vector<KitButton> buttons) {
  auto controller = ZQAlertController::create();
  ZQAlertView::Specs specs;
  for (auto& button : buttons)
    if (button.title)
      specs.push_back(dismissingSpec(controller, *button.title, std::move(button.handler)));
  controller->setAlertView(make(std::move(specs)));
  // The local pointer ends here. Once shown, the container holds the controller; with no key
  // window nothing is shown and the controller is released.
  controller->showAnimated(true);
}

// A null handler gives a button that only dismisses.
void showOkay(long severity,
              const ZQAlert::Text& title,
              const ZQAlert::Text& message,
              ZQAlert::Handler handler) {
  showKitAlert(
      [&](ZQAlertView::Specs specs) {
        return ZQAlertView::alertViewWithTitle(title, message, severity, specs);
      },
      {{KVQLocalizedString::okay(), std::move(handler)}});
}

}  // namespace

std::shared_ptr<AlertController> ZQAlert::alertWithOkDismissAndTitle(
    const std::string& title,
    const std::string& message,
    const Screen& showInViewController,
    ActionHandler okHandler) {
  return platformAlert(title, message, showInViewController,
                       {AlertAction::create(KVQLocalizedString::OK(), AlertActionStyle::default_,
                                            std::move(okHandler))});
}

std::shared_ptr<AlertController> ZQAlert::alertWithCancelDismissAndTitle(
    const std::string& title,
    const std::string& message,
    const Screen& showInViewController,
    ActionHandler okHandler) {
  // Passing a style selects the six-parameter overload, which puts Cancel in front of this action.
  return alertWithCancelDismissAndTitle(title, message, showInViewController,
                                        KVQLocalizedString::OK(), AlertActionStyle::default_,
                                        std::move(okHandler));
}

std::shared_ptr<AlertController> ZQAlert::alertWithCancelDismissAndTitle(
    const std::string& title,
    const std::string& message,
    const Screen& showInViewController,
    const std::string& buttonTitle,
    ActionHandler buttonHandler) {
  return alertWithCancelDismissAndTitle(title, message, showInViewController, buttonTitle,
                                        AlertActionStyle::default_, std::move(buttonHandler));
}

std::shared_ptr<AlertController> ZQAlert::destructiveAlertWithCancelDismissAndTitle(
    const std::string& title,
    const std::string& message,
    const Screen& showInViewController,
    const std::string& buttonTitle,
    ActionHandler buttonHandler) {
  // Only the custom action is destructive; Cancel keeps the default style.
  return alertWithCancelDismissAndTitle(title, message, showInViewController, buttonTitle,
                                        AlertActionStyle::destructive, std::move(buttonHandler));
}

std::shared_ptr<AlertController> ZQAlert::alertWithCancelDismissAndTitle(
    const std::string& title,
    const std::string& message,
    const Screen& showInViewController,
    const std::string& buttonTitle,
    AlertActionStyle style,
    ActionHandler buttonHandler) {
  // Cancel is added first, the caller's action second.
  return platformAlert(
      title, message, showInViewController,
      {cancelAction(), AlertAction::create(buttonTitle, style, std::move(buttonHandler))});
}

void ZQAlert::showAlertOrangeDefaultOkayWithTitle(const Text& title,
                                                  const Text& message,
                                                  Handler dismissHandler) {
  showOkay(2, title, message, std::move(dismissHandler));
}

void ZQAlert::showAlertOrangeOkayToDismissWithTitle(const Text& title, const Text& message) {
  showOkay(2, title, message, nullptr);
}

void ZQAlert::showAlertOrangeDefaultTitleOkayToDismissWithMessage(const Text& message) {
  showOkay(2, KVQLocalizedString::somethingWentWrong(), message, nullptr);
}

void ZQAlert::showAlertOrangeDefaultTitleOkayToDismissWithError(const platform::Error& error,
                                                                Handler dismissHandler) {
  // The message is the error's localized description; the error itself is not kept by the button's
  // handler.
  showOkay(2, KVQLocalizedString::somethingWentWrong(), error.localizedDescription(),
           std::move(dismissHandler));
}

void ZQAlert::showAlertWithSeverity(long severity,
                                    const Text& title,
                                    const Text& message,
                                    const Text& cancelTitle,
                                    Handler cancelHandler,
                                    const Text& actionTitle,
                                    Handler actionHandler) {
  // The nullopt stands for the custom header image and leads to the eight-parameter overload, so
  // both plain-text forms share one path.
  showAlertWithSeverity(severity, std::nullopt, title, message, cancelTitle,
                        std::move(cancelHandler), actionTitle, std::move(actionHandler));
}

void ZQAlert::showAlertOrangeDefaultWithTitle(const Text& title,
                                              const Text& message,
                                              const Text& cancelTitle,
                                              Handler cancelHandler,
                                              const Text& actionTitle,
                                              Handler actionHandler) {
  // message is a Text, so this resolves to the plain-text overload and not the attributed one.
  showAlertWithSeverity(2, title, message, cancelTitle, std::move(cancelHandler), actionTitle,
                        std::move(actionHandler));
}

void ZQAlert::showAlertWithSeverity(long severity,
                                    const Text& title,
                                    const platform::graphics::AttributedString& attributedMessage,
                                    const Text& cancelTitle,
                                    Handler cancelHandler,
                                    const Text& actionTitle,
                                    Handler actionHandler) {
  // Does not pass through the header image overload: the attributed message goes straight to its
  // own view factory. The cancel button comes before the action button in the specs.
  showKitAlert(
      [&](ZQAlertView::Specs specs) {
        return ZQAlertView::alertViewWithTitle(title, attributedMessage, severity, specs);
      },
      {{cancelTitle, std::move(cancelHandler)}, {actionTitle, std::move(actionHandler)}});
}

void ZQAlert::showAlertWithSeverity(
    long severity,
    const std::optional<platform::graphics::Image>& customHeaderImage,
    const Text& title,
    const Text& message,
    const Text& cancelTitle,
    Handler cancelHandler,
    const Text& actionTitle,
    Handler actionHandler) {
  // Moving the handlers into the button list is fine beside the reference captures, because the
  // lambda uses only the title, message, image and severity.
  showKitAlert(
      [&](ZQAlertView::Specs specs) {
        return ZQAlertView::alertViewWithTitle(title, message, std::nullopt, customHeaderImage,
                                               severity, specs);
      },
      {{cancelTitle, std::move(cancelHandler)}, {actionTitle, std::move(actionHandler)}});
}

}  // namespace ritmova

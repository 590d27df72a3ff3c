// CustomInAppMessageAlertView: the pop-up of a message the web service holds for the user: title,
// subtitle, an HTML body (100 points high, hidden without a description), an image (154 points
// high, hidden without an address the system can open), a close button and an action button that
// opens the message's link. Loaded from the nib of its name and shown centred over a dimmed
// background until closed. Links tapped in the body open outside the app; showing it and each
// button are recorded for analytics (opted-in users only). showPendingMessage() is how the
// dashboard shows a message announced by a push: it fetches it and shows it when the answer
// succeeds, clearing the pending flags. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dashboard/InAppMessage.h"
#include "platform/ui/MessagePresenter.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class WebView;
class WebViewNavigationDelegate;
}  // namespace platform::ui

namespace vantaline {

class CustomInAppMessageAlertView : public platform::ui::MessageView {
 public:
  CustomInAppMessageAlertView();
  ~CustomInAppMessageAlertView() override;

  // The HTML page of the body: the font name three times, its point size and the description.
  static std::string bodyHTML(const std::string& fontName,
                              double pointSize,
                              const std::string& description);

  // When nothing holds it back and "showInAppMessage" is set, fetches the message of the stored
  // uuid and shows it once the answer succeeds.
  static void showPendingMessage();

  // Loads the nib's views into the pop-up (once; configure() does it too).
  void loadContentIfNeeded();
  // Fills the pop-up from the view model's message.
  void configure();
  void closeButtonAction();
  void actionButtonAction();

  // Outlets of the nib (views of its own tree, which never point back at the owner).
  std::shared_ptr<platform::ui::Label> titleMessageLabel;
  std::shared_ptr<platform::ui::WebView> contentWebView;
  std::shared_ptr<platform::ui::Label> subTitleLabel;
  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<platform::ui::Button> actionButton;
  std::shared_ptr<platform::ui::ImageView> contentImageView;
  std::shared_ptr<platform::ui::LayoutConstraint> imageHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> contentWebViewHeightConstraint;
  CustomInAppMessageViewModel viewModel;
  platform::ui::MessageConfig popupConfig;
  std::optional<std::string> deepLinkStr;
  // The picture's address when one is shown (no picture is fetched here).
  std::optional<std::string> imageURL;

 private:
  friend class InAppMessageWebDelegate;
  void track(const std::string& action);
  // The pop-up ends below its action button.
  void fitHeightToContent();
  std::shared_ptr<platform::ui::WebViewNavigationDelegate> webDelegate_;
};

}  // namespace vantaline

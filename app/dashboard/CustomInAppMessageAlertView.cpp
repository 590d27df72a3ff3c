/*
 * Builds, fills and shows a message pop-up and reacts to its buttons and links.
 * showPendingMessage() checks the stored flags, creates the view and starts the fetch; a
 * successful answer clears the flags, then runs configure() and hands the view to the presenter.
 * configure() loads the nib first, copies the message into the outlets, sets the two height
 * constraints and only then measures the final height. The web delegate and both button handlers
 * report through track(), which reads the uuid kept in the view model.
 */
#include "dashboard/CustomInAppMessageAlertView.h"

#include <cstdio>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/WebView.h"
#include "ui/ShellServices.h"
#include "ui/WQFonts.h"

namespace vantaline {

// Splits navigation by type: tapped links leave for openExternalURL(), while other loads, such as
// the body passed to loadHTMLString(), stay in the web view.
class InAppMessageWebDelegate : public platform::ui::WebViewNavigationDelegate {
 public:
  explicit InAppMessageWebDelegate(CustomInAppMessageAlertView* owner) : owner_(owner) {}
  bool decidePolicyForNavigation(platform::ui::WebView&,
                                 const std::string& url,
                                 platform::ui::NavigationType type) override {
    if (type != platform::ui::NavigationType::linkActivated)
      return true;
    openExternalURL(url);
    owner_->track("IN_APP_CONTENT_LINK_OPEN_ACTION");
    // Refusing the navigation keeps the message body in place behind the opened link.
    return false;
  }
  void didFinishNavigation(platform::ui::WebView& web) override {
    // Both styles sit on the document's root element, so they are set after each finished load; a
    // new page starts without them. They turn off text selection and the long-press callout.
    web.evaluateJavaScript("document.documentElement.style.webkitUserSelect='none'");
    web.evaluateJavaScript("document.documentElement.style.webkitTouchCallout='none'");
  }

 private:
  // A plain pointer, because the owner already holds this delegate through webDelegate_ and a
  // shared one would form a cycle.
  CustomInAppMessageAlertView* owner_;
};

// Declares the outlets and actions by name before the nib is instantiated with this object as its
// owner. The outlets stay null until loadContentIfNeeded() runs.
CustomInAppMessageAlertView::CustomInAppMessageAlertView()
    : webDelegate_(std::make_shared<InAppMessageWebDelegate>(this)) {
  declareOutlet("titleMessageLabel", titleMessageLabel);
  declareOutlet("contentWebView", contentWebView);
  declareOutlet("subTitleLabel", subTitleLabel);
  declareOutlet("closeButton", closeButton);
  declareOutlet("actionButton", actionButton);
  declareOutlet("contentImageView", contentImageView);
  declareOutlet("imageHeightConstraint", imageHeightConstraint);
  declareOutlet("contentWebViewHeightConstraint", contentWebViewHeightConstraint);
  declareAction("closeButtonAction", [this](platform::Object*) { closeButtonAction(); });
  declareAction("actionButtonAction", [this](platform::Object*) { actionButtonAction(); });
  popupConfig.position = platform::ui::MessagePosition::center;
  // With no duration and both tap options off, closing is left to the button handlers, which call
  // hide().
  popupConfig.duration = std::nullopt;
  popupConfig.dimBackground = true;
  popupConfig.tapToHide = false;
  popupConfig.dimTapHides = false;
}

CustomInAppMessageAlertView::~CustomInAppMessageAlertView() = default;

void CustomInAppMessageAlertView::loadContentIfNeeded() {
  // The title outlet doubles as the loaded mark, so a repeated call adds no second content view.
  if (titleMessageLabel)
    return;
  auto content = platform::ui::Storyboard::named("CustomInAppMessageAlertView")
                     ->instantiateNib("CustomInAppMessageAlertView", this);
  // The pop-up takes the nib's size first, so that bounds() already has it when the content is
  // fitted to them.
  setFrame(content->frame());
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
}

// The font name serves as both the family and the file name, so the .ttf file must carry exactly
// that name. Its relative address resolves against the base address given by configure().
std::string CustomInAppMessageAlertView::bodyHTML(const std::string& fontName,
                                                  double pointSize,
                                                  const std::string& description) {
  char size[64];
  // Six decimals are written: a size of 15 becomes 15.000000.
  std::snprintf(size, sizeof size, "%f", pointSize);
  return "<style>\n@font-face\n{\n    font-family: '" + fontName + "';\n    src: url(" + fontName +
         ".ttf);\n}\n</style>\n<meta name=\"viewport\" content=\"initial-scale=1.0\"/>\n<span "
         "style=\"font-family: '" +
         fontName + "'; font-size: " + size + "; color: #000000\">" + description + "</span>";
}

// Expects viewModel.message to be filled. A missing title, subtitle or action label leaves that
// view's text as it was.
void CustomInAppMessageAlertView::configure() {
  loadContentIfNeeded();
  const InAppMessage& message = viewModel.message;
  deepLinkStr = message.action;
  contentWebView->setNavigationDelegate(webDelegate_);
  contentWebView->setBackgroundColor(platform::graphics::Color::clear());
  if (message.title) {
    titleMessageLabel->setText(*message.title);
    titleMessageLabel->setTextColor(*platform::graphics::Color::fromHex("#0168B5"));
  }
  if (message.subTitle)
    subTitleLabel->setText(*message.subTitle);
  if (message.actionLabel) {
    actionButton->setTitle(*message.actionLabel);
    actionButton->titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
    actionButton->titleLabel()->adjustsFontSizeToFitWidth = true;
  }
  if (message.descriptionMessage) {
    const platform::graphics::Font font = WQFonts::latoRegular(15);
    contentWebView->loadHTMLString(
        bodyHTML(font.name(), font.pointSize(), *message.descriptionMessage),
        "file://" + platform::Bundle::main().resourcePath().string() + "/");
    contentWebView->setHidden(false);
    contentWebViewHeightConstraint->setConstant(100);
  } else {
    contentWebView->setHidden(true);
    // Hiding a view does not free its space in the layout, so the height drops to zero too.
    contentWebViewHeightConstraint->setConstant(0);
  }
  const std::string address = message.imageUrl.value_or("");
  // The address needs a colon before the system is asked: "picture.png" is turned down here, as is
  // an empty address.
  if (!address.empty() && address.find(':') != std::string::npos &&
      platform::ui::Application::shared().canOpenURL(address)) {
    imageURL = address;
    imageHeightConstraint->setConstant(154);
    contentImageView->setHidden(false);
  } else {
    imageURL.reset();
    contentImageView->setHidden(true);
    imageHeightConstraint->setConstant(0);
  }
  // Runs after both height constraints are set, since they decide where the action button ends.
  fitHeightToContent();
  track("IN_APP_POP_UP_DISPLAYED_ACTION");
}

void CustomInAppMessageAlertView::fitHeightToContent() {
  auto content = subviews().empty() ? nullptr : subviews().front();
  if (!content)
    return;
  // The first pass places the button under the new constraints. If it ends at 400, the pop-up
  // becomes 424 high, and the second pass lays the content out at that height.
  content->setNeedsLayout();
  content->layoutIfNeeded();
  auto frame = this->frame();
  frame.size.height = actionButton->frame().maxY() + 24;
  setFrame(frame);
  content->setFrame(bounds());
  content->setNeedsLayout();
  content->layoutIfNeeded();
}

// Does nothing without the user's opt-in. A message without a uuid is reported with an empty
// identifier.
void CustomInAppMessageAlertView::track(const std::string& action) {
  if (!WQAnalytics::isOptedIn())
    return;
  WQAnalytics::shared().track(
      action, std::string("IN_APP_POP_UP_SCREEN"), std::nullopt, "user",
      {platform::Dictionary{{"InAppIdentifier", platform::Value(viewModel.uuid.value_or(""))}}});
}

void CustomInAppMessageAlertView::closeButtonAction() {
  track("IN_APP_CLOSE_POP_UP_ACTION");
  platform::ui::MessagePresenter::shared().hide();
}

// A message without an action is still recorded and closed; just the link is skipped.
void CustomInAppMessageAlertView::actionButtonAction() {
  track("IN_APP_DONE_ACTION");
  if (viewModel.message.action)
    openExternalURL(*viewModel.message.action);
  platform::ui::MessagePresenter::shared().hide();
}

void CustomInAppMessageAlertView::showPendingMessage() {
  auto defaults = platform::UserDefaults::standard();
  if (defaults->boolForKey("gotoPairingInstructionURL"))
    return;
  const bool away = platform::ui::Application::shared().applicationState() !=
                    platform::ui::ApplicationState::active;
  // Inactive counts as away just like background, so this flag holds the message back until the
  // app is active.
  if (defaults->boolForKey("goneToPairingInstructions") && away)
    return;
  if (!defaults->boolForKey("showInAppMessage"))
    return;
  auto view = std::make_shared<CustomInAppMessageAlertView>();
  view->viewModel.uuid = WQNotifications::shared().storedInAppMessageUUID();
  // The callback's copy of the pointer keeps the pop-up alive while the answer is awaited.
  view->viewModel.fetch([view] {
    // A failed answer leaves "showInAppMessage" and the stored uuid untouched, so a later call can
    // try again.
    if (!view->viewModel.succeeded())
      return;
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(false, "showInAppMessage");
    defaults->removeObjectForKey("uuid");
    defaults->synchronize();
    defaults->setBool(false, "goneToPairingInstructions");
    view->configure();
    platform::ui::MessagePresenter::shared().show(view, view->popupConfig);
  });
}

}  // namespace vantaline

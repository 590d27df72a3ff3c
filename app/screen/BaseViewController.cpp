/*
 * Gives screens their shared behaviour: theming, screen tracking, navigation-bar styles, bar
 * buttons, alerts and mail. viewDidLoad registers for theme changes for the life of the screen,
 * while viewWillAppear and viewWillDisappear bracket what is needed only while it is shown. The
 * later methods for tabs, transfers, sign-in and pairing hold almost no logic: each looks up its
 * flow in screenFlows() and passes the call on, doing nothing when that flow is not set. The
 * sign-in part also keeps one pending continuation, which finishSignInRouting consumes. Callbacks
 * hold the screen weakly, so it must be owned by a shared_ptr.
 */
#include "screen/BaseViewController.h"

#include "screen/ScreenFlows.h"
#include "screen/ScreenOverlay.h"
#include "ui/AppHost.h"

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "screen/BaseNavigationController.h"
#include "screen/ThemeUtility.h"
#include "ui/BarButtons.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/SharedConstants.h"
#include "ui/ThemedViewSupport.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace baseviewcontroller {

// Marks the strip behind the status bar among the key window's subviews, so that
// statusBarBackgroundView finds the existing one instead of adding another.
constexpr int kStatusBarBackgroundTag = 38482;

// Values of checkRepeatedView that trackScreenView reports under the single name "SET_GOAL",
// whichever of these screens was opened.
const char* const kGoalScreenMarkers[] = {"HistoryAddGoalScreen", "HistorySleepAddGoalScreen",
                                          "HistoryActivityAddGoalScreen",
                                          "DashBoardEditGoalScreen"};

platform::graphics::Color hex(const std::string& text) {
  return colorFromHexString(text, 1);
}

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

// An alert whose presentation turns with the screen.
std::shared_ptr<CustomAlertView> makeAlert(bool autorotate) {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = autorotate;
  return alert;
}

// The alert's popupConfig is passed on at this moment, so callers set shouldAutorotate and the
// texts before calling.
void showThroughPresenter(const std::shared_ptr<CustomAlertView>& alert) {
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

}  // namespace baseviewcontroller

// The text names the touch target that setRightBarButton registers. The return after the switch
// covers a value outside the enumeration and matches that method's starting choice, the share
// action.
std::string rawValue(RightBarButtonType type) {
  switch (type) {
    case RightBarButtonType::shareAction:
      return "shareAction";
    case RightBarButtonType::refreshAction:
      return "refreshAction";
    case RightBarButtonType::createReportAction:
      return "createReportAction";
    case RightBarButtonType::historyReportAction:
      return "historyReportAction";
    case RightBarButtonType::rewardsNeedHelpAction:
      return "rewardsNeedHelpAction";
    case RightBarButtonType::addMedicationAction:
      return "addMedicationAction";
    case RightBarButtonType::tutorialHelpAction:
      return "tutorialHelpAction";
    case RightBarButtonType::addCareTeamMember:
      return "addCareTeamMember";
    case RightBarButtonType::addReminderAction:
      return "addReminderAction";
  }
  return "shareAction";
}

// The derived part of the screen is already gone here, so the transfer flow receives a plain
// BaseViewController, and virtual calls on it resolve to this class or its bases. The removals go
// by address and are needed even if viewWillDisappear has already dropped the tab-bar one.
BaseViewController::~BaseViewController() {
  platform::NotificationCenter::defaultCenter().removeObserver(this,
                                                               notificationname::themeChange());
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, notificationname::dashboardTabbarOptionChange());
  // --- Transfer messages: a later screen at this address starts without these registrations ---
  removeDataTransferObservers();
  // --- End of transfer messages ---
}

// Life cycle

void BaseViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto& center = platform::NotificationCenter::defaultCenter();
  // If the view loads again, the first registration is kept, so one theme change does not run
  // themeChangeAction twice.
  if (center.isObserving(this, notificationname::themeChange()))
    return;
  // The notification center stores the callback until the observer is removed, and removal happens
  // in the destructor. A strong pointer here would keep the screen alive, so that the destructor
  // would never run.
  std::weak_ptr<platform::ui::ViewController> weakSelf = weak_from_this();
  center.addObserver(
      this, notificationname::themeChange(), platform::Value(), nullptr,
      [weakSelf](const platform::Notification&) {
        if (auto self = std::dynamic_pointer_cast<BaseViewController>(weakSelf.lock()))
          self->themeChangeAction();
      });
}

void BaseViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  ThemeUtility::applyTheme(*view(), *this);
  ThemeUtility::addThemeObservers(view());
  auto& center = platform::NotificationCenter::defaultCenter();
  // The post goes out to the registered screens and not just to this one, so showing a screen also
  // makes the others that are still alive apply their theme again.
  center.post(notificationname::themeChange());
  trackScreenView();
  // Set again at each appearance, because another screen or a newly loaded navigation controller
  // may have changed the lock in the meantime.
  if (auto delegate = AppHost::current()) {
    delegate->setOrientationLock(baseviewcontroller::isPad()
                                     ? platform::ui::InterfaceOrientationMask::all
                                     : platform::ui::InterfaceOrientationMask::portrait);
  }
  // Comes after applyTheme, so that the clear background is not replaced by anything the theme
  // sets on the view.
  if (platform::ui::ClassRegistry::shared().isKindOf(*this, "MenuViewController"))
    view()->setBackgroundColor(platform::graphics::Color::clear());
  // The topmost screen can be a different one from the screen appearing, for example one presented
  // over it. When it is not a BaseViewController, this step is skipped.
  if (auto top = std::dynamic_pointer_cast<BaseViewController>(topMostViewController(
          std::static_pointer_cast<platform::ui::ViewController>(shared_from_this()))))
    ThemeUtility::configureTheme(*top);
  std::weak_ptr<platform::ui::ViewController> weakSelf = weak_from_this();
  // Added at each appearance and removed in viewWillDisappear, so a screen that has been left does
  // not react to a changed tab-bar option.
  center.addObserver(
      this, notificationname::dashboardTabbarOptionChange(), platform::Value(), nullptr,
      [weakSelf](const platform::Notification&) {
        if (auto self = std::dynamic_pointer_cast<BaseViewController>(weakSelf.lock()))
          self->dashboardTabbarOptionChanged();
      });
}

// Reports the screen name for analytics, first by what came before it. With a previous screen the
// name is looked up from the pair of class names, and the goal markers are not consulted. Without
// one, a goal marker wins, then dashboards are skipped, then the class name is looked up alone. An
// empty lookup result means that nothing is sent.
void BaseViewController::trackScreenView() {
  auto& analytics = WQAnalytics::shared();
  const std::string name = className();
  if (auto previous = previousViewController(*this)) {
    // This exception applies only when there is a previous screen; an InsightsViewController
    // without one goes on to the lookup at the end.
    if (name == "InsightsViewController")
      return;
    const std::string screen = analytics.screenName(name, previous->className());
    if (!screen.empty())
      analytics.trackScreen(screen);
    return;
  }
  for (const char* marker : baseviewcontroller::kGoalScreenMarkers) {
    if (checkRepeatedView == marker) {
      analytics.trackScreen("SET_GOAL");
      return;
    }
  }
  if (platform::ui::ClassRegistry::shared().isKindOf(*this, "DashboardViewController"))
    return;
  const std::string screen = analytics.screenName(name, "");
  if (!screen.empty())
    analytics.trackScreen(screen);
}

void BaseViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // Drops the observers of the view tree only. The screen's own theme registration stays until the
  // destructor, so a screen lower in the navigation stack is still themed while it is covered.
  ThemeUtility::removeThemeObservers(view());
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, notificationname::dashboardTabbarOptionChange());
}

// Also decides whether the alerts shown from this screen turn with the device: yes on a tablet, no
// on a phone.
bool BaseViewController::shouldAutorotate() {
  return baseviewcontroller::isPad();
}

// Answers for the swipe-back gesture once installBackButton has made this screen its delegate.
// With one controller on the stack there is nothing to go back to, so the gesture must not start;
// with two or more it may.
bool BaseViewController::gestureRecognizerShouldBegin(platform::ui::GestureRecognizer&) {
  auto* navigation = navigationController();
  return navigation && navigation->viewControllers().size() > 1;
}

void BaseViewController::themeChangeAction() {
  ThemeUtility::applyTheme(*view(), *this);
}

void BaseViewController::removeObservers() {
  if (auto window = platform::ui::Application::shared().keyWindow()) {
    // The auto variable holds its own copy of the list, so taking overlays out of the window does
    // not disturb the loop. Overlays are removed from the key window whichever screen put them
    // there.
    auto subviews = window->subviews();
    for (const auto& subview : subviews)
      if (std::dynamic_pointer_cast<ScreenOverlay>(subview))
        subview->removeFromSuperview();
  }
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, notificationname::dashboardTabbarOptionChange());
}

// The button made by installBackButton ends up here. Outside a navigation controller it does
// nothing.
void BaseViewController::backAction() {
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

void BaseViewController::locationManagerStatusChanged(const platform::Notification&) {
  locationAuthorizationDidChange();
}

// Navigation bar

void BaseViewController::configureNavigationBarAppearance() {
  // Gives the white look twice over: through the bar's individual properties and then, with the
  // same colour and title attributes, through the appearance object. Both must agree, so change
  // the values in these two locals and not at one of the uses.
  auto white = baseviewcontroller::hex("#ffffff");
  platform::graphics::TextAttributes titles(fontNamed("Lato-Regular", 15),
                                            baseviewcontroller::hex("#0A1F44"));
  if (auto* navigation = navigationController()) {
    auto bar = navigation->navigationBar();
    bar->barTintColor = white;
    bar->shadowImage = platform::graphics::Image();
    bar->backgroundImage = platform::graphics::Image();
    bar->titleTextAttributes = titles;
  }
  // Runs even without a navigation controller. The lookup creates the strip when the window has
  // none yet, so this call can add a view to the window.
  if (auto statusBar = statusBarBackgroundView())
    statusBar->setBackgroundColor(platform::graphics::Color::clear());
  applyNavigationBarAppearance(white, titles);
}

void BaseViewController::setNavigationBarColored(bool) {
  // The blue counterpart of configureNavigationBarAppearance, with white titles. The bar, the
  // appearance object and the status-bar strip take the same blue, so that they read as one
  // surface.
  auto blue = baseviewcontroller::hex("#0168B5");
  platform::graphics::TextAttributes titles(fontNamed("Lato-Regular", 15),
                                            platform::graphics::Color::whiteColor());
  auto* navigation = navigationController();
  if (navigation) {
    auto bar = navigation->navigationBar();
    // A translucent bar would let the content behind it tint the blue, which would then differ
    // from the strip above it.
    bar->isTranslucent = false;
    bar->barTintColor = blue;
  }
  applyNavigationBarAppearance(blue, titles);
  if (auto statusBar = statusBarBackgroundView())
    statusBar->setBackgroundColor(blue);
  if (navigation) {
    auto bar = navigation->navigationBar();
    bar->shadowImage = platform::graphics::Image();
    bar->backgroundImage = platform::graphics::Image();
    bar->titleTextAttributes = titles;
  }
}

// Builds a fresh appearance, so nothing carries over from an earlier style. An absent background
// colour stays absent, while absent title attributes fall back to white Lato-Regular 15, which
// suits a dark bar. Callers with a light bar must pass their own.
void BaseViewController::applyNavigationBarAppearance(
    std::optional<platform::graphics::Color> backgroundColor,
    std::optional<platform::graphics::TextAttributes> titleAttributes) {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  platform::ui::NavigationBarAppearance appearance;
  appearance.backgroundColor = backgroundColor;
  appearance.shadowColor = platform::graphics::Color::clear();
  appearance.shadowImage = platform::graphics::Image();
  appearance.titleTextAttributes =
      titleAttributes ? *titleAttributes
                      : platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15),
                                                           platform::graphics::Color::whiteColor());
  auto bar = navigation->navigationBar();
  bar->standardAppearance = appearance;
  // Without a scroll-edge appearance of its own, the bar could change its look when the content is
  // scrolled to the top; sharing the standard one keeps it the same.
  bar->scrollEdgeAppearance = bar->standardAppearance;
  bar->applyTitleAttributes();
}

// Finds or creates the strip and returns nullptr when there is no key window, so callers check the
// result. The strip spans the window's width and the screen's top safe-area inset: a window 390
// wide with an inset of 47 gives a strip of 390 by 47 at the origin.
std::shared_ptr<platform::ui::View> statusBarBackgroundView() {
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return nullptr;
  for (const auto& subview : window->subviews())
    if (subview->tag() == baseviewcontroller::kStatusBarBackgroundTag)
      return subview;
  auto bounds = window->bounds();
  auto made = std::make_shared<platform::ui::View>(
      platform::graphics::Rect(0, 0, bounds.size.width, window->safeAreaInsetsOfScreen().top));
  // The tag must be set, or the next call would not recognise the strip and would add a second
  // one.
  made->setTag(baseviewcontroller::kStatusBarBackgroundTag);
  window->addSubview(made);
  return made;
}

// Bar buttons

std::shared_ptr<platform::ui::BarButtonItem> BaseViewController::barButtonItem(
    const std::string& title,
    const platform::graphics::Font& font,
    const platform::graphics::Color& tintColor,
    std::function<void()> action) {
  auto item = std::make_shared<platform::ui::BarButtonItem>();
  item->title = title;
  item->style = platform::ui::BarButtonItemStyle::plain;
  // An empty action is left unset on the item. Wrapping it regardless would give a callback that
  // looks valid but throws std::bad_function_call when the button is tapped.
  if (action)
    item->action = [action = std::move(action)](platform::ui::BarButtonItem&) { action(); };
  using platform::ui::ControlState;
  item->titleTextAttributes[ControlState::normal] = platform::graphics::TextAttributes(font);
  item->titleTextAttributes[ControlState::highlighted] = platform::graphics::TextAttributes(font);
  // The faded colour comes from the tint passed in, even on a theme-exempt screen where the item
  // itself takes the dark tint below.
  item->titleTextAttributes[ControlState::disabled] =
      platform::graphics::TextAttributes(font, tintColor.withAlpha(0.4));
  item->tintColor =
      ThemeUtility::isThemeExempt(*this) ? baseviewcontroller::hex("#0A1F44") : tintColor;
  return item;
}

// Uses the shared_ptr aliasing constructor: the result shares ownership with the screen but points
// at its gesture-delegate base. No second control block is created, so the screen is still
// destroyed exactly once.
std::shared_ptr<platform::ui::GestureRecognizerDelegate> BaseViewController::asGestureDelegate() {
  return std::shared_ptr<platform::ui::GestureRecognizerDelegate>(
      shared_from_this(), static_cast<platform::ui::GestureRecognizerDelegate*>(this));
}

// Replaces the left bar item with the back arrow and takes over the swipe-back gesture. Without a
// tint the item has no colour of its own and follows the bar, which is why the overload without
// arguments also sets the bar's tint.
void BaseViewController::installBackButton(std::optional<platform::graphics::Color> itemTint) {
  auto picture = platform::ui::imageNamed("BackButton");
  // The arrow points the way back, so it is mirrored for right-to-left layouts. The check on
  // picture protects the dereference when the image cannot be found; the item then has no picture
  // but keeps its label and action.
  if (picture && platform::ui::View::defaultSemanticContentAttribute() ==
                     platform::ui::SemanticContentAttribute::forceRightToLeft)
    picture = themedviews::horizontallyFlipped(*picture);
  auto item = std::make_shared<platform::ui::BarButtonItem>();
  item->image = picture;
  item->style = platform::ui::BarButtonItemStyle::plain;
  item->accessibilityLabel = localized("def_back");
  item->tintColor = itemTint;
  std::weak_ptr<platform::ui::ViewController> weakSelf = weak_from_this();
  item->action = [weakSelf](platform::ui::BarButtonItem&) {
    if (auto self = std::dynamic_pointer_cast<BaseViewController>(weakSelf.lock()))
      self->backAction();
  };
  navigationItem().setLeftBarButtonItem(item);
  // A custom left item replaces the standard back button, and with it the system's own handling of
  // the swipe. As delegate, this screen allows the swipe through gestureRecognizerShouldBegin.
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setDelegate(asGestureDelegate());
}

void BaseViewController::setBackButton() {
  installBackButton(std::nullopt);
  // This tint belongs to the bar and not to the item, so it also reaches other items on the bar
  // that have no tint of their own.
  if (auto* navigation = navigationController())
    navigation->navigationBar()->setTintColor(baseviewcontroller::hex("#7D94AB"));
}

// Colours just the back item and leaves the bar's tint alone, unlike the overload without
// arguments.
void BaseViewController::setBackButton(const platform::graphics::Color& tintColor) {
  installBackButton(tintColor);
}

// Builds the bordered button, lets the type choose its action and any special look, and puts it on
// the right of the navigation item. The common style is set before the switch, so that a case can
// override it.
void BaseViewController::setRightBarButton(const std::string& title,
                                           const std::string& image,
                                           RightBarButtonType type,
                                           bool isEnabled) {
  auto button = std::make_shared<CustomBarButton>();
  button->setTitle(title);
  if (!image.empty())
    button->setImage(image);
  button->layer()->borderWidth = 1;
  setBorderColor(*button, baseviewcontroller::hex("#0168B5"));
  button->setTintColor(baseviewcontroller::hex("#0168B5"));
  button->layer()->cornerRadius = 4;

  std::weak_ptr<platform::ui::ViewController> weakSelf = weak_from_this();
  // A pointer to a member function, so that a single touch handler below serves all the types. It
  // starts at shareAction, which therefore needs no assignment in its case.
  void (BaseViewController::*action)() = &BaseViewController::shareAction;
  switch (type) {
    case RightBarButtonType::shareAction:
      break;
    case RightBarButtonType::refreshAction:
      action = &BaseViewController::refreshAction;
      break;
    case RightBarButtonType::createReportAction:
      action = &BaseViewController::createReportAction;
      break;
    case RightBarButtonType::historyReportAction:
      // The theme shown is always the day theme, so the flag leaves the dark-blue look as it is.
      (void)isEnabled;
      button->applyTheme();
      action = &BaseViewController::historyReportAction;
      break;
    case RightBarButtonType::rewardsNeedHelpAction: {
      button->setContentRightToLeft(true);
      button->navigationRightBarButtonColor = baseviewcontroller::hex("#009E6A");
      const std::string& navigationTitle = navigationItem().title;
      // The title is measured in Lato-Regular 15, the font of the bar titles, so the width matches
      // what is drawn. An empty title counts as 0. Set the navigation title before calling this
      // method, because the width is not measured again later.
      button->navigationBarTitleWidth =
          navigationTitle.empty()
              ? 0.0
              : themedviews::textWidth(navigationTitle, fontNamed("Lato-Regular", 15));
      button->configureButton();
      // Takes away the border of 1 given to the button above.
      button->layer()->borderWidth = 0;
      action = &BaseViewController::needHelpAction;
      break;
    }
    case RightBarButtonType::addMedicationAction:
      action = &BaseViewController::addMedicationAction;
      break;
    case RightBarButtonType::tutorialHelpAction:
      button->setContentCenter(true);
      button->applyTheme();
      button->accessibilityLabel = localized("help_screen_title");
      action = &BaseViewController::tutorialHelpAction;
      break;
    case RightBarButtonType::addCareTeamMember:
      action = &BaseViewController::addCareTeamMemberAction;
      break;
    case RightBarButtonType::addReminderAction:
      action = &BaseViewController::addReminderAction;
      break;
  }
  // The screen owns its navigation item, which holds the button, which holds this handler. A
  // strong pointer to the screen would close that circle and keep it all alive, so the handler
  // locks a weak one and does nothing once the screen is gone.
  button->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weakSelf, action](platform::ui::Control&) {
        if (auto self = std::dynamic_pointer_cast<BaseViewController>(weakSelf.lock()))
          ((*self).*action)();
      },
      rawValue(type));

  auto item = std::make_shared<platform::ui::BarButtonItem>();
  item->customView = button;
  // The tag lets other code tell the help button apart from the other bar items.
  if (type == RightBarButtonType::tutorialHelpAction)
    item->tag = tutorialHelpBarButtonTag;
  // The list is rebuilt from the right item already present, if there is one, and the new item. A
  // first call gives one item and a second call gives two, with the earlier one in front; the list
  // never grows beyond two.
  auto& items = navigationItem().rightBarButtonItems;
  if (auto existing = navigationItem().rightBarButtonItem())
    items = {existing, item};
  else
    items = {item};
  // The item list was changed in place through a reference, so the bar is told to read it again.
  if (auto* navigation = navigationController())
    navigation->updateNavigationBar();
}

// Alerts, overlay, mail

void BaseViewController::startLoadingIndicator() {
  // The overlay covers this screen's own view, not the window, and its colour is set after it has
  // been shown.
  auto overlay = platform::ui::ActivityIndicatorOverlay::show(
      view(), {activityIndicatorWidth, activityIndicatorHeight});
  overlay->setBackgroundColor(baseviewcontroller::hex("#21223A").withAlpha(0.7));
}

// The plain form: a message with one OK button and no title, in a new alert for each call.
void BaseViewController::showAlert(const std::string& message) {
  auto alert = baseviewcontroller::makeAlert(shouldAutorotate());
  alert->configure(message, localized("def_ok"), "", CustomAlertButtons::positiveOnly, std::nullopt,
                   std::nullopt, "", false);
  baseviewcontroller::showThroughPresenter(alert);
}

// Shows an alert view supplied by the caller, overwriting its texts and rotation setting. A
// missing message or view shows nothing, but a message that is present and empty still brings up
// the alert.
void BaseViewController::showAlert(const std::optional<std::string>& message,
                                   const std::string& title,
                                   const std::shared_ptr<CustomAlertView>& alertView,
                                   int buttons) {
  if (!message || !alertView)
    return;
  alertView->popupConfig.shouldAutorotate = shouldAutorotate();
  // The integer is cast without a check, so it must be the value of one of the CustomAlertButtons.
  alertView->configure(*message, localized("def_ok"), "", static_cast<CustomAlertButtons>(buttons),
                       std::nullopt, std::nullopt, title, false);
  baseviewcontroller::showThroughPresenter(alertView);
}

void BaseViewController::showLogoutConfirmation(
    const std::shared_ptr<CustomAlertViewActionDelegate>& delegate) {
  auto alert = baseviewcontroller::makeAlert(shouldAutorotate());
  alert->configure(localized("profile_logout_message"), localized("def_continue"),
                   localized("def_cancel"), CustomAlertButtons::positiveAndDestructive,
                   std::nullopt, std::nullopt, "", false);
  // The choice between continue and cancel is reported to this delegate; nothing is logged out
  // here. It is set before the alert is shown, so that no tap can come before it.
  alert->delegate = delegate;
  baseviewcontroller::showThroughPresenter(alert);
}

void BaseViewController::composeEmail(const std::string& to,
                                      const std::string& subject,
                                      const std::string& body,
                                      std::weak_ptr<platform::ui::MailComposeDelegate> delegate,
                                      const std::optional<platform::Data>& attachmentData,
                                      const std::optional<std::string>& attachmentFileName) {
  // The composer cannot work on a device without a mail account, so the user gets an explanation
  // instead and the delegate is not told. This alert may turn with the screen on phones as well.
  if (!platform::ui::MailComposeViewController::canSendMail()) {
    auto alert = baseviewcontroller::makeAlert(true);
    alert->configure(localized("email_capability_message"), localized("def_ok"), "",
                     CustomAlertButtons::positiveOnly);
    baseviewcontroller::showThroughPresenter(alert);
    return;
  }
  auto composer = std::make_shared<platform::ui::MailComposeViewController>();
  composer->setMailComposeDelegate(std::move(delegate));
  composer->setToRecipients({to});
  composer->setSubject(subject);
  // The false flag marks the body as plain text, so any markup in it is shown as typed.
  composer->setMessageBody(body, false);
  // The data and the file name must both be present; with one of them missing the mail opens
  // without an attachment. The type is fixed to a zip archive, so callers must pass zipped data.
  if (attachmentData && attachmentFileName)
    composer->addAttachmentData(*attachmentData, "application/zip", *attachmentFileName);
  composer->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  present(composer, true);
}

// --- Tab shortcuts: the shell's flow ---

void BaseViewController::viewWillLayoutSubviews() {
  // Runs at each layout pass on a tablet, where a rotation changes the space available to the menu
  // button. Phones return at once.
  if (!baseviewcontroller::isPad())
    return;
  if (auto flow = screenFlows().tabShortcuts)
    flow->layoutMoreMenuButton();
}

// This method and openMedicationTab hand the screen itself to the flow; the tab selectors below
// pass only the index or type.
void BaseViewController::openRemindersTab() {
  if (auto flow = screenFlows().tabShortcuts)
    flow->openReminders(*this);
}

void BaseViewController::openMedicationTab(bool showToday) {
  if (auto flow = screenFlows().tabShortcuts)
    flow->openMedication(*this, showToday);
}

void BaseViewController::selectTab(size_t index) {
  if (auto flow = screenFlows().tabShortcuts)
    flow->selectTab(index);
}

void BaseViewController::selectMedicationTab(size_t index, bool showToday) {
  if (auto flow = screenFlows().tabShortcuts)
    flow->selectMedicationTab(index, showToday);
}

void BaseViewController::showDashboardTab(ReminderType forNotificationType) {
  if (auto flow = screenFlows().tabShortcuts)
    flow->showDashboardTab(forNotificationType);
}

// --- Transfer messages: the shell's flow ---

void BaseViewController::addDataTransferObservers() {
  // What is registered here is undone by removeDataTransferObservers, which the destructor also
  // calls, so a screen that forgets to stop listening is still cleaned up.
  if (auto flow = screenFlows().transferMessages)
    flow->addObservers(*this);
}

// Also reached from the destructor, so a flow must cope with a screen that has no registrations
// and must not try to take shared ownership of it.
void BaseViewController::removeDataTransferObservers() {
  if (auto flow = screenFlows().transferMessages)
    flow->removeObservers(*this);
}

void BaseViewController::dataTransferUpdate() {
  if (auto flow = screenFlows().transferMessages)
    flow->update(*this);
}

void BaseViewController::dataTransferNotifyUserSync(const platform::Notification& notification) {
  if (auto flow = screenFlows().transferMessages)
    flow->notifyUserSync(*this, notification);
}

void BaseViewController::stopDataTransferNotificationListener(
    const platform::Notification& notification) {
  if (auto flow = screenFlows().transferMessages)
    flow->stopListener(*this, notification);
}

void BaseViewController::showAutoSyncFailedPopUp(const std::shared_ptr<PairDeviceModel>& model,
                                                 const std::string& localName) {
  if (auto flow = screenFlows().transferMessages)
    flow->showAutoSyncFailedPopUp(*this, model, localName);
}

// The alert is passed by reference and belongs to the caller. Either model may be a null pointer
// as far as this method is concerned; both are passed on unchecked.
void BaseViewController::setFailureImage(
    CustomAlertView& alert,
    const std::shared_ptr<PairDeviceModel>& model,
    const std::shared_ptr<TeleHealthPairDeviceModel>& telehealthModel) {
  if (auto flow = screenFlows().transferMessages)
    flow->setFailureImage(*this, alert, model, telehealthModel);
}

void BaseViewController::showTransferSuccess(const platform::Notification& notification) {
  if (auto flow = screenFlows().transferMessages)
    flow->showTransferSuccess(*this, notification);
}

void BaseViewController::healthAppDataTransferEndNotificationListener() {
  if (auto flow = screenFlows().transferMessages)
    flow->healthAppTransferEnded(*this);
}

void BaseViewController::showAppleHealthSyncSuccess() {
  if (auto flow = screenFlows().transferMessages)
    flow->showAppleHealthSyncSuccess(*this);
}

void BaseViewController::recoverLostPairing(const std::string& localName,
                                            const std::shared_ptr<PairDeviceModel>& model) {
  if (auto flow = screenFlows().transferMessages)
    flow->recoverLostPairing(*this, localName, model);
}

void BaseViewController::showPairingFailure(const std::vector<std::string>& pairing) {
  if (auto flow = screenFlows().transferMessages)
    flow->showPairingFailure(*this, pairing);
}

// The first two lists are taken by value and moved into the flow, which saves a second copy; the
// telehealth list is passed on by reference. When no flow is set, all of it is dropped and nothing
// is shown.
void BaseViewController::showSyncFailure(std::vector<std::string> names,
                                         std::vector<std::string> general,
                                         const std::vector<std::string>& telehealth,
                                         const std::string& retryDeviceLocalName) {
  if (auto flow = screenFlows().transferMessages)
    flow->showSyncFailure(*this, std::move(names), std::move(general), telehealth,
                          retryDeviceLocalName);
}

// From here to showMigratedPrivacy the calls go to the signIn flow; from autoLogin on, most of
// them go to the separate autoLogin flow. Either one can be set without the other.
void BaseViewController::handleLegacyAppMigrationState(std::shared_ptr<UserAccount> account) {
  if (auto flow = screenFlows().signIn)
    flow->handleLegacyAppMigrationState(*this, account);
}

void BaseViewController::removeDevicesOnFreshInstall() {
  if (auto flow = screenFlows().signIn)
    flow->removeDevicesOnFreshInstall(*this);
}

void BaseViewController::routeAfterSignIn() {
  if (auto flow = screenFlows().signIn)
    flow->routeAfterSignIn(*this);
}

void BaseViewController::goToDashboard(bool isPairFlow) {
  if (auto flow = screenFlows().signIn)
    flow->goToDashboard(*this, isPairFlow);
}

void BaseViewController::showMigratedPrivacy(std::shared_ptr<UserAccount> userAccount) {
  if (auto flow = screenFlows().signIn)
    flow->showMigratedPrivacy(*this, userAccount);
}

void BaseViewController::autoLogin(const UserAccount& userAccount) {
  if (auto flow = screenFlows().autoLogin)
    flow->autoLogin(*this, userAccount);
}

void BaseViewController::continueWithStoredProfile(std::shared_ptr<UserAccount> account) {
  if (auto flow = screenFlows().autoLogin)
    flow->continueWithStoredProfile(*this, account);
}

void BaseViewController::handleProfileFetch(const platform::Dictionary& response,
                                            std::shared_ptr<UserAccount> account) {
  if (auto flow = screenFlows().autoLogin)
    flow->handleProfileFetch(*this, response, account);
}

void BaseViewController::goToTermsAndPoliciesScreenOrNavigateToNextScreen(
    std::shared_ptr<UserAccount> account) {
  if (auto flow = screenFlows().autoLogin)
    flow->goToTermsAndPoliciesScreenOrNavigateToNextScreen(*this, account);
}

void BaseViewController::handleConsentStart(std::optional<ConsentErrorCode> code,
                                            std::shared_ptr<UserAccount> account) {
  if (auto flow = screenFlows().autoLogin)
    flow->handleConsentStart(*this, code, account);
}

void BaseViewController::showConsentStartFailure(std::optional<ConsentErrorCode> code) {
  if (auto flow = screenFlows().autoLogin)
    flow->showConsentStartFailure(*this, code);
}

void BaseViewController::showProfileSetUpIfNeeded(std::shared_ptr<UserAccount> account) {
  if (auto flow = screenFlows().autoLogin)
    flow->showProfileSetUpIfNeeded(*this, account);
}

// Starts at the home set-up and remembers what to do at the end. The continuation is stored first,
// because the flow may reach finishSignInRouting before setUpHome returns. A second start replaces
// a continuation that is still waiting, and an empty one leaves the ending to the flow.
void BaseViewController::startSignInSetUp(std::shared_ptr<UserAccount> account,
                                          std::function<void()> continuation) {
  signInSetUpContinuation_ = std::move(continuation);
  setUpHome(std::move(account));
}

// Works like startSignInSetUp but enters at the profile step, with the same need to store the
// continuation before the flow begins.
void BaseViewController::continueAfterProfileSetUp(std::shared_ptr<UserAccount> account,
                                                   std::function<void()> continuation) {
  signInSetUpContinuation_ = std::move(continuation);
  showProfileSetUpIfNeeded(std::move(account));
}

void BaseViewController::setUpHome(std::shared_ptr<UserAccount> account) {
  if (auto flow = screenFlows().autoLogin)
    flow->setUpHome(*this, account);
}

void BaseViewController::continueHomeSetUp(const std::string& language,
                                           std::shared_ptr<UserAccount> account) {
  if (auto flow = screenFlows().autoLogin)
    flow->continueHomeSetUp(*this, language, account);
}

// The common end of the set-up steps. A stored continuation replaces the flow's own routing and is
// used once: the first call runs it and returns, and the next call, with nothing stored, goes to
// the autoLogin flow.
void BaseViewController::finishSignInRouting(std::shared_ptr<UserAccount> account) {
  if (signInSetUpContinuation_) {
    // Moved out before it runs, so the continuation may start another set-up and store a new one
    // without overwriting the function being executed. The explicit nullptr is needed because a
    // moved-from std::function is not guaranteed to be empty.
    auto continuation = std::move(signInSetUpContinuation_);
    signInSetUpContinuation_ = nullptr;
    continuation();
    return;
  }
  if (auto flow = screenFlows().autoLogin)
    flow->finishSignInRouting(*this, account);
}

// Each of the three user types is optional and passed on as it is, so the flow has to handle any
// of them being absent.
void BaseViewController::pushMigratedOnboarding(
    std::optional<MigratedUserType> migratedUserType,
    std::optional<TDUserType> tdUserType,
    std::optional<MigratedUSUserType> migratedUSUserType) {
  if (auto flow = screenFlows().autoLogin)
    flow->pushMigratedOnboarding(*this, migratedUserType, tdUserType, migratedUSUserType);
}

void BaseViewController::showHalvernDevicesList(PairingFromView viewType,
                                                PairingViewType pairingType,
                                                int deviceIndex) {
  // The index is passed on without a range check, since the device list is not known here.
  if (auto flow = screenFlows().pairing)
    flow->showHalvernDevicesList(*this, viewType, pairingType, deviceIndex);
}

}  // namespace vantaline

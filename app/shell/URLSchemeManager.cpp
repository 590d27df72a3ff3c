/*
 * Turns an incoming address into a screen or selection, or holds it until the app can show it.
 * LinkURL splits the text into parts, the view model picks the first handler that claims it, and
 * the manager either follows that handler at once or keeps it as the one pending link. A pending
 * link is replayed by handlePendingLink, which runs the whole choice again from the address text.
 * The navigating flag blocks replays during a navigation, and a one-shot flag makes the next link
 * that cannot be followed be dropped instead of kept. Other features reach this through the shell
 * routes installed at the end.
 */
#include "shell/URLSchemeManager.h"

#include "base/ShellRoutes.h"

#include <algorithm>
#include <cctype>

#include "analytics/WQAnalytics.h"
#include "base/Authentication.h"
#include "base/NotificationExtensions.h"
#include "devices/telehealth/ZLTUrlScheme.h"
#include "ecg/SivaroUrlScheme.h"
#include "medication/MedicationViewController.h"
#include "migration/TDMigrationUrlScheme.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numeric.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/Reset.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "shell/MessagingURLScheme.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/SharedConstants.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace urlschememanager {

// Taking unsigned char matters: std::isalnum is undefined for negative values, which a plain char
// above 127 may hold.
bool isSchemeCharacter(unsigned char c) {
  return std::isalnum(c) || c == '+' || c == '-' || c == '.';
}

// Decodes one pass only, so "%2541" becomes "%41" and not "A". A "+" stays a plus sign.
std::string percentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must exist: in "%41" the size is 3 and 0 + 2 < 3 holds, while the "%4" ending a
    // text fails the test and is copied as written. A "%" followed by something other than hex
    // digits is kept the same way.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = platform::hexDigitValue(text[i + 1]);
      const int low = platform::hexDigitValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        // Skips the two digits; the loop's own increment passes the percent sign.
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string trimmedLinkPart(const std::string& text) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isSpace(static_cast<unsigned char>(text[begin])))
    ++begin;
  while (end > begin && isSpace(static_cast<unsigned char>(text[end - 1])))
    --end;
  // For text that is all spaces, begin reaches end and the result is empty.
  return text.substr(begin, end - begin);
}

// The selected region's display switch for the partner heart-rhythm app's cardiograms (the
// display defaults, after the forced sign-out request, when the region has none).
bool cardiogramShown() {
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  return display && display->isCardiogramAvailable;
}

// Null when there is no app delegate; navigate then reports the link as not followed, so it goes
// to keepPending.
std::shared_ptr<platform::ui::Window> delegateWindow() {
  auto delegate = AppDelegate::current();
  return delegate ? delegate->window() : nullptr;
}

}  // namespace urlschememanager

// ---------------------------------------------------------------------------------------------
// LinkURL

LinkURL LinkURL::parse(const std::string& text) {
  LinkURL link;
  link.absoluteString = text;
  std::string rest = text;
  // The fragment must go before the query is sought, since a "?" after the "#" belongs to the
  // fragment.
  const size_t hash = rest.find('#');
  if (hash != std::string::npos) {
    link.fragment = rest.substr(hash + 1);
    rest.erase(hash);
  }
  const size_t question = rest.find('?');
  if (question != std::string::npos) {
    // Stored still encoded: queryItem has to split on "&" and "=" before decoding, or an encoded
    // "%26" inside a value would cut it in two. "x?" gives a query that is present but empty.
    link.query = rest.substr(question + 1);
    rest.erase(question);
  }
  // A colon counts only after a letter followed by scheme characters, so "12:30" and "a/b:c" have
  // no scheme and stay whole in the path.
  const size_t colon = rest.find(':');
  if (colon != std::string::npos && colon > 0 &&
      std::isalpha(static_cast<unsigned char>(rest[0])) &&
      std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(colon),
                  [](char c) { return urlschememanager::isSchemeCharacter(c); })) {
    link.scheme = rest.substr(0, colon);
    rest.erase(0, colon + 1);
  }
  // Without "//" there is no authority: "ab:x" leaves the host unset and "x" as the path.
  if (rest.rfind("//", 0) == 0) {
    rest.erase(0, 2);
    const size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    // The last "@" ends the user part, so an earlier one inside it does not leak into the host.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
      authority.erase(0, at + 1);
    const size_t port = authority.rfind(':');
    // A bracketed address contains colons of its own, so cutting at the last one could break it.
    if (port != std::string::npos && authority.find(']') == std::string::npos)
      authority.erase(port);
    if (!authority.empty())
      link.host = urlschememanager::percentDecoded(authority);
  }
  // Decoded only after the cuts, so an encoded "/" or "?" never acts as a separator.
  link.path = urlschememanager::percentDecoded(rest);
  return link;
}

// The first item with the name decides, even if a later duplicate has a value. "k=" answers an
// empty string, whereas "k" alone answers none.
std::optional<std::string> LinkURL::queryItem(const std::string& name) const {
  if (!query)
    return std::nullopt;
  size_t start = 0;
  while (start <= query->size()) {
    // The last item has no "&" after it, so find's npos is capped to the size. For "a=1&b=2" the
    // items are 0 to 3 and 4 to 7; start then becomes 8, past the size of 7, and the loop ends.
    const size_t end = std::min(query->find('&', start), query->size());
    const std::string item = query->substr(start, end - start);
    const size_t equals = item.find('=');
    const std::string itemName = urlschememanager::percentDecoded(item.substr(0, equals));
    // An item written without "=" carries no value: it answers none, as a missing one does.
    if (itemName == name)
      return equals == std::string::npos
                 ? std::nullopt
                 : std::optional(urlschememanager::percentDecoded(item.substr(equals + 1)));
    start = end + 1;
  }
  return std::nullopt;
}

std::string LinkURL::withoutQuery() const {
  // Stops at whichever of "?" and "#" comes first, so the fragment goes too; with neither, npos
  // keeps the whole address.
  return absoluteString.substr(0, absoluteString.find_first_of("?#"));
}

std::string urlSchemeTypeName(UrlSchemeTypeEnum type) {
  switch (type) {
    case UrlSchemeTypeEnum::zlt:
      return "zlt";
    case UrlSchemeTypeEnum::messaging:
      return "messaging";
    case UrlSchemeTypeEnum::sivaro:
      return "sivaro";
    case UrlSchemeTypeEnum::TDMigration:
      return "TDMigration";
  }
  return "";
}

// ---------------------------------------------------------------------------------------------
// The shared selections of the navigating handlers

void DeepLinkNavigatorInterface::selectDashboardTile(int64_t tile) {
  platform::NotificationCenter::defaultCenter().post(notificationname::dashboardTileSelected(),
                                                     platform::Value(tile));
}

void DeepLinkNavigatorInterface::selectMedicationSegment(int64_t page,
                                                         MedicationViewController& screen) {
  if (!screen.segment)
    return;
  // The index is set first because selectSegment receives the control itself and not the page
  // number.
  screen.segment->setSelectedIndex(page);
  screen.segment->updateView();
  screen.selectSegment(*screen.segment);
}

void DeepLinkNavigatorInterface::selectRewardsSegment(int64_t page, int64_t subPage) {
  // Listeners get one array in the order page, then subPage.
  platform::NotificationCenter::defaultCenter().post(
      notificationname::goToRewardsWithSegmentIndex(),
      platform::Value(platform::Array{platform::Value(page), platform::Value(subPage)}));
}

// ---------------------------------------------------------------------------------------------
// URLSchemeManagerViewModel

URLSchemeManagerViewModel::URLSchemeManagerViewModel() {
  // If the file is absent, unparsable or not a dictionary at its top level, the table stays empty
  // and the messaging handler is built with no entries.
  auto path = platform::Bundle::main().pathForResource("DeepLinkNavigation", "plist");
  if (!path)
    return;
  auto table = platform::PropertyList::parseFile(*path);
  if (!table)
    return;
  if (const auto* dictionary = table->asDictionary())
    navigationSchemes = *dictionary;
}

void URLSchemeManagerViewModel::handleDeepLink(const std::string& url,
                                               URLSchemeManager& manager,
                                               bool& handled) {
  // The order is the priority: the first handler that claims the address wins. They are rebuilt
  // for each call, so a replayed link sees the cardiogram switch as it is now and not as it was
  // when the link arrived.
  const std::vector<std::shared_ptr<UrlSchemeInterface>> handlers = {
      std::make_shared<MessagingURLScheme>(url, navigationSchemes),
      std::make_shared<ZLTUrlScheme>(url),
      std::make_shared<SivaroUrlScheme>(url, urlschememanager::cardiogramShown()),
      std::make_shared<TDMigrationUrlScheme>(url),
  };
  std::shared_ptr<UrlSchemeInterface> chosen;
  for (const auto& handler : handlers) {
    if (handler->canHandle()) {
      chosen = handler;
      break;
    }
  }
  // An unclaimed address leaves both the caller's flag and an already pending link untouched.
  if (!chosen)
    return;
  // The address goes to analytics without its query: the partner service's code travels there.
  WQAnalytics::shared().trackUntypedEvent(
      "PROCESSED_URL",
      {platform::Dictionary{{"DeepLinkUrl", platform::Value(LinkURL::parse(url).withoutQuery())}},
       platform::Dictionary{
           {"UrlSchemeType", platform::Value(urlSchemeTypeName(chosen->urlSchemeType()))}}});
  manager.process(chosen, handled);
}

// False when no country is selected or its code is unknown.
bool URLSchemeManagerViewModel::isEMEARegion() {
  auto& region = RegionSettingsManager::shared();
  auto selected = region.selectedCountry();
  auto country = selected ? region.countryWithCode(*selected) : std::nullopt;
  return country && (country->regionCode == "EU" || country->regionCode == "ME" ||
                     country->regionCode == "AF");
}

// ---------------------------------------------------------------------------------------------
// URLSchemeManager

URLSchemeManager& URLSchemeManager::shared() {
  // Built once on first use and never deleted, so the raw pointer held by the reset callback stays
  // valid.
  static URLSchemeManager* instance = [] {
    auto* made = new URLSchemeManager();
    platform::testing::registerReset("vantaline.URLSchemeManager", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

void URLSchemeManager::reset() {
  cachedUrl_.reset();
  shouldEmptyCatchedLink = false;
  navigating_ = false;
  viewModel_ = URLSchemeManagerViewModel();
}

void URLSchemeManager::handlePendingLink() {
  // A screen that appears while a link is being followed (the dashboard, as its tab is selected)
  // must not start the pending link in the middle of that navigation.
  if (!cachedUrl_ || navigating_)
    return;
  // A copy, because following the link clears the cached handler.
  const std::string url = cachedUrl_->url();
  // The link stays pending when either condition fails, ready for a later call.
  if (!Authentication::isUserLoggedIn() || !UserProfileManager::hasAcceptedLatestPolicy())
    return;
  bool handled = false;
  viewModel_.handleDeepLink(url, *this, handled);
}

std::optional<std::string> URLSchemeManager::pathComponent(const std::string& urlText, bool first) {
  const size_t separator = urlText.find("://");
  if (separator == std::string::npos)
    return std::nullopt;
  std::string between = urlText.substr(separator + 3);
  between = between.substr(0, between.find("://"));
  std::string part;
  if (first) {
    part = between.substr(0, between.find('/'));
  } else {
    const size_t last = between.rfind('/');
    part = last == std::string::npos ? between : between.substr(last + 1);
  }
  return urlschememanager::trimmedLinkPart(part);
}

// Sets the caller's flag only on success and never clears it, so callers start it at false.
void URLSchemeManager::process(const std::shared_ptr<UrlSchemeInterface>& handler, bool& handled) {
  bool followed = false;
  if (handler->canNavigateNow()) {
    // Held only while navigate runs, so that handlePendingLink, if called by a screen appearing
    // meanwhile, returns at once.
    navigating_ = true;
    followed = navigate(handler);
    navigating_ = false;
  }
  if (followed) {
    handled = true;
    cachedUrl_.reset();
    return;
  }
  keepPending(handler);
}

void URLSchemeManager::keepPending(const std::shared_ptr<UrlSchemeInterface>& handler) {
  // The flag works once, and drops both the new link and any older pending one.
  if (shouldEmptyCatchedLink) {
    shouldEmptyCatchedLink = false;
    cachedUrl_.reset();
    return;
  }
  // One link is held at a time; a newer one replaces the older.
  cachedUrl_ = handler;
}

// Returns true when the link is spent. False sends process to keepPending, which stores the link
// or, if the drop flag is set, discards it.
bool URLSchemeManager::navigate(const std::shared_ptr<UrlSchemeInterface>& handler) {
  auto window = urlschememanager::delegateWindow();
  if (!window)
    return false;
  // The migration's addresses bring the older app's answers and its document to the migration
  // manager, which decides by its own status what they change and opens no screen over another:
  // they are taken whatever shows, the prompt over the sign-in screens included, where the
  // screens that follow links wait until the move is done.
  if (handler->urlSchemeType() != UrlSchemeTypeEnum::TDMigration && !canNavigateNow())
    return false;
  if (auto messaging = std::dynamic_pointer_cast<MessagingURLScheme>(handler)) {
    // The table's targets live in the tab bar: before it is the root (the first route's device
    // selection or location screens) the link waits for the dashboard instead of being spent.
    if (!std::dynamic_pointer_cast<DashboardTabBarViewController>(window->rootViewController()))
      return false;
    if (auto key = pathComponent(LinkURL::parse(messaging->url()).absoluteString, false))
      navigateToScreen(*key, messaging->schemes);
    return messaging->canHandle();
  }
  if (auto own = std::dynamic_pointer_cast<NavigateInterface>(handler)) {
    own->navigate();
    return handler->canHandle();
  }
  // A handler that names a screen is asked once: asking again would repeat what it posts when
  // it has no screen to give.
  if (auto safe = std::dynamic_pointer_cast<NavigateSafelyInterface>(handler)) {
    if (auto screen = safe->viewControllerToPresent()) {
      present(screen, window);
      return handler->canHandle();
    }
  }
  if (std::dynamic_pointer_cast<DashboardTileSelectionInterface>(handler) &&
      std::dynamic_pointer_cast<DeepLinkNavigatorInterface>(handler)) {
    // The tile selection is the whole action, so the false returned below must not leave the link
    // pending: this flag makes keepPending discard it.
    shared().shouldEmptyCatchedLink = true;
    DeepLinkNavigatorInterface::selectDashboardTile(104);
  }
  return false;
}

// The top screen must be a BaseViewController in every case. Beyond that, the tab bar has to be
// the root, or the topmost screen one of three named ones that may show before it.
bool URLSchemeManager::canNavigateNow() {
  auto root = keyWindowRootViewController();
  if (!std::dynamic_pointer_cast<BaseViewController>(topViewController(root)))
    return false;
  auto window = urlschememanager::delegateWindow();
  if (window &&
      std::dynamic_pointer_cast<DashboardTabBarViewController>(window->rootViewController()))
    return true;
  if (!root)
    return false;
  auto top = topMostViewController(root);
  if (!top)
    return false;
  const auto& registry = platform::ui::ClassRegistry::shared();
  // Matched by registered name, so renaming one of these classes means changing its string here
  // too.
  for (const char* name : {"DailyReportViewController", "LocationPermissionViewController",
                           "PairingDeviceSelectionViewController"})
    if (registry.isKindOf(*top, name))
      return true;
  return false;
}

void URLSchemeManager::present(const std::shared_ptr<platform::ui::ViewController>& screen,
                               const std::shared_ptr<platform::ui::Window>& window) {
  if (!screen || !window || !window->rootViewController())
    return;
  // The screen gets its own navigation controller and is shown full screen from the topmost
  // controller, above whatever is already presented.
  auto navigation = std::make_shared<platform::ui::NavigationController>();
  navigation->setViewControllers({screen}, false);
  navigation->setNavigationBarHidden(false, false);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  auto top = topMostViewController(window->rootViewController());
  if (top)
    top->present(navigation, true);
}

// The features reach the deep links through these.
const bool shellRoutesInstalled = [] {
  auto& routes = shellRoutes();
  routes.open = [](const std::string& url) {
    auto& manager = URLSchemeManager::shared();
    bool handled = false;
    manager.viewModel().handleDeepLink(url, manager, handled);
  };
  routes.openPending = [] { URLSchemeManager::shared().handlePendingLink(); };
  // Only raises the flag: the cached link itself stays until keepPending next runs or a link is
  // followed.
  routes.dropPending = [] { URLSchemeManager::shared().shouldEmptyCatchedLink = true; };
  routes.tabBarScreen = [](const std::string& identifier, const std::string& menuKey,
                           const std::function<void()>& beforeShowing) {
    // Looked up first, so without a tab bar the callback does not run either.
    auto tabBar = dashboardTabBarRoot();
    if (!tabBar)
      return;
    if (beforeShowing)
      beforeShowing();
    tabBar->openScreen(identifier, menuKey);
  };
  return true;
}();

}  // namespace vantaline

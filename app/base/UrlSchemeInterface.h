// The handlers of the links the app is asked to open: what every handler answers (its address,
// kind, whether it accepts its address and may navigate now) and the capabilities a handler adds
// (its own navigation, a screen for the deep-link manager to present, a dashboard tile or page to
// select). LinkURL splits an address into the parts the handlers compare. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class ViewController;
}

namespace vantaline {

class MedicationViewController;

// The parts of an address as the handlers read them: the scheme (letters, digits, "+", "-", "."
// before the first ":"), the host after "//" (without user info and port), the path, the query
// and the fragment. A part the text lacks is absent; the path is empty when there is none.
struct LinkURL {
  static LinkURL parse(const std::string& text);

  std::string absoluteString;
  std::optional<std::string> scheme;
  std::optional<std::string> host;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  // The percent-decoded value of the first query item of that name ("+" stays "+"); absent
  // without such an item and for an item written without "=" (no value).
  std::optional<std::string> queryItem(const std::string& name) const;
  // The address without its query and fragment: what logs and analytics may carry.
  std::string withoutQuery() const;
};

enum class UrlSchemeTypeEnum { zlt, messaging, sivaro, TDMigration };
// The case's name ("zlt", "messaging", "sivaro", "TDMigration").
std::string urlSchemeTypeName(UrlSchemeTypeEnum type);

// Every handler of a link.
class UrlSchemeInterface {
 public:
  virtual ~UrlSchemeInterface() = default;
  virtual const std::string& url() const = 0;
  virtual void setUrl(const std::string& url) = 0;
  virtual UrlSchemeTypeEnum urlSchemeType() const = 0;
  // The handler accepts its address.
  virtual bool canHandle() const = 0;
  // The handler may navigate at this moment.
  virtual bool canNavigateNow() const = 0;
};

// A handler that performs its own navigation.
class NavigateInterface {
 public:
  virtual ~NavigateInterface() = default;
  virtual void navigate() = 0;
};

// A handler that names a screen for the deep-link manager to present.
class NavigateSafelyInterface {
 public:
  virtual ~NavigateSafelyInterface() = default;
  virtual std::shared_ptr<platform::ui::ViewController> viewControllerToPresent() = 0;
};

// Marks a handler that opens a dashboard tile.
class DashboardTileSelectionInterface {
 public:
  virtual ~DashboardTileSelectionInterface() = default;
};

// Marks a handler that can select a dashboard tile or a page; the selections are shared.
class DeepLinkNavigatorInterface {
 public:
  virtual ~DeepLinkNavigatorInterface() = default;
  // Posts "dashboardTileSelected" with the tile number as object.
  static void selectDashboardTile(int64_t tile);
  // Shows that page of the medication screen: its segment control's selection, rebuilt, then
  // the screen's selectSegment with the control. Nothing when the screen has no control yet.
  static void selectMedicationSegment(int64_t page, MedicationViewController& screen);
  // Posts "goToRewardsWithSegmentIndex" with [page, subPage] as object.
  static void selectRewardsSegment(int64_t page, int64_t subPage);
};

}  // namespace vantaline

// DashboardTabBarViewController: the signed-in home: the tab bar whose tabs hold the first entries
// of the menu list, each in its own navigation controller, laid out by the region's navigation
// layout (EXTENDED: four tabs and a disabled placeholder under the more-menu button; STANDARD:
// every entry a tab; COMPRESSED: every entry a tab, the fifth built like the placeholder). The
// more-menu button opens the side menu, whose chosen entry is shown in the placeholder tab. It
// keeps the medication tab's badge. A tab is found by the class of its root screen. Main thread
// only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TabBarController.h"
#include "tabs/Menu.h"
#include "tabs/MenuScreenModel.h"
#include "tabs/MenuViewModel.h"

namespace platform::ui {
class Button;
class View;
}  // namespace platform::ui

namespace vantaline {

class DashboardTabBarViewController : public platform::ui::TabBarController,
                                      public platform::ui::TabBarControllerDelegate,
                                      public SideMenuHost,
                                      public SelectedMenuOptionDelegate {
 public:
  static constexpr double REQUIRED_TABBAR_HEIGHT = 51;
  static constexpr int moreMenuButtonTagValue = 8000;

  DashboardTabBarViewController();
  ~DashboardTabBarViewController() override;

  // --- Lookups by the class of a tab's root screen ---
  // The index of the tab whose root screen (inside its navigation controller) is of that class;
  // none when no tab holds one.
  std::optional<size_t> tabIndex(const std::string& rootClassName) const;
  // Selects that tab; false when there is none.
  bool selectTab(const std::string& rootClassName);
  // The root screen of that tab, or nullptr.
  std::shared_ptr<platform::ui::ViewController> tabRoot(const std::string& rootClassName) const;
  // Lays the tab bar out again after a navigation.
  void refreshTabBarLook() { updateTabBarUI(); }

  // --- The tabs ---
  // The navigation controller a tab shows its root screen in: the screen titled with the
  // screen title, the bar white without a shadow line, its title "#0A1F44" Lato-Regular 15.
  static std::shared_ptr<platform::ui::NavigationController> tabNavigation(
      const std::shared_ptr<platform::ui::ViewController>& screen,
      const std::string& screenTitle);
  // Builds the tabs from tabBarConfigs (first build).
  void setUpTabs();
  // Builds the tabs again from a fresh list; a tab whose root screen class is still listed keeps
  // its navigation stack, and the placeholder is built anew. Before any tab was set, the tabs are
  // built on the next turn of the main queue.
  virtual void rebuildTabs();
  // The view and tab bar frames, the selection indicator and tabBarHeight.
  void updateTabBarUI();
  void applyTabBarColors();
  // The platform's "More" list: view tint "#7B92AA", "#0A1F44" Lato-Regular 15 bar titles.
  void styleMoreNavigationController();
  // Presents the daily report.
  void showDailyReport();
  // The rootViewController of the first entry of tabBarItems with that id (any case); "" if none.
  std::string rootViewController(const std::string& forId);
  // The localised screenTitle of the first entry of tabBarItems with that id (any case).
  std::string localizedTabTitle(const std::string& forId);
  // With inTabs, the tab whose root screen's restoration identifier is the name; otherwise the
  // position in menuItems of the entry whose rootViewController is the name (any case).
  std::optional<size_t> menuIndex(const std::string& name, bool inTabs);
  const std::vector<Menu>& tabBarItems();
  const std::vector<Menu>& menuItems();
  // The tab bar drawn over the bottom of this controller's view.
  const std::shared_ptr<platform::ui::View>& tabBarView() const { return tabBar_; }
  // The view drawing the tab at that position, for taps; nullptr when there is none.
  std::shared_ptr<platform::ui::View> tabItemView(size_t index) const;

  // --- More-menu button, side menu and tab selection ---
  void addMoreMenuButton();
  // The title and image insets of the more-menu button for the window (with or without a
  // bottom inset), a right-to-left layout and a tablet.
  void layoutMoreMenuButtonContent(platform::ui::Button& button);
  void moreMenuButtonResize();
  void moreMenuButtonClicked();
  // Opens the side menu when it is closed, closes it when it is open.
  void moreMenuButtonActionWithMenuItemSelected(bool menuItemSelected);
  void restoreSelectionAfterMenu(bool menuItemSelected);
  void selectMoreMenuButton();
  void deselectMoreMenuButton();
  void setSelectedTitleColor(const std::string& hex);
  // Every tab's selected title in white ("#ffffff"); screens that switch the tab in code call it
  // before deselectMoreMenuButton().
  void setSelectedTitlesWhite();
  // The more-menu entries again: the menu view model's entries that are not tabs.
  const std::vector<Menu>& rebuildMenuItems();
  // A tap on the tab at that position (also called to act as if it was tapped).
  void tabBarDidSelectItem(size_t index);
  void openMenuItem(const Menu& entry);
  // A side-menu entry chosen: premium entries of a user without cloud data open the cloud
  // opt-in, premium reports their date choice once the questionnaire's ethnicity is known,
  // rewards the kept rewards screen; others openMenuItem.
  void didSelectMenuItem(size_t position) override;

  // The side menu's side of the tab bar.
  double sideMenuTitleFontSize() const override { return tabBarTitleFontSize; }
  std::optional<std::string> sideMenuMedicationBadgeText() const override {
    return medicationBadgesCount;
  }
  void sideMenuClosedWithoutChoice() override;
  void sideMenuClosedWithChoice() override;
  void sideMenuDisappeared() override;
  // The rewards screen, kept for reuse, as the selected tab's only screen once the rewards
  // introduction was completed.
  void openRewards();
  // The rewards entry chosen in the more menu: the rewards screen as openRewards() shows it.
  void showRewardsScreen();
  void openScreen(const std::string& rootViewController, const std::string& id);

  // --- Medication badge ---
  // Recounts the delivered medication reminders; with clear, also clears when the medication
  // screen is the one shown.
  void refreshMedicationBadge(bool clear);
  void recountMedicationBadge() { refreshMedicationBadge(false); }
  void clearMedicationBadge();
  void resetMedicationBadgeFlag();
  bool isScreenShowing(const std::string& name);
  void applyMedicationBadge(const std::string& countText,
                            const std::vector<std::string>& identifiers,
                            bool clear);

  // TabBarControllerDelegate: a person's tap.
  void didSelect(platform::ui::TabBarController&, platform::ui::ViewController&) override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;
  // The shown screen ends above the bar as this screen lays it (REQUIRED_TABBAR_HEIGHT at
  // least), not above the platform's shorter bar.
  double tabBarRoom() const override;
  // The last child screen of the selected tab answers; without one, the platform's default.
  bool shouldAutorotate() override;
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;
  // The view's frame below tabbarTopMargin, as wide and high as the screen allows.
  void resetViewFrame();

  std::shared_ptr<platform::ui::Button> moreMenuButton;
  std::shared_ptr<platform::ui::View> moreMenuButtonView;
  bool isMoreMenuButtonActive = false;
  double tabBarHeight = 0;
  double tabbarTopMargin = 0;
  std::optional<std::string> medicationBadgesCount;
  int disableTabIndex = 4;
  std::optional<std::vector<Menu>> tabBarConfigs;
  double tabBarTitleFontSize = 9;
  // The tab selected before the side menu opened; base screens set it when they select a tab.
  size_t lastIndexSelectedBeforeMenu = 0;
  int selectedMenuIndex = 0;
  MenuViewModel menuViewModel;
  std::shared_ptr<platform::ui::ViewController> rewardsViewController;

  // The tab and side-menu positions last chosen, read by the cloud opt-in screen.
  static int lastSelectedTabIndex;
  static int lastSelectedMenuIndex;

 private:
  // With regionImages, the images come from the region's tab-bar pictures when it has them.
  std::shared_ptr<platform::ui::ViewController> buildTab(const Menu& entry,
                                                         size_t position,
                                                         bool regionImages);
  void layoutTabItems();
  std::shared_ptr<platform::ui::NavigationController> selectedNavigation() const;

  std::shared_ptr<platform::ui::View> tabBar_;
  std::shared_ptr<platform::ui::View> selectionIndicator_;
  std::vector<std::shared_ptr<platform::ui::View>> itemViews_;
  std::optional<std::vector<Menu>> tabBarItems_;
  std::optional<std::vector<Menu>> menuItems_;
  std::string selectedTitleColor_ = "#ffffff";
  bool showsSelectionIndicator_ = true;
  // The "More" button is drawn selected: no tab then looks selected.
  bool moreMenuButtonSelected_ = false;
  std::optional<double> defaultTabBarHeight_;
  platform::NotificationCenter::Token themeObserver_;
  platform::NotificationCenter::Token activeObserver_;
};

// The entries of the list whose rootViewController is the name (exactly) and that are primary,
// in list order.
std::vector<Menu> primaryMenuEntries(const std::vector<Menu>& list,
                                     const std::string& rootViewController);

}  // namespace vantaline

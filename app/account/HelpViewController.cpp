/*
 * Shows the help options as a grid of tiles, followed by one version cell, and opens what a tapped
 * tile names. The grid is set up once when the view loads; each appearance then refills
 * helpOptions, which the item count, sizes, insets and taps all read. Sizes and insets are
 * computed from the grid's current bounds, so each layout pass invalidates the old ones. A tap
 * goes by the option's identifier to a pushed screen, a pop-up or a segue, and the contact pop-up
 * leads on to the questions page, the contact screen or an e-mail.
 */
#include "account/HelpViewController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "account/AccountSettingsViewModel.h"
#include "account/HelpOptionsCollectionViewCell.h"
#include "account/LegalMenuViewControllers.h"
#include "account/TermsAndConditionsViewController.h"
#include "account/UserAccount.h"
#include "account/VersionCollectionViewCell.h"
#include "analytics/WQAnalytics.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "settings/AboutViewController.h"
#include "settings/ContactUsViewController.h"
#include "settings/FAQViewController.h"
#include "settings/VideoPlayListViewController.h"
#include "settings/VideoPlayListViewModel.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace helpmenu {

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

// Upside down counts as portrait; every other orientation gets the landscape layout.
bool isPortrait() {
  const auto orientation = platform::ui::Screen::main().orientation();
  return orientation == platform::ui::InterfaceOrientation::portrait ||
         orientation == platform::ui::InterfaceOrientation::portraitUpsideDown;
}

// "HELP_TAP_" and the name upper-cased with every blank as "_".
std::string tapAction(const platform::Value& name) {
  // "Contact us" gives "HELP_TAP_CONTACT_US"; a name that is not a string gives the bare prefix.
  std::string action = "HELP_TAP_";
  if (!name.isString())
    return action;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes outside ASCII can have where char is signed.
  for (char c : name.stringValue())
    action += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return action;
}

// Read at each use, so a newly selected region counts at once. Without region settings it answers
// a configuration built from an empty dictionary, which spares callers a null check.
RegionAppSupportConfiguration supportConfiguration() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appSupportConfiguration)
    return *settings->appSupportConfiguration;
  return RegionAppSupportConfiguration(platform::Dictionary());
}

bool isEMEA() {
  return UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
}

std::shared_ptr<VersionCollectionViewCell> makeVersionCell() {
  auto cell = std::make_shared<VersionCollectionViewCell>();
  auto label = std::make_shared<DayBlueNightGreyLabel>(cell->contentView()->bounds());
  label->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  label->setTextAlignment(platform::ui::TextAlignment::center);
  cell->contentView()->addSubview(label);
  cell->versionLabel = label;
  // The cell is built in code and not loaded from a nib, so awakeFromNib is called by hand, once
  // the label is in place.
  cell->awakeFromNib();
  return cell;
}

}  // namespace helpmenu

HelpViewController::HelpViewController() {
  declareOutlet("helpCollectionView", helpCollectionView);
}

void HelpViewController::buildGrid() {
  // The outlet is still null when no grid was connected to it; one that fills the view is then
  // created. Cells, data source and delegate are set the same way in both cases.
  if (!helpCollectionView) {
    helpCollectionView = std::make_shared<platform::ui::CollectionView>(
        view()->bounds(), std::make_shared<platform::ui::CollectionViewFlowLayout>());
    helpCollectionView->setAutoresizingMask(platform::ui::flexibleWidth |
                                            platform::ui::flexibleHeight);
    view()->addSubview(helpCollectionView);
  }
  helpCollectionView->registerCell(
      optionCellIdentifier, [] { return std::make_shared<HelpOptionsCollectionViewCell>(); });
  helpCollectionView->registerCell(versionCellIdentifier,
                                   [] { return helpmenu::makeVersionCell(); });
  // shared_from_this needs a controller already owned by a shared_ptr, so this cannot move into
  // the constructor.
  auto self = std::static_pointer_cast<HelpViewController>(shared_from_this());
  helpCollectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(self));
  helpCollectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(self));
}

void HelpViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Has to come first in the life of the screen: viewWillAppear uses helpCollectionView without a
  // null check.
  buildGrid();
  setTitle(localized("help_screen_title"));
  if (auto* navigation = navigationController())
    navigation->navigationBar()->isTranslucent = false;
}

void HelpViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  configureNavigationBarAppearance();
  configureLeftBarButton();
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = false;
  // The options are replaced before the reload, since the reload asks for the count and the cells
  // from helpOptions.
  helpOptions = viewModel.helpOptions(viewModel.helpOptionConditions());
  helpCollectionView->reloadData();
}

void HelpViewController::configureLeftBarButton() {
  auto tabs = dashboardTabBarRoot();
  // The back button needs all three: a tab root, a last index other than disableTabIndex, and no
  // primary menu entry for this screen. Otherwise the left button is cleared, so one set at an
  // earlier appearance does not remain.
  const bool menuTabChosen =
      tabs && static_cast<int>(tabs->lastIndexSelectedBeforeMenu) == tabs->disableTabIndex;
  if (tabs && !menuTabChosen &&
      primaryMenuEntries(tabs->tabBarItems(), "HelpViewController").empty())
    setBackButton();
  else
    navigationItem().setLeftBarButtonItem(nullptr);
}

void HelpViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  if (!helpCollectionView)
    return;
  if (auto flow = std::dynamic_pointer_cast<platform::ui::CollectionViewFlowLayout>(
          helpCollectionView->collectionViewLayout())) {
    // sizeForItemAt and insetForSection reckon with this same gap; a different value here would
    // break their row widths.
    flow->minimumInteritemSpacing = minimumSpacingBetweenItem;
    flow->minimumLineSpacing = minimumSpacingBetweenItem;
  }
  // Tile sizes and insets depend on the grid's width and the orientation, so after a rotation the
  // old layout would no longer fit.
  helpCollectionView->collectionViewLayout()->invalidateLayout();
}

// --- Grid

int HelpViewController::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  // The extra item is the version cell, present even when no option is shown.
  return static_cast<int>(helpOptions.size()) + 1;
}

std::shared_ptr<platform::ui::CollectionViewCell> HelpViewController::cellForItemAt(
    platform::ui::CollectionView& view,
    platform::ui::IndexPath indexPath) {
  // Rows below the option count are tiles and the one after them is the version cell. A negative
  // item is treated as 0.
  const auto row = static_cast<size_t>(std::max(0, indexPath.item()));
  if (row < helpOptions.size()) {
    auto cell = view.dequeueReusableCell(optionCellIdentifier, indexPath);
    if (auto option = std::dynamic_pointer_cast<HelpOptionsCollectionViewCell>(cell)) {
      option->configure(helpOptions[row]);
      return option;
    }
    // The grid is given a plain cell rather than null when the dequeued one has another type.
    return std::make_shared<platform::ui::CollectionViewCell>();
  }
  auto cell = view.dequeueReusableCell(versionCellIdentifier, indexPath);
  auto version = std::dynamic_pointer_cast<VersionCollectionViewCell>(cell);
  if (!version)
    return std::make_shared<platform::ui::CollectionViewCell>();
  if (version->versionLabel)
    version->versionLabel->applyTheme(false);
  return version;
}

platform::ui::Size HelpViewController::sizeForItemAt(platform::ui::CollectionView& view,
                                                     platform::ui::IndexPath indexPath) {
  const bool version = indexPath.item() >= static_cast<int>(helpOptions.size());
  const double width = view.bounds().size.width;
  const auto& inset = minimumInsetForSection;
  if (!helpmenu::isPad()) {
    if (version)
      return {width - inset.left - inset.right, versionCellHeightiPhone};
    // Two tiles, the gap and both side insets fill the width exactly: at 375 a tile is (375 - 50)
    // * 0.5 = 162.5 wide. Only the height is taken from itemSizeiPhone.
    return {(width - (minimumSpacingBetweenItem + inset.left + inset.right)) * 0.5,
            itemSizeiPhone.height};
  }
  if (!version)
    return itemSizeiPad;
  // With tiles 198 wide this is 396 upright and 812 across, against full rows of 406 and 822 with
  // the gaps. The cell is thus too wide to share a row with a tile.
  const double wide =
      helpmenu::isPortrait() ? 2 * itemSizeiPad.width : 4 * itemSizeiPad.width + inset.left;
  // Never wider than the row the grid leaves it.
  const auto insets = insetForSection(view.bounds().size);
  return {std::min(wide, width - insets.left - insets.right), versionCellHeightiPad};
}

std::optional<platform::ui::EdgeInsets> HelpViewController::insetForSectionAt(
    platform::ui::CollectionView& view,
    int) {
  return insetForSection(view.bounds().size);
}

platform::ui::EdgeInsets HelpViewController::insetForSection(platform::ui::Size grid) const {
  if (!helpmenu::isPad())
    return minimumInsetForSection;
  const double item = itemSizeiPad.width;
  int columns = helpmenu::isPortrait() ? 2 : 4;
  double rowWidth = columns * item;
  // The first comparison leaves out the gaps. The reduced count is one less than the tiles that
  // would fit, which leaves room for them: a grid 700 wide holds three tiles, so two columns are
  // used and the row takes 406.
  if (rowWidth > grid.width) {
    // A grid narrower than two tiles still shows one column.
    columns = std::max(1, static_cast<int>(std::floor(grid.width / item)) - 1);
    rowWidth = item * columns;
  }
  const int count = static_cast<int>(helpOptions.size());
  // Rounds up, so a part-filled row counts: 5 options in 2 columns make (5 + 1) / 2 = 3 rows. The
  // version cell is not included.
  const int rows = (count + columns - 1) / columns;
  // The max keeps the gap total at 0 when there are no options, where rows - 1 would be negative.
  const double contentHeight =
      itemSizeiPad.height * rows + minimumSpacingBetweenItem * std::max(0, rows - 1);
  platform::ui::EdgeInsets insets;
  insets.left = insets.right =
      (grid.width - (rowWidth + (columns - 1) * minimumSpacingBetweenItem)) * 0.5;
  insets.bottom = 0;
  // Centres the tiles vertically: 3 rows are 785 high, so a grid 1000 high gets 107.5 on top.
  // Taller content starts at the top edge.
  insets.top = grid.height < contentHeight ? 0 : (grid.height - contentHeight) * 0.5;
  return insets;
}

void HelpViewController::didSelectItemAt(platform::ui::CollectionView&,
                                         platform::ui::IndexPath indexPath) {
  // The version cell has the index just past the options, so a tap on it ends here and is not
  // tracked.
  if (indexPath.item() < 0 || indexPath.item() >= static_cast<int>(helpOptions.size()))
    return;
  // Held as a copy, so the option stays valid if helpOptions is refilled while the tap is handled.
  const platform::Value option = helpOptions[static_cast<size_t>(indexPath.item())];
  // Tracked before the identifier is looked at, so a tile that opens nothing is still counted.
  WQAnalytics::shared().trackAction(helpmenu::tapAction(option["name"]), screenName, {});
  const platform::Value identifier = option[HelpViewModel::KEY_IDENTIFIER];
  if (!identifier.isString())
    return;
  const std::string& id = identifier.stringValue();
  if (id == HelpViewModel::IDENTIFIER_VIDEOS) {
    auto videos =
        platform::ui::Storyboard::named("Videos")->instantiate<VideoPlayListViewController>(
            "VideoPlayListViewController");
    if (!videos)
      return;
    videos->viewType = static_cast<decltype(videos->viewType)>(VideoViewType::HelpVideo);
    if (auto* navigation = navigationController())
      navigation->pushViewController(videos, true);
  } else if (id == contactSegue) {
    showQuestionsPopUp();
  } else if (id == faqSegue) {
    performFAQSegueIfPossible();
  } else if (id == termsSegue && isConsentPlatformActive()) {
    // The terms screen gets a new account object on which only the e-mail is set here. When the
    // consent platform is not active, the same identifier falls through to the segue below.
    auto account = std::make_shared<UserAccount>();
    account->email = UserProfileManager::currentUserEmail();
    auto terms = TermsAndConditionsViewController::instantiate(true, account,
                                                               TermsAndConditionScreenFlow::help);
    if (auto* navigation = navigationController(); terms && navigation)
      navigation->pushViewController(terms, true);
  } else {
    // Any remaining identifier is used as a segue name, so a new entry in the options table needs
    // a segue of the same name or a branch above.
    performSegue(id, this);
  }
}

// Does nothing when there is no page address, both for the tile and for the pop-up's button.
void HelpViewController::performFAQSegueIfPossible() {
  if (!RegionAppSupportConfiguration::faqURL().empty())
    performSegue(faqSegue, this);
}

// --- Questions pop-up and support

void HelpViewController::showQuestionsPopUp() {
  auto popUp = MultiButtonCustomAlertView::create();
  // The order of the labels must match the callbacks: the first button leads to the questions
  // page, the second to contact.
  popUp->configure(localized("faq_pop_up_title_text"), localized("faq_pop_up_title_message"),
                   localized("go_to_faqs_label"), localized("contact_support_button_text"));
  popUp->delegate = std::static_pointer_cast<HelpViewController>(shared_from_this());
  platform::ui::MessagePresenter::shared().show(popUp, popUp->popupConfig);
}

void HelpViewController::didTapFirstPositiveButton() {
  performFAQSegueIfPossible();
}

// An EMEA region goes to the contact screen even without a phone number. Elsewhere a number that
// is absent or empty leads to the support e-mail instead.
void HelpViewController::didTapSecondPositiveButton() {
  const auto phone = helpmenu::supportConfiguration().phoneNumberToContact;
  if (helpmenu::isEMEA() || (phone && !phone->empty()))
    performSegue(contactSegue, this);
  else
    sendSupportMail();
}

void HelpViewController::sendSupportMail() {
  // The namespace must be written out, since the plain name would find this method and hide the
  // free function. The controller passes itself along so that the mail result comes back to
  // mailComposeControllerDidFinish.
  vantaline::sendSupportMail(*this, helpmenu::supportConfiguration().emailToContact,
                             std::static_pointer_cast<HelpViewController>(shared_from_this()));
}

void HelpViewController::mailComposeControllerDidFinish(
    platform::ui::MailComposeViewController& composer,
    platform::ui::MailComposeResult result,
    const std::optional<platform::Error>& error) {
  finishSupportMail(composer, result, error);
}

void HelpViewController::prepareForSegue(platform::ui::StoryboardSegue& segue, platform::Object*) {
  if (segue.identifier != contactSegue)
    return;
  auto contact = std::dynamic_pointer_cast<ContactUsViewController>(segue.destination);
  const auto phone = helpmenu::supportConfiguration().phoneNumberToContact;
  // Only a number that is present but empty switches the contact screen to OpenUrl; with an absent
  // one the screen keeps its own default.
  if (contact && helpmenu::isEMEA() && phone && phone->empty())
    contact->primaryContactType = PrimaryContactType::OpenUrl;
}

// Ties class names to their types, so it must run before a screen is created by one of these
// names.
void registerHelpMenuClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<HelpViewController>("HelpViewController");
  registry.registerClass<FAQViewController>("FAQViewController");
  registry.registerClass<ContactUsViewController>("ContactUsViewController");
  registry.registerClass<AboutViewController>("AboutViewController");
}

}  // namespace vantaline

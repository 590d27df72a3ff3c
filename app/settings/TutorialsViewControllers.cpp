#include "settings/TutorialsViewControllers.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "settings/TutorialItemCollectionViewCell.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace {

constexpr const char* kCell = "TutorialItemCollectionViewCell";
constexpr const char* kManualReading = "Blood pressure - Manual reading";
constexpr const char* kPagerScreen = "HELP_TUTORIALS_FULL_SCREEN";

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

bool isPortrait() {
  const auto orientation = platform::ui::Application::shared().statusBarOrientation();
  return orientation == platform::ui::InterfaceOrientation::portrait ||
         orientation == platform::ui::InterfaceOrientation::portraitUpsideDown;
}

const std::string* textOf(const platform::Dictionary& option, const char* key) {
  const platform::Value value = option.get(key);
  return value.isString() ? value.asString() : nullptr;
}

}  // namespace

std::vector<platform::Dictionary> loadTutorialOptions() {
  auto path = platform::Bundle::main().pathForResource("TutorialOptions", "plist");
  if (!path)
    return {};
  auto root = platform::PropertyList::parseFile(*path);
  const platform::Array* entries = root ? root->asArray() : nullptr;
  if (!entries)
    return {};
  std::vector<platform::Dictionary> options;
  for (const auto& entry : *entries) {
    if (!entry.asDictionary())
      return {};
    options.push_back(*entry.asDictionary());
  }
  if (!RegionAppDisplaySettingsConfiguration::selected()->bloodPressureAddEnabled)
    std::erase_if(options, [](const platform::Dictionary& option) {
      const std::string* name = textOf(option, "name");
      return name && *name == kManualReading;
    });
  return options;
}

platform::ui::EdgeInsets centredGridInsets(platform::ui::Size bounds,
                                           platform::ui::Size item,
                                           int columns,
                                           int count,
                                           double spacing) {
  if (columns * item.width > bounds.width)
    // One column fewer than fit, but never none (a narrow view would divide by zero).
    columns = std::max(1, static_cast<int>(std::floor(bounds.width / item.width)) - 1);
  const int rows = (count + columns - 1) / columns;
  const double contentHeight = rows * item.height + spacing * std::max(0, rows - 1);
  const double side = (bounds.width - (columns * item.width + (columns - 1) * spacing)) / 2;
  const double top = bounds.height < contentHeight ? 0 : (bounds.height - contentHeight) / 2;
  return {top, side, 0, side};
}

// --- TutorialsViewController

TutorialsViewController::TutorialsViewController() {
  const platform::ui::Size size =
      isPad() ? platform::ui::Size(200, 215) : platform::ui::Size(162, 182);
  itemSizeiPhone = size;
  itemSizeiPad = size;
  declareOutlet("tutorialCollectionView", tutorialCollectionView);
}

void TutorialsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem().title = localized("tutorial_screen_title");
  setBackButton(colorFromHexString("#7D94AB", 1));
  if (tutorialCollectionView) {
    tutorialCollectionView->registerCell(kCell, [] {
      return std::dynamic_pointer_cast<platform::ui::CollectionViewCell>(
          platform::ui::Storyboard::nibNamed(kCell)->instantiateNib(kCell, nullptr));
    });
    auto me = std::static_pointer_cast<TutorialsViewController>(shared_from_this());
    tutorialCollectionView->setDataSource(
        std::static_pointer_cast<platform::ui::CollectionViewDataSource>(me));
    tutorialCollectionView->setDelegate(
        std::static_pointer_cast<platform::ui::CollectionViewDelegate>(me));
  }
  loadTutorialOptions();
}

void TutorialsViewController::loadTutorialOptions() {
  tutorialOptions = vantaline::loadTutorialOptions();
  if (tutorialCollectionView)
    tutorialCollectionView->reloadData();
}

void TutorialsViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  itemSize = isPortrait() ? itemSizeiPhone : itemSizeiPad;
  if (tutorialCollectionView)
    tutorialCollectionView->collectionViewLayout()->invalidateLayout();
}

int TutorialsViewController::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  return static_cast<int>(tutorialOptions.size());
}

std::shared_ptr<platform::ui::CollectionViewCell> TutorialsViewController::cellForItemAt(
    platform::ui::CollectionView& collection,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<TutorialItemCollectionViewCell>(
      collection.dequeueReusableCell(kCell, ip));
  if (!cell)
    return std::make_shared<platform::ui::CollectionViewCell>();
  if (cell->iconImageView)
    cell->iconImageView->layer()->cornerRadius = 10;
  if (ip.item() < static_cast<int>(tutorialOptions.size()))
    cell->configure(tutorialOptions[static_cast<size_t>(ip.item())]);
  return cell;
}

void TutorialsViewController::didSelectItemAt(platform::ui::CollectionView&,
                                              platform::ui::IndexPath ip) {
  showTutorial(ip.item());
}

platform::ui::Size TutorialsViewController::sizeForItemAt(platform::ui::CollectionView& collection,
                                                          platform::ui::IndexPath) {
  if (isPad())
    return itemSize;
  const double width = (collection.bounds().size.width -
                        (spacing + minimumInsetForSection.left + minimumInsetForSection.right)) /
                       2;
  return {width, itemSize.height};
}

std::optional<platform::ui::EdgeInsets> TutorialsViewController::insetForSectionAt(
    platform::ui::CollectionView& collection,
    int) {
  if (!isPad())
    return minimumInsetForSection;
  return centredGridInsets(collection.bounds().size, itemSize, isPortrait() ? 2 : 3,
                           static_cast<int>(tutorialOptions.size()), spacing);
}

void TutorialsViewController::showTutorial(int index) {
  if (index < 0 || index >= static_cast<int>(tutorialOptions.size()))
    return;
  WQAnalytics::shared().trackAction("HELP_TUTORIAL_ACTION_" + std::to_string(index + 1),
                                    "HELP_TUTORIALS_THUMBNAILS", {});
  selectedTutorialIndex = index;
  performSegue(detailsSegue);
}

void TutorialsViewController::prepareForSegue(platform::ui::StoryboardSegue& segue,
                                              platform::Object*) {
  if (segue.identifier != detailsSegue)
    return;
  if (auto pager = std::dynamic_pointer_cast<TutorialDetailsViewController>(segue.destination))
    pager->selectedTutorialIndex = selectedTutorialIndex;
}

// --- TutorialDetailsViewController

TutorialDetailsViewController::TutorialDetailsViewController() {
  declareOutlet("skipButton", skipButton);
  declareOutlet("nextButton", nextButton);
  declareOutlet("tutorialScrollView", tutorialScrollView);
  declareOutlet("pageControl", pageControl);
  modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
}

void TutorialDetailsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The pager's controls are drawn left to right: in Arabic Skip stands on the right, Next on the
  // left.
  mirrorSubviewsForLayoutDirection(*view());
  configureView();
  loadTutorialSlides();
}

void TutorialDetailsViewController::configureView() {
  if (pageControl) {
    pageControl->pageIndicatorTintColor = platform::graphics::Color::whiteColor();
    pageControl->currentPageIndicatorTintColor = colorFromHexString("#0168B5", 1);
  }
  std::weak_ptr<TutorialDetailsViewController> weak =
      std::static_pointer_cast<TutorialDetailsViewController>(shared_from_this());
  if (skipButton) {
    skipButton->setTitle(localized("def_skip"));
    skipButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                          [weak](platform::ui::Control&) {
                            if (auto self = weak.lock())
                              self->skipButtonPressed();
                          });
  }
  if (nextButton)
    nextButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                          [weak](platform::ui::Control&) {
                            if (auto self = weak.lock())
                              self->nextButtonPressed();
                          });
}

void TutorialDetailsViewController::loadTutorialSlides() {
  tutorialOptions = vantaline::loadTutorialOptions();
  if (pageControl)
    pageControl->setNumberOfPages(static_cast<int>(tutorialOptions.size()));
  const char* key = isPad() ? "imageLandscape" : "image";
  tutorialSlideImages.clear();
  for (const auto& option : tutorialOptions) {
    // Every option keeps its page, so that the pages and the indicator stay in step.
    auto slide = std::make_shared<platform::ui::ImageView>();
    slide->setContentMode(platform::ui::ContentMode::scaleAspectFit);
    if (const std::string* name = textOf(option, key))
      slide->setImage(platform::ui::imageNamed(*name));
    tutorialSlideImages.push_back(slide);
  }
  if (!tutorialSlideImages.empty())
    layoutSlides();
  updatePage(true);
}

void TutorialDetailsViewController::layoutSlides() {
  if (!tutorialScrollView)
    return;
  for (const auto& subview : tutorialScrollView->subviews())
    subview->removeFromSuperview();
  const auto screen = platform::ui::Screen::main().bounds().size;
  tutorialScrollView->setContentSize(
      {screen.width * static_cast<double>(tutorialSlideImages.size()), screen.height});
  tutorialScrollView->isPagingEnabled = true;
  tutorialScrollView->setBackgroundColor(colorFromHexString("#21223A", 0.9));
  tutorialScrollView->setScrollViewDelegate(
      std::static_pointer_cast<platform::ui::ScrollViewDelegate>(
          std::static_pointer_cast<TutorialDetailsViewController>(shared_from_this())));
  for (size_t i = 0; i < tutorialSlideImages.size(); ++i) {
    tutorialSlideImages[i]->setFrame(
        {screen.width * static_cast<double>(i), 0, screen.width, screen.height});
    tutorialScrollView->addSubview(tutorialSlideImages[i]);
  }
}

void TutorialDetailsViewController::updatePage(bool animated) {
  if (tutorialSlideImages.empty())
    return;
  if (pageControl)
    pageControl->setCurrentPage(selectedTutorialIndex);
  if (skipButton)
    skipButton->setHidden(selectedTutorialIndex + 1 == static_cast<int>(tutorialOptions.size()));
  if (!animated || !tutorialScrollView)
    return;
  const double width = platform::ui::Screen::main().bounds().size.width;
  std::weak_ptr<platform::ui::ScrollView> scroll = tutorialScrollView;
  const int page = selectedTutorialIndex;
  platform::ui::View::animate(0.3, [scroll, width, page] {
    if (auto view = scroll.lock())
      view->setContentOffset({width * page, 0});
  });
}

void TutorialDetailsViewController::scrollViewDidEndDecelerating(platform::ui::ScrollView& scroll) {
  const double width = view()->bounds().size.width;
  if (width > 0)
    selectedTutorialIndex = static_cast<int>(std::lround(scroll.contentOffset().x / width));
  updatePage(false);
}

void TutorialDetailsViewController::scrollViewWillEndDragging(platform::ui::ScrollView&,
                                                              platform::ui::Point,
                                                              platform::ui::Point& target) {
  const double width = view()->bounds().size.width;
  if (width > 0)
    selectedTutorialIndex = static_cast<int>(std::lround(target.x / width));
  updatePage(false);
}

void TutorialDetailsViewController::showNextPage() {
  WQAnalytics::shared().trackAction("HELP_TUTORIAL_NEXT_ACTION", kPagerScreen, {});
  const int page = pageControl ? pageControl->currentPage() : selectedTutorialIndex;
  if (page + 1 >= static_cast<int>(tutorialOptions.size())) {
    dismiss(true);
    return;
  }
  selectedTutorialIndex = page + 1;
  updatePage(true);
}

void TutorialDetailsViewController::skipButtonPressed() {
  WQAnalytics::shared().trackAction("HELP_TUTORIAL_SKIP_ACTION", kPagerScreen, {});
  dismiss(true);
}

void TutorialDetailsViewController::viewWillTransition(
    platform::ui::Size size,
    platform::ui::TransitionCoordinator& coordinator) {
  BaseViewController::viewWillTransition(size, coordinator);
  if (!tutorialSlideImages.empty())
    layoutSlides();
  updatePage(true);
}

void registerTutorialScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<TutorialsViewController>("TutorialsViewController");
  registry.registerClass<TutorialDetailsViewController>("TutorialDetailsViewController");
  registry.registerClass<TutorialItemCollectionViewCell>("TutorialItemCollectionViewCell");
  // The grid of the storyboard: a collection view with a flow layout.
  registry.add(
      "TutorialsCollectionView", typeid(platform::ui::CollectionView),
      [] {
        return std::static_pointer_cast<platform::Object>(
            std::make_shared<platform::ui::CollectionView>(
                platform::ui::Rect(), std::make_shared<platform::ui::CollectionViewFlowLayout>()));
      },
      [](const platform::Object& object) {
        return dynamic_cast<const platform::ui::CollectionView*>(&object) != nullptr;
      });
}

}  // namespace vantaline

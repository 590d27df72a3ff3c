/*
 * Runs the option editor for one kind of tag, showing recorded options in one chip list and the
 * remaining ones in another. The view type must be set before the view loads, since viewDidLoad
 * picks the texts and filters the model by it. The model owns the options and the selection;
 * available_ is a sorted snapshot of the unselected ones and has to be derived again after each
 * change. A tap or a manually added option changes the model and then passes through
 * refreshAfterChange(), which reloads both lists, measures them and sets the Save button. Only
 * Save writes the options back.
 */
#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewController.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "ecg/EKGDeviceModel.h"
#include "ecg/reading/EKGCancelButton.h"
#include "ecg/symptoms/EKGOptionsCollectionViewCell.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "ui/AppHost.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/ThemedButtons.h"
#include "ui/TopViewController.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace ekgoptionsscreen {

constexpr const char* kOwner = "EKGSymptomsAndOtherOptionsViewController";
// Between the sections and below the last one.
constexpr double kTopSpacing = 8;
constexpr double kManualSectionHeight = 60;
constexpr double kBottomSpacing = 16;

// The kind's texts (localisation keys) and its chip-tap action.
struct KindTexts {
  const char* title;
  const char* recordedHeader;
  const char* availableHeader;
  const char* placeholderDescription;
  const char* addButton;
  // Serves the manual-entry pop-up twice, as its text and as the placeholder of its field.
  const char* popup;
  const char* selectionAction;
};

std::optional<KindTexts> textsOf(EKGRecordingAssociatesTypes kind) {
  using Kind = EKGRecordingAssociatesTypes;
  // The switch has no default, so a compiler that checks enum switches can point out a newly added
  // kind.
  switch (kind) {
    case Kind::Symptoms:
      return KindTexts{"symptoms_title",
                       "bp_history_recorded_symptoms",
                       "symptom_are_you_experiencing_any_of_these_today_label",
                       "ekg_symptom_activity_header_title",
                       "symptoms_not_in_list_button",
                       "ekg_symptom_name",
                       "EKG_SYMPTOMS_SELECTION_ACTION"};
    case Kind::Activities:
      return KindTexts{"def_activities",
                       "recorded_activities_title",
                       "activity_select_title",
                       "ekg_symptom_default_header_title",
                       "ekg_add_activity_manually",
                       "ekg_activity_name",
                       "EKG_ACTIVITIES_SELECTION_ACTION"};
    case Kind::Diet:
      return KindTexts{"def_diet",
                       "ekg_symptom_diet_header_title",
                       "diet_select_title",
                       "ekg_diet_default_header_title",
                       "ekg_add_diet_manually",
                       "ekg_diet_name",
                       "EKG_DIET_SELECTION_ACTION"};
    case Kind::Other:
      return KindTexts{"def_others",
                       "ekg_other_options_label",
                       "symptom_are_you_experiencing_any_of_these_today_label",
                       "ekg_other_options_default_header_title",
                       "ekg_add_options_manually",
                       "ekg_other_option_name",
                       "EKG_OTHER_SELECTION_ACTION"};
    case Kind::SharePDF:
      // Sharing a PDF is a menu action without a list to edit, so it has no texts. Callers then
      // leave the labels alone and send no selection action.
      break;
  }
  return std::nullopt;
}

void track(const std::string& action, const std::string& screen) {
  WQAnalytics::shared().trackAction(action, screen, {});
}

bool isTablet() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

// The content height of the list's layout, laid out for its current width first.
double contentHeight(platform::ui::CollectionView& collectionView) {
  // The layout is marked stale first because layoutIfNeeded() alone may do nothing, and the size
  // read below would then belong to an earlier width or content.
  collectionView.setNeedsLayout();
  collectionView.layoutIfNeeded();
  return collectionView.collectionViewLayout()->collectionViewContentSize().height;
}

}  // namespace ekgoptionsscreen

EKGSymptomsAndOtherOptionsViewController::EKGSymptomsAndOtherOptionsViewController()
    : viewModel(std::make_shared<EKGSymptomsAndOtherOptionsViewModel>()) {
  viewModel->loadPredefinedOptions();
  declareOutlet("availableOptionsCollectionView", availableOptionsCollectionView);
  declareOutlet("recordedOptionsCollectionView", recordedOptionsCollectionView);
  declareOutlet("recordedOptionsView", recordedOptionsView);
  declareOutlet("availableOptionViewHeightConstraint", availableOptionViewHeightConstraint);
  declareOutlet("recordedViewHeightConstraint", recordedViewHeightConstraint);
  declareOutlet("availableOptionsView", availableOptionsView);
  declareOutlet("availableOptionsHeaderView", availableOptionsHeaderView);
  declareOutlet("recordedOptionHeaderView", recordedOptionHeaderView);
  declareOutlet("noRecordedOptionsView", noRecordedOptionsView);
  declareOutlet("manualOptionsView", manualOptionsView);
  declareOutlet("btnAddManualOption", btnAddManualOption);
  declareOutlet("lblNorecordedOptionTitle", lblNorecordedOptionTitle);
  declareOutlet("lblRecordedOptionsHeader", lblRecordedOptionsHeader);
  declareOutlet("lblNoRecordedOptionDescription", lblNoRecordedOptionDescription);
  declareOutlet("lblPredefinedOptionsHeader", lblPredefinedOptionsHeader);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareOutlet("optionsScrollView", optionsScrollView);
  declareOutlet("optionsContentView", optionsContentView);
  declareAction("addManualOptionsAction:", [this](platform::Object*) { addManualOptionsAction(); });
}

void EKGSymptomsAndOtherOptionsViewController::viewDidLoad() {
  using namespace ekgoptionsscreen;
  BaseViewController::viewDidLoad();
  const auto texts = textsOf(viewType);
  navigationItem().title = texts ? localized(texts->title) : std::string();
  // The button's handler holds the controller weakly; a strong reference would form a cycle
  // through the navigation item and keep the screen alive.
  std::weak_ptr<EKGSymptomsAndOtherOptionsViewController> weak =
      std::static_pointer_cast<EKGSymptomsAndOtherOptionsViewController>(shared_from_this());
  navigationItem().setLeftBarButtonItem(ekgCancelBarButton([weak] {
    if (auto self = weak.lock())
      self->cancelAction();
  }));
  viewModel->filterOptions(viewType);
  viewModel->loadSavedOptions(viewType);
  // Derived last, because the snapshot depends on the filtered items and on which of them are
  // selected.
  deriveAvailable();
  if (texts) {
    // The same text heads the empty placeholder and the filled list; updateSectionHeights() shows
    // one or the other.
    requiredOutlet(lblNorecordedOptionTitle, kOwner, "lblNorecordedOptionTitle")
        .setText(localized(texts->recordedHeader));
    requiredOutlet(lblNoRecordedOptionDescription, kOwner, "lblNoRecordedOptionDescription")
        .setText(localized(texts->placeholderDescription));
    requiredOutlet(lblRecordedOptionsHeader, kOwner, "lblRecordedOptionsHeader")
        .setText(localized(texts->recordedHeader));
    requiredOutlet(lblPredefinedOptionsHeader, kOwner, "lblPredefinedOptionsHeader")
        .setText(localized(texts->availableHeader));
    const std::string add = localized(texts->addButton);
    requiredOutlet(btnAddManualOption, kOwner, "btnAddManualOption")
        .setTitle(viewType == EKGRecordingAssociatesTypes::Symptoms ? " " + add : add);
  }
  auto self =
      std::static_pointer_cast<EKGSymptomsAndOtherOptionsViewController>(shared_from_this());
  // The lists get their data source only now, when the selection and available_ are ready to be
  // counted.
  for (auto* list : {&recordedOptionsCollectionView, &availableOptionsCollectionView}) {
    auto& collection = requiredOutlet(*list, kOwner, "optionsCollectionView");
    EKGOptionsCollectionViewCell::registerIn(collection);
    collection.setDataSource(self);
    collection.setDelegate(self);
  }
}

void EKGSymptomsAndOtherOptionsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The button is created on the first appearance only, so returning to the screen keeps its
  // enabled state.
  if (!navigationItem().rightBarButtonItem()) {
    std::weak_ptr<EKGSymptomsAndOtherOptionsViewController> weak =
        std::static_pointer_cast<EKGSymptomsAndOtherOptionsViewController>(shared_from_this());
    auto save = barButtonItem(localized("def_save"), fontNamed("Lato-Bold", 15),
                              colorFromHexString("#0A1F44", 1), [weak] {
                                if (auto self = weak.lock())
                                  self->saveButtonAction();
                              });
    // Nothing has been edited yet; refreshAfterChange() enables the button once the model reports
    // a change.
    save->isEnabled = false;
    navigationItem().setRightBarButtonItem(save);
    if (auto* navigation = navigationController())
      navigation->updateNavigationBar();
  }
  std::weak_ptr<EKGSymptomsAndOtherOptionsViewController> weak =
      std::static_pointer_cast<EKGSymptomsAndOtherOptionsViewController>(shared_from_this());
  // The lists are measured in a later turn of the main queue, not inside the appearance callback.
  // The weak reference covers a controller that is gone by then.
  platform::DispatchQueue::main()->async([weak] {
    auto self = weak.lock();
    if (!self)
      return;
    self->showAvailableHeader();
    self->updateSectionHeights();
  });
  lockOrientationIfNeeded();
}

void EKGSymptomsAndOtherOptionsViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 0);
  for (const auto& constraint : spaceConstraints)
    constraint->setConstant(margin);
}

void EKGSymptomsAndOtherOptionsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  if (!optionsScrollView || !optionsContentView || !availableOptionsView)
    return;
  // The sections sit one under the other in the content, which scrolls as a whole.
  const double height =
      std::max(optionsScrollView->bounds().height(),
               availableOptionsView->frame().maxY() + ekgoptionsscreen::kBottomSpacing);
  // With 16 kept below the last section, a section ending at 700 in a scroll view 600 high gives a
  // content height of 716. One ending at 500 gives 600, so the content still fills the view.
  const platform::ui::Rect content(0, 0, optionsScrollView->bounds().width(), height);
  // The frame is set only when it differs, since setting it on every pass could set off further
  // layout from within a layout callback.
  if (!(optionsContentView->frame() == content)) {
    optionsContentView->setFrame(content);
    optionsContentView->layoutIfNeeded();
  }
  optionsScrollView->setContentSize(content.size);
}

bool EKGSymptomsAndOtherOptionsViewController::shouldAutorotate() {
  // The lock is applied again whenever rotation is queried. The answer is true either way; any
  // restriction comes from the host's orientation lock.
  lockOrientationIfNeeded();
  return true;
}

void EKGSymptomsAndOtherOptionsViewController::lockOrientationIfNeeded() {
  // Both conditions are needed: the editor was opened from the result screen, and the selected
  // device is the one tested here. Otherwise the host's lock is left as it is.
  if (!navigateFromResultScreen || !EKGDeviceManager::shared().isTessaroDeviceSelected())
    return;
  if (auto host = AppHost::current())
    host->setOrientationLock(platform::ui::InterfaceOrientationMask::landscape);
}

std::shared_ptr<platform::ui::BarButtonItem>
EKGSymptomsAndOtherOptionsViewController::saveButton() {
  return navigationItem().rightBarButtonItem();
}

std::vector<EKGOptionPtr> EKGSymptomsAndOtherOptionsViewController::availableOptions() const {
  // Each title is lowered once and kept beside its option, which spares the sort from converting
  // it at every comparison.
  std::vector<std::pair<std::string, EKGOptionPtr>> keyed;
  for (const auto& option : viewModel->viewTypeOptionsItem)
    if (!option->selected)
      keyed.emplace_back(platform::lowercased(option->title), option);
  // Comparing lowered titles puts "chest pain" before "Nausea", where a plain comparison would put
  // the capital first. The sort is stable, so titles that differ only in case keep the model's
  // order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<EKGOptionPtr> list;
  list.reserve(keyed.size());
  for (auto& [title, option] : keyed)
    list.push_back(std::move(option));
  return list;
}

EKGOptionPtr EKGSymptomsAndOtherOptionsViewController::item(
    platform::ui::CollectionView& collectionView,
    int row) const {
  // A row outside its list gives null instead of reading past the end, so callers must check the
  // result. A view other than the available list is taken to be the recorded one.
  if (row < 0)
    return nullptr;
  if (&collectionView == availableOptionsCollectionView.get())
    return static_cast<size_t>(row) < available_.size() ? available_[static_cast<size_t>(row)]
                                                        : nullptr;
  const auto& recorded = viewModel->selectedOptions;
  return static_cast<size_t>(row) < recorded.size() ? recorded[static_cast<size_t>(row)] : nullptr;
}

bool EKGSymptomsAndOtherOptionsViewController::deriveAvailable() {
  // The counts and rows of the available list come from this snapshot, so it must be renewed after
  // a selection changes and before the list reloads.
  available_ = availableOptions();
  return available_.empty();
}

void EKGSymptomsAndOtherOptionsViewController::showAvailableHeader() {
  // This renews the snapshot as well as the header, so callers need not derive it separately.
  const bool empty = deriveAvailable();
  if (availableOptionsHeaderView)
    availableOptionsHeaderView->setHidden(empty);
}

void EKGSymptomsAndOtherOptionsViewController::updateSectionHeights() {
  using namespace ekgoptionsscreen;
  auto& recordedHeight =
      requiredOutlet(recordedViewHeightConstraint, kOwner, "recordedViewHeightConstraint");
  auto& recorded =
      requiredOutlet(recordedOptionsCollectionView, kOwner, "recordedOptionsCollectionView");
  // The recorded list with its header and the empty placeholder exclude each other, and this one
  // flag drives all of them. When the list is empty, a fixed height leaves room for the
  // placeholder.
  const bool empty = viewModel->selectedOptions.empty();
  if (!empty)
    recordedHeight.setConstant(contentHeight(recorded) + kListExtraHeight);
  else
    recordedHeight.setConstant(kEmptyRecordedHeight);
  recorded.setHidden(empty);
  if (recordedOptionHeaderView)
    recordedOptionHeaderView->setHidden(empty);
  if (noRecordedOptionsView)
    noRecordedOptionsView->setHidden(!empty);
  auto& available =
      requiredOutlet(availableOptionsCollectionView, kOwner, "availableOptionsCollectionView");
  requiredOutlet(availableOptionViewHeightConstraint, kOwner, "availableOptionViewHeightConstraint")
      .setConstant(contentHeight(available) + kListExtraHeight);
  // The new constants take effect in this pass, which moves the sections so that the scrollable
  // height can follow from their new frames.
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
}

void EKGSymptomsAndOtherOptionsViewController::refreshAfterChange() {
  // The snapshot comes first, because the reloads below ask for counts and titles that depend on
  // it.
  showAvailableHeader();
  // The recorded section is collapsed and hidden while the lists reload; updateSectionHeights()
  // brings it back if anything is selected.
  if (recordedViewHeightConstraint)
    recordedViewHeightConstraint->setConstant(kEmptyRecordedHeight);
  if (recordedOptionsCollectionView)
    recordedOptionsCollectionView->setHidden(true);
  if (recordedOptionHeaderView)
    recordedOptionHeaderView->setHidden(true);
  if (recordedOptionsCollectionView)
    recordedOptionsCollectionView->reloadData();
  if (availableOptionsCollectionView)
    availableOptionsCollectionView->reloadData();
  // Measuring has to follow the reloads, or the heights would be those of the previous chips.
  updateSectionHeights();
  if (auto save = saveButton()) {
    // The state is asked of the model each time, so the button can also go back to disabled if the
    // model no longer reports a change. The bar is updated after the flag is set, so that it shows
    // the new state.
    save->isEnabled = viewModel->hasChanges(viewType);
    if (auto* navigation = navigationController())
      navigation->updateNavigationBar();
  }
}

platform::ui::Size EKGSymptomsAndOtherOptionsViewController::chipSize(
    platform::ui::CollectionView& collectionView,
    const std::string& title) const {
  const int columns = ekgoptionsscreen::isTablet() ? 3 : 2;
  double insetLeft = 0;
  double insetRight = 0;
  double spacing = 0;
  // With a layout that is not a flow layout, insets and spacing stay at zero and the columns share
  // the full width.
  if (auto flow = std::dynamic_pointer_cast<platform::ui::CollectionViewFlowLayout>(
          collectionView.collectionViewLayout())) {
    insetLeft = flow->sectionInset.left;
    insetRight = flow->sectionInset.right;
    spacing = flow->minimumInteritemSpacing;
  }
  const double row = collectionView.bounds().width() - insetLeft - insetRight;
  // For a width of 375, insets of 16 on each side and a spacing of 10, the row is 343 and two
  // columns get trunc(333 / 2) = 166 each. Rounding down keeps the columns and their gaps within
  // the row; rounding up could push the last chip to the next line.
  const double column = std::trunc((row - spacing * (columns - 1)) / columns);
  // Widths are remembered by title alone, which holds only while the font and the height of 17 are
  // the same for every measurement. If either becomes variable, it must join the key.
  auto measured = titleWidths_.find(title);
  if (measured == titleWidths_.end())
    measured =
        titleWidths_.emplace(title, vantaline::width(title, 17, fontNamed("Lato-Regular", 14)))
            .first;
  const double text = measured->second;
  // A title wider than a column takes a whole row: in a row of 343 with columns of 166, a text of
  // 200 gets 343, while one of exactly 166 stays in its column.
  return {text > column ? std::trunc(row) : column, kChipHeight};
}

int EKGSymptomsAndOtherOptionsViewController::numberOfItemsInSection(
    platform::ui::CollectionView& collectionView,
    int) {
  // The count must come from the same list that item() reads, or rows would appear without an
  // option.
  if (&collectionView == availableOptionsCollectionView.get())
    return static_cast<int>(available_.size());
  return static_cast<int>(viewModel->selectedOptions.size());
}

std::shared_ptr<platform::ui::CollectionViewCell>
EKGSymptomsAndOtherOptionsViewController::cellForItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<EKGOptionsCollectionViewCell>(
      collectionView.dequeueReusableCell(EKGOptionsCollectionViewCell::reuseIdentifier, indexPath));
  // The registered factory can hand out plain cells, for which the cast fails; a plain cell is
  // returned instead of null.
  if (!cell)
    return std::make_shared<platform::ui::CollectionViewCell>();
  auto option = item(collectionView, indexPath.item());
  const std::string title = option ? option->title : std::string();
  if (cell->lblTitle) {
    // Cells are reused, so the title is written even when it is empty; otherwise a chip could show
    // the text of its previous option.
    cell->lblTitle->setText(title);
    cell->lblTitle->accessibilityLabel = title + localized("def_button");
  }
  return cell;
}

platform::ui::Size EKGSymptomsAndOtherOptionsViewController::sizeForItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath indexPath) {
  auto option = item(collectionView, indexPath.item());
  // A row without an option is sized as an empty title, which gives it one column's width.
  return chipSize(collectionView, option ? option->title : std::string());
}

void EKGSymptomsAndOtherOptionsViewController::sendSelectionAction() const {
  if (auto texts = ekgoptionsscreen::textsOf(viewType))
    ekgoptionsscreen::track(texts->selectionAction, kScreenName);
}

void EKGSymptomsAndOtherOptionsViewController::didSelectItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath indexPath) {
  // Sent before the row is looked up, so a tap is tracked even if it finds no option.
  sendSelectionAction();
  // The local shared pointer keeps the option alive while the model moves it between its lists.
  auto option = item(collectionView, indexPath.item());
  if (!option)
    return;
  viewModel->toggleSelection(option);
  // A manually entered option needs this further step in the model, and it comes after the toggle
  // so that the model sees the new selection state.
  if (option->isManual())
    viewModel->updateManualOption(option);
  refreshAfterChange();
}

void EKGSymptomsAndOtherOptionsViewController::cancelAction() {
  ekgoptionsscreen::track("EKG_CUSTOM_OPTION_CANCEL_ACTION", kScreenName);
  // Leaving without saveOptions() is what discards the edits; nothing has to be undone here.
  dismiss(true);
}

void EKGSymptomsAndOtherOptionsViewController::saveButtonAction() {
  ekgoptionsscreen::track("EKG_CUSTOM_OPTION_SAVE_ACTION", kScreenName);
  // The options are saved before the screen is dismissed, while the controller and its view type
  // are certainly still there.
  viewModel->saveOptions(viewType);
  dismiss(true);
}

void EKGSymptomsAndOtherOptionsViewController::addManualOptionsAction() {
  ekgoptionsscreen::track("EKG_CUSTOM_OPTION_ADD_ACTION", kScreenName);
  lockOrientationIfNeeded();
  const auto texts = ekgoptionsscreen::textsOf(viewType);
  const std::string text = texts ? localized(texts->popup) : std::string();
  auto popup = ManualSymptomView::create();
  popup->textFieldPlaceholder = text;
  popup->tagValue = 1;
  popup->configure(text, localized("def_save"), localized("def_cancel"));
  popup->delegate =
      std::static_pointer_cast<EKGSymptomsAndOtherOptionsViewController>(shared_from_this());
  // The pop-up receives the titles already recorded, starting from an empty list and skipping null
  // entries.
  popup->symptomsOtherOptions.clear();
  for (const auto& option : viewModel->selectedOptions)
    if (option)
      popup->symptomsOtherOptions.push_back(option->title);
  // The pop-up takes over the rotation answer of the controller on top. If that is this screen,
  // asking also applies the orientation lock again; with no top controller the pop-up keeps its
  // own setting.
  if (auto top = topViewController(keyWindowRootViewController()))
    popup->popupConfig.shouldAutorotate = top->shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
}

void EKGSymptomsAndOtherOptionsViewController::addSymptom(const std::string& name) {
  ekgoptionsscreen::track("EKG_ADD_CUSTOM_OPTION_SAVE_ACTION", "EKG_ADD_CUSTOM_OPTION_POPUP");
  // Serves each kind of list, not just symptoms: the view type supplies the option's type. The
  // option starts out selected, so it does not belong among the available ones.
  auto option = std::make_shared<EKGSymptomsAndOtherOptionInfo>(
      rawValue(viewType), EKGSymptomsAndOtherOptionInfo::kManualID, name, true);
  // The same two steps end a tap on a manual chip: the model takes in the option, then the lists,
  // heights and Save button follow.
  viewModel->updateManualOption(option);
  refreshAfterChange();
}

}  // namespace vantaline

#include "vitals/bloodpressure/diary/BPSymptomsView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ViewExtensions.h"
#include "vitals/bloodpressure/diary/MyDiaryManager.h"
#include "vitals/bloodpressure/diary/SymptomCollectionViewCell.h"

namespace vantaline {

BPSymptomsView::BPSymptomsView() : consumedViewModel(MyDiaryManager::shared().loadConsumedItems()) {
  consumedViewModel.loadConsumedItems();
  declareOutlet("symptomsViewWidthConstraint", symptomsViewWidthConstraint);
  declareOutlet("symptomCollectionView", symptomCollectionView);
  declareOutlet("diaryTitleLabel", diaryTitleLabel);
  declareAction("closeButtonPressed:", [this](platform::Object*) { closeButtonPressed(); });
  popupConfig = modalPopupConfig();
}

std::shared_ptr<BPSymptomsView> BPSymptomsView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<BPSymptomsView>();
  view->setFrame(frame);
  view->setUp();
  return view;
}

void BPSymptomsView::setUp() {
  auto content = loadViewFromNib(*this, "BPSymptomsView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  if (!symptomCollectionView)
    return;
  auto self = std::static_pointer_cast<BPSymptomsView>(shared_from_this());
  symptomCollectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(self));
  symptomCollectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(self));
  SymptomCollectionViewCell::registerIn(*symptomCollectionView);
}

void BPSymptomsView::showSymptoms(platform::Date forDay) {
  viewModel.loadSymptoms(forDay);
  reload();
  applyTitleAndWidth();
}

void BPSymptomsView::show(const BloodPressure& reading) {
  bpReading = reading;
  reload();
  applyTitleAndWidth();
}

void BPSymptomsView::reload() {
  if (symptomCollectionView)
    symptomCollectionView->reloadData();
}

void BPSymptomsView::applyTitleAndWidth() {
  if (diaryTitleLabel)
    diaryTitleLabel->setText(localized(diaryOptionType == MyDiaryOptionType::symptoms
                                           ? "bp_history_recorded_symptoms"
                                           : "medication_consumed_label"));
  auto& screen = platform::ui::Screen::main();
  if (screen.userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad ||
      !symptomsViewWidthConstraint)
    return;
  symptomsViewWidthConstraint->setConstant(screen.bounds().size.width *
                                           (screen.isLandscape() ? 0.4 : 0.5));
}

void BPSymptomsView::closeButtonPressed() {
  if (SwiftCustomMessage::current())
    SwiftCustomMessage::dismissCurrent();
  else if (platform::ui::MessagePresenter::shared().current().get() == this)
    platform::ui::MessagePresenter::shared().hide();
  if (didDismissSymptomsView)
    didDismissSymptomsView();
}

BPSymptomsView::Source BPSymptomsView::source() const {
  if (diaryOptionType == MyDiaryOptionType::consumed)
    return Source::readingConsumed;
  return bpReadingSymptomsCount <= 0 ? Source::daySymptoms : Source::readingSymptoms;
}

DiaryGridLayout BPSymptomsView::gridLayout() const {
  switch (source()) {
    case Source::daySymptoms:
      return viewModel.layout();
    case Source::readingSymptoms:
      return SymptomsViewModel::layout(bpReading);
    case Source::readingConsumed:
      break;
  }
  return ConsumedViewModel::layout(bpReading);
}

double BPSymptomsView::gridWidth() const {
  return symptomCollectionView ? symptomCollectionView->bounds().size.width : 0;
}

platform::ui::Size BPSymptomsView::chipSize(platform::ui::IndexPath indexPath) const {
  const DiaryGridLayout grid = gridLayout();
  const double w = (gridWidth() - 4) / 3;
  if (indexPath.section < 0 || !grid.isFreeTextSection(static_cast<size_t>(indexPath.section)))
    return {w, chipHeight};
  const size_t section = static_cast<size_t>(indexPath.section);
  const bool wide =
      grid.numberOfSections() >= 2 && section >= 1 && grid.numberOfItems(section - 1) >= 3;
  return {wide ? 3 * w + 2 : 2 * w + 1, freeTextChipHeight};
}

platform::ui::EdgeInsets BPSymptomsView::sectionInset(int section) const {
  const DiaryGridLayout grid = gridLayout();
  const double width = gridWidth();
  const double w = (width - 4) / 3;
  double side = 0;
  if (section >= 0 && grid.isFreeTextSection(static_cast<size_t>(section))) {
    side = (width - chipSize({section, 0}).width) / 2;
  } else {
    const double n = section < 0 ? 0 : static_cast<double>(grid.numberOfItems(section));
    if (static_cast<size_t>(n) % 3 != 0)
      side = (width - (w * n + (n - 1))) / 2;
  }
  return platform::ui::EdgeInsets{2, side, 0, side};
}

int BPSymptomsView::numberOfSections(platform::ui::CollectionView&) {
  return static_cast<int>(gridLayout().numberOfSections());
}

int BPSymptomsView::numberOfItemsInSection(platform::ui::CollectionView&, int section) {
  return section < 0 ? 0 : static_cast<int>(gridLayout().numberOfItems(section));
}

std::shared_ptr<platform::ui::CollectionViewCell> BPSymptomsView::cellForItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath indexPath) {
  auto dequeued =
      collectionView.dequeueReusableCell(SymptomCollectionViewCell::reuseIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<SymptomCollectionViewCell>(dequeued);
  if (!cell)
    return std::make_shared<platform::ui::CollectionViewCell>();
  cell->clear();
  const int section = indexPath.section, row = indexPath.row;
  switch (source()) {
    case Source::daySymptoms:
      if (auto symptom = viewModel.symptom(section, row))
        cell->configure(*symptom);
      break;
    case Source::readingSymptoms:
      if (auto key = SymptomsViewModel::symptom(section, row, bpReading))
        cell->configure(*key, true);
      break;
    case Source::readingConsumed:
      if (auto key = ConsumedViewModel::consumedItem(section, row, bpReading))
        cell->configure(*key, false);
      break;
  }
  return cell;
}

platform::ui::Size BPSymptomsView::sizeForItemAt(platform::ui::CollectionView&,
                                                 platform::ui::IndexPath indexPath) {
  return chipSize(indexPath);
}

std::optional<platform::ui::EdgeInsets> BPSymptomsView::insetForSectionAt(
    platform::ui::CollectionView&,
    int section) {
  return sectionInset(section);
}

}  // namespace vantaline

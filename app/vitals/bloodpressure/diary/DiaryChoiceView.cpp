#include "vitals/bloodpressure/diary/DiaryChoiceView.h"

#include "data/DiaryEntries.h"
#include "data/SymptomInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/diary/SymptomCollectionViewCell.h"

namespace vantaline {

namespace diarychoice {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

}  // namespace diarychoice

template <class Item>
DiaryChoiceView<Item>::DiaryChoiceView(const std::string& placeholder)
    : View(platform::ui::Rect(0, 0, 343, 260)) {
  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  layout->minimumInteritemSpacing = 4;
  layout->minimumLineSpacing = 4;
  layout->sectionInset = platform::ui::EdgeInsets{4, 0, 4, 0};
  choicesCollectionView =
      std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(), layout);
  choicesCollectionView->accessibilityIdentifier = "diaryChoices";
  manualEntryField = std::make_shared<platform::ui::TextField>();
  manualEntryField->setPlaceholder(localized(placeholder));
  addManualButton = std::make_shared<platform::ui::Button>();
  addManualButton->setTitle("+");
  addManualButton->setTitleColor(colorFromHexString("#0168B5", 1));
  addManualButton->titleLabel()->setFont(fontNamed("Lato-Bold", 22));
  addSubview(choicesCollectionView);
  addSubview(manualEntryField);
  addSubview(addManualButton);
}

template <class Item>
void DiaryChoiceView<Item>::wire() {
  if (wired_)
    return;
  wired_ = true;
  auto self = std::static_pointer_cast<DiaryChoiceView<Item>>(shared_from_this());
  choicesCollectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(self));
  choicesCollectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(self));
  SymptomCollectionViewCell::registerIn(*choicesCollectionView);
  std::weak_ptr<DiaryChoiceView<Item>> weak = self;
  // "+" adds what was typed: with nothing typed there is nothing to add, and it says so.
  auto followEntry = [weak] {
    if (auto view = weak.lock())
      view->addManualButton->setEnabled(
          !diarychoice::trimmed(view->manualEntryField->text()).empty());
  };
  followEntry();
  manualEntryField->addTarget(platform::ui::ControlEvent::editingChanged,
                              [followEntry](platform::ui::Control&) { followEntry(); });
  addManualButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                             [weak, followEntry](platform::ui::Control&) {
                               auto view = weak.lock();
                               if (!view)
                                 return;
                               if (view->addManualItem(view->manualEntryField->text()))
                                 view->manualEntryField->setText(std::string());
                               view->manualEntryField->resignFirstResponder();
                               followEntry();
                             });
}

template <class Item>
void DiaryChoiceView<Item>::layoutSubviews() {
  wire();
  View::layoutSubviews();
  const platform::ui::Rect b = bounds();
  const double inset = 8;
  // The typed entry on top, where the keyboard and the Save button above it leave it in sight.
  manualEntryField->setFrame(
      platform::ui::Rect(inset, inset, b.size.width - 3 * inset - entryHeight, entryHeight));
  addManualButton->setFrame(
      platform::ui::Rect(b.size.width - inset - entryHeight, inset, entryHeight, entryHeight));
  choicesCollectionView->setFrame(platform::ui::Rect(inset, entryHeight + 2 * inset,
                                                     b.size.width - 2 * inset,
                                                     b.size.height - entryHeight - 3 * inset));
}

template <class Item>
void DiaryChoiceView<Item>::reload() {
  wire();
  choicesCollectionView->reloadData();
}

template <class Item>
int DiaryChoiceView<Item>::numberOfItemsInSection(platform::ui::CollectionView&, int section) {
  if (section == 0)
    return static_cast<int>(offeredItems().size());
  return section == 1 ? static_cast<int>(typedItems().size()) : 0;
}

template <class Item>
std::shared_ptr<platform::ui::CollectionViewCell> DiaryChoiceView<Item>::cellForItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<SymptomCollectionViewCell>(
      collectionView.dequeueReusableCell(SymptomCollectionViewCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::CollectionViewCell>();
  cell->clear();
  auto& list = indexPath.section == 0 ? offeredItems() : typedItems();
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= list.size())
    return cell;
  const Item& item = list[indexPath.row];
  cell->configure(item);
  cell->setBackgroundColor(item.selected ? colorFromHexString("#0168B5", 1)
                                         : colorFromHexString("#EFF5FA", 1));
  if (cell->symptomLabel)
    cell->symptomLabel->setTextColor(item.selected ? colorFromHexString("#FFFFFF", 1)
                                                   : colorFromHexString("#0A1F44", 1));
  // On the blue of a chosen chip its blue picture is drawn in white, as its title is.
  if (cell->symptomImageView && cell->symptomImageView->image() && item.selected) {
    cell->symptomImageView->setImage(cell->symptomImageView->image()->withRenderingMode(
        platform::graphics::ImageRenderingMode::alwaysTemplate));
    cell->symptomImageView->setTintColor(colorFromHexString("#FFFFFF", 1));
  }
  return cell;
}

template <class Item>
void DiaryChoiceView<Item>::didSelectItemAt(platform::ui::CollectionView&,
                                            platform::ui::IndexPath indexPath) {
  toggle(indexPath);
}

template <class Item>
platform::ui::Size DiaryChoiceView<Item>::sizeForItemAt(platform::ui::CollectionView& view,
                                                        platform::ui::IndexPath) {
  return {(view.bounds().size.width - 8) / 3, chipHeight};
}

template <class Item>
void DiaryChoiceView<Item>::toggle(platform::ui::IndexPath indexPath) {
  const bool typed = indexPath.section == 1;
  auto& list = typed ? typedItems() : offeredItems();
  if (indexPath.section < 0 || indexPath.section > 1 || indexPath.row < 0 ||
      static_cast<size_t>(indexPath.row) >= list.size())
    return;
  list[indexPath.row].selected = !list[indexPath.row].selected;
  const Item item = list[indexPath.row];
  if (typed && !item.selected)
    list.erase(list.begin() + indexPath.row);
  report(item, typed);
  reload();
}

template <class Item>
bool DiaryChoiceView<Item>::addManualItem(const std::string& title) {
  const std::string text = diarychoice::trimmed(title);
  if (text.empty() || text.find("_MANUAL_") != std::string::npos)
    return false;
  for (const auto& item : typedItems())
    if (BloodPressure::manualKeyMatches(item.title, text))
      return false;
  Item item;
  item.id = "MANUAL";
  item.title = text;
  item.selected = true;
  typedItems().push_back(item);
  report(item, true);
  reload();
  return true;
}

template class DiaryChoiceView<SymptomInfo>;
template class DiaryChoiceView<WhatIConsumed>;

}  // namespace vantaline

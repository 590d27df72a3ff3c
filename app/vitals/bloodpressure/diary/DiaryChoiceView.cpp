/*
 * Shows the noted items in one panel and the items still on offer in another, with a row for
 * adding a typed one. The lists of ticked, noted and available items are not stored but worked out
 * from offeredItems() and typedItems() whenever they are needed, so grids, sizes and taps follow
 * the same data. A tap or a new typed item changes those two lists and then calls reload. That
 * sets visibility and grid heights and ends in placeViews, which turns the heights into frames.
 * The grids get their data source from wire, once a shared pointer owns the view.
 */
#include "vitals/bloodpressure/diary/DiaryChoiceView.h"

#include <algorithm>
#include <cmath>

#include "data/DiaryEntries.h"
#include "data/SymptomInfo.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/diary/SymptomCollectionViewCell.h"

namespace vantaline {

namespace diarychoice {

// Strips spaces, tabs and line ends at both ends. Blank text returns early, since substr at npos
// would throw. For "  tea " the first kept character is at 2 and the last at 4, so the length is 4
// - 2 + 1 = 3.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n\r");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

std::shared_ptr<platform::ui::CollectionView> makeGrid(const std::string& identifier) {
  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  // Three chips of (W - 4) / 3 and their two gaps leave 2 points of the row over.
  layout->minimumInteritemSpacing = 1;
  // reload counts the same 2 points for each row in its grid heights, so the two have to change
  // together.
  layout->minimumLineSpacing = 2;
  layout->sectionInset = platform::ui::EdgeInsets{0, 0, 0, 0};
  auto grid = std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(), layout);
  grid->accessibilityIdentifier = identifier;
  grid->setBackgroundColor(platform::graphics::Color::white(1));
  return grid;
}

std::shared_ptr<DefaultLabel> makeTitle() {
  auto label = std::make_shared<DefaultLabel>();
  label->setFont(fontNamed("Lato-Bold", 16));
  label->setNumberOfLines(2);
  return label;
}

// The title stands 12 in from the panel's edge and the grid 8, so the grid reaches 4 points
// further out on each side. gridInset is also the gap between title and grid.
constexpr double panelInset = 12;
constexpr double gridInset = 8;
constexpr double panelGap = 16;
// A panel's width before its host gives one.
constexpr double defaultPanelWidth = 335;

}  // namespace diarychoice

// Builds the view tree in code and leaves the grids without data source and delegate, because no
// shared pointer to the view exists during construction; wire adds them later.
template <class Item>
DiaryChoiceView<Item>::DiaryChoiceView() : View(platform::ui::Rect(0, 0, 343, 260)) {
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  scrollView = std::make_shared<platform::ui::ScrollView>(platform::ui::Rect());
  scrollView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  scrollView->setClipsToBounds(true);
  todaysSymptomsView = std::make_shared<platform::ui::View>();
  todaysSymptomsView->accessibilityIdentifier = "diaryNoted";
  todaysSymptomsView->layer()->borderWidth = 1;
  todaysSymptomsView->layer()->cornerRadius = 8;
  todaysSymptomsLabel = diarychoice::makeTitle();
  todaysSymptomsCollectionView = diarychoice::makeGrid("diaryNotedGrid");
  noDiscomfortLabel = std::make_shared<platform::ui::Label>();
  noDiscomfortLabel->setFont(fontNamed("Lato-Regular", 14));
  noDiscomfortLabel->setTextColor(colorFromHexString("#53627C", 1));
  noDiscomfortLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  noDiscomfortLabel->setNumberOfLines(2);
  todaysSymptomsView->addSubview(todaysSymptomsLabel);
  todaysSymptomsView->addSubview(todaysSymptomsCollectionView);
  todaysSymptomsView->addSubview(noDiscomfortLabel);

  defaultSymptomsView = std::make_shared<platform::ui::View>();
  defaultSymptomsView->accessibilityIdentifier = "diaryAvailable";
  availableSymptomsLabel = diarychoice::makeTitle();
  defaultSymptomsCollectionView = diarychoice::makeGrid("diaryAvailableGrid");
  defaultSymptomsView->addSubview(availableSymptomsLabel);
  defaultSymptomsView->addSubview(defaultSymptomsCollectionView);

  addSymptomView = std::make_shared<platform::ui::View>();
  addSymptomView->accessibilityIdentifier = "diaryAddItem";
  addSymptomSign = std::make_shared<platform::ui::Label>();
  addSymptomSign->setFont(fontNamed("Lato-Bold", 16));
  addSymptomSign->setTextColor(colorFromHexString("#0168B5", 1));
  addSymptomSign->setText("+");
  // The plus is only a sign for the eye; assistive technology gets the label next to it.
  addSymptomSign->isAccessibilityElement = false;
  addSymptomLabel = std::make_shared<platform::ui::Label>();
  addSymptomLabel->setFont(fontNamed("Lato-Bold", 16));
  addSymptomLabel->setTextColor(colorFromHexString("#0168B5", 1));
  addSymptomLabel->setNumberOfLines(2);
  addSymptomView->addSubview(addSymptomSign);
  addSymptomView->addSubview(addSymptomLabel);

  scrollView->addSubview(todaysSymptomsView);
  scrollView->addSubview(defaultSymptomsView);
  scrollView->addSubview(addSymptomView);
  addSubview(scrollView);

  // placeViews reads the constants of these four constraints and sets the frames itself, so a size
  // is changed by changing a constant and laying out again.
  todaysSymptomsCollectionViewHeightConstraint = LayoutConstraint::constant(
      todaysSymptomsCollectionView, LayoutAttribute::height, hiddenGridHeight);
  // 2 is what reload works out for a grid without rows.
  defaultSymptomsCollectionViewHeightConstraint =
      LayoutConstraint::constant(defaultSymptomsCollectionView, LayoutAttribute::height, 2);
  todaysSymptomsViewWidthConstraint = LayoutConstraint::constant(
      todaysSymptomsView, LayoutAttribute::width, diarychoice::defaultPanelWidth);
  defaultSymptomsViewWidthConstraint = LayoutConstraint::constant(
      defaultSymptomsView, LayoutAttribute::width, diarychoice::defaultPanelWidth);
}

// nothingNoted and add are keys that are localized here, while todays and available go into their
// labels as given. The alignment set on the add label is read again by placeViews, which puts the
// plus on the matching side.
template <class Item>
void DiaryChoiceView<Item>::setTexts(const std::string& todays,
                                     const std::string& nothingNoted,
                                     const std::string& available,
                                     const std::string& add) {
  todaysSymptomsLabel->setText(todays);
  todaysSymptomsLabel->setupLabel();
  noDiscomfortLabel->setText(localized(nothingNoted));
  availableSymptomsLabel->setText(available);
  availableSymptomsLabel->setupLabel();
  addSymptomLabel->setText(localized(add));
  setLocalizedTextAlignment(*addSymptomLabel, platform::ui::TextAlignment::left);
}

// Only stores the width; the frames follow with the next layout or reload. A width beyond the
// view's own is cut down in panelWidth.
template <class Item>
void DiaryChoiceView<Item>::setPanelWidth(double width) {
  todaysSymptomsViewWidthConstraint->setConstant(width);
  defaultSymptomsViewWidthConstraint->setConstant(width);
}

// Called from both layoutSubviews and reload, whichever comes first. wired_ keeps later calls from
// adding a second tap recognizer, which would report one tap twice.
template <class Item>
void DiaryChoiceView<Item>::wire() {
  // Not before the view is owned (a redraw of its constructor).
  if (wired_ || weak_from_this().expired())
    return;
  wired_ = true;
  // shared_from_this throws for an object no shared pointer owns, which is why ownership is tested
  // above.
  auto self = std::static_pointer_cast<DiaryChoiceView<Item>>(shared_from_this());
  for (const auto& grid : {todaysSymptomsCollectionView, defaultSymptomsCollectionView}) {
    grid->setDataSource(std::static_pointer_cast<platform::ui::CollectionViewDataSource>(self));
    grid->setDelegate(std::static_pointer_cast<platform::ui::CollectionViewDelegate>(self));
    SymptomCollectionViewCell::registerIn(*grid);
  }
  // The recognizer belongs to a subview of this view, so a shared pointer in its closure would
  // form a cycle and the view would never be freed.
  std::weak_ptr<DiaryChoiceView<Item>> weak = self;
  addSymptomView->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto view = weak.lock())
          view->addManualSymptomViewClicked();
      }));
  addSymptomView->setUserInteractionEnabled(true);
}

// Returns pointers to the entries themselves, so toggle can change an entry through them. They
// hold only until the list is resized or replaced, so they are fetched anew for each use.
template <class Item>
std::vector<Item*> DiaryChoiceView<Item>::tickedItems() {
  std::vector<Item*> out;
  for (auto& entry : offeredItems())
    if (entry.selected)
      out.push_back(&entry);
  return out;
}

// Ticked items come first and typed ones after them, the same order as in notedLayout.
template <class Item>
std::vector<Item*> DiaryChoiceView<Item>::notedItems() {
  auto out = tickedItems();
  for (auto& entry : typedItems())
    out.push_back(&entry);
  return out;
}

template <class Item>
std::vector<Item*> DiaryChoiceView<Item>::availableItems() {
  std::vector<Item*> out;
  for (auto& entry : offeredItems())
    if (!entry.selected)
      out.push_back(&entry);
  return out;
}

template <class Item>
DiaryGridLayout DiaryChoiceView<Item>::notedLayout() {
  return DiaryGridLayout{tickedItems().size(), typedItems().size()};
}

// Finds the entry at a grid position, or nullptr when there is none. Negative numbers are refused
// before the casts, since -1 as size_t would become a huge index.
template <class Item>
Item* DiaryChoiceView<Item>::item(const platform::ui::CollectionView& grid,
                                  platform::ui::IndexPath indexPath) {
  if (indexPath.section < 0 || indexPath.row < 0)
    return nullptr;
  const auto row = static_cast<size_t>(indexPath.row);
  if (&grid == defaultSymptomsCollectionView.get()) {
    const auto available = availableItems();
    return indexPath.section == 0 && row < available.size() ? available[row] : nullptr;
  }
  const auto entry = notedLayout().entry(static_cast<size_t>(indexPath.section), row);
  if (!entry)
    return nullptr;
  // The layout was built from the sizes of these same two lists, so its index fits the list it is
  // used on.
  if (entry->freeText)
    return &typedItems()[entry->index];
  // The temporary vector ends here, but the pointer taken from it leads to the entry in
  // offeredItems() and stays usable.
  return tickedItems()[entry->index];
}

// The stored width, limited to the view's own and not below 0: a constant of 335 in a view 320
// wide gives 320.
template <class Item>
double DiaryChoiceView<Item>::panelWidth(
    const std::shared_ptr<platform::ui::LayoutConstraint>& width) const {
  return std::max(0.0, std::min(width->constant(), bounds().width()));
}

// Lays out again from the stored heights without counting the items; a change in the lists needs
// reload.
template <class Item>
void DiaryChoiceView<Item>::layoutSubviews() {
  wire();
  View::layoutSubviews();
  placeViews();
}

// Places the parts from top to bottom, with bottom as the lower edge of the last visible one. A
// hidden part leaves no gap, because bottom then stays where it was.
template <class Item>
void DiaryChoiceView<Item>::placeViews() {
  using platform::ui::Rect;
  const double inset = diarychoice::panelInset;
  const double gridInset = diarychoice::gridInset;
  const double width = bounds().width();
  scrollView->setFrame(Rect(0, 0, width, bounds().height()));
  // One panel: its title over its grid, as high as both.
  auto place = [&](platform::ui::View& panel, platform::ui::Label& title, platform::ui::View& grid,
                   double panelWidth, double top, double gridHeight) {
    // With a panel 335 wide the title gets 335 - 24 = 311. If the title is 20 high, the grid
    // starts at 12 + 20 + 8 = 40, and a grid of 100 makes the panel 40 + 100 + 12 = 152 high.
    const double inner = std::max(0.0, panelWidth - 2 * inset);
    const double titleHeight = std::ceil(title.sizeThatFits({inner, 1000}).height);
    title.setFrame(Rect(inset, inset, inner, titleHeight));
    const double gridTop = inset + titleHeight + gridInset;
    grid.setFrame(Rect(gridInset, gridTop, std::max(0.0, panelWidth - 2 * gridInset), gridHeight));
    panel.setFrame(Rect((width - panelWidth) / 2, top, panelWidth, gridTop + gridHeight + inset));
    return panel.frame().maxY();
  };
  double bottom = place(*todaysSymptomsView, *todaysSymptomsLabel, *todaysSymptomsCollectionView,
                        panelWidth(todaysSymptomsViewWidthConstraint), diarychoice::panelGap / 2,
                        todaysSymptomsCollectionViewHeightConstraint->constant());
  // The text for nothing noted takes the place of the grid, as reload shows one or the other.
  noDiscomfortLabel->setFrame(todaysSymptomsCollectionView->frame());
  // The add row right under the noted items, in sight however many are offered below.
  const double addWidth = panelWidth(todaysSymptomsViewWidthConstraint);
  if (!addSymptomView->isHidden()) {
    // One line in most languages; a longer text takes a second one, which starts under the
    // first line's text and not under the plus.
    const double signWidth = std::ceil(addSymptomSign->sizeThatFits({1000, 1000}).width);
    const double signGap = 8;
    const double labelWidth = std::max(0.0, addWidth - 2 * inset - signWidth - signGap);
    const double textHeight = std::ceil(addSymptomLabel->sizeThatFits({labelWidth, 1000}).height);
    // The 8 points leave 4 above and 4 below a text that is taller than the usual row.
    const double rowHeight = std::max(addRowHeight, textHeight + 8);
    addSymptomView->setFrame(Rect((width - addWidth) / 2, bottom + 4, addWidth, rowHeight));
    // The plus on the first line, on the side the text starts from.
    const double firstLine = std::ceil(addSymptomLabel->font().lineHeight());
    const double textTop = (rowHeight - std::min(rowHeight, textHeight)) / 2;
    const bool rightToLeft = addSymptomLabel->textAlignment() == platform::ui::TextAlignment::right;
    // With a row 335 wide and a plus 10 wide, the plus stands at 12 and the text starts at 30.
    // Right to left, the plus stands at 335 - 12 - 10 = 313 and the text starts at 12, ending at
    // 305, which keeps the same gap of 8.
    const double signX = rightToLeft ? addWidth - inset - signWidth : inset;
    const double labelX = rightToLeft ? inset : inset + signWidth + signGap;
    addSymptomSign->setFrame(Rect(signX, textTop, signWidth, firstLine));
    addSymptomLabel->setFrame(Rect(labelX, 0, labelWidth, rowHeight));
    // Half the gap is taken off here because the next panel adds a whole one, so it starts 8
    // points below the add row and not 16.
    bottom = addSymptomView->frame().maxY() - diarychoice::panelGap / 2;
  }
  if (!defaultSymptomsView->isHidden())
    bottom = place(*defaultSymptomsView, *availableSymptomsLabel, *defaultSymptomsCollectionView,
                   panelWidth(defaultSymptomsViewWidthConstraint), bottom + diarychoice::panelGap,
                   defaultSymptomsCollectionViewHeightConstraint->constant());
  // The content is as wide as the view, so it scrolls up and down only.
  scrollView->setContentSize({width, bottom + diarychoice::panelGap});
}

// Brings the views in line with the lists after a change; toggle and addManualItem end with it.
// Hidden flags and height constants have to be set before placeViews, which reads both.
template <class Item>
void DiaryChoiceView<Item>::reload() {
  wire();
  // The hook runs before the lists are read, so whatever it changes in them still shows in this
  // pass.
  didRedraw();
  const bool nothingNoted = notedItems().empty();
  todaysSymptomsCollectionView->setHidden(nothingNoted);
  noDiscomfortLabel->setHidden(!nothingNoted);
  todaysSymptomsView->layer()->borderColor =
      colorFromHexString(nothingNoted ? emptyBorderColor : notedBorderColor, 1);
  const size_t available = availableItems().size();
  defaultSymptomsView->setHidden(available == 0);
  const size_t typed = typedItems().size();
  // addManualItem refuses at the same limit, so the row disappears exactly when another entry
  // would not be taken.
  addSymptomView->setHidden(typed >= maximumTypedItems);
  todaysSymptomsCollectionView->reloadData();
  defaultSymptomsCollectionView->reloadData();
  const DiaryGridLayout noted = notedLayout();
  // One row for each section of ticked items and one for each typed entry. Each row brings 2
  // points of spacing, and 2 more close the grid: two sections and one typed entry make 3 rows and
  // 2 * itemHeight + typedItemHeight + 8.
  const auto rows = static_cast<double>(noted.standardSections() + typed);
  // With nothing noted the hidden grid keeps a height of its own, since the text shown in its
  // place uses that frame.
  todaysSymptomsCollectionViewHeightConstraint->setConstant(
      nothingNoted ? hiddenGridHeight
                   : (rows - static_cast<double>(typed)) * itemHeight +
                         static_cast<double>(typed) * typedItemHeight + (rows + 1) * 2);
  // Three chips to a row, rounded up: 7 items need 3 rows. The division is done in double, as
  // whole-number division would lose the partly filled last row.
  defaultSymptomsCollectionViewHeightConstraint->setConstant(
      std::ceil(static_cast<double>(available) / 3) * (itemHeight + 2) + 2);
  placeViews();
}

template <class Item>
int DiaryChoiceView<Item>::numberOfSections(platform::ui::CollectionView& grid) {
  // Both grids share this data source and are told apart by their address; the available items
  // form a single section.
  if (&grid == defaultSymptomsCollectionView.get())
    return 1;
  return static_cast<int>(notedLayout().numberOfSections());
}

template <class Item>
int DiaryChoiceView<Item>::numberOfItemsInSection(platform::ui::CollectionView& grid, int section) {
  if (section < 0)
    return 0;
  if (&grid == defaultSymptomsCollectionView.get())
    return section == 0 ? static_cast<int>(availableItems().size()) : 0;
  return static_cast<int>(notedLayout().numberOfItems(static_cast<size_t>(section)));
}

template <class Item>
std::shared_ptr<platform::ui::CollectionViewCell> DiaryChoiceView<Item>::cellForItemAt(
    platform::ui::CollectionView& grid,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<SymptomCollectionViewCell>(
      grid.dequeueReusableCell(SymptomCollectionViewCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::CollectionViewCell>();
  // Cells are reused, so the old content is cleared before the entry is looked up; a position
  // without an entry then returns the cleared cell.
  cell->clear();
  const Item* shown = item(grid, indexPath);
  if (!shown)
    return cell;
  cell->configure(*shown);
  cell->setChipColor(shown->selected ? colorFromHexString("#0168B5", 1)
                                     : colorFromHexString("#EFF5FA", 1));
  if (cell->symptomLabel)
    cell->symptomLabel->setTextColor(shown->selected ? colorFromHexString("#FFFFFF", 1)
                                                     : colorFromHexString("#0A1F44", 1));
  // On the blue of a chosen chip its blue picture is drawn in white, as its title is.
  if (cell->symptomImageView && cell->symptomImageView->image() && shown->selected) {
    cell->symptomImageView->setImage(cell->symptomImageView->image()->withRenderingMode(
        platform::graphics::ImageRenderingMode::alwaysTemplate));
    cell->symptomImageView->setTintColor(colorFromHexString("#FFFFFF", 1));
  }
  return cell;
}

template <class Item>
void DiaryChoiceView<Item>::didSelectItemAt(platform::ui::CollectionView& grid,
                                            platform::ui::IndexPath indexPath) {
  toggle(grid, indexPath);
}

template <class Item>
platform::ui::Size DiaryChoiceView<Item>::sizeForItemAt(platform::ui::CollectionView& grid,
                                                        platform::ui::IndexPath indexPath) {
  // For a grid 319 wide, w is (319 - 4) / 3 = 105.
  const double w = (grid.bounds().width() - 4) / 3;
  if (&grid == defaultSymptomsCollectionView.get() || indexPath.section < 0)
    return {w, itemHeight};
  const DiaryGridLayout noted = notedLayout();
  const auto section = static_cast<size_t>(indexPath.section);
  if (!noted.isFreeTextSection(section))
    return {w, itemHeight};
  // A typed chip is as wide as three chips with their gaps when the section before it holds more
  // than two items, and otherwise as wide as two: 3 * 105 + 2 = 317 or 2 * 105 + 1 = 211. section
  // >= 1 is tested first so that section - 1 cannot wrap round.
  const bool fullRow =
      noted.numberOfSections() >= 2 && section >= 1 && noted.numberOfItems(section - 1) > 2;
  return {fullRow ? 3 * w + 2 : 2 * w + 1, typedItemHeight};
}

template <class Item>
std::optional<platform::ui::EdgeInsets> DiaryChoiceView<Item>::insetForSectionAt(
    platform::ui::CollectionView& grid,
    int section) {
  if (&grid == defaultSymptomsCollectionView.get() || section < 0)
    return platform::ui::EdgeInsets{0, 0, 0, 0};
  const double width = grid.bounds().width();
  const double w = (width - 4) / 3;
  const DiaryGridLayout noted = notedLayout();
  const auto index = static_cast<size_t>(section);
  if (noted.isFreeTextSection(index)) {
    // The width in a typed section does not depend on the row, so item 0 can stand for the
    // section: a chip of 211 in a grid of 319 leaves 54 on each side.
    const double side = (width - sizeForItemAt(grid, {section, 0}).width) / 2;
    return platform::ui::EdgeInsets{2, side, 0, side};
  }
  const auto count = static_cast<double>(noted.numberOfItems(index));
  // Full rows need no centring. The 2 points on top are the ones reload counts for each row.
  if (noted.numberOfItems(index) % 3 == 0)
    return platform::ui::EdgeInsets{2, 0, 0, 0};
  // Centres a short row: two chips of 105 and their gap take 211 of 319 and leave 54 on each side,
  // while a single chip leaves 107.
  const double side = (width - (count * w + (count - 1))) / 2;
  return platform::ui::EdgeInsets{2, side, 0, side};
}

// Finds the first typed entry whose title matches by manualKeyMatches. The same rule thus decides
// what counts as a duplicate in addManualItem and which entry toggle removes.
template <class Item>
std::optional<size_t> DiaryChoiceView<Item>::typedIndex(const std::string& title) {
  auto& typed = typedItems();
  for (size_t i = 0; i < typed.size(); ++i)
    if (BloodPressure::manualKeyMatches(typed[i].title, title))
      return i;
  return std::nullopt;
}

template <class Item>
void DiaryChoiceView<Item>::toggle(platform::ui::CollectionView& grid,
                                   platform::ui::IndexPath indexPath) {
  Item* tapped = item(grid, indexPath);
  if (!tapped)
    return;
  // A copy, because didRemoveTyped may change typedItems() and leave tapped pointing at an entry
  // that is gone; the typed branch uses only the copy from here on.
  Item flipped = *tapped;
  flipped.selected = !flipped.selected;
  // A typed entry has no place among the offered items, so a tap removes it altogether instead of
  // unticking it.
  if (flipped.id == "MANUAL") {
    didRemoveTyped(flipped);
    // Looked up again after the hook, which may already have erased the entry; erasing by an index
    // found earlier could hit another one.
    if (auto left = typedIndex(flipped.title))
      typedItems().erase(typedItems().begin() + static_cast<std::ptrdiff_t>(*left));
  } else {
    // The offered entry is changed in place before the hook runs, so a hook that reads the list
    // finds the new state.
    tapped->selected = flipped.selected;
    didToggleOffered(flipped);
  }
  reload();
}

// Adds a typed entry and returns true. Blank text, a full list or a title already typed gives
// false, with no hook called and nothing redrawn.
template <class Item>
bool DiaryChoiceView<Item>::addManualItem(const std::string& title) {
  const std::string text = diarychoice::trimmed(title);
  if (text.empty() || typedItems().size() >= maximumTypedItems || typedIndex(text))
    return false;
  Item added;
  // toggle recognises typed entries by this id, and selected has to be true for the chip to get
  // the colours of a noted one.
  added.id = "MANUAL";
  added.title = text;
  added.image = std::nullopt;
  added.selected = true;
  didAddTyped(added);
  // The hook may have put the entry into typedItems() itself; it is appended only if it is still
  // missing, so it does not appear twice.
  if (!typedIndex(text))
    typedItems().push_back(added);
  reload();
  return true;
}

// The member definitions are in this source file, so each item type used elsewhere has to be
// instantiated here, or its users fail to link.
template class DiaryChoiceView<SymptomInfo>;
template class DiaryChoiceView<WhatIConsumed>;

}  // namespace vantaline

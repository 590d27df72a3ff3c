// DiaryChoiceView: what the diary's symptom and consumed panels share. In a scroll view, a bordered
// panel of the noted items (the ticked catalogue items three to a row, each short row centred, then
// the typed-in items in wide chips; a line saying nothing is noted in place of an empty grid),
// under it an add row that opens the name pop-up (hidden while three typed items are listed), and a
// panel of the catalogue items not ticked (hidden when there is none). A tap on a catalogue item
// ticks or unticks it, moving it between the grids; a tap on a typed item removes it. Item is
// SymptomInfo or WhatIConsumed. Built in code; main thread.
//
// Grid geometry, W the width of a grid and w = (W - 4) / 3: a catalogue chip is w by 90; a typed
// chip 50 high and 2w + 1 wide, or 3w + 2 when it follows a full row of three. Each section of the
// noted grid starts 2 below the last; a short one is centred. The noted grid is
// (rows - typed) x 90 + typed x 50 + (rows + 1) x 2 high (50 when hidden), the other grid
// ceil(A / 3) x 92 + 2.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "ui/ThemedLabels.h"
#include "vitals/bloodpressure/DiaryGridLayout.h"

namespace vantaline {

template <class Item>
class DiaryChoiceView : public platform::ui::View,
                        public platform::ui::CollectionViewDataSource,
                        public platform::ui::CollectionViewDelegate {
 public:
  static constexpr double itemHeight = 90;
  static constexpr double typedItemHeight = 50;
  // The noted grid's height while it is hidden: the room of the nothing-noted line.
  static constexpr double hiddenGridHeight = 50;
  static constexpr double addRowHeight = 44;
  // Typed items a view lists at most: the add row hides at this count.
  static constexpr size_t maximumTypedItems = 3;
  // Noted panel borders.
  static constexpr const char* notedBorderColor = "B0BECC";
  static constexpr const char* emptyBorderColor = "EFF5FA";

  DiaryChoiceView();

  std::shared_ptr<platform::ui::ScrollView> scrollView;
  // The bordered panel of the noted items: its title, its grid, and the nothing-noted line.
  std::shared_ptr<platform::ui::View> todaysSymptomsView;
  std::shared_ptr<DefaultLabel> todaysSymptomsLabel;
  std::shared_ptr<platform::ui::CollectionView> todaysSymptomsCollectionView;
  std::shared_ptr<platform::ui::Label> noDiscomfortLabel;
  // The panel of the catalogue items not ticked.
  std::shared_ptr<platform::ui::View> defaultSymptomsView;
  std::shared_ptr<DefaultLabel> availableSymptomsLabel;
  std::shared_ptr<platform::ui::CollectionView> defaultSymptomsCollectionView;
  // The add row: a tap opens the name pop-up. A plus stands on the leading side and the text
  // beside it, so that a text that wraps goes on under its own first line.
  std::shared_ptr<platform::ui::View> addSymptomView;
  std::shared_ptr<platform::ui::Label> addSymptomSign;
  std::shared_ptr<platform::ui::Label> addSymptomLabel;
  // Sizes the layout follows: the grids' heights and the panels' widths.
  std::shared_ptr<platform::ui::LayoutConstraint> todaysSymptomsCollectionViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> defaultSymptomsCollectionViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> todaysSymptomsViewWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> defaultSymptomsViewWidthConstraint;

  // The derived lists: ticked catalogue items, typed items, both (the noted grid), and the
  // catalogue items not ticked, each in list order.
  std::vector<Item*> tickedItems();
  std::vector<Item*> notedItems();
  std::vector<Item*> availableItems();
  // The noted grid's sections: ticked rows of three, then one of typed items.
  DiaryGridLayout notedLayout();
  // The item a grid shows at the position; none past an end.
  Item* item(const platform::ui::CollectionView& grid, platform::ui::IndexPath indexPath);

  // A tap on a grid item: a catalogue item flips and moves to the other grid; a typed one leaves.
  // Nothing past an end.
  void toggle(platform::ui::CollectionView& grid, platform::ui::IndexPath indexPath);
  // Adds a typed item (ticked); false when the title is empty or listed (letter case aside), or
  // three typed items are listed.
  bool addManualItem(const std::string& title);
  // The add row's tap: the name pop-up.
  virtual void addManualSymptomViewClicked() = 0;
  // Redraws the panels from the lists: the noted panel (grid or nothing-noted line, border), the
  // other panel and the add row shown or hidden, both grids and their heights.
  void reload();

  void layoutSubviews() override;
  int numberOfSections(platform::ui::CollectionView& grid) override;
  int numberOfItemsInSection(platform::ui::CollectionView& grid, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& grid,
      platform::ui::IndexPath indexPath) override;
  void didSelectItemAt(platform::ui::CollectionView& grid,
                       platform::ui::IndexPath indexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView& grid,
                                   platform::ui::IndexPath indexPath) override;
  std::optional<platform::ui::EdgeInsets> insetForSectionAt(platform::ui::CollectionView& grid,
                                                            int section) override;

 protected:
  // Sets the four texts (localisation keys; the add row's text aligned to the leading side).
  void setTexts(const std::string& todays,
                const std::string& nothingNoted,
                const std::string& available,
                const std::string& add);
  // Both panels' width.
  void setPanelWidth(double width);
  // Lays the panels out again at once (no layout pass is asked for).
  void placeViews();

  virtual std::vector<Item>& offeredItems() = 0;
  virtual std::vector<Item>& typedItems() = 0;
  // A catalogue item just flipped (its flag already inverted in the list).
  virtual void didToggleOffered(const Item& item) = 0;
  // A typed item tapped (now unticked); it should leave the typed list. The view removes it after
  // the call when it is still listed.
  virtual void didRemoveTyped(const Item& item) = 0;
  // A new typed item (ticked); it should join the typed list. The view appends it after the call
  // when it is not listed yet.
  virtual void didAddTyped(const Item& item) = 0;
  // At the start of every redraw.
  virtual void didRedraw() {}

 private:
  void wire();
  double panelWidth(const std::shared_ptr<platform::ui::LayoutConstraint>& width) const;
  std::optional<size_t> typedIndex(const std::string& title);
  bool wired_ = false;
};

}  // namespace vantaline

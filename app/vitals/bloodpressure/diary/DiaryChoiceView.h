// DiaryChoiceView: what the diary's symptom and consumed views share: a grid of chips, the
// offered items (section 0, a chosen one highlighted) and the typed items (section 1), and an add
// row above the grid that opens the name pop-up (hidden while three typed items are listed). A tap
// flips an item and reports it; a typed item that is switched off leaves the list; a typed title
// that is empty or already listed (letter case aside) is not added. Item is SymptomInfo or
// WhatIConsumed. Built in code; main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

template <class Item>
class DiaryChoiceView : public platform::ui::View,
                        public platform::ui::CollectionViewDataSource,
                        public platform::ui::CollectionViewDelegate {
 public:
  static constexpr double chipHeight = 60;
  static constexpr double entryHeight = 44;
  // Typed items a view lists at most: the add row hides at this count.
  static constexpr size_t maximumTypedItems = 3;

  // `addLabel`: the localisation key of the add row's text.
  explicit DiaryChoiceView(const std::string& addLabel);

  std::shared_ptr<platform::ui::CollectionView> choicesCollectionView;
  // The add row: a tap opens the name pop-up.
  std::shared_ptr<platform::ui::View> addSymptomView;
  std::shared_ptr<platform::ui::Label> addSymptomLabel;

  // Flips the item at the position and reports it; nothing past an end.
  void toggle(platform::ui::IndexPath indexPath);
  // Adds a typed item (selected) and reports it; false when the title is empty or listed, or three
  // typed items are listed.
  bool addManualItem(const std::string& title);
  // The add row's tap: the name pop-up.
  virtual void addManualSymptomViewClicked() = 0;
  void reload();

  void layoutSubviews() override;
  int numberOfSections(platform::ui::CollectionView&) override { return 2; }
  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& collectionView,
      platform::ui::IndexPath indexPath) override;
  void didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath indexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;

 protected:
  virtual std::vector<Item>& offeredItems() = 0;
  virtual std::vector<Item>& typedItems() = 0;
  virtual void report(const Item& item, bool typed) = 0;
  // After every redraw.
  virtual void didRedraw() {}

 private:
  void wire();
  bool wired_ = false;
};

}  // namespace vantaline

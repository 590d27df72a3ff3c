// SymptomCollectionViewCell: one chip of a diary grid: a picture above a title. It shows a
// symptom or consumed item as the views offer it, or a reading's stored entry by its key (a
// catalogue entry takes the catalogue's title and picture, a typed entry its text). With a picture
// the title sits symptomLabelYValue (20) below the centre, without one it is centred. Its content
// is the nib "SymptomCollectionViewCell": the chip is drawn a few points inside the cell, so that
// chips the grids lay a point or two apart stand clearly apart.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DiaryEntries.h"
#include "data/SymptomInfo.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/CollectionView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class SymptomCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* reuseIdentifier = "SymptomCollectionViewCell";
  SymptomCollectionViewCell();
  // Registers the chip's nib under its reuse identifier (a nib that does not load gives plain
  // cells).
  static void registerIn(platform::ui::CollectionView& collectionView);

  // The chip's face (its colour and rounded corners).
  std::shared_ptr<platform::ui::View> chipView;
  std::shared_ptr<platform::ui::ImageView> symptomImageView;
  std::shared_ptr<platform::ui::Label> symptomLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> symptomLabelYconstraint;
  // The catalogue symptoms matching the key shown last as a symptom.
  std::vector<SymptomInfo> symptoms;
  double symptomLabelYValue = 20;

  // The chip's colour (a cell without its face takes it whole).
  void setChipColor(const platform::graphics::Color& color);

  void configure(const SymptomInfo& symptom);
  void configure(const WhatIConsumed& item);
  // A stored entry by its key, as a symptom or as a consumed item: a key holding "MANUAL" shows
  // its name before the first "_" without a picture; a key of no catalogue entry leaves the chip
  // as it was.
  void configure(const std::string& key, bool isSymptom);
  // Shows nothing (a position with no entry, a reused chip).
  void clear() { show(std::string(), std::string()); }
  void prepareForReuse() override { clear(); }
  // The title shown last (also its accessibility label).
  const std::string& shownTitle() const { return title_; }

 private:
  // The title, and the picture of the name with the label below it (none: centred).
  void show(const std::string& title, const std::string& image);
  // The region's picture of the name under "Dashboard/Symptoms", else the catalogue's; none for
  // no name or no picture.
  static std::optional<platform::graphics::Image> itemImage(const std::string& name);
  std::string title_;
};

}  // namespace vantaline

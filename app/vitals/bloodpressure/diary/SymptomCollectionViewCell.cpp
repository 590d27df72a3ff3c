/*
 * Fills one chip of a grid from an item or from a stored key. The configure() overloads reduce
 * their input to a title and a picture name and hand both to show(), which sets label, picture,
 * position and accessibility text together. The views come from the nib and can be absent in a
 * cell made without it, so each is tested before use.
 */
#include "vitals/bloodpressure/diary/SymptomCollectionViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "region/AppIconsManager.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/DiaryEntryLists.h"
#include "vitals/bloodpressure/SymptomsViewModel.h"
#include "vitals/bloodpressure/diary/MyDiaryManager.h"

namespace vantaline {

// The strings are the outlet names used by the nib, so a rename has to be made in both places.
SymptomCollectionViewCell::SymptomCollectionViewCell() {
  declareOutlet("chipView", chipView);
  declareOutlet("symptomImageView", symptomImageView);
  declareOutlet("symptomLabel", symptomLabel);
  declareOutlet("symptomLabelYconstraint", symptomLabelYconstraint);
}

void SymptomCollectionViewCell::registerIn(platform::ui::CollectionView& collectionView) {
  collectionView.registerCell(reuseIdentifier, [] {
    auto cell = platform::ui::Storyboard::nibNamed(reuseIdentifier)
                    ->instantiateNib(reuseIdentifier, nullptr);
    // The cast also gives null for a nib whose content is not a collection cell, which then falls
    // back to a plain one.
    if (auto chip = std::dynamic_pointer_cast<platform::ui::CollectionViewCell>(cell))
      return chip;
    return std::make_shared<platform::ui::CollectionViewCell>();
  });
}

void SymptomCollectionViewCell::setChipColor(const platform::graphics::Color& color) {
  if (chipView)
    chipView->setBackgroundColor(color);
  else
    setBackgroundColor(color);
}

void SymptomCollectionViewCell::show(const std::string& title, const std::string& image) {
  // Kept apart from the label, so shownTitle() answers even without one.
  title_ = title;
  if (symptomLabel)
    symptomLabel->setText(title);
  const auto picture = itemImage(image);
  // A typed entry has no picture: its empty frame is hidden and the title moves to the middle.
  if (symptomImageView) {
    symptomImageView->setImage(picture);
    // Set on every call, so a reused chip that had no picture gets its frame back with the next
    // one.
    symptomImageView->setHidden(!picture);
  }
  if (symptomLabelYconstraint)
    symptomLabelYconstraint->setConstant(picture ? symptomLabelYValue : 0);
  accessibilityLabel = title;
}

std::optional<platform::graphics::Image> SymptomCollectionViewCell::itemImage(
    const std::string& name) {
  if (name.empty())
    return std::nullopt;
  // The region's image set lies in the bundle: looked up there, then the catalogue's picture.
  return AppIconsManager::shared().image(name, RegionImageFolder::dashboardSymptoms);
}

// The title is shown as it stands; only the overload for a stored key localizes the catalogue's
// title.
void SymptomCollectionViewCell::configure(const SymptomInfo& symptom) {
  show(symptom.title, symptom.image.value_or(std::string()));
}

void SymptomCollectionViewCell::configure(const WhatIConsumed& item) {
  show(item.title, item.image.value_or(std::string()));
}

// "Cramp_MANUAL" shows "Cramp". With no "_" in the key, find() gives npos and substr() keeps the
// whole key.
void SymptomCollectionViewCell::configure(const std::string& key, bool isSymptom) {
  // A typed entry keeps its name before the first "_", whatever the catalogue holds.
  if (key.find("MANUAL") != std::string::npos)
    return show(key.substr(0, key.find('_')), std::string());
  if (isSymptom) {
    // Emptied first, so the list holds the matches of this key alone; when several share the id,
    // the first is shown.
    symptoms.clear();
    for (const auto& dictionary : SymptomsViewModel::symptomDictionaries()) {
      SymptomInfo info = SymptomsViewModel::symptomInfo(dictionary);
      if (info.id == key)
        symptoms.push_back(std::move(info));
    }
    if (!symptoms.empty())
      return show(localized(symptoms.front().title),
                  symptoms.front().image.value_or(std::string()));
  } else {
    // The first match ends the search. symptoms is left untouched on this path.
    for (const auto& item : MyDiaryManager::shared().loadConsumedItems())
      if (item.id == key)
        return show(localized(item.title), item.image.value_or(std::string()));
  }
  // No catalogue entry of that key: a reused chip keeps what it showed.
}

}  // namespace vantaline

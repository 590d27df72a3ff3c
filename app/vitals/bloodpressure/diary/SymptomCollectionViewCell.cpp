#include "vitals/bloodpressure/diary/SymptomCollectionViewCell.h"

#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "region/AppIconsManager.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/DiaryEntryLists.h"
#include "vitals/bloodpressure/SymptomsViewModel.h"
#include "vitals/bloodpressure/diary/MyDiaryManager.h"

namespace vantaline {

SymptomCollectionViewCell::SymptomCollectionViewCell() {
  declareOutlet("symptomImageView", symptomImageView);
  declareOutlet("symptomTitleLabel", symptomTitleLabel);
}

void SymptomCollectionViewCell::registerIn(platform::ui::CollectionView& collectionView) {
  collectionView.registerCell(reuseIdentifier, [] {
    auto cell = platform::ui::Storyboard::nibNamed(reuseIdentifier)
                    ->instantiateNib(reuseIdentifier, nullptr);
    if (auto chip = std::dynamic_pointer_cast<platform::ui::CollectionViewCell>(cell))
      return chip;
    return std::make_shared<platform::ui::CollectionViewCell>();
  });
}

void SymptomCollectionViewCell::show(const std::string& title, const std::string& image) {
  title_ = title;
  if (symptomTitleLabel)
    symptomTitleLabel->setText(title);
  if (symptomImageView)
    symptomImageView->setImage(itemImage(image));
  accessibilityLabel = title;
}

std::optional<platform::graphics::Image> SymptomCollectionViewCell::itemImage(
    const std::string& name) {
  if (name.empty())
    return std::nullopt;
  if (auto path =
          AppIconsManager::shared().regionImagePath(name, RegionImageFolder::dashboardSymptoms))
    if (auto image = platform::ui::imageWithContentsOfFile(*path))
      return image;
  return platform::ui::imageNamed(name);
}

void SymptomCollectionViewCell::configure(const SymptomInfo& symptom) {
  show(symptom.title, symptom.image.value_or(std::string()));
}

void SymptomCollectionViewCell::configure(const WhatIConsumed& item) {
  show(item.title, item.image.value_or(std::string()));
}

void SymptomCollectionViewCell::configure(const std::string& key, bool isSymptom) {
  // A typed entry keeps its name before the first "_", whatever the catalogue holds.
  if (key.find("MANUAL") != std::string::npos)
    return show(key.substr(0, key.find('_')), std::string());
  if (isSymptom) {
    for (const auto& dictionary : SymptomsViewModel::symptomDictionaries()) {
      const SymptomInfo info = SymptomsViewModel::symptomInfo(dictionary);
      if (info.id == key)
        return show(localized(info.title), info.image.value_or(std::string()));
    }
  } else {
    for (const auto& item : MyDiaryManager::shared().loadConsumedItems())
      if (item.id == key)
        return show(localized(item.title), item.image.value_or(std::string()));
  }
  // No catalogue entry of that key: a reused chip keeps what it showed.
}

}  // namespace vantaline

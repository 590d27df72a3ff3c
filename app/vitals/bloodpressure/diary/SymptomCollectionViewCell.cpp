#include "vitals/bloodpressure/diary/SymptomCollectionViewCell.h"

#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "vitals/bloodpressure/DiaryEntryLists.h"
#include "vitals/bloodpressure/SymptomsViewModel.h"
#include "vitals/bloodpressure/diary/MyDiaryManager.h"

namespace vantaline {

SymptomCollectionViewCell::SymptomCollectionViewCell() {
  declareOutlet("symptomImageView", symptomImageView);
  declareOutlet("symptomTitleLabel", symptomTitleLabel);
}

void SymptomCollectionViewCell::show(const std::string& title, const std::string& image) {
  title_ = title;
  if (symptomTitleLabel)
    symptomTitleLabel->setText(title);
  if (symptomImageView)
    symptomImageView->setImage(image.empty() ? std::nullopt : platform::ui::imageNamed(image));
  accessibilityLabel = title;
}

void SymptomCollectionViewCell::configure(const SymptomInfo& symptom) {
  show(symptom.title, symptom.image.value_or(std::string()));
}

void SymptomCollectionViewCell::configure(const WhatIConsumed& item) {
  show(item.title, item.image.value_or(std::string()));
}

void SymptomCollectionViewCell::configure(const std::string& key, bool isSymptom) {
  if (isSymptom) {
    for (const auto& dictionary : SymptomsViewModel::symptomDictionaries()) {
      const SymptomInfo info = SymptomsViewModel::symptomInfo(dictionary);
      if (info.id == key)
        return configure(info);
    }
  } else {
    for (const auto& item : MyDiaryManager::shared().loadConsumedItems())
      if (item.id == key)
        return configure(item);
  }
  show(diarylists::manualTitle(key), std::string());
}

}  // namespace vantaline

/*
 * Turns one step's string map into a model and shows that model in a table cell. The text is
 * localised once, when the model is built, so setIntroductionModel puts it into the label as it
 * stands.
 */
#include "ecg/recording/PulsorMobileIntroductionCell.h"

#include "platform/ui/ImageAsset.h"
#include "ui/Localization.h"

namespace vantaline {

EKGDeviceIntroductionMessageModel EKGDeviceIntroductionMessageModel::fromStep(
    const std::map<std::string, std::string>& step) {
  EKGDeviceIntroductionMessageModel model;
  // Looked up with find because the map is const and a step may lack the key.
  if (auto image = step.find("image"); image != step.end())
    model.introImage = image->second;
  auto description = step.find("description");
  model.introDescription = localized(description != step.end() ? description->second : "");
  return model;
}

PulsorMobileIntroductionCell::PulsorMobileIntroductionCell() {
  declareOutlet("introductionImage", introductionImage);
  declareOutlet("introductionDescription", introductionDescription);
  declareOutlet("topDotView", topDotView);
  declareOutlet("bottomDotView", bottomDotView);
}

void PulsorMobileIntroductionCell::setIntroductionModel(
    std::optional<EKGDeviceIntroductionMessageModel> model) {
  introductionModel_ = std::move(model);
  if (!introductionModel_)
    return;
  // An outlet that is not connected is skipped, while introductionModel still returns the new
  // model.
  if (introductionDescription)
    introductionDescription->setText(introductionModel_->introDescription);
  if (introductionImage)
    introductionImage->setImage(platform::ui::imageNamed(introductionModel_->introImage));
}

}  // namespace vantaline

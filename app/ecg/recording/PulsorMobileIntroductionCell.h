// One step of an ECG recorder's introduction (EKGDeviceIntroductionMessageModel) and the table
// cell that shows it on the recorder's introduction screen (PulsorMobileIntroductionCell): its
// picture and text, with the dots that join it to the steps above and below.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace vantaline {

struct EKGDeviceIntroductionMessageModel {
  std::string introImage;
  std::string introDescription;  // localised
  // From one step of a device model: "image" (empty when absent) and the localised text of the
  // key under "description" (the empty key when absent).
  static EKGDeviceIntroductionMessageModel fromStep(const std::map<std::string, std::string>& step);
};

class PulsorMobileIntroductionCell : public platform::ui::TableViewCell {
 public:
  PulsorMobileIntroductionCell();
  std::shared_ptr<platform::ui::ImageView> introductionImage;
  std::shared_ptr<platform::ui::Label> introductionDescription;
  std::shared_ptr<platform::ui::View> topDotView;
  std::shared_ptr<platform::ui::View> bottomDotView;

  const std::optional<EKGDeviceIntroductionMessageModel>& introductionModel() const {
    return introductionModel_;
  }
  // The text into the label and the picture named introImage into the image view.
  void setIntroductionModel(std::optional<EKGDeviceIntroductionMessageModel> model);

 private:
  std::optional<EKGDeviceIntroductionMessageModel> introductionModel_;
};

}  // namespace vantaline

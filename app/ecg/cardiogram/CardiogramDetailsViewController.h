// CardiogramDetailsViewController: one partner cardiogram in full width: its envelope chart (which
// can be dragged along its 60 s), the date and time of the reading and an explanatory text. The
// opener sets the cardiogram in the view model before the view loads; nothing is read again
// afterwards. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ecg/cardiogram/Cardiogram.h"
#include "platform/graphics/AttributedString.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Label;
class TextView;
}  // namespace platform::ui

namespace vantaline {

class CardiogramCustomGraphView;

class CardiogramDetailsViewModel {
 public:
  std::optional<Cardiogram> cardiogram;
  // Date and time of the reading; empty without a measurement.
  std::string readingDateText(const Cardiogram& cardiogram) const;
};

class CardiogramDetailsViewController : public BaseViewController {
 public:
  CardiogramDetailsViewController();

  const std::shared_ptr<CardiogramDetailsViewModel> cardiogramDetailsViewModel =
      std::make_shared<CardiogramDetailsViewModel>();
  bool isScrollingEnable = true;
  std::optional<std::string> cardiogramMeasurementId;
  std::shared_ptr<platform::ui::View> cardiogramGraphView;
  std::shared_ptr<platform::ui::TextView> cardiogramDescriptionTextView;
  std::shared_ptr<platform::ui::Label> cardiogramDateLabel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void addGraphView();
  platform::graphics::AttributedString attributedDescription(const std::string& text,
                                                             platform::graphics::Color color,
                                                             platform::graphics::Font font) const;

  // The chart made by addGraphView(), or null.
  std::shared_ptr<CardiogramCustomGraphView> chart;
};

}  // namespace vantaline

// The cells of the extended report's information and period screens, loaded from the nibs named
// after their classes: PremiumListCell is one feature line with a tick; PremiumDateSelectionCell
// shows the report's first and last day, each with a button that opens the calendar through the
// owner's callback, and an error box under them (hidden when loaded). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class DateTextField;
class ErrorView;

class PremiumListCell : public platform::ui::TableViewCell {
 public:
  PremiumListCell();
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::ImageView> tickImageView;
  std::shared_ptr<platform::ui::View> backView;
};

class PremiumDateSelectionCell : public platform::ui::TableViewCell {
 public:
  using ButtonAction = std::function<void(PremiumDateSelectionCell&)>;

  PremiumDateSelectionCell();

  std::shared_ptr<platform::ui::Button> toDateButton;
  std::shared_ptr<platform::ui::Button> fromDateButton;
  std::shared_ptr<DateTextField> fromDateField;
  std::shared_ptr<DateTextField> toDateField;
  std::shared_ptr<ErrorView> dateErrorView;
  ButtonAction fromButtonClickActionBlock;
  ButtonAction toButtonClickActionBlock;

  void awakeFromNib() override;
  void fromButtonClicked();
  void toButtonClicked();
};

// Registers the two cells by class name, for their nibs.
void registerPremiumReportCells();

// The height the text needs in a wrapping label of that font and width (a blank line when empty).
double wrappedTextHeight(const std::string& text,
                         const platform::graphics::Font& font,
                         double width);

}  // namespace vantaline

// CountryView: the pop-up with a one-column wheel in which the user chooses a country. Owners set
// the countries to offer and a delegate, present it as a full-screen overlay and select their
// current row. A pick tells the delegate, in this order, the country's name key, its code and the
// row; the view stays open until its background is tapped. Made with create(). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"
#include "region/Country.h"

namespace vantaline {

class CountryViewDelegate {
 public:
  virtual ~CountryViewDelegate() = default;
  virtual void didSelectCountryName(const std::string& countryNameKey) = 0;
  virtual void didSelectCountryCode(const std::string& countryCode) = 0;
  virtual void didSelectCountryRow(int row) = 0;
};

class CountryView : public platform::ui::MessageView,
                    public platform::ui::PickerViewDataSource,
                    public platform::ui::PickerViewDelegate {
 public:
  // Builds the view and wires the wheel to it: use instead of make_shared.
  static std::shared_ptr<CountryView> create();
  CountryView();

  std::shared_ptr<platform::ui::View> pickerHolderView;
  // The screen above the panel; a tap there is backgroundAction.
  std::shared_ptr<platform::ui::View> backgroundArea;
  std::shared_ptr<platform::ui::PickerView> countryPicker;
  std::vector<Country> countries;
  // Held strongly: the owner stays while its picker is open.
  std::shared_ptr<CountryViewDelegate> delegate;
  // The wheel alone, after layout.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  // Actions.
  void valueChanged();
  // Closes the pop-up that shows the view.
  void backgroundAction();

  int numberOfComponents(platform::ui::PickerView&) override;
  int numberOfRowsInComponent(platform::ui::PickerView&, int component) override;
  std::string titleForRow(platform::ui::PickerView&, int row, int component) override;
  // The three reports; a row outside the list reports nothing.
  void didSelectRow(platform::ui::PickerView&, int row, int component) override;

  void layoutSubviews() override;
};

}  // namespace vantaline

// SearchMedicationViewController: the medicine search screen (storyboard "Medication", its class
// name the identifier), pushed by the medication screen, which it tells when the user's
// medications changed. Each edit of its field searches the medicine list with the trimmed text
// (an empty one clears the results; no result hides the table); a chosen medicine that the gate
// lets through opens the add screen with the list's name.
#pragma once

#include <memory>
#include <string>

#include "medication/add/SearchMedicationViewModel.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class SearchMedicationViewControllerDelegate {
 public:
  virtual ~SearchMedicationViewControllerDelegate() = default;
  virtual void medicationListDidChange() = 0;
};

class AddMedicineViewControllerDelegate;

class SearchMedicationViewController : public BaseViewController,
                                       public platform::ui::TextFieldDelegate,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate {
 public:
  std::weak_ptr<SearchMedicationViewControllerDelegate> delegate;
  // Told by the add screen this search opens.
  std::weak_ptr<AddMedicineViewControllerDelegate> addMedicineDelegate;
  SearchMedicationViewModel viewModel;
  std::shared_ptr<platform::ui::TextField> searchTextField;
  std::shared_ptr<platform::ui::TableView> medicationTableView;

  SearchMedicationViewController();
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& text) override;
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  void didSelectRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;
};

}  // namespace vantaline

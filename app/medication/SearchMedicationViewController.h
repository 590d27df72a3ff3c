// SearchMedicationViewController: the first step of adding a medication (storyboard "Medication",
// its class name the identifier), pushed by the medication screen, its delegate. Each edit of the
// field searches the medicine list with the trimmed text (only blanks empty the list, no search;
// no match hides the list so that the no-suggestion line behind it shows). A picked suggestion,
// or the typed name through the add button, opens the add-medicine screen when the gate lets it
// through: in edit mode for a medication already scheduled. A save there tells the delegate that
// the list of medications changed. The list's bottom inset follows the keyboard; on a tablet the
// content keeps the middle 67 % of the screen. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "medication/add/AddMedicineViewController.h"
#include "medication/add/SearchMedicationViewModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class SearchMedicationViewControllerDelegate {
 public:
  virtual ~SearchMedicationViewControllerDelegate() = default;
  virtual void medicationListDidChange() = 0;
};

class SearchMedicationViewController : public BaseViewController,
                                       public platform::ui::TextFieldDelegate,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate,
                                       public AddMedicineViewControllerDelegate {
 public:
  static constexpr const char* kScreen = "SEARCH_MEDICATION_SCREEN";
  static constexpr double kPadContentWidthFraction = 0.67;

  std::weak_ptr<SearchMedicationViewControllerDelegate> delegate;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::TableView> medicationListTableView;
  std::shared_ptr<platform::ui::TextField> searchTextField;
  std::shared_ptr<platform::ui::Label> noSuggestionLabel;
  std::shared_ptr<platform::ui::Label> addButtonLabel;
  std::shared_ptr<platform::ui::Button> addMedicationButton;
  std::shared_ptr<platform::ui::Label> searchMedicationLabel;
  std::shared_ptr<platform::ui::TextField> searchMedicationField;
  SearchMedicationViewModel searchViewModel;
  double defaultKeyboardHeight = 220.0;
  // The latest hand-over: the picked or made-up medicine id, and whether it was a typed name.
  std::string medicineID;
  bool addedManualMedicine = false;
  std::string manualMedicineName;

  SearchMedicationViewController();
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void searchAction();
  void addNewMedicationAction() { addNewMedication(); }
  void addNewMedication();
  // Searches the text the field holds after the edit.
  void search(const std::string& text);
  void showResults(const std::optional<platform::Array>& results);
  void openAddMedicine(const std::string& pickedMedicineID, const std::string& medicineName);
  void updateSideMargins();
  void keyboardWillShow(const platform::Notification& notification);
  void keyboardWillHide(const platform::Notification& notification);

  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& text) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  void didSelectRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;
  // The add screen saved: the medication screen refreshes its list.
  void didSaveMedication(AddMedicationViewType viewType) override;

 private:
  bool keyboardRaised_ = false;
};

}  // namespace vantaline

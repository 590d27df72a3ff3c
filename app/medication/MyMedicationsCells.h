// The rows and empty state of the my-medications page and the medication history:
// MyMedicationsTableCellViewModel (a medication's display values), MyMedicationsTableCell (its
// row: picture, name, dosage and doses a day, edit and delete, the smart cap's pair or sync),
// AddMedicationView (the empty state with the medicine search, for regions with a medicine list:
// its search box opens the search through the medication screen)
// and DiscontinuedMedicationTableViewCell (a discontinued medication with its dates).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "medication/UserMedication.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class MyMedicationsTableCellViewModel {
 public:
  explicit MyMedicationsTableCellViewModel(const UserMedication& medication);
  std::string dosage;
  int64_t frequencyDay = 0;
  std::string smartCapId;
  std::optional<std::string> medicineName;
  std::optional<std::string> medicineImageURL;
  std::vector<ReminderDay> reminderDays;
  int64_t reminderTimesPerDay = 0;
  int64_t startDate = 0;
  int64_t endDate = 0;
};

class MyMedicationsTableCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "MyMedicationsTableCell";
  using Action = std::function<void()>;
  MyMedicationsTableCell();

  std::shared_ptr<platform::ui::ImageView> medicationPictureView;
  std::shared_ptr<platform::ui::Label> medicineNameLabel;
  std::shared_ptr<platform::ui::Label> medicineDetailsLabel;
  std::shared_ptr<platform::ui::Button> capButton;
  std::shared_ptr<platform::ui::Button> editButton;
  std::shared_ptr<platform::ui::Button> deleteButton;
  Action connectActionBlock;
  Action pairActionBlock;
  Action editMedicationBlock;
  Action deleteMedicationBlock;

  void configure(const MyMedicationsTableCellViewModel& model);
  void layoutSubviews() override;

 private:
  bool hasCap_ = false;
};

class AddMedicationViewDelegate {
 public:
  virtual ~AddMedicationViewDelegate() = default;
  virtual void searchMedicationTapped() = 0;
};

class AddMedicationView : public platform::ui::View {
 public:
  static constexpr double kSideSpacing = 19;
  explicit AddMedicationView(platform::ui::Rect frame = platform::ui::Rect());
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  // The search box (a button holding the prompt) and the barcode control beside it.
  std::shared_ptr<platform::ui::Label> searchMedicationLabel;
  std::shared_ptr<platform::ui::Button> searchButton;
  std::shared_ptr<platform::ui::Button> scanBarcodeButton;
  std::weak_ptr<AddMedicationViewDelegate> delegate;
  // Records the tap and asks the delegate for the medicine search.
  void searchAction();
  // Records the tap; nothing else.
  void scanBarcodeAction();
  // 19 points a side; on a tablet the sides of a centred column 67 % of the screen wide.
  double sideSpacing() const;
  void layoutSubviews() override;
};

class DiscontinuedMedicationTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "DiscontinuedMedicationTableViewCell";
  DiscontinuedMedicationTableViewCell();
  std::shared_ptr<platform::ui::ImageView> titleImageView;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> startDateLabel;
  std::shared_ptr<platform::ui::Label> endDateLabel;
  std::shared_ptr<platform::ui::View> backGroundView;
  void awakeFromNib() override;
  void configure(const MyMedicationsTableCellViewModel& model);
};

void registerMyMedicationsCells();

}  // namespace vantaline

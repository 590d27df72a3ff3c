// The rows and empty state of the my-medications page and the medication history:
// MyMedicationsTableCellViewModel (a medication's or a reminder's display values),
// MyMedicationsTableCell (its card),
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
#include "platform/ui/StackView.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

namespace medicationcells {
// A label of the medication rows: Lato, bold or regular, in the colour ("#RRGGBB").
std::shared_ptr<platform::ui::Label> label(double size, bool bold, const char* colour);
// The card's name: one line of 22 points at the top, as wide as the card leaves beside Edit and
// Delete; a longer name wraps onto further lines.
constexpr double kTitleLine = 22;
double titleWidth(double cardWidth);
// "End date: " and the day of the end (milliseconds since 1970); empty without an end.
std::string endDateText(int64_t milliseconds);
// "Start date: " and the day of the start; empty without a start.
std::string startDateText(int64_t milliseconds);
}  // namespace medicationcells

class Reminder;

class MyMedicationsTableCellViewModel {
 public:
  explicit MyMedicationsTableCellViewModel(const UserMedication& medication);
  // A reminder's card: its type's name, its times' count (1 without any), the first time's
  // weekdays and every time that has an hour and a minute; no dosage, cap, picture or end.
  explicit MyMedicationsTableCellViewModel(const Reminder& reminder);
  std::optional<std::string> dosage;
  std::optional<int64_t> frequencyDay;
  std::optional<std::string> smartCapId;
  std::optional<std::string> medicineName;
  std::optional<std::string> medicineImageURL;
  std::optional<std::vector<ReminderDay>> reminderDays;
  std::optional<std::vector<ReminderTime>> reminderTimesPerDay;
  int64_t startDate = 0;
  int64_t endDate = 0;
  // The caption of the count a day: doses for a medication, times for a measurement reminder.
  std::string frequencyLabelKey = "add_medication_frequency_label";
};

// The card of a medication (or of a reminder): name, dosage, doses a day, the seven weekdays
// with the reminder's ones highlighted and the reminder times, edit and delete. The smart cap's
// row stays hidden; a tap on the card asks to connect a stored cap that is not connected. A
// reused cell shows the new model's texts and highlights only.
class MyMedicationsTableCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "MyMedicationsTableCell";
  static constexpr double kHeight = 156;
  // With the end-date line under the reminder times (the history's current medicines).
  static constexpr double kHeightWithEndDate = kHeight + 20;
  // The dosage's line under the name; a card without a dosage (a reminder's, a medication's
  // whose dosage was left empty) has none, and the lines under it move up.
  static constexpr double kDosageLine = 22;
  // The card's height for the model in a row of that width, with or without the end-date line:
  // the name wraps, and the card grows by the lines it takes beyond the first.
  static double height(const MyMedicationsTableCellViewModel& model,
                       double rowWidth,
                       bool withEndDate = false);
  using Action = std::function<void()>;
  MyMedicationsTableCell();

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> frequencyLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::ImageView> connectionImageView;
  std::shared_ptr<platform::ui::Label> reminderTimeLabel;
  std::shared_ptr<platform::ui::View> backGroundView;
  std::shared_ptr<platform::ui::Label> weekdays;
  std::shared_ptr<platform::ui::Label> endDateLabel;
  std::shared_ptr<platform::ui::Label> tapToSyncLabel;
  std::shared_ptr<platform::ui::Label> capStatusLabel;
  std::shared_ptr<platform::ui::Button> pairCapButton;
  std::shared_ptr<platform::ui::StackView> capStatusAndButtonStackView;
  std::shared_ptr<platform::ui::Button> editButton;
  std::shared_ptr<platform::ui::Button> deleteButton;
  std::optional<MyMedicationsTableCellViewModel> medicationViewModel;
  Action connectActionBlock;
  Action pairActionBlock;
  Action editMedicationBlock;
  Action deleteMedicationBlock;

  void configure(const MyMedicationsTableCellViewModel& model);
  // Highlights the first occurrence of the day's text in the weekday line, ignoring case.
  void highlightWeekday(const std::string& day);
  // The card's tap: connectActionBlock for the model's stored cap when it is not connected.
  void connectCapTapped();
  void pairCapButtonTapped();
  void editNotestTapped();
  void deleteMedicationTapped();
  void layoutSubviews() override;

 private:
  void setupViews();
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
  // Above the search while the list is empty: the list's own "no medication yet" title and the
  // instruction of the list's placeholder.
  std::shared_ptr<platform::ui::Label> emptyTitleLabel;
  std::shared_ptr<platform::ui::Label> emptyInstructionLabel;
  std::weak_ptr<AddMedicationViewDelegate> delegate;
  // Shows or hides the empty list's title and instruction; the search moves up without them.
  void showEmptyMessage(bool shown);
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

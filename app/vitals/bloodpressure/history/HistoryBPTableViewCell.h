// HistoryBPTableViewCell: the row of the compact blood-pressure history list: the time of day at
// the reading's own offset, systolic, diastolic and pulse with their units, the indicator icons
// (irregular heartbeat, body movement, heart zone) that open their information pop-ups, the notes
// icon, the manual-entry label and the day's symptoms marker. A row without a reading shows "-- "
// placeholders. Each icon keeps one tap recogniser, enabled exactly while its icon shows, however
// often a reused cell is configured. The layout is the nib "HistoryBPTableViewCell".
// Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace vantaline {

class HistoryBPDaySymptoms;

class HistoryBPTableViewCellDelegate {
 public:
  virtual ~HistoryBPTableViewCellDelegate() = default;
  virtual void showSymptoms(const HistorySymptom& symptoms) = 0;
};

class HistoryBPTableViewCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoryBPTableViewCell";
  static constexpr double iconSlotWidth = 35;

  HistoryBPTableViewCell();
  static std::shared_ptr<HistoryBPTableViewCell> create();
  void awakeFromNib() override;
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::Label> timeLabel;
  std::shared_ptr<platform::ui::Label> systolicValueLabel;
  std::shared_ptr<platform::ui::Label> diastolicValueLabel;
  std::shared_ptr<platform::ui::Label> readingAppTypeLabel;
  std::shared_ptr<platform::ui::Label> pulseValueLabel;
  std::shared_ptr<platform::ui::ImageView> ihbErrorImageView;
  std::shared_ptr<platform::ui::ImageView> movementErrorImageView;
  std::shared_ptr<platform::ui::View> symptomsView;
  std::shared_ptr<platform::ui::ImageView> notesImageView;
  std::shared_ptr<platform::ui::LayoutConstraint> movementErrorWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> ihbErrorWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> heartZoneErrorViewWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> editNotesViewWidthConstraint;
  std::shared_ptr<platform::ui::Label> manualReadingLabel;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> contentViewSpaceConstraints;
  std::shared_ptr<platform::ui::Button> symptomsButton;
  // The heart-zone slot's view (its tap opens the heart-zone pop-up).
  std::shared_ptr<platform::ui::View> heartZoneErrorView;

  std::optional<HistorySymptom> symptomsOfTheDay;
  std::weak_ptr<HistoryBPTableViewCellDelegate> historyBPCelldelegate;
  std::function<void(const BloodPressure&)> didPressNotesIcon;
  bool hasSymptoms = false;
  std::optional<BloodPressure> bloodPressureReading;
  // Where the day's symptom record is looked up (the screen's per-reload lookup); none: a lookup
  // of the cell's own.
  HistoryBPDaySymptoms* daySymptoms = nullptr;

  void configureCell();
  void loadSymptoms(platform::Date date);
  void updateNotesIcon(const BloodPressure& reading);
  static platform::graphics::AttributedString
  attributedValue(int64_t value, const platform::graphics::Color& color, const std::string& unit);

  void showIrregularHeartBeatAlert();
  void showMovementErrorAlert();
  void didPressHeartZoneErrorIcon();
  void didPressNoteIcon();
  void didPressSymptonsButton();

  // The tap recogniser of an icon view (none before the first configuration).
  std::shared_ptr<platform::ui::GestureRecognizer> tapRecognizer(platform::ui::View& icon) const;

 private:
  void configurePlaceholder();
  std::unique_ptr<HistoryBPDaySymptoms> ownSymptoms_;
  // Places the indicator slots by their widths (see layoutSubviews).
  void layOutIconSlots();
};

// The information pop-ups of the indicator icons; they need no cell. presentIndicatorInfo is the
// pop-up itself (turning with the device).
void presentIndicatorInfo(const std::string& title,
                          const std::string& message,
                          const std::optional<platform::graphics::Image>& image);
void presentIrregularHeartBeatAlert();
void presentMovementErrorAlert();
void presentHeartZoneErrorAlert();

// The irregular-heartbeat indicator of a reading: its flag, or either count at 2 or more.
bool showsIrregularHeartBeat(const BloodPressure& reading);
// The heart-zone indicator: positioningIndicator of 2 or more, or positionDetection of 1 or more.
bool showsHeartZoneError(const BloodPressure& reading);

// Gives an icon of a cell one tap recogniser, enabled exactly while `enabled` holds (made at the
// first enabled call, reused after); the tap runs the cell's action while the cell lives.
void setSingleTap(platform::ui::View& icon,
                  bool enabled,
                  const std::shared_ptr<platform::ui::View>& owner,
                  std::function<void(platform::ui::View&)> action);
template <class Cell>
void setSingleTap(platform::ui::View& icon, bool enabled, Cell& cell, void (Cell::*action)()) {
  setSingleTap(icon, enabled, cell.shared_from_this(),
               [action](platform::ui::View& owner) { (static_cast<Cell&>(owner).*action)(); });
}

void registerHistoryBPCellClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline

/*
 * Fills one row of the blood-pressure history list and opens the pop-ups behind its indicator
 * icons. configureCell is the way in: it writes the values, decides which indicators apply, sets
 * each slot's width constraint to iconSlotWidth or 0, and finally has layOutIconSlots turn those
 * widths into frames. Without a reading configurePlaceholder takes its place. The reading,
 * hasSymptoms and daySymptoms are read during that call, so they must be set before it. Taps reach
 * the handlers either through actions declared for the nib or through recognisers that
 * setSingleTap attaches.
 */
#include "vitals/bloodpressure/history/HistoryBPTableViewCell.h"

#include "base/AnalyticsEvents.h"
#include "base/AppLanguage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Storyboard.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/RegionImageFolder.h"
#include "ui/RequiredOutlet.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryBPDaySymptoms.h"

namespace vantaline {

namespace historybpcell {

constexpr const char* kScreen = "HISTORY_BP";
constexpr const char* kCell = "HistoryBPTableViewCell";

platform::graphics::Color navy() {
  return colorFromHexString("#0A1F44", 1);
}

std::optional<platform::graphics::Image> historyImage(const std::string& name) {
  return AppIconsManager::shared().image(name, RegionImageFolder::history);
}

// Takes string keys for title and message and localizes them here, while the analytics action goes
// out as its raw name.
void presentInformation(const char* action,
                        const char* titleKey,
                        const char* messageKey,
                        const std::optional<platform::graphics::Image>& image) {
  analyticsEvents().trackAction(action, kScreen);
  presentIndicatorInfo(localized(titleKey), localized(messageKey), image);
}

}  // namespace historybpcell

void presentIndicatorInfo(const std::string& title,
                          const std::string& message,
                          const std::optional<platform::graphics::Image>& image) {
  auto alert = CustomInfoAlertView::create();
  alert->popupConfig.shouldAutorotate = true;
  // The alert takes the message first and the title second, the reverse of this function's own
  // parameters.
  alert->configure(message, title, image);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// The two counts are tested separately and not added up: without the flag, counts of 1 and 1 show
// nothing, while 2 and 0 show the icon.
bool showsIrregularHeartBeat(const BloodPressure& reading) {
  return reading.irregularFlag() != 0 || reading.countIrregularHeartBeat() > 1 ||
         reading.countIrregularHB() > 1;
}

// The thresholds differ: positioningIndicator 1 with positionDetection 0 is no error, but
// positionDetection 1 is one by itself.
bool showsHeartZoneError(const BloodPressure& reading) {
  return reading.positioningIndicator() > 1 || reading.positionDetection() >= 1;
}

void presentIrregularHeartBeatAlert() {
  historybpcell::presentInformation("HISTORY_BP_IRREGULAR_HEARTBEAT_ACTION",
                                    "bp_irregular_heartbeat", "bp_irregular_heartbeat_message",
                                    historybpcell::historyImage("HeartbeatLarge"));
}

void presentMovementErrorAlert() {
  historybpcell::presentInformation("HISTORY_BP_MOVEMENT_ERROR_ACTION", "bp_movement_error",
                                    "bp_movement_error_message",
                                    historybpcell::historyImage("MovementErrorLarge"));
}

// Its image is looked up directly by name, unlike those of the other two pop-ups, which come from
// the region's history folder.
void presentHeartZoneErrorAlert() {
  historybpcell::presentInformation("HISTORY_BP_HEART_ZONE_ERROR_ACTION",
                                    "bp_heart_zone_error_title", "bp_heart_zone_error_message",
                                    platform::ui::imageNamed("HeartZoneErrorLarge"));
}

// The strings are the names the nib's connections are matched by, so changing one here alone would
// leave its outlet or action unconnected.
HistoryBPTableViewCell::HistoryBPTableViewCell() {
  declareOutlet("timeLabel", timeLabel);
  declareOutlet("systolicValueLabel", systolicValueLabel);
  declareOutlet("diastolicValueLabel", diastolicValueLabel);
  declareOutlet("readingAppTypeLabel", readingAppTypeLabel);
  declareOutlet("pulseValueLabel", pulseValueLabel);
  declareOutlet("ihbErrorImageView", ihbErrorImageView);
  declareOutlet("movementErrorImageView", movementErrorImageView);
  declareOutlet("symptomsView", symptomsView);
  declareOutlet("notesImageView", notesImageView);
  declareOutlet("movementErrorWidthConstraint", movementErrorWidthConstraint);
  declareOutlet("ihbErrorWidthConstraint", ihbErrorWidthConstraint);
  declareOutlet("heartZoneErrorViewWidthConstraint", heartZoneErrorViewWidthConstraint);
  declareOutlet("editNotesViewWidthConstraint", editNotesViewWidthConstraint);
  declareOutlet("manualReadingLabel", manualReadingLabel);
  declareOutletCollection("contentViewSpaceConstraints", contentViewSpaceConstraints);
  declareOutlet("symptomsButton", symptomsButton);
  declareOutlet("heartZoneErrorView", heartZoneErrorView);
  declareAction("didPressSymptonsButton:", [this](platform::Object*) { didPressSymptonsButton(); });
  declareAction("didPressNoteIcon:", [this](platform::Object*) { didPressNoteIcon(); });
  declareAction("didPressHeartZoneErrorIcon:",
                [this](platform::Object*) { didPressHeartZoneErrorIcon(); });
}

std::shared_ptr<HistoryBPTableViewCell> HistoryBPTableViewCell::create() {
  // The cast gives null when the nib's object is of another class, so the result can be null.
  return std::dynamic_pointer_cast<HistoryBPTableViewCell>(
      platform::ui::Storyboard::nibNamed(reuseIdentifier)
          ->instantiateNib(reuseIdentifier, nullptr));
}

void HistoryBPTableViewCell::awakeFromNib() {
  SwipeTableViewCell::awakeFromNib();
  // The row's nib is drawn left to right: in Arabic the time and the systolic value start at the
  // right and the pulse comes last, at the left.
  if (timeLabel && timeLabel->superview())
    mirrorSubviewsForLayoutDirection(*timeLabel->superview());
}

void HistoryBPTableViewCell::layoutSubviews() {
  // The superclass lays out first; the slots are placed afterwards so that its pass cannot undo
  // their positions.
  SwipeTableViewCell::layoutSubviews();
  layOutIconSlots();
}

void HistoryBPTableViewCell::layOutIconSlots() {
  // The indicator slots stand one after another from the row's leading side, each as wide as its
  // width constraint says: a slot without its icon takes no room. The note's tap keeps its size and
  // stands where the note's slot starts.
  if (!ihbErrorImageView || !ihbErrorImageView->superview())
    return;
  auto& row = *ihbErrorImageView->superview();
  std::shared_ptr<platform::ui::View> notesTap;
  // The note's tap area has no outlet, so it is found by type: the last button directly inside the
  // icons' row is taken.
  for (const auto& subview : row.subviews())
    if (std::dynamic_pointer_cast<platform::ui::Button>(subview))
      notesTap = subview;
  // The order of this array is the order of the icons in the row. With widths 35, 0, 35 and 35 the
  // slots start at 0, 35, 35 and 70.
  const std::pair<platform::ui::View*, platform::ui::LayoutConstraint*> slots[] = {
      {ihbErrorImageView.get(), ihbErrorWidthConstraint.get()},
      {movementErrorImageView.get(), movementErrorWidthConstraint.get()},
      {heartZoneErrorView.get(), heartZoneErrorViewWidthConstraint.get()},
      {notesImageView.get(), editNotesViewWidthConstraint.get()}};
  const double rowWidth = row.bounds().width();
  double x = 0;
  for (const auto& [slot, width] : slots) {
    // A slot in another parent is passed over, because its frame is measured in that parent's
    // coordinates. It does not advance x either.
    if (!slot || !width || slot->superview().get() != &row)
      continue;
    const auto frame = slot->frame();
    const double w = width->constant();
    // x counts from the leading side throughout; the direction is applied to each finished frame
    // with the row's width, so the running sum needs no right-to-left case.
    slot->setFrame(mirroredForLayoutDirection(
        platform::ui::Rect(x, frame.minY(), w, frame.height()), rowWidth));
    if (slot == notesImageView.get() && notesTap) {
      const auto tap = notesTap->frame();
      notesTap->setFrame(mirroredForLayoutDirection(
          platform::ui::Rect(x, tap.minY(), tap.width(), tap.height()), rowWidth));
    }
    x += w;
  }
}

// A value of -1 stands for no measurement and is drawn as dashes, also when a real reading carries
// it. The number is set at size 22 in the given colour, the unit at size 11 in navy: 120 with the
// unit "mmHg" reads "120 mmHg".
platform::graphics::AttributedString HistoryBPTableViewCell::attributedValue(
    int64_t value,
    const platform::graphics::Color& color,
    const std::string& unit) {
  using platform::graphics::TextAttributes;
  platform::graphics::AttributedString text;
  text.append(value == -1 ? "-- " : std::to_string(value),
              TextAttributes(fontNamed("Lato-Regular", 22), color));
  text.append(" " + unit, TextAttributes(fontNamed("Lato-Regular", 11), historybpcell::navy()));
  return text;
}

// Returns the icon's first recogniser, which is the one setSingleTap manages as long as nothing
// else adds recognisers to the icon.
std::shared_ptr<platform::ui::GestureRecognizer> HistoryBPTableViewCell::tapRecognizer(
    platform::ui::View& icon) const {
  const auto& all = icon.gestureRecognizers();
  return all.empty() ? nullptr : all.front();
}

void setSingleTap(platform::ui::View& icon,
                  bool enabled,
                  const std::shared_ptr<platform::ui::View>& owner,
                  std::function<void(platform::ui::View&)> action) {
  // Interaction is switched on but not off again; disabling works through the recogniser alone.
  if (enabled)
    icon.setUserInteractionEnabled(true);
  const auto& existing = icon.gestureRecognizers();
  // An existing recogniser is only enabled or disabled and keeps the action from the call that
  // made it; the action passed now is dropped. Each icon must therefore be given the same action
  // every time.
  if (!existing.empty()) {
    existing.front()->setEnabled(enabled);
    return;
  }
  if (!enabled)
    return;
  // The cell holds the icon, the icon its recogniser and the recogniser this closure, so a strong
  // owner here would keep the cell alive for good.
  std::weak_ptr<platform::ui::View> weak = owner;
  icon.addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak, action = std::move(action)](platform::ui::GestureRecognizer&) {
        if (auto cell = weak.lock())
          action(*cell);
      }));
}

void HistoryBPTableViewCell::configurePlaceholder() {
  const std::string mmHg = localized("def_mm_hg");
  requiredOutlet(systolicValueLabel, historybpcell::kCell, "systolicValueLabel")
      .setAttributedText(attributedValue(-1, historybpcell::navy(), mmHg));
  requiredOutlet(diastolicValueLabel, historybpcell::kCell, "diastolicValueLabel")
      .setAttributedText(attributedValue(-1, historybpcell::navy(), mmHg));
  requiredOutlet(pulseValueLabel, historybpcell::kCell, "pulseValueLabel")
      .setAttributedText(attributedValue(-1, historybpcell::navy(), localized("def_pulse_unit")));
  requiredOutlet(ihbErrorImageView, historybpcell::kCell, "ihbErrorImageView").setHidden(true);
  requiredOutlet(movementErrorImageView, historybpcell::kCell, "movementErrorImageView")
      .setHidden(true);
  requiredOutlet(notesImageView, historybpcell::kCell, "notesImageView").setHidden(true);
  requiredOutlet(manualReadingLabel, historybpcell::kCell, "manualReadingLabel").setHidden(true);
  requiredOutlet(readingAppTypeLabel, historybpcell::kCell, "readingAppTypeLabel").setHidden(true);
  // Walks over the addresses of the members, so that each constraint is checked as a required
  // outlet before use. Width 0 closes the slot.
  for (auto* width : {&ihbErrorWidthConstraint, &movementErrorWidthConstraint,
                      &heartZoneErrorViewWidthConstraint, &editNotesViewWidthConstraint})
    requiredOutlet(*width, historybpcell::kCell, "icon width").setConstant(0);
  // A reused cell's icons take no taps while the row shows no reading.
  setSingleTap(*ihbErrorImageView, false, *this,
               &HistoryBPTableViewCell::showIrregularHeartBeatAlert);
  setSingleTap(*movementErrorImageView, false, *this,
               &HistoryBPTableViewCell::showMovementErrorAlert);
  requiredOutlet(timeLabel, historybpcell::kCell, "timeLabel").setText("");
  // Has to follow the width changes above, since the frames are computed from them.
  layOutIconSlots();
}

// Ends either as a placeholder row or as a row for the reading. Cells are reused, so values, icon
// visibility and widths are set in both directions, on as well as off.
void HistoryBPTableViewCell::configureCell() {
  if (!bloodPressureReading) {
    configurePlaceholder();
    return;
  }
  // Refers into the optional member and does not copy it, so bloodPressureReading must not be
  // reset or replaced while this method runs.
  const BloodPressure& reading = *bloodPressureReading;
  // One colour, classified from the pair of values, serves both systolic and diastolic; the pulse
  // stays navy.
  const auto color = reading.classificationColor(reading.systolic(), reading.diastolic());
  const std::string mmHg = localized("def_mm_hg");
  requiredOutlet(systolicValueLabel, historybpcell::kCell, "systolicValueLabel")
      .setAttributedText(attributedValue(reading.systolic(), color, mmHg));
  requiredOutlet(diastolicValueLabel, historybpcell::kCell, "diastolicValueLabel")
      .setAttributedText(attributedValue(reading.diastolic(), color, mmHg));
  requiredOutlet(pulseValueLabel, historybpcell::kCell, "pulseValueLabel")
      .setAttributedText(
          attributedValue(reading.pulse(), historybpcell::navy(), localized("def_pulse_unit")));

  const bool irregular = showsIrregularHeartBeat(reading);
  const bool movement = reading.movementFlag() != 0;
  const bool hasNotes = !reading.notes().empty();
  auto& ihb = requiredOutlet(ihbErrorImageView, historybpcell::kCell, "ihbErrorImageView");
  ihb.setHidden(!irregular);
  ihb.setImage(historybpcell::historyImage("HeartBeat"));
  auto& move =
      requiredOutlet(movementErrorImageView, historybpcell::kCell, "movementErrorImageView");
  move.setHidden(!movement);
  move.setImage(historybpcell::historyImage("MovementError"));
  auto& notes = requiredOutlet(notesImageView, historybpcell::kCell, "notesImageView");
  notes.setHidden(!hasNotes);
  notes.setImage(historybpcell::historyImage("Notes"));
  requiredOutlet(ihbErrorWidthConstraint, historybpcell::kCell, "ihbErrorWidthConstraint")
      .setConstant(irregular ? iconSlotWidth : 0);
  requiredOutlet(movementErrorWidthConstraint, historybpcell::kCell, "movementErrorWidthConstraint")
      .setConstant(movement ? iconSlotWidth : 0);
  // This slot is opened and closed by its width alone; its view is not hidden or shown here,
  // unlike the other three icons.
  const bool heartZone = showsHeartZoneError(reading);
  requiredOutlet(heartZoneErrorViewWidthConstraint, historybpcell::kCell,
                 "heartZoneErrorViewWidthConstraint")
      .setConstant(heartZone ? iconSlotWidth : 0);
  requiredOutlet(editNotesViewWidthConstraint, historybpcell::kCell, "editNotesViewWidthConstraint")
      .setConstant(hasNotes ? iconSlotWidth : 0);

  // startDate is in milliseconds and Date takes seconds; the integer division drops the fraction,
  // so 61999 becomes 61. The time is then formatted with the reading's own offset and turned into
  // the user's 12- or 24-hour style.
  const int64_t seconds = reading.startDate() / 1000;
  const int offset = static_cast<int>(integerValue(reading.timeZone()));
  requiredOutlet(timeLabel, historybpcell::kCell, "timeLabel")
      .setText(convertTimeString(timeString(platform::Date(static_cast<double>(seconds)), offset),
                                 UserProfileManager::is24HourTime(), appLocalizedLanguage()));
  requiredOutlet(manualReadingLabel, historybpcell::kCell, "manualReadingLabel")
      .setHidden(!reading.isManual());
  loadSymptoms(platform::Date(static_cast<double>(seconds)));
  // setSingleTap calls shared_from_this on the cell, so the cell must be owned by a shared_ptr
  // when it is configured.
  setSingleTap(ihb, irregular, *this, &HistoryBPTableViewCell::showIrregularHeartBeatAlert);
  setSingleTap(move, movement, *this, &HistoryBPTableViewCell::showMovementErrorAlert);
  // The heart-zone view may be absent, in which case only its tap is left out; its width
  // constraint above is still required.
  if (heartZoneErrorView)
    setSingleTap(*heartZoneErrorView, heartZone, *this,
                 &HistoryBPTableViewCell::didPressHeartZoneErrorIcon);
  // Must come after the plain "Notes" image was set above, because it decides the final one: a
  // reading with notes ends up with "NotesAddedIcon".
  updateNotesIcon(reading);
  // Places the slots at once from the new widths, without waiting for the next layout pass.
  layOutIconSlots();
}

// Changes the image only. Whether the icon shows and how wide its slot is remains with
// configureCell, so a reading that gains its first note needs that call too.
void HistoryBPTableViewCell::updateNotesIcon(const BloodPressure& reading) {
  requiredOutlet(notesImageView, historybpcell::kCell, "notesImageView")
      .setImage(historybpcell::historyImage(reading.notes().empty() ? "Notes" : "NotesAddedIcon"));
}

void HistoryBPTableViewCell::loadSymptoms(platform::Date date) {
  auto& marker = requiredOutlet(symptomsView, historybpcell::kCell, "symptomsView");
  auto& button = requiredOutlet(symptomsButton, historybpcell::kCell, "symptomsButton");
  // hasSymptoms comes from the cell's owner; while it is false the day is not looked up, and a
  // record kept from an earlier row is dropped together with its marker.
  if (!hasSymptoms) {
    symptomsOfTheDay.reset();
    marker.setHidden(true);
    button.setEnabled(false);
    return;
  }
  const auto& day = HistoryBPDaySymptoms::shared(daySymptoms, ownSymptoms_).day(date);
  if (!day.record)
    return;
  // The record is kept in the cell so that a later press on the button can pass it on without
  // another lookup.
  symptomsOfTheDay = day.record;
  marker.setHidden(false);
  button.setEnabled(true);
}

void HistoryBPTableViewCell::showIrregularHeartBeatAlert() {
  presentIrregularHeartBeatAlert();
}

void HistoryBPTableViewCell::showMovementErrorAlert() {
  presentMovementErrorAlert();
}

// Serves two routes, the nib's action of the same name and the recogniser that configureCell
// attaches to the heart-zone view.
void HistoryBPTableViewCell::didPressHeartZoneErrorIcon() {
  presentHeartZoneErrorAlert();
}

// The tap area keeps its size even when the note's slot has width 0, so a press can arrive with no
// icon showing. The hidden test turns those away, and a missing reading or callback also ends it.
void HistoryBPTableViewCell::didPressNoteIcon() {
  if (requiredOutlet(notesImageView, historybpcell::kCell, "notesImageView").isHidden() ||
      !bloodPressureReading || !didPressNotesIcon)
    return;
  didPressNotesIcon(*bloodPressureReading);
}

// The delegate is held weakly; locking it keeps it alive for the call, and nothing happens if it
// is gone or the day has no record.
void HistoryBPTableViewCell::didPressSymptonsButton() {
  auto delegate = historyBPCelldelegate.lock();
  if (!symptomsOfTheDay || !delegate)
    return;
  delegate->showSymptoms(*symptomsOfTheDay);
}

// Registers the class under reuseIdentifier, the same name create uses for the nib, so the two
// must change together.
void registerHistoryBPCellClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistoryBPTableViewCell>(HistoryBPTableViewCell::reuseIdentifier);
}

}  // namespace vantaline

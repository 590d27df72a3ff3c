/*
 * Fills, lays out and answers taps on one row of the blood-pressure history. awakeFromNib sets the
 * fixed texts and records the left-to-right places; configureReading then chooses between an empty
 * row, a withheld reading and a shown one, and applyExpansionState opens or closes the notes and
 * the Quorel list. Those steps express themselves through hidden flags, constraint constants and
 * label texts, which placeLines reads to stack the lines, so measuring with fittingHeight has to
 * come after them. Taps work on the reading, row path and expansion tag stored in the cell and
 * leave through the owner's callbacks or an alert.
 */
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/AnalyticsEvents.h"
#include "data/EKGRecord.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Storyboard.h"
#include "region/AppIconsManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/RegionImageFolder.h"
#include "ui/RequiredOutlet.h"
#include "ui/ShellServices.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/QuorelView.h"
#include "vitals/bloodpressure/diary/BPSymptomsView.h"
#include "vitals/bloodpressure/history/HistoryBPDaySymptoms.h"
#include "vitals/bloodpressure/history/HistoryBPTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace vantaline {

namespace historybpextendedcell {

// Sent as the screen name with the tap events the cell tracks; kCell below names the cell to
// requiredOutlet and in the log.
constexpr const char* kScreen = "HISTORY_BP";
constexpr const char* kCell = "HistoryBPExtendedReadingTableViewCell";

platform::graphics::Color navy() {
  return colorFromHexString("#0A1F44", 1);
}

platform::graphics::Font valueFont() {
  return fontNamed("Lato-Bold", 26);
}

// A template so that symptom lists and consumed lists can share it: it needs nothing but a range
// whose entries have isSelected(). An empty list gives 0.
template <class Entries>
int64_t selectedCount(const Entries& entries) {
  int64_t count = 0;
  for (const auto& entry : entries)
    if (entry.isSelected())
      ++count;
  return count;
}

// The lines under the category, each starting where the one above it ends: the icons (with the
// manual and nocturnal marks), the Quorel and diary buttons, the notes link, the notes text, the
// sync line and the Quorel list. A line with nothing shown takes no height, so that the link
// stays under its reading and the row ends under the last line it shows.
constexpr double kCategoryBottom = 82;
// Two points under kCategoryBottom. With an icons line the next line starts at 84 + 26 = 110,
// without one it starts at 84 itself.
constexpr double kIconsTop = 84;
constexpr double kIconsLine = 26;
constexpr double kButtonsLine = 22;
constexpr double kNotesLinkHeight = 18;
constexpr double kNotesLineHeight = 18;
// The gap above the sync line and above the Quorel list; the notes text follows its link directly,
// without a gap.
constexpr double kLineGap = 4;
constexpr double kIconGap = 4;
// Added by fittingHeight alone, so the value placeLines returns is the bare end of the last line.
constexpr double kBottomMargin = 8;
// The content's side margins in the row (its texts start 8 points in, on the page's 16-point
// margin) and the notes text's in the content.
constexpr double kContentLeading = 8;
// Also used by layoutSubviews for the content's width and by placeLines for the edit link's right
// end, so these stay aligned when it changes.
constexpr double kContentTrailing = 16;
constexpr double kNotesInset = 8;
constexpr double kNotesTrailing = 5;

// The width the notes text wraps at: a 375-point row leaves 375 - 8 - 16 - 8 - 5 = 338. Rows
// narrower than the 37 points of margins give 0 instead of a negative width.
double notesWidth(double rowWidth) {
  return std::max(0.0,
                  rowWidth - kContentLeading - kContentTrailing - kNotesInset - kNotesTrailing);
}

// A null outlet counts as not shown, so the layout can run on a cell whose outlets are not
// connected.
bool shown(const std::shared_ptr<platform::ui::View>& view) {
  return view && !view->isHidden();
}

// Changes the vertical place only. The horizontal one belongs to applyLayoutDirection, which
// derives it from the recorded left-to-right places.
void moveTo(const std::shared_ptr<platform::ui::View>& view, double top) {
  if (!view)
    return;
  auto frame = view->frame();
  view->setFrame({frame.origin.x, top, frame.width(), frame.height()});
}

// The notes text's height at `width`: one line at least.
double notesHeight(const platform::ui::Label& label, double width) {
  if (label.text().empty())
    return kNotesLineHeight;
  // The height is left unbounded so that long notes wrap in full, and the result is rounded up so
  // that the last line is not cut: a measured 36.4 becomes 37.
  const auto size = label.sizeThatFits({width, std::numeric_limits<double>::max()});
  return std::max(kNotesLineHeight, std::ceil(size.height));
}

}  // namespace historybpextendedcell

// Measures by really placing the lines, so it moves the subviews as a side effect. The content's
// own width is not updated here; layoutSubviews sets it and places everything again. Example:
// icons shown, no buttons, notes closed, no sync line and no open list gives a link from 110 to
// 128, hence a height of 136.
double HistoryBPExtendedReadingTableViewCell::fittingHeight(double width) {
  return std::ceil(placeLines(width) + historybpextendedcell::kBottomMargin);
}

// The shown indicators stand side by side from the texts' column, in their nib order, and the
// manual and nocturnal marks follow them: a lone indicator starts the line under the values.
void HistoryBPExtendedReadingTableViewCell::packIconsLine() {
  namespace cell = historybpextendedcell;
  // The indicators' common container is reached through one of them. Without that outlet or its
  // superview there is no line to pack, and the marks keep their recorded places too.
  auto line = ihbErrorImageView ? ihbErrorImageView->superview() : nullptr;
  if (!line)
    return;
  // x runs in the container's coordinates and ends where the next icon would start. Two shown
  // icons 20 and 22 wide go to 0 and 24 and leave x at 50; with the container at 8, the first mark
  // then starts at 58.
  double x = 0;
  for (const auto& icon : line->subviews()) {
    if (icon->isHidden())
      continue;
    // Only the recorded place changes here. The frame follows when applyLayoutDirection runs at
    // the end of placeLines.
    setLeftToRightX(*icon, x);
    x += icon->frame().width() + cell::kIconGap;
  }
  // The marks stand beside the icons' container, not inside it, so the container's own left edge
  // is added. With no icon shown x is 0 and the marks begin at the container's edge.
  double next = leftToRightX(*line) + x;
  for (const auto& mark : {manualReadingLabel, nocturnalReadingLabel}) {
    if (!cell::shown(mark))
      continue;
    setLeftToRightX(*mark, next);
    next += mark->frame().width() + cell::kIconGap;
  }
}

// Stacks the lines from top to bottom and returns where the last shown one ends. Both
// fittingHeight and layoutSubviews go through here, so the measured height and the final layout
// follow the same rules for the same row width.
double HistoryBPExtendedReadingTableViewCell::placeLines(double rowWidth) {
  namespace cell = historybpextendedcell;
  const bool icons = cell::shown(ihbErrorImageView) || cell::shown(movementErrorImageView) ||
                     cell::shown(heartZoneErrorImageView) || cell::shown(afibDetectionImageView) ||
                     cell::shown(cuffWrapImageView) || cell::shown(manualReadingLabel) ||
                     cell::shown(nocturnalReadingLabel);
  // The diary buttons are judged by their width constraints, since configureSymptomsButton and
  // configureConsumedButton take a button away by setting its width to 0 and not by hiding it.
  const bool buttons = cell::shown(quorelStackView) ||
                       (symptomsWidthConstraints && symptomsWidthConstraints->constant() > 0) ||
                       (consumedWidthConstraints && consumedWidthConstraints->constant() > 0);
  packIconsLine();
  // Each missing line contributes 0 to the tops below it. With icons and buttons the link starts
  // at 84 + 26 + 22 = 132; with buttons alone it starts at 106.
  const double buttonsTop = cell::kIconsTop + (icons ? cell::kIconsLine : 0);
  const double linkTop = buttonsTop + (buttons ? cell::kButtonsLine : 0);
  cell::moveTo(quorelStackView, buttonsTop);
  // The diary buttons' row.
  cell::moveTo(symptomsButton ? symptomsButton->superview() : nullptr, buttonsTop);
  cell::moveTo(notesButton, linkTop);
  cell::moveTo(editNotesButton, linkTop);
  if (editNotesButton) {
    // The edit link ends on the page's right margin, under the header's right-hand controls.
    const auto content = editNotesButton->superview();
    const double contentLeft = content ? leftToRightX(*content) : 0;
    // The right end is expressed in the content's coordinates, hence the subtraction of its left
    // edge. In a 375-point row with the content at 8 it is 375 - 16 - 8 = 351, so a link 60 wide
    // starts at 291.
    const double right = rowWidth - cell::kContentTrailing - contentLeft;
    setLeftToRightX(*editNotesButton, right - editNotesButton->frame().width());
  }
  // With neither icons nor buttons the row ends at the category, at 82, unless something below is
  // shown. An empty row therefore measures 82 + 8 = 90 once its notes text is cleared and its list
  // closed.
  double bottom = icons || buttons ? linkTop : cell::kCategoryBottom;
  if (cell::shown(notesButton))
    bottom = linkTop + cell::kNotesLinkHeight;
  if (notesLabel) {
    // Closed notes leave their text empty: it takes no line.
    const double width = cell::notesWidth(rowWidth);
    // notesHeight gives one line even for an empty text, so the empty case is decided here before
    // asking it.
    const double height = notesLabel->text().empty() ? 0 : cell::notesHeight(*notesLabel, width);
    const auto frame = notesLabel->frame();
    notesLabel->setFrame({frame.origin.x, bottom, width, height});
    bottom += height;
  }
  // The sync line is moved even while hidden, but it pushes the row's end down only when shown.
  // The Quorel list below follows the same rule.
  if (syncBtnView) {
    const auto sync = syncBtnView->frame();
    syncBtnView->setFrame({sync.origin.x, bottom + cell::kLineGap, sync.width(), sync.height()});
    if (cell::shown(syncBtnView))
      bottom = syncBtnView->frame().maxY();
  }
  if (quorelView && quorelViewHeightConstraint) {
    // The list starts at the texts' column and ends as far from the row's right edge, so it and
    // its centred title stand in the middle of the row.
    const auto quorel = quorelView->frame();
    const double left =
        dateLeadingConstraintForBP ? dateLeadingConstraintForBP->constant() : quorel.origin.x;
    const auto content = quorelView->superview();
    const double contentLeft = content ? leftToRightX(*content) : 0;
    // The same margin is taken on both sides: content at 8 and a leading constant of 8 make 16 per
    // side, so a 375-point row gives a list 343 wide.
    const double listWidth = std::max(0.0, rowWidth - 2 * (contentLeft + left));
    const double height = quorelViewHeightConstraint->constant();
    quorelView->setFrame({quorel.origin.x, bottom + cell::kLineGap, listWidth, height});
    setLeftToRightX(*quorelView, left);
    // The height is tested as well as the hidden flag because a withheld reading unhides the list
    // while keeping its height at 0; without the test such a row would gain the 4-point gap.
    if (cell::shown(quorelView) && height > 0)
      bottom = quorelView->frame().maxY();
  }
  // Has to stay last: mirroring depends on each part's final width, and the frames set above may
  // still carry an x from an earlier mirrored pass, which this call replaces.
  applyLayoutDirection();
  return bottom;
}

// The part's x as it would be in a left-to-right layout. A part that was never recorded falls back
// to its current frame, which equals that place only while the frame has not been mirrored, so
// parts laid out by frames are recorded in awakeFromNib.
double HistoryBPExtendedReadingTableViewCell::leftToRightX(const platform::ui::View& part) const {
  for (const auto& [placed, x] : leftToRightPlaces_)
    if (placed == &part)
      return x;
  return part.frame().minX();
}

// Updates the entry of a known part or appends one, so a part has at most one place. The list
// keeps plain pointers and does not own the views: a recorded part has to live as long as its
// entry.
void HistoryBPExtendedReadingTableViewCell::setLeftToRightX(platform::ui::View& part, double x) {
  for (auto& [placed, left] : leftToRightPlaces_)
    if (placed == &part) {
      left = x;
      return;
    }
  leftToRightPlaces_.emplace_back(&part, x);
}

// Computes each frame from the recorded left-to-right x and not from the current frame, so
// repeated passes give the same result instead of flipping back and forth. In a right-to-left
// layout a part 50 wide at 8 in a 300-wide container lands at 300 - 8 - 50 = 242.
void HistoryBPExtendedReadingTableViewCell::applyLayoutDirection() {
  for (const auto& [part, x] : leftToRightPlaces_) {
    const auto container = part->superview();
    if (!container)
      continue;
    auto frame = part->frame();
    // The diary buttons take the width their constraints give them in the diary's next pass.
    if (part == symptomsButton.get() && symptomsWidthConstraints)
      frame.size.width = symptomsWidthConstraints->constant();
    else if (part == consumedButton.get() && consumedWidthConstraints)
      frame.size.width = consumedWidthConstraints->constant();
    frame.origin.x = x;
    const auto placed = mirroredForLayoutDirection(frame, container->bounds().width());
    // A part already in place is left alone, so a pass that changes nothing sets no frame here.
    if (placed != part->frame())
      part->setFrame(placed);
  }
}

void HistoryBPExtendedReadingTableViewCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  // The content spans the row to its right margin, so that what is laid out up to there (the
  // edit link, the notes text) lies inside it and takes a finger on a wide row too.
  if (auto content = notesLabel ? notesLabel->superview() : nullptr) {
    // Uses the recorded place because the content itself may be mirrored. In a 375-point row with
    // the content at 8 its width becomes 375 - 8 - 16 = 351 in either direction; its x is kept
    // here and settled by applyLayoutDirection.
    const double left = leftToRightX(*content);
    content->setFrame(
        {content->frame().origin.x, content->frame().origin.y,
         std::max(0.0, bounds().width() - left - historybpextendedcell::kContentTrailing),
         bounds().height()});
  }
  // Runs after the content has its new width, because the places of its parts are mirrored within
  // that width.
  placeLines(bounds().width());
}

// The cheap checks come first: a reading without an ECG id, or a region without the feature, is
// answered without opening the database. The id alone is not enough, the record must be found too,
// and a database that cannot be opened is logged and counts as no ECG.
bool HistoryBPExtendedReadingTableViewCellViewModel::hasEKGReading(
    const std::optional<BloodPressure>& reading) const {
  if (!reading || !reading->ekgID() || reading->ekgID()->empty())
    return false;
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  const auto configuration = settings && settings->devicesConfiguration
                                 ? *settings->devicesConfiguration
                                 : RegionDevicesConfiguration(platform::Dictionary{});
  if (!configuration.isEKGFeatureAvailable())
    return false;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, historybpextendedcell::kCell,
                         "ECG lookup: " + database.error().description());
    return false;
  }
  return EKGRecord::find(*reading->ekgID(), **database).has_value();
}

// The strings are the names the nib connects to, so renaming one here means renaming it there as
// well. The action handlers ignore their sender and work on the cell's own stored state.
HistoryBPExtendedReadingTableViewCell::HistoryBPExtendedReadingTableViewCell() {
  declareOutlet("readingsNotDisplayedLabel", readingsNotDisplayedLabel);
  declareOutlet("timeLabel", timeLabel);
  declareOutlet("systolicDiastolicValueLabel", systolicDiastolicValueLabel);
  declareOutlet("pulseValueLabel", pulseValueLabel);
  declareOutlet("ihbErrorImageView", ihbErrorImageView);
  declareOutlet("movementErrorImageView", movementErrorImageView);
  declareOutlet("heartZoneErrorImageView", heartZoneErrorImageView);
  declareOutlet("afibDetectionImageView", afibDetectionImageView);
  declareOutlet("cuffWrapImageView", cuffWrapImageView);
  declareOutlet("manualReadingLabel", manualReadingLabel);
  declareOutlet("notesButton", notesButton);
  declareOutlet("editNotesButton", editNotesButton);
  declareOutlet("ekgReadingButton", ekgReadingButton);
  declareOutlet("quorelStackView", quorelStackView);
  declareOutlet("quorelArrowImageView", quorelArrowImageView);
  declareOutlet("quorelButton", quorelButton);
  declareOutlet("quorelView", quorelView);
  declareOutlet("quorelViewHeightConstraint", quorelViewHeightConstraint);
  declareOutlet("symptomsWidthConstraints", symptomsWidthConstraints);
  declareOutlet("consumedWidthConstraints", consumedWidthConstraints);
  declareOutlet("symptomsButton", symptomsButton);
  declareOutlet("consumedButton", consumedButton);
  declareOutlet("symptomsViewHeightConstraints", symptomsViewHeightConstraints);
  declareOutlet("dateLeadingConstraintForBP", dateLeadingConstraintForBP);
  declareOutlet("nocturnalReadingLabel", nocturnalReadingLabel);
  declareOutlet("afibModeLabel", afibModeLabel);
  declareOutlet("notesLabel", notesLabel);
  declareOutlet("ahaLabel", ahaLabel);
  declareOutlet("noReadingLabel", noReadingLabel);
  declareOutlet("modelIconButton", modelIconButton);
  declareOutlet("syncBtnLabel", syncBtnLabel);
  declareOutlet("syncBtnView", syncBtnView);
  declareAction("actionNotesEdit:", [this](platform::Object*) { actionNotesEdit(); });
  declareAction("actionNotesCollapse:", [this](platform::Object*) { actionNotesCollapse(); });
  declareAction("actionQuorelCollapse:", [this](platform::Object*) { actionQuorelCollapse(); });
  declareAction("symptomsButtonAction:", [this](platform::Object*) { symptomsButtonAction(); });
  declareAction("consumedButtonAction:", [this](platform::Object*) { consumedButtonAction(); });
  declareAction("ekgReadingButtonAction:", [this](platform::Object*) { ekgReadingButtonAction(); });
  declareAction("didPressNoteIcon:", [this](platform::Object*) { didPressNoteIcon(); });
}

// The reuse identifier serves as nib name and object name here and as the registered class name at
// the end of the file, so these uses have to agree. The result is null when the instantiated
// object is not this class.
std::shared_ptr<HistoryBPExtendedReadingTableViewCell>
HistoryBPExtendedReadingTableViewCell::create() {
  return std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(
      platform::ui::Storyboard::nibNamed(reuseIdentifier)
          ->instantiateNib(reuseIdentifier, nullptr));
}

// Collects the answers that do not depend on the single reading, so that one context can serve
// many rows. Without a view model severalDevices is false, and sync is offered only with the cloud
// feature on and a user who is not fully offline.
HistoryBPRowContext HistoryBPRowContext::current(const HistoryBloodPressureViewModel* viewModel) {
  HistoryBPRowContext context;
  context.is24Hour = UserProfileManager::is24HourTime();
  context.severalDevices = viewModel && viewModel->hasReadingsFromSeveralDevices();
  context.syncOffered =
      UserProfileManager::isCloudFeatureEnabled() && !UserProfileManager::isFullOfflineUser();
  return context;
}

// Both parts are needed: the series must be exactly "ppw" and the detection at least 1. The answer
// decides whether a reading can be withheld, which icons stay hidden on a shown one, and which
// text the AFib alert uses.
bool HistoryBPExtendedReadingTableViewCell::isPPWAfibReading(const BloodPressure& reading) {
  return reading.deviceSeries() == "ppw" && reading.atrialFibrillationDetection() >= 1;
}

// Only selected entries count, from both lists together: two selected normal symptoms and one
// selected manual one give 3. The button's title and its tap use this same count, so a title with
// the reading's own symptoms opens the reading's own diary.
int64_t HistoryBPExtendedReadingTableViewCell::selectedSymptomCount(const BloodPressure& reading) {
  return historybpextendedcell::selectedCount(reading.normalSymptoms()) +
         historybpextendedcell::selectedCount(reading.manualSymptoms());
}

int64_t HistoryBPExtendedReadingTableViewCell::selectedConsumedCount(const BloodPressure& reading) {
  return historybpextendedcell::selectedCount(reading.normalConsumed()) +
         historybpextendedcell::selectedCount(reading.manualConsumed());
}

// Runs once for the cell, not for each reading: the titles set here stay while the cell is reused,
// and the configure methods change only the visibility of these parts. A text that depends on the
// reading must not be set here alone.
void HistoryBPExtendedReadingTableViewCell::awakeFromNib() {
  SwipeTableViewCell::awakeFromNib();
  auto& hidden = requiredOutlet(readingsNotDisplayedLabel, historybpextendedcell::kCell,
                                "readingsNotDisplayedLabel");
  hidden.setFont(fontNamed("Lato-Regular", 12));
  hidden.setText("");
  requiredOutlet(ekgReadingButton, historybpextendedcell::kCell, "ekgReadingButton")
      .setTitle(localized("def_ekg"));
  requiredOutlet(quorelButton, historybpextendedcell::kCell, "quorelButton")
      .setTitle(localized("def_quorel"));
  requiredOutlet(nocturnalReadingLabel, historybpextendedcell::kCell, "nocturnalReadingLabel")
      .setText(capitalizedWords(localized("def_nocturnal_reading")));
  requiredOutlet(afibModeLabel, historybpextendedcell::kCell, "afibModeLabel")
      .setText(capitalizedWords(localized("def_afib_mode")));
  requiredOutlet(editNotesButton, historybpextendedcell::kCell, "editNotesButton")
      .setTitle(localized("edit_notes_events"));
  requiredOutlet(manualReadingLabel, historybpextendedcell::kCell, "manualReadingLabel")
      .setText(localized("def_manual"));
  requiredOutlet(modelIconButton, historybpextendedcell::kCell, "modelIconButton").setHidden(true);
  auto& sync = requiredOutlet(syncBtnView, historybpextendedcell::kCell, "syncBtnView");
  sync.setHidden(true);
  auto& syncLabel = requiredOutlet(syncBtnLabel, historybpextendedcell::kCell, "syncBtnLabel");
  syncLabel.setFont(fontNamed("Lato-Black", 14));
  syncLabel.setText(localized("sync_failed_alert_message"));
  // The parts the row lays out in frames, at their places in the nib's left-to-right drawing:
  // a right-to-left layout mirrors the whole row from them (the date follows its constraint).
  if (auto content = notesLabel ? notesLabel->superview() : nullptr) {
    setLeftToRightX(*content, content->frame().minX());
    for (const auto& part : content->subviews()) {
      if (part == timeLabel)
        continue;
      setLeftToRightX(*part, part->frame().minX());
      // These three containers have parts of their own that are placed by frames, so their
      // children are recorded too, each in its container's coordinates. packIconsLine later
      // replaces the places of the shown icons.
      if (part == syncBtnView || (ihbErrorImageView && part == ihbErrorImageView->superview()) ||
          (symptomsButton && part == symptomsButton->superview()))
        for (const auto& inner : part->subviews())
          setLeftToRightX(*inner, inner->frame().minX());
    }
  }
  // The sync tap is attached once, since hiding the view is enough to switch it off; the indicator
  // taps depend on the reading and are set on each configuration.
  setSingleTap(sync, true, *this, &HistoryBPExtendedReadingTableViewCell::syncButtonPressedAction);
}

// A reused cell still carries the recognizers of its earlier reading. This turns off all of them
// on the five icons, so a tap that is wanted has to be set afterwards, as configureWithheld does
// for the AFib icon.
void HistoryBPExtendedReadingTableViewCell::disableIconTaps() {
  for (auto* icon : {&ihbErrorImageView, &movementErrorImageView, &heartZoneErrorImageView,
                     &afibDetectionImageView, &cuffWrapImageView})
    for (const auto& recognizer :
         requiredOutlet(*icon, historybpextendedcell::kCell, "icon").gestureRecognizers())
      recognizer->setEnabled(false);
}

// The state of a row without a reading: every indicator and button is gone and two dashes stand
// for the values. It also closes both diary buttons, so a symptoms button wanted on such a row has
// to be configured after this call.
void HistoryBPExtendedReadingTableViewCell::configureEmpty() {
  const auto empty = HistoryBloodPressureViewModel::attributedValue(
      -1, historybpextendedcell::navy(), historybpextendedcell::valueFont());
  requiredOutlet(systolicDiastolicValueLabel, historybpextendedcell::kCell,
                 "systolicDiastolicValueLabel")
      .setAttributedText(empty);
  requiredOutlet(pulseValueLabel, historybpextendedcell::kCell, "pulseValueLabel")
      .setAttributedText(empty);
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           ihbErrorImageView, movementErrorImageView, heartZoneErrorImageView,
           afibDetectionImageView, cuffWrapImageView, notesButton, ekgReadingButton,
           manualReadingLabel, quorelStackView, quorelView, nocturnalReadingLabel, afibModeLabel,
           syncBtnView, modelIconButton})
    requiredOutlet(view, historybpextendedcell::kCell, "view").setHidden(true);
  disableIconTaps();
  requiredOutlet(timeLabel, historybpextendedcell::kCell, "timeLabel").setText("");
  requiredOutlet(ahaLabel, historybpextendedcell::kCell, "ahaLabel").setText("");
  requiredOutlet(readingsNotDisplayedLabel, historybpextendedcell::kCell,
                 "readingsNotDisplayedLabel")
      .setText("");
  requiredOutlet(quorelViewHeightConstraint, historybpextendedcell::kCell,
                 "quorelViewHeightConstraint")
      .setConstant(0);
  requiredOutlet(dateLeadingConstraintForBP, historybpextendedcell::kCell,
                 "dateLeadingConstraintForBP")
      .setConstant(8);
  requiredOutlet(consumedWidthConstraints, historybpextendedcell::kCell, "consumedWidthConstraints")
      .setConstant(0);
  requiredOutlet(symptomsWidthConstraints, historybpextendedcell::kCell, "symptomsWidthConstraints")
      .setConstant(0);
  requiredOutlet(symptomsViewHeightConstraints, historybpextendedcell::kCell,
                 "symptomsViewHeightConstraints")
      .setConstant(1);
  platform::graphics::AttributedString dashes(
      "--", platform::graphics::TextAttributes(historybpextendedcell::valueFont(),
                                               historybpextendedcell::navy()));
  auto& none = requiredOutlet(noReadingLabel, historybpextendedcell::kCell, "noReadingLabel");
  none.setHidden(false);
  none.setAttributedText(dashes);
}

void HistoryBPExtendedReadingTableViewCell::configureReading() {
  if (!bloodPressureReading) {
    configureEmpty();
    return;
  }
  const BloodPressure reading = *bloodPressureReading;
  // Values are withheld only when both hold: the reading is an AFib one of that series and the
  // region requires consent. The same reading in another region goes to configureShown.
  const bool withheld = isPPWAfibReading(reading) && regionRequiresPPWConsent();
  // Reading times are in milliseconds while the date takes seconds; the division drops the
  // fraction, so 5999 becomes 5.
  const int64_t seconds = reading.startDate() / 1000;
  configureSymptomsButton(platform::Date(static_cast<double>(seconds)));
  configureConsumedButton();

  // A change made after the last sync: synced at 100 and updated at 120 is out of step, equal
  // times are not. A negative sync time never counts, whatever the update time is.
  const bool outOfStep =
      reading.syncTimestamp() >= 0 && reading.syncTimestamp() < reading.updatedTimestamp();
  // A context given by the owner saves each row from asking the view model and the user profile
  // again; without one the row gathers its own.
  const HistoryBPRowContext context =
      rowContext ? *rowContext : HistoryBPRowContext::current(historyBloodPressureViewModel.get());
  const bool showSync = context.syncOffered && outOfStep;
  requiredOutlet(syncBtnView, historybpextendedcell::kCell, "syncBtnView").setHidden(!showSync);
  // Must follow the two diary button calls, which set the same constraint to 22 or 1 and would
  // otherwise undo the 32.
  if (showSync)
    symptomsViewHeightConstraints->setConstant(32);

  // The two lists are opposites: a withheld reading hides the first and shows the second. For a
  // shown reading this is only the starting state, as configureShown then decides on each icon and
  // mark, and applyExpansionState has the last word on the Quorel list.
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           systolicDiastolicValueLabel, pulseValueLabel, ihbErrorImageView, movementErrorImageView,
           heartZoneErrorImageView, cuffWrapImageView, manualReadingLabel, ekgReadingButton,
           quorelStackView, nocturnalReadingLabel, afibModeLabel, ahaLabel, noReadingLabel})
    requiredOutlet(view, historybpextendedcell::kCell, "view").setHidden(withheld);
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           afibDetectionImageView, quorelView, notesButton})
    requiredOutlet(view, historybpextendedcell::kCell, "view").setHidden(!withheld);

  const int offset = static_cast<int>(integerValue(reading.timeZone()));
  auto& time = requiredOutlet(timeLabel, historybpextendedcell::kCell, "timeLabel");
  // Without a view model the time stays empty. For a shown reading configureShown writes this text
  // again, possibly with a later moment.
  time.setText(historyBloodPressureViewModel
                   ? readingDateTimeText(offset, reading.startDate(), " ", context.is24Hour)
                   : std::string());
  if (withheld)
    configureWithheld(reading);
  else
    configureShown(reading, withheld);
}

// Replaces the values by a notice and leaves the AFib icon as the only indicator that answers a
// tap. The diary buttons configured before are not touched, so they stay available on a withheld
// row.
void HistoryBPExtendedReadingTableViewCell::configureWithheld(const BloodPressure& reading) {
  requiredOutlet(readingsNotDisplayedLabel, historybpextendedcell::kCell,
                 "readingsNotDisplayedLabel")
      .setText(localized("no_reading_display_afib"));
  configureDeviceIcon(reading);
  disableIconTaps();
  setSingleTap(*afibDetectionImageView, reading.atrialFibrillationDetection() >= 1, *this,
               &HistoryBPExtendedReadingTableViewCell::presentAfibDetectionAlert);
  // Nothing of a shown reading stays behind on a reused cell.
  notesButton->setSelected(!reading.notes().empty());
  requiredOutlet(quorelViewHeightConstraint, historybpextendedcell::kCell,
                 "quorelViewHeightConstraint")
      .setConstant(0);
}

// Relies on configureReading having run its outlet checks and visibility lists first: the time,
// value and several icon outlets are used here without a further check.
void HistoryBPExtendedReadingTableViewCell::configureShown(const BloodPressure& reading, bool) {
  requiredOutlet(readingsNotDisplayedLabel, historybpextendedcell::kCell,
                 "readingsNotDisplayedLabel")
      .setText("");
  auto& time = *timeLabel;
  time.setAttributedText(std::nullopt);
  // One classification colour covers systolic, slash and diastolic together, while the pulse keeps
  // the neutral colour.
  const auto color = reading.classificationColor(reading.systolic(), reading.diastolic());
  const auto font = historybpextendedcell::valueFont();
  platform::graphics::AttributedString values =
      HistoryBloodPressureViewModel::attributedValue(reading.systolic(), color, font);
  values.append("/", platform::graphics::TextAttributes(font, color));
  values.append(HistoryBloodPressureViewModel::attributedValue(reading.diastolic(), color, font));
  systolicDiastolicValueLabel->setAttributedText(values);
  pulseValueLabel->setAttributedText(HistoryBloodPressureViewModel::attributedValue(
      reading.pulse(), historybpextendedcell::navy(), font));

  const size_t subReadings = reading.quorel().size();
  auto& quorel = requiredOutlet(quorelView, historybpextendedcell::kCell, "quorelView");
  const int offset = static_cast<int>(integerValue(reading.timeZone()));
  // The row shows the reading's own start, unless it has Quorel sub-readings: then the start of
  // the last sub-reading takes its place.
  int64_t shownMoment = reading.startDate();
  if (subReadings < 1) {
    // applyExpansionState copies the list's own height when it opens a row, so a list left over
    // from an earlier reading must be brought to 0 here. For the same reason the list is
    // configured before the expansion state is applied.
    quorel.quorelViewHeightConstraint->setConstant(0);
  } else {
    quorel.isViewForHistory = true;
    quorel.configure(reading);
    quorel.applyHistoryLayout();
    shownMoment = BloodPressureDataManager::lastQuorelSubReadingStartDate(reading);
  }
  const std::optional<bool> is24Hour =
      rowContext ? rowContext->is24Hour : UserProfileManager::is24HourTime();
  time.setText(historyBloodPressureViewModel
                   ? readingDateTimeText(offset, shownMoment, " ", is24Hour)
                   : std::string());

  // True here only in a region that does not require consent. The values are then shown, but the
  // irregular heartbeat and movement icons stay hidden even if their flags are set; the heart zone
  // and cuff icons are not affected.
  const bool ppwAfib = isPPWAfibReading(reading);
  const bool irregular = showsIrregularHeartBeat(reading);
  const bool movement = reading.movementFlag() != 0;
  const bool heartZone = showsHeartZoneError(reading);
  const bool afib = reading.atrialFibrillationDetection() >= 1;
  // Both values must be 0 for the icon to show: 0 and 0 show it, while 1 and 0 or 0 and 1 do not.
  const bool cuff = reading.cuffWrapDetection() == 0 && reading.cuffFlag() == 0;
  requiredOutlet(ihbErrorImageView, historybpextendedcell::kCell, "ihbErrorImageView")
      .setHidden(ppwAfib || !irregular);
  requiredOutlet(movementErrorImageView, historybpextendedcell::kCell, "movementErrorImageView")
      .setHidden(ppwAfib || !movement);
  requiredOutlet(heartZoneErrorImageView, historybpextendedcell::kCell, "heartZoneErrorImageView")
      .setHidden(!heartZone);
  requiredOutlet(afibDetectionImageView, historybpextendedcell::kCell, "afibDetectionImageView")
      .setHidden(!afib);
  requiredOutlet(cuffWrapImageView, historybpextendedcell::kCell, "cuffWrapImageView")
      .setHidden(!cuff);
  auto& notes = requiredOutlet(notesButton, historybpextendedcell::kCell, "notesButton");
  notes.setHidden(false);
  // The selected state tells a reading with notes from one without; the button itself is shown in
  // both cases, as it also serves to add notes.
  notes.setSelected(!reading.notes().empty());
  requiredOutlet(manualReadingLabel, historybpextendedcell::kCell, "manualReadingLabel")
      .setHidden(!reading.isManual());

  using Cell = HistoryBPExtendedReadingTableViewCell;
  setSingleTap(*ihbErrorImageView, irregular, *this, &Cell::showIrregularHeartBeatAlertAction);
  setSingleTap(*movementErrorImageView, movement, *this, &Cell::showMovementErrorAlertAction);
  setSingleTap(*afibDetectionImageView, afib, *this, &Cell::presentAfibDetectionAlert);
  setSingleTap(*heartZoneErrorImageView, heartZone, *this, &Cell::showHeartZoneErrorAlertAction);
  setSingleTap(*cuffWrapImageView, cuff, *this, &Cell::presentCuffWrapAlert);

  // Asked on each configuration, but the database is opened only for a reading with an ECG id in a
  // region that has the feature.
  requiredOutlet(ekgReadingButton, historybpextendedcell::kCell, "ekgReadingButton")
      .setHidden(!viewModel.hasEKGReading(reading));
  requiredOutlet(quorelStackView, historybpextendedcell::kCell, "quorelStackView")
      .setHidden(subReadings < 1);
  const int64_t mode = reading.measurementMode();
  requiredOutlet(nocturnalReadingLabel, historybpextendedcell::kCell, "nocturnalReadingLabel")
      .setHidden(!(mode == 2 || mode == 3 || mode == 4));
  requiredOutlet(afibModeLabel, historybpextendedcell::kCell, "afibModeLabel")
      .setHidden(reading.atrialFibrillationMode() == 0);
  requiredOutlet(ahaLabel, historybpextendedcell::kCell, "ahaLabel")
      .setText(BloodPressureDataManager::shared().categoryText(reading));
  // The dashes of an empty row would survive on a reused cell, because the label was made visible
  // again by configureReading; emptying the text removes them.
  requiredOutlet(noReadingLabel, historybpextendedcell::kCell, "noReadingLabel").setText("");
  configureDeviceIcon(reading);
}

// Three conditions have to hold: a view model, readings from several devices and a local name for
// this one. A row context replaces only the second, so without a view model the icon stays hidden
// even if the context says several.
void HistoryBPExtendedReadingTableViewCell::configureDeviceIcon(const BloodPressure& reading) {
  const bool several = rowContext
                           ? rowContext->severalDevices
                           : historyBloodPressureViewModel &&
                                 historyBloodPressureViewModel->hasReadingsFromSeveralDevices();
  const bool show = historyBloodPressureViewModel && several && !reading.deviceLocalName().empty();
  requiredOutlet(modelIconButton, historybpextendedcell::kCell, "modelIconButton").setHidden(!show);
}

// The reading's own symptoms come first and the day's are looked up only when it has none: 2 of
// its own give "(2)" even if the day has 5. It works without a reading as well, and then goes
// straight to the day.
void HistoryBPExtendedReadingTableViewCell::configureSymptomsButton(platform::Date date) {
  auto& button = requiredOutlet(symptomsButton, historybpextendedcell::kCell, "symptomsButton");
  auto& width = requiredOutlet(symptomsWidthConstraints, historybpextendedcell::kCell,
                               "symptomsWidthConstraints");
  auto& height = requiredOutlet(symptomsViewHeightConstraints, historybpextendedcell::kCell,
                                "symptomsViewHeightConstraints");
  const int64_t count = bloodPressureReading ? selectedSymptomCount(*bloodPressureReading) : 0;
  auto show = [&](int64_t n) {
    button.setTitle(localized("symptoms_title") + " (" + std::to_string(n) + ")");
    width.setConstant(72);
    height.setConstant(22);
  };
  if (count >= 1) {
    show(count);
    return;
  }
  const auto& day = HistoryBPDaySymptoms::shared(daySymptoms, ownSymptoms_).day(date);
  if (day.record && day.count > 0) {
    show(day.count);
    return;
  }
  // A width of 0 is how the button disappears, and placeLines reads it so. configureConsumedButton
  // must run after this, as it raises the height again when it has something to show.
  width.setConstant(0);
  height.setConstant(1);
}

void HistoryBPExtendedReadingTableViewCell::configureConsumedButton() {
  const int64_t count = bloodPressureReading ? selectedConsumedCount(*bloodPressureReading) : 0;
  auto& width = requiredOutlet(consumedWidthConstraints, historybpextendedcell::kCell,
                               "consumedWidthConstraints");
  // Leaves the shared height as configureSymptomsButton set it, since the symptoms button may
  // still need it; only the consumed button's own width is closed.
  if (count < 1) {
    width.setConstant(0);
    return;
  }
  requiredOutlet(consumedButton, historybpextendedcell::kCell, "consumedButton")
      .setTitle(localized("medication_consumed_label") + " (" + std::to_string(count) + ")");
  width.setConstant(76);
  requiredOutlet(symptomsViewHeightConstraints, historybpextendedcell::kCell,
                 "symptomsViewHeightConstraints")
      .setConstant(22);
}

// Has to follow configureReading, since it reads the reading's notes and the Quorel list's
// configured height and overrides the visibility set there. The row's height depends on its
// result, so it comes before measuring.
void HistoryBPExtendedReadingTableViewCell::applyExpansionState(
    const platform::ui::IndexPath& indexPath,
    const std::optional<platform::ui::IndexPath>& expandedIndexPath,
    const std::vector<platform::ui::IndexPath>& expandedNotesIndexPaths) {
  viewModel.modelExpandedTag = expandedIndexPath;
  // The tap handlers use this path and not the button tags; until it is set, the Quorel toggle
  // does nothing.
  rowIndexPath_ = indexPath;
  auto& button = requiredOutlet(quorelButton, historybpextendedcell::kCell, "quorelButton");
  button.setTag(indexPath.section * 100 + indexPath.row);
  auto& quorel = requiredOutlet(quorelView, historybpextendedcell::kCell, "quorelView");
  auto& height = requiredOutlet(quorelViewHeightConstraint, historybpextendedcell::kCell,
                                "quorelViewHeightConstraint");
  // An empty expanded path equals no row, so with nothing expanded each row takes the closed
  // branch.
  if (expandedIndexPath == indexPath) {
    quorel.setHidden(false);
    height.setConstant(quorel.quorelViewHeightConstraint->constant());
  } else {
    quorel.setHidden(true);
    height.setConstant(0);
  }
  requiredOutlet(notesButton, historybpextendedcell::kCell, "notesButton").setTag(indexPath.row);
  requiredOutlet(editNotesButton, historybpextendedcell::kCell, "editNotesButton").setHidden(true);
  auto& label = requiredOutlet(notesLabel, historybpextendedcell::kCell, "notesLabel");
  const bool open = std::find(expandedNotesIndexPaths.begin(), expandedNotesIndexPaths.end(),
                              indexPath) != expandedNotesIndexPaths.end();
  // Empty notes win over an open state, so a row whose notes were deleted while open offers to add
  // notes again. A row without a reading falls to the last case, where its title does not matter
  // because configureEmpty hid the button.
  if (bloodPressureReading && bloodPressureReading->notes().empty()) {
    label.setText("");
    notesButton->setTitle(localized("add_notes_events"));
  } else if (bloodPressureReading && open) {
    label.setText(bloodPressureReading->notes());
    editNotesButton->setHidden(false);
    notesButton->setTitle(localized("bp_history_item_hide_note_text"));
  } else {
    label.setText("");
    notesButton->setTitle(localized("bp_history_item_view_note_text"));
  }
  // The row path is captured by value, and the expansion tag it is compared with was already
  // stored at the top of this method.
  platform::ui::View::animate(0.2, [this, indexPath] { updateQuorelArrow(indexPath); });
}

void HistoryBPExtendedReadingTableViewCell::updateQuorelArrow(
    const platform::ui::IndexPath& indexPath) {
  // Sets an absolute rotation or the identity, so calling it again for the same state does not
  // turn the arrow further.
  requiredOutlet(quorelArrowImageView, historybpextendedcell::kCell, "quorelArrowImageView")
      .setTransform(viewModel.modelExpandedTag == indexPath
                        ? platform::graphics::AffineTransform::rotation(quorelArrowAngle)
                        : platform::graphics::AffineTransform::identity());
}

// Reports the wanted state, not the present one: for an open row the callback gets an empty path,
// for a closed row its own path. The list itself is opened or closed only when applyExpansionState
// runs again.
void HistoryBPExtendedReadingTableViewCell::actionQuorelCollapse() {
  if (!rowIndexPath_)
    return;
  std::optional<platform::ui::IndexPath> expanded;
  if (viewModel.modelExpandedTag == rowIndexPath_) {
    analyticsEvents().trackAction("QUOREL_COLLAPSE_ACTION", historybpextendedcell::kScreen);
  } else {
    analyticsEvents().trackAction("QUOREL_EXPAND_ACTION", historybpextendedcell::kScreen);
    expanded = rowIndexPath_;
  }
  viewModel.modelExpandedTag = expanded;
  if (collapseClickActionBlock)
    collapseClickActionBlock(expanded);
}

// With empty notes the tap first hands the reading to the notes callback, and the collapse
// callback still follows with the row's path. The open or closed state is not kept here; it comes
// back through applyExpansionState.
void HistoryBPExtendedReadingTableViewCell::actionNotesCollapse() {
  if (bloodPressureReading && bloodPressureReading->notes().empty() && didPressNotesIcon)
    didPressNotesIcon(*bloodPressureReading);
  if (collapseNotesClickActionBlock && rowIndexPath_)
    collapseNotesClickActionBlock(*rowIndexPath_);
}

void HistoryBPExtendedReadingTableViewCell::actionNotesEdit() {
  if (bloodPressureReading && didPressNotesIcon)
    didPressNotesIcon(*bloodPressureReading);
}

// Follows the same choice as configureSymptomsButton, so the tap opens what the title counted: the
// reading's own symptoms if it has any, otherwise those of the day. With neither a reading nor a
// diary entry the tap is tracked but nothing opens.
void HistoryBPExtendedReadingTableViewCell::symptomsButtonAction() {
  analyticsEvents().trackAction("HISTORY_BP_SYMPTOMS_ACTION", historybpextendedcell::kScreen);
  if (bloodPressureReading && selectedSymptomCount(*bloodPressureReading) >= 1) {
    showDiary(MyDiaryOptionType::symptoms, *bloodPressureReading);
    return;
  }
  // Without symptoms of its own the reading's day shows; a diary row shows its day.
  std::optional<int64_t> milliseconds;
  if (bloodPressureReading)
    milliseconds = bloodPressureReading->startDate();
  else if (symptomReading)
    milliseconds = symptomReading->createdDate();
  if (!milliseconds)
    return;
  auto diary = BPSymptomsView::create();
  diary->diaryOptionType = MyDiaryOptionType::symptoms;
  // The same cut to whole seconds as in configureReading, so the button and the diary ask for the
  // same moment.
  diary->showSymptoms(platform::Date(static_cast<double>(*milliseconds / 1000)));
  SwiftCustomMessage::show(diary);
}

// There is no fallback to the day here, as the button is given a width only when the reading has
// consumed entries of its own.
void HistoryBPExtendedReadingTableViewCell::consumedButtonAction() {
  analyticsEvents().trackAction("HISTORY_BP_TAGS_ACTION", historybpextendedcell::kScreen);
  if (bloodPressureReading)
    showDiary(MyDiaryOptionType::consumed, *bloodPressureReading);
}

// The option type is set before the reading is shown, as in the day's diary above. The count
// passed along is the symptom count for either option type, not the number of consumed entries.
void HistoryBPExtendedReadingTableViewCell::showDiary(MyDiaryOptionType optionType,
                                                      const BloodPressure& reading) {
  auto diary = BPSymptomsView::create();
  diary->diaryOptionType = optionType;
  diary->show(reading);
  diary->bpReadingSymptomsCount = selectedSymptomCount(reading);
  diary->bpReading = reading;
  SwiftCustomMessage::show(diary);
}

// The callback receives no reading, so an owner that needs one has to capture it and set the
// callback anew when the cell is reused for another row.
void HistoryBPExtendedReadingTableViewCell::ekgReadingButtonAction() {
  analyticsEvents().trackAction("HISTORY_BP_EKG_READING_ACTION", historybpextendedcell::kScreen);
  if (didPressEKGReading)
    didPressEKGReading();
}

// This handles the device icon, not the notes. The tap is tracked first; the reading is passed on
// only while configureDeviceIcon has left the icon visible.
void HistoryBPExtendedReadingTableViewCell::didPressNoteIcon() {
  analyticsEvents().trackAction("HISTORY_BP_DEVICE_ICON_TAP_ACTION",
                                historybpextendedcell::kScreen);
  if (requiredOutlet(modelIconButton, historybpextendedcell::kCell, "modelIconButton").isHidden() ||
      !bloodPressureReading || !deviceModelPressIcon)
    return;
  deviceModelPressIcon(*bloodPressureReading);
}

void HistoryBPExtendedReadingTableViewCell::syncButtonPressedAction() {
  if (syncButtonPressed)
    syncButtonPressed();
}

void HistoryBPExtendedReadingTableViewCell::showIrregularHeartBeatAlertAction() {
  presentIrregularHeartBeatAlert();
}

void HistoryBPExtendedReadingTableViewCell::showMovementErrorAlertAction() {
  presentMovementErrorAlert();
}

void HistoryBPExtendedReadingTableViewCell::showHeartZoneErrorAlertAction() {
  presentHeartZoneErrorAlert();
}

// The reading is looked at when the tap happens, so the text fits the row's present reading.
// Readings that pass isPPWAfibReading get their own title and a message joined from two texts; all
// others get the general one. It serves withheld and shown rows alike.
void HistoryBPExtendedReadingTableViewCell::presentAfibDetectionAlert() {
  std::string title = localized("bp_afib_Indicator");
  std::string message = localized("bp_afib_indicator_message");
  if (bloodPressureReading && isPPWAfibReading(*bloodPressureReading)) {
    title = localized("bp_afib_Indicator_ppw");
    message = localized("bp_dashboard_afib_detected_dialog_message") + " " +
              localized("bp_dashboard_afib_detected_dialog_second_message");
  }
  presentIndicatorInfo(
      title, message,
      AppIconsManager::shared().image("AfibDetectionLarge", RegionImageFolder::history));
}

void HistoryBPExtendedReadingTableViewCell::presentCuffWrapAlert() {
  presentIndicatorInfo(
      localized("bp_cuff_indicator"), localized("bp_cuff_indicator_message"),
      AppIconsManager::shared().image("CuffWrapLarge", RegionImageFolder::history));
}

// Has to run before the nib is instantiated, so that the class names in it lead to these types.
// QuorelView is registered along with the cell because the cell's nib contains one.
void registerHistoryBPExtendedCellClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistoryBPExtendedReadingTableViewCell>(
      HistoryBPExtendedReadingTableViewCell::reuseIdentifier);
  registry.registerClass<QuorelView>("QuorelView");
}

}  // namespace vantaline

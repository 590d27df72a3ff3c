/*
 * Runs one history table row that shows an ECG recording and, where viewType asks for it, the
 * blood pressure reading tied to it. configure turns a record into a view model, fills the labels
 * from it and has the strip drawn; the button actions later read that same view model and pass the
 * work to a weakly held delegate, to handlers or to the database. Much of the geometry is set by
 * hand: layoutSubviews lets the base class place the views, then moves titles, values, units,
 * buttons and the scale label to suit the measured texts and the reading direction. So viewType
 * has to be set before configure runs, and a change of text has to be followed by a new layout
 * pass. The list of accessibility elements is rebuilt whenever texts, visibility or frames change.
 */
#include "vitals/bloodpressure/history/HistoryEKGAndBPCell.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "RitmovaKitLite.h"

#include "base/AnalyticsEvents.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NaturalAlignment.h"
#include "platform/ui/Storyboard.h"
#include "ui/AccessibilityElements.h"
#include "ui/ColorHelpers.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/ThemedViewSupport.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/history/HistoryEKGServices.h"
#include "vitals/bloodpressure/history/HistoryEkgBPTableViewCell.h"

namespace vantaline {

namespace {

constexpr const char* kCell = "HistoryEKGAndBPCell";
constexpr const char* kBorderColor = "#B2BECB";
// The order is shared: setTagTitles pairs these keys by index with the symptom, activity, diet and
// other buttons, and configure counts the category values by the same index. A key moved here
// would put a count under the wrong title.
constexpr const char* kTagKeys[] = {"symptoms_title", "def_activities", "def_diets", "def_others"};

// Gives a reference to an outlet's view and hands requiredOutlet the cell's and the outlet's names
// along with the pointer. Several methods call it once for an outlet and then use the member
// pointer directly.
template <class T>
T& need(const std::shared_ptr<T>& outlet, const char* name) {
  return requiredOutlet(outlet, kCell, name);
}

// The trace is drawn on paper at 25 mm/s, its millivolt 10 mm (60 points) high at a vertical
// scale of 100. The strip is a preview: it keeps the paper speed and lowers the vertical scale
// where a swing of kStripMillivolts either side of the baseline would run past its edges.
constexpr double kPointsPerMillivolt = 60;
constexpr double kStripMillivolts = 1.5;
// Height of the button row that layOutTraceSlot reserves between the strip and the tags on an
// ECG-only card, with kSpacing above and below it.
constexpr double kButtonsHeight = 24;
constexpr double kSpacing = 4;

// The whole swing is 2 * 1.5 mV * 60 = 180 points at scale 100, so a strip 90 points high gets 100
// * 90 / 180 = 50. Rounding down keeps the swing within the edges. From 180 points up the result
// stays at 100, and a strip of almost no height still gets 1 rather than 0.
int64_t stripVerticalScale(double stripHeight) {
  const double fitting = 100 * stripHeight / (2 * kStripMillivolts * kPointsPerMillivolt);
  return std::clamp<int64_t>(static_cast<int64_t>(std::floor(fitting)), 1, 100);
}

}  // namespace

// Ties the names used in the nib to the members, so a renamed outlet or action has to be changed
// in both places. The view model starts as a default-built one, which means the pointer isn't null
// before the first configure.
HistoryEKGAndBPCell::HistoryEKGAndBPCell()
    : viewModel(std::make_shared<HistoryEKGAndBPCellViewModel>()) {
  declareOutlet("parentsOfRootContainer", parentsOfRootContainer);
  declareOutlet("rootContainer", rootContainer);
  declareOutlet("borderView", borderView);
  declareOutlet("systolicBack", systolicBack);
  declareOutlet("diastolicBack", diastolicBack);
  declareOutlet("symptomsStackView", symptomsStackView);
  declareOutlet("dateLabel", dateLabel);
  declareOutlet("userTypeLabel", userTypeLabel);
  declareOutlet("favoriteButton", favoriteButton);
  declareOutlet("ekgReadingTypeTitleLabel", ekgReadingTypeTitleLabel);
  declareOutlet("ekgTypeLabel", ekgTypeLabel);
  declareOutlet("pulseValueLabel", pulseValueLabel);
  declareOutlet("bpmPulseUnitLabel", bpmPulseUnitLabel);
  declareOutlet("ekgGraphView", ekgGraphView);
  declareOutlet("ekgGraphDetailsButton", ekgGraphDetailsButton);
  declareOutlet("emailButton", emailButton);
  declareOutlet("recordingButton", recordingButton);
  declareOutlet("recordingButtonWidth", recordingButtonWidth);
  declareOutlet("recordingActivityIndicator", recordingActivityIndicator);
  declareOutlet("analysisReportButton", analysisReportButton);
  declareOutlet("analysisReportViewHeight", analysisReportViewHeight);
  declareOutlet("noDataTextLabel", noDataTextLabel);
  declareOutlet("bpTypeTitleLabel", bpTypeTitleLabel);
  declareOutlet("bloodPressureTypeLabel", bloodPressureTypeLabel);
  declareOutlet("bpValuesStackView", bpValuesStackView);
  declareOutlet("bpValuesStackViewHeight", bpValuesStackViewHeight);
  declareOutlet("bpValuesSeparator1", bpValuesSeparator1);
  declareOutlet("bpValuesSeparator2", bpValuesSeparator2);
  declareOutlet("systolicValueTitleLabel", systolicValueTitleLabel);
  declareOutlet("systolicValueLabel", systolicValueLabel);
  declareOutlet("systolicUnitLabel", systolicUnitLabel);
  declareOutlet("systolicNoValueLabel", systolicNoValueLabel);
  declareOutlet("diastolicValueTitleLabel", diastolicValueTitleLabel);
  declareOutlet("diastolicValueLabel", diastolicValueLabel);
  declareOutlet("diastolicUnitLabel", diastolicUnitLabel);
  declareOutlet("diastolicNoValueLabel", diastolicNoValueLabel);
  declareOutlet("modelIconButton", modelIconButton);
  declareOutlet("symptomButton", symptomButton);
  declareOutlet("activityButton", activityButton);
  declareOutlet("dietButton", dietButton);
  declareOutlet("otherButton", otherButton);
  declareOutlet("noteButton", noteButton);
  const std::vector<std::pair<const char*, void (HistoryEKGAndBPCell::*)()>> actions = {
      {"symptomAction:", &HistoryEKGAndBPCell::symptomAction},
      {"activityAction:", &HistoryEKGAndBPCell::activityAction},
      {"dietAction:", &HistoryEKGAndBPCell::dietAction},
      {"otherAction:", &HistoryEKGAndBPCell::otherAction},
      {"actionToggleFavourite:", &HistoryEKGAndBPCell::actionToggleFavourite},
      {"actionPlayVoiceNote:", &HistoryEKGAndBPCell::actionPlayVoiceNote},
      {"graphButtonAction:", &HistoryEKGAndBPCell::graphButtonAction},
      {"noteButtonAction:", &HistoryEKGAndBPCell::noteButtonAction},
      {"analysisReportDetailButtonAction:", &HistoryEKGAndBPCell::analysisReportDetailButtonAction},
      {"emailButtonAction:", &HistoryEKGAndBPCell::emailButtonAction},
      {"didPressDeviceModelIcon:", &HistoryEKGAndBPCell::didPressDeviceModelIcon}};
  // The name bound by the loop is copied into a capture of its own, since a structured binding
  // can't be captured plainly in C++17. The closure holds a bare this, so it may run only while
  // the cell lives; the sender is ignored.
  for (const auto& [name, action] : actions)
    declareAction(name, [this, action = action](platform::Object*) { (this->*action)(); });
}

std::shared_ptr<HistoryEKGAndBPCell> HistoryEKGAndBPCell::create() {
  // The identifier serves as both the nib's name and the name of the object in it. The cast yields
  // null if the object built from the nib isn't this class.
  return std::dynamic_pointer_cast<HistoryEKGAndBPCell>(
      platform::ui::Storyboard::nibNamed(reuseIdentifier)
          ->instantiateNib(reuseIdentifier, nullptr));
}

void HistoryEKGAndBPCell::awakeFromNib() {
  SwipeTableViewCell::awakeFromNib();
  // The card's nib is drawn left to right: in Arabic it reads from the right.
  if (borderView)
    mirrorSubviewsForLayoutDirection(*borderView);
  // The scale label isn't in the nib. It is made once, and put beside the strip rather than inside
  // it, so that its frame shares coordinates with the strip and the buttons and it isn't found
  // among the strip's own subviews. It stays hidden until showTraceScale finds a drawn trace.
  if (ekgGraphView && ekgGraphView->superview() && !traceScaleLabel) {
    traceScaleLabel = std::make_shared<platform::ui::Label>();
    traceScaleLabel->setFont(appFont(FontStyle::regular, 11));
    traceScaleLabel->setTextColor(colorFromHexString("#53627C", 1));
    traceScaleLabel->adjustsFontSizeToFitWidth = true;
    traceScaleLabel->minimumScaleFactor = 0.7;
    traceScaleLabel->setHidden(true);
    ekgGraphView->superview()->addSubview(traceScaleLabel);
  }
  updateAccessibilityElements();
}

// The base class has to go first, because the steps after it correct the frames it leaves.
// Accessibility comes last since its filter looks at sizes, and a label may have been collapsed or
// widened just before.
void HistoryEKGAndBPCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  placeSizeHeldParts();
  shareTagFontSize();
  updateAccessibilityElements();
}

namespace {

constexpr double kValueUnitGap = 4;

// Where a label's text starts and how wide it is, within the label's frame.
std::pair<double, double> textSpan(const platform::ui::Label& label) {
  // The text is taken as no wider than the box, so a text that overflows spans the box exactly.
  // With a box from 100 to 160 and a text 40 wide, the span starts at 120 when aligned right, at
  // 110 when centred and at 100 otherwise.
  const auto box = label.frame();
  const double text = std::min(label.intrinsicContentSize().width, box.width());
  switch (platform::ui::resolvedTextAlignment(label.textAlignment(), label)) {
    case platform::graphics::TextAlignment::right:
      return {box.maxX() - text, text};
    case platform::graphics::TextAlignment::center:
      return {box.midX() - text / 2, text};
    default:
      return {box.minX(), text};
  }
}

// Writes the frame only when x differs, so a repeated layout pass leaves a view that already
// stands in place untouched.
void moveTo(platform::ui::View& view, double x) {
  auto frame = view.frame();
  if (x != frame.minX())
    view.setFrame({x, frame.minY(), frame.width(), frame.height()});
}

// Frames can be compared only within one parent's coordinates, so the placing helpers do nothing
// when this is false. Two views that both have no parent count as equal here.
bool sameParent(const platform::ui::View* a, const platform::ui::View* b) {
  return a && b && a->superview() == b->superview();
}

// The unit stands a small gap past the end of its value's text (on the reading side, the left in
// Arabic), not at the far side of a value label sized for the widest value.
void placeUnitAfterValue(const platform::ui::Label* value, platform::ui::View* unit) {
  if (!sameParent(value, unit))
    return;
  // For example, a left-aligned value at x 20 with a text 30 wide ends at 50, and its unit goes to
  // 54. In Arabic a text starting at 70 puts a unit 25 wide at 70 - 4 - 25 = 41.
  const auto [start, width] = textSpan(*value);
  moveTo(*unit, themedviews::appearanceIsRightToLeft()
                    ? start - kValueUnitGap - unit->frame().width()
                    : start + width + kValueUnitGap);
}

// The value, as wide as its text, stands a small gap before the start of its unit's text, which
// keeps its place.
void placeValueBeforeUnit(platform::ui::Label* value, const platform::ui::Label* unit) {
  if (!sameParent(value, unit))
    return;
  // The unit is the fixed point, so its frame must be final before this runs. A unit text starting
  // at 200 and a value text 22 wide give x = 200 - 4 - 22 = 174.
  const auto [unitStart, unitWidth] = textSpan(*unit);
  auto frame = value->frame();
  const double width = value->intrinsicContentSize().width;
  const double x = themedviews::appearanceIsRightToLeft() ? unitStart + unitWidth + kValueUnitGap
                                                          : unitStart - kValueUnitGap - width;
  // The label takes exactly its text's width, so its left and right edges are those of the text;
  // placeResultAfterItsTitle relies on that when it measures up to the pulse.
  if (x != frame.minX() || width != frame.width())
    value->setFrame({x, frame.minY(), width, frame.height()});
}

}  // namespace

// The pulse is handled the other way round from the two pressures: its unit stands by the card's
// edge and the value moves up to it, while the pressure units move to their values.
void HistoryEKGAndBPCell::placeUnitsAfterValues() {
  placeValueBeforeUnit(pulseValueLabel.get(), bpmPulseUnitLabel.get());
  placeUnitAfterValue(systolicValueLabel.get(), systolicUnitLabel.get());
  placeUnitAfterValue(diastolicValueLabel.get(), diastolicUnitLabel.get());
}

void HistoryEKGAndBPCell::fitTitlesToTheirTexts() {
  if (!ekgReadingTypeTitleLabel || !ekgTypeLabel || !bpmPulseUnitLabel)
    return;
  // A translation may be longer than the English the card was drawn for: the title grows along
  // the row, the unit grows away from the card's edge, and neither is set smaller than the card's
  // other texts.
  const bool rightToLeft = themedviews::appearanceIsRightToLeft();
  // The title is only ever widened here, and a text that fits leaves the frame as it is. Left to
  // right, a title at x 12 and 30 wide with a text of 48 keeps its start and now ends at 60
  // instead of 42.
  auto& title = *ekgReadingTypeTitleLabel;
  auto titleFrame = title.frame();
  if (const double text = title.intrinsicContentSize().width; text > titleFrame.width()) {
    // In Arabic the right edge is where the title starts, so x moves left to hold it. This has to
    // come before the width is changed, because maxX is worked out from x and width.
    if (rightToLeft)
      titleFrame.origin.x = titleFrame.maxX() - text;
    titleFrame.size.width = text;
    title.setFrame(titleFrame);
  }
  auto& unit = *bpmPulseUnitLabel;
  auto unitFrame = unit.frame();
  if (const double text = unit.intrinsicContentSize().width; text > unitFrame.width()) {
    // The mirror case of the title: left to right the unit's right edge is held. A unit from 270
    // to 300 with a text of 42 becomes 258 to 300, and the pulse value is later placed before that
    // new start.
    if (!rightToLeft)
      unitFrame.origin.x = unitFrame.maxX() - text;
    unitFrame.size.width = text;
    unit.setFrame(unitFrame);
  }
}

// Needs the title and the pulse in their final places, since it measures from one to the other.
// The hidden state of the blood pressure labels decides whether the category takes part.
void HistoryEKGAndBPCell::placeResultAfterItsTitle() {
  if (!ekgReadingTypeTitleLabel || !ekgTypeLabel ||
      !sameParent(ekgTypeLabel.get(), pulseValueLabel.get()))
    return;
  // The result starts a gap after its title and ends where the card drew it, or further, as far
  // as its text needs, up to a gap before the pulse. Where the card shows the blood pressure
  // part, the two results read as one column: both start after the wider of their titles, as
  // far as the ECG's result still fits before the pulse there.
  constexpr double kGap = 8;
  const bool rightToLeft = themedviews::appearanceIsRightToLeft();
  const auto title = ekgReadingTypeTitleLabel->frame();
  const auto pulse = pulseValueLabel->frame();
  auto& result = *ekgTypeLabel;
  const auto frame = result.frame();
  const double text = result.intrinsicContentSize().width;
  const double own = rightToLeft ? title.minX() - kGap : title.maxX() + kGap;
  double start = own;
  platform::ui::Label* category = nullptr;
  double categoryStart = 0;
  if (bloodPressureTypeLabel && bpTypeTitleLabel && !bloodPressureTypeLabel->isHidden() &&
      !bpTypeTitleLabel->isHidden() && bloodPressureTypeLabel->superview() && result.superview()) {
    // The blood pressure title may sit in a different container, so its frame is brought into the
    // result's coordinates before the two starts are compared.
    const auto bpTitle = bpTypeTitleLabel->superview()->convertRectTo(bpTypeTitleLabel->frame(),
                                                                      result.superview().get());
    // The title's label may be wider than its words, so the gap is counted from the end of the
    // text and not from the label's edge.
    const double bpTitleText =
        std::min(bpTypeTitleLabel->intrinsicContentSize().width, bpTypeTitleLabel->frame().width());
    const double bpOwn =
        rightToLeft ? bpTitle.maxX() - bpTitleText - kGap : bpTitle.minX() + bpTitleText + kGap;
    // Takes whichever start lies further along the reading direction, which is the smaller x in
    // Arabic. With an ECG title ending at 50 and a pressure title at 12 with 90 of text, the
    // starts are 58 and 110, and the column is 110.
    const double column = rightToLeft ? std::min(own, bpOwn) : std::max(own, bpOwn);
    // Continuing that example with the pulse at 200, the limit is 192: a result 60 wide ends at
    // 170 and keeps the column. One 90 wide would end at 200, so it falls back to 58 while the
    // category stays at 110.
    const bool fits =
        rightToLeft ? column - text >= pulse.maxX() + kGap : column + text <= pulse.minX() - kGap;
    if (fits)
      start = column;
    category = bloodPressureTypeLabel.get();
    // This is still in the coordinates of the result's parent, and is converted below before the
    // category's frame is set.
    categoryStart = fits ? column : bpOwn;
  }
  platform::ui::Rect placed = frame;
  if (rightToLeft) {
    // In Arabic the text runs leftwards, so end is the left edge here and becomes the frame's x.
    // The smaller of the drawn edge and the needed one wins.
    const double end = std::min(frame.minX(), std::max(start - text, pulse.maxX() + kGap));
    placed = {end, frame.minY(), std::max(0.0, start - end), frame.height()};
  } else {
    // With a start of 110, a text of 60, a drawn edge at 150 and the pulse at 200, the end is
    // max(150, min(170, 192)) = 170. A text of 30 would need only 140, so the drawn edge at 150
    // stays. The width is floored at zero in case the start lies past the end.
    const double end = std::max(frame.maxX(), std::min(start + text, pulse.minX() - kGap));
    placed = {start, frame.minY(), std::max(0.0, end - start), frame.height()};
  }
  if (placed != frame)
    result.setFrame(placed);
  if (!category)
    return;
  // The category keeps its far edge and starts at the column (a gap after its title where the
  // column cannot be kept).
  const auto columnInCategory =
      result.superview()->convertPointTo({categoryStart, 0}, category->superview().get()).x;
  // Only one edge moves. Left to right, a category from 90 to 240 with its column at 110 becomes
  // 130 wide and still ends at 240; a column beyond the far edge gives zero width and not a
  // negative one.
  auto box = category->frame();
  const platform::ui::Rect moved =
      rightToLeft ? platform::ui::Rect{box.minX(), box.minY(),
                                       std::max(0.0, columnInCategory - box.minX()), box.height()}
                  : platform::ui::Rect{columnInCategory, box.minY(),
                                       std::max(0.0, box.maxX() - columnInCategory), box.height()};
  if (moved != box)
    category->setFrame(moved);
}

// The order matters. The pulse value is set against its unit, so the unit must have grown first;
// the result is then fitted between its title and the pulse, so both must already be in place.
void HistoryEKGAndBPCell::placeSizeHeldParts() {
  fitTitlesToTheirTexts();
  placeUnitsAfterValues();
  placeResultAfterItsTitle();
  // The value block and the report link keep their nib size through constraints, which leave
  // their side placement to the card as it widens: the block spans the card between its
  // separators, the link stands on the leading side, the right one in Arabic.
  if (bpValuesStackView && bpValuesSeparator1) {
    auto frame = bpValuesStackView->frame();
    const auto line = bpValuesSeparator1->frame();
    if (frame.minX() != line.minX() || frame.width() != line.width())
      bpValuesStackView->setFrame({line.minX(), frame.minY(), line.width(), frame.height()});
  }
  if (analysisReportButton && analysisReportButton->superview()) {
    constexpr double kInnerMargin = 12;
    const double width = analysisReportButton->superview()->bounds().size.width;
    auto frame = analysisReportButton->frame();
    // The place is given as if read left to right, and the helper turns it over within the
    // parent's width for Arabic. Hence the width comes from the parent's bounds and not from the
    // link.
    const auto placed = mirroredForLayoutDirection(
        {kInnerMargin, frame.minY(), frame.width(), frame.height()}, width);
    if (placed.minX() != frame.minX())
      analysisReportButton->setFrame(placed);
  }
  // Comes after the link was moved, because the room for the scale label begins where the link's
  // title ends.
  placeTraceScaleLabel();
}

namespace {

// The kit's trace view the strip draws with: the last view of the ECG view inside it.
const ritmova::KVQEcgFileView* drawnTrace(const platform::ui::View& strip) {
  // Goes from the last subview to the first and searches inside each before moving to the one
  // ahead of it, so with several trace views the one added last is found. An empty strip gives
  // null.
  for (auto view = strip.subviews().rbegin(); view != strip.subviews().rend(); ++view) {
    if (const auto* trace = dynamic_cast<const ritmova::KVQEcgFileView*>(view->get()))
      return trace;
    if (const auto* trace = drawnTrace(**view))
      return trace;
  }
  return nullptr;
}

}  // namespace

// Has to be called again after the strip is drawn or hidden, as nothing here watches it. configure
// does so on both of its paths.
void HistoryEKGAndBPCell::showTraceScale() {
  if (!traceScaleLabel)
    return;
  // The strip may be drawn lower than asked where it is too low for the trace's swings: the label
  // names the scales its trace view was drawn at.
  const auto* trace =
      ekgGraphView && !ekgGraphView->isHidden() ? drawnTrace(*ekgGraphView) : nullptr;
  // A hidden strip counts as having no trace, even if an earlier drawing is still inside it, so a
  // reused row doesn't keep the scale of its former recording.
  traceScaleLabel->setHidden(!trace);
  if (trace)
    traceScaleLabel->setText(ritmova::scaleLabelText(*trace));
  placeTraceScaleLabel();
}

void HistoryEKGAndBPCell::placeTraceScaleLabel() {
  if (!traceScaleLabel || traceScaleLabel->isHidden() || !ekgGraphView || !emailButton)
    return;
  constexpr double kGap = 8;
  const bool rightToLeft = themedviews::appearanceIsRightToLeft();
  const auto strip = ekgGraphView->frame();
  // The trailing end of the row under the strip, before the voice-note and e-mail buttons shown
  // there, and after the report link at its leading side.
  double trailing = rightToLeft ? strip.minX() : strip.maxX();
  // Both ends begin at the strip's edges and are pulled inwards by what stands in the row. In
  // Arabic they change sides, so trailing is the smaller x there.
  double leading = rightToLeft ? strip.maxX() : strip.minX();
  // A button that is hidden or collapsed to zero width takes no room. With a strip from 0 to 300,
  // a voice-note button at 240 and an e-mail button at 270, trailing becomes 232 and the second
  // button leaves it there.
  for (const auto* button : {recordingButton.get(), emailButton.get()})
    if (button && !button->isHidden() && button->frame().width() > 0)
      trailing = rightToLeft ? std::max(trailing, button->frame().maxX() + kGap)
                             : std::min(trailing, button->frame().minX() - kGap);
  if (analysisReportButton && !analysisReportButton->isHidden()) {
    // The link is as wide as its title, which its constraints may not have set yet.
    const auto link = analysisReportButton->frame();
    const double title = std::min(link.width(), analysisReportButton->intrinsicContentSize().width);
    leading = rightToLeft ? link.maxX() - title - kGap : link.minX() + title + kGap;
  }
  // The e-mail button's frame supplies the row's height and middle even while the button itself is
  // hidden.
  const auto row = emailButton->frame();
  const auto fits = traceScaleLabel->sizeThatFits({strip.width(), row.height()});
  // The difference is made absolute because in Arabic trailing lies to the left of leading. With
  // trailing at 232 and a link at 12 whose title is 80 wide, leading is 100 and the label may take
  // up to 132.
  const double width = std::max(0.0, std::min(fits.width, std::abs(trailing - leading)));
  const double height = std::min(fits.height, row.height());
  // The label is held against the trailing end. If it measures 90 by 14 and the row is 24 high at
  // y 200, it goes to x 142 and y 205 when read left to right.
  const platform::ui::Rect placed(rightToLeft ? trailing : trailing - width,
                                  row.midY() - height / 2, width, height);
  if (placed != traceScaleLabel->frame())
    traceScaleLabel->setFrame(placed);
}

// The order is the order in which placeTagButtons sets the buttons along the row, from the reading
// side. The pointers are borrowed from the outlets, so the list is meant for use within one pass
// and not for keeping.
std::vector<platform::ui::Button*> HistoryEKGAndBPCell::tagButtons() const {
  std::vector<platform::ui::Button*> buttons;
  for (const auto& button : {symptomButton, activityButton, dietButton, otherButton, noteButton})
    if (button)
      buttons.push_back(button.get());
  return buttons;
}

void HistoryEKGAndBPCell::placeTagButtons(const std::vector<platform::ui::Button*>& buttons) {
  if (!symptomsStackView)
    return;
  constexpr double kGap = 4;
  const double width = symptomsStackView->bounds().size.width;
  std::vector<double> asked;
  double total = 0;
  for (auto* button : buttons) {
    // The x positions below are counted in the stack's own coordinates. One button with another
    // parent stops the whole placement, and since this loop runs first, none has been moved by
    // then.
    if (button->superview().get() != symptomsStackView.get())
      return;
    asked.push_back(button->intrinsicContentSize().width);
    total += asked.back();
  }
  // The list must not be empty, as size() - 1 is unsigned and would wrap; shareTagFontSize returns
  // before calling in that case. Five buttons in 336 points leave 336 - 4 * 4 = 320 to share.
  const double room = width - kGap * static_cast<double>(buttons.size() - 1);
  if (total <= 0 || room <= 0)
    return;
  // The room left over, or missing, is shared in the same proportion: a longer translation takes
  // the width its title needs from the shorter ones beside it.
  double x = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const auto frame = buttons[i]->frame();
    // If those five ask for 40, 60, 50, 50 and 40, the total is 240 and each width is multiplied
    // by 320 / 240, giving about 53, 80, 67, 67 and 53. Together with the gaps they fill the row
    // exactly.
    const double w = asked[i] * room / total;
    // x counts from the reading side, and the helper turns it into a position from the left, so
    // the first button stands at the right in Arabic.
    const auto placed = mirroredForLayoutDirection({x, frame.minY(), w, frame.height()}, width);
    if (placed != frame)
      buttons[i]->setFrame(placed);
    x += w + kGap;
  }
}

// Gives the tag titles one common font size, the largest at which the tightest of them still fits
// its button. It runs in each layout pass and starts again from the remembered sizes, so a title
// can grow back when texts get shorter.
void HistoryEKGAndBPCell::shareTagFontSize() {
  const auto buttons = tagButtons();
  if (buttons.empty())
    return;
  // The sizes are remembered before this method first changes a font. Read again later they would
  // already be shrunk, and the titles would get smaller with each pass. A different number of
  // buttons makes the list stale, because it is matched by index.
  if (tagFontSizes_.size() != buttons.size()) {
    tagFontSizes_.clear();
    for (auto* button : buttons)
      tagFontSizes_.push_back(button->titleLabel()->font().pointSize());
  }
  // The buttons' widths first, then each title at its own size in its button.
  contentView()->layoutIfNeeded();
  // The full sizes are put back before placement, because placeTagButtons shares the row by each
  // button's intrinsic width. Widths measured at the last pass's shrunken size would give other
  // shares.
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto& title = *buttons[i]->titleLabel();
    if (title.font().pointSize() != tagFontSizes_[i])
      title.setFont(title.font().withSize(tagFontSizes_[i]));
  }
  placeTagButtons(buttons);
  // Infinity stands for no title measured yet. If it is still there after the loop, no title takes
  // part and the fonts are left at their own sizes.
  double shared = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto& title = *buttons[i]->titleLabel();
    if (title.font().pointSize() != tagFontSizes_[i])
      title.setFont(title.font().withSize(tagFontSizes_[i]));
    // The button is laid out at once so that its title's bounds match the width it was just given;
    // the scale below is measured against those bounds.
    buttons[i]->layoutSubviews();
    if (!title.adjustsFontSizeToFitWidth || title.text().empty())
      continue;
    // With titles of 12 points, one that fits at scale 1 and another that needs 0.75 give min(12,
    // 9) = 9, and both are then set at 9.
    shared =
        std::min(shared, tagFontSizes_[i] * title.fontScaleForWidth(title.bounds().size.width));
  }
  if (!std::isfinite(shared))
    return;
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto& title = *buttons[i]->titleLabel();
    if (!title.adjustsFontSizeToFitWidth || title.text().empty())
      continue;
    // The cap keeps a title from being set larger than its own size. The layout after it lets the
    // title's frame follow the new font.
    title.setFont(title.font().withSize(std::min(shared, tagFontSizes_[i])));
    buttons[i]->layoutSubviews();
  }
}

// Used here as a request to refresh the accessibility list; the base class's version isn't called.
void HistoryEKGAndBPCell::reloadInputViews() {
  updateAccessibilityElements();
}

// --- Configuration ---

void HistoryEKGAndBPCell::configure(const std::optional<EKGRecord>& ekgRecord) {
  // These lines run with or without a record, as a reused row may still show the other state. The
  // favourite button and the result and pulse labels pass through need here, before later lines
  // use their pointers directly.
  need(recordingActivityIndicator, "recordingActivityIndicator").setHidden(true);
  auto& border = *need(borderView, "borderView").layer();
  border.borderWidth = 1;
  border.cornerRadius = 4;
  border.borderColor = colorFromHexString(kBorderColor, 1);
  need(favoriteButton, "favoriteButton").layer()->borderColor = colorFromHexString(kBorderColor, 1);
  need(ekgTypeLabel, "ekgTypeLabel").setTextColor(colorFromHexString("#53627C", 1));
  need(pulseValueLabel, "pulseValueLabel").setTextColor(colorFromHexString("#53627C", 1));
  // An ECG-only card gives the value block no height and hides the five views of the blood
  // pressure part, which are the same five that showBloodPressureSection brings back.
  if (viewType == EKGViewType::ekg) {
    need(bpValuesStackViewHeight, "bpValuesStackViewHeight").setConstant(0);
    for (const auto& [view, name] :
         std::vector<std::pair<std::shared_ptr<platform::ui::View>, const char*>>{
             {bpValuesSeparator1, "bpValuesSeparator1"},
             {bpValuesSeparator2, "bpValuesSeparator2"},
             {bpValuesStackView, "bpValuesStackView"},
             {bpTypeTitleLabel, "bpTypeTitleLabel"},
             {bloodPressureTypeLabel, "bloodPressureTypeLabel"}})
      need(view, name).setHidden(true);
  }
  ekgTypeLabel->setFont(appFont(FontStyle::bold, 13));
  // Has to come before the drawing, since the strip's height decides the vertical scale of the
  // trace.
  const double stripHeight = layOutTraceSlot();

  if (!ekgRecord) {
    ekgTypeLabel->setText("--");
    pulseValueLabel->setText("--");
    for (const auto& [view, name] :
         std::vector<std::pair<std::shared_ptr<platform::ui::View>, const char*>>{
             {dateLabel, "dateLabel"},
             {emailButton, "emailButton"},
             {ekgGraphView, "ekgGraphView"},
             {userTypeLabel, "userTypeLabel"}})
      need(view, name).setHidden(true);
    // Called after the strip was hidden, so the scale label goes away with it.
    showTraceScale();
    // With no record, a combined card still shows its blood pressure part, which
    // configureBloodPressure below fills with dashes and its no-value labels.
    if (viewType == EKGViewType::bpAndEKG)
      showBloodPressureSection();
    need(recordingButton, "recordingButton").setHidden(true);
    need(recordingButtonWidth, "recordingButtonWidth").setConstant(0);
    favoriteButton->setEnabled(false);
    need(ekgGraphDetailsButton, "ekgGraphDetailsButton").setEnabled(false);
    configureBloodPressure(std::nullopt);
    setNeedsLayout();
    updateAccessibilityElements();
    return;
  }

  need(noDataTextLabel, "noDataTextLabel").setHidden(true);
  auto& details = need(ekgGraphDetailsButton, "ekgGraphDetailsButton");
  details.setEnabled(true);
  details.accessibilityLabel = localized("def_ekg");
  // Replaced before the texts below are read from it. The button actions use this model later, so
  // it has to belong to the recording on show.
  viewModel = HistoryEKGAndBPCellViewModel::make(*ekgRecord);
  auto& trace = need(ekgGraphView, "ekgGraphView");
  trace.setHidden(false);
  HistoryEKGServices::shared()->drawTrace(trace, *ekgRecord, 100, stripVerticalScale(stripHeight));
  showTraceScale();
  auto& date = need(dateLabel, "dateLabel");
  date.setHidden(false);
  date.setText(viewModel->dateText);
  pulseValueLabel->setText(viewModel->pulseRate);
  ekgTypeLabel->setText(viewModel->ekgType);
  ekgTypeLabel->setTextColor(viewModel->ekgTypeLabelColor);
  need(analysisReportViewHeight, "analysisReportViewHeight")
      .setConstant(viewModel->analysisReportsViewHeight);
  auto& report = need(analysisReportButton, "analysisReportButton");
  // The height is cut to a whole number before the comparison, so a value such as 0.5 hides the
  // link just as 0 does.
  report.setHidden(static_cast<int64_t>(viewModel->analysisReportsViewHeight) == 0);
  // The button names what it opens: without a title it is drawn blank and sized to nothing.
  report.setTitle(localized("ekg_history_analysis_reports"));
  report.accessibilityLabel = localized("ekg_history_analysis_reports");
  isVoiceNotesAvailable = !viewModel->audioFileURL.empty();
  configureBloodPressure(viewModel->associatedBPValue);
  favoriteButton->setEnabled(true);
  favoriteButton->setSelected(ekgRecord->starredByUser());
  need(userTypeLabel, "userTypeLabel").setHidden(!ekgRecord->isGuestUser());
  need(modelIconButton, "modelIconButton").setHidden(true);
  // Counts follow the order of kTagKeys. A missing category object, or a value that isn't an
  // array, leaves its count at 0, so a lone array of two in the first place gives 2, 0, 0, 0.
  std::vector<size_t> counts(4, 0);
  if (viewModel->associatedCategoryType)
    for (size_t i = 0; i < counts.size(); ++i)
      if (const auto* list = viewModel->associatedCategoryType->value(i).asArray())
        counts[i] = list->size();
  setTagTitles(counts, true);
  // Adds one for a note on the recording and one for a note on the reading, so the title's count
  // is 0, 1 or 2.
  setNoteTitle(static_cast<size_t>(!viewModel->notes.empty()) +
                   static_cast<size_t>(!viewModel->bpNotes.empty()),
               true);
  for (const auto& [label, name] :
       std::vector<std::pair<std::shared_ptr<platform::ui::Label>, const char*>>{
           {ekgReadingTypeTitleLabel, "ekgReadingTypeTitleLabel"},
           {systolicValueTitleLabel, "systolicValueTitleLabel"},
           {diastolicValueTitleLabel, "diastolicValueTitleLabel"},
           {bpTypeTitleLabel, "bpTypeTitleLabel"},
           {bloodPressureTypeLabel, "bloodPressureTypeLabel"}})
    setLocalizedTextAlignment(need(label, name), platform::ui::TextAlignment::left);
  // The result's, the tags' and the units' places follow their new texts (a reused row too).
  setNeedsLayout();
  updateAccessibilityElements();
}

// Sets the frames of the strip and of the button row under it, and returns the strip's height for
// the vertical scale. A combined card goes back to the nib's places, while an ECG-only card uses
// the room the missing blood pressure part leaves.
double HistoryEKGAndBPCell::layOutTraceSlot() {
  auto& strip = need(ekgGraphView, "ekgGraphView");
  const std::vector<platform::ui::View*> slot = {
      &strip, &need(ekgGraphDetailsButton, "ekgGraphDetailsButton"),
      &need(noDataTextLabel, "noDataTextLabel")};
  const std::vector<platform::ui::View*> buttons = {
      &need(emailButton, "emailButton"), &need(recordingButton, "recordingButton"),
      &need(recordingActivityIndicator, "recordingActivityIndicator"),
      &need(analysisReportButton, "analysisReportButton")};
  // Taken once, before the first change. On a reused cell the frames already hold earlier results,
  // and reading them again would turn a stretched height into the new minimum.
  if (!nibTraceHeight_) {
    nibTraceHeight_ = strip.frame().height();
    nibButtonsTop_ = buttons.front()->frame().minY();
  }
  double buttonsTop = nibButtonsTop_;
  if (viewType == EKGViewType::ekg)
    buttonsTop =
        need(symptomsStackView, "symptomsStackView").frame().minY() - kSpacing - kButtonsHeight;
  // If the tags start at 200, the buttons go to 200 - 4 - 24 = 172. A strip that starts at 60 may
  // then be 172 - 4 - 60 = 108 high, which gives stripVerticalScale a result of 60. The nib's
  // height is the lower limit where there is less room.
  const double height =
      viewType == EKGViewType::ekg
          ? std::max(*nibTraceHeight_, buttonsTop - kSpacing - strip.frame().minY())
          : *nibTraceHeight_;
  // The details button and the no-data label take the strip's height too, so that the tap area and
  // the message keep to the slot as it stretches.
  for (auto* view : slot) {
    auto frame = view->frame();
    frame.size.height = height;
    view->setFrame(frame);
  }
  for (auto* view : buttons) {
    auto frame = view->frame();
    frame.origin.y = buttonsTop;
    view->setFrame(frame);
  }
  return height;
}

// Expects at least four counts in the order of kTagKeys, since the loop reads four without looking
// at the size. Disabled buttons are dimmed but keep their titles.
void HistoryEKGAndBPCell::setTagTitles(const std::vector<size_t>& counts, bool enabled) {
  const std::shared_ptr<platform::ui::Button>* buttons[] = {&symptomButton, &activityButton,
                                                            &dietButton, &otherButton};
  const char* names[] = {"symptomButton", "activityButton", "dietButton", "otherButton"};
  for (size_t i = 0; i < 4; ++i) {
    auto& button = need(*buttons[i], names[i]);
    button.setEnabled(enabled);
    button.setAlpha(enabled ? 1 : 0.2);
    // Shrunk to its width whether or not it can be tapped: an empty card's "(0)" titles are whole
    // too.
    button.titleLabel()->adjustsFontSizeToFitWidth = true;
    button.setTitle(localized(kTagKeys[i]) + " (" + std::to_string(counts[i]) + ")");
  }
}

void HistoryEKGAndBPCell::setNoteTitle(size_t count, bool enabled) {
  auto& note = need(noteButton, "noteButton");
  note.setEnabled(enabled);
  note.setAlpha(enabled ? 1 : 0.2);
  // Without this flag shareTagFontSize would skip the note's title, and it could end up at a
  // different size from the tags.
  note.titleLabel()->adjustsFontSizeToFitWidth = true;
  // Counted as the tags beside it: the recording's note and its reading's.
  note.setTitle(Utilities::formatted(localized("ekg_history_note"), {std::to_string(count)}));
}

// Shows either the value and unit labels or the no-value labels, and hides the other set. Both
// sets are written on each call, so a reused row carries nothing over from its former reading.
void HistoryEKGAndBPCell::configureBloodPressure(const std::optional<BloodPressure>& reading) {
  auto& category = need(bloodPressureTypeLabel, "bloodPressureTypeLabel");
  const std::vector<std::pair<std::shared_ptr<platform::ui::View>, const char*>> values = {
      {systolicUnitLabel, "systolicUnitLabel"},
      {diastolicUnitLabel, "diastolicUnitLabel"},
      {systolicValueLabel, "systolicValueLabel"},
      {diastolicValueLabel, "diastolicValueLabel"}};
  const std::vector<std::pair<std::shared_ptr<platform::ui::View>, const char*>> noValues = {
      {systolicNoValueLabel, "systolicNoValueLabel"},
      {diastolicNoValueLabel, "diastolicNoValueLabel"}};
  if (reading) {
    // One colour, taken from the reading's classification, marks both numbers and the category so
    // that they read as one result.
    const auto color = reading->classificationColor();
    auto& systolic = need(systolicValueLabel, "systolicValueLabel");
    auto& diastolic = need(diastolicValueLabel, "diastolicValueLabel");
    systolic.setTextColor(color);
    diastolic.setTextColor(color);
    category.setTextColor(color);
    category.setText(BloodPressureDataManager::shared().categoryText(*reading));
    for (const auto& [view, name] : values)
      need(view, name).setHidden(false);
    for (const auto& [view, name] : noValues)
      need(view, name).setHidden(true);
    systolic.setText(std::to_string(reading->systolic()));
    diastolic.setText(std::to_string(reading->diastolic()));
  } else {
    category.setText("--");
    category.setTextColor(platform::graphics::Color::black());
    for (const auto& [view, name] : values)
      need(view, name).setHidden(true);
    for (const auto& [view, name] : noValues)
      need(view, name).setHidden(false);
  }
  // The units stand against the width of the value texts, so they are moved as soon as those
  // change and not only at the next layout pass.
  placeUnitsAfterValues();
  updateAccessibilityElements();
}

// Undoes what configure does for an ECG-only card: the same five views are shown and the value
// block gets its height back. Showing the views alone would leave the block collapsed by its
// constraint.
void HistoryEKGAndBPCell::showBloodPressureSection() {
  for (const auto& [view, name] :
       std::vector<std::pair<std::shared_ptr<platform::ui::View>, const char*>>{
           {bpTypeTitleLabel, "bpTypeTitleLabel"},
           {bpValuesStackView, "bpValuesStackView"},
           {bpValuesSeparator1, "bpValuesSeparator1"},
           {bpValuesSeparator2, "bpValuesSeparator2"},
           {bloodPressureTypeLabel, "bloodPressureTypeLabel"}})
    need(view, name).setHidden(false);
  need(bpValuesStackViewHeight, "bpValuesStackViewHeight").setConstant(50);
  updateAccessibilityElements();
}

// Sets the message and switches the tag and note buttons off with counts of 0. configure hides the
// message and enables the buttons again when it gets a record.
void HistoryEKGAndBPCell::showNoDataState() {
  auto& noData = need(noDataTextLabel, "noDataTextLabel");
  noData.setHidden(false);
  noData.setFont(WQFonts::latoRegular(15));
  noData.setTextColor(colorFromHexString("#0A1F44", 1));
  noData.setText(localized("chart_no_data_text"));
  setTagTitles({0, 0, 0, 0}, false);
  setNoteTitle(0, false);
  need(modelIconButton, "modelIconButton").setHidden(true);
  updateAccessibilityElements();
}

// Fills in the texts that don't depend on a recording. The titles and units set here are measured
// by the layout steps, which is why a new layout pass is asked for at the end.
void HistoryEKGAndBPCell::setStaticTexts() {
  auto& favorite = need(favoriteButton, "favoriteButton");
  favorite.setTitle(localized("ekg_filter_options_item_1_type"));
  favorite.titleLabel()->adjustsFontSizeToFitWidth = true;
  favorite.titleLabel()->minimumScaleFactor = 0.5;
  need(bpTypeTitleLabel, "bpTypeTitleLabel").setText(localized("def_blood_pressure") + ":");
  need(systolicValueTitleLabel, "systolicValueTitleLabel").setText(localized("def_systolic"));
  need(systolicUnitLabel, "systolicUnitLabel").setText(localized("def_mm_hg"));
  need(diastolicValueTitleLabel, "diastolicValueTitleLabel").setText(localized("def_diastolic"));
  need(diastolicUnitLabel, "diastolicUnitLabel").setText(localized("def_mm_hg"));
  need(bpmPulseUnitLabel, "bpmPulseUnitLabel").setText(localized("def_bpm_title"));
  need(ekgReadingTypeTitleLabel, "ekgReadingTypeTitleLabel").setText(localized("def_ekg") + ":");
  // The title and the unit grow to their texts (fitTitlesToTheirTexts); one that would still
  // outgrow its row shrinks to fit.
  for (auto* title : {bpmPulseUnitLabel.get(), ekgReadingTypeTitleLabel.get()}) {
    title->adjustsFontSizeToFitWidth = true;
    title->minimumScaleFactor = 0.5;
  }
  // The category has the width of its English texts too: a longer one ("Hypertension stage 2"
  // in Arabic) is set smaller rather than cut.
  auto& category = need(bloodPressureTypeLabel, "bloodPressureTypeLabel");
  category.adjustsFontSizeToFitWidth = true;
  category.minimumScaleFactor = 0.6;
  need(userTypeLabel, "userTypeLabel").setText(localized("ekg_history_guest_label"));
  // The e-mail button is a picture alone: it says what it sends.
  need(emailButton, "emailButton").accessibilityLabel =
      localized("premium_report_show_email_report");
  setNeedsLayout();
  updateAccessibilityElements();
}

void HistoryEKGAndBPCell::updateAccessibilityElements() {
  // Everything is switched off first, so that a view which drops out of the list, or was announced
  // before, doesn't stay audible. The outlets must be connected by now, which is why awakeFromNib
  // is the first to call this.
  disableAccessibilityRecursively(this);
  need(parentsOfRootContainer, "parentsOfRootContainer");
  const std::vector<std::pair<std::shared_ptr<platform::ui::View>, const char*>> order = {
      {rootContainer, "rootContainer"},
      {dateLabel, "dateLabel"},
      {userTypeLabel, "userTypeLabel"},
      {favoriteButton, "favoriteButton"},
      {ekgReadingTypeTitleLabel, "ekgReadingTypeTitleLabel"},
      {ekgTypeLabel, "ekgTypeLabel"},
      {pulseValueLabel, "pulseValueLabel"},
      {bpmPulseUnitLabel, "bpmPulseUnitLabel"},
      {ekgGraphDetailsButton, "ekgGraphDetailsButton"},
      {bpTypeTitleLabel, "bpTypeTitleLabel"},
      {bloodPressureTypeLabel, "bloodPressureTypeLabel"},
      {emailButton, "emailButton"},
      {modelIconButton, "modelIconButton"},
      {systolicBack, "systolicBack"},
      {systolicValueTitleLabel, "systolicValueTitleLabel"},
      {systolicValueLabel, "systolicValueLabel"},
      {systolicUnitLabel, "systolicUnitLabel"},
      {diastolicBack, "diastolicBack"},
      {diastolicValueTitleLabel, "diastolicValueTitleLabel"},
      {diastolicValueLabel, "diastolicValueLabel"},
      {diastolicUnitLabel, "diastolicUnitLabel"},
      {symptomButton, "symptomButton"},
      {activityButton, "activityButton"},
      {noteButton, "noteButton"},
      {otherButton, "otherButton"},
      {dietButton, "dietButton"}};
  // Each entry through the shared filter: what is hidden, inside a hidden view, blank or collapsed
  // to zero stays silent, the rest is announced.
  accessibilityElements.clear();
  // The helper is called for its effect on the view. The view is added to the list either way, so
  // the list keeps the same length and order, and a silent entry is one that the filter left off.
  for (const auto& [view, name] : order) {
    need(view, name);
    visibleAccessibilityElement(view);
    accessibilityElements.push_back(view);
  }
}

// --- Actions ---

std::string HistoryEKGAndBPCell::screenName() const {
  return viewType == EKGViewType::bpAndEKG ? "HISTORY_BP_EKG_SCREEN" : "HISTORY_EKG_SCREEN";
}

void HistoryEKGAndBPCell::track(const std::string& action) const {
  analyticsEvents().trackAction(action, screenName());
}

// The tap is tracked even if nobody handles it. Locking the weak delegate keeps it alive during
// the call, and without a view model the identifier is passed as an empty string.
void HistoryEKGAndBPCell::openOptions(const std::string& action, int kind) {
  track(action);
  if (auto delegate = ekgAndBPCellDelegate.lock())
    delegate->showSymptomsAndOtherOptions(kind, viewModel ? viewModel->uuid : std::string());
}

void HistoryEKGAndBPCell::symptomAction() {
  openOptions("HISTORY_EKG_SYMPTOMS_ACTION", 0);
}

void HistoryEKGAndBPCell::activityAction() {
  openOptions("HISTORY_EKG_ACTIVITIES_ACTION", 1);
}

void HistoryEKGAndBPCell::dietAction() {
  openOptions("HISTORY_EKG_DIET_ACTION", 2);
}

void HistoryEKGAndBPCell::otherAction() {
  // The kind passed on is 4, although this tag's index in kTagKeys is 3. The two numberings are
  // separate, so an index from there can't be used as a kind.
  openOptions("HISTORY_EKG_OTHER_ACTION", 4);
}

void HistoryEKGAndBPCell::actionPlayVoiceNote() {
  track("HISTORY_EKG_PLAY_VOICE_NOTE_ACTION");
  auto& button = need(recordingButton, "recordingButton");
  // The button's selected state doubles as the playing state. It is flipped before the handler is
  // called, so a first tap passes true and the next one false.
  button.setSelected(!button.isSelected());
  if (playVoiceNoteHandler && viewModel)
    playVoiceNoteHandler(button.isSelected(), viewModel->voiceNotes, viewModel->audioFileURL);
}

void HistoryEKGAndBPCell::graphButtonAction() {
  track("SHOW_FULL_EKG_GRAPH_VIEW_ACTION");
  if (graphButtonActionHandler)
    graphButtonActionHandler();
}

void HistoryEKGAndBPCell::noteButtonAction() {
  track("HISTORY_EKG_NOTE_ACTION");
  if (noteButtonActionHandler)
    noteButtonActionHandler();
}

void HistoryEKGAndBPCell::analysisReportDetailButtonAction() {
  track("HISTORY_EKG_ANALYSIS_REPORT_ACTION");
  auto delegate = ekgAndBPCellDelegate.lock();
  // The tap has already been tracked at this point. Without a delegate, a model or a record,
  // nothing opens.
  if (delegate && viewModel && viewModel->ekgRecord)
    delegate->showAnalysisReportDetails(*viewModel->ekgRecord);
}

void HistoryEKGAndBPCell::emailButtonAction() {
  track("HISTORY_EKG_EMAIL_ACTION");
  auto delegate = ekgAndBPCellDelegate.lock();
  if (delegate && viewModel && viewModel->ekgRecord)
    delegate->generatePDFReport(*viewModel->ekgRecord, viewModel->associatedBPValue, false);
}

void HistoryEKGAndBPCell::didPressDeviceModelIcon() {
  // Tracked under the combined screen's fixed name, whatever viewType says, and before the checks
  // on whether there is a reading to open.
  analyticsEvents().trackAction("HISTORY_BP_DEVICE_ICON_TAP_ACTION", "HISTORY_BP_EKG_SCREEN");
  if (need(modelIconButton, "modelIconButton").isHidden() || !viewModel ||
      !viewModel->associatedBPValue || !deviceModelPressIcon)
    return;
  deviceModelPressIcon(*viewModel->associatedBPValue);
}

void HistoryEKGAndBPCell::actionToggleFavourite() {
  if (!viewModel || !viewModel->ekgRecord)
    return;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "history",
                         "star not changed: " + database.error().description());
    return;
  }
  // The record is fetched again by its identifier so that the toggle works on the stored state and
  // not on the copy held by the view model. If it is no longer stored, the star stays as it was.
  auto stored = (*database)->object<EKGRecord>(platform::Value(viewModel->ekgRecord->uuid()));
  if (!stored)
    return;
  // The change is made inside a write, and the view model and the button follow only once that has
  // succeeded. A failed write therefore leaves the star on show unchanged.
  auto written = (*database)->write([&] { stored->toggleStarred(); });
  if (!written)
    return;
  // The model gets the record as it stands after the toggle, so a report or e-mail opened next
  // passes on the new state.
  viewModel->ekgRecord = *stored;
  auto& star = need(favoriteButton, "favoriteButton");
  // The button flips its own state, which agrees with the record because configure set it from
  // starredByUser. The event is chosen after the flip, so turning the star on sends the YES
  // action.
  star.setSelected(!star.isSelected());
  track(star.isSelected() ? "HISTORY_EKG_FAVORITE_YES_ACTION" : "HISTORY_EKG_FAVORITE_NO_ACTION");
}

// Registers the class under the same identifier that create() uses to find the nib and the object
// in it.
void registerHistoryEKGAndBPCellClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistoryEKGAndBPCell>(HistoryEKGAndBPCell::reuseIdentifier);
}

}  // namespace vantaline

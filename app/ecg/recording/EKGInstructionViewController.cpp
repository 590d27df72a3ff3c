/*
 * Shows finger placements as a table of picture cards, with correct and incorrect examples in
 * separate groups. The controller's constructor has the view model read the bundled
 * "EKGInstructions" property list and sort its entries into two lists keyed by placement type. The
 * table's callbacks look their rows up through instructions(), which turns an unknown section into
 * an empty list. The cell's height() and layoutSubviews() share constants but add them up
 * separately, so a change of spacing or font has to be made in both or texts are cut off.
 */
#include "ecg/recording/EKGInstructionViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analytics/WQAnalytics.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace ekginstructions {

constexpr const char* kCellIdentifier = "EKGInstructionTableViewCell";

// A missing key and a value that is not a string both end in the exception. It is not caught in
// loadInstructions(), so a bad entry also ends the controller's construction.
std::string requiredText(const platform::Dictionary& entry, const char* key) {
  const std::string* text = entry[key].asString();
  if (!text)
    throw platform::Exception("EKGInstructions",
                              std::string("missing or mistyped \"") + key + "\"");
  return *text;
}

// Only a real boolean passes; a text such as "true" throws.
bool requiredFlag(const platform::Dictionary& entry, const char* key) {
  const platform::Value value = entry[key];
  if (!value.isBool())
    throw platform::Exception("EKGInstructions",
                              std::string("missing or mistyped \"") + key + "\"");
  return value.boolValue();
}

// The card: the two pictures side by side, under them the caption and its explanation, both
// starting at the card's inner margin.
constexpr double kMargin = 16, kInner = 8, kPalmWidth = 120, kPalmHeight = 90, kThumbSize = 64,
                 kCaptionGap = 4;

// The height a text takes at the card's text width in the font its label is drawn with.
double textHeight(const std::string& text, const char* font, double size, double width) {
  // A throwaway label does the measuring, so a height can be had before any cell exists. Zero
  // lines means no line limit, and the infinite height leaves the width as the only bound.
  platform::ui::Label measure;
  measure.setFont(fontNamed(font, size));
  measure.setNumberOfLines(0);
  measure.setText(text);
  return measure.sizeThatFits({width, std::numeric_limits<double>::infinity()}).height;
}

}  // namespace ekginstructions

// The label ends at 45 of the view's 60 points, which leaves 15 points free above the first card.
std::shared_ptr<platform::ui::View> headerView(EKGInstructionType type, double width) {
  auto view = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 0, width, 60});
  view->setBackgroundColor(platform::graphics::Color::clear());
  auto label = std::make_shared<platform::ui::Label>();
  label->setFrame({0, 5, width, 40});
  label->setFont(fontNamed("Lato-Bold", 19));
  label->setTextColor(platform::graphics::Color::black());
  label->setTextAlignment(platform::ui::TextAlignment::center);
  label->setText(localized(type == EKGInstructionType::correct ? "def_correct_finger_placement"
                                                               : "def_incorrect_finger_placement"));
  view->addSubview(label);
  return view;
}

// A missing file, or one that is not an array, leaves the dictionary as it was.
void EKGInstructionViewModel::loadInstructions() {
  auto path = platform::Bundle::main().pathForResource("EKGInstructions", "plist");
  if (!path)
    return;
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed || !parsed->asArray())
    return;
  std::vector<platform::Dictionary> entries;
  for (const auto& entry : *parsed->asArray()) {
    const auto* dictionary = entry.asDictionary();
    // One item that is not a dictionary drops the whole list, so a partly read file is never
    // shown.
    if (!dictionary)
      return;
    entries.push_back(*dictionary);
  }
  parseInstructions(entries);
}

// Both groups are collected in local lists and moved into the dictionary only after the last entry
// is read, so an exception leaves the earlier content whole. Within a group the order of the file
// is kept. Afterwards both keys exist, even when a group is empty.
void EKGInstructionViewModel::parseInstructions(const std::vector<platform::Dictionary>& entries) {
  std::vector<EKGInstruction> correct, incorrect;
  for (const auto& entry : entries) {
    EKGInstruction instruction;
    instruction.sectionTitle = ekginstructions::requiredText(entry, "title");
    instruction.fingerAnnotation = ekginstructions::requiredText(entry, "touch_area_text");
    instruction.placementDescription = ekginstructions::requiredText(entry, "desc_text");
    instruction.thumbImage = ekginstructions::requiredText(entry, "finger_placement_image");
    instruction.handImage = ekginstructions::requiredText(entry, "full_hand_image");
    const bool isCorrect = ekginstructions::requiredFlag(entry, "is_correct");
    instruction.isFingerPlacementCorrect =
        isCorrect ? EKGInstructionType::correct : EKGInstructionType::inCorrect;
    (isCorrect ? correct : incorrect).push_back(std::move(instruction));
  }
  ekgInstructionsDataDictionary[EKGInstructionType::correct] = std::move(correct);
  ekgInstructionsDataDictionary[EKGInstructionType::inCorrect] = std::move(incorrect);
}

// The names must match the outlets in the nib. The other methods check each outlet for null before
// using it.
EKGInstructionTableViewCell::EKGInstructionTableViewCell() {
  declareOutlet("fingerAnnotationLabel", fingerAnnotationLabel);
  declareOutlet("fingerPlacementDescriptionLabel", fingerPlacementDescriptionLabel);
  declareOutlet("thumbPlacementImageView", thumbPlacementImageView);
  declareOutlet("palmImageView", palmImageView);
  declareOutlet("tickImageView", tickImageView);
  declareOutlet("containerSubView", containerSubView);
}

// Cells are reused, so each call sets both the correct and the incorrect look in full; setting
// only one would leave the previous row's mark or fill behind. The instruction's texts are keys
// that localized() resolves.
void EKGInstructionTableViewCell::configure(const EKGInstruction& instruction) {
  const bool correct = instruction.isFingerPlacementCorrect == EKGInstructionType::correct;
  if (fingerAnnotationLabel)
    fingerAnnotationLabel->setText(localized(instruction.fingerAnnotation));
  if (fingerPlacementDescriptionLabel)
    fingerPlacementDescriptionLabel->setText(localized(instruction.placementDescription));
  if (tickImageView)
    tickImageView->setImage(
        platform::ui::imageNamed(correct ? "PaymentGreenCheckMark" : "BlockedIcon"));
  if (thumbPlacementImageView)
    thumbPlacementImageView->setImage(platform::ui::imageNamed(instruction.thumbImage));
  if (palmImageView)
    palmImageView->setImage(platform::ui::imageNamed(instruction.handImage));
  if (containerSubView) {
    // A correct example gets a filled card, an incorrect one only the border set below.
    containerSubView->setBackgroundColor(correct ? colorFromHexString("#E5EFF5", 1)
                                                 : platform::graphics::Color::clear());
    containerSubView->layer()->borderColor = colorFromHexString("#E5EFF7", 1);
  }
  // New texts change the caption's height, and with it the place of the explanation, so the frames
  // must be worked out again.
  setNeedsLayout();
}

// Must agree with layoutSubviews(). At width 375 the texts get 375 - 32 - 16 = 327 points. The
// fixed parts add up to 134, so a caption of 18 and an explanation of 34 give a row of 186. The
// layout then has a card of 170, starts the explanation at 128 and leaves it 170 - 128 - 8 = 34.
double EKGInstructionTableViewCell::height(const EKGInstruction& instruction, double width) {
  using namespace ekginstructions;
  const double textWidth = width - 2 * kMargin - 2 * kInner;
  const double caption =
      textHeight(localized(instruction.fingerAnnotation), "Lato-Bold", 15, textWidth);
  const double text =
      textHeight(localized(instruction.placementDescription), "Lato-Regular", 14, textWidth);
  return kInner + kInner + kPalmHeight + kInner + caption + kCaptionGap + text + kInner + kInner;
}

void EKGInstructionTableViewCell::layoutSubviews() {
  platform::ui::TableViewCell::layoutSubviews();
  using namespace ekginstructions;
  const auto b = bounds();
  // Without a width the sizes below would come out negative.
  if (b.size.width <= 0 || !containerSubView)
    return;
  // For a cell of 375 the card is 343 wide. The pair takes 120 + 8 + 64 = 192, so it starts at
  // 75.5, rounded to 76. On a card too narrow for the pair the left edge stays at 8.
  const double w = b.size.width - 2 * kMargin;
  const double textWidth = w - 2 * kInner;
  containerSubView->setFrame({kMargin, kInner, w, b.size.height - 2 * kInner});
  // The hand and the thumb stand side by side, the pair centred in the card.
  const double pairLeft =
      std::max(kInner, std::round((w - (kPalmWidth + kInner + kThumbSize)) / 2));
  if (palmImageView)
    palmImageView->setFrame({pairLeft, kInner, kPalmWidth, kPalmHeight});
  // The smaller thumb picture is centred on the hand's height: 8 + (90 - 64) / 2 = 21 from the
  // card's top.
  if (thumbPlacementImageView)
    thumbPlacementImageView->setFrame({pairLeft + kPalmWidth + kInner,
                                       kInner + (kPalmHeight - kThumbSize) / 2, kThumbSize,
                                       kThumbSize});
  if (tickImageView)
    tickImageView->setFrame({w - kInner - 28, kInner, 28, 28});
  // The caption heads its explanation: both start at the card's inner margin.
  double y = kInner + kPalmHeight + kInner;
  // Measured on the real label, while height() uses a detached one; the two agree only while the
  // label's font in the nib is Lato-Bold 15. Without this label the explanation moves up to the
  // caption's place.
  if (fingerAnnotationLabel) {
    const double caption =
        fingerAnnotationLabel->sizeThatFits({textWidth, std::numeric_limits<double>::infinity()})
            .height;
    fingerAnnotationLabel->setFrame({kInner, y, textWidth, caption});
    y += caption + kCaptionGap;
  }
  // The explanation gets whatever height is left; the lower bound of 0 avoids a negative height
  // while the row is shorter than its content.
  if (fingerPlacementDescriptionLabel)
    fingerPlacementDescriptionLabel->setFrame(
        {kInner, y, textWidth, std::max(0.0, containerSubView->bounds().size.height - y - kInner)});
}

EKGInstructionViewController::EKGInstructionViewController()
    : ekgInstructionViewModel(std::make_shared<EKGInstructionViewModel>()) {
  // Loaded here, so the lists are filled before the table first asks for its rows in
  // viewDidLoad().
  ekgInstructionViewModel->loadInstructions();
  declareOutlet("ekgInstructionsTableView", ekgInstructionsTableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

void EKGInstructionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setBackButton(colorFromHexString("#7D94AB", 1));
  navigationItem().title = localized("def_correct_finger_placement");
  WQAnalytics::shared().trackScreen("EKG_INSTRUCTION_SCREEN");
  if (!ekgInstructionsTableView)
    throw platform::Exception("EKGInstructionViewController", "ekgInstructionsTableView");
  // shared_from_this() needs an owning shared pointer, so this cannot move into the constructor.
  // The same object serves as data source and delegate.
  auto me = std::dynamic_pointer_cast<EKGInstructionViewController>(shared_from_this());
  ekgInstructionsTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  ekgInstructionsTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  // A general value for the table; the height of each row comes from heightForRowAt().
  ekgInstructionsTableView->rowHeight = tableViewRowEstimateHeight;
  ekgInstructionsTableView->separatorColor = platform::graphics::Color::clear();
  // Registered before the reload, since cellForRowAt() dequeues by this identifier. The same
  // string names the nib and the object in it, so the three must change together.
  ekgInstructionsTableView->registerCell(ekginstructions::kCellIdentifier, [] {
    return std::dynamic_pointer_cast<platform::ui::TableViewCell>(
        platform::ui::Storyboard::nibNamed(ekginstructions::kCellIdentifier)
            ->instantiateNib(ekginstructions::kCellIdentifier, nullptr));
  });
  ekgInstructionsTableView->reloadData();
}

void EKGInstructionViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  if (spaceConstraints.empty() || !ekgInstructionsTableView)
    throw platform::Exception("EKGInstructionViewController", "spaceConstraints");
  const double margin = padHorizontalMargin(0.67, 0);
  // Setting a constant asks for another layout pass, which would lead back here; writing only a
  // changed value lets the passes come to an end.
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
  ekgInstructionsTableView->layoutIfNeeded();
}

// Returns a reference, so the empty list is static and outlives the call. A reference into the
// dictionary is good only until parseInstructions() next replaces the lists.
const std::vector<EKGInstruction>& EKGInstructionViewController::instructions(int section) const {
  static const std::vector<EKGInstruction> none;
  const auto& types = ekgInstructionViewModel->ekgInstructionTypes;
  if (section < 0 || section >= static_cast<int>(types.size()))
    return none;
  auto found = ekgInstructionViewModel->ekgInstructionsDataDictionary.find(types[section]);
  return found == ekgInstructionViewModel->ekgInstructionsDataDictionary.end() ? none
                                                                               : found->second;
}

int EKGInstructionViewController::numberOfSections(platform::ui::TableView&) {
  return static_cast<int>(ekgInstructionViewModel->ekgInstructionTypes.size());
}

int EKGInstructionViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  return static_cast<int>(instructions(section).size());
}

std::shared_ptr<platform::ui::TableViewCell> EKGInstructionViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<EKGInstructionTableViewCell>(
      table.dequeueReusableCell(ekginstructions::kCellIdentifier, ip));
  // The row is checked against the list before it is indexed; a row outside it leaves the cell
  // unconfigured.
  const auto& list = instructions(ip.section);
  if (cell && ip.row >= 0 && ip.row < static_cast<int>(list.size()))
    cell->configure(list[ip.row]);
  return cell;
}

double EKGInstructionViewController::heightForRowAt(platform::ui::TableView& table,
                                                    platform::ui::IndexPath ip) {
  const auto& list = instructions(ip.section);
  if (ip.row < 0 || ip.row >= static_cast<int>(list.size()))
    return 0;
  // Uses the table's full width, because height() takes off the card's margins itself, as the
  // cell's layout does from its own bounds.
  return EKGInstructionTableViewCell::height(list[ip.row], table.bounds().size.width);
}

double EKGInstructionViewController::heightForHeaderInSection(platform::ui::TableView&, int) {
  return tableViewHeaderHeight;
}

std::shared_ptr<platform::ui::View> EKGInstructionViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  const auto& types = ekgInstructionViewModel->ekgInstructionTypes;
  // The type is read straight from the section list here, so the range check of instructions() has
  // to be repeated.
  if (section < 0 || section >= static_cast<int>(types.size()))
    return nullptr;
  return headerView(types[section], table.bounds().size.width);
}

}  // namespace vantaline

/*
 * Loads the findings from the bundled property list and shows them as a table. The view model
 * reads the file in its constructor, so the list is settled before the table asks for rows; the
 * controller then supplies count, height and cells from it by row index. A cell looks for the link
 * text in its description, styles it and remembers its range, which the tap handler later tests
 * against. Row heights are computed without a cell, so height() and layoutSubviews() have to use
 * the same margins and gaps.
 */
#include "ecg/results/LumetricViewController.h"

#include <limits>

#include "analytics/WQAnalytics.h"
#include "base/BuildSettings.h"
#include "ecg/EKGDeviceModel.h"
#include "ecg/recording/EKGRecordingViewModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "ui/AppHost.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace lumetric {

constexpr const char* kCellIdentifier = "LumetricCell";
constexpr double kMargin = 16;
constexpr double kTitleHeight = 24;

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

std::string linkText() {
  return localized("lumetric_label_description");
}

const platform::graphics::Font& titleFont() {
  static const auto font = isPad() ? fontNamed("Lato-Regular", 20) : fontNamed("Lato-Bold", 15);
  return font;
}

const platform::graphics::Font& linkFont() {
  static const auto font = fontNamed("Lato-Regular", isPad() ? 18 : 13);
  return font;
}

// Only height() uses this, for measuring. configure() leaves the description label's own font in
// place, so the two have to match for rows to fit their text.
const platform::graphics::Font& descriptionFont() {
  static const auto font = fontNamed("Lato-Regular", isPad() ? 18 : 13);
  return font;
}

std::string localizedText(const platform::Dictionary& dictionary, const char* key) {
  const auto* value = dictionary.find(key);
  return localized(value && value->isString() ? value->stringValue() : std::string());
}

}  // namespace lumetric

LumetricModel::LumetricModel(const platform::Dictionary& dictionary)
    : lumetricTitle(lumetric::localizedText(dictionary, "Title")),
      lumetricDescription(lumetric::localizedText(dictionary, "Description")) {}

std::string LumetricModel::description() const {
  return "Title: " + lumetricTitle + "\nDescription: " + lumetricDescription;
}

LumetricViewModel::LumetricViewModel() {
  auto path = platform::Bundle::main().pathForResource("LumetricAlgorithmFindings", "plist");
  if (!path)
    return;
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed || !parsed->asArray())
    return;
  // Filled aside and moved over only once every entry has proved to be a dictionary: one bad entry
  // among ten leaves lumetricList empty, not cut short.
  std::vector<LumetricModel> list;
  for (const auto& entry : *parsed->asArray()) {
    const auto* dictionary = entry.asDictionary();
    if (!dictionary)
      return;
    list.emplace_back(*dictionary);
  }
  lumetricList = std::move(list);
}

LumetricCell::LumetricCell() {
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("descriptionLabel", descriptionLabel);
}

std::string LumetricCell::helpArticleURL() {
  std::string host = BuildSettings::valueOr("EKG_HELP_HOST", "https://support.ritmova.example");
  // All trailing slashes go, since the path below brings its own; the empty() test comes first
  // because back() on an empty string is undefined.
  while (!host.empty() && host.back() == '/')
    host.pop_back();
  return host + "/hc/en-us/articles/115015801528?utm_source=pulsor-app";
}

// Runs again when a cell is reused, so both branches set the text and the interaction flag,
// leaving nothing there from the earlier row.
void LumetricCell::configure() {
  if (!lumetricModel || !titleLabel || !descriptionLabel)
    return;
  titleLabel->setFont(lumetric::titleFont());
  titleLabel->setText(lumetricModel->lumetricTitle);
  const std::string& text = lumetricModel->lumetricDescription;
  const std::string& link = lumetric::linkText();
  auto at = ekgrecordingmodel::findIgnoringCase(text, link);
  // Taken off before the branch: a plain description must not keep the recogniser, and a linked
  // one gets it back exactly once.
  if (linkTap_)
    descriptionLabel->removeGestureRecognizer(linkTap_.get());
  linkRange_.reset();
  if (!at) {
    descriptionLabel->setAttributedText(std::nullopt);
    descriptionLabel->setText(text);
    descriptionLabel->setUserInteractionEnabled(false);
    return;
  }
  // The whole text starts from the label's own font and colour, then only the matched stretch is
  // restyled: a match at 40 with a link of size 12 covers positions 40 to 51.
  platform::graphics::AttributedString attributed(
      text,
      platform::graphics::TextAttributes(descriptionLabel->font(), descriptionLabel->textColor()));
  attributed.modifyAttributes(*at, link.size(), [](platform::graphics::TextAttributes& attributes) {
    attributes.foregroundColor = colorFromHexString("#0168B5", 1);
    attributes.font = lumetric::linkFont();
  });
  descriptionLabel->setAttributedText(attributed);
  linkRange_ = platform::ui::TextRange{*at, link.size()};
  // Made once per cell. The cell owns the recogniser, so a shared pointer in the closure would
  // form a cycle and neither would be freed. shared_from_this() also means the cell must already
  // be held by a shared_ptr.
  if (!linkTap_) {
    std::weak_ptr<platform::ui::View> weak = std::static_pointer_cast<platform::ui::View>(
        std::dynamic_pointer_cast<LumetricCell>(shared_from_this()));
    linkTap_ = std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](platform::ui::GestureRecognizer& tap) {
          if (auto self = std::dynamic_pointer_cast<LumetricCell>(weak.lock()))
            self->learnToRecordLabelTapped(
                static_cast<const platform::ui::TapGestureRecognizer&>(tap));
        });
  }
  descriptionLabel->addGestureRecognizer(linkTap_);
  descriptionLabel->setUserInteractionEnabled(true);
}

void LumetricCell::learnToRecordLabelTapped(const platform::ui::TapGestureRecognizer& tap) {
  // Taps anywhere on the label arrive here, so the range test filters out those beside the link;
  // without a link or a live delegate nothing is tracked or opened.
  if (!linkRange_ || !descriptionLabel || !tapInLabelTextRange(tap, *descriptionLabel, *linkRange_))
    return;
  if (!delegate.lock())
    return;
  WQAnalytics::shared().trackAction("LEARN_RECORD_GOOD_QUALITY_EKG_ACTION", kScreenName, {});
  openExternalURL(helpArticleURL());
}

// Adds 16 above, 24 for the title, a gap of 6, the wrapped text and 16 below. At a width of 375
// the text is measured at 343; if it needs 40, the row is 102 high.
double LumetricCell::height(const LumetricModel& model, double width) {
  platform::ui::Label measure;
  measure.setFont(lumetric::descriptionFont());
  measure.setNumberOfLines(0);
  measure.setText(model.lumetricDescription);
  const double text =
      measure.sizeThatFits({width - 2 * lumetric::kMargin, std::numeric_limits<double>::infinity()})
          .height;
  return lumetric::kMargin + lumetric::kTitleHeight + 6 + text + lumetric::kMargin;
}

void LumetricCell::layoutSubviews() {
  platform::ui::TableViewCell::layoutSubviews();
  const auto b = bounds();
  if (b.size.width <= 0 || !titleLabel || !descriptionLabel)
    return;
  const double width = b.size.width - 2 * lumetric::kMargin;
  titleLabel->setFrame({lumetric::kMargin, lumetric::kMargin, width, lumetric::kTitleHeight});
  // Matches height(): the description starts at 46, so a row 102 high leaves it 102 - 46 - 16 =
  // 40, just what was measured.
  const double top = lumetric::kMargin + lumetric::kTitleHeight + 6;
  descriptionLabel->setFrame(
      {lumetric::kMargin, top, width, b.size.height - top - lumetric::kMargin});
}

LumetricViewController::LumetricViewController()
    : viewModel(std::make_shared<LumetricViewModel>()) {
  declareOutlet("lumetricTableView", lumetricTableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

void LumetricViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem().title = localized("lumetric_algorithm_findings_title");
  setBackButton(colorFromHexString("#7D94AB", 1));
  if (!lumetricTableView)
    throw platform::Exception("NSInternalInconsistencyException",
                              "LumetricViewController: lumetricTableView");
  auto me = std::dynamic_pointer_cast<LumetricViewController>(shared_from_this());
  lumetricTableView->registerCell(lumetric::kCellIdentifier, [] {
    return std::dynamic_pointer_cast<platform::ui::TableViewCell>(
        platform::ui::Storyboard::nibNamed(lumetric::kCellIdentifier)
            ->instantiateNib(lumetric::kCellIdentifier, nullptr));
  });
  lumetricTableView->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  lumetricTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  lumetricTableView->reloadData();
}

void LumetricViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto host = AppHost::current())
    host->setOrientationLock(EKGDeviceManager::shared().isTessaroDeviceSelected()
                                 ? platform::ui::InterfaceOrientationMask::landscape
                                 : platform::ui::InterfaceOrientationMask::portrait);
}

void LumetricViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 0);
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
  view()->layoutIfNeeded();
}

int LumetricViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel->lumetricList.size());
}

std::shared_ptr<platform::ui::TableViewCell> LumetricViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<LumetricCell>(
      table.dequeueReusableCell(lumetric::kCellIdentifier, ip));
  // A cell made without the nib has no labels, so configure() returns early and the row stays
  // blank instead of dereferencing null.
  if (!cell)
    cell = std::make_shared<LumetricCell>();
  const auto& list = viewModel->lumetricList;
  if (ip.row >= 0 && ip.row < static_cast<int>(list.size()))
    cell->lumetricModel = list[ip.row];
  cell->configure();
  cell->delegate = std::dynamic_pointer_cast<LumetricViewController>(shared_from_this());
  return cell;
}

double LumetricViewController::heightForRowAt(platform::ui::TableView& table,
                                              platform::ui::IndexPath ip) {
  const auto& list = viewModel->lumetricList;
  if (ip.row < 0 || ip.row >= static_cast<int>(list.size()))
    return 0;
  return LumetricCell::height(list[ip.row], table.bounds().size.width);
}

}  // namespace vantaline

/*
 * Builds the care team's cells and section views from their nibs, fills them and passes taps on to
 * weakly held delegates. A member's row contains a second table and is its data source and
 * delegate. MemberListingTableViewCell::configure merges the member's vitals with the stored
 * features into shareInfo, and the inner table's rows, height and taps all work from that list, so
 * it must run before the vitals are opened. nameGrowth and the vitalListHeight that takes a member
 * give heights without a configured cell, and must stay in step with what the cell lays out.
 */
#include "reports/CareTeamCells.h"

#include <algorithm>
#include <set>

#include "analytics/WQAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Storyboard.h"
#include "reports/CareTeamViewModel.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace careteamcells {

constexpr const char* kScreenName = "CARE_TEAM_MEMBER_LISTING_SCREEN";

// The nib file and the object inside it share one name. The result is null when that object is not
// a T, for example when the nib names another class.
template <class T>
std::shared_ptr<T> fromNib(const std::string& name) {
  return std::dynamic_pointer_cast<T>(
      platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr));
}

// A value that is not an integer equals no number here. A feature without "enabled" therefore
// counts neither as enabled (1) nor as disabled (0) in the merge below.
bool isInteger(const platform::Value& value, int64_t number) {
  return value.isInteger() && value.longLongValue() == number;
}

// An entry's type; none when it has no text type (it then matches only another without one).
std::optional<std::string> typeOf(const platform::Dictionary& entry) {
  const std::string* type = entry.get("type").asString();
  return type ? std::optional<std::string>(*type) : std::nullopt;
}

// Keeps the order of the list and drops items that are not dictionaries, so the result can be
// shorter than the input and its indexes need not match.
std::vector<platform::Dictionary> dictionaries(const platform::Array& list) {
  std::vector<platform::Dictionary> out;
  for (const auto& item : list)
    if (const platform::Dictionary* entry = item.asDictionary())
      out.push_back(*entry);
  return out;
}

// The types of the stored features that are not enabled.
std::set<std::optional<std::string>> disabledTypes(
    const std::vector<platform::Dictionary>& features) {
  std::set<std::optional<std::string>> types;
  for (const auto& feature : features)
    if (isInteger(feature.get("enabled"), 0))
      types.insert(typeOf(feature));
  return types;
}

void trackDelete() {
  WQAnalytics::shared().trackAction("DELETE_CARE_TEAM_MEMBER_ACTION", kScreenName, {});
}

}  // namespace careteamcells

// Does nothing except on a tablet. Either view may be null and is then skipped. Only x and width
// change; the vertical place stays with the caller's layout.
void keepCareTeamFormToTheColumn(platform::ui::View& root,
                                 platform::ui::View* table,
                                 platform::ui::View* button) {
  if (!mainScreenIsPad())
    return;
  const double width = root.bounds().size.width;
  const double margin = padHorizontalMargin(0.67, 0);
  const auto place = [](platform::ui::View* view, double x, double w) {
    if (!view)
      return;
    auto frame = view->frame();
    frame.origin.x = x;
    frame.size.width = std::max(0.0, w);
    // Setting the frame only when it differs lets this run on every layout pass without touching
    // views that are already in place.
    if (frame != view->frame())
      view->setFrame(frame);
  };
  // With a root 1000 wide and a margin of 165, the table stands at x 165 with width 670, and the
  // button at x 181 with width 638, which is 16 further in on both sides.
  place(table, margin, width - 2 * margin);
  place(button, margin + 16, width - 2 * margin - 32);
  // Beside the column the screen shows the form's own colour, as the care team's list does.
  if (table && root.backgroundColor() != table->backgroundColor())
    root.setBackgroundColor(table->backgroundColor());
}

void registerCareTeamNibCell(platform::ui::TableView& table, const std::string& name) {
  table.registerCell(name,
                     [name] { return careteamcells::fromNib<platform::ui::TableViewCell>(name); });
}

void registerCareTeamNibHeaderFooter(platform::ui::TableView& table, const std::string& name) {
  table.registerHeaderFooter(name, [name] {
    return careteamcells::fromNib<platform::ui::TableViewHeaderFooterView>(name);
  });
}

// ---- CareTeamReportFrequencyType ----

CareTeamReportFrequencyType::CareTeamReportFrequencyType() {
  declareOutlet("arrowImage", arrowImage);
  declareOutlet("typeButtonOutlet", typeButtonOutlet);
  declareAction("typeButtonAction:", [this](platform::Object*) { typeButtonAction(); });
}

void CareTeamReportFrequencyType::awakeFromNib() {
  TableViewHeaderFooterView::awakeFromNib();
  mirrorSubviewsForLayoutDirection(*this);
}

void CareTeamReportFrequencyType::typeButtonAction() {
  auto owner = delegate.lock();
  if (!owner)
    return;
  // The index is the title's place in the list, 1 for monthly and 0 otherwise. With nothing chosen
  // yet the comparison is false, so the picker opens on the first title.
  owner->showFrequencyPicker(reportfrequency::localizedTitles(), 0,
                             owner->chosenReportFrequency() == ReportFrequency::monthly ? 1 : 0);
}

// ---- FeatureTableViewCell ----

FeatureTableViewCell::FeatureTableViewCell() {
  declareOutlet("boxImage", boxImage);
  declareOutlet("title", title);
  declareOutlet("selectFeatureButtonOutlet", selectFeatureButtonOutlet);
  declareAction("selectFeatureButtonAction:",
                [this](platform::Object*) { selectFeatureButtonAction(); });
}

void FeatureTableViewCell::registerIn(platform::ui::TableView& table) {
  registerCareTeamNibCell(table, reuseIdentifier);
}

void FeatureTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  if (!boxImage || !title)
    return;
  // The nib's places: the box 4 pt in, its title 12 pt after it; both from the right edge under
  // right-to-left, the title's text against its box.
  const double width = bounds().width();
  const auto box = boxImage->frame();
  const platform::ui::Rect boxFrame{4 + leadingInset, box.origin.y, box.width(), box.height()};
  // With leadingInset 0 and a box 20 wide, the box spans 4 to 24 and the title starts at 36. In a
  // cell 300 wide the title gets 300 - 36 - 8 = 256. Both frames are worked out left to right
  // first and mirrored only at the end, so the title's place must come from boxFrame and not from
  // the mirrored box.
  const double titleX = boxFrame.maxX() + 12;
  const auto text = title->frame();
  const platform::ui::Rect titleFrame{titleX, text.origin.y, std::max(0.0, width - titleX - 8),
                                      text.height()};
  boxImage->setFrame(mirroredForLayoutDirection(boxFrame, width));
  title->setFrame(mirroredForLayoutDirection(titleFrame, width));
  title->setTextAlignment(themedviews::leadingTextAlignment());
}

// Sets both states of every property, since a reused cell still carries the look of its previous
// row. Greying also turns the button off, which is what isSelectable reads; the tick is
// independent, so a greyed row can still show a checked box.
void FeatureTableViewCell::show(bool greyed, bool active, const std::string& text) {
  const double alpha = greyed ? greyedAlpha : 1.0;
  if (selectFeatureButtonOutlet)
    selectFeatureButtonOutlet->setUserInteractionEnabled(!greyed);
  if (boxImage) {
    boxImage->setAlpha(alpha);
    boxImage->setImage(platform::ui::imageNamed(active ? "CheckBox" : "UncheckBox"));
  }
  if (title) {
    title->setAlpha(alpha);
    title->setText(text);
  }
}

void FeatureTableViewCell::configure(const std::vector<CareTeamSupportedFeature>& features,
                                     platform::ui::IndexPath indexPath) {
  // A row outside the list leaves the cell as it was, including its selectedIndex.
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= features.size())
    return;
  const auto& feature = features[static_cast<size_t>(indexPath.row)];
  selectedIndex = indexPath;
  show(feature.enabled() == 0, feature.active() == 1, feature.title());
}

void FeatureTableViewCell::configure(const CareTeamMemberShareInfo& shareInfo,
                                     platform::ui::IndexPath indexPath) {
  // Whether a shared vital is greyed depends on the stored feature of the same type, not on the
  // member's own entry. A type with no stored feature is not greyed. The features are fetched
  // again for each cell configured.
  std::vector<platform::Dictionary> features;
  for (const auto& feature : CareTeamSupportedFeature::fetchAll())
    features.push_back(feature.toDictionary());
  const auto disabled = careteamcells::disabledTypes(features);
  selectedIndex = indexPath;
  show(disabled.contains(std::optional<std::string>(shareInfo.type())), shareInfo.active() == 1,
       shareInfo.title());
}

// selectedIndex is set by configure, so a tap on a cell that was never configured, or whose owner
// is gone, is dropped.
void FeatureTableViewCell::selectFeatureButtonAction() {
  auto owner = delegate.lock();
  if (selectedIndex && owner)
    owner->didTapFeature(*selectedIndex);
}

bool FeatureTableViewCell::isSelectable() const {
  return selectFeatureButtonOutlet && selectFeatureButtonOutlet->isUserInteractionEnabled();
}

// ---- Section views ----

AddMemberButtonSection::AddMemberButtonSection() {
  declareOutlet("addAnotherMemberButtonOutlet", addAnotherMemberButtonOutlet);
  declareAction("addMemberButtonAction:", [this](platform::Object*) { addMemberButtonAction(); });
}

void AddMemberButtonSection::addMemberButtonAction() {
  if (auto owner = delegate.lock())
    owner->addAnotherMember();
}

CareTeamVitalFooterView::CareTeamVitalFooterView() {
  declareOutlet("footerContentView", footerContentView);
  declareOutlet("disclaimerLabel", disclaimerLabel);
}

// ---- MemberListingTableViewCell ----

MemberListingTableViewCell::MemberListingTableViewCell() {
  declareOutlet("nameLabel", nameLabel);
  declareOutlet("statusLabel", statusLabel);
  declareOutlet("arrowImg", arrowImg);
  declareOutlet("tableView", tableView);
  declareOutlet("HeightConstraintOfTableView", HeightConstraintOfTableView);
  declareOutlet("frequencyLabel", frequencyLabel);
  declareOutlet("statusBackgroundView", statusBackgroundView);
  declareOutlet("deleteButton", deleteButton);
  declareOutlet("reportButton", reportButton);
  declareOutlet("frequencyButton", frequencyButton);
  declareOutlet("vitalOptionButtonOutlet", vitalOptionButtonOutlet);
  declareOutletCollection("labelsOfFrequencyAndVitalReportSection",
                          labelsOfFrequencyAndVitalReportSection);
  declareOutletCollection("bottomHeadArrows", bottomHeadArrows);
  declareAction("vitalOptionButton:", [this](platform::Object*) { vitalOptionButton(); });
  declareAction("frequencyButton:", [this](platform::Object*) { frequencyButtonAction(); });
  declareAction("deleteButton:", [this](platform::Object*) { deleteButtonAction(); });
}

// Gives an owning pointer to this cell for use as a delegate or data source. It is null while no
// shared_ptr owns the cell, as in the constructor, which is why the inner table is connected in
// awakeFromNib.
std::shared_ptr<MemberListingTableViewCell> MemberListingTableViewCell::self() {
  return std::dynamic_pointer_cast<MemberListingTableViewCell>(weak_from_this().lock());
}

void MemberListingTableViewCell::registerIn(platform::ui::TableView& table) {
  table.registerCell(reuseIdentifier, [] {
    return std::static_pointer_cast<platform::ui::TableViewCell>(
        careteamcells::fromNib<MemberListingTableViewCell>(reuseIdentifier));
  });
}

void MemberListingTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // The nib's views make the row's content, which a pending member's row dims as a whole.
  const auto& content = contentView();
  // The content view has to fill the cell before the nib's views move into it, so that their
  // frames keep the same meaning. The loop runs over a copy of the subviews because addSubview
  // takes each view out of the list being walked.
  content->setFrame(bounds());
  content->setAutoresizingMask(18);
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>(subviews()))
    if (view != content)
      content->addSubview(view);
  // Under right-to-left the card reads from the right: the name, its captions and "Remove member"
  // at the right edge, the badge and the arrows at the left.
  if (nameLabel && nameLabel->superview())
    mirrorSubviewsForLayoutDirection(*nameLabel->superview());
  if (deleteButton && themedviews::appearanceIsRightToLeft() &&
      deleteButton->contentHorizontalAlignment == platform::ui::ContentHorizontalAlignment::left)
    deleteButton->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::right;
  // A typed name is drawn whole: it wraps, and the row grows with it.
  if (nameLabel) {
    nameLabel->setNumberOfLines(0);
    nameLabel->setLineBreakMode(platform::graphics::LineBreakMode::byWordWrapping);
    // Remembers the original top of each part of the card that lies below the name, to be shifted
    // when the name wraps. Parts with a flexible top margin are left out, since they follow the
    // card's bottom edge by themselves. This must happen before any layout with a wrapped name, as
    // the stored tops stand for a name of one line.
    if (auto card = nameLabel->superview())
      for (const auto& part : card->subviews())
        if (part->frame().origin.y > nameLabel->frame().maxY() &&
            !(part->autoresizingMask() & platform::ui::flexibleTopMargin))
          underName_.emplace_back(part, part->frame().origin.y);
  }
  if (!tableView)
    return;
  FeatureTableViewCell::registerIn(*tableView);
  registerCareTeamNibHeaderFooter(*tableView, CareTeamVitalFooterView::reuseIdentifier);
  if (auto me = self()) {
    tableView->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  }
  tableView->separatorColor = platform::graphics::Color::clear();
  // The inner table is always given the height of its whole content, so it leaves scrolling to the
  // table around it.
  tableView->isScrollEnabled = false;
  tableView->rowHeight = vitalRowHeight;
}

namespace careteamcells {
// The name's line in the nib, and the width the row leaves it (the nib's 205 of 375).
constexpr double kNameLine = 22;
// On a row 375 wide, 375 - 170 leaves the name 205. If the label's width in the nib changes, this
// must change too, or the row height from nameGrowth no longer fits the wrapping that
// layoutSubviews measures.
constexpr double kNameInset = 170;
// The card's parts stand this far in from its sides.
constexpr double kCardInset = 16;
}  // namespace careteamcells

double MemberListingTableViewCell::nameGrowth(const std::string& name, double rowWidth) {
  return heightBeyondLine(name, rowWidth - careteamcells::kNameInset, fontNamed("Lato-Bold", 16),
                          careteamcells::kNameLine);
}

void MemberListingTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  // The vitals take the card's width inside its 16-point sides, as the frequency box does, so that
  // on a wide card their boxes keep to its leading side in either direction.
  if (tableView && tableView->superview()) {
    auto frame = tableView->frame();
    frame.origin.x = careteamcells::kCardInset;
    frame.size.width =
        std::max(0.0, tableView->superview()->bounds().width() - 2 * careteamcells::kCardInset);
    if (frame != tableView->frame())
      tableView->setFrame(frame);
  }
  if (!nameLabel)
    return;
  // Measured from the label as it stands, while nameGrowth works from the row's width and a fixed
  // font. The two must agree, or the row is too low or too high for its name.
  const double growth = heightBeyondLine(nameLabel->text(), nameLabel->frame().size.width,
                                         nameLabel->font(), careteamcells::kNameLine);
  auto name = nameLabel->frame();
  name.size.height = careteamcells::kNameLine + growth;
  nameLabel->setFrame(name);
  // Each top is computed from the stored one, not from the current frame, so repeated passes do
  // not add up and a shorter name in a reused cell moves the parts back. With a growth of 22, a
  // part stored at 60 goes to 82.
  for (const auto& [weak, top] : underName_)
    if (auto part = weak.lock()) {
      auto frame = part->frame();
      frame.origin.y = top + growth;
      part->setFrame(frame);
    }
}

// Lists the vitals in the order of the stored features. Take A and C enabled and B disabled. A
// member with A enabled and B active gets the disclaimer and three rows: A, B and an unticked C.
// If that member's B is not active, only A and C are listed, without a disclaimer. Entries of a
// type that no stored feature has are dropped.
MemberListingTableViewCell::MergedVitals MemberListingTableViewCell::mergeVitals(
    const CareTeamMember& member) {
  using namespace careteamcells;
  MergedVitals out;
  std::vector<platform::Dictionary> features;
  for (const auto& feature : CareTeamSupportedFeature::fetchAll())
    features.push_back(feature.toDictionary());
  out.entries = member.shareInfoDictionaries();
  // With no stored features there is nothing to merge against: the member's own entries are
  // returned as they are, and `merged` stays false to tell configure so.
  if (features.empty())
    return out;
  const auto entries = dictionaries(out.entries);
  out.entries.clear();
  out.merged = true;
  const auto disabled = disabledTypes(features);
  // One active vital whose feature is disabled is enough for the disclaimer. This must be settled
  // before the loops below, because it decides whether disabled features and entries are taken in.
  for (const auto& entry : entries)
    if (isInteger(entry.get("active"), 1) && disabled.contains(typeOf(entry)))
      out.disclaimer = true;
  std::vector<std::optional<std::string>> memberTypes;
  for (const auto& entry : entries)
    if (out.disclaimer || isInteger(entry.get("enabled"), 1))
      memberTypes.push_back(typeOf(entry));
  for (const auto& feature : features) {
    if (!out.disclaimer && !isInteger(feature.get("enabled"), 1))
      continue;
    const auto type = typeOf(feature);
    if (std::find(memberTypes.begin(), memberTypes.end(), type) != memberTypes.end()) {
      // The search always finds an entry, because memberTypes was filled from these same entries.
      // When several entries share a type, the first one is shown.
      auto own = std::find_if(entries.begin(), entries.end(),
                              [&](const platform::Dictionary& e) { return typeOf(e) == type; });
      out.entries.push_back(platform::Value(*own));
    } else {
      // The member has no usable entry for this feature, so a copy of the feature stands in. Its
      // own "active" is the selection in the add-member form, not this member's, and has to be
      // cleared.
      platform::Dictionary unticked = feature;
      unticked.set("active", platform::Value(int64_t{0}));
      out.entries.push_back(platform::Value(unticked));
    }
  }
  return out;
}

// Uses the same merge as configure, so the height matches the rows the cell will show. It depends
// on the member and the stored features, not on this cell's fields, and can be asked before the
// cell is filled.
double MemberListingTableViewCell::vitalListHeight(const CareTeamMember& member) {
  const MergedVitals vitals = mergeVitals(member);
  return static_cast<double>(vitals.entries.size()) * vitalRowHeight +
         (vitals.disclaimer ? footerHeight : 0);
}

void MemberListingTableViewCell::configure(const std::optional<CareTeamMember>& member,
                                           platform::ui::IndexPath path) {
  // Cleared first because the cell is reused: a previous member's disclaimer would otherwise keep
  // its footer and add to the height.
  isDisabledVitalDisclaimer = false;
  indexPath = path;
  if (!member)
    return;
  const MergedVitals vitals = mergeVitals(*member);
  if (!vitals.merged) {
    shareInfo = member->shareInfo();
  } else {
    isDisabledVitalDisclaimer = vitals.disclaimer;
    shareInfoArray = vitals.entries;
    shareInfo.clear();
    for (const auto& entry : careteamcells::dictionaries(shareInfoArray)) {
      auto share = CareTeamMemberShareInfo::fromDictionary(entry);
      // The key joins the member's id and the vital's type, so the same vital of two members gets
      // two different keys. An unticked entry copied from a feature gets its key here as well.
      share.setCareGiverType(member->careGiverId() + share.type());
      shareInfo.push_back(share);
    }
    // Hands the model the same merged list that the rows are drawn from, so that a row index
    // reported by didTapFeature refers to the same entry on both sides.
    if (auto owner = delegate.lock())
      if (auto model = owner->careTeamViewModel())
        model->setShareInfo(shareInfo, path);
  }
  if (nameLabel)
    nameLabel->setText(member->name());
  const int64_t status = member->status();
  if (status >= 0 && status <= 2)
    showStatus(static_cast<CareTeamMemberStatus>(status));
  if (frequencyLabel)
    frequencyLabel->setText(
        reportfrequency::localizedTitles()[static_cast<size_t>(member->reportFrequency())]);
  // The inner table asks for its rows again only here, after shareInfo and the disclaimer flag are
  // final.
  if (tableView)
    tableView->reloadData();
}

void MemberListingTableViewCell::showStatus(CareTeamMemberStatus status) {
  const CareTeamStatusStyle style = displayStyle(status);
  if (statusLabel) {
    statusLabel->setText(localized(style.labelKey));
    statusLabel->setTextColor(colorFromHexString(style.textColor, 1));
  }
  if (statusBackgroundView) {
    statusBackgroundView->setBackgroundColor(colorFromHexString(style.backgroundColor, 1));
    statusBackgroundView->layer()->cornerRadius = badgeCornerRadius;
  }
  // A pending row is dimmed as a whole and cannot be deleted. A declined one dims only the labels
  // and arrows of its frequency and vitals part and can still be deleted. Frequency and report
  // buttons respond only when approved. Each value is written for every status, so a reused cell
  // does not keep the previous member's look.
  const bool pending = status == CareTeamMemberStatus::pending;
  const bool approved = status == CareTeamMemberStatus::approved;
  const bool declined = status == CareTeamMemberStatus::declined;
  if (contentView())
    contentView()->setAlpha(pending ? dimmedAlpha : 1.0);
  for (const auto& label : labelsOfFrequencyAndVitalReportSection)
    label->setAlpha(declined ? dimmedAlpha : 1.0);
  for (const auto& arrow : bottomHeadArrows)
    arrow->setAlpha(declined ? dimmedAlpha : 1.0);
  if (deleteButton)
    deleteButton->setUserInteractionEnabled(!pending);
  if (frequencyButton)
    frequencyButton->setUserInteractionEnabled(approved);
  if (reportButton)
    reportButton->setUserInteractionEnabled(approved);
}

// Reads what the last configure stored, unlike the overload that takes a member. Three vitals with
// the disclaimer give three row heights plus the footer.
double MemberListingTableViewCell::vitalListHeight() const {
  return static_cast<double>(shareInfo.size()) * vitalRowHeight +
         (isDisabledVitalDisclaimer ? footerHeight : 0);
}

// Changes the height constraint only; whether the member counts as expanded is kept by the model.
// Call it after configure, since the height comes from shareInfo.
void MemberListingTableViewCell::openVitalList() {
  if (HeightConstraintOfTableView)
    HeightConstraintOfTableView->setConstant(vitalListHeight());
  setNeedsLayout();
}

void MemberListingTableViewCell::closeVitalList() {
  if (HeightConstraintOfTableView)
    HeightConstraintOfTableView->setConstant(0);
  setNeedsLayout();
}

void MemberListingTableViewCell::vitalOptionButton() {
  if (tableView)
    tableView->reloadData();
  auto owner = delegate.lock();
  if (!indexPath || !owner)
    return;
  // The model flips the expansion before the owner reloads, so the reload already sees the new
  // state. Without a model the members are still reloaded and nothing opens or closes.
  if (auto model = owner->careTeamViewModel())
    model->toggleExpansion(*indexPath);
  owner->reloadMembers(std::nullopt);
}

void MemberListingTableViewCell::frequencyButtonAction() {
  auto owner = delegate.lock();
  if (indexPath && owner)
    owner->showFrequencyPicker(*indexPath);
}

void MemberListingTableViewCell::deleteButtonAction() {
  careteamcells::trackDelete();
  auto alert = CustomAlertView::create();
  alert->configure(localized("care_team_remove_confirm_message"), localized("def_yes"),
                   localized("def_no"), CustomAlertButtons::positiveAndDestructive);
  // The alert reports back to this cell, and nothing is deleted until positiveButtonActionInView
  // runs.
  alert->delegate = std::static_pointer_cast<CustomAlertViewActionDelegate>(self());
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void MemberListingTableViewCell::positiveButtonActionInView(CustomAlertView&) {
  auto owner = delegate.lock();
  if (!indexPath || !owner)
    return;
  careteamcells::trackDelete();
  auto model = owner->careTeamViewModel();
  // The row is checked against the model's list at the moment of the answer, because the list may
  // have become shorter while the alert was open. The connection check stands first, so it runs
  // even when the model is missing.
  const int row = indexPath->row;
  if (owner->checkConnection(true) && model && row >= 0 &&
      static_cast<size_t>(row) < model->newMemberList.size())
    owner->deleteMember(static_cast<size_t>(row));
}

int MemberListingTableViewCell::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(shareInfo.size());
}

std::shared_ptr<platform::ui::TableViewCell> MemberListingTableViewCell::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<FeatureTableViewCell>(
      table.dequeueReusableCell(FeatureTableViewCell::reuseIdentifier, path));
  // The table needs a cell for every row, so a blank one stands in when the nib gives no
  // FeatureTableViewCell.
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // The vital's tap comes to this cell first, which adds the member's path in didTapFeature before
  // passing it on.
  cell->delegate = std::static_pointer_cast<CareTeamFeatureTableViewCellDelegate>(self());
  if (path.row >= 0 && static_cast<size_t>(path.row) < shareInfo.size())
    cell->configure(shareInfo[static_cast<size_t>(path.row)], path);
  return cell;
}

double MemberListingTableViewCell::heightForRowAt(platform::ui::TableView&,
                                                  platform::ui::IndexPath) {
  return vitalRowHeight;
}

// Must follow the same flag as viewForFooterInSection and vitalListHeight, or the footer is cut
// off or leaves an empty strip.
double MemberListingTableViewCell::heightForFooterInSection(platform::ui::TableView&, int) {
  return isDisabledVitalDisclaimer ? footerHeight : 0;
}

std::shared_ptr<platform::ui::View> MemberListingTableViewCell::viewForFooterInSection(
    platform::ui::TableView& table,
    int) {
  if (!isDisabledVitalDisclaimer)
    return nullptr;
  auto footer = std::dynamic_pointer_cast<CareTeamVitalFooterView>(
      table.dequeueReusableHeaderFooterView(CareTeamVitalFooterView::reuseIdentifier));
  if (footer && footer->footerContentView)
    footer->footerContentView->setBackgroundColor(colorFromHexString("#ffffff", 1));
  return footer;
}

void MemberListingTableViewCell::didTapFeature(platform::ui::IndexPath featurePath) {
  auto owner = delegate.lock();
  if (featurePath.row < 0 || static_cast<size_t>(featurePath.row) >= shareInfo.size() || !owner ||
      !indexPath)
    return;
  // Two paths go out: the member's row in the outer table first, then the vital's row in the inner
  // one. shareInfo is not changed here; a new tick shows once the cell is configured again.
  owner->shareInfoToggled(*indexPath, featurePath);
}

}  // namespace vantaline

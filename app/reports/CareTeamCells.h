// The care team's rows and section views, each loaded from the nib of its class name:
// FeatureTableViewCell (one vital with a check box; it reports a tap and never changes its own
// mark), CareTeamFeatureSection and AddMemberButtonSection (the add-member form's section views),
// CareTeamReportFrequencyType (the form's frequency header), CareTeamVitalFooterView (the note
// under a member's vitals when one is no longer offered) and MemberListingTableViewCell (one member
// of the care-team list: name, status badge, frequency, the vitals shared with the member, delete).
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/CareTeamRecords.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class CareTeamViewModel;

// Registers the row or the section view of the nib named `name` (its class name) under that name.
// On a tablet, a care-team form's table in the centred column of the app's other forms and its
// button 16 points inside the column, the screen beside it in the form's colour; nothing on a
// phone.
void keepCareTeamFormToTheColumn(platform::ui::View& root,
                                 platform::ui::View* table,
                                 platform::ui::View* button);
void registerCareTeamNibCell(platform::ui::TableView& table, const std::string& name);
void registerCareTeamNibHeaderFooter(platform::ui::TableView& table, const std::string& name);

class CareTeamFeatureTableViewCellDelegate {
 public:
  virtual ~CareTeamFeatureTableViewCellDelegate() = default;
  virtual void didTapFeature(platform::ui::IndexPath indexPath) = 0;
};

class FeatureTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "FeatureTableViewCell";
  // Alpha of a vital that cannot be chosen.
  static constexpr double greyedAlpha = 0.3;

  FeatureTableViewCell();
  static void registerIn(platform::ui::TableView& table);

  std::shared_ptr<platform::ui::ImageView> boxImage;
  std::shared_ptr<platform::ui::Label> title;
  std::shared_ptr<platform::ui::Button> selectFeatureButtonOutlet;
  std::optional<platform::ui::IndexPath> selectedIndex;
  std::weak_ptr<CareTeamFeatureTableViewCellDelegate> delegate;
  // How far the box and its title stand further in than in a member's card: a list that spans
  // the screen starts its rows at the margin of its headings.
  double leadingInset = 0;

  void layoutSubviews() override;
  // The record at the row (which the caller keeps inside the list): greyed when not enabled,
  // ticked when active.
  void configure(const std::vector<CareTeamSupportedFeature>& features,
                 platform::ui::IndexPath indexPath);
  // One share entry: greyed when its type is a stored feature's that is not enabled.
  void configure(const CareTeamMemberShareInfo& shareInfo, platform::ui::IndexPath indexPath);
  void selectFeatureButtonAction();
  // Whether the row takes taps (the greyed state does not).
  bool isSelectable() const;

 private:
  void show(bool greyed, bool active, const std::string& text);
};

class CareTeamFeatureSection : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* reuseIdentifier = "CareTeamFeatureSection";
};

class AddMemberButtonSectionDelegate {
 public:
  virtual ~AddMemberButtonSectionDelegate() = default;
  virtual void addAnotherMember() = 0;
};

class AddMemberButtonSection : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* reuseIdentifier = "AddMemberButtonSection";
  AddMemberButtonSection();
  std::weak_ptr<AddMemberButtonSectionDelegate> delegate;
  std::shared_ptr<platform::ui::Button> addAnotherMemberButtonOutlet;
  void addMemberButtonAction();
};

// The add-member form's frequency header: its button asks the delegate to show the frequency
// picker (weekly, monthly) on the delegate's current choice.
class CareTeamReportFrequencyTypeDelegate {
 public:
  virtual ~CareTeamReportFrequencyTypeDelegate() = default;
  virtual std::optional<ReportFrequency> chosenReportFrequency() const = 0;
  virtual void showFrequencyPicker(const std::vector<std::string>& options,
                                   int pickerType,
                                   int selectedIndex) = 0;
};

class CareTeamReportFrequencyType : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* reuseIdentifier = "CareTeamReportFrequencyType";
  CareTeamReportFrequencyType();
  std::shared_ptr<platform::ui::ImageView> arrowImage;
  std::shared_ptr<platform::ui::Button> typeButtonOutlet;
  std::weak_ptr<CareTeamReportFrequencyTypeDelegate> delegate;
  void typeButtonAction();
  // Under right-to-left the caption stands at the right and the drop-down box left of it.
  void awakeFromNib() override;
};

class CareTeamVitalFooterView : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* reuseIdentifier = "CareTeamVitalFooterView";
  CareTeamVitalFooterView();
  std::shared_ptr<platform::ui::View> footerContentView;
  std::shared_ptr<platform::ui::Label> disclaimerLabel;
};

class MemberListingTableViewCellDelegate {
 public:
  virtual ~MemberListingTableViewCellDelegate() = default;
  virtual std::shared_ptr<CareTeamViewModel> careTeamViewModel() = 0;
  virtual void showFrequencyPicker(platform::ui::IndexPath indexPath) = 0;
  virtual void shareInfoToggled(platform::ui::IndexPath memberIndexPath,
                                platform::ui::IndexPath featureIndexPath) = 0;
  virtual void reloadMembers(std::optional<platform::ui::IndexPath> indexPath) = 0;
  virtual bool checkConnection(bool dismissingPopup) = 0;
  virtual void deleteMember(size_t row) = 0;
};

class MemberListingTableViewCell : public platform::ui::TableViewCell,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate,
                                   public CareTeamFeatureTableViewCellDelegate,
                                   public CustomAlertViewActionDelegate {
 public:
  static constexpr const char* reuseIdentifier = "MemberListingTableViewCell";
  // The row without its vitals; each vital row; the footer under them.
  static constexpr double closedHeight = 196;
  static constexpr double vitalRowHeight = 50;
  static constexpr double footerHeight = 50;
  static constexpr double dimmedAlpha = 0.5;
  static constexpr double badgeCornerRadius = 3;

  MemberListingTableViewCell();
  static void registerIn(platform::ui::TableView& table);
  void awakeFromNib() override;
  // How much taller than closedHeight a row of that width is for the member's name: the name
  // wraps, and what lies under it moves down by the lines it takes beyond the first.
  static double nameGrowth(const std::string& name, double rowWidth);
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::Label> nameLabel;
  std::shared_ptr<platform::ui::Label> statusLabel;
  std::shared_ptr<platform::ui::ImageView> arrowImg;
  std::shared_ptr<platform::ui::TableView> tableView;
  std::shared_ptr<platform::ui::LayoutConstraint> HeightConstraintOfTableView;
  std::shared_ptr<platform::ui::Label> frequencyLabel;
  std::shared_ptr<platform::ui::View> statusBackgroundView;
  std::shared_ptr<platform::ui::Button> deleteButton;
  std::shared_ptr<platform::ui::Button> reportButton;
  std::shared_ptr<platform::ui::Button> frequencyButton;
  std::shared_ptr<platform::ui::Button> vitalOptionButtonOutlet;
  std::vector<std::shared_ptr<platform::ui::Label>> labelsOfFrequencyAndVitalReportSection;
  std::vector<std::shared_ptr<platform::ui::ImageView>> bottomHeadArrows;
  std::vector<CareTeamMemberShareInfo> shareInfo;
  std::optional<platform::ui::IndexPath> indexPath;
  std::weak_ptr<MemberListingTableViewCellDelegate> delegate;
  platform::Array shareInfoArray;
  bool isDisabledVitalDisclaimer = false;

  // A member's share entries merged with the stored supported features (as dictionaries): with
  // no vital the member receives switched off, one entry per enabled feature (the member's own
  // when it has an enabled one, else the feature unticked); with one, every feature and the
  // disclaimer. Without stored features the member's own entries, as they are.
  struct MergedVitals {
    platform::Array entries;
    bool disclaimer = false;
    bool merged = false;
  };
  static MergedVitals mergeVitals(const CareTeamMember& member);
  // The open row's inner list height for that member: its rows and the footer.
  static double vitalListHeight(const CareTeamMember& member);

  // Fills the row from an unmanaged copy of the member: its share entries merged with the stored
  // supported features (handed to the view model for that row), name, badge and frequency.
  void configure(const std::optional<CareTeamMember>& member, platform::ui::IndexPath path);
  void showStatus(CareTeamMemberStatus status);
  void openVitalList();
  void closeVitalList();
  // The height the inner list takes when open.
  double vitalListHeight() const;

  void vitalOptionButton();
  void frequencyButtonAction();
  void deleteButtonAction();

  // Inner list.
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
  double heightForFooterInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& table,
                                                             int) override;
  void didTapFeature(platform::ui::IndexPath featurePath) override;
  // The delete confirmation's Yes.
  void positiveButtonActionInView(CustomAlertView& view) override;

 private:
  // The card's parts under the name with their tops in the nib, moved down as the name wraps.
  std::vector<std::pair<std::weak_ptr<platform::ui::View>, double>> underName_;
  std::shared_ptr<MemberListingTableViewCell> self();
};

}  // namespace vantaline

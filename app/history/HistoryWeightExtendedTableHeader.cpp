#include "history/HistoryWeightExtendedTableHeader.h"

#include "data/UserProfile.h"
#include "platform/ui/StackView.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/ThemedLabels.h"
#include "ui/WQFonts.h"
#include "ui/WeightUnitLabel.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace tableheader {

using platform::ui::Rect;

std::shared_ptr<DefaultLabel> title(const std::string& key, double size = 14) {
  auto label = std::make_shared<DefaultLabel>(Rect(0, 0, 60, 20));
  label->setText(key.empty() ? std::string() : localized(key));
  label->setFont(fontNamed("Lato-Bold", size));
  label->setNumberOfLines(2);
  label->setTextAlignment(platform::ui::TextAlignment::center);
  return label;
}

// A column: its title over its unit (when it has one), set as one block in the middle of the row.
// Each line takes the height its text needs at the column's own width, so a column whose title
// fits one line sets it on the same line as its neighbours' titles, and the units share the line
// below; a column without a unit text centres its title alone.
class Column : public platform::ui::StackView {
 public:
  using StackView::StackView;

  void layoutSubviews() override {
    Rect area = bounds();
    if (isLayoutMarginsRelativeArrangement) {
      const auto m = layoutMargins();
      area = Rect(area.origin.x + m.left, area.origin.y + m.top, area.size.width - m.left - m.right,
                  area.size.height - m.top - m.bottom);
    }
    std::vector<std::pair<View*, double>> lines;
    double total = 0;
    for (const auto& view : arrangedSubviews()) {
      if (view->isHidden())
        continue;
      const double height = view->sizeThatFits({area.size.width, 0}).height;
      lines.emplace_back(view.get(), height);
      total += height;
    }
    double y = area.origin.y + std::max(0.0, (area.size.height - total) / 2);
    for (auto [view, height] : lines) {
      view->setFrame(Rect(area.origin.x, y, area.size.width, height));
      y += height;
    }
  }
};

std::shared_ptr<platform::ui::StackView> column(
    std::initializer_list<std::shared_ptr<DefaultLabel>> labels) {
  auto stack = std::make_shared<Column>(Rect(0, 0, 60, 44));
  stack->axis = platform::ui::LayoutConstraintAxis::vertical;
  for (const auto& label : labels)
    stack->addArrangedSubview(label);
  return stack;
}

std::optional<UserProfile> currentProfile() {
  return UserProfile::fetch(UserProfileManager::currentUserEmail());
}

}  // namespace tableheader

std::shared_ptr<HistoryWeightExtendedTableHeader> HistoryWeightExtendedTableHeader::create(
    platform::ui::Rect frame) {
  auto header = std::make_shared<HistoryWeightExtendedTableHeader>();
  header->setFrame(frame);
  header->build();
  return header;
}

void HistoryWeightExtendedTableHeader::build() {
  using namespace tableheader;
  setBackgroundColor(platform::graphics::Color::fromHex("#EFF5FA"));
  // The main value's title reads at the size of the time title beside it; the further columns
  // keep 14 to fit their narrower widths.
  timeLabel = title("def_time_label", 16);
  weightLabel = title("def_weight", 16);
  weightUnitLabel = title("def_kg");
  weightUnitLabel->setFont(fontNamed("Lato-Regular", 14));
  bmiLabel = title("def_bmi");
  bmiUnitLabel = title("");
  bmiUnitLabel->setFont(fontNamed("Lato-Regular", 14));
  restingMetabolismLabel = title("def_resting_metabolism");
  weightView = column({weightLabel, weightUnitLabel});
  BMIView = column({bmiLabel, bmiUnitLabel});
  restingMetabolismView = column({restingMetabolismLabel});
  bodyFatView = column({title("def_body_fat")});
  skeletalView = column({title("def_skeletal_muscle")});
  visceralView = column({title("def_visceral_fat")});
  timeView_ = column({timeLabel});
  deviceIconView = std::make_shared<platform::ui::View>(Rect(0, 0, 30, 44));
  auto row = std::make_shared<platform::ui::StackView>(bounds());
  row->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  row->distribution = platform::ui::StackViewDistribution::fillEqually;
  // Every column spans the row's height and centres its own lines.
  row->alignment = platform::ui::StackViewAlignment::fill;
  row->spacing = 4;
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           timeView_, weightView, BMIView, restingMetabolismView, bodyFatView, skeletalView,
           visceralView, deviceIconView})
    row->addArrangedSubview(view);
  addSubview(row);
}

void HistoryWeightExtendedTableHeader::layoutSubviews() {
  View::layoutSubviews();
  for (const auto& subview : subviews())
    subview->setFrame(bounds().insetBy(8, 0));
  // The time (or date) title starts where the rows' times do, from the leading side; a list whose
  // rows centre their times centres it.
  if (!timeView_ || !timeLabel)
    return;
  const bool rightToLeft = effectiveUserInterfaceLayoutDirection() ==
                           platform::ui::UserInterfaceLayoutDirection::rightToLeft;
  const bool leading = timeTitleInset_.has_value();
  timeView_->isLayoutMarginsRelativeArrangement = leading;
  if (leading)
    timeView_->setLayoutMargins(
        {0, rightToLeft ? 0 : *timeTitleInset_, 0, rightToLeft ? *timeTitleInset_ : 0});
  timeLabel->setTextAlignment(!leading      ? platform::ui::TextAlignment::center
                              : rightToLeft ? platform::ui::TextAlignment::right
                                            : platform::ui::TextAlignment::left);
  timeView_->setNeedsLayout();
}

void HistoryWeightExtendedTableHeader::configure(int segmentIndex, VitalDataCategory category) {
  using tableheader::currentProfile;
  const auto bold16 = fontNamed("Lato-Bold", 16);
  const auto regular14 = fontNamed("Lato-Regular", 14);
  const std::string_view vital = rawValue(category);
  const bool sleep = vital == "sleep";
  const bool temperature = vital == "temperature";
  const bool oxygen = vital == "bloodOxygen";
  const bool other = !sleep && !temperature && !oxygen;
  // The rows' times stand 16 points in from the leading edge (the sleep rows' dates 20), the
  // temperature rows' are centred in their column; the header's own inset is 8.
  timeTitleInset_ = temperature ? std::nullopt : std::optional<double>(sleep ? 12 : 8);
  setNeedsLayout();

  for (auto [view, name] :
       {std::pair{&visceralView, "visceralView"}, std::pair{&skeletalView, "skeletalView"},
        std::pair{&bodyFatView, "bodyFatView"}})
    requiredOutlet(*view, "HistoryWeightExtendedTableHeader", name)
        .setHidden(!other || segmentIndex == 1);
  requiredOutlet(BMIView, "HistoryWeightExtendedTableHeader", "BMIView")
      .setHidden(temperature || (other && segmentIndex == 2));
  requiredOutlet(restingMetabolismView, "HistoryWeightExtendedTableHeader", "restingMetabolismView")
      .setHidden(temperature || oxygen || (other && segmentIndex == 2));
  if (!other) {
    requiredOutlet(weightUnitLabel, "HistoryWeightExtendedTableHeader", "weightUnitLabel")
        .setHidden(sleep);
    requiredOutlet(deviceIconView, "HistoryWeightExtendedTableHeader", "deviceIconView")
        .setHidden(true);
  }
  if (oxygen)
    requiredOutlet(bmiUnitLabel, "HistoryWeightExtendedTableHeader", "bmiUnitLabel")
        .setHidden(false);

  if (sleep) {
    auto& time = requiredOutlet(timeLabel, "HistoryWeightExtendedTableHeader", "timeLabel");
    time.setText(localized("def_date_label"));
    time.setFont(bold16);
    requiredOutlet(weightLabel, "HistoryWeightExtendedTableHeader", "weightLabel")
        .setText(localized("sleep_start_label"));
    // The end title reads at the size of the date and start titles beside it (the layout's 14 is
    // for the weight list's narrower BMI column).
    auto& end = requiredOutlet(bmiLabel, "HistoryWeightExtendedTableHeader", "bmiLabel");
    end.setText(localized("sleep_end_label"));
    end.setFont(bold16);
    requiredOutlet(restingMetabolismLabel, "HistoryWeightExtendedTableHeader",
                   "restingMetabolismLabel")
        .setAttributedText(twoLineAttributedString(localized("activity_goal_achieved_label"), "\n",
                                                   bold16, regular14));
  } else if (temperature) {
    auto& time = requiredOutlet(timeLabel, "HistoryWeightExtendedTableHeader", "timeLabel");
    time.setText(localized("def_time_label"));
    time.setFont(bold16);
    requiredOutlet(weightLabel, "HistoryWeightExtendedTableHeader", "weightLabel")
        .setText(localized("def_temperature"));
    auto profile = currentProfile();
    if (!profile)
      return;
    requiredOutlet(weightUnitLabel, "HistoryWeightExtendedTableHeader", "weightUnitLabel")
        .setText(localized(profile->temperatureUnit() != 0 ? "temperature_fahrenheit_symbol"
                                                           : "temperature_celsius_symbol"));
  } else if (oxygen) {
    auto& time = requiredOutlet(timeLabel, "HistoryWeightExtendedTableHeader", "timeLabel");
    time.setText(localized("def_time_label"));
    time.setFont(bold16);
    auto& title = requiredOutlet(weightLabel, "HistoryWeightExtendedTableHeader", "weightLabel");
    auto& unit =
        requiredOutlet(weightUnitLabel, "HistoryWeightExtendedTableHeader", "weightUnitLabel");
    title.setText(localized("def_oxygen"));
    unit.setText("%");
    title.setFont(bold16);
    unit.setFont(regular14);
    auto& pulse = requiredOutlet(bmiLabel, "HistoryWeightExtendedTableHeader", "bmiLabel");
    auto& pulseUnit =
        requiredOutlet(bmiUnitLabel, "HistoryWeightExtendedTableHeader", "bmiUnitLabel");
    pulse.setText(localized("def_pulse"));
    pulseUnit.setText(localized("def_bpm_title"));
    pulse.setFont(bold16);
    pulseUnit.setFont(regular14);
  } else {
    auto profile = currentProfile();
    const std::string unit = profile ? profile->weightUnit() : std::string();
    requiredOutlet(weightUnitLabel, "HistoryWeightExtendedTableHeader", "weightUnitLabel")
        .setText(unit == "lbs"  ? vantaline::weightUnitLabel(0)
                 : unit == "st" ? std::string()
                                : vantaline::weightUnitLabel(1));
  }
}

}  // namespace vantaline

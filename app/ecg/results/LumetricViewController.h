// The findings of the kit's automatic rhythm analysis, one row each with its title and
// description (property list "LumetricAlgorithmFindings"). A description holding the link text
// ("lumetric_label_description") shows it coloured; a tap on it opens the help article on
// recording a good ECG. Opened by the result screens' information button.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class TapGestureRecognizer;
}

namespace vantaline {

class LumetricModel {
 public:
  // The localised texts of the keys under "Title" and "Description" (empty when absent).
  explicit LumetricModel(const platform::Dictionary& dictionary);
  std::string lumetricTitle;
  std::string lumetricDescription;
  // "Title: <title>\nDescription: <description>".
  std::string description() const;
};

class LumetricViewModel {
 public:
  // Reads the findings at once; an absent or malformed list gives none.
  LumetricViewModel();
  std::vector<LumetricModel> lumetricList;
};

class LumetricCellDelegate {
 public:
  virtual ~LumetricCellDelegate() = default;
};

class LumetricCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kScreenName = "EKG_LUMETRIC_SCREEN";
  LumetricCell();

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  // A tap on the link acts only while a delegate is set.
  std::weak_ptr<LumetricCellDelegate> delegate;
  std::optional<LumetricModel> lumetricModel;

  void configure();
  // Opens the help article when the tap lies on the link text.
  void learnToRecordLabelTapped(const platform::ui::TapGestureRecognizer& tap);
  // The help article on recording a good ECG; its host is the run-time setting
  // "EKG_HELP_HOST".
  static std::string helpArticleURL();
  // The row's height at the table's width: the title and the description as it wraps.
  static double height(const LumetricModel& model, double width);
  void layoutSubviews() override;

 private:
  std::shared_ptr<platform::ui::TapGestureRecognizer> linkTap_;
  std::optional<platform::ui::TextRange> linkRange_;
};

class LumetricViewController : public BaseViewController,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate,
                               public LumetricCellDelegate {
 public:
  LumetricViewController();

  std::shared_ptr<platform::ui::TableView> lumetricTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<LumetricViewModel> viewModel;

  void viewDidLoad() override;
  // Landscape with the combined monitor's recorder chosen, else portrait.
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
};

}  // namespace vantaline

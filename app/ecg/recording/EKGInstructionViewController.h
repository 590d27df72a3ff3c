// The finger-placement instructions shown before a recording: the correct placements, then the
// incorrect ones, each row a picture of the hand and of the thumb with a caption and an
// explanation, read from the bundle list "EKGInstructions". The list is part of the app: an entry
// without one of its six keys, or with a value of another kind, is a programming error.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace vantaline {

enum class EKGInstructionType { correct, inCorrect };

// The section header of a type for a table of the given width.
std::shared_ptr<platform::ui::View> headerView(EKGInstructionType type, double width);

struct EKGInstruction {
  EKGInstructionType isFingerPlacementCorrect = EKGInstructionType::correct;
  std::string sectionTitle;          // kept, not shown
  std::string fingerAnnotation;      // localisation key
  std::string placementDescription;  // localisation key
  std::string handImage;
  std::string thumbImage;
};

class EKGInstructionViewModel {
 public:
  std::map<EKGInstructionType, std::vector<EKGInstruction>> ekgInstructionsDataDictionary;
  const std::vector<EKGInstructionType> ekgInstructionTypes = {EKGInstructionType::correct,
                                                               EKGInstructionType::inCorrect};

  // Reads "EKGInstructions"; a missing list, or one of another shape, changes nothing.
  void loadInstructions();
  // Entries in order into their type's list. Throws (a programming error) for an entry without
  // one of its keys or with a value of another kind.
  void parseInstructions(const std::vector<platform::Dictionary>& entries);
};

class EKGInstructionTableViewCell : public platform::ui::TableViewCell {
 public:
  EKGInstructionTableViewCell();
  std::shared_ptr<platform::ui::Label> fingerAnnotationLabel;
  std::shared_ptr<platform::ui::Label> fingerPlacementDescriptionLabel;
  std::shared_ptr<platform::ui::ImageView> thumbPlacementImageView;
  std::shared_ptr<platform::ui::ImageView> palmImageView;
  std::shared_ptr<platform::ui::ImageView> tickImageView;
  std::shared_ptr<platform::ui::View> containerSubView;

  void configure(const EKGInstruction& instruction);
  // The row's height for the instruction at the width: the pictures, the caption and the
  // explanation as it wraps.
  static double height(const EKGInstruction& instruction, double width);
  void layoutSubviews() override;
};

class EKGInstructionViewController : public BaseViewController,
                                     public platform::ui::TableViewDataSource,
                                     public platform::ui::TableViewDelegate {
 public:
  EKGInstructionViewController();

  std::shared_ptr<platform::ui::TableView> ekgInstructionsTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  const std::shared_ptr<EKGInstructionViewModel> ekgInstructionViewModel;
  const double tableViewRowEstimateHeight = 300.0;
  const double tableViewHeaderHeight = 60.0;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath ip) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int section) override;

 private:
  const std::vector<EKGInstruction>& instructions(int section) const;
};

}  // namespace vantaline

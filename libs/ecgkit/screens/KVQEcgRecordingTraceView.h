// KVQEcgRecordingTraceView: a stored recording on its own, for embedding: the scrollable strip
// of a record (six leads for a six-lead recording) with the scale label and the lead names, which
// stand in a column left of the strip, without result bar or invert button. Switches hide the
// labels (their layout stays), stop the user's scrolling and invert the trace. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "../interface/KVQEcgRecord.h"
#include "../ui/PRJMapping.h"
#include "KVQEcgFileView.h"
#include "KVQScrollView.h"
#include "ZQEcgRecordingResultView.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Label.h"

namespace ritmova {

class KVQEcgRecordingTraceView : public PRJProjectableView {
 public:
  // initWithEcg:
  static std::shared_ptr<KVQEcgRecordingTraceView> create(std::shared_ptr<KVQEcgRecord> ecg);

  bool isScaleLabelHidden() const { return isScaleLabelHidden_; }
  void setIsScaleLabelHidden(bool hidden);
  bool isLeadLabelsHidden() const { return isLeadLabelsHidden_; }
  void setIsLeadLabelsHidden(bool hidden);
  bool isScrollable() const { return isScrollable_; }
  void setIsScrollable(bool on);
  void invertEcgChart();
  static platform::graphics::AttributedString invertLabelWithNavyString(const std::string& navy,
                                                                        const std::string& teal);
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;
  void layoutSubviews() override;
  void layoutLabels();

  std::vector<std::shared_ptr<platform::ui::Label>> labels;
  bool largeLayout = false;
  std::shared_ptr<KVQScrollView> ecgScrollView;
  std::shared_ptr<KVQEcgFileView> fileView;
  std::shared_ptr<platform::ui::Label> scaleLabel;
  std::shared_ptr<KVQEcgRecord> ecg;
  std::shared_ptr<ZQEcgRecordingResultView> resultView;
  std::shared_ptr<platform::ui::Label> resultLabel;
  std::shared_ptr<platform::ui::Label> bpmLabel;
  std::shared_ptr<platform::ui::View> dividerLine;

 private:
  KVQEcgRecordingTraceView() = default;
  // The x the lead names stand at: 10 points in from the key window's safe area.
  static double leadNamesLeft();
  bool isScaleLabelHidden_ = false;
  bool isLeadLabelsHidden_ = false;
  bool isScrollable_ = false;
};

}  // namespace ritmova

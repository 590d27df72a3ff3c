// The progress displays screens build from interface files.
//  - StrippedProgressBar: the green striped bar with square ends, corner radius 5, no gloss, no
//    inner shadow, still stripes 15 wide and no text.
//  - HorizontalProgressView: a message above a striped bar; requiredHeight() is the height the
//    message needs plus the room of the bar and margins (157 without any message text).
//  - CustomProgressBarView: a goal bar with a header, optional labels above it and a label below
//    that follows the end of the fill (starting there up to half full, ending there beyond);
//    the fill has rounded ends.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/StripedProgressBar.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class DefaultLabel;

class StrippedProgressBar : public platform::ui::StripedProgressBar {
 public:
  // The nib loader's way: the three colours are set before the component is made, then the
  // shared set-up runs, as for a bar made with a frame.
  StrippedProgressBar();
  explicit StrippedProgressBar(platform::ui::Rect frame);

  // Stripes "#259569", progress "#0B6743", track "#EFF5FA".
  platform::graphics::Color thinLineColor = stripedBarColor("#259569");
  platform::graphics::Color thickLineColor = stripedBarColor("#0B6743");
  platform::graphics::Color barBackgroundColor = stripedBarColor("#EFF5FA");

 private:
  static platform::graphics::Color stripedBarColor(const char* hex);
  // Flat, rounded and clipped, still stripes 15 wide, no text, the three colours.
  void setUpBar();
};

class HorizontalProgressView : public platform::ui::View {
 public:
  HorizontalProgressView();
  explicit HorizontalProgressView(platform::ui::Rect frame);

  static constexpr double progressMessageFontSize = 14;
  static constexpr double progressElementTopBottomSpaces = 57;
  static constexpr double defaultProgressViewHeight = 100;
  std::shared_ptr<StrippedProgressBar> progressBar;
  std::shared_ptr<DefaultLabel> progressText;

  double requiredHeight();

 private:
  void setUp();
  bool loaded_ = false;
};

class CustomProgressBarView : public platform::ui::View {
 public:
  CustomProgressBarView();
  explicit CustomProgressBarView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::View> contentView;
  std::shared_ptr<platform::ui::Label> headerLabel;
  std::shared_ptr<platform::ui::ProgressView> progressBar;
  std::shared_ptr<DefaultLabel> belowLabel;
  std::shared_ptr<platform::ui::View> topLabelView;
  std::shared_ptr<platform::ui::Label> topLeftLabel;
  std::shared_ptr<platform::ui::Label> topRightLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> topLabelViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> belowLabelLeadingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> belowLabelTrailingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> belowLabelHeightConstraint;

  int progressType() const { return progressType_; }
  void setProgressType(int type);
  float progress() const { return progress_; }
  void setProgress(float progress);
  platform::graphics::Color progressTintColor() const { return progressTintColor_; }
  void setProgressTintColor(platform::graphics::Color color);
  platform::graphics::Color trackTintColor() const { return trackTintColor_; }
  void setTrackTintColor(platform::graphics::Color color);
  platform::graphics::Color headerLabelColor() const { return headerLabelColor_; }
  void setHeaderLabelColor(platform::graphics::Color color);
  platform::graphics::Color topLabelsColor() const { return topLabelsColor_; }
  void setTopLabelsColor(platform::graphics::Color color);
  const platform::graphics::Font& topLabelsFont() const { return topLabelsFont_; }
  void setTopLabelsFont(platform::graphics::Font font);
  const platform::graphics::Font& headerLabelFont() const { return headerLabelFont_; }
  void setHeaderLabelFont(platform::graphics::Font font);
  const std::string& headerLabelString() const { return headerLabelString_; }
  void setHeaderLabelString(std::string text);
  std::string topLeftLabelString;
  std::string topRightLabelString;
  std::string belowLabelString;
  const std::optional<platform::graphics::AttributedString>& belowLabelAttributedString() const {
    return belowLabelAttributedString_;
  }
  void setBelowLabelAttributedString(std::optional<platform::graphics::AttributedString> text);

  void applyProgressType();
  void updateProgress();
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  void setUp();

  int progressType_ = 0;
  float progress_ = 0;
  platform::graphics::Color progressTintColor_ = platform::graphics::Color::black();
  platform::graphics::Color trackTintColor_ = platform::graphics::Color::whiteColor();
  platform::graphics::Color headerLabelColor_;
  platform::graphics::Color topLabelsColor_;
  platform::graphics::Font topLabelsFont_;
  platform::graphics::Font headerLabelFont_;
  std::string headerLabelString_;
  std::optional<platform::graphics::AttributedString> belowLabelAttributedString_;
};

}  // namespace vantaline

// Building blocks of the app's lists.
//  - CustomHeaderFooter with HeaderFooterContent: a section footer carrying one wide button that
//    tells its delegate when tapped (nothing without one); configureFooterButton() styles it and
//    pins the content to its superview.
//  - CustomHeaderWithLabel with CustomHeaderContent: a section header carrying one label.
//  - DynamicSizeTableView, DynamicHeightCollectionView: their intrinsic size is their content
//    size, so enclosing layouts give them all of it; a layout pass that finds the bounds differing
//    from the content size invalidates the intrinsic size.
//  - InstructionsCollectionViewCellViewModel: one numbered instruction step read from a
//    dictionary.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomHeaderFooterDelegate {
 public:
  virtual ~CustomHeaderFooterDelegate() = default;
  virtual void footerButtonTapped() = 0;
};

class HeaderFooterContent : public platform::ui::View {
 public:
  HeaderFooterContent();

  std::weak_ptr<CustomHeaderFooterDelegate> delegate;
  std::shared_ptr<platform::ui::Button> footerButton;
  std::shared_ptr<platform::ui::LayoutConstraint> footerButtonWidthConstraint;

  void didTapButton();
  // Needs the content inside its superview and its outlets connected.
  void configureFooterButton(const std::string& title, double width);
};

class CustomHeaderFooter : public platform::ui::TableViewHeaderFooterView {
 public:
  std::weak_ptr<HeaderFooterContent> content;
};

class CustomHeaderContent : public platform::ui::View {
 public:
  CustomHeaderContent();
  std::shared_ptr<platform::ui::Label> headerLabel;
};

class CustomHeaderWithLabel : public platform::ui::TableViewHeaderFooterView {
 public:
  std::weak_ptr<CustomHeaderContent> content;
};

class DynamicSizeTableView : public platform::ui::TableView {
 public:
  using TableView::TableView;
  platform::ui::Size intrinsicContentSize() const override { return contentSize(); }
  void layoutSubviews() override;
};

class DynamicHeightCollectionView : public platform::ui::CollectionView {
 public:
  using CollectionView::CollectionView;
  platform::ui::Size intrinsicContentSize() const override { return contentSize(); }
  void layoutSubviews() override;
};

class InstructionsCollectionViewCellViewModel {
 public:
  explicit InstructionsCollectionViewCellViewModel(const platform::Dictionary& dictionary);

  std::optional<std::string> instructionTitle;
  std::optional<std::string> instructionImage;
  std::optional<int64_t> instructionNumber;
};

}  // namespace vantaline

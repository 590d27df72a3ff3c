// ZQTextField: an outlined text field. Its placeholder rises into a small title in a notch of the
// outline once text is entered; the outline and title take the idle (navy at 0.1), active (teal)
// or error (red) look, and a non-empty error text is appended to the title as "<placeholder> -
// <error>". In drop-down mode a chevron button stands at the right end behind a separator line,
// the caret is hidden, and a tap on the field tells the delegate. Created with create(); used on
// the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "PRJMapping.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace ritmova {

class ZQTextField;

class ZQTextFieldDelegate {
 public:
  virtual ~ZQTextFieldDelegate() = default;
  virtual void textFieldDidChange(ZQTextField&) {}
  virtual void textFieldDidTapDropDown(ZQTextField&) {}
  virtual bool textFieldShouldChangeCharactersInRange(ZQTextField&,
                                                      platform::ui::TextRange,
                                                      const std::string&) {
    return true;
  }
  virtual void textFieldDidBeginEditing(ZQTextField&) {}
  virtual void textFieldDidEndEditing(ZQTextField&) {}
  virtual bool textFieldShouldReturn(ZQTextField&) { return true; }
  virtual bool textFieldShouldEndEditing(ZQTextField&) { return true; }
};

class ZQTextField : public platform::ui::View, public platform::ui::TextFieldDelegate {
 public:
  static std::shared_ptr<ZQTextField> create(const Rect& frame = Rect());

  bool dropDown() const { return dropDown_; }
  void setDropDown(bool on);
  bool isPlaceholderTitleHidden() const { return placeholderTitleHidden_; }
  void setPlaceholderTitleHidden(bool on);
  bool active() const { return active_; }
  void setActive(bool on);
  std::shared_ptr<platform::ui::View> inputAccessoryView;
  void setDelegate(std::weak_ptr<ZQTextFieldDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<ZQTextFieldDelegate> delegate() const { return delegate_.lock(); }
  const std::optional<std::string>& errorString() const { return errorString_; }
  void setErrorString(std::optional<std::string> error);
  const std::shared_ptr<platform::ui::TextField>& textField() const { return textField_; }
  const std::shared_ptr<platform::ui::Label>& hintLabel() const { return hintLabel_; }
  const platform::graphics::Color& borderColor() const { return borderColor_; }
  // The fill inside the outline (the view's own background stays clear).
  platform::graphics::Color fillColor = platform::graphics::Color::whiteColor();
  const std::shared_ptr<platform::ui::ImageView>& dropDownImageView() const {
    return dropDownImageView_;
  }
  const std::shared_ptr<platform::ui::TapGestureRecognizer>& dropDownTapGestureRecognizer() const {
    return dropDownTap_;
  }

  // Forwarded to the inner field.
  const std::string& text() const { return textField_->text(); }
  void setText(std::string text);
  const std::string& placeholder() const { return textField_->placeholder(); }
  void setPlaceholder(std::string placeholder);
  bool secureTextEntry() const { return textField_->isSecureTextEntry; }
  void setSecureTextEntry(bool on) { textField_->isSecureTextEntry = on; }
  platform::ui::KeyboardType keyboardType() const { return textField_->keyboardType; }
  void setKeyboardType(platform::ui::KeyboardType t) { textField_->keyboardType = t; }
  platform::ui::TextAlignment textAlignment() const { return textField_->textAlignment; }
  void setTextAlignment(platform::ui::TextAlignment a) { textField_->textAlignment = a; }
  platform::ui::TextAutocorrectionType autocorrectionType() const {
    return textField_->autocorrectionType;
  }
  void setAutocorrectionType(platform::ui::TextAutocorrectionType t) {
    textField_->autocorrectionType = t;
  }
  platform::ui::TextFieldViewMode clearButtonMode() const { return textField_->clearButtonMode; }
  void setClearButtonMode(platform::ui::TextFieldViewMode m) { textField_->clearButtonMode = m; }
  platform::ui::ReturnKeyType returnKeyType() const { return textField_->returnKeyType; }
  void setReturnKeyType(platform::ui::ReturnKeyType t) { textField_->returnKeyType = t; }
  std::shared_ptr<platform::ui::View> leftView() const { return textField_->leftView; }
  void setLeftView(std::shared_ptr<platform::ui::View> v) { textField_->leftView = std::move(v); }
  // 0 never, 1 while editing, 2 unless editing, 3 always.
  int leftViewMode = 0;
  std::shared_ptr<platform::ui::View> inputView() const { return textField_->inputView; }
  void setInputView(std::shared_ptr<platform::ui::View> v) { textField_->inputView = std::move(v); }
  const std::string& textContentType() const { return textField_->textContentType; }
  void setTextContentType(std::string t) { textField_->textContentType = std::move(t); }

  // Recomputes the look from the state.
  void update();
  void textFieldDidChange();
  void dropDownTapped(platform::ui::GestureRecognizer& recognizer);

  // Where the outline's top edge is open: start x and length.
  std::pair<double, double> notch() const;

  bool becomeFirstResponder() override { return textField_->becomeFirstResponder(); }
  bool resignFirstResponder() override { return textField_->resignFirstResponder(); }
  // The inner field is the one that takes the keyboard.
  bool isFirstResponder() const { return textField_->isFirstResponder(); }
  bool canBecomeFirstResponder() const override;
  Size sizeThatFits(Size size) const override { return {size.width, 40}; }
  Size intrinsicContentSize() const override {
    return sizeThatFits({platform::ui::noIntrinsicMetric, platform::ui::noIntrinsicMetric});
  }
  void layoutSubviews() override;
  void draw(platform::graphics::GraphicsContext& context, const Rect& rect) override;

  // The inner field's delegate.
  void textFieldDidBeginEditing(platform::ui::TextField&) override;
  void textFieldDidEndEditing(platform::ui::TextField&) override;
  bool textFieldShouldEndEditing(platform::ui::TextField&) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField&,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  bool textFieldShouldReturn(platform::ui::TextField&) override;

  explicit ZQTextField(const Rect& frame);

 private:
  bool titleShown() const;

  bool dropDown_ = false;
  bool placeholderTitleHidden_ = false;
  bool active_ = false;
  std::optional<std::string> errorString_;
  std::weak_ptr<ZQTextFieldDelegate> delegate_;
  std::shared_ptr<platform::ui::TextField> textField_;
  std::shared_ptr<platform::ui::Label> hintLabel_;
  platform::graphics::Color borderColor_;
  std::shared_ptr<platform::ui::ImageView> dropDownImageView_;
  std::shared_ptr<platform::ui::TapGestureRecognizer> dropDownTap_;
};

}  // namespace ritmova

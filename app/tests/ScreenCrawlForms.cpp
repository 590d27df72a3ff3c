#include "tests/ScreenCrawlForms.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "ui/Localization.h"

namespace screencrawl::forms {

namespace ui = platform::ui;

namespace crawlforms {

// 2024-03-04 10:00 in Berlin, the crawl's day.
constexpr double kFormsNow = 1'709'542'800;

// The wheels and date pickers turned since the start.
std::vector<std::weak_ptr<ui::View>>& turned() {
  static std::vector<std::weak_ptr<ui::View>> views;
  return views;
}

bool wasTurned(const std::shared_ptr<ui::View>& view) {
  return std::any_of(turned().begin(), turned().end(),
                     [&](const std::weak_ptr<ui::View>& t) { return t.lock() == view; });
}

std::string lowered(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether a person sees the view: it and every view around it shown and taking touches, with a
// size, within the screen or within content that scrolls.
bool inSight(const std::shared_ptr<ui::View>& view) {
  if (view->bounds().size.width < 1 || view->bounds().size.height < 1)
    return false;
  for (const ui::View* v = view.get(); v; v = v->superview().get())
    if (v->isHidden() || v->alpha() < 0.01 || !v->isUserInteractionEnabled())
      return false;
  if (!view->window())
    return false;
  for (auto v = view->superview(); v; v = v->superview())
    if (std::dynamic_pointer_cast<ui::ScrollView>(v))
      return true;
  const auto frame = view->convertRectTo(view->bounds(), nullptr);
  const auto shown = ui::Screen::main().bounds().intersection(frame);
  return shown.size.width >= 1 && shown.size.height >= 1;
}

struct Items {
  std::vector<std::shared_ptr<ui::TextField>> fields;
  std::vector<std::shared_ptr<ui::PickerView>> wheels;
  std::vector<std::shared_ptr<ui::DatePicker>> datePickers;
};

Items itemsUnder(const std::shared_ptr<ui::View>& root) {
  Items items;
  if (!root)
    return items;
  root->collect([&](const std::shared_ptr<ui::View>& v) {
    if (!inSight(v))
      return;
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(v)) {
      if (field->isEnabled())
        items.fields.push_back(field);
    } else if (auto wheel = std::dynamic_pointer_cast<ui::PickerView>(v)) {
      items.wheels.push_back(wheel);
    } else if (auto picker = std::dynamic_pointer_cast<ui::DatePicker>(v)) {
      if (picker->isEnabled())
        items.datePickers.push_back(picker);
    }
  });
  return items;
}

// Whether the crawl fills the field in: empty, and taking text or a choice of its own.
bool toFill(const ui::TextField& field) {
  return field.text().empty();
}

// The texts a person reads as the field's name: its placeholder, its accessibility label and the
// labels beside it (in the same row of the form).
std::string hintOf(const ui::TextField& field) {
  std::string hint = field.placeholder() + " " + field.accessibilityLabel + " " +
                     field.accessibilityIdentifier + " " + field.textContentType;
  if (field.attributedPlaceholder)
    hint += " " + field.attributedPlaceholder->string();
  // The labels of its row; where the row holds none (a field in a stack of its own), those of
  // the nearest group around it that holds no other field in sight (the group's title).
  for (auto row = field.superview(); row; row = row->superview()) {
    int labels = 0;
    bool otherField = false;
    std::string texts;
    row->collect([&](const std::shared_ptr<ui::View>& v) {
      if (auto other = std::dynamic_pointer_cast<ui::TextField>(v)) {
        otherField = otherField || (other.get() != &field && inSight(other));
      } else if (auto label = std::dynamic_pointer_cast<ui::Label>(v); label && labels < 3) {
        texts += " " + label->text();
        ++labels;
      }
    });
    if (labels > 0 && (row == field.superview() || !otherField))
      hint += texts;
    if (labels > 0 || otherField)
      break;
  }
  return lowered(hint);
}

bool mentions(const std::string& hint, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const char* w) { return hint.find(w) != std::string::npos; });
}

bool mentionsKey(const std::string& hint, std::initializer_list<const char*> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* key) {
    const std::string shown = lowered(vantaline::localized(key));
    return !shown.empty() && shown != key && hint.find(shown) != std::string::npos;
  });
}

FieldKind kindOf(const ui::TextField& field) {
  if (field.isSecureTextEntry)
    return FieldKind::password;
  const std::string hint = hintOf(field);
  if (field.keyboardType == ui::KeyboardType::emailAddress || mentions(hint, {"mail", "@"}) ||
      mentionsKey(hint, {"def_email_address"}))
    return FieldKind::email;
  if (field.className() == "DateTextField" ||
      std::dynamic_pointer_cast<ui::DatePicker>(field.inputView))
    return FieldKind::date;
  if (field.keyboardType == ui::KeyboardType::decimalPad)
    return FieldKind::decimal;
  if (field.keyboardType == ui::KeyboardType::numberPad ||
      field.keyboardType == ui::KeyboardType::asciiCapableNumberPad ||
      field.keyboardType == ui::KeyboardType::phonePad)
    return FieldKind::number;
  if (mentions(hint, {"name"}) || mentionsKey(hint, {"def_name"}))
    return FieldKind::name;
  return FieldKind::text;
}

// A number the field's screen takes: by what the field is for where its name tells (the goals'
// pressure, steps and weight), else one inside every range the app's forms set.
std::string numberFor(const ui::TextField& field, bool decimal) {
  const std::string hint = hintOf(field);
  if (mentions(hint, {"systolic", "sys"}))
    return "130";
  if (mentions(hint, {"diastolic", "dia"}))
    return "85";
  if (mentions(hint, {"step"}))
    return "8000";
  // A weight in pounds where the field is for pounds: a row offering lb, kg and st whose field
  // shows kg takes kilograms.
  std::string own = field.placeholder();
  if (field.attributedPlaceholder)
    own += " " + field.attributedPlaceholder->string();
  if (mentions(hint, {"lb"}) && !mentions(lowered(own), {"kg"}))
    return "154";
  // The personal details name the stride and the height in the app's language (the stride's
  // title holds the word for length in some, so it is asked first).
  if (mentions(hint, {"stride"}) || mentionsKey(hint, {"personal_information_walking_stride"}))
    return "76";
  if (mentions(hint, {"height", "cm"}) || mentionsKey(hint, {"personal_information_height"}))
    return "170";
  if (mentions(hint, {"temperature", "°"}))
    return decimal ? "36.8" : "37";
  return decimal ? "70.5" : "70";
}

std::string validValue(const ui::TextField& field, FieldKind kind) {
  switch (kind) {
    case FieldKind::email:
      return kUserEmail;
    case FieldKind::password:
      return kUserPassword;
    case FieldKind::name:
      // A field that asks for a medicine's name gets one: a user names the medicine, not
      // themselves.
      if (const std::string hint = hintOf(field);
          mentions(hint, {"medic"}) ||
          mentionsKey(hint, {"add_medication_name_hint", "enter_medication_name_label"}))
        return "Vitamin D3";
      return "Robin Crawl";
    case FieldKind::number:
      return numberFor(field, false);
    case FieldKind::decimal:
      return numberFor(field, true);
    case FieldKind::date:
      // A week before the crawl's day, day, month and year as the field's mask takes them.
      return "26022024";
    case FieldKind::text:
      return "Crawl note";
  }
  return {};
}

std::optional<std::string> invalidValue(FieldKind kind) {
  switch (kind) {
    case FieldKind::email:
      return std::string("crawl.user@");
    case FieldKind::password:
      return std::string("short");
    case FieldKind::number:
    case FieldKind::decimal:
      return std::string("99999");
    case FieldKind::date:
      return std::string("31139999");
    case FieldKind::name:
    case FieldKind::text:
      return std::nullopt;
  }
  return std::nullopt;
}

// Brings the view into sight within the scroll view around it (a person scrolls to it).
void scrollToShow(const std::shared_ptr<ui::View>& view) {
  for (auto v = view->superview(); v; v = v->superview())
    if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(v)) {
      scroll->scrollRectToVisible(view->convertRectTo(view->bounds(), scroll.get()), false);
      return;
    }
}

// The wheel's first row, in its first component, other than the one shown.
platform::Result<void> turnWheel(ui::AppHarness& app,
                                 const std::shared_ptr<ui::PickerView>& wheel) {
  turned().push_back(wheel);
  if (wheel->numberOfComponents() < 1)
    return {};
  const int rows = wheel->numberOfRowsInComponent(0);
  const int shown = wheel->selectedRowInComponent(0);
  for (int row = 0; row < rows; ++row)
    if (row != shown)
      return app.pickRow(wheel, row, 0);
  return {};
}

// A date the picker takes: a week before the crawl's day for a date in the past (a reading, a
// report's end), thirty-five years before it for a birth date, within the picker's range.
platform::Result<void> turnDatePicker(ui::AppHarness& app,
                                      const std::shared_ptr<ui::DatePicker>& picker) {
  turned().push_back(picker);
  double want = kFormsNow - 7 * 86400.0;
  if (picker->maximumDate &&
      picker->maximumDate->timeIntervalSince1970 < kFormsNow - 10 * 365 * 86400.0)
    want = kFormsNow - 35 * 365.25 * 86400.0;
  if (picker->minimumDate && want < picker->minimumDate->timeIntervalSince1970)
    want = picker->minimumDate->timeIntervalSince1970 + 86400.0;
  if (picker->maximumDate && want > picker->maximumDate->timeIntervalSince1970)
    want = picker->maximumDate->timeIntervalSince1970;
  if (std::abs(want - picker->date().timeIntervalSince1970) < 60)
    want -= 86400.0;
  return app.pickDate(picker, platform::Date(want));
}

// Types the value into the field; `endEditing`: then done with it, as a person taps the next
// field or the keyboard's return.
platform::Result<void> typeInto(ui::AppHarness& app,
                                const std::shared_ptr<ui::TextField>& field,
                                const std::string& value,
                                bool endEditing = true) {
  scrollToShow(field);
  app.settle();
  if (auto wheel = std::dynamic_pointer_cast<ui::PickerView>(field->inputView)) {
    auto tapped = app.tap(field);
    if (!tapped)
      return tapped;
    return turnWheel(app, wheel);
  }
  if (auto picker = std::dynamic_pointer_cast<ui::DatePicker>(field->inputView)) {
    auto tapped = app.tap(field);
    if (!tapped)
      return tapped;
    return turnDatePicker(app, picker);
  }
  auto typed = app.type(field, value);
  if (!typed)
    return typed;
  if (endEditing && field->isFirstResponder())
    field->resignFirstResponder();
  app.settle();
  return {};
}

// The letters and digits of a text, without the separators and blanks a field adds as it shows
// what was typed (a date's slashes, a number's grouping).
std::string lettersAndDigits(const std::string& text) {
  std::string out;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += c;
  return out;
}

// Whether the field shows the value as typed (followed at most by a unit it adds), rather than
// having refused some of its keystrokes.
bool holds(const ui::TextField& field, const std::string& value) {
  return lettersAndDigits(field.text()).rfind(lettersAndDigits(value), 0) == 0;
}

// Deletes the field's whole text, as a person chooses it all and taps the delete key.
void clearField(ui::AppHarness& app, const std::shared_ptr<ui::TextField>& field) {
  if (!field->isFirstResponder() && !app.tap(field))
    return;
  field->setSelectedRange({0, field->text().size()});
  (void)app.deleteBackward();
  if (field->isFirstResponder())
    field->resignFirstResponder();
  app.settle();
}

// The text of the button without the blanks around it.
std::string trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(' ');
  if (begin == std::string::npos)
    return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// The form's submit button: the nearest enabled button in sight below the form's last field that
// is titled as the app titles a form's way on (Next, Continue, Save, Submit, Done, Sign in, the
// goals' "Next: set up the device", the password reset's Reset password); else such a button at the
// right of the screen's navigation bar.
std::shared_ptr<ui::Button> submitButton(const std::shared_ptr<ui::View>& root,
                                         const std::shared_ptr<ui::TextField>& lastField) {
  std::vector<std::string> titles;
  for (const char* key :
       {"def_next", "def_continue", "def_save", "def_submit", "def_done", "def_sign_in_login",
        "premium_report_show_email_report", "goals_next_device_setup", "reset_password_label"})
    titles.push_back(vantaline::localized(key));
  const double below = lastField->convertRectTo(lastField->bounds(), nullptr).maxY();
  std::shared_ptr<ui::Button> nearest;
  double nearestY = 0;
  root->collect([&](const std::shared_ptr<ui::View>& v) {
    auto button = std::dynamic_pointer_cast<ui::Button>(v);
    if (!button || !button->isEnabled() || !inSight(button))
      return;
    const double y = button->convertRectTo(button->bounds(), nullptr).minY();
    if (y < below || (nearest && y >= nearestY))
      return;
    const std::string title = trimmed(button->currentTitle());
    if (std::find(titles.begin(), titles.end(), title) == titles.end())
      return;
    nearest = button;
    nearestY = y;
  });
  if (nearest)
    return nearest;
  // A screen whose way on is in its bar (Save at the top right of an entry screen).
  root->collect([&](const std::shared_ptr<ui::View>& v) {
    auto bar = std::dynamic_pointer_cast<ui::NavigationBar>(v);
    if (nearest || !bar || !inSight(bar))
      return;
    for (const auto& button : bar->rightButtons())
      if (button->isEnabled() && inSight(button) &&
          std::find(titles.begin(), titles.end(), trimmed(button->currentTitle())) !=
              titles.end()) {
        nearest = button;
        return;
      }
  });
  return nearest;
}

// The fields typed wrong by typeOneInvalidValue, to be typed anew.
std::vector<std::weak_ptr<ui::TextField>>& typedWrong() {
  static std::vector<std::weak_ptr<ui::TextField>> fields;
  return fields;
}

}  // namespace crawlforms

const char* kindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::email:
      return "e-mail address";
    case FieldKind::password:
      return "password";
    case FieldKind::name:
      return "name";
    case FieldKind::number:
    case FieldKind::decimal:
      return "number";
    case FieldKind::date:
      return "date";
    case FieldKind::text:
      return "text";
  }
  return "value";
}

bool hasSomethingToFill(const std::shared_ptr<ui::View>& root) {
  const auto items = crawlforms::itemsUnder(root);
  for (const auto& f : items.fields)
    if (crawlforms::toFill(*f))
      return true;
  for (const auto& w : items.wheels)
    if (!crawlforms::wasTurned(w) && w->numberOfComponents() > 0 &&
        w->numberOfRowsInComponent(0) > 1)
      return true;
  for (const auto& p : items.datePickers)
    if (!crawlforms::wasTurned(p))
      return true;
  return false;
}

std::string formOwner(const std::shared_ptr<ui::View>& root) {
  const auto items = crawlforms::itemsUnder(root);
  std::shared_ptr<ui::View> first;
  if (!items.fields.empty())
    first = items.fields.front();
  else if (!items.wheels.empty())
    first = items.wheels.front();
  else if (!items.datePickers.empty())
    first = items.datePickers.front();
  for (auto v = first; v; v = v->superview())
    if (auto owner = v->owningViewController())
      return owner->className();
  return root ? root->className() : std::string("window");
}

platform::Result<void> fill(ui::AppHarness& app, const std::shared_ptr<ui::View>& root) {
  bool done = false;
  std::optional<platform::Error> failed;
  const auto items = crawlforms::itemsUnder(root);
  for (const auto& field : items.fields) {
    if (!crawlforms::toFill(*field) || !field->window())
      continue;
    const auto kind = crawlforms::kindOf(*field);
    auto typed = crawlforms::typeInto(app, field, crawlforms::validValue(*field, kind));
    if (typed)
      done = true;
    else if (!failed)
      failed = typed.error();
  }
  for (const auto& wheel : crawlforms::itemsUnder(root).wheels) {
    if (crawlforms::wasTurned(wheel))
      continue;
    auto turnedWheel = crawlforms::turnWheel(app, wheel);
    if (turnedWheel)
      done = true;
    else if (!failed)
      failed = turnedWheel.error();
  }
  for (const auto& picker : crawlforms::itemsUnder(root).datePickers) {
    if (crawlforms::wasTurned(picker))
      continue;
    auto picked = crawlforms::turnDatePicker(app, picker);
    if (picked)
      done = true;
    else if (!failed)
      failed = picked.error();
  }
  app.settle();
  if (!done && failed)
    return platform::fail(*failed);
  if (!done)
    return platform::fail("ScreenCrawl", 1, "nothing on the form could be filled in");
  return {};
}

std::optional<FieldKind> typeOneInvalidValue(ui::AppHarness& app,
                                             const std::shared_ptr<ui::View>& root) {
  const auto items = crawlforms::itemsUnder(root);
  std::shared_ptr<ui::TextField> wrong;
  FieldKind wrongKind = FieldKind::text;
  for (const auto& field : items.fields) {
    if (!crawlforms::toFill(*field) || field->inputView)
      continue;
    const auto kind = crawlforms::kindOf(*field);
    if (!crawlforms::invalidValue(kind)) {
      (void)crawlforms::typeInto(app, field, crawlforms::validValue(*field, kind));
      continue;
    }
    const std::string invalid = *crawlforms::invalidValue(kind);
    if (!crawlforms::typeInto(app, field, invalid, false))
      continue;
    if (crawlforms::holds(*field, invalid)) {
      wrong = field;
      wrongKind = kind;
      break;
    }
    // The field refused the value as it was typed (a goal above its range): what it kept goes,
    // it gets a valid value, and the next field is tried.
    crawlforms::clearField(app, field);
    (void)crawlforms::typeInto(app, field, crawlforms::validValue(*field, kind));
  }
  if (!wrong)
    return std::nullopt;
  crawlforms::typedWrong().push_back(wrong);
  app.settle();
  // As a user moving on: the rest of the form filled in right (which ends the wrong field's
  // editing), so that a form that checks its values only when sent can be sent.
  bool after = false;
  for (const auto& field : items.fields) {
    if (field == wrong) {
      after = true;
      continue;
    }
    if (after && crawlforms::toFill(*field) && !field->inputView && field->window())
      (void)crawlforms::typeInto(app, field,
                                 crawlforms::validValue(*field, crawlforms::kindOf(*field)));
  }
  if (wrong->isFirstResponder())
    wrong->resignFirstResponder();
  app.settle();
  // On to the form's answer: its way on, when the form offers one in sight.
  if (auto submit = crawlforms::submitButton(root, items.fields.back())) {
    crawlforms::scrollToShow(submit);
    app.settle();
    (void)app.tap(submit);
  }
  app.settle();
  return wrongKind;
}

void clearInvalidValue(ui::AppHarness& app) {
  for (const auto& weak : crawlforms::typedWrong()) {
    auto field = weak.lock();
    if (!field || !field->window() || !app.tap(field))
      continue;
    // The whole text chosen, then the delete key.
    field->setSelectedRange({0, field->text().size()});
    (void)app.deleteBackward();
    if (field->isFirstResponder())
      field->resignFirstResponder();
  }
  crawlforms::typedWrong().clear();
  app.settle();
}

platform::Result<void> choose(ui::AppHarness& app,
                              const std::shared_ptr<ui::View>& root,
                              const std::string& title) {
  for (const auto& wheel : crawlforms::itemsUnder(root).wheels) {
    if (wheel->numberOfComponents() < 1)
      continue;
    for (int row = 0; row < wheel->numberOfRowsInComponent(0); ++row)
      if (wheel->titleForRow(row, 0) == title) {
        crawlforms::turned().push_back(wheel);
        return app.pickRow(wheel, row, 0);
      }
  }
  return platform::fail("ScreenCrawl", 1, "no wheel in sight offers " + title);
}

void forgetChoices() {
  crawlforms::turned().clear();
  crawlforms::typedWrong().clear();
}

}  // namespace screencrawl::forms

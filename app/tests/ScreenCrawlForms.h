// What the screen crawl types and chooses, as a person fills in a form before going on: each empty
// field gets a valid value for its kind (an e-mail address, a password that meets the strictest
// rule the app has, a name, a date in the field's format, a number within the range the field's
// screen takes), each wheel in sight its first option other than the one shown, each date picker
// a date within its range. A form is checked once with one invalid value of the first field that
// has one and keeps it (an address without its domain, a password too short, a number far out of
// range; a field that refuses the keystrokes gets a valid value instead) before it is filled
// validly.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/View.h"

namespace screencrawl::forms {

// The address and password the crawl's user signs up and signs in with.
inline constexpr const char* kUserEmail = "crawl.user@example.org";
inline constexpr const char* kUserPassword = "Crawl#Screens-1";

enum class FieldKind { email, password, name, number, decimal, date, text };
const char* kindName(FieldKind kind);

// Whether the view tree under `root` (the screen or pop-up on top) holds something to fill in: an
// empty field that takes text, a wheel or a date picker the crawl has not turned yet.
bool hasSomethingToFill(const std::shared_ptr<platform::ui::View>& root);

// The name the crawl gives the form under `root` (the class of the screen that owns its first
// field or wheel, else the root's class).
std::string formOwner(const std::shared_ptr<platform::ui::View>& root);

// Fills in the form under `root` as a person does (see above). Fails when nothing could be
// typed or chosen.
platform::Result<void> fill(platform::ui::AppHarness& app,
                            const std::shared_ptr<platform::ui::View>& root);

// Types one invalid value into the first empty field under `root` that has one and keeps it as
// typed (valid values into the fields before it, and into a field that refused it) and taps the
// form's way on (its Next, Continue, Save, E-mail report, ... below the fields, else at the right
// of the navigation bar) when it offers one: what the screen then shows is the form's answer to
// the mistake. The kind typed wrong, or none when no field keeps an invalid value.
std::optional<FieldKind> typeOneInvalidValue(platform::ui::AppHarness& app,
                                             const std::shared_ptr<platform::ui::View>& root);

// Deletes what typeOneInvalidValue typed, as a person does, so that fill() types the fields anew.
void clearInvalidValue(platform::ui::AppHarness& app);

// Turns the wheel in sight under `root` whose first column offers a row titled `title` to that
// row (a person looking for one country). Fails when no wheel offers it.
platform::Result<void> choose(platform::ui::AppHarness& app,
                              const std::shared_ptr<platform::ui::View>& root,
                              const std::string& title);

// Forgets the wheels and pickers turned (a new start is a new app).
void forgetChoices();

}  // namespace screencrawl::forms

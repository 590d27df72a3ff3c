// vantaline-render: draws one scene of a storyboard, as a device shows it, into a PNG.
//
//   vantaline-render STORYBOARD SCENE OUTPUT.png [--device NAME] [--strings STRINGS.json]
//
// STORYBOARD is a storyboard file (JSON), SCENE the identifier of a scene in it. The device is one
// of the known profiles (default "phone"). A strings file is a JSON object of localisation keys
// and texts; without one the scene shows its keys. Screen classes the command does not link are
// drawn as the nearest built-in kind, so outlets and actions of such screens stay unconnected.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "ui/ViewClasses.h"

using namespace platform;
using namespace platform::ui;

namespace {

int usage() {
  std::fputs(
      "usage: vantaline-render STORYBOARD SCENE OUTPUT.png [--device NAME] [--strings FILE]\n"
      "devices:",
      stderr);
  for (auto& p : DeviceProfile::all())
    std::fprintf(stderr, " %s", p.name.c_str());
  std::fputs("\n", stderr);
  return 2;
}

int failWith(const std::string& message) {
  std::fprintf(stderr, "vantaline-render: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  std::string device = "phone";
  std::string strings;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--device" || arg == "--strings") && i + 1 < argc) {
      (arg == "--device" ? device : strings) = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 3)
    return usage();
  const DeviceProfile* profile = DeviceProfile::named(device);
  if (!profile)
    return usage();
  Screen::main().apply(*profile);

  if (!strings.empty()) {
    auto text = files::readText(strings);
    if (!text)
      return failWith("cannot read " + strings + ": " + text.error().localizedDescription());
    auto table = Json::parse(*text);
    if (!table || !table->isDictionary())
      return failWith(strings + " is not a JSON object of texts");
    auto texts = std::make_shared<std::map<std::string, std::string>>();
    for (auto& [key, value] : *table->asDictionary())
      (*texts)[key] = value.stringOr(key);
    Storyboard::setLocalizer([texts](const std::string& key) {
      auto it = texts->find(key);
      return it == texts->end() ? key : it->second;
    });
  }

  vantaline::registerViewClasses(ClassRegistry::shared());
  Storyboard::setAllowsUnknownClasses(true);
  auto storyboard = Storyboard::load(positional[0]);
  if (!storyboard)
    return failWith("cannot read " + positional[0] + ": " +
                    storyboard.error().localizedDescription());
  if (!(*storyboard)->contains(positional[1]))
    return failWith("the storyboard has no scene " + positional[1]);
  try {
    auto screen = (*storyboard)->instantiateViewController(positional[1]);
    auto window = std::make_shared<Window>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    RunLoop::main().runUntilIdle();
    auto written = snapshot(*window, positional[2]);
    if (!written)
      return failWith("cannot write " + positional[2] + ": " +
                      written.error().localizedDescription());
  } catch (const Exception& e) {
    return failWith(e.what());
  }
  std::printf("%s\n", positional[2].c_str());
  return 0;
}

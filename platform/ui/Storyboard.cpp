#include "platform/ui/Storyboard.h"

#include <map>
#include <mutex>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

namespace {

struct Settings {
  std::mutex mutex;
  bool allowUnknown = false;
};

Settings& settings() {
  static Settings* s = [] {
    auto* st = new Settings();
    platform::testing::registerReset("ui.Storyboard", [st] {
      std::lock_guard lock(st->mutex);
      st->allowUnknown = false;
    });
    return st;
  }();
  return *s;
}

[[noreturn]] void programmingError(const std::string& reason) {
  throw Exception("NSInvalidArgumentException", reason);
}

std::string text(const Value& v) {
  if (auto* s = v.asString())
    return *s;
  if (auto* d = v.asDictionary())
    return Bundle::main().localizedString(d->get("key").stringOr(""));
  return v.stringValue();
}

std::optional<Color> color(const Value& v) {
  if (auto* s = v.asString())
    return Color::fromHex(*s);
  return std::nullopt;
}

Rect rect(const Value& v) {
  return Rect(v[0].doubleValue(), v[1].doubleValue(), v[2].doubleValue(), v[3].doubleValue());
}

EdgeInsets insets(const Value& v) {
  return {v[0].doubleValue(), v[1].doubleValue(), v[2].doubleValue(), v[3].doubleValue()};
}

Font font(const Value& v) {
  auto& reg = graphics::FontRegistry::shared();
  if (auto* a = v.asArray(); a && a->size() == 2) {
    auto f = reg.font((*a)[0].stringOr(""), (*a)[1].doubleValue());
    if (f)
      return *f;
    Log::write(LogLevel::Warning, "UI", "scene font not found: " + (*a)[0].stringOr(""));
    return reg.systemFont((*a)[1].doubleValue());
  }
  double size = v["system"].isNumber() ? v["system"].doubleValue() : 17;
  std::string weight = v["weight"].stringOr("regular");
  auto w = weight == "bold"       ? graphics::SystemFontWeight::bold
           : weight == "semibold" ? graphics::SystemFontWeight::semibold
           : weight == "medium"   ? graphics::SystemFontWeight::medium
                                  : graphics::SystemFontWeight::regular;
  return reg.systemFont(size, w);
}

// A picture named in the file, looked up as imageNamed does.
std::optional<Image> image(const Value& v) {
  auto* name = v.asString();
  return name ? imageNamed(*name) : std::nullopt;
}

LayoutAttribute attribute(const std::string& s) {
  static const std::map<std::string, LayoutAttribute> names{
      {"left", LayoutAttribute::left},
      {"right", LayoutAttribute::right},
      {"top", LayoutAttribute::top},
      {"bottom", LayoutAttribute::bottom},
      {"leading", LayoutAttribute::leading},
      {"trailing", LayoutAttribute::trailing},
      {"width", LayoutAttribute::width},
      {"height", LayoutAttribute::height},
      {"centerX", LayoutAttribute::centerX},
      {"centerY", LayoutAttribute::centerY},
      {"firstBaseline", LayoutAttribute::firstBaseline},
      {"lastBaseline", LayoutAttribute::lastBaseline}};
  auto it = names.find(s);
  return it == names.end() ? LayoutAttribute::notAnAttribute : it->second;
}

ControlEvent event(const std::string& s) {
  static const std::map<std::string, ControlEvent> names{
      {"touchDown", ControlEvent::touchDown},
      {"touchUpInside", ControlEvent::touchUpInside},
      {"valueChanged", ControlEvent::valueChanged},
      {"primaryActionTriggered", ControlEvent::primaryActionTriggered},
      {"editingDidBegin", ControlEvent::editingDidBegin},
      {"editingChanged", ControlEvent::editingChanged},
      {"editingDidEnd", ControlEvent::editingDidEnd},
      {"editingDidEndOnExit", ControlEvent::editingDidEndOnExit}};
  auto it = names.find(s);
  if (it == names.end())
    programmingError("unknown control event " + s);
  return it->second;
}

// The nearest built-in kind for an unknown class, by its name's ending.
std::string builtInFor(const std::string& cls, bool controller) {
  if (controller)
    return cls.find("Navigation") != std::string::npos ? "NavigationController"
           : cls.find("TabBar") != std::string::npos   ? "TabBarController"
                                                       : "ViewController";
  for (const char* kind :
       {"TableViewCell", "TableView", "StackView", "TextField", "Button", "ImageView", "Label",
        "ScrollView", "Switch", "ProgressView", "PickerView", "DatePicker", "WebView"})
    if (cls.size() >= std::string(kind).size() &&
        cls.compare(cls.size() - std::string(kind).size(), std::string::npos, kind) == 0)
      return kind;
  return "View";
}

std::shared_ptr<Object> make(const std::string& cls, bool controller) {
  auto obj = ClassRegistry::shared().instantiate(cls);
  if (obj)
    return obj;
  bool allow;
  {
    std::lock_guard lock(settings().mutex);
    allow = settings().allowUnknown;
  }
  if (!allow)
    programmingError("Unknown class " + cls + " in a scene");
  return ClassRegistry::shared().instantiate(builtInFor(cls, controller));
}

// Builds a view tree; records views by id.
class Builder {
 public:
  std::map<std::string, std::shared_ptr<Object>> objects;
  std::vector<std::pair<std::shared_ptr<Control>, Value>> pendingActions;
  std::set<std::string> constrained;
  Dictionary cells;
  // Made by the caller for the first node built (a nib's top-level object).
  std::shared_ptr<Object> premade;
  // Every view built, in order, for awakeFromNib.
  std::vector<std::shared_ptr<View>> built;

  void awakeAll() {
    auto views = std::move(built);
    built.clear();
    for (auto& v : views)
      v->awakeFromNib();
  }

  std::shared_ptr<View> build(const Value& node) {
    auto object = premade ? std::move(premade) : make(node["class"].stringOr("View"), false);
    premade = nullptr;
    auto view = std::dynamic_pointer_cast<View>(object);
    if (!view)
      programmingError("scene class " + node["class"].stringOr("") + " is not a view");
    std::string id = node["id"].stringOr("");
    if (!id.empty())
      objects[id] = view;
    built.push_back(view);
    apply(*view, node);
    auto stack = std::dynamic_pointer_cast<StackView>(view);
    if (auto* subs = node["subviews"].asArray())
      for (auto& sub : *subs) {
        auto child = build(sub);
        bool arranged = stack && (sub.contains("arranged") ? sub["arranged"].boolValue() : true);
        if (arranged)
          stack->addArrangedSubview(child);
        else
          view->addSubview(child);
      }
    return view;
  }

  void apply(View& v, const Value& n) {
    if (n.contains("frame"))
      v.setFrame(rect(n["frame"]));
    if (n.contains("backgroundColor"))
      v.setBackgroundColor(color(n["backgroundColor"]));
    if (n.contains("tintColor"))
      v.setTintColor(color(n["tintColor"]));
    if (n.contains("alpha"))
      v.setAlpha(n["alpha"].doubleValue());
    if (n.contains("hidden"))
      v.setHidden(n["hidden"].boolValue());
    if (n.contains("tag"))
      v.setTag(n["tag"].intValue());
    if (n.contains("userInteractionEnabled"))
      v.setUserInteractionEnabled(n["userInteractionEnabled"].boolValue());
    if (n.contains("clipsToBounds"))
      v.setClipsToBounds(n["clipsToBounds"].boolValue());
    if (n.contains("cornerRadius"))
      v.layer()->cornerRadius = n["cornerRadius"].doubleValue();
    if (n.contains("borderWidth"))
      v.layer()->borderWidth = n["borderWidth"].doubleValue();
    if (n.contains("borderColor"))
      v.layer()->borderColor = color(n["borderColor"]);
    if (n.contains("autoresizingMask"))
      v.setAutoresizingMask(n["autoresizingMask"].unsignedIntValue());
    if (n.contains("contentMode"))
      v.setContentMode(static_cast<ContentMode>(n["contentMode"].intValue()));
    if (n.contains("semanticContentAttribute"))
      v.setSemanticContentAttribute(
          static_cast<SemanticContentAttribute>(n["semanticContentAttribute"].intValue()));
    // The least size the view takes touches at ([width, height]), its drawing kept.
    if (n.contains("minimumTouchSize") && n["minimumTouchSize"].count() == 2)
      v.minimumTouchSize = {n["minimumTouchSize"][0].doubleValue(),
                            n["minimumTouchSize"][1].doubleValue()};
    if (n.contains("passesTouchesToSubviews"))
      v.passesTouchesToSubviews = n["passesTouchesToSubviews"].boolValue();
    if (n.contains("accessibilityIdentifier"))
      v.accessibilityIdentifier = n["accessibilityIdentifier"].stringOr("");
    if (n.contains("accessibilityLabel"))
      v.accessibilityLabel = text(n["accessibilityLabel"]);
    if (auto* l = dynamic_cast<Label*>(&v)) {
      if (n.contains("font"))
        l->setFont(font(n["font"]));
      if (n.contains("textColor"))
        l->setTextColor(color(n["textColor"]).value_or(Color::black()));
      if (n.contains("alignment"))
        l->setTextAlignment(static_cast<TextAlignment>(n["alignment"].intValue()));
      if (n.contains("lines"))
        l->setNumberOfLines(n["lines"].intValue());
      if (n.contains("lineBreakMode"))
        l->setLineBreakMode(static_cast<LineBreakMode>(n["lineBreakMode"].intValue()));
      if (n.contains("adjustsFontSizeToFitWidth"))
        l->adjustsFontSizeToFitWidth = n["adjustsFontSizeToFitWidth"].boolValue();
      if (n.contains("minimumScaleFactor"))
        l->minimumScaleFactor = n["minimumScaleFactor"].doubleValue();
      if (n.contains("text"))
        l->setText(text(n["text"]));
    }
    if (auto* b = dynamic_cast<Button*>(&v)) {
      if (n.contains("font"))
        b->titleLabel()->setFont(font(n["font"]));
      if (n.contains("titleColor"))
        b->setTitleColor(color(n["titleColor"]));
      if (n.contains("image"))
        b->setImage(image(n["image"]));
      if (n.contains("selectedImage"))
        b->setImage(image(n["selectedImage"]), ControlState::selected);
      if (n.contains("contentEdgeInsets"))
        b->contentEdgeInsets = insets(n["contentEdgeInsets"]);
      if (n.contains("contentHorizontalAlignment"))
        b->contentHorizontalAlignment =
            static_cast<ContentHorizontalAlignment>(n["contentHorizontalAlignment"].intValue());
      if (n.contains("enabled"))
        b->setEnabled(n["enabled"].boolValue());
      if (n.contains("selected"))
        b->setSelected(n["selected"].boolValue());
      if (n.contains("title"))
        b->setTitle(text(n["title"]));
    }
    if (auto* f = dynamic_cast<TextField*>(&v)) {
      if (n.contains("font"))
        f->setFont(font(n["font"]));
      if (n.contains("textColor"))
        f->textColor = color(n["textColor"]).value_or(Color::black());
      if (n.contains("placeholder"))
        f->setPlaceholder(text(n["placeholder"]));
      if (n.contains("text"))
        f->setText(text(n["text"]));
      if (n.contains("keyboardType"))
        f->keyboardType = static_cast<KeyboardType>(n["keyboardType"].intValue());
      if (n.contains("secure"))
        f->isSecureTextEntry = n["secure"].boolValue();
      if (n.contains("borderStyle"))
        f->borderStyle = static_cast<TextBorderStyle>(n["borderStyle"].intValue());
      if (n.contains("alignment"))
        f->textAlignment = static_cast<TextAlignment>(n["alignment"].intValue());
    }
    if (auto* sw = dynamic_cast<Switch*>(&v); sw && n.contains("on"))
      sw->setOn(n["on"].boolValue());
    if (auto* p = dynamic_cast<ProgressView*>(&v); p && n.contains("progress"))
      p->setProgress(n["progress"].doubleValue());
    if (auto* i = dynamic_cast<ImageView*>(&v); i && n.contains("image"))
      i->setImage(image(n["image"]));
    if (auto* i = dynamic_cast<ImageView*>(&v); i && n.contains("template"))
      i->isTemplate = n["template"].boolValue();
    if (auto* t = dynamic_cast<TableView*>(&v); t && n.contains("rowHeight"))
      t->rowHeight = n["rowHeight"].doubleValue();
    if (auto* c = dynamic_cast<CollectionView*>(&v); c && n.contains("layout")) {
      const Value& node = n["layout"];
      const std::string cls = node["class"].stringOr("CollectionViewFlowLayout");
      auto layout = CollectionViewLayoutClasses::shared().make(cls, node);
      if (!layout)
        programmingError("Unknown layout class " + cls + " in a scene");
      c->setCollectionViewLayout(std::move(layout));
    }
    if (auto* inspectables = n["inspectables"].asDictionary())
      for (auto& [key, value] : *inspectables)
        if (!v.setInspectableValue(key, value))
          Log::write(LogLevel::Warning, "UI",
                     v.className() + " has no design-time property " + key);
    if (auto* s = dynamic_cast<StackView*>(&v)) {
      if (n.contains("axis"))
        s->axis = static_cast<LayoutConstraintAxis>(n["axis"].intValue());
      if (n.contains("distribution"))
        s->distribution = static_cast<StackViewDistribution>(n["distribution"].intValue());
      if (n.contains("alignment"))
        s->alignment = static_cast<StackViewAlignment>(n["alignment"].intValue());
      if (n.contains("spacing"))
        s->spacing = n["spacing"].doubleValue();
    }
  }

  std::shared_ptr<View> viewNamed(const std::string& id, const std::string& scene) {
    auto it = objects.find(id);
    auto v = it == objects.end() ? nullptr : std::dynamic_pointer_cast<View>(it->second);
    if (!v)
      programmingError(scene + ": no view with id " + id);
    return v;
  }

  void constraints(const Value& list, const std::string& scene) {
    auto* a = list.asArray();
    if (!a)
      return;
    for (auto& c : *a) {
      auto first = viewNamed(c["first"].stringOr(""), scene);
      std::shared_ptr<View> second;
      if (c.contains("second"))
        second = viewNamed(c["second"].stringOr(""), scene);
      auto attr = attribute(c["attribute"].stringOr(""));
      auto secondAttr = attribute(c["secondAttribute"].stringOr(c["attribute"].stringOr("")));
      std::string rel = c["relation"].stringOr("equal");
      auto relation = rel == "lessThanOrEqual"      ? LayoutRelation::lessThanOrEqual
                      : rel == "greaterThanOrEqual" ? LayoutRelation::greaterThanOrEqual
                                                    : LayoutRelation::equal;
      auto con =
          LayoutConstraint::create(first, attr, relation, second, secondAttr,
                                   c.contains("multiplier") ? c["multiplier"].doubleValue() : 1,
                                   c["constant"].doubleValue());
      if (c.contains("priority"))
        con->setPriority(c["priority"].floatValue());
      con->identifier = c["id"].stringOr("");
      if (!con->identifier.empty())
        objects[con->identifier] = con;
      // Views placed by the scene's constraints; the scene's root is placed by its owner.
      auto root = objects.count("") ? std::dynamic_pointer_cast<View>(objects[""]) : nullptr;
      for (auto& item : {first, second})
        if (item && item != root)
          item->setTranslatesAutoresizingMaskIntoConstraints(false);
      if (!c.contains("active") || c["active"].boolValue())
        con->setActive(true);
    }
  }

  // Connects the outlets and actions of `spec` to the owner; answers the problems.
  std::vector<std::string> connect(const Value& spec,
                                   OutletOwner* owner,
                                   const std::string& scene) {
    std::vector<std::string> problems;
    if (auto* outlets = spec["outlets"].asDictionary())
      for (auto& [name, target] : *outlets) {
        // An outlet collection names its objects in a list.
        std::vector<Value> targets;
        if (auto* list = target.asArray())
          targets.assign(list->begin(), list->end());
        else
          targets.push_back(target);
        for (auto& one : targets) {
          auto it = objects.find(one.stringOr(""));
          if (it == objects.end()) {
            problems.push_back(scene + ": outlet " + name + " names no object");
            continue;
          }
          if (!owner || !owner->connectOutlet(name, it->second))
            problems.push_back(scene + ": outlet " + name + " has no place in the owner");
        }
      }
    if (auto* actions = spec["actions"].asArray())
      for (auto& a : *actions) {
        auto control =
            std::dynamic_pointer_cast<Control>(viewNamed(a["source"].stringOr(""), scene));
        if (!control)
          programmingError(scene + ": action source is not a control");
        std::string name = a["action"].stringOr("");
        if (!owner || !owner->hasAction(name)) {
          problems.push_back(scene + ": action " + name + " is not an action of the owner");
          continue;
        }
        control->addTarget(
            event(a["event"].stringOr("touchUpInside")),
            [owner, name](Control& sender) { owner->performAction(name, &sender); }, name);
      }
    return problems;
  }
};

}  // namespace

Storyboard::Storyboard(std::string name, Dictionary scenes, std::string initial)
    : name_(std::move(name)), scenes_(std::move(scenes)), initial_(std::move(initial)) {}

void Storyboard::setLocalizer(std::function<std::string(const std::string&)> localizer) {
  if (!localizer) {
    Bundle::setLocalizationOverride(nullptr);
    return;
  }
  Bundle::setLocalizationOverride(
      [localizer = std::move(localizer)](
          const Bundle&, const std::string& key, const std::optional<std::string>&,
          const std::optional<std::string>&) { return localizer(key); });
}

void Storyboard::setAllowsUnknownClasses(bool allow) {
  std::lock_guard lock(settings().mutex);
  settings().allowUnknown = allow;
}

Result<std::shared_ptr<Storyboard>> Storyboard::parse(std::string_view json, std::string name) {
  auto v = Json::parse(json);
  if (!v)
    return fail(v.error());
  auto* scenes = (*v)["scenes"].asDictionary();
  if (!scenes)
    return fail("Storyboard", 1, "a storyboard needs a \"scenes\" dictionary");
  for (auto& [id, scene] : *scenes)
    if (!scene.isDictionary() || !scene["view"].isDictionary())
      return fail("Storyboard", 2, "scene " + id + " has no view");
  return std::shared_ptr<Storyboard>(
      new Storyboard(std::move(name), *scenes, (*v)["initialScene"].stringOr("")));
}

Result<std::shared_ptr<Storyboard>> Storyboard::load(const std::filesystem::path& path,
                                                     std::string name) {
  auto text = files::readText(path);
  if (!text)
    return fail(text.error());
  if (name.empty())
    name = path.stem().stem().string();
  return parse(*text, std::move(name));
}

std::shared_ptr<Storyboard> Storyboard::named(const std::string& name) {
  auto path = Bundle::main().pathForResource(name, "storyboard");
  if (!path)
    programmingError("Could not find a storyboard named '" + name + "'");
  auto sb = load(*path, name);
  if (!sb)
    programmingError("Storyboard '" + name + "' cannot be read: " + sb.error().description());
  return *sb;
}

std::shared_ptr<Storyboard> Storyboard::nibNamed(const std::string& name) {
  auto path = Bundle::main().pathForResource(name, "nib");
  if (!path)
    programmingError("Could not load NIB in bundle with name '" + name + "'");
  auto nib = load(*path, name);
  if (!nib)
    programmingError("NIB '" + name + "' cannot be read: " + nib.error().description());
  return *nib;
}

std::vector<std::string> Storyboard::identifiers() const {
  return scenes_.keys();
}

bool Storyboard::contains(const std::string& identifier) const {
  return scenes_.contains(identifier);
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
  if (initial_.empty())
    return nullptr;
  return instantiateViewController(initial_);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(
    const std::string& identifier) {
  const Value* scene = scenes_.find(identifier);
  if (!scene)
    programmingError("Storyboard (<" + name_ +
                     ">) doesn't contain a view controller with "
                     "identifier '" +
                     identifier + "'");
  auto vc =
      std::dynamic_pointer_cast<ViewController>(make((*scene)["class"].stringOr(identifier), true));
  if (!vc)
    programmingError("scene " + identifier + " does not name a view controller class");
  if ((*scene).contains("title"))
    vc->setTitle(text((*scene)["title"]));
  // The screen keeps its storyboard until its view is loaded, so a screen made from a
  // storyboard nobody else holds still gets its scene. The storyboard holds no screens: no cycle.
  std::shared_ptr<Storyboard> self = shared_from_this();
  vc->setStoryboard(self, identifier, [self, identifier](ViewController& owner) {
    return self->buildScene(identifier, &owner);
  });
  // A navigation scene shows its root scene.
  if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
    std::string root = (*scene)["rootScene"].stringOr("");
    if (!root.empty())
      nav->setViewControllers({instantiateViewController(root)}, false);
  }
  return vc;
}

std::shared_ptr<View> Storyboard::instantiateNib(const std::string& identifier,
                                                 OutletOwner* owner) {
  if (!scenes_.contains(identifier))
    programmingError("Could not load NIB in bundle with name '" + identifier + "'");
  return buildScene(identifier, owner);
}

std::vector<std::shared_ptr<Object>> Storyboard::instantiateNibObjects(OutletOwner* owner) {
  std::vector<std::shared_ptr<Object>> objects;
  for (auto& identifier : identifiers()) {
    std::string cls = scenes_.get(identifier)["view"]["class"].stringOr("View");
    auto object = make(cls, false);
    if (!std::dynamic_pointer_cast<View>(object))
      objects.push_back(object);
    else
      objects.push_back(buildScene(identifier, owner, object));
  }
  return objects;
}

std::shared_ptr<View> Storyboard::buildScene(const std::string& identifier,
                                             OutletOwner* owner,
                                             std::shared_ptr<Object> premadeRoot) {
  Value scene = scenes_.get(identifier);
  Builder b;
  b.premade = std::move(premadeRoot);
  auto root = b.build(scene["view"]);
  b.objects[""] = root;
  b.constraints(scene["constraints"], identifier);
  // Cell prototypes: each table registers its identifiers with a factory building the cell.
  if (auto* cells = scene["cells"].asArray())
    for (auto& proto : *cells) {
      auto table = std::dynamic_pointer_cast<TableView>(
          b.viewNamed(proto["table"].stringOr(""), identifier));
      if (!table)
        programmingError(identifier + ": a cell prototype names no table");
      std::weak_ptr<Storyboard> weak = weak_from_this();
      Value spec = proto;
      table->registerCell(proto["reuseIdentifier"].stringOr(""), [spec, identifier] {
        Builder cb;
        Value node = spec["view"];
        auto cell = std::dynamic_pointer_cast<TableViewCell>(
            make(spec["class"].stringOr("TableViewCell"), false));
        if (!cell)
          programmingError(identifier + ": a cell prototype is not a table cell");
        cb.objects[""] = cell;
        cb.apply(*cell, node);
        if (auto* subs = node["subviews"].asArray())
          for (auto& sub : *subs)
            cell->contentView()->addSubview(cb.build(sub));
        cb.constraints(spec["constraints"], identifier);
        for (auto& p : cb.connect(spec, cell.get(), identifier))
          Log::write(LogLevel::Warning, "UI", p);
        cb.awakeAll();
        cell->awakeFromNib();
        return cell;
      });
    }
  // A nib loaded without an owner connects to its root view (a view class with outlets of its
  // own).
  OutletOwner* target = owner ? owner : root.get();
  for (auto& p : b.connect(scene, target, identifier))
    Log::write(LogLevel::Warning, "UI", p);
  b.awakeAll();
  return root;
}

std::shared_ptr<ViewController> Storyboard::destinationOfSegue(const std::string& sceneIdentifier,
                                                               const std::string& segueIdentifier,
                                                               std::string* kind) {
  Value scene = scenes_.get(sceneIdentifier);
  if (auto* segues = scene["segues"].asArray())
    for (auto& s : *segues)
      if (s["id"].stringOr("") == segueIdentifier) {
        if (kind)
          *kind = s["kind"].stringOr("show");
        // A storyboard reference: the destination is a scene of that other storyboard.
        const std::string other = s["storyboard"].stringOr("");
        if (!other.empty() && other != name_)
          return Storyboard::named(other)->instantiateViewController(s["destination"].stringOr(""));
        return instantiateViewController(s["destination"].stringOr(""));
      }
  return nullptr;
}

std::vector<std::string> Storyboard::lint() {
  std::vector<std::string> problems;
  for (auto& id : identifiers()) {
    try {
      Value scene = scenes_.get(id);
      std::shared_ptr<OutletOwner> owner;
      std::shared_ptr<View> root;
      if (scene["nib"].boolValue()) {
        auto o = make(scene["owner"].stringOr("View"), false);
        owner = std::dynamic_pointer_cast<OutletOwner>(o);
        Builder b;
        root = b.build(scene["view"]);
        b.objects[""] = root;
        b.constraints(scene["constraints"], id);
        for (auto& p : b.connect(scene, owner.get(), id))
          problems.push_back(p);
      } else {
        auto vc = instantiateViewController(id);
        Builder b;
        root = b.build(scene["view"]);
        b.objects[""] = root;
        b.constraints(scene["constraints"], id);
        for (auto& p : b.connect(scene, vc.get(), id))
          problems.push_back(p);
        owner = vc;
      }
      for (auto& name : owner->outletNames())
        if (!owner->isOutletConnected(name))
          problems.push_back(id + ": outlet " + name + " is not connected");
      // Cell prototypes: build one of each and check it the same way.
      if (auto* cells = scene["cells"].asArray())
        for (auto& proto : *cells) {
          Builder cb;
          auto cell = std::dynamic_pointer_cast<TableViewCell>(
              make(proto["class"].stringOr("TableViewCell"), false));
          if (!cell) {
            problems.push_back(id + ": a cell prototype is not a table cell");
            continue;
          }
          cb.objects[""] = cell;
          if (auto* subs = proto["view"]["subviews"].asArray())
            for (auto& sub : *subs)
              cell->contentView()->addSubview(cb.build(sub));
          cb.constraints(proto["constraints"], id);
          for (auto& p : cb.connect(proto, cell.get(), id))
            problems.push_back(p);
          for (auto& name : cell->outletNames())
            if (!cell->isOutletConnected(name))
              problems.push_back(id + ": cell outlet " + name + " is not connected");
        }
    } catch (const Exception& e) {
      problems.push_back(id + ": " + e.reason());
    }
  }
  return problems;
}

bool ViewController::performSegue(const std::string& identifier, Object* sender) {
  auto sb = storyboard();
  if (!sb)
    return false;
  std::string kind;
  auto dest = sb->destinationOfSegue(storyboardIdentifier(), identifier, &kind);
  if (!dest)
    return false;
  StoryboardSegue segue{identifier, shared_from_this(), dest};
  prepareForSegue(segue, sender);
  if (kind != "present" && navigationController())
    navigationController()->pushViewController(dest, true);
  else
    present(dest, true);
  return true;
}

}  // namespace platform::ui

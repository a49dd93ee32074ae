/*
 * Builds the kit's managers together on first use and hands them out by reference from one shared
 * instance. init ties that instance to the stage, applies the start parameters to MConfig, adds
 * the dialog, tip and log layers and registers the layout tags. When uiPath is set it also queues
 * the packed layouts, whose arrival fills the builder's xmlMap. reset drops the instance and the
 * program-wide state beside it, and the next accessor builds a new one.
 */
#include "ulvar/App.h"

#include "extendComponents/UList.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "extendComponents/UScaleScrollList.h"
#include "extendComponents/UScrollTextArea.h"
#include "extendComponents/UTouchScrollBox.h"
#include "extendComponents/UTouchScrollList.h"
#include "funComponents/pool/LPoolFactory.h"
#include "runtime/core/Services.h"
#include "runtime/display/Stage.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/components/UItemRenderer.h"
#include "ulvar/core/components/UMenuButton.h"
#include "ulvar/core/components/UProgressBar.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/managers/AssetManager.h"
#include "ulvar/core/managers/DialogManager.h"
#include "ulvar/core/managers/DragManager.h"
#include "ulvar/core/managers/LangManager.h"
#include "ulvar/core/managers/LoaderManager.h"
#include "ulvar/core/managers/LogManager.h"
#include "ulvar/core/managers/RenderManager.h"
#include "ulvar/core/managers/TimerManager.h"
#include "ulvar/core/managers/TipManager.h"
#include "ulvar/editor/core/View.h"

namespace ulvar {

// Dialog, log and tip are shared because the stage holds them as children too; the other managers
// belong to the kit alone. Members are destroyed in reverse order of declaration, so moving one
// changes both start and teardown.
struct App::Kit {
  // Made in this order when the kit is first used.
  std::unique_ptr<AssetManager> asset = std::make_unique<AssetManager>();
  std::unique_ptr<LoaderManager> loader = std::make_unique<LoaderManager>();
  std::unique_ptr<TimerManager> timer = std::make_unique<TimerManager>();
  std::unique_ptr<RenderManager> render = std::make_unique<RenderManager>();
  std::shared_ptr<DialogManager> dialog = std::make_shared<DialogManager>();
  std::shared_ptr<LogManager> log = std::make_shared<LogManager>();
  std::shared_ptr<TipManager> tip = std::make_shared<TipManager>();
  std::unique_ptr<DragManager> drag = std::make_unique<DragManager>();
  std::unique_ptr<LangManager> lang = std::make_unique<LangManager>();
  // The weak pointer tells whether the stage still lives; the raw one spares a cast and may be
  // used only after that check.
  std::weak_ptr<rt::DisplayObject> stage;
  rt::Stage* stageRaw = nullptr;

  // Runs before any member is destroyed, so the three pointers are still valid. A layer without a
  // parent, as when init found no stage, is passed over.
  ~Kit() {
    // The layers leave the stage before the managers go.
    for (rt::DisplayObject* layer : {static_cast<rt::DisplayObject*>(dialog.get()), static_cast<rt::DisplayObject*>(tip.get()),
                                     static_cast<rt::DisplayObject*>(log.get())})
      if (layer->parent()) layer->parent()->removeChild(layer);
  }
};

std::unique_ptr<App::Kit>& App::instance() {
  static std::unique_ptr<Kit> kit;
  // Initialised on the first call only, so the reset hook is registered once however many kits
  // follow.
  static const bool resettable = (rt::addServiceReset([] { App::reset(); }), true);
  (void)resettable;
  return kit;
}

App::Kit& App::kit() {
  auto& k = instance();
  // The pointer stays null until the whole Kit is built, so a manager's constructor must not call
  // App's accessors: that would start another Kit inside the first.
  if (!k) k = std::make_unique<Kit>();
  return *k;
}

AssetManager& App::asset() { return *kit().asset; }
LoaderManager& App::loader() { return *kit().loader; }
TimerManager& App::timer() { return *kit().timer; }
RenderManager& App::render() { return *kit().render; }
DialogManager& App::dialog() { return *kit().dialog; }
LogManager& App::log() { return *kit().log; }
TipManager& App::tip() { return *kit().tip; }
DragManager& App::drag() { return *kit().drag; }
LangManager& App::lang() { return *kit().lang; }

rt::Stage* App::stage() {
  Kit& k = kit();
  return k.stage.expired() ? nullptr : k.stageRaw;
}

void App::init(rt::Sprite& main, const std::map<std::string, std::string>& parameters) {
  Kit& k = kit();
  rt::Stage* s = main.stage();
  k.stageRaw = s;
  k.stage = s ? s->weak_from_this() : std::weak_ptr<rt::DisplayObject>();
  k.render->setStage(s);
  if (s) {
    // No keyboard focus traversal or focus highlight anywhere.
    s->setTabChildren(false);
  }
  // Parameters go in before uiPath is tested below, so a start parameter can name the packed file.
  // Names MConfig does not know are ignored. MOVIE_INTERVAL is set afterwards and so wins over a
  // parameter of that name.
  for (const auto& [name, text] : parameters) MConfig::setFromText(name, text);
  MConfig::MOVIE_INTERVAL = 41;
  if (s) {
    s->addChild(k.dialog);
    s->addChild(k.tip);
    s->addChild(k.log);
  }
  if (!MConfig::uiPath.empty())
    k.loader->loadDB(MConfig::uiPath, Handler([](const Args& a) {
      if (!a.empty() && !a[0].isNullish()) onUIloadComplete(a[0]);
    }));
  registerComponents();
}

// Nothing is put between the two parts: with resPath "res" the url "a.png" gives "resa.png", so
// resPath has to end in its own slash.
std::string App::getResPath(const std::string& url) {
  if (url.rfind("http://", 0) == 0) return url;
  return MConfig::resPath + url;
}

void App::registerComponents() {
  // The game's thirteen tags, in this order: UMenuButton, UTouchScrollList, UProgressBar, UList,
  // UScaleScrollList, UItemRenderer, UScrollTextArea, UTouchScrollBox, USelfRepeatList, UCheckBox,
  // URadioButton, URepeatScaleScrollList, URepeatTouchScrollList. Those whose classes are not built yet
  // stay unknown (the builder reports them and builds a Box in their place).
  View::registerComponent<UMenuButton>("UMenuButton");
  View::registerComponent<UTouchScrollList>("UTouchScrollList");
  View::registerComponent<UProgressBar>("UProgressBar");
  View::registerComponent<UList>("UList");
  View::registerComponent<UScaleScrollList>("UScaleScrollList");
  View::registerComponent<UItemRenderer>("UItemRenderer");
  View::registerComponent<UScrollTextArea>("UScrollTextArea");
  View::registerComponent<UTouchScrollBox>("UTouchScrollBox");
  View::registerComponent<USelfRepeatList>("USelfRepeatList");
  View::registerComponent<UCheckBox>("UCheckBox");
  View::registerComponent<URadioButton>("URadioButton");
  View::registerComponent<URepeatScaleScrollList>("URepeatScaleScrollList");
  View::registerComponent<URepeatTouchScrollList>("URepeatTouchScrollList");
}

void App::onUIloadComplete(const rt::Value& layouts) {
  auto map = layouts.asObject();
  if (!map) {
    log().error("packed layouts: the file holds no map of layouts");
    return;
  }
  for (const auto& [path, text] : map->members.items()) {
    if (!text.isString()) {
      log().error("packed layouts: the layout", path, "is not text");
      continue;
    }
    // A path already in the map takes the new layout; entries the file does not name stay as they
    // were.
    View::xmlMap()[path] = View::parseLayout(path, text.str());
  }
}

// The kit goes first, so an accessor called in any later step would already build the next one.
// Registered tags and the layouts in xmlMap are not touched here.
void App::reset() {
  instance().reset();
  MConfig::reset();
  LPoolFactory::getInstance().recycleAll();  // a fresh kit hands out fresh renderers
  // The program-wide picture tables go with the kit, so the next test starts with nothing loaded.
  ResLoader::resetCache();
  Image::resetShared();
  Clip::resetShared();
  AssetManager::isCache = true;
  UMenuButton::setGClickHandler({});
}

}  // namespace ulvar

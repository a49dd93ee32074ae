#pragma once
// The kit's entry point: owns the managers and the stage, starts the kit once, registers the game's layout tags.
#include <map>
#include <memory>
#include <string>

namespace rt {
class Sprite;
class Stage;
class Value;
}  // namespace rt

namespace ulvar {

class AssetManager;
class LoaderManager;
class TimerManager;
class RenderManager;
class DialogManager;
class LogManager;
class TipManager;
class DragManager;
class LangManager;

class App {
public:
  // The managers exist from the first use of any of them, for the whole run.
  static AssetManager& asset();
  static LoaderManager& loader();
  static TimerManager& timer();
  static RenderManager& render();
  static DialogManager& dialog();
  static LogManager& log();
  static TipManager& tip();
  static DragManager& drag();
  static LangManager& lang();
  /// Empty until init.
  static rt::Stage* stage();

  /// Called once by the application class with its root sprite and the start parameters of the runtime.
  static void init(rt::Sprite& main, const std::map<std::string, std::string>& parameters = {});
  /// The url itself when it begins with "http://" (exactly), else resPath followed by the url.
  static std::string getResPath(const std::string& url);
  /// The game's own layout tags, registered with the layout builder.
  static void registerComponents();
  /// The decoded packed layout file (layout path → layout text) becomes the layout builder's xmlMap;
  /// the load queue calls it when the file named by uiPath arrived.
  static void onUIloadComplete(const rt::Value& layouts);

  /// Drops the managers and the stage so that the next use makes a fresh kit on the current loop (tests).
  static void reset();

private:
  struct Kit;
  static Kit& kit();
  static std::unique_ptr<Kit>& instance();
};

}  // namespace ulvar

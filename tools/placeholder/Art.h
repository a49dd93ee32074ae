#pragma once
// The placeholder painter: what a picture shows is read from its asset name (a button with its caption, a
// background, a head, a frame strip...), and drawn at the size and frame count it was given.
#include <cairo.h>

#include <string>

namespace placeholder {

/// What is known of a picture beyond its name and size: how the layouts use it.
struct Use {
  bool stateSheet = false;     // a Button skin: up, over and down stacked, each a third of the height
  bool buttonSkin = false;     // the skin of a button or check box
  bool labelled = false;       // a button skin that the layout writes its own label over
  int plateW = 0, plateH = 0;  // a button caption drawn over a plate at (0, 0): the plate's size
};

struct Picture {
  std::string name;  // the asset name as the manifest gives it
  int width = 0, height = 0, frames = 1;
  bool animation = false;  // a frame strip ("frame_" or an effect)
  bool effect = false;
  // A region of a map: the map lays its marks over the region's middle, so its name lies low.
  bool region = false;
  Use use;
};

/// The kind of drawing chosen for a picture, for the tool's listing ("button 闯关", "background", ...).
std::string describe(const Picture& p);

/// Draws frame `frame` of the picture into the cell (0, 0, width, height) of cr.
void draw(cairo_t* cr, const Picture& p, int frame);

/// A start-up logo screen: a dark backdrop and the emblem with the label on it.
void drawLogoScreen(cairo_t* cr, int width, int height, const std::string& label);

/// A rounded rectangle as the current path; the corner radius is kept within half of either side.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);

/// "png.login.开始游戏" → "开始游戏"; names without a module prefix stay whole.
std::string shortName(const std::string& name);

}  // namespace placeholder

#pragma once
// Screenshots of tests, written as PNG under the build folder's screens/ so every screen can be browsed in one place.
#include <string>

namespace rt {
class Stage;
class BitmapData;
class DisplayObject;
}  // namespace rt

namespace screens {

/// The folder screenshots go to (made on first use).
std::string folder();
/// Draws the stage and writes it as <folder>/<name>.png; the path written, empty when writing failed. What the
/// stage shows wrong (see Looks.h) fails the test.
std::string save(rt::Stage& stage, const std::string& name);
/// Writes a canvas as <folder>/<name>.png.
std::string save(const rt::BitmapData& bitmap, const std::string& name);

/// Draws one display object alone into a canvas of its own size and counts the pixels that show anything.
int inkedPixels(rt::DisplayObject& object);

}  // namespace screens

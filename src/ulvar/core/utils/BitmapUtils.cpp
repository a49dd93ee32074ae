/*
 * Derives new bitmaps from existing ones: stretched with fixed borders, cut into frames, mirrored
 * or scaled by the configured factors. It also turns size grids into text and back. Where nothing
 * has to change, the stretching, mirroring and scaling functions return the source itself, so a
 * caller must not assume that it owns a separate copy.
 */
#include "ulvar/core/utils/BitmapUtils.h"

#include <algorithm>
#include <cmath>

#include "ulvar/MConfig.h"
#include "ulvar/Styles.h"
#include "ulvar/core/utils/StringUtils.h"

namespace ulvar {

namespace {
// A source cell drawn into a target cell, stretched each way to fit, clipped to the target cell.
void drawCell(rt::BitmapData& out, const rt::BitmapData& src, double sx, double sy, double sw, double sh, double tx,
              double ty, double tw, double th) {
  // A border of 0 makes empty cells; they are skipped, which also avoids dividing by zero.
  if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return;
  const double kx = tw / sw, ky = th / sh;
  // The shift brings the cell's own corner to the target corner. A cell at 10, 20 wide, going to
  // 10 at 60 wide has a factor of 3 and a shift of -20, so 10 stays at 10 and 30 lands at 70.
  rt::Matrix m{kx, 0, 0, ky, tx - sx * kx, ty - sy * ky};
  // The matrix applies to the whole source, so without the clip its neighbours would spill into
  // other cells.
  rt::Rect clip{tx, ty, tw, th};
  out.draw(src, &m, &clip, true);
}
}  // namespace

// Corners keep their size, edges stretch along one axis and the middle along both. The grid is
// read as left, top, right, bottom. A source 30 wide with borders of 4, drawn at 100, maps columns
// 0, 4, 26, 30 to 0, 4, 96, 100.
rt::BitmapDataPtr BitmapUtils::scale9Bmd(const rt::BitmapDataPtr& bitmap, const SizeGrid& grid, int width,
                                         int height) {
  if (!bitmap) return nullptr;
  const int W = bitmap->width(), H = bitmap->height();
  if (W == width && H == height) return bitmap;
  width = std::max(width, 1);
  height = std::max(height, 1);
  auto out = rt::BitmapData::create(width, height, bitmap->transparent(), 0);
  const int l = grid[0], t = grid[1], r = grid[2], b = grid[3];
  // Without room for a middle, as at a width of 8 with two borders of 4, the whole picture is
  // stretched instead.
  if (width > l + r && height > t + b) {
    const double sc[4] = {0, double(l), double(W - r), double(W)};
    const double sr[4] = {0, double(t), double(H - b), double(H)};
    const double tc[4] = {0, double(l), double(width - r), double(width)};
    const double tr[4] = {0, double(t), double(height - b), double(height)};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        drawCell(*out, *bitmap, sc[j], sr[i], sc[j + 1] - sc[j], sr[i + 1] - sr[i], tc[j], tr[i], tc[j + 1] - tc[j],
                 tr[i + 1] - tr[i]);
  } else {
    drawCell(*out, *bitmap, 0, 0, W, H, 0, 0, width, height);
  }
  return out;
}

// Frames come row by row, so the one in row i and column j is at i * xNum + j, using the limited
// counts. A null sheet or a count below 1 gives an empty list.
std::vector<rt::BitmapDataPtr> BitmapUtils::createClips(const rt::BitmapDataPtr& bitmap, int xNum, int yNum) {
  std::vector<rt::BitmapDataPtr> frames;
  if (!bitmap || xNum <= 0 || yNum <= 0) return frames;
  // Counts come from layouts and data: no more frames than the sheet has pixels across and down.
  xNum = std::min(xNum, std::max(1, bitmap->width()));
  yNum = std::min(yNum, std::max(1, bitmap->height()));
  const double fw = std::max(1.0, double(bitmap->width()) / xNum);
  const double fh = std::max(1.0, double(bitmap->height()) / yNum);
  // Frame sizes are whole pixels while positions use the exact fraction: 10 pixels in 3 columns
  // give frames 3 wide, starting at 0, 3 and 6.
  const int w = static_cast<int>(fw), h = static_cast<int>(fh);
  frames.reserve(static_cast<size_t>(xNum) * static_cast<size_t>(yNum));
  for (int i = 0; i < yNum; ++i)
    for (int j = 0; j < xNum; ++j) {
      auto f = rt::BitmapData::create(w, h, true, 0);
      // Positions between pixels are cut to the pixel they start in.
      rt::Rect src{std::floor(j * fw), std::floor(i * fh), double(w), double(h)};
      f->copyPixels(*bitmap, src, {0, 0});
      frames.push_back(std::move(f));
    }
  return frames;
}

rt::BitmapDataPtr BitmapUtils::copyBitmapData(const rt::BitmapDataPtr& source, const std::string& direction) {
  if (!source || direction == NORMAL) return source;
  const double W = source->width(), H = source->height();
  auto out = rt::BitmapData::create(source->width(), source->height(), true, 0);
  rt::Matrix m;
  // The factor -1 flips the picture to the negative side and the shift brings it back: at a width
  // of 10, edge 0 goes to 10 and edge 10 to 0.
  if (direction == HORIZONTAL_REVERSAL) m = {-1, 0, 0, 1, W, 0};
  else if (direction == VERTICAL_REVERSAL) m = {1, 0, 0, -1, 0, H};
  else if (direction == VERTICAL_HORIZONTAL_REVERSAL) m = {-1, 0, 0, -1, W, H};
  else return out;  // an unknown direction leaves the copy transparent
  out->draw(*source, &m, nullptr, false);
  return out;
}

rt::BitmapDataPtr BitmapUtils::resizeBitmapdata(const rt::BitmapDataPtr& bitmap) {
  if (!bitmap || (MConfig::scaleX == 1 && MConfig::scaleY == 1)) return bitmap;
  const double W = std::max(1, bitmap->width()), H = std::max(1, bitmap->height());
  // The size is cut to whole pixels, so 33 at a scale of 1.5 becomes 49.
  auto out = rt::BitmapData::create(static_cast<int>(W * MConfig::scaleX), static_cast<int>(H * MConfig::scaleY), true, 0);
  rt::Matrix m = rt::Matrix::scaling(MConfig::scaleX, MConfig::scaleY);
  out->draw(*bitmap, &m, nullptr, true);
  return out;
}

// Overwrites the caller's rectangle and returns that same one, not a copy.
rt::Rect& BitmapUtils::setRect(rt::Rect& r, double x, double y, double width, double height) {
  r = {x, y, width, height};
  return r;
}

SizeGrid BitmapUtils::parseSizeGrid(const std::string& text) {
  auto filled = StringUtils::fillArray(Styles::defaultSizeGrid, text, StringUtils::Kind::Number);
  SizeGrid g{4, 4, 4, 4};
  // Entries the filled list does not reach keep the 4 set above, so the grid always has four
  // numbers.
  for (size_t i = 0; i < g.size() && i < filled.size(); ++i) g[i] = filled[i].toInt32();
  return g;
}

// Writes the numbers in the order parseSizeGrid reads them.
std::string BitmapUtils::gridText(const SizeGrid& grid) {
  return std::to_string(grid[0]) + "," + std::to_string(grid[1]) + "," + std::to_string(grid[2]) + "," +
         std::to_string(grid[3]);
}

}  // namespace ulvar

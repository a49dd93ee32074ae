/*
 * Connects a Stage to an SDL window: the loop's input phase turns window events into stage calls,
 * and the draw phase of a frame composes the stage and shows what changed. open picks one of two
 * ways to show pictures, a renderer with a streaming texture or the window's own surface, and if
 * neither works the front end goes on headless, still composing but showing nothing. Input
 * positions and the picture's place both come from the stage's viewport, so they agree. sdl_ is
 * null while there is no window, and pumpEvents and present check for that.
 */
#include "runtime/frontend/Frontend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "runtime/core/Trace.h"
#include "runtime/device/SdlTextInput.h"
#include "runtime/frontend/InputWake.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/Sprite.h"

namespace rt {

// Owns everything obtained from SDL. Members stay null or false until they are acquired, so the
// destructor can clean up after an open that stopped halfway.
struct Frontend::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // Without a renderer pictures go through the window surface.
  bool surface = false;
  std::string path = "headless";
  SDL_Cursor* arrow = nullptr;
  SDL_Cursor* hand = nullptr;
  bool handShown = false;
  bool videoInit = false;
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  bool textInput = false;
  std::unique_ptr<InputWake> wake;

  ~Sdl() {
    // The order matters: the wake and the text input were set up with the window and go before it,
    // the texture goes before its renderer, the renderer before the window, and the video
    // subsystem last.
    wake.reset();
    if (textInput) SdlTextInput::uninstall();
    if (hand) SDL_FreeCursor(hand);
    if (arrow) SDL_FreeCursor(arrow);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

// Unset, empty and "0" count as off; any other text, even "false", counts as on.
bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::strcmp(v, "0") != 0;
}

// SDL reports letter keys in lower case while the stage expects capitals, so 'a' (97) becomes 65.
// Digits and space pass unchanged, and 0 tells the caller to drop the key.
uint32_t keyCodeOf(SDL_Keycode k) {
  if (k >= 'a' && k <= 'z') return uint32_t(k - 'a' + 'A');
  if ((k >= '0' && k <= '9') || k == ' ') return uint32_t(k);
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Keyboard::BACK;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Keyboard::ENTER;
    case SDLK_BACKSPACE:
      return Keyboard::BACKSPACE;
    case SDLK_TAB:
      return Keyboard::TAB;
    case SDLK_DELETE:
      return Keyboard::DELETE;
    case SDLK_LEFT:
      return Keyboard::LEFT;
    case SDLK_RIGHT:
      return Keyboard::RIGHT;
    case SDLK_UP:
      return Keyboard::UP;
    case SDLK_DOWN:
      return Keyboard::DOWN;
    case SDLK_HOME:
      return Keyboard::HOME;
    case SDLK_END:
      return Keyboard::END;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Keyboard::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Keyboard::CONTROL;
    case SDLK_MENU:
      return Keyboard::MENU;
    default:
      return 0;
  }
}

// Whether a GPU may drive the window: without one, GL is a software rasteriser that redraws and uploads the
// whole frame on threads of its own, far dearer than handing the changed rectangles to the window system.
bool gpuLikely() {
#ifdef __linux__
  // With the error code a missing directory gives an empty range instead of an exception, and the
  // answer is then false.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("render", 0) == 0 || e.path().filename().string().rfind("card", 0) == 0)
      return true;
  return false;
#else
  return true;
#endif
}

// A GL renderer that rasterises on the CPU (llvmpipe, softpipe, swrast) or SDL's own software renderer.
bool softwareRenderer(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  // The name check also matches "opengles2". Only these renderers have a GL context to ask; when
  // the question cannot be answered, the renderer counts as hardware.
  if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* raw = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!raw) return false;
  std::string name(reinterpret_cast<const char*>(raw));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

// Where the stage lands in a window of w × h pixels, as the renderer path places it.
SDL_Rect stageRect(const Stage& stage, int w, int h) {
  // A centred 640 × 960 stage in an 800 × 960 window has scale 1 and lands at x = 80, y = 0 in its
  // own size.
  Viewport v = stage.viewportFor(w, h);
  return {int(std::lround(v.offsetX)), int(std::lround(v.offsetY)), int(std::lround(stage.stageWidth() * v.scale)),
          int(std::lround(stage.stageHeight() * v.scale))};
}

// One sprite in button mode among the object and its ancestors is enough; null gives false.
bool wantsHand(InteractiveObject* o) {
  for (DisplayObject* n = o; n; n = n->parent())
    if (auto* s = dynamic_cast<Sprite*>(n); s && s->buttonMode()) return true;
  return false;
}

}  // namespace

Frontend::Frontend(Stage& stage, Loop& loop, FrontendOptions options)
    : stage_(stage), loop_(loop), options_(std::move(options)), headless_(options_.headless || headlessRequested()) {
  winW_ = stage_.stageWidth();
  winH_ = stage_.stageHeight();
  // Only the default; whoever replaces onQuit decides what closing the window or the back key
  // does.
  onQuit = [this] { loop_.quit(); };
  inputHook_ = loop_.addPhaseHook(Phase::Input, [this](bool) { pumpEvents(); });
  drawHook_ = loop_.addPhaseHook(Phase::Draw, [this](bool frame) {
    if (!frame) return;
    present();
    // Presenting reads the connection, and input read with it no longer wakes the loop: it is handled at once.
    if (sdl_ && sdl_->wake) {
      SDL_PumpEvents();
      // The empty task does nothing itself; posting it gives the loop a reason to come round to
      // its input phase again.
      if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) loop_.post([] {});
    }
  });
}

Frontend::~Frontend() {
  // Both hooks capture this, so they must not outlive it. The loop in turn has to outlive the
  // front end.
  loop_.removePhaseHook(inputHook_);
  loop_.removePhaseHook(drawHook_);
}

bool Frontend::headlessRequested() {
  if (envSet("TARVEK_HEADLESS")) return true;
#ifdef __linux__
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return true;
#endif
  return false;
}

// True means a window is open or headless running was chosen beforehand; false means a window was
// wanted but could not be had. Until sdl_ takes over, the local Sdl releases whatever was acquired
// on each early return.
bool Frontend::open() {
  if (headless_) {
    stage_.setScreenSize(winW_, winH_);
    return true;
  }
  auto sdl = std::make_unique<Sdl>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    trace(std::string("window: video start failed, staying headless: ") + SDL_GetError());
    headless_ = true;
    return false;
  }
  sdl->videoInit = true;
  // SDL falls back to drivers that show nothing when no display answers; that is headless in all but name.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
    trace(std::string("window: no display (video driver ") + driver + "), staying headless");
    headless_ = true;
    return false;
  }
  // Touches arrive as finger events; the synthesized mouse events would double them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Makes Android's back button arrive as a key event, which the key handling below maps to BACK.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  int w = options_.width, h = options_.height;
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{0, 0, stage_.stageWidth(), stage_.stageHeight()};
    SDL_GetDisplayUsableBounds(0, &usable);
    // The window fills at most nine tenths of the usable screen and never exceeds the stage's
    // size. A 640 × 960 stage on 1366 × 768 gets min(1, 1.92, 0.72) = 0.72, so a window of 460 ×
    // 691.
    double s = std::min(1.0, std::min(usable.w * 0.9 / stage_.stageWidth(), usable.h * 0.9 / stage_.stageHeight()));
    w = int(stage_.stageWidth() * s), h = int(stage_.stageHeight() * s);
  }
  sdl->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdl->window) {
    trace(std::string("window: could not be opened, staying headless: ") + SDL_GetError());
    headless_ = true;
    return false;
  }
  const char* forced = std::getenv("TARVEK_PRESENT");
  const std::string want = forced ? forced : "";
  // Handed over before the choice below, because openRenderer works on sdl_.
  sdl_ = std::move(sdl);
  bool ready = false;
  // "renderer" forces a renderer, even a software one; "surface" skips this attempt; otherwise a
  // renderer is tried only where a GPU seems present. The window surface is the fallback in each
  // case, and a renderer of any kind comes last unless it was already forced.
  if (want == "renderer" || (want != "surface" && gpuLikely())) ready = openRenderer(want == "renderer");
  if (!ready) {
    // The window system's own buffer, not one SDL would emulate with a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(sdl_->window)) {
      sdl_->surface = true;
      sdl_->path = "window surface";
      ready = true;
    } else if (want != "renderer") {
      ready = openRenderer(true);
    }
  }
  if (!ready) {
    trace(std::string("window: no way to show pictures, staying headless: ") + SDL_GetError());
    sdl_.reset();
    headless_ = true;
    return false;
  }
  sdl_->arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  sdl_->hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  // The window system may have granted another size than the one asked for.
  SDL_GetWindowSize(sdl_->window, &winW_, &winH_);
  SdlTextInput::install(sdl_->window);
  sdl_->textInput = true;
  sdl_->wake = std::make_unique<InputWake>(loop_, sdl_->window);
  stage_.setScreenSize(winW_, winH_);
  return true;
}

// Without keepSoftware a renderer that works on the CPU is turned down, so open can use the window
// surface instead. After a failure renderer and texture are both null, ready for another try.
bool Frontend::openRenderer(bool keepSoftware) {
  Sdl& sdl = *sdl_;
  sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
  if (sdl.renderer && !keepSoftware && softwareRenderer(sdl.renderer)) {
    SDL_DestroyRenderer(sdl.renderer);
    sdl.renderer = nullptr;
    return false;
  }
  // The texture has the stage's size and cairo's pixel layout, so boxes can be uploaded without
  // conversion; scaling happens when it is drawn.
  if (sdl.renderer)
    sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    stage_.stageWidth(), stage_.stageHeight());
  if (!sdl.texture) {
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    sdl.renderer = nullptr;
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The hint only affects textures created after it, so this one is given its mode directly.
  SDL_SetTextureScaleMode(sdl.texture, SDL_ScaleModeLinear);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl.renderer, &info);
  sdl.path = std::string("renderer ") + (info.name ? info.name : "?");
  return true;
}

const char* Frontend::presentPath() const { return sdl_ ? sdl_->path.c_str() : "headless"; }

// Works with the window's size in SDL's window units, the same as mouse positions; on a
// high-density screen the picture itself may have more pixels.
Point Frontend::toStage(double wx, double wy) const { return stage_.viewportFor(winW_, winH_).toStage(wx, wy); }

void Frontend::quit() {
  if (onQuit) onQuit();
}

void Frontend::pumpEvents() {
  if (!sdl_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(&e);
  // Armed again only once the queue has been emptied.
  if (sdl_->wake) sdl_->wake->rearm();
}

void Frontend::handle(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  // Typing, composition and clipboard keys of a focused input field go to the field itself.
  if (SdlTextInput::handle(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      quit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          // The window may have lost its contents or changed size, so the next present shows the
          // whole picture even if the stage itself is unchanged.
          needsPicture_ = true;
          break;
        default:
          break;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) stage_.setActive(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) stage_.setActive(false);
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        winW_ = e.window.data1, winH_ = e.window.data2;
        stage_.setScreenSize(winW_, winH_);
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      stage_.setActive(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      stage_.setActive(true);
      break;
    case SDL_MOUSEMOTION:
      // Mouse events made from touches carry this id and are dropped, since the finger events
      // already drive the pointer.
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        Point p = toStage(e.motion.x, e.motion.y);
        stage_.pointerMove(p.x, p.y);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        Point p = toStage(e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
          stage_.pointerDown(p.x, p.y);
        else
          stage_.pointerUp(p.x, p.y);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) {
        // A flipped wheel reports the opposite sign, which is turned back here so that positive
        // stays away from the user.
        int dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        // One wheel step becomes a delta of 3, sent at the last known pointer position.
        stage_.wheel(stage_.pointerX(), stage_.pointerY(), dy * 3);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // One pointer: the first finger down drives it until it lifts.
      if (e.type == SDL_FINGERDOWN && sdl_->fingerDown) break;
      // Moves and lifts of other fingers are ignored.
      if (e.type != SDL_FINGERDOWN && (!sdl_->fingerDown || e.tfinger.fingerId != sdl_->finger)) break;
      // Finger positions run from 0 to 1 across the window: 0.5 in a window 640 wide is 320.
      Point p = toStage(e.tfinger.x * winW_, e.tfinger.y * winH_);
      if (e.type == SDL_FINGERDOWN) {
        sdl_->fingerDown = true;
        sdl_->finger = e.tfinger.fingerId;
        // A finger has no hover before it lands, so a move to the point comes first and listeners
        // see it before the press.
        stage_.pointerMove(p.x, p.y);
        stage_.pointerDown(p.x, p.y);
      } else if (e.type == SDL_FINGERUP) {
        sdl_->fingerDown = false;
        stage_.pointerUp(p.x, p.y);
      } else {
        stage_.pointerMove(p.x, p.y);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      uint32_t code = keyCodeOf(e.key.keysym.sym);
      if (!code) break;
      // This is the key's plain symbol, not the typed character: Shift+A gives code 65, character
      // 97 and the shift flag. Keys outside printable ASCII give 0.
      uint32_t chr = (e.key.keysym.sym >= 32 && e.key.keysym.sym < 127) ? uint32_t(e.key.keysym.sym) : 0;
      bool ctrl = e.key.keysym.mod & KMOD_CTRL, shift = e.key.keysym.mod & KMOD_SHIFT,
           alt = e.key.keysym.mod & KMOD_ALT;
      if (e.type == SDL_KEYDOWN) {
        bool proceed = stage_.keyDown(code, chr, ctrl, shift, alt);
        // The back key leaves the app unless a listener cancelled it.
        if (code == Keyboard::BACK && proceed && !e.key.repeat) quit();
      } else {
        stage_.keyUp(code, chr, ctrl, shift, alt);
      }
      break;
    }
    case SDL_TEXTINPUT:
      // Reached only when SdlTextInput did not take the event.
      stage_.textInput(e.text.text);
      break;
    default:
      break;
  }
}

bool Frontend::present() {
  // Composing comes before the window check, so a headless stage is drawn too.
  bool composed = stage_.draw();
  if (!sdl_) return false;
  bool hand = wantsHand(stage_.hovered());
  // The cursor is handled before the early return below, because hovering can change without the
  // stage needing a new picture.
  if (hand != sdl_->handShown) {
    SDL_SetCursor(hand ? sdl_->hand : sdl_->arrow);
    sdl_->handShown = hand;
  }
  // An unchanged stage on an undamaged window needs no upload: an idle window costs next to nothing.
  if (!composed && !needsPicture_) return false;
  // damage() lists only what the stage repainted, which is not enough for a window that lost its
  // contents.
  const bool full = needsPicture_;
  needsPicture_ = false;
  static const std::vector<PixelBox> none;
  const std::vector<PixelBox> whole{{0, 0, stage_.stageWidth(), stage_.stageHeight()}};
  const std::vector<PixelBox>& boxes = full ? whole : composed ? stage_.damage() : none;
  cairo_surface_flush(stage_.surface());
  if (sdl_->surface) presentToSurface(boxes, full);
  else presentToRenderer(boxes);
  ++pictures_;
  return true;
}

void Frontend::presentToRenderer(const std::vector<PixelBox>& boxes) {
  cairo_surface_t* s = stage_.surface();
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // Only the changed rectangles are uploaded; a GL frame is presented whole.
  for (const PixelBox& b : boxes) {
    SDL_Rect r{b.x0, b.y0, b.width(), b.height()};
    // The pointer must address the box's first pixel at four bytes each: with a stride of 2560, a
    // box at (10, 2) starts at byte 5160. The stride stays that of the whole surface.
    SDL_UpdateTexture(sdl_->texture, &r, data + b.y0 * stride + b.x0 * 4, stride);
  }
  int ow = winW_, oh = winH_;
  // The output is measured in pixels and can be larger than the window size in window units, so
  // the target rectangle is computed from it.
  SDL_GetRendererOutputSize(sdl_->renderer, &ow, &oh);
  SDL_Rect dst = stageRect(stage_, ow, oh);
  SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
  // The back buffer's contents are not kept after a present, so the bars are cleared on each
  // picture.
  SDL_RenderClear(sdl_->renderer);
  SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, &dst);
  SDL_RenderPresent(sdl_->renderer);
  presented_ = {{0, 0, ow, oh}};
}

void Frontend::presentToSurface(const std::vector<PixelBox>& boxes, bool full) {
  SDL_Surface* ws = SDL_GetWindowSurface(sdl_->window);  // made again by SDL after a resize
  // Emptied first, so an early return leaves no boxes from the previous picture.
  presented_.clear();
  if (!ws) return;
  const SDL_Rect dst = stageRect(stage_, ws->w, ws->h);
  if (dst.w <= 0 || dst.h <= 0) return;
  const double sx = double(dst.w) / stage_.stageWidth(), sy = double(dst.h) / stage_.stageHeight();
  const bool scaled = dst.w != stage_.stageWidth() || dst.h != stage_.stageHeight();
  // A filtered sample reaches about one stage pixel around it.
  const int reach = scaled ? 1 + int(std::ceil(std::max(sx, sy))) : 0;
  const PixelBox area{dst.x, dst.y, dst.x + dst.w, dst.y + dst.h};
  // A full picture covers the bars around the stage as well.
  if (full) presented_.push_back({0, 0, ws->w, ws->h});
  else
    for (const PixelBox& b : boxes) {
      // At scale 1.5 with the picture starting at x = 40, stage columns 10 to 20 cover 55 to 70
      // before reach is taken into account. Cutting to area keeps the bars out.
      PixelBox w = PixelBox::covering({dst.x + b.x0 * sx, dst.y + b.y0 * sy, b.width() * sx, b.height() * sy}, reach)
                       .intersection(area);
      if (!w.isEmpty()) presented_.push_back(w);
    }
  if (presented_.empty()) return;

  if (SDL_MUSTLOCK(ws)) SDL_LockSurface(ws);
  const uint32_t format = ws->format->format;
  if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
    // The window's pixels are cairo's own layout: compose straight into them.
    cairo_surface_t* target = cairo_image_surface_create_for_data(static_cast<unsigned char*>(ws->pixels),
                                                                  CAIRO_FORMAT_RGB24, ws->w, ws->h, ws->pitch);
    cairo_t* cr = cairo_create(target);
    if (full) {
      // Painted before any clip is set, so the bars turn black too.
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_paint(cr);
    }
    for (const PixelBox& w : presented_) cairo_rectangle(cr, w.x0, w.y0, w.width(), w.height());
    cairo_clip(cr);
    // The second clip intersects with the first. On a full picture the first spans the whole
    // window, and without this one the padded edge pixels would smear into the bars.
    cairo_rectangle(cr, area.x0, area.y0, area.width(), area.height());
    cairo_clip(cr);
    cairo_translate(cr, dst.x, dst.y);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, stage_.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), scaled ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    // Without padding, smooth scaling would blend the picture's edges with the transparent
    // outside.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo must have finished with the pixels before SDL unlocks and shows them.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
  } else {
    // Another pixel layout: SDL converts (nearest sampling when scaled).
    cairo_surface_t* s = stage_.surface();
    // Wraps the stage's pixels without copying them, so freeing it leaves the stage's surface
    // intact.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(s), stage_.stageWidth(),
                                                           stage_.stageHeight(), 32, cairo_image_surface_get_stride(s),
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (from) {
      // A surface with alpha is blended by default; here the pixels have to replace the old ones.
      SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
      if (full) SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
      // SDL_BlitScaled writes the clipped rectangle back, so it is given a copy. The whole stage
      // is blitted here, though only the boxes in presented_ are sent to the window.
      SDL_Rect to = dst;
      SDL_BlitScaled(from, nullptr, ws, &to);
      SDL_FreeSurface(from);
    }
  }
  // Unlocked before the update, which SDL does not allow on a locked surface.
  if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
  std::vector<SDL_Rect> rects;
  for (const PixelBox& w : presented_) rects.push_back({w.x0, w.y0, w.width(), w.height()});
  SDL_UpdateWindowSurfaceRects(sdl_->window, rects.data(), int(rects.size()));
}

}  // namespace rt

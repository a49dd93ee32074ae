#pragma once
// The faces text can draw with: fonts from loaded packages, in a private fontconfig configuration.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;

namespace rt {

/// Fonts registered under face names. Only registered faces draw; the system's fonts are never seen.
/// Until the first face registers, a blank font with em-square metrics measures all text (drawing nothing).
class FontRegistry {
public:
  static FontRegistry& instance();
  /// Forgets every registered face (as at start, only the blank stand-in measures).
  void reset();

  /// Registers the font in `bytes` (TrueType, OpenType, or a collection whose first face is used)
  /// under `faceName`. False, with a trace, when the bytes hold no font.
  bool registerFont(const std::string& faceName, const uint8_t* bytes, size_t size);
  bool registerFont(const std::string& faceName, const std::vector<uint8_t>& bytes) {
    return registerFont(faceName, bytes.data(), bytes.size());
  }
  bool registerFontFile(const std::string& faceName, const std::string& path);

  /// Whether a face name (case-insensitive) was registered.
  bool isRegistered(std::string_view faceName) const;
  /// The first registered face of a comma list ("微软雅黑,Arial"), or empty.
  std::string resolve(std::string_view faceList) const;
  std::vector<std::string> faces() const;
  /// Grows whenever a font is registered, so laid-out text can tell it must lay out again.
  uint64_t generation() const { return generation_; }

  PangoFontMap* fontMap() const { return fontMap_; }
  /// The shared layout context (grey antialiasing, no hinting, unrounded positions).
  PangoContext* context() const { return context_; }

  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;

private:
  FontRegistry();
  ~FontRegistry();
  bool addFile(const std::string& faceName, const std::string& path);
  /// A configuration holding the synthetic style rules, and the blank stand-in when asked (an FcConfig).
  void* newConfig(bool withBlank);
  /// Puts font bytes in a memory file (kept open until the registry goes) and names its path.
  bool keepBytes(const std::string& faceName, const uint8_t* bytes, size_t size, std::string& path);

  struct Face {
    std::string name;
    std::string family;
  };
  void* config_ = nullptr;  // FcConfig of the registered faces
  void* blankConfig_ = nullptr;  // FcConfig in use while no face is registered
  PangoFontMap* fontMap_ = nullptr;
  PangoContext* context_ = nullptr;
  std::vector<Face> faces_;
  std::vector<int> memoryFds_;
  std::string blankPath_;  // the stand-in while no face is registered
  uint64_t generation_ = 0;
};

}  // namespace rt

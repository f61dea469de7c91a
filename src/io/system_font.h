// The window's system font: TrueType outlines drawn with FreeType. The host makes
// one and hands it to the game through Platform::font; without it window-font texts
// are simply not drawn.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"

namespace zk {

class FreeTypeFont : public TextRenderer {
 public:
  // Loads the font file. A missing or broken file leaves the font unusable: ok() is
  // false, error() says why, and drawing does nothing (the reason is printed once).
  explicit FreeTypeFont(const std::string& path);
  ~FreeTypeFont() override;
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;

  bool ok() const;
  const std::string& error() const;
  void DrawUtf8(Surface& s, int x, int y, std::string_view utf8, uint32_t rgb, double size, bool italic) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The first of preferred that exists, else the best font fontconfig offers that
// has kana and kanji, or "" when there is none.
std::string FindJapaneseFont(const std::vector<std::string>& preferred);
// The window font: VL Gothic where installed, else FindJapaneseFont's choice
// (looked up once per run).
std::string DefaultWindowFontPath();

}  // namespace zk

#include "io/system_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "core/raster.h"

namespace zk {

// One rendered glyph: its one-bit picture as bytes, where it sits against the pen
// and how far it moves the pen.
// A rendered glyph as runs of set pixels: the debug overlay writes a number over
// every character with life each frame, and a run is one fill, not a test per pixel.
struct GlyphRun {
  int row = 0, col = 0, length = 0;
};

struct CachedGlyph {
  int left = 0, top = 0;
  long advance = 0;  // 26.6 pixels
  std::vector<GlyphRun> runs;
};

struct FreeTypeFont::Impl {
  // Rendered glyphs by code point, size and slant: the file list redraws the same
  // names every frame. Emptied when it grows past a few thousand entries.
  std::unordered_map<uint64_t, CachedGlyph> cache;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string error;
  bool reported = false;
  long charSize = -1;  // 26.6 points of the size now set on the face
  bool italic = false;
  // The cached ASCII glyphs of the size and slant now set, found without hashing:
  // most window-font texts are numbers and names.
  std::array<const CachedGlyph*, 128> ascii{};
};

FreeTypeFont::FreeTypeFont(const std::string& path) : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) {
    impl_->library = nullptr;
    impl_->error = "the font library could not start";
    return;
  }
  if (path.empty()) {
    impl_->error = "no window font is installed";
    return;
  }
  if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) {
    impl_->face = nullptr;
    impl_->error = "the window font " + path + " could not be read";
  }
}

FreeTypeFont::~FreeTypeFont() {
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->library) FT_Done_FreeType(impl_->library);
}

bool FreeTypeFont::ok() const { return impl_->face != nullptr; }
const std::string& FreeTypeFont::error() const { return impl_->error; }

namespace {

// Next code point of a UTF-8 text; malformed bytes become U+FFFD one at a time.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int need = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + need >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= need; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  i += need + 1;
  return cp;
}

}  // namespace

namespace {

// The glyph of cp at the size and slant set on the face, rendered on first use.
// (A template for the font's private state.)
template <class FontState>
const CachedGlyph& Glyph(FontState& m, char32_t cp, bool italic, long charSize) {
  const uint64_t key =
      static_cast<uint64_t>(cp) | (static_cast<uint64_t>(italic) << 21) | (static_cast<uint64_t>(charSize) << 22);
  auto it = m.cache.find(key);
  if (it == m.cache.end()) {
    CachedGlyph glyph;
    const FT_UInt index = FT_Get_Char_Index(m.face, cp);
    // Crisp one-bit glyphs, like the window's text on a 320 x 240 screen.
    if (FT_Load_Glyph(m.face, index, FT_LOAD_TARGET_MONO) == 0 &&
        FT_Render_Glyph(m.face->glyph, FT_RENDER_MODE_MONO) == 0) {
      const FT_GlyphSlot slot = m.face->glyph;
      const FT_Bitmap& b = slot->bitmap;
      glyph.left = slot->bitmap_left;
      glyph.top = slot->bitmap_top;
      glyph.advance = slot->advance.x;
      const int width = static_cast<int>(b.width), rows = static_cast<int>(b.rows);
      for (int row = 0; row < rows; ++row) {
        const unsigned char* bits = b.buffer + static_cast<long>(row) * b.pitch;
        auto on = [&](int col) { return (bits[col >> 3] & (0x80 >> (col & 7))) != 0; };
        for (int col = 0; col < width;) {
          if (!on(col)) {
            ++col;
            continue;
          }
          const int first = col;
          while (col < width && on(col)) ++col;
          glyph.runs.push_back({row, first, col - first});
        }
      }
    }
    if (m.cache.size() > 4096) {
      m.cache.clear();
      m.ascii.fill(nullptr);
    }
    it = m.cache.emplace(key, std::move(glyph)).first;
  }
  if (cp < m.ascii.size()) m.ascii[cp] = &it->second;
  return it->second;
}

}  // namespace

void FreeTypeFont::DrawUtf8(Surface& s, int x, int y, std::string_view utf8, uint32_t rgb, double size, bool italic) {
  Impl& m = *impl_;
  if (s.pixelWorkSkipped()) return;
  if (!m.face) {
    if (!m.reported) {
      std::fprintf(stderr, "Window-font texts are not drawn: %s.\n", m.error.c_str());
      m.reported = true;
    }
    return;
  }
  if (!std::isfinite(size)) return;
  size = std::clamp(size, 1.0, 200.0);
  const long charSize = std::lround(size * 64.0);
  if (charSize != m.charSize) {
    if (FT_Set_Char_Size(m.face, 0, charSize, 96, 96) != 0) return;
    m.charSize = charSize;
    m.ascii.fill(nullptr);
  }
  if (italic != m.italic) {
    // The slant of a synthesised italic: x grows by a fifth of the height.
    FT_Matrix shear{0x10000, italic ? 0x3333 : 0, 0, 0x10000};
    FT_Set_Transform(m.face, &shear, nullptr);
    m.italic = italic;
    m.ascii.fill(nullptr);
  }
  const int baseline = y + static_cast<int>(m.face->size->metrics.ascender >> 6);
  long penX = static_cast<long>(x) * 64;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    const CachedGlyph* known = cp < m.ascii.size() ? m.ascii[cp] : nullptr;
    if (!known) known = &Glyph(m, cp, italic, charSize);
    const CachedGlyph& glyph = *known;
    const int left = static_cast<int>(penX >> 6) + glyph.left;
    const int top = baseline - glyph.top;
    for (const GlyphRun& r : glyph.runs) {
      const int y = top + r.row;
      if (y < 0 || y >= s.height()) continue;
      const int a = std::max(left + r.col, 0), b = std::min(left + r.col + r.length, s.width());
      if (a < b) std::fill(s.row(y) + a, s.row(y) + b, rgb & 0xFFFFFFu);
    }
    penX += glyph.advance;
  }
}

namespace {

// Whether the font has the kana and kanji the window texts use.
bool CoversJapanese(FcPattern* font) {
  FcCharSet* cs = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
  for (FcChar32 c : {0x3042u, 0x30A2u, 0x65E5u, 0x672Cu})  // あ ア 日 本
    if (!FcCharSetHasChar(cs, c)) return false;
  return true;
}

}  // namespace

std::string FindJapaneseFont(const std::vector<std::string>& preferred) {
  std::error_code ec;
  for (const auto& c : preferred)
    if (std::filesystem::is_regular_file(c, ec)) return c;
  // Whatever the system offers for Japanese, best match first. A configuration of
  // our own (not the process-wide one) so that FONTCONFIG_FILE is read each time.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return "";
  std::string found;
  FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
  if (want) {
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    if (FcFontSet* set = FcFontSort(config, want, FcFalse, nullptr, &result)) {
      for (int i = 0; i < set->nfont && found.empty(); ++i) {
        FcChar8* file = nullptr;
        // Outline fonts only: FreeType and the dialog scale them.
        FcBool scalable = FcFalse;
        if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
        int index = 0;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        if (index != 0) continue;  // the first face of a collection is the one opened
        if (CoversJapanese(set->fonts[i]) && FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            file)
          found = reinterpret_cast<const char*>(file);
      }
      FcFontSetDestroy(set);
    }
    FcPatternDestroy(want);
  }
  FcConfigDestroy(config);
  return found;
}

std::string DefaultWindowFontPath() {
  // VL Gothic first: the game's window texts were laid out with it, and its
  // pictures (and the tests' reference frames) stay the same wherever it is
  // installed. Without it, any Japanese font fontconfig knows.
  static const std::string path = FindJapaneseFont({
      "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
  });
  return path;
}

}  // namespace zk

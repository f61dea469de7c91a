// Window-font texts: drawn through the platform's text renderer with a black
// shadow, game text turned into UTF-8 first, and nothing at all without a font.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/text_codec.h"
#include "gfx/text.h"
#include "io/system_font.h"
#include "text_test_support.h"

namespace zk {
namespace {

using test::ProbeAssets;
using test::TextGame;

// Records what reaches the renderer.
class RecordingRenderer : public TextRenderer {
 public:
  struct Call {
    int x, y;
    std::string text;
    uint32_t rgb;
    double size;
    bool italic;
  };
  void DrawUtf8(Surface&, int x, int y, std::string_view utf8, uint32_t rgb, double size, bool italic) override {
    calls.push_back({x, y, std::string(utf8), rgb, size, italic});
  }
  std::vector<Call> calls;
};

TEST(WindowFont, ShadowFirstThenWhiteWithTheGameTextInUtf8) {
  TextGame t(ProbeAssets());
  Game& g = t.g();
  RecordingRenderer renderer;
  g.platform.font = &renderer;
  g.FontSize = 12;
  g.FontItalic = true;
  DrawText(g, 90.5, 50, GameText("ﾘﾌﾟﾚｲ 日本語+/:*01"), true, false);
  ASSERT_EQ(renderer.calls.size(), 2u);
  const std::string utf8 = "ﾘﾌﾟﾚｲ 日本語+/:*01";  // no markup in this mode
  EXPECT_EQ(renderer.calls[0].x, 91);
  EXPECT_EQ(renderer.calls[0].y, 51);
  EXPECT_EQ(renderer.calls[0].rgb, 0x000000u);
  EXPECT_EQ(renderer.calls[1].x, 90);
  EXPECT_EQ(renderer.calls[1].y, 50);
  EXPECT_EQ(renderer.calls[1].rgb, 0xFFFFFFu);
  for (const auto& c : renderer.calls) {
    EXPECT_EQ(c.text, utf8);
    EXPECT_EQ(c.size, 12);
    EXPECT_TRUE(c.italic);
  }
}

TEST(WindowFont, TextsReachTheRendererAsUtf8) {
  struct Case {
    std::string game;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {GameText("ﾃｽﾄ"), "ﾃｽﾄ"},  // kana pairs that look like two-byte UTF-8
      {GameText("ﾘﾌﾟﾚｲ.zkr"), "ﾘﾌﾟﾚｲ.zkr"},
      {"リプレイ01.zkr", "リプレイ01.zkr"},  // a listed file name, already UTF-8
      {GameText("リプレイｾｰﾌﾞ"), "リプレイｾｰﾌﾞ"},
      {std::string("A\x80"
                   "B\xE3\x81",
                   5),
       "A\xEF\xBF\xBD"
       "B\xEF\xBF\xBD\xEF\xBF\xBD"},  // stray bytes
  };
  for (const auto& c : cases) {
    TextGame t(ProbeAssets());
    RecordingRenderer renderer;
    t.g().platform.font = &renderer;
    DrawText(t.g(), 0, 0, c.game, true, false);
    ASSERT_EQ(renderer.calls.size(), 2u);
    EXPECT_EQ(renderer.calls[1].text, c.utf8) << c.utf8;
  }
}

TEST(WindowFont, WithoutARendererNothingIsDrawn) {
  TextGame t(ProbeAssets());
  DrawText(t.g(), 10, 10, "ABC", true, false);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(t.g().Screen.at(x, y), 0u);
}

TEST(WindowFont, AMissingFontFileDrawsNothing) {
  FreeTypeFont font("/nonexistent/zk-font.ttf");
  EXPECT_FALSE(font.ok());
  EXPECT_NE(font.error().find("/nonexistent/zk-font.ttf"), std::string::npos);
  TextGame t(ProbeAssets());
  t.g().platform.font = &font;
  DrawText(t.g(), 10, 10, "ABC", true, false);
  DrawText(t.g(), 10, 30, "ABC", true, false);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(t.g().Screen.at(x, y), 0u);
  FreeTypeFont none("");
  EXPECT_FALSE(none.ok());
}

class SystemFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = DefaultWindowFontPath();
    if (path_.empty()) GTEST_SKIP() << "no Japanese window font installed (fonts-vlgothic)";
  }
  std::string path_;
};

int CountColour(const Surface& s, uint32_t rgb) {
  int n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.at(x, y) == rgb;
  return n;
}

TEST_F(SystemFontTest, EveryWhitePixelHasShadowOrTextDownRight) {
  FreeTypeFont font(path_);
  ASSERT_TRUE(font.ok()) << font.error();
  TextGame t(ProbeAssets());
  Game& g = t.g();
  g.platform.font = &font;
  g.Screen.Fill(0x0000C0);
  DrawText(g, 20, 20, GameText("LIFE UP! ﾘﾌﾟﾚｲ リプレイ 日本語.zkr"), true, false);
  int white = 0;
  for (int y = 0; y < 239; ++y)
    for (int x = 0; x < 319; ++x) {
      const uint32_t p = g.Screen.at(x, y);
      ASSERT_TRUE(p == 0xFFFFFFu || p == 0u || p == 0x0000C0u) << x << "," << y;
      if (p != 0xFFFFFFu) continue;
      ++white;
      const uint32_t below = g.Screen.at(x + 1, y + 1);
      EXPECT_TRUE(below == 0xFFFFFFu || below == 0u) << x << "," << y;
    }
  EXPECT_GT(white, 150);
  EXPECT_GT(CountColour(g.Screen, 0), 50);
  // Nothing above the line box or left of the text.
  for (int x = 0; x < 320; ++x) EXPECT_EQ(g.Screen.at(x, 19), 0x0000C0u) << x;
  for (int y = 0; y < 240; ++y) EXPECT_EQ(g.Screen.at(19, y), 0x0000C0u) << y;
}

TEST_F(SystemFontTest, JapaneseFileNamesAndKanaShowUp) {
  FreeTypeFont font(path_);
  ASSERT_TRUE(font.ok()) << font.error();
  // Every character of a Japanese name leaves pixels of its own (no empty boxes
  // at one width: the name draws differently from a same-length run of spaces).
  for (const char* name : {"日本語", "ﾘﾌﾟﾚｲ", "リプレイ"}) {
    Surface s(200, 40, 0);
    font.DrawUtf8(s, 2, 2, name, 0xFFFFFF, 9, false);
    EXPECT_GT(CountColour(s, 0xFFFFFF), 20) << name;
  }
  // Kana bytes of game text draw the same as their UTF-8 form.
  TextGame a(ProbeAssets());
  a.g().platform.font = &font;
  DrawText(a.g(), 10, 10, GameText("ｾｰﾌﾞ"), true, false);
  Surface b(320, 240, 0);
  font.DrawUtf8(b, 11, 11, "ｾｰﾌﾞ", 0x000000, a.g().FontSize, false);
  font.DrawUtf8(b, 10, 10, "ｾｰﾌﾞ", 0xFFFFFF, a.g().FontSize, false);
  EXPECT_TRUE(a.g().Screen == b);
  EXPECT_GT(CountColour(b, 0xFFFFFF), 10);
}

TEST_F(SystemFontTest, SizeAndItalicChangeTheText) {
  FreeTypeFont font(path_);
  Surface small(200, 60, 0), big(200, 60, 0), slanted(200, 60, 0);
  font.DrawUtf8(small, 2, 2, "HI 12", 0xFFFFFF, 8, false);
  font.DrawUtf8(big, 2, 2, "HI 12", 0xFFFFFF, 20, false);
  font.DrawUtf8(slanted, 2, 2, "HI 12", 0xFFFFFF, 8, true);
  EXPECT_GT(CountColour(big, 0xFFFFFF), 2 * CountColour(small, 0xFFFFFF));
  EXPECT_FALSE(small == slanted);
  // Back to upright gives the first picture again.
  Surface again(200, 60, 0);
  font.DrawUtf8(again, 2, 2, "HI 12", 0xFFFFFF, 8, false);
  EXPECT_TRUE(again == small);
  // Odd sizes and broken UTF-8 neither crash nor draw outside the picture.
  font.DrawUtf8(again, -5, -5, std::string("\xE3\x81\xFF\xC3", 4), 0xFFFFFF, -3, false);
  font.DrawUtf8(again, 190, 50, "WWWWWWWW", 0xFFFFFF, 1e9, true);
}

TEST_F(SystemFontTest, SamplePictureForTheEye) {
  // Not a golden (the picture depends on the installed font); written for a look.
  FreeTypeFont font(path_);
  TextGame t(ProbeAssets());
  Game& g = t.g();
  g.platform.font = &font;
  g.Screen.Fill(0x204060);
  int y = 10;
  for (const char* name : {"ZelkaKaldenReplay.zkr", "リプレイ０１.zkr", "ﾃｽﾄ_さいご.zkr", "LIFE UP!"}) {
    DrawText(g, 90, y, GameText(name), true, false);
    y += 15;
  }
  g.FontSize = 20;
  g.FontItalic = true;
  DrawText(g, 40, 120, "LIFE UP!", true, false);
  EXPECT_GT(CountColour(g.Screen, 0xFFFFFF), 100);
  WritePng(ZK_TEST_OUTPUT_DIR "/window_font_sample.png", g.Screen);  // in the build folder, for a look
}

// Without VL Gothic the window texts once showed as "?????": any Japanese font
// fontconfig knows is used instead, and a font without kana is never taken.
TEST(WindowFontLookup, FindsAJapaneseFontThroughFontconfig) {
  const std::filesystem::path vl = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
  const std::filesystem::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(vl) || !std::filesystem::exists(latin))
    GTEST_SKIP() << "needs fonts-vlgothic and fonts-dejavu-core";
  const auto root = std::filesystem::temp_directory_path() / ("zk_fc_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  // A system whose only fonts are those of one folder.
  auto system = [&](const std::vector<std::filesystem::path>& fonts) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "fonts");
    for (const auto& f : fonts) std::filesystem::create_symlink(f, root / "fonts" / ("copy-" + f.filename().string()));
    std::ofstream(root / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (root / "fonts").string()
                                       << "</dir><cachedir>" << (root / "cache").string()
                                       << "</cachedir></fontconfig>\n";
  };
  const char* old = std::getenv("FONTCONFIG_FILE");
  const std::string saved = old ? old : "";
  ::setenv("FONTCONFIG_FILE", (root / "fonts.conf").c_str(), 1);
  const std::vector<std::string> missingVl = {"/nowhere/VL-Gothic-Regular.ttf"};

  system({latin, vl});
  EXPECT_EQ(FindJapaneseFont(missingVl), (root / "fonts" / ("copy-" + vl.filename().string())).string());
  system({latin});
  EXPECT_EQ(FindJapaneseFont(missingVl), "");
  // A preferred font that is there wins without asking.
  EXPECT_EQ(FindJapaneseFont({vl.string()}), vl.string());

  if (saved.empty())
    ::unsetenv("FONTCONFIG_FILE");
  else
    ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace zk

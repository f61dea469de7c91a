// The game in two languages: the tables of texts, the English drawn in the Latin
// cells of the bitmap font, every English text inside its box on the real sheet, the
// typing pace of a translated page, and the build's checks of the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/language.h"
#include "core/text_codec.h"
#include "gfx/text.h"
#include "io/png_io.h"
#include "lang/lang_texts.h"
#include "lang_source.h"
#include "text_test_support.h"

namespace zk {
namespace {

using test::ProbeAssets;
using test::ReadProbes;
using test::TextGame;

TEST(LatinText, EnglishTakesTheLatinCellsAndKeepsTheSharedOnes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<test::Probe> expected;  // drawn at (10, 20), probes on row 21
  } cases[] = {
      {"lower case after a capital", "Ab z", {{11, 572, 0}, {17, 622, 48}, {29, 634, 56}}},
      {"signs of a sentence",
       "a.,'\"",
       {{11, 616, 48},
        {17, 616 + 26 * 6 - 132, 56},
        {23, 616 + 27 * 6 - 132, 56},
        {29, 616 + 28 * 6 - 132, 56},
        {35, 616 + 29 * 6 - 132, 56}}},
      {"hyphen and brackets are Latin, not the kana set switch",
       "(a-b)",
       {{11, 616 + 31 * 6 - 132, 56},
        {17, 616, 48},
        {23, 616 + 33 * 6 - 132, 56},
        {29, 622, 48},
        {35, 616 + 32 * 6 - 132, 56}}},
      {"shared cells: digits, !, ?, key caps",
       "1!?\\2",
       {{11, 518, 112}, {17, 518, 0}, {22, 556, 104}, {28, 525, 104}}},
      {"a letter-grid cell by ^: the heart", "^vA", {{11, 596, 56}, {18, 572, 0}}},
  };
  for (const Case& c : cases) {
    TextGame t(ProbeAssets());
    DrawText(t.g(), 10, 20, std::string(1, kLatinMark) + c.text);
    EXPECT_EQ(ReadProbes(t.g().Screen, 21), c.expected) << c.name;
  }
  // Unmarked, the same bytes are the Japanese markup: lower case picks kanji cells.
  TextGame t(ProbeAssets());
  DrawText(t.g(), 10, 20, "Ab");
  EXPECT_EQ(ReadProbes(t.g().Screen, 21), (std::vector<test::Probe>{{11, 572, 0}, {17, 602, 32}}));
}

TEST(LatinText, OnlyEnglishLooksTextsUp) {
  const std::string resume = GameText("\\2ｦzｽﾄ､+ｹﾞｰﾑ-ﾆyﾘﾏｽ｡");
  Game g;
  EXPECT_EQ(InLanguage(g, resume), resume);
  g.TextLanguage = Language::kEnglish;
  EXPECT_EQ(InLanguage(g, resume), std::string(1, kLatinMark) + "Press \\2 to go back to the game.");
  // Texts the tables do not hold (numbers, names, English already) stay.
  for (const char* same : {"12345", "ZELKA", "TIME IS UP", ""}) EXPECT_EQ(InLanguage(g, same), same);
}

TEST(LatinText, ATranslatedPageIsTypedAtTheOriginalsPace) {
  struct Case {
    int count, original, shown, expected;
  } cases[] = {
      {0, 40, 80, 0},   {10, 40, 80, 20}, {39, 40, 80, 78}, {40, 40, 80, 80},
      {44, 40, 80, 84}, {20, 40, 30, 15}, {45, 40, 30, 35}, {7, 0, 10, 17},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypedCount(c.count, c.original, c.shown), c.expected) << c.count << " " << c.original << " " << c.shown;
}

// The real sheet the art generator makes, as the assets of a game (null when the
// pictures are not built).
std::shared_ptr<GameAssets> RealSheet() {
  static const std::shared_ptr<GameAssets> assets = []() -> std::shared_ptr<GameAssets> {
    Surface sheet;
    if (!ReadPng(ZK_BUILD_DATA_DIR "/pictures/chip.png", sheet)) return nullptr;
    return test::SheetAssets(sheet);
  }();
  return assets;
}

struct Ink {
  int left = 9999, right = -1, bottom = -1;
  bool any() const { return right >= 0; }
};
Ink InkOf(const Surface& s) {
  Ink ink;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.at(x, y) != 0) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

// Where a text is drawn and the last column its ink may reach (shadow included).
struct Box {
  std::string prefix;
  int x, y, right;
  std::string after;  // what the game draws right after it on the same line
};
const std::vector<Box>& Boxes() {
  static const std::vector<Box> boxes = {
      {"screen.loading.complete", 150, 230, 319, ""},
      {"screen.loading", 1, 230, 99, ""},  // the ticks start at x 100
      {"screen.pause.", 74, 150, 319, ""},
      {"screen.option.shot", 120, 190, 319, "4"},
      {"screen.option.special", 120, 200, 319, "4"},
      {"screen.option.slow", 120, 210, 319, "4"},
      {"screen.replay.nothing-to-save", 180, 190, 319, ""},
      {"screen.replay.stops-recording", 8, 224, 319, ""},
      {"screen.replay.not-recorded-past", 8, 224, 319, ""},
      {"screen.debug.", 10, 100, 319, "1234567"},
      {"screen.", 120, 180, 319, ""},
  };
  return boxes;
}

TEST(LanguageTables, EveryEnglishTextFitsItsBoxWithInkForEveryLetter) {
  const std::shared_ptr<GameAssets> sheet = RealSheet();
  if (!sheet) GTEST_SKIP() << "no sheet built";
  std::set<char> letters;
  for (const lang::TextRow& row : lang::kTexts) {
    const std::string id(row.id);
    if (id.rfind("window.", 0) == 0) continue;
    ASSERT_FALSE(row.en.empty()) << id;
    TextGame t(sheet);
    Game& g = t.g();
    g.TextLanguage = Language::kEnglish;
    const std::string original = GameText(row.ja);
    if (id.rfind("page.", 0) == 0) {
      // As the message window types it, every letter shown.
      const int lines = 1 + static_cast<int>(std::count(row.en.begin(), row.en.end(), '/'));
      EXPECT_LE(lines, 5) << id;
      DrawTypingText(g, 70, 35, original, 1000, true);
      const Ink ink = InkOf(g.Screen);
      EXPECT_LE(ink.right, 316) << id << ": runs off the message window";
      EXPECT_LE(ink.bottom, 35 + 12 * lines + 2) << id;
    } else {
      const Box& box =
          *std::find_if(Boxes().begin(), Boxes().end(), [&](const Box& b) { return id.rfind(b.prefix, 0) == 0; });
      DrawText(g, box.x, box.y, std::string(InLanguage(g, original)) + box.after);
      const Ink ink = InkOf(g.Screen);
      EXPECT_TRUE(ink.any()) << id;
      EXPECT_LE(ink.right, box.right) << id << ": \"" << row.en << "\" runs out of its box";
    }
    for (char c : row.en) letters.insert(c);
  }
  // Every character an English text uses has ink in the Latin font.
  for (char c : letters) {
    if (c == ' ' || c == '/' || c == '\\' || c == '^' || static_cast<unsigned char>(c) >= 0x80) continue;
    TextGame t(sheet);
    DrawText(t.g(), 10, 10, std::string(1, kLatinMark) + c);
    EXPECT_TRUE(InkOf(t.g().Screen).any()) << "no glyph for '" << c << "'";
  }
}

TEST(LanguageTables, JapaneseIsDrawnAsBeforeAndEnglishDiffers) {
  const std::shared_ptr<GameAssets> sheet = RealSheet();
  if (!sheet) GTEST_SKIP() << "no sheet built";
  for (const lang::TextRow& row : lang::kTexts) {
    if (row.id.rfind("window.", 0) == 0) continue;
    const std::string original = GameText(row.ja);
    TextGame plain(sheet), ja(sheet), en(sheet);
    ja.g().TextLanguage = Language::kJapanese;
    en.g().TextLanguage = Language::kEnglish;
    // The Japanese side draws exactly the game's text; the English something else.
    DrawTypingText(plain.g(), 70, 35, original, 1000, true);
    DrawTypingText(ja.g(), 70, 35, original, 1000, true);
    DrawTypingText(en.g(), 70, 35, original, 1000, true);
    EXPECT_TRUE(plain.g().Screen == ja.g().Screen) << row.id;
    // Only an English that spells the Japanese picture with "^" cells ("COMPLETE^v")
    // may look the same.
    std::string unescaped(row.en);
    unescaped.erase(std::remove(unescaped.begin(), unescaped.end(), '^'), unescaped.end());
    if (unescaped != row.ja) {
      EXPECT_FALSE(plain.g().Screen == en.g().Screen) << row.id;
    } else {
      // Texts English on both sides look exactly the same in either language.
      EXPECT_TRUE(plain.g().Screen == en.g().Screen) << row.id;
    }
  }
}

// ---- the build's checks of the tables

struct TableFixture {
  std::string ja, en;
  std::vector<std::string> sources = {"DrawText(g, 0, 0, \"ﾃｽﾄ\");", "UiText(l, lang::TextId::kWindowOk)"};
  std::vector<std::string> Faults() const {
    const lang::Table j = lang::ParseTable(ja), e = lang::ParseTable(en);
    EXPECT_EQ(j.error, "");
    EXPECT_EQ(e.error, "");
    std::vector<dialogue::Dialogue> dialogues(1);
    dialogues[0].name = "d";
    dialogues[0].pages.push_back({1, "ﾊｲ/ｲｲｴ", ""});
    return lang::CheckTables(j, e, dialogues, sources);
  }
};

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += x + "\n";
  return s;
}

TEST(LanguageTables, TheBuildRefusesTablesThatDisagree) {
  const std::string ja = "screen.test \"ﾃｽﾄ\"\npage.d.1 \"ﾊｲ/ｲｲｴ\"\nwindow.ok \"はい\"\n";
  const std::string en = "screen.test \"Test\"\npage.d.1 \"Yes/No\"\nwindow.ok \"Yes\"\n";
  EXPECT_EQ(Joined(TableFixture{ja, en}.Faults()), "");
  struct Case {
    const char* name;
    std::string ja, en, fault;
  } cases[] = {
      {"an id only in Japanese", ja + "screen.more \"ﾃｽﾄ\"\n", en, "screen.more: missing from en.txt"},
      {"an id only in English", ja, en + "screen.more \"More\"\n", "screen.more: missing from ja.txt"},
      {"an id given twice", ja + "screen.test \"ﾃｽﾄ\"\n", en, "given twice"},
      {"a screen text no source shows", ja + "screen.gone \"ﾅｲ\"\n", en + "screen.gone \"Gone\"\n", "unused"},
      {"a window text no source names", ja + "window.gone \"ない\"\n", en + "window.gone \"Gone\"\n", "unused"},
      {"a page the dialogue does not have", ja + "page.d.2 \"ﾊｲ\"\n", en + "page.d.2 \"Yes\"\n",
       "no such dialogue page"},
      {"a page that differs from the dialogue", "screen.test \"ﾃｽﾄ\"\npage.d.1 \"ﾊｲ\"\nwindow.ok \"はい\"\n", en,
       "differs from the dialogue source"},
      {"a key cap lost in English", "screen.test \"\\2ﾃｽﾄ\"\npage.d.1 \"ﾊｲ/ｲｲｴ\"\nwindow.ok \"はい\"\n", en,
       "key caps"},
      {"a character the font lacks", ja, "screen.test \"T=st\"\npage.d.1 \"Yes/No\"\nwindow.ok \"Yes\"\n",
       "no glyph for '='"},
      {"an unknown picture", ja, "screen.test \"T\\9\"\npage.d.1 \"Yes/No\"\nwindow.ok \"Yes\"\n", "picture code"},
      {"six lines on a page", ja, "screen.test \"Test\"\npage.d.1 \"a/b/c/d/e/f\"\nwindow.ok \"Yes\"\n", "five lines"},
      {"a screen text that gains a line", ja, "screen.test \"Te/st\"\npage.d.1 \"Yes/No\"\nwindow.ok \"Yes\"\n",
       "keeps its number of lines"},
      {"an id of no kind", ja + "other \"ﾃｽﾄ\"\n", en + "other \"Test\"\n", "starts with screen."},
  };
  for (const Case& c : cases) {
    TableFixture t{c.ja, c.en};
    const std::string faults = Joined(t.Faults());
    EXPECT_NE(faults.find(c.fault), std::string::npos) << c.name << ":\n" << faults;
  }
  // A page missing from the table is found too.
  TableFixture missing{"screen.test \"ﾃｽﾄ\"\nwindow.ok \"はい\"\n", "screen.test \"Test\"\nwindow.ok \"Yes\"\n"};
  EXPECT_NE(Joined(missing.Faults()).find("no page.d.1"), std::string::npos);
  // Lines that are not 'id "text"' are refused with their number.
  EXPECT_EQ(lang::ParseTable("screen.a \"x\"\nscreen.b x\n").error, "line 2: expected 'id \"text\"'");
}

}  // namespace
}  // namespace zk

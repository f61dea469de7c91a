// The dialogue source: the parser a writer relies on for clear messages, the
// placeholder filling of stage scripts, and the game's own dialogues checked against
// the glyph atlas and the message window's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/game.h"
#include "core/text_codec.h"
#include "dialogue/dialogue_texts.h"
#include "dialogue_source.h"
#include "game/initialize_game.h"
#include "gfx/text.h"
#include "glyph_cells.h"
#include "io/png_io.h"
#include "source_files.h"

namespace zk {
namespace {

using dialogue::FillPlaceholders;
using dialogue::ParseDialogueSource;

TEST(DialogueSource, ParsesPagesSpeakersAndGlosses) {
  const auto r = ParseDialogueSource(
      "# a comment\n"
      "\n"
      "[first-talk]\r\n"
      "@1 ﾊﾛｰ/THERE\r\n"
      "=  Hello there.  \r\n"
      "@2\n"
      "= (says nothing)\n"
      "[second_talk]\n"
      "  @6 ｱｲｳ+ｱｲｳ-｡  \n"
      "= Vowels.\n");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.dialogues.size(), 2u);
  const auto& d = r.dialogues[0];
  EXPECT_EQ(d.name, "first-talk");
  EXPECT_EQ(d.line, 3);
  ASSERT_EQ(d.pages.size(), 2u);
  EXPECT_EQ(d.pages[0].speaker, 1);
  EXPECT_EQ(d.pages[0].text, "ﾊﾛｰ/THERE");
  EXPECT_EQ(d.pages[0].gloss, "Hello there.");
  EXPECT_EQ(d.pages[1].speaker, 2);
  EXPECT_EQ(d.pages[1].text, "");  // an empty page is allowed: the window still opens
  EXPECT_EQ(r.dialogues[1].pages[0].text, "ｱｲｳ+ｱｲｳ-｡");
  EXPECT_EQ(dialogue::RunnerText(d), "@1ﾊﾛｰ/THERE@2");
  EXPECT_EQ(dialogue::ConstantName("stage1-boss-opening"), "kStage1BossOpening");
  EXPECT_EQ(dialogue::ConstantName("second_talk"), "kSecondTalk");
}

// Every mistake names the line a writer has to fix.
TEST(DialogueSource, ErrorsNameTheLine) {
  struct Case {
    const char* source;
    const char* error;
  } cases[] = {
      {"@1 ﾊ\n= x\n", "line 1: text before the first [name]"},
      {"[a]\n@1 ﾊ\n[b]\n", "line 3: the page before has no gloss"},
      {"[a]\n@1 ﾊ\n@2 ﾋ\n= y\n", "line 3: the page before has no gloss"},
      {"[a]\n@1 ﾊ\n", "line 2: the last page has no gloss"},
      {"[a]\n@7 ﾊ\n= x\n", "line 2: a page starts with @ and a speaker from 1 to 6"},
      {"[a]\n@ ﾊ\n= x\n", "line 2: a page starts with @"},
      {"[a]\n@1 ﾊ,ﾋ\n= x\n", "line 2: \",\" would split the stage-script line"},
      {"[a]\n@1 IT'S\n= x\n", "line 2: \"'\" would start a comment"},
      {"[a]\n@1 A@2B\n= x\n", "line 2: \"@\" inside a page"},
      {"[a]\n= x\n", "line 2: a gloss belongs right after its page"},
      {"[a]\n@1 ﾊ\n= x\n= y\n", "line 4: a gloss belongs right after its page"},
      {"[a]\n@1 ﾊ\n=\n", "line 3: empty gloss"},
      {"[a b]\n", "line 1: \"a b\" is not a usable name"},
      {"[1a]\n", "line 1: \"1a\" is not a usable name"},
      {"[a\n", "line 1: a dialogue name is written [name]"},
      {"[a]\n@1 ﾊ\n= x\n[a]\n", "line 4: dialogue \"a\" is defined twice"},
      {"[a]\nhello\n", "line 2: a line is a [name], an @page, an = gloss or a # comment"},
      {"# c\n[empty]\n# nothing here\n", "line 2: dialogue \"empty\" has no pages"},
  };
  for (const auto& k : cases) {
    const auto r = ParseDialogueSource(k.source);
    EXPECT_EQ(r.error.rfind(k.error, 0), 0u) << "source:\n" << k.source << "error: " << r.error;
  }
}

TEST(DialogueSource, FillsStageScriptPlaceholders) {
  const auto r = ParseDialogueSource("[talk]\n@1 AB\n= x\n@5 CD/EF\n= y\n");
  ASSERT_EQ(r.error, "");
  std::string error;
  EXPECT_EQ(FillPlaceholders("enemy,1,{dialogue:talk}\r\nx,{page:talk:2},{page:talk:1}\r\n", r.dialogues, error),
            "enemy,1,@1AB@5CD/EF\r\nx,CD/EF,AB\r\n");
  EXPECT_EQ(error, "");
  struct Case {
    const char* script;
    const char* error;
  } bad[] = {
      {"{dialogue:missing}", "no dialogue \"missing\""},
      {"{page:talk:3}", "no page \"talk:3\""},
      {"{page:talk:0}", "no page \"talk:0\""},
      {"{page:talk:x}", "no page \"talk:x\""},
      {"{page:talk}", "no page \"talk\""},
      {"{music:5}", "unknown placeholder {music:5}"},
      {"abc{dialogue:talk", "an unclosed \"{\""},
  };
  for (const auto& k : bad) {
    EXPECT_EQ(FillPlaceholders(k.script, r.dialogues, error), "") << k.script;
    EXPECT_EQ(error, k.error) << k.script;
  }
}

// ---- the game's dialogues

class GameDialogues : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string source;
    ASSERT_TRUE(ReadWholeFile(ZK_SOURCE_DIR "/assets/dialogue/dialogue.txt", source));
    parsed_ = ParseDialogueSource(source);
    std::string err;
    chipLoaded_ = ReadPng(ZK_BUILD_DATA_DIR "/pictures/chip.png", chip_, &err);
  }
  static const dialogue::Dialogue* Find(const std::string& name) {
    for (const auto& d : parsed_.dialogues)
      if (d.name == name) return &d;
    return nullptr;
  }
  static bool HasInk(const test::Rect& c) {
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x)
        if (chip_.at(x, y) != 0) return true;
    return false;
  }

  static inline dialogue::ParseResult parsed_;
  static inline Surface chip_;
  static inline bool chipLoaded_ = false;
};

TEST_F(GameDialogues, SourceParsesAndHoldsTheStageOneConversations) {
  ASSERT_EQ(parsed_.error, "");
  for (const char* name : {"stage1-visitor", "stage1-boss-opening", "stage1-boss-closing"}) {
    const auto* d = Find(name);
    ASSERT_NE(d, nullptr) << name;
    EXPECT_GE(d->pages.size(), 3u) << name;
  }
  // The boss code gets exactly what the source says.
  EXPECT_EQ(dialogue::kStage1BossOpening, dialogue::RunnerText(*Find("stage1-boss-opening")));
  EXPECT_EQ(dialogue::kStage1BossClosing, dialogue::RunnerText(*Find("stage1-boss-closing")));
  EXPECT_EQ(dialogue::kStage1Visitor, dialogue::RunnerText(*Find("stage1-visitor")));
}

// The story's key facts are told where every player who gets that far hears them:
// the thief is named before the stage-two fight and her land after it (that one also
// follows a time-up), never only in the middle dialogue, which plays past 60 % only.
// Stage two opens with the owl that flies with the heroine from then on.
TEST_F(GameDialogues, TheStoryIsToldInDialoguesEveryPlayerSees) {
  auto says = [](const dialogue::Dialogue* d, int speaker, const std::string& words) {
    if (d == nullptr) return false;
    for (const auto& p : d->pages)
      if (p.speaker == speaker && p.text.find(words) != std::string::npos) return true;
    return false;
  };
  const std::string baskane = "ﾊﾞｽｶｰﾈ", ashLand = "ﾊｲﾉ ｸﾆ";
  EXPECT_TRUE(says(Find("stage2-boss-before"), 3, baskane)) << "MIRREL names the thief before the fight";
  EXPECT_TRUE(says(Find("stage2-boss-after"), 3, ashLand)) << "MIRREL says where she lives after it";
  EXPECT_TRUE(says(Find("stage3-boss-opening"), 4, ashLand)) << "BASKANE welcomes the heroine to her land";
  const auto* middle = Find("stage2-boss-middle");
  ASSERT_NE(middle, nullptr);
  for (const auto& p : middle->pages) EXPECT_EQ(p.text.find(baskane), std::string::npos) << p.text;
  const auto* owl = Find("stage2-companion");
  ASSERT_NE(owl, nullptr);
  ASSERT_FALSE(owl->pages.empty());
  EXPECT_EQ(owl->pages.front().speaker, 2) << "TOVRA speaks first";
  EXPECT_NE(test::ReadSource("assets/stages/stage2.txt").find("{dialogue:stage2-companion}"), std::string::npos);
}

TEST_F(GameDialogues, EveryGlyphHasInk) {
  ASSERT_TRUE(chipLoaded_);
  for (const auto& d : parsed_.dialogues)
    for (const auto& p : d.pages) {
      const std::string game = GameText(p.text);
      for (const auto& c : test::GlyphCells(game, true))
        EXPECT_TRUE(HasInk(c)) << d.name << ": " << p.text << ": empty cell at " << c.x << "," << c.y;
    }
}

// In katakana mode the cells of "｡", "｢" and "｣" hold ん and the voicing marks; a
// page must switch back with "-" before them.
TEST_F(GameDialogues, PunctuationIsWrittenInHiraganaMode) {
  for (const auto& d : parsed_.dialogues)
    for (const auto& p : d.pages) {
      const std::string game = GameText(p.text);
      bool katakana = false;
      for (unsigned char ch : game) {
        if (ch == '+') katakana = true;
        if (ch == '-') katakana = false;
        EXPECT_FALSE(katakana && (ch == 0xA1 || ch == 0xA2 || ch == 0xA3)) << d.name << ": " << p.text;
      }
    }
}

// Drawn where the message window types it, a page stays right of the portrait, on
// the screen, and within five lines under the name.
TEST_F(GameDialogues, EveryPageFitsTheWindow) {
  ASSERT_TRUE(chipLoaded_);
  auto sheets = std::make_shared<SpriteSheets>();
  sheets->Chip = chip_;
  sheets->MSK = Surface(1280, 1280, 0xFFFFFF);
  auto assets = std::make_shared<GameAssets>();
  assets->Sheets = std::move(sheets);
  auto g = std::make_unique<Game>();
  InitializeGame(*g, assets);
  // The window types at (70, 35) and the typing text adds a pixel each way; drawn
  // 70 pixels further left, the ink must stay inside the 250 columns left over.
  constexpr int kLeft = 70, kTop = 36, kLines = 5;
  for (const auto& d : parsed_.dialogues)
    for (const auto& p : d.pages) {
      g->Screen.Fill(0);
      DrawText(*g, 1, kTop, GameText(p.text), false, true);
      int right = -1, bottom = -1;
      for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
          if (g->Screen.at(x, y) != 0) {
            right = std::max(right, x);
            bottom = std::max(bottom, y);
          }
      EXPECT_LT(right + kLeft, 319) << d.name << ": " << p.text << " is too wide";
      EXPECT_LT(bottom, kTop + kLines * 12) << d.name << ": " << p.text << " has too many lines";
      if (!p.text.empty()) { EXPECT_GE(right, 0) << d.name << ": " << p.text << " draws nothing"; }
    }
}

}  // namespace
}  // namespace zk

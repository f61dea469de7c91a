// The dialogue source (assets/dialogue/dialogue.txt): every conversation of the game
// in one readable file, each page with an English gloss. The build turns it into a
// C++ header of texts for the boss code and fills the stage scripts' placeholders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zk::dialogue {

struct Page {
  int speaker = 0;    // 1 ZELKA, 2 TOVRA, 3 MIRREL, 4 BASKANE, 5 FENWI, 6 SKARVEN
  std::string text;   // glyph markup, UTF-8
  std::string gloss;  // English
};

struct Dialogue {
  std::string name;
  int line = 0;  // where it starts in the source, for messages
  std::vector<Page> pages;
};

struct ParseResult {
  std::vector<Dialogue> dialogues;
  std::string error;  // empty on success; otherwise "line N: what is wrong"
};

ParseResult ParseDialogueSource(std::string_view source);

// The runner text of a dialogue: "@" speaker text for every page.
std::string RunnerText(const Dialogue& d);

// The identifier the C++ header uses: "stage1-boss-opening" -> "kStage1BossOpening".
std::string ConstantName(std::string_view name);

// Replaces "{dialogue:NAME}" with the runner text and "{page:NAME:K}" with the text
// of page K (from 1, without its speaker) in a stage script. Empty error on success.
std::string FillPlaceholders(std::string_view script, const std::vector<Dialogue>& dialogues, std::string& error);

// The generated header: one constant per dialogue, holding the runner text.
std::string GenerateHeader(const std::vector<Dialogue>& dialogues);

}  // namespace zk::dialogue

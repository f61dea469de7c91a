#include "replay/replay_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/game.h"
#include "core/language.h"
#include "lang/lang_texts.h"
#include "replay/replay_file.h"

namespace zk {

namespace {

// A message box's words in the player's language (the captions are English in both).
std::string Said(const Game& g, lang::TextId id) { return std::string(UiText(g.TextLanguage, id)); }

void Tell(Game& g, const std::string& text, const std::string& caption) {
  if (g.platform.replayDialogs) g.platform.replayDialogs->Tell(text, caption);
}

// The path of a replay file in folder, or false (with the notice shown) when the
// typed name is not usable.
bool ReplayPath(Game& g, const std::string& name, const std::string& folder, std::string& path) {
  const std::string bad = CheckReplayFileName(name);
  if (!bad.empty()) {
    Tell(g, Said(g, lang::TextId::kWindowBoxBadFileName) + " (" + bad + ")", "Bad file name.");
    return false;
  }
  path = (std::filesystem::path(folder) / name).string();
  return true;
}

}  // namespace

std::string CheckReplayFileName(std::string_view name) {
  if (name.empty()) return "the file name is empty";
  std::string_view base = name;
  if (base.size() >= 4 && base.substr(base.size() - 4) == kReplayExtension) base.remove_suffix(4);
  if (base.empty()) return "the file name is empty";
  for (unsigned char ch : name) {
    if (ch == '/' || ch == '\\') return "a file name must not contain / or \\";
    if (ch < 0x20 || ch == 0x7F) return "a file name must not contain control characters";
  }
  // What the player typed, without the extension the game adds: "x." must not be
  // judged as "x..zkr".
  if (base.find("..") != std::string_view::npos) return "a file name must not contain \"..\"";
  if (base.back() == '.') return "a file name must not end with \".\"";
  if (name.size() > 200) return "the file name is too long";
  return "";
}

bool SaveReplay(Game& g, const std::string& name, const std::string& folder) {
  std::string path;
  if (!ReplayPath(g, name, folder, path)) return false;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, ec))) {
      Tell(g, Said(g, lang::TextId::kWindowBoxBadFileName) + " (" + name + " is not a file)", "Bad file name.");
      return false;
    }
    if (!g.platform.replayDialogs || !g.platform.replayDialogs->AskYesNo(Said(g, lang::TextId::kWindowBoxOverwrite),
                                                                         "File exist. Over write? (Y/N)"))
      return false;
  }
  std::string error;
  if (!WriteReplayFile(g, path, error)) {
    Tell(g, Said(g, lang::TextId::kWindowBoxNotSaved) + " (" + error + ")", "Replay not saved.");
    return false;
  }
  return true;
}

bool LoadReplay(Game& g, const std::string& name, const std::string& folder) {
  std::string path;
  if (!ReplayPath(g, name, folder, path)) return false;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::status(path, ec))) {
    Tell(g, Said(g, lang::TextId::kWindowBoxNoFile), "File not exist.");
    return false;
  }
  std::string error;
  if (!ReadReplayFile(g, path, error)) {
    Tell(g, Said(g, lang::TextId::kWindowBoxNotAReplay) + " (" + error + ")", "Replay not loaded.");
    return false;
  }
  return true;
}

std::string GetReplayList(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A folder of countless replays lists the first ones found; the list is text
    // the menu splits every frame, so it stays short.
    if (names.size() >= kMaxListedReplays) break;
    const std::string name = it->path().filename().string();
    if (name.size() <= 4) continue;
    std::string ext = name.substr(name.size() - 4);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ext != kReplayExtension) continue;
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    // Names the menu could not load again are not offered ("/" also separates the list).
    if (!CheckReplayFileName(name).empty()) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::string list;
  for (const std::string& n : names) {
    if (!list.empty()) list += "/";
    list += n;
  }
  return list;
}

}  // namespace zk

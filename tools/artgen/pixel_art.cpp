/*
 * Reads a text file of hand-drawn sprites line by line and paints each picture into its pattern
 * cell on the sheet. Each colour line fills a character-to-RGB map that later sprite lines look
 * up, so a colour must be defined before a picture uses it. A sprite line consumes the SizeH lines
 * after it, and mirror and copy reuse a pattern already recorded in drawn, which the caller passes
 * in and this code only adds to. The first error stops loading and leaves a "path:line: message"
 * in error.
 */
#include "pixel_art.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace artgen {

// Patterns are numbered from 1 and laid side by side along the row, so with SizeW 16, pattern 3
// starts at SrcX + 32.
Cell PatternCell(Sheet& sheet, const zk::SpriteTable& table, int row, int pattern) {
  const zk::SpriteRow& r = table[row];
  return Cell(sheet, r.SrcX + r.SizeW * (pattern - 1), r.SrcY, r.SizeW, r.SizeH);
}

bool LoadPixelArt(const std::string& path, const zk::SpriteTable& table, Sheet& sheet,
                  std::set<std::pair<int, int>>& drawn, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    // Strips a trailing carriage return so files saved with CRLF endings still pass the exact
    // width check on picture lines.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  std::map<char, uint32_t> colours;
  auto fail = [&](size_t i, const std::string& what) {
    error = path + ":" + std::to_string(i + 1) + ": " + what;
    return false;
  };
  // The row must be inside the table and the pattern between 1 and that row's Patterns count. The
  // row must also pass IsFilledSpriteRow.
  auto validPattern = [&](int row, int pattern) {
    return row >= 0 && row < zk::kSpriteRows && table[row].Patterns >= pattern && pattern >= 1 &&
           zk::IsFilledSpriteRow(row);
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.empty() || l[0] == '#') continue;
    std::istringstream ls(l);
    std::string cmd;
    ls >> cmd;
    if (cmd == "colour") {
      std::string ch, hex;
      ls >> ch >> hex;
      if (ch.size() != 1 || ch[0] == '.' || hex.size() != 6) return fail(i, "expected 'colour <char> <RRGGBB>'");
      colours[ch[0]] = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
    } else if (cmd == "sprite") {
      int row = -1, pattern = -1;
      ls >> row >> pattern;
      if (!validPattern(row, pattern)) return fail(i, "no such sprite row or pattern");
      Cell c = PatternCell(sheet, table, row, pattern);
      // The header at i needs h picture lines after it. With h 16, lines i+1 to i+16 must exist,
      // so i + 16 must be below the line count.
      if (i + c.h() >= lines.size()) return fail(i, "picture is cut short");
      for (int y = 0; y < c.h(); ++y) {
        const std::string& p = lines[i + 1 + y];
        if (static_cast<int>(p.size()) != c.w())
          return fail(i + 1 + y, "picture line must be " + std::to_string(c.w()) + " characters");
        for (int x = 0; x < c.w(); ++x) {
          if (p[x] == '.') {
            c.Clear(x, y);
            continue;
          }
          auto it = colours.find(p[x]);
          if (it == colours.end()) return fail(i + 1 + y, std::string("colour '") + p[x] + "' is not defined");
          c.Put(x, y, it->second);
        }
      }
      drawn.insert({row, pattern});
      // Skips the picture lines, and the loop's own increment then lands on the line after the
      // picture.
      i += c.h();
    } else if (cmd == "mirror" || cmd == "copy") {
      int row, pattern, fromRow, fromPattern;
      if (!(ls >> row >> pattern >> fromRow >> fromPattern) || !validPattern(row, pattern) ||
          !validPattern(fromRow, fromPattern))
        return fail(i, "expected '" + cmd + " <row> <pattern> <from-row> <from-pattern>'");
      // Only pairs already in drawn can be sources, including pairs recorded by earlier calls that
      // used the same set.
      if (!drawn.count({fromRow, fromPattern})) return fail(i, "the source picture is not drawn yet");
      Cell dst = PatternCell(sheet, table, row, pattern), src = PatternCell(sheet, table, fromRow, fromPattern);
      if (dst.w() != src.w() || dst.h() != src.h()) return fail(i, cmd + " between rows of different sizes");
      if (cmd == "mirror")
        dst.MirrorFrom(src);
      else
        dst.CopyFrom(src);
      drawn.insert({row, pattern});
    } else {
      return fail(i, "unknown command '" + cmd + "'");
    }
  }
  return true;
}

}  // namespace artgen

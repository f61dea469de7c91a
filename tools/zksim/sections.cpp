/*
 * Measures each part of a stage for --sections. Start reads the part headings of the stage script
 * into row ranges, AfterFrame charges every frame to one part, and Print writes one line for each
 * part that got frames. PartFor picks the part for each frame: frames in another stage go to
 * other_, frames with a boss go to a boss part by attack, and the rest go to the first row range
 * that holds the view's position. Hits are charged as the rise of PlayerHitCount since the
 * previous frame.
 */
#include "sections.h"

#include <algorithm>
#include <cstdlib>

#include "core/game.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/stage_script.h"
#include "game/play_aids.h"

namespace zk::sim {

namespace {

// The AIs that count as a boss when choosing the arrival part.
bool IsBoss(int32_t ai) { return ai == kAiBossDuel || ai == kAiStageTwoBoss || ai == kAiStageThreeBoss; }

}  // namespace

void SectionMeter::Start(const Game& g, int stage) {
  stage_ = stage;
  if (!g.Assets) return;
  const auto it = g.Assets->StageScripts.find(stage);
  if (it == g.Assets->StageScripts.end()) return;
  for (const std::string& line : SplitScriptLines(it->second)) {
    // "' ===== 6. Set piece, the ash storm (1400-780): the second ..."
    if (line.rfind("' ===== ", 0) != 0) continue;
    // The dash is searched for from the opening parenthesis, so a dash in the name does not count;
    // "(1400-780)" gives top 1400 and bottom 780.
    const size_t open = line.find('('), dash = line.find('-', open), close = line.find(')', open);
    if (open == std::string::npos || dash == std::string::npos || close == std::string::npos || dash > close) continue;
    Part p;
    // Eight is the length of the "' ===== " prefix, so the name keeps its number, as in "6. Set
    // piece, the ash storm".
    p.name = line.substr(8, open - 8);
    while (!p.name.empty() && p.name.back() == ' ') p.name.pop_back();
    p.top = std::atof(line.substr(open + 1, dash - open - 1).c_str());
    p.bottom = std::atof(line.substr(dash + 1, close - dash - 1).c_str());
    // A range whose top is not above its bottom is dropped.
    if (p.top > p.bottom) rows_.push_back(p);
  }
}

SectionMeter::Part& SectionMeter::PartFor(const Game& g) {
  if (g.StageNumber() != stage_) return other_;
  const BossFightView fight = FindBossFight(g);
  int index = -1;
  if (fight.boss >= 0) {
    index = fight.attack;
  } else {
    for (int i = g.Chara.NextMaybeLive(1); i <= kCharaLast; i = g.Chara.NextMaybeLive(i + 1)) {
      const CharaRecord& c = g.Chara.at_unchecked(i);
      // A boss on screen before the fight view shows one counts as the arrival part, index 0.
      if (c.InUse && IsBoss(c.AI)) index = 0;
    }
  }
  if (index >= 0) {
    // Boss parts are made on demand, so an attack index of 2 also creates the arrival part and
    // attack 1.
    while (static_cast<int>(boss_.size()) <= index) {
      Part p;
      p.name = boss_.empty() ? "boss: arrival and talk" : "boss: attack " + std::to_string(boss_.size());
      boss_.push_back(p);
    }
    return boss_[static_cast<size_t>(index)];
  }
  // The view's top row: parts are taken from the first whose range holds it.
  for (Part& p : rows_)
    if (g.StagePosition <= p.top && g.StagePosition > p.bottom - 20) return p;
  return other_;
}

void SectionMeter::AfterFrame(const Game& g) {
  Part& p = PartFor(g);
  int bullets = 0;
  for (int i = 1; i <= kCharaLast; ++i) {
    const CharaRecord& c = g.Chara.at_unchecked(i);
    if (c.InUse && c.PlayerHantei) ++bullets;  // what the hit test meets, as the debug overlay counts
  }
  p.frames += 1;
  p.bulletSum += bullets;
  p.bulletMax = std::max(p.bulletMax, bullets);
  if (p.bulletFirst < 0) p.bulletFirst = bullets;
  // Only this frame's hits, taken as the difference from the previous count.
  p.hits += g.PlayerHitCount - lastHits_;
  lastHits_ = g.PlayerHitCount;
}

void SectionMeter::Print(std::FILE* out) const {
  auto line = [&](const Part& p) {
    if (p.frames == 0) return;
    std::fprintf(out, "section \"%s\" frames=%lld bullets-mean=%.1f bullets-max=%d bullets-first=%d hits=%lld\n",
                 p.name.c_str(), p.frames, static_cast<double>(p.bulletSum) / static_cast<double>(p.frames),
                 p.bulletMax, p.bulletFirst, p.hits);
  };
  // Parts without frames are left out, and other_ is never printed.
  for (const Part& p : rows_) line(p);
  for (const Part& p : boss_) line(p);
}

}  // namespace zk::sim

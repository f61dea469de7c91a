#include "game/state_hash.h"

#include <cstring>
#include <string>

#include "core/game.h"

namespace zk {

namespace {

class Fnv {
 public:
  void Bytes(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= b[i];
      h_ *= 1099511628211ull;
    }
  }
  template <typename T>
  void Num(T v) {
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) {
    Num<uint64_t>(s.size());
    Bytes(s.data(), s.size());
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

uint64_t HashGameState(const Game& g) {
  Fnv h;
  for (int i = kCharaFirst; i <= kCharaLast; ++i) {
    const CharaRecord& c = g.Chara.at_unchecked(i);
    // A released slot matters only through what the slot search looks at; the rest
    // of it is history (a game started from the replay menu and the game it
    // recorded reach a stage through different screens, and leave different
    // remains in the slots they released).
    h.Num(c.InUse);
    h.Num(c.Kind);
    h.Num(c.ShotHantei);
    h.Num(c.PlayerHantei);
    h.Num(c.AnimeNumber);
    if (!c.InUse) continue;
    h.Num(c.Life);
    h.Num(c.Point);
    h.Num(c.AnimeLoop);
    h.Num(c.AnimePattern);
    h.Num(c.AnimeCount);
    h.Num(c.AI);
    h.Num(c.NextAI);
    h.Num(c.x);
    h.Num(c.Y);
    h.Num(c.Width);
    h.Num(c.Height);
    h.Num(c.Rate);
    h.Num(c.RateBase);
    h.Num(c.WK1);
    h.Num(c.WK2);
    h.Num(c.WK3);
    h.Num(c.WS1);
    h.Num(c.WS2);
    h.Num(c.WS3);
    h.Text(c.WT1);
    h.Text(c.WT2);
    h.Text(c.WT3);
    h.Num(c.WL1);
    h.Num(c.WL2);
    h.Num(c.WL3);
    h.Num(c.WL4);
    h.Num(c.WL5);
    h.Num(c.WL6);
    h.Num(c.HitFlash);
    h.Num(c.MaxLife);
  }
  h.Text(g.StageText);
  h.Num(g.StageChangeFlag);
  h.Num(g.StageLength);
  h.Num(g.StagePosition);
  h.Num(g.BackgroundScrollSpeed);
  h.Num(g.Score);
  h.Text(g.Difficulty);
  for (int32_t v : g.SorceryChoice) h.Num(v);
  h.Text(g.ActionHistory);
  h.Num(g.FrameCounter);
  h.Num(g.BulletSpeedFactor);
  h.Num(g.RandomState);
  h.Num(g.RandomSeedLong);
  h.Num(g.TransitionLength);
  // The flash's counter is history once the flash is over (the next flash starts it
  // afresh): a game that reached a stage through the sorcery selection's flash and
  // its replay, which started there directly, differ only in it.
  h.Num(g.TransitionLength > 0 ? g.TransitionCounter : 0);
  h.Num(g.QueuedBox.x1);
  h.Num(g.QueuedBox.y1);
  h.Num(g.QueuedBox.x2);
  h.Num(g.QueuedBox.y2);
  h.Num(g.QueuedBox.colour);
  h.Num(g.QueuedBox.pending);
  h.Num(g.DialogueActive);
  h.Num(g.Paused);
  h.Num(g.ScriptLine);
  h.Num(g.LoadFactor);
  return h.value();
}

}  // namespace zk

// --sections: how busy each part of a stage is. The stage's script names its parts
// in comment lines "' ===== N. Name (FROM-TO): ..." by the rows of the view; the
// boss's arrival and each of its attacks are parts of their own. For every part:
// the frames spent in it, the enemy bullets on screen (mean, most, and on its
// first frame: everything that can hurt her, as the debug overlay counts it) and the
// hits the heroine took there.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zk {
struct Game;
}

namespace zk::sim {

class SectionMeter {
 public:
  // Reads the part headings of the script of stage (none: the rows are one part).
  void Start(const Game& g, int stage);
  void AfterFrame(const Game& g);
  void Print(std::FILE* out) const;

 private:
  struct Part {
    std::string name;
    double top = 0, bottom = 0;  // rows of the view (top > bottom); unused for boss parts
    long long frames = 0, bulletSum = 0, hits = 0;
    int bulletMax = 0, bulletFirst = -1;
  };
  Part& PartFor(const Game& g);
  std::vector<Part> rows_;  // from the script
  std::vector<Part> boss_;  // arrival, then attack 1, 2, ...
  Part other_{"outside the stage"};
  int stage_ = 0;
  long long lastHits_ = 0;
};

}  // namespace zk::sim

// zkshowcase: plays a few short scripted scenes headless and saves their frames as
// PNG pictures (the screenshots of the README). Everything on screen is the real
// game: the stage pictures, the sheet, the player routine, weapons, emitters,
// effects and the HUD; only the enemies are placed by this program.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bosses/boss_framework.h"
#include "core/game.h"
#include "core/text_codec.h"
#include "dialogue/dialogue_texts.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "game/keys.h"
#include "gfx/text.h"
#include "io/assets_loader.h"
#include "io/png_io.h"
#include "io/system_font.h"
#include "platform/headless/headless.h"

namespace {

using namespace zk;

struct Scene {
  std::string name;
  int stage;
  std::array<int32_t, 3> sorcery;
  int frames;
  std::function<void(Game&, int frame)> script;  // runs before every frame
};

int Spawn(Game& g, int sprite, double x, double y, double vx, double vy, int life) {
  const int s = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, s,
                 {.Kind = kKindEnemy,
                  .InUse = kTrue,
                  .Life = life,
                  .AnimeNumber = sprite,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = kTrue,
                  .AI = kAiProjectile,
                  .x = x,
                  .Y = y,
                  .WK1 = vx,
                  .WK2 = vy});
  g.Chara[s].WT2 = "SHOWCASE";  // keeps the projectile mover from treating it as a fresh bullet
  return s;
}

void Ring(Game& g, int enemy, SpriteId sprite, double speed, int count, double phase) {
  const CharaRecord& e = g.Chara[enemy];
  if (!e.InUse || e.AI != kAiProjectile) return;
  for (int k = 0; k < count; ++k)
    FireBullet(g, speed, sprite, CLng(e.CenterX()), CLng(e.CenterY()), phase + 360.0 * k / count);
}

// Stage two's boss, still, at the top of the screen, in the given phase: the
// screenshots of its attacks start each attack as the boss itself does.
int StillBoss(Game& g, double phase) {
  const int b = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, b,
                 {.Kind = kKindEnemy,
                  .InUse = kTrue,
                  .Life = 6400,
                  .AnimeNumber = kSpriteStageTwoBoss,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = kTrue,
                  .AI = kAiIdle,
                  .x = 1440,
                  .Y = 250,
                  .WK1 = phase,
                  .WT2 = "BOSS"});
  return b;
}

void StartBossAttack(Game& g, BehaviourId ai, int boss) {
  int32_t slot = 0;
  SpawnSimple(g, kKindPlayer, ai, g.Chara[boss].x, g.Chara[boss].Y, kSpriteNone, 0, 0, false, slot);
  if (ai == kAiBossAttackOne)
    g.Chara[slot].WL6 = boss;
  else
    g.Chara[slot].WL5 = boss;
}

// The heroine weaving along the bottom with the shot held, kept alive for the picture.
void WeaveAndShoot(Game& g, int f) {
  g.Chara[0].Life = 2000;
  g.InputButtons = f > 3 ? g.ShotButton : 0;
  g.InputDX = (f / 45) % 2 ? 1 : -1;
  g.InputDY = f < 40 ? 1 : 0;
}

bool RunScene(const Scene& s, const std::shared_ptr<GameAssets>& assets, TextRenderer* font,
              const std::string& outDir) {
  Game g;
  VirtualClock clock;
  ScriptedInput input;
  HeadlessPresenter presenter;
  FixedErrorPolicy errors(ErrorHandler::Choice::Resume);
  g.platform.clock = &clock;
  g.platform.input = &input;
  g.platform.presenter = &presenter;
  g.platform.errors = &errors;
  g.platform.font = font;
  InitializeGame(g, assets);
  g.SorceryChoice = s.sorcery;
  StartOfPlay(g);
  g.StageText = std::to_string(s.stage);
  g.StageChangeFlag = kTrue;
  for (int f = 0; f < s.frames; ++f) {
    s.script(g, f);
    RunFrame(g);
  }
  for (const auto& e : errors.errors) std::fprintf(stderr, "zkshowcase: %s: %s\n", s.name.c_str(), e.c_str());
  std::string error;
  const std::string path = outDir + "/" + s.name + ".png";
  if (!WritePng(path, g.Screen, &error)) {
    std::fprintf(stderr, "zkshowcase: %s\n", error.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: zkshowcase OUTPUT_FOLDER [NAME_PREFIX]\n");
    return 2;
  }
  const std::string outDir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  const std::string dataDir = FindDataDir(argv[0]);
  if (dataDir.empty()) {
    std::fprintf(stderr, "zkshowcase: no data folder next to %s\n", argv[0]);
    return 1;
  }
  auto assets = std::make_shared<GameAssets>();
  std::vector<std::string> problems;
  LoadGameAssets(dataDir, *assets, problems);
  for (const auto& p : problems) std::fprintf(stderr, "zkshowcase: warning: %s\n", p.c_str());
  // Showcase scripts: the real stage pictures with just the heroine placed.
  for (int stage : {1, 2, 3}) {
    char text[64];
    std::snprintf(text, sizeof text, "stage,%02d,4000,0.5\r\njiki\r\n", stage);
    assets->StageScripts[stage] = text;
  }
  FreeTypeFont font(DefaultWindowFontPath());

  std::vector<Scene> scenes;
  // Stage one: GENOCIDE at high power against skulls firing rings.
  scenes.push_back({"screenshot-stage1", 1, {1, 1, 1}, 200, [](Game& g, int f) {
                      static std::vector<int> skulls;
                      if (f == 0) skulls.clear();
                      if (f == 3) {
                        g.Chara[0].Point = 1600;
                        g.Chara[0].Y = 1900;
                        for (int k = 0; k < 3; ++k)
                          skulls.push_back(Spawn(g, 31, 500 + k * 900, -300 - k * 150, 0, 9, 3000));
                      }
                      if (f > 3) {
                        g.InputButtons = g.ShotButton;
                        g.InputDX = (f / 40) % 2 ? 1 : -1;
                        g.InputDY = 0;
                      }
                      if (f > 120 && f % 22 == 0)
                        for (size_t k = 0; k < skulls.size(); ++k)
                          Ring(g, skulls[k], k % 2 ? kSpriteDirectedBullet : kSpriteHomingShot, 14, 12, f * 3.0);
                    }});
  // Stage two: DESTROY with the laser held, fairies streaming down.
  scenes.push_back({"screenshot-stage2", 2, {2, 1, 2}, 220, [](Game& g, int f) {
                      static std::vector<int> fairies;
                      if (f == 0) fairies.clear();
                      if (f == 3) g.Chara[0].Point = 900;
                      if (f > 3 && f % 12 == 0 && f < 160)
                        fairies.push_back(
                            Spawn(g, 30, 200 + (f * 131) % 2700, -300, ((f / 12) % 3 - 1) * 3.0, 10, 600));
                      g.InputButtons = f > 60 ? g.SlowButton : g.ShotButton;
                      g.InputDX = f < 60 ? ((f / 20) % 2 ? 1 : -1) : 0;
                      g.InputDY = f < 30 ? 1 : 0;
                      if (f > 150 && f % 30 == 0)
                        for (int e : fairies) Ring(g, e, kSpriteNeedle, 12, 5, 90 - 50 + f);
                    }});
  // Stage three: the sorcery at full power among a storm of needles.
  scenes.push_back({"screenshot-stage3", 3, {1, 2, 3}, 150, [](Game& g, int f) {
                      static std::vector<int> pods;
                      if (f == 0) pods.clear();
                      if (f == 3) {
                        g.Chara[0].Point = 2000;
                        for (int k = 0; k < 4; ++k) pods.push_back(Spawn(g, 77, 300 + k * 750, 200, 0, 0.5, 5000));
                      }
                      if (f > 90 && f % 8 == 0)
                        for (size_t k = 0; k < pods.size(); ++k)
                          Ring(g, pods[k], kSpriteReversedNeedle, 14, 8, f * 7.0 + k * 9);
                      g.InputButtons = (f > 118 && f < 124) ? g.SpecialButton : (f > 10 ? g.ShotButton : 0);
                      g.InputDX = 0;
                      g.InputDY = f < 40 ? 1 : 0;
                    }});
  // Stage three: a carrier wave risen from the lava, turrets firing.
  scenes.push_back({"screenshot-stage3-carriers", 3, {1, 1, 2}, 330, [](Game& g, int f) {
                      if (f == 3) {
                        g.Chara[0].Y = 2000;
                        for (double x : {0.0, 1280.0, 2560.0}) {
                          int32_t slot = 0;
                          SpawnSimple(g, kKindEnemy, kAiRisingCarrier, x, 0, kSpriteNone, 0, 0, false, slot);
                        }
                      }
                      g.InputButtons = f > 3 ? g.ShotButton : 0;
                      g.InputDX = f > 200 ? ((f / 25) % 2 ? 1 : -1) : 0;
                      g.InputDY = 0;
                    }});
  // Stage three: a big fairy with its fan and crosses, arc fairies diving.
  scenes.push_back({"screenshot-stage3-bigfairies", 3, {2, 2, 1}, 150, [](Game& g, int f) {
                      int32_t slot = 0;
                      if (f == 3) {
                        g.Chara[0].x = 2200;
                        g.Chara[0].Y = 2000;
                        SpawnSimple(g, kKindPlayer, kAiBigFairySpawner, -5000, -5000, kSpriteNone, 0, 0, false, slot);
                      }
                      if (f == 60 || f == 75 || f == 90 || f == 105)
                        SpawnSimple(g, kKindEnemy, kAiArcFairy, -5000, -5000, kSpriteNone, 0, 0, false, slot);
                      g.InputButtons = f > 3 ? g.ShotButton : 0;
                      g.InputDX = (f / 30) % 2 ? 1 : -1;
                      g.InputDY = 0;
                    }});
  // Stage two opens with the star-owl introducing itself over the cloud sea (the
  // stage script starts the same dialogue).
  scenes.push_back({"screenshot-stage2-dialogue", 2, {2, 1, 2}, 410, [](Game& g, int f) {
                      WeaveAndShoot(g, f);
                      if (f == 3) {
                        const int s = FindFreeSlot(g, 1, false, false);
                        SpawnCharacter(g, s, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiDialogueRunner});
                        g.Chara[s].WT1 = GameText(dialogue::kStage2Companion);
                      }
                    }});
  // The last boss comes down over the land of ash and speaks first.
  scenes.push_back({"screenshot-stage3-dialogue", 3, {1, 1, 2}, 200, [](Game& g, int f) {
                      if (f == 3) {
                        int32_t slot = 0;
                        SpawnSimple(g, kKindEnemy, kAiStageThreeBoss, -5000, -5000, kSpriteNone, 0, 0, false, slot);
                        g.Chara[0].Y = 2000;
                      }
                      g.Chara[0].Life = 2000;
                      g.InputButtons = 0;
                      g.InputDX = f > 40 && f < 70 ? 1 : 0;
                      g.InputDY = 0;
                    }});
  // The ending: its script types the closing caption over picture 4.
  scenes.push_back({"screenshot-ending", 4, {1, 1, 1}, 40, [](Game&, int) {}});
  // The last boss, one picture per attack: the boss is brought straight to attack k
  // (its opening dialogue taken as read), the heroine kept alive and firing. The
  // frame counts show each attack at its busiest: the pod's bursts, the cannon's
  // rings, the fireball sprays, just after the 500-bullet burst, the spirals.
  const int attackFrames[] = {160, 260, 330, 400, 260};
  for (int k = 1; k <= 5; ++k) {
    scenes.push_back(
        {"screenshot-stage3-attack" + std::to_string(k), 3, {1, 1, 2}, 380 + attackFrames[k - 1], [k](Game& g, int f) {
           constexpr int kBoss = 1400;
           CharaRecord& b = g.Chara[kBoss];
           if (f == 3) {
             int32_t slot = kBoss;
             SpawnSimple(g, kKindEnemy, kAiStageThreeBoss, -5000, -5000, kSpriteNone, 0, 0, false, slot);
             g.Chara[0].Y = 2000;
           }
           if (f > 3) {
             const int phase = static_cast<int>(b.WK1);
             if (phase == kBossOpeningDialogue && b.WL6 > 0) g.Chara[b.WL6].InUse = kFalse;
             if (phase == kBossIntroduction && b.WS2 == 0) b.WK2 = k - 1;
             if (k >= 3) b.Life = b.MaxLife;
             g.Chara[0].Life = 2000;
           }
           g.InputButtons = f > 3 ? g.ShotButton : 0;
           g.InputDX = (f / 40) % 2 ? 1 : -1;
           g.InputDY = 0;
         }});
  }
  // The title picture once the maker's intro (its first 100 frames) has given way to the prompt.
  scenes.push_back({"screenshot-title", 0, {1, 1, 1}, 200, [](Game& g, int f) {
                      if (f == 0) g.StageText = "0";
                    }});
  // Paused in stage one: the mesh, the red band and the key pictures.
  scenes.push_back({"screenshot-pause", 1, {1, 1, 1}, 120, [](Game& g, int f) {
                      if (f == 3) g.Chara[0].Point = 1200;
                      g.InputButtons = f > 3 ? g.ShotButton : 0;
                      g.InputDX = (f / 30) % 2 ? 1 : -1;
                      if (f == 119) OnKeyDown(g, kKeyP);
                    }});

  // Stage two's column waves: divers, gunships and shooters released column by column.
  scenes.push_back({"screenshot-stage2-waves", 2, {2, 1, 2}, 300, [](Game& g, int f) {
                      WeaveAndShoot(g, f);
                      auto generator = [&](BehaviourId ai) {
                        SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                                       {.Kind = kKindPlayer, .InUse = kTrue, .AI = ai, .x = -5000, .Y = -5000});
                      };
                      if (f == 3) generator(kAiGunshipColumnWave);
                      if (f == 150) generator(kAiShooterColumnWave);
                      if (f == 200) generator(kAiDiverColumnWave);
                    }});
  // The boss's four attacks, each some way into its cycle.
  struct AttackShot {
    const char* name;
    BehaviourId ai;
    double phase;
    int frames;
  };
  for (const AttackShot& a : {AttackShot{"screenshot-stage2-attack1", kAiBossAttackOne, 20, 200},
                              AttackShot{"screenshot-stage2-attack2", kAiBossAttackTwo, 31, 760},
                              AttackShot{"screenshot-stage2-attack3", kAiOrbitOrb, 41, 330},
                              AttackShot{"screenshot-stage2-attack4", kAiRingOrb, 51, 420}}) {
    scenes.push_back({a.name, 2, {2, 1, 2}, a.frames, [a](Game& g, int f) {
                        WeaveAndShoot(g, f);
                        if (f == 3) StartBossAttack(g, a.ai, StillBoss(g, a.phase));
                      }});
  }

  bool ok = true;
  const std::string only = argc == 3 ? argv[2] : "";  // just the scenes whose names start so
  for (const auto& s : scenes)
    if (s.name.rfind(only, 0) == 0) ok = RunScene(s, assets, &font, outDir) && ok;
  return ok ? 0 : 1;
}

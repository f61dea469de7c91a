// Behaviour routing: every behaviour number reaches exactly one routine of its own
// name through the three dispatch switches, and numbers nobody owns do nothing.
//
// The switches are read as source text: most routines are still being written and
// do nothing yet, so running them cannot show where a number went. Reading the
// `case` lines shows it, and catches a routine that is written but never wired in,
// a number wired twice, or a case that calls some other number's routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "source_files.h"
#include "actors/effects.h"
#include "actors/heroine/aura.h"
#include "actors/heroine/magic_shot.h"
#include "actors/items.h"
#include "actors/line_effects.h"
#include "actors/projectiles.h"
#include "engine/ids/sprite_ids.h"
#include "stages/test_stage/test_stage.h"
#include "fixtures.h"
#include "game/state_hash.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/chara.h"
#include "game/dispatch.h"

namespace zk {
namespace {

using test::ReadSource;

// name -> value, from the enum's declaration.
std::map<std::string, int> DeclaredIds() {
  const std::string text = ReadSource("src/engine/ids/behaviour_ids.h");
  const std::string body = text.substr(0, text.find("kAllBehaviourIds"));
  std::map<std::string, int> ids;
  static const std::regex decl(R"((kAi\w+)\s*=\s*(-?\d+)\s*,)");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), decl); it != std::sregex_iterator(); ++it)
    ids[(*it)[1]] = std::stoi((*it)[2]);
  return ids;
}

struct CaseLine {
  std::string file;
  std::string call;  // what the case runs, up to its `break`
};

// Every `case kAi...:` of the switch over AI in each dispatcher.
std::multimap<std::string, CaseLine> DispatchCases() {
  static const char* kDispatchers[] = {"src/game/dispatch.cpp"};
  std::multimap<std::string, CaseLine> cases;
  static const std::regex caseLine(R"(case\s+(kAi\w+)\s*:\s*([^;]*;|break))");
  for (const char* file : kDispatchers) {
    const std::string text = ReadSource(file);
    EXPECT_FALSE(text.empty()) << file;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), caseLine); it != std::sregex_iterator(); ++it)
      cases.insert({(*it)[1], CaseLine{file, (*it)[2]}});
  }
  return cases;
}

// The routine a number's case must call: Behaviour<Name> for kAi<Name>, with the
// few numbers the dispatchers handle differently.
std::string ExpectedCall(const std::string& name) {
  static const std::map<std::string, std::string> kSpecial = {
      {"kAiRemove", "c.InUse = kFalse;"},     // clears the slot in place
      {"kAiPlayer", "UpdatePlayer(g, index);"},
      {"kAiIdle", "break;"},                  // stands still
      {"kAiFrontEnd", "UpdateFrontEnd(g, index);"},
  };
  auto it = kSpecial.find(name);
  if (it != kSpecial.end()) return it->second;
  return "Behaviour" + name.substr(3) + "(g, index);";
}

TEST(BehaviourRouting, EveryNumberHasOneCaseCallingItsOwnRoutine) {
  const auto declared = DeclaredIds();
  ASSERT_GT(declared.size(), 90u);  // the declaration was read
  const auto cases = DispatchCases();
  for (const auto& [name, value] : declared) {
    SCOPED_TRACE(name + " = " + std::to_string(value));
    ASSERT_EQ(cases.count(name), 1u) << "wired into " << cases.count(name) << " dispatch cases";
    EXPECT_EQ(cases.find(name)->second.call, ExpectedCall(name)) << "in " << cases.find(name)->second.file;
  }
  for (const auto& [name, line] : cases) EXPECT_TRUE(declared.count(name)) << name << " in " << line.file;
}

TEST(BehaviourRouting, TheListOfAllNumbersMatchesTheDeclaration) {
  const auto declared = DeclaredIds();
  std::set<int> listed;
  for (BehaviourId id : kAllBehaviourIds) EXPECT_TRUE(listed.insert(id).second) << "listed twice: " << id;
  std::set<int> values;
  for (const auto& [name, value] : declared) {
    EXPECT_TRUE(values.insert(value).second) << name << " reuses " << value;
    EXPECT_TRUE(listed.count(value)) << name << " is missing from kAllBehaviourIds";
  }
  EXPECT_EQ(listed.size(), values.size());
}

// A character with a number nobody owns stays exactly as it was (apart from the
// rate ageing every character gets).
TEST(BehaviourRouting, UnownedNumbersDoNothing) {
  std::set<int> owned(std::begin(kAllBehaviourIds), std::end(kAllBehaviourIds));
  const auto assets = test::MakeFixtureAssets();
  for (int ai : {27, 28, 29, 30, 31, 32, 33, 34, 35, 77, 107, 150, 998, 1000, -2}) {
    SCOPED_TRACE(ai);
    ASSERT_FALSE(owned.count(ai));
    test::TestGame t(assets);
    t.g.RandomState = 0.3333f;
    SpawnCharacter(t.g, 5, {.Kind = kKindEnemy, .InUse = kTrue, .Life = 100, .AI = ai, .x = 1000, .Y = 1000,
                            .WK1 = 3, .WK2 = 4, .WS1 = 5});
    t.g.Chara[5].Rate = 10000;
    const CharaRecord before = t.g.Chara[5];
    const float random = t.g.RandomState;
    UpdateCharacter(t.g, 5);
    const CharaRecord& after = t.g.Chara[5];
    EXPECT_EQ(after.InUse, before.InUse);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.Y, before.Y);
    EXPECT_EQ(after.WK1, before.WK1);
    EXPECT_EQ(after.WK2, before.WK2);
    EXPECT_EQ(after.WS1, before.WS1);
    EXPECT_EQ(after.AI, before.AI);
    EXPECT_EQ(t.g.RandomState, random);
    for (int i = 1; i <= kCharaLast; ++i)
      if (i != 5) { ASSERT_FALSE(t.g.Chara[i].InUse) << "slot " << i << " was filled"; }
  }
}

// Numbers whose routines are written: dispatching a fresh record by its number
// leaves the world exactly as calling the routine directly does, and the routine
// did something (so the comparison means something). A case that ran another
// routine, or none, gives a different world.
TEST(BehaviourRouting, WrittenRoutinesAreReachedByTheirNumbers) {
  using Routine = void (*)(Game&, int);
  struct Case {
    BehaviourId ai;
    Routine routine;
  };
  const Case kCases[] = {
      {kAiMagicShot, BehaviourMagicShot},         {kAiParticleBurst, BehaviourParticleBurst},
      {kAiParticle, BehaviourParticle},           {kAiLightning, BehaviourLightning},
      {kAiDamageCloud, BehaviourDamageCloud},     {kAiSmoke, BehaviourSmoke},
      {kAiFlashLines, BehaviourFlashLines},       {kAiProjectile, BehaviourProjectile},
      {kAiShrinkingPopup, BehaviourShrinkingPopup}, {kAiAimedTurret, BehaviourAimedTurret},
      {kAiGameOver, BehaviourGameOver},           {kAiFiveWayTurret, BehaviourFiveWayTurret},
      {kAiEightWayTurret, BehaviourEightWayTurret}, {kAiLaser, BehaviourLaser},
      {kAiItem, BehaviourItem},                   {kAiItemPopup, BehaviourItemPopup},
      {kAiLightningTrail, BehaviourLightningTrail}, {kAiExpandingRing, BehaviourExpandingRing},
      {kAiExplosionFlash, BehaviourExplosionFlash}, {kAiFloatingLabel, BehaviourFloatingLabel},
      {kAiFallingParticle, BehaviourFallingParticle}, {kAiBomb, BehaviourBomb},
      {kAiBombBeam, BehaviourBombBeam},           {kAiPlayerAura, BehaviourPlayerAura},
      {kAiBlastSpark, BehaviourBlastSpark},       {kAiTestTarget, BehaviourTestTarget},
      {kAiCapturedBullet, BehaviourCapturedBullet}, {kAiCompanion, BehaviourCompanion},
  };
  auto place = [](test::TestGame& t, BehaviourId ai) {
    t.g.StageText = "100";
    t.g.RandomState = 0.3333f;
    t.g.BulletSpeedFactor = 10000;
    SpawnCharacter(t.g, 0, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 2000, .AnimeNumber = kSpriteHeroine,
                            .AnimeLoop = kTrue, .AnimePattern = 1, .AnimeCount = 1, .AI = kAiPlayer,
                            .x = 1500, .Y = 2000, .WK3 = 1.0});
    // (The laser's controller holds its segments' slots; without one it is a segment
    // and waits.) Rate at its ceiling and life above zero: the update's common work leaves the
    // record alone, so only the routine changes it.
    SpawnCharacter(t.g, 5, {.Kind = kKindEffect, .InUse = kTrue, .Life = 100, .AnimeNumber = kSpriteDirectedBullet,
                            .AnimeLoop = kTrue, .AnimePattern = 1, .AnimeCount = 1, .AI = ai, .x = 1000,
                            .Y = 1000, .WK1 = ai == kAiLaser ? 7.0 : 0.0, .WK2 = 10, .WK3 = 15, .WS1 = 10, .WS2 = 10, .WS3 = 10, .WT1 = "10"});
    t.g.Chara[5].Rate = 10000;
  };
  const auto assets = test::MakeFixtureAssets();
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.ai);
    test::TestGame dispatched(assets), direct(assets);
    place(dispatched, k.ai);
    place(direct, k.ai);
    const uint64_t before = HashGameState(direct.g);
    UpdateCharacter(dispatched.g, 5);
    k.routine(direct.g, 5);
    EXPECT_NE(HashGameState(direct.g), before) << "the routine changed nothing; pick another starting record";
    EXPECT_EQ(HashGameState(dispatched.g), HashGameState(direct.g));
  }
}

}  // namespace
}  // namespace zk

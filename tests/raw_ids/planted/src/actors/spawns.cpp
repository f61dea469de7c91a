// One of each raw id the check must find, beside the named forms it must let pass.
void Spawns(Game& g, CharaRecord& c, int i) {
  SpawnCharacter(g, 5, {.Kind = kKindEffect, .AnimeNumber = kSpriteItem, .AI = kAiItem});
  // This spawn gives plain numbers for AnimeNumber and AI, where the spawn above uses named
  // constants.
  SpawnCharacter(g, 6, {.Kind = kKindEffect, .AnimeNumber = 0, .AI = 61});
  c.AI = 36;
  if (c.AI != kAiPlayer) return;
  if (c.AI == 0) return;
  c.NextAI = 0;
  SetAnime(g, i, kSpriteCompanion);
  SetAnime(g, i, 75);
  const double w = g.Sprite[57].SizeW + g.Sprite[kSpriteItemTwin].SizeW;
  if (c.AnimeNumber >= 19 && c.AnimeNumber <= kSpriteLastPortraitRow) return;
  FireBullet(g, 10, kSpriteNeedle, 0, 0, 90);
  FireAimed(g, speed, 18, cx, cy, 0, tx, ty);
  // This is a local variable that happens to be named AI, not a record field.
  int32_t AI = 0;
  // The same choice is written three times: a plain number in the first branch, then in the last
  // branch, then nowhere.
  c.AnimeNumber = c.x < 0 ? 99 : (c.x == 0 ? kSpriteHeroine : kSpriteHeroineRight);
  c.AnimeNumber = c.x < 0 ? kSpriteHeroineLeft : (c.x == 0 ? kSpriteHeroine : 98);
  c.AnimeNumber = c.x < 0 ? kSpriteHeroineLeft : (c.x == 0 ? kSpriteHeroine : kSpriteHeroineRight);
}

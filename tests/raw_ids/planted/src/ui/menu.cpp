// Passes sound ids to the sound calls, some as named constants and some as quoted numbers.
void Sounds(Game& g, int k) {
  PlaySoundEffect(g, kSoundConfirm, "4");
  PlaySoundEffect(g, "08", "3");
  PlaySoundEffect(g, k == 0 ? kSoundMediumKillA : "17", "1");
  MenuSound(g, kSoundCursor);
  MenuSound(g, "25");
  DrawText(g, 10, 10, "08");
}

// The id tables themselves are where the numbers live: never reported.
enum SpriteId { kSpriteItem = 56 };
void Example(CharaRecord& c) { c.AnimeNumber = 56; }

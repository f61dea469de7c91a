// The two languages of the game, on their own: the game object holds one, and this
// header stays put while the tables and what reads them change (core/language.h).
#pragma once

namespace zk {

enum class Language { kJapanese, kEnglish };

}  // namespace zk

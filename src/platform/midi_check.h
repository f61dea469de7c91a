// A structural check of Standard MIDI Files before they reach the synthesiser,
// which takes a broken file badly (it retries it without end while looping).
#pragma once

#include <string>
#include <string_view>

namespace zk {

// True when bytes hold a well-formed MIDI file: header, every announced track
// present and every event inside its track. why says what is wrong otherwise.
bool CheckMidiFile(std::string_view bytes, std::string* why);

}  // namespace zk

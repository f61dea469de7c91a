/*
 * Plays the game's sound through SDL_mixer. ChooseSoundFont picks a General MIDI sound font, and
 * Open starts the device, loads every zkseNN.wav into effects_ and readies music from Ogg loops or
 * MIDI. Later calls play effects on seven reserved channels and one looping tune per stage, and
 * MIDI files are loaded only after CheckMidiFile passes them. Tick restarts a tune that stopped,
 * and EndChannels starts a farewell effect that Close waits for. Most calls do nothing until Open
 * has succeeded.
 */
#include "sdl_sound.h"

#include "desktop_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/numbers.h"
#include "io/assets_loader.h"
#include "midi_check.h"
#include "sound_levels.h"

namespace fs = std::filesystem;

namespace zk {

namespace {

constexpr int kSharedVoice = 0;  // mixer channel of channel "0"; "1" ... "6" use 1 ... 6

bool IsTwoDigitNumber(const std::string& s) {
  return s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9';
}

}  // namespace

SoundFontChoice ChooseSoundFont(const std::string& env, const std::string& ini, const std::string& iniFile,
                                const std::string& systemDir) {
  // Candidates are tried in order: ZK_SOUNDFONT's path, the ini's soundfont= path, the listed
  // names in systemDir, then the alphabetically first .sf2 there. Only the first two set named; a
  // named path that is not a regular file adds a note and the search goes on.
  SoundFontChoice c;
  std::error_code ec;
  // A filesystem error, kept in ec, counts as not usable.
  auto usable = [&](const fs::path& p) { return fs::is_regular_file(p, ec); };  // follows links
  if (!env.empty()) {
    if (usable(env)) {
      c.path = env;
      c.named = true;
      return c;
    }
    c.notes.push_back("the sound font " + env + " named by ZK_SOUNDFONT is missing");
  }
  if (!ini.empty()) {
    if (usable(ini)) {
      c.path = ini;
      c.named = true;
      return c;
    }
    c.notes.push_back("the sound font " + ini + " named by the line soundfont=" + ini + " in " + iniFile +
                      " is missing");
  }
  for (const char* name : kSystemSoundFonts)
    if (usable(fs::path(systemDir) / name)) {
      c.path = (fs::path(systemDir) / name).string();
      return c;
    }
  std::vector<std::string> others;
  for (const auto& e : fs::directory_iterator(systemDir, ec)) {
    std::string ext = e.path().extension().string();
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ext == ".sf2" && usable(e.path())) others.push_back(e.path().string());
  }
  if (!others.empty()) {
    std::sort(others.begin(), others.end());
    c.path = others.front();
    return c;
  }
  c.notes.push_back("no music: no General MIDI sound font was found in " + systemDir +
                    " (install timgm6mb-soundfont or fluid-soundfont-gm, or set ZK_SOUNDFONT)");
  return c;
}

SoundFontChoice FindSoundFont() {
  const char* env = std::getenv("ZK_SOUNDFONT");
  std::error_code ec;
  // The absolute path is used only in messages; if it cannot be made, the relative name is shown
  // instead.
  const std::string iniFile = fs::absolute(kDesktopSettingsFile, ec).string();
  return ChooseSoundFont(env ? env : "", ReadDesktopSetting(kDesktopSettingsFile, "soundfont"),
                         ec ? std::string(kDesktopSettingsFile) : iniFile, kSystemSoundFontDir);
}

SdlSound::~SdlSound() { Close(); }

void SdlSound::Close() {
  if (!open_) return;
  // The farewell is heard to its end (at most kFarewellMs), not cut off.
  while (farewellUntil_ && Mix_Playing(kSharedVoice) && SDL_GetTicks64() < farewellUntil_) SDL_Delay(5);
  farewellUntil_ = 0;
  open_ = false;
  musicReady_ = false;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  // Effects that failed to load are kept as null entries and are skipped here.
  for (auto& [n, c] : effects_)
    if (c) Mix_FreeChunk(c);
  effects_.clear();
  Mix_CloseAudio();
  Mix_Quit();
}

void SdlSound::Warn(const std::string& key, const std::string& line) {
  // insert reports a new key only once, so each kind of problem is printed a single time per
  // SdlSound.
  if (warned_.insert(key).second) std::fprintf(stderr, "zelka-kalden: %s\n", line.c_str());
}

void SdlSound::SetLevels(int musicPercent, int effectsPercent) {
  // The levels are kept even while closed, so Open and the next PlayMusic use them. The music
  // level applies only to a loaded tune, whose base level is musicLevel_.
  musicPercent_ = musicPercent;
  effectsPercent_ = effectsPercent;
  if (!open_) return;
  Mix_Volume(-1, ScaledLevel(kEffectVolume, effectsPercent_));
  if (music_) Mix_VolumeMusic(ScaledLevel(musicLevel_, musicPercent_));
}

bool SdlSound::HasMusicLoops() const {
  std::error_code ec;
  for (int tune : kTuneNumbers) {
    char name[32];
    // Tune 3 gives bgmz03.ogg; a single missing file among kTuneNumbers is enough for false.
    std::snprintf(name, sizeof name, "bgmz%02d.ogg", tune);
    if (!fs::is_regular_file(fs::path(dir_) / name, ec)) return false;
  }
  return true;
}

bool SdlSound::Open(const std::string& soundFont, MusicSource source) {
  // Opens at 44100 Hz, in stereo, with 1024-sample chunks. Only this failure makes Open return
  // false; missing effects or missing music still leave sound open.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Warn("device", std::string("no sound: the audio device does not open (") + Mix_GetError() + ")");
    return false;
  }
  open_ = true;
  // All seven channels are reserved, so the mixer never hands one out by its own choice of a free
  // channel.
  Mix_AllocateChannels(7);
  Mix_ReserveChannels(7);
  Mix_Volume(-1, ScaledLevel(kEffectVolume, effectsPercent_));
  // Effects are read once, up front, so a request never waits for the disk.
  std::error_code ec;
  if (!fs::is_directory(dir_, ec)) {
    Warn("dir", "no sound files: the folder " + dir_ + " does not exist");
  } else {
    for (const auto& entry : fs::directory_iterator(dir_, ec)) {
      const std::string name = entry.path().filename().string();
      // Only ten-character names of the form zkseNN.wav are loaded, so zkse07.wav gives the number
      // 07.
      if (name.size() != 10 || name.compare(0, 4, "zkse") != 0 || name.compare(6, 4, ".wav") != 0) continue;
      const std::string number = name.substr(4, 2);
      if (!IsTwoDigitNumber(number)) continue;
      Mix_Chunk* c = Mix_LoadWAV(entry.path().string().c_str());
      if (!c) Warn("bad" + number, "sound effect " + name + " cannot be read: " + Mix_GetError());
      // A file that fails to load is stored as null, so Effect neither retries it nor warns again.
      effects_[number] = c;
    }
  }
  // Music needs the loops or the sound font; without them the game runs silent of music.
  source_ = source;
  if (source == MusicSource::kLoops) {
    if (!(Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG)) {
      Warn("loops", std::string("no music: Ogg Vorbis playback is not available (") + Mix_GetError() + ")");
    } else {
      musicReady_ = true;
    }
  } else if (soundFont.empty()) {
    // Music is turned off: no sound font is needed, and there is nothing to say.
  } else if (!fs::is_regular_file(soundFont, ec)) {
    Warn("font",
         "no music: the sound font " + soundFont + " is missing (install timgm6mb-soundfont or set ZK_SOUNDFONT)");
  } else if (!(Mix_Init(MIX_INIT_MID) & MIX_INIT_MID)) {
    Warn("font", std::string("no music: MIDI playback is not available (") + Mix_GetError() + ")");
  } else {
    Mix_SetSoundFonts(soundFont.c_str());
    soundFont_ = soundFont;
    musicReady_ = true;
  }
  return true;
}

Mix_Chunk* SdlSound::Effect(const std::string& number) {
  auto it = effects_.find(number);
  if (it != effects_.end()) return it->second;
  // Numbers outside 00 ... 99 are looked up once when first asked for.
  Mix_Chunk* c = nullptr;
  const std::string path = (fs::path(dir_) / ("zkse" + number + ".wav")).string();
  std::error_code ec;
  // A number holding a slash, backslash or dot is never looked up on disk and is reported as
  // missing.
  const bool named = number.find_first_of("/\\.") == std::string::npos;
  if (named && fs::is_regular_file(path, ec)) c = Mix_LoadWAV(path.c_str());
  // "Missing" only when there is no such file; one that is there but cannot be
  // played is damaged.
  if (!c && named && fs::exists(fs::symlink_status(path, ec)))
    Warn("missing" + number, "sound effect " + number + " is damaged (" + path + ")");
  else if (!c)
    Warn("missing" + number, "sound effect " + number + " is missing (" + path + ")");
  // The result is cached, null included, so each number costs one lookup and one warning.
  effects_[number] = c;
  return c;
}

void SdlSound::PlaySoundEffect(std::string_view number, std::string_view channel, bool loop) {
  if (!open_ || g_.SoundEffectsOff) return;
  // Only a single digit from 0 to 6 names a channel; anything else is ignored without a warning.
  if (channel.size() != 1 || channel[0] < '0' || channel[0] > '6') return;
  Mix_Chunk* c = Effect(std::string(number));
  const int mixerChannel = channel[0] - '0';
  if (!c) return;
  // Playing on a given channel stops what it was playing: a request replaces only
  // that channel's sound. The loop flag counts on the shared voice only.
  Mix_PlayChannel(mixerChannel, c, (loop && mixerChannel == kSharedVoice) ? -1 : 0);
}

void SdlSound::PlayMusic(int stage) {
  if (!open_) return;
  // Stopping first means a new stage ends the previous tune even when music is off.
  StopMusic();
  if (g_.MusicOff || !musicReady_) return;
  const bool loops = source_ == MusicSource::kLoops;
  char name[32];
  // Stage 5 gives bgmz05.ogg with loops, and bgmz05.mid otherwise.
  std::snprintf(name, sizeof name, loops ? "bgmz%02d.ogg" : "bgmz%02d.mid", stage);
  const std::string path = (fs::path(dir_) / name).string();
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    // Warnings are keyed by file name, so each stage's missing or bad file is reported once.
    Warn(std::string("music") + name, "no music for stage " + std::to_string(stage) + " (" + path + " is missing)");
    return;
  }
  std::string bytes, why;
  // Only MIDI files are read and checked; Ogg loops go straight to the mixer.
  if (!loops && (!ReadWholeFile(path, bytes) || !CheckMidiFile(bytes, &why))) {
    Warn(std::string("music") + name, "music " + path + " is not a usable MIDI file" + (why.empty() ? "" : ": " + why));
    return;
  }
  music_ = Mix_LoadMUS(path.c_str());
  if (!music_) {
    Warn(std::string("music") + name, "music " + path + " cannot be played: " + Mix_GetError());
    return;
  }
  musicName_ = name;
  quickEnds_ = 0;
  // The mixer loops the tune without a gap. A file the synthesiser rejects would
  // be retried without end inside the audio lock, hence the check above; Tick
  // restarts a tune that stops anyway.
  musicStarted_ = SDL_GetTicks64();
  musicLevel_ = loops ? kLoopMusicVolume : MusicVolumeFor(soundFont_, stage);
  Mix_VolumeMusic(ScaledLevel(musicLevel_, musicPercent_));
  if (Mix_PlayMusic(music_, -1) != 0) Warn(std::string("play") + name, std::string("music: ") + Mix_GetError());
}

void SdlSound::Tick() {
  if (!open_ || !music_ || Mix_PlayingMusic()) return;
  const uint64_t now = SDL_GetTicks64();
  // For example, a tune started at 10000 ms and found stopped at 10200 ms counts as a quick end,
  // and the third quick end in a row gives up. A stop after 500 ms or more resets the count.
  if (now - musicStarted_ < 500) {
    // A tune that stops as soon as it starts would be restarted every frame.
    if (++quickEnds_ >= 3) {
      Warn("short" + musicName_, "music " + musicName_ + " ends at once; it is not repeated");
      StopMusic();
      return;
    }
  } else {
    quickEnds_ = 0;
  }
  musicStarted_ = now;
  Mix_PlayMusic(music_, -1);
}

void SdlSound::StopMusic() {
  if (!open_) return;
  // The music is halted before it is freed, so the mixer is no longer playing it when it goes.
  Mix_HaltMusic();
  if (music_) {
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
}

void SdlSound::EndChannels() {
  if (!open_) return;
  // Channels 1 to 6 stop, while the shared voice is left to the farewell effect 00, which replaces
  // whatever it was playing.
  for (int ch = 1; ch <= 6; ++ch) Mix_HaltChannel(ch);
  if (!g_.SoundEffectsOff) {
    // farewellUntil_ is set only when 00 actually starts, so Close waits only for a farewell that
    // is playing.
    if (Mix_Chunk* c = Effect("00"); c && Mix_PlayChannel(kSharedVoice, c, 0) >= 0)
      farewellUntil_ = SDL_GetTicks64() + kFarewellMs;
  }
  SDL_PumpEvents();
}

}  // namespace zk

// Headless versions of the platform interfaces, for tests and tools. Time is
// virtual: waiting for a deadline simply moves the clock there.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/game.h"
#include "core/platform.h"

namespace zk {

class VirtualClock : public Clock {
 public:
  explicit VirtualClock(bool perfCounter = true) : perf_(perfCounter) {}
  bool HasPerfCounter() const override { return perf_; }
  double Frequency() const override { return perf_ ? 1e6 : 1000.0; }
  double Now() override { return now_; }
  void WaitUntil(double deadline) override {
    if (deadline > now_) now_ = deadline;
  }
  int64_t WallSeconds() override { return static_cast<int64_t>(std::floor(now_ / Frequency())); }
  void Advance(double ticks) { now_ += ticks; }

 private:
  bool perf_;
  double now_ = 0;
};

// Live device state that changes at given frames (1-based frame numbers).
class ScriptedInput : public InputSource {
 public:
  struct Change {
    int64_t frame;
    int32_t dx, dy, buttons;
  };
  void Add(int64_t frame, int32_t dx, int32_t dy, int32_t buttons) { changes_.push_back({frame, dx, dy, buttons}); }
  void PollController(Game& g) override {
    ++frame_;
    while (next_ < changes_.size() && changes_[next_].frame <= frame_) {
      dx_ = changes_[next_].dx;
      dy_ = changes_[next_].dy;
      buttons_ = changes_[next_].buttons;
      ++next_;
    }
    g.InputDX = dx_;
    g.InputDY = dy_;
    g.InputButtons = buttons_;
  }
  int64_t frame() const { return frame_; }

 private:
  std::vector<Change> changes_;
  size_t next_ = 0;
  int64_t frame_ = 0;
  int32_t dx_ = 0, dy_ = 0, buttons_ = 0;
};

// Counts shown frames and keeps the caption. There is no window, so ProcessEvents
// delivers nothing: tools and tests hand window keys to OnKeyDown themselves.
class HeadlessPresenter : public Presenter {
 public:
  void Show(Game&) override { ++shown_; }
  void SetCaption(const std::string& text) override { caption_ = text; }
  void ProcessEvents(Game& g) override;
  int64_t shown() const { return shown_; }
  const std::string& caption() const { return caption_; }

 private:
  int64_t shown_ = 0;
  std::string caption_;
};

class FixedErrorPolicy : public ErrorHandler {
 public:
  explicit FixedErrorPolicy(Choice choice) : choice_(choice) {}
  Choice OnLoopError(const std::string& description) override {
    errors.push_back(description);
    return choice_;
  }
  std::vector<std::string> errors;

 private:
  Choice choice_;
};

// Records every sound request (tests check what the game asked for).
class RecordingSound : public SoundOutput {
 public:
  struct Request {
    std::string number, channel;
    bool loop;
  };
  void PlaySoundEffect(std::string_view number, std::string_view channel, bool loop) override {
    effects.push_back({std::string(number), std::string(channel), loop});
  }
  void PlayMusic(int stage) override { music.push_back(stage); }
  void StopMusic() override { music.push_back(-1); }
  std::vector<Request> effects;
  std::vector<int> music;
};

// Answers text prompts from a fixed list (then with empty answers).
class FixedPrompt : public TextPrompt {
 public:
  explicit FixedPrompt(std::vector<std::string> answers = {}) : answers_(answers.begin(), answers.end()) {}
  std::string Ask(Game&, const std::string& prompt) override {
    asked.push_back(prompt);
    if (answers_.empty()) return "";
    std::string a = answers_.front();
    answers_.pop_front();
    return a;
  }
  std::vector<std::string> asked;

 private:
  std::deque<std::string> answers_;
};

}  // namespace zk

#include "message_box.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zk {

namespace {

// Shared with the child that draws the box: it writes its process id here, the
// parent's signal handler reads it. Lives in a shared page so both see one copy.
struct BoxChild {
  std::atomic<pid_t> pid;
  std::atomic<int> stop;
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

BoxChild* g_child = nullptr;
std::atomic<bool> g_boxOpen{false};
pid_t g_gamePid = 0;
volatile sig_atomic_t g_stopRequested = 0;

void AfterForkInChild() {
  if (!g_boxOpen.load() || !g_child) return;
  // This process draws the box (or becomes the program that does): it must not
  // outlive the game, and a termination request ends it the ordinary way.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != g_gamePid) ::_exit(1);
  ::signal(SIGTERM, SIG_DFL);
  ::signal(SIGINT, SIG_DFL);
  g_child->pid.store(::getpid());
  // The request may have come between the fork and the line above.
  if (g_child->stop.load()) ::_exit(1);
}

void OnStopRequest(int) {
  g_stopRequested = 1;
  g_child->stop.store(1);
  const pid_t pid = g_child->pid.load();
  if (pid > 0) ::kill(pid, SIGTERM);
}

bool Prepare() {
  if (g_child) return true;
  void* page = ::mmap(nullptr, sizeof(BoxChild), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return false;
  g_child = new (page) BoxChild{};
  g_gamePid = ::getpid();
  ::pthread_atfork(nullptr, nullptr, AfterForkInChild);
  return true;
}

// The half-width columns a UTF-8 character takes: two for anything from the
// Japanese blocks on (U+1100 up), except the half-width katakana.
size_t Columns(const std::string& ch) {
  const auto b = static_cast<unsigned char>(ch[0]);
  if (b < 0x80) return 1;
  uint32_t cp = 0;
  if ((b & 0xE0) == 0xC0 && ch.size() >= 2)
    cp = ((b & 0x1Fu) << 6) | (ch[1] & 0x3Fu);
  else if ((b & 0xF0) == 0xE0 && ch.size() >= 3)
    cp = ((b & 0x0Fu) << 12) | ((ch[1] & 0x3Fu) << 6) | (ch[2] & 0x3Fu);
  else
    return 2;
  return cp >= 0x1100 && !(cp >= 0xFF61 && cp <= 0xFF9F) ? 2 : 1;
}

}  // namespace

std::string WrapForMessageBox(const std::string& text, size_t columns) {
  if (columns < 8) columns = 8;
  // Characters, whole (a UTF-8 sequence is never split).
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    chars.push_back(text.substr(i, n));
    i += n;
  }
  std::string out, line;
  size_t width = 0;
  size_t lastSpace = std::string::npos;  // in line
  size_t widthAtSpace = 0;
  for (const std::string& ch : chars) {
    if (ch == "\n") {
      out += line + "\n";
      line.clear();
      width = 0;
      lastSpace = std::string::npos;
      continue;
    }
    const size_t w = Columns(ch);
    if (width + w > columns && !(ch == " ")) {
      if (lastSpace != std::string::npos) {
        // Break at the last space: what follows it starts the next line.
        out += line.substr(0, lastSpace) + "\n";
        line = line.substr(lastSpace + 1);
        width -= widthAtSpace + 1;
      } else {
        out += line + "\n";
        line.clear();
        width = 0;
      }
      lastSpace = std::string::npos;
    }
    if (ch == " ") {
      if (width + 1 > columns) {  // a space at the edge ends the line
        out += line + "\n";
        line.clear();
        width = 0;
        lastSpace = std::string::npos;
        continue;
      }
      lastSpace = line.size();
      widthAtSpace = width;
    }
    line += ch;
    width += w;
  }
  return out + line;
}

int ShowMessageBoxEndingWithGame(const SDL_MessageBoxData& given, int* pressed, bool* interrupted) {
  const std::string message = WrapForMessageBox(given.message ? given.message : "");
  SDL_MessageBoxData data = given;
  data.message = message.c_str();
  if (interrupted) *interrupted = false;
  if (!Prepare()) return SDL_ShowMessageBox(&data, pressed);
  g_child->pid.store(0);
  g_child->stop.store(0);
  g_stopRequested = 0;
  struct sigaction stop {
  }, oldTerm{}, oldInt{};
  stop.sa_handler = OnStopRequest;
  sigemptyset(&stop.sa_mask);
  // A signal the game was started ignoring (Ctrl+C for a job in the background)
  // stays ignored.
  ::sigaction(SIGTERM, nullptr, &oldTerm);
  ::sigaction(SIGINT, nullptr, &oldInt);
  if (oldTerm.sa_handler != SIG_IGN) ::sigaction(SIGTERM, &stop, nullptr);
  if (oldInt.sa_handler != SIG_IGN) ::sigaction(SIGINT, &stop, nullptr);
  g_boxOpen.store(true);
  const int result = SDL_ShowMessageBox(&data, pressed);
  g_boxOpen.store(false);
  ::sigaction(SIGTERM, &oldTerm, nullptr);
  ::sigaction(SIGINT, &oldInt, nullptr);
  if (!g_stopRequested) return result;
  if (interrupted) *interrupted = true;
  std::fprintf(stderr, "zelka-kalden: ending on request while a message box was open\n");
  // The frame loop ends the game as it does for any other termination request.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return result;
}

void ShowSimpleMessageBoxEndingWithGame(Uint32 flags, const char* title, const char* text, SDL_Window* parent,
                                        bool* interrupted) {
  const SDL_MessageBoxButtonData ok = {
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
  const SDL_MessageBoxData box = {flags, parent, title, text, 1, &ok, nullptr};
  int pressed = 0;
  ShowMessageBoxEndingWithGame(box, &pressed, interrupted);
}

}  // namespace zk

#include "launcher_window.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "core/game.h"
#include "core/language.h"
#include "core/raster.h"
#include "imgui_sdl_renderer.h"
#include "io/png_io.h"
#include "io/system_font.h"
#include "key_map.h"
#include "lang/lang_texts.h"
#include "message_box.h"
#include "replay/replay.h"
#include "ui/launcher/config.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

// Captions and tooltips of the dialog come from the tables of texts, in the
// language chosen in it.
Language g_language = Language::kJapanese;
const char* T(lang::TextId id) { return UiText(g_language, id).data(); }  // the tables' texts end in a NUL

struct Preview {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
};

Preview LoadPreview(ImGuiSdlRenderer& renderer, const std::string& path) {
  Preview p;
  Surface s;
  if (!ReadPng(path, s)) return p;
  std::vector<uint8_t> rgba(static_cast<size_t>(s.width()) * s.height() * 4);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const uint32_t c = s.at(x, y);
      uint8_t* o = &rgba[(static_cast<size_t>(y) * s.width() + x) * 4];
      o[0] = static_cast<uint8_t>(c >> 16);
      o[1] = static_cast<uint8_t>(c >> 8);
      o[2] = static_cast<uint8_t>(c);
      o[3] = 255;
    }
  p.texture = renderer.MakeTexture(rgba.data(), s.width(), s.height());
  if (p.texture) SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeNearest);
  p.w = s.width();
  p.h = s.height();
  return p;
}

// The keyboard's way through the dialog. Tab and Shift+Tab go through the options
// and buttons in reading order (the left column, the middle column, then START
// and quit); the arrow keys move within a group; Space ticks the option in focus.
// Every option and button takes a place in order as it is drawn.
struct Focus {
  std::vector<ImGuiID> ids;  // this frame's options and buttons, in order
  std::vector<bool> enabled;
  int current = -1;                // the one in focus (last frame)
  int request = -1;                // the one to focus while drawing
  const char* hoverTip = nullptr;  // the mouse's item
  const char* focusTip = nullptr;  // the keyboard's item
};
Focus g_focus;

// After each option or button: note its place, take the focus when asked, and
// remember its tooltip when the mouse or the keyboard is on it.
void Place(const char* tip, bool enabled = true) {
  const int index = static_cast<int>(g_focus.ids.size());
  g_focus.ids.push_back(ImGui::GetItemID());
  g_focus.enabled.push_back(enabled);
  if (index == g_focus.request) {
    ImGui::SetFocusID(ImGui::GetItemID(), ImGui::GetCurrentWindow());
    ImGuiContext& c = *ImGui::GetCurrentContext();
    c.NavDisableHighlight = false;
    c.NavDisableMouseHover = true;
    g_focus.request = -1;
  }
  if (ImGui::IsItemFocused()) {
    g_focus.current = index;
    if (tip) g_focus.focusTip = tip;
  }
  if (tip && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled) &&
      !ImGui::GetCurrentContext()->NavDisableMouseHover)
    g_focus.hoverTip = tip;
}

// Tab (step 1) or Shift+Tab (step -1) from the item in focus, skipping disabled ones.
void MoveFocus(int step) {
  const int n = static_cast<int>(g_focus.ids.size());
  if (n == 0) return;
  int k = g_focus.current < 0 ? (step > 0 ? -1 : 0) : g_focus.current;
  for (int tries = 0; tries < n; ++tries) {
    k = (k + step + n) % n;
    if (g_focus.enabled[static_cast<size_t>(k)]) break;
  }
  g_focus.request = k;
}

// A caption's tooltip: the mouse only (captions take no focus).
void Tip(const char* text) {
  if (ImGui::IsItemHovered() && !ImGui::GetCurrentContext()->NavDisableMouseHover) g_focus.hoverTip = text;
}

// A framed group with its caption; the caption carries the frame's tooltip.
void BeginFrame(const char* id, const char* caption, const char* tip, float w, float h) {
  ImGui::BeginChild(id, ImVec2(w, h), true, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NavFlattened);
  ImGui::TextUnformatted(caption);
  Tip(tip);
}

bool Radio(const char* caption, const char* tip, int& value, int mine) {
  const bool clicked = ImGui::RadioButton(caption, value == mine);
  Place(tip);
  return clicked;
}

void Check(const char* caption, const char* tip, bool& value, bool enabled = true) {
  ImGui::Checkbox(caption, &value);
  Place(tip, enabled);
}

// The hidden replay-list button: F9 shows the replay files of the folder.
void ShowReplayList(SDL_Window* w) {
  std::string list = GetReplayList(".");
  for (char& c : list)
    if (c == '/') c = '\n';
  if (list.empty()) list = "(none)";
  ShowSimpleMessageBoxEndingWithGame(SDL_MESSAGEBOX_INFORMATION, "ZELKA KALDEN", list.c_str(), w);
}

// The language of the game and of this dialog, captioned in both languages so a
// reader of either finds it; the dialog redraws in the new language at once.
void DrawLanguageChoice() {
  ImGui::TextUnformatted(T(lang::TextId::kWindowSettingsLanguage));
  const char* tip = T(lang::TextId::kWindowSettingsLanguageTip);
  Tip(tip);
  int language = g_language == Language::kEnglish ? 1 : 0;
  if (Radio(T(lang::TextId::kWindowSettingsJapanese), tip, language, 0)) g_language = Language::kJapanese;
  ImGui::SameLine();
  if (Radio(T(lang::TextId::kWindowSettingsEnglish), tip, language, 1)) g_language = Language::kEnglish;
}

enum class Click { None, Start, Quit, Practice };

// ---- the second page: levels, calm screen and keys (zelka-kalden.ini) --------------
struct ComfortPageState {
  ComfortSettings* comfort = nullptr;  // none: the page is not offered
  bool shown = false;
  int capturing = -1;                    // the key row waiting for a key press
  int captureFocus = -1;                 // that row's place in the keyboard's order
  std::string message;                   // a refused key, until the next choice
  std::array<std::string, 4> buttonUse;  // "SHOT", ... per button, from config.cfg
};
ComfortPageState g_comfort;

// Which of SHOT, SPECIAL and SLOW the OPTION menu put on each button (config.cfg).
void ReadButtonUse(const std::string& settingsPath) {
  ConfigImage image;
  ReadConfigFile(settingsPath, image, nullptr);
  auto g = std::make_unique<Game>();
  LoadSettings(*g, image);
  for (int b = 0; b < 4; ++b) {
    std::string use;
    const int32_t bit = 1 << b;
    for (const auto& [value, name] :
         {std::pair{g->ShotButton, "SHOT"}, std::pair{g->SpecialButton, "SPECIAL"}, std::pair{g->SlowButton, "SLOW"}})
      if (value == bit) use += use.empty() ? name : T(lang::TextId::kWindowKeysUseJoiner) + std::string(name);
    g_comfort.buttonUse[static_cast<size_t>(b)] = use;
  }
}

std::string KeyRowCaption(KeyAction a) {
  switch (a) {
    case KeyAction::kUp: return T(lang::TextId::kWindowKeysUp);
    case KeyAction::kDown: return T(lang::TextId::kWindowKeysDown);
    case KeyAction::kLeft: return T(lang::TextId::kWindowKeysLeft);
    case KeyAction::kRight: return T(lang::TextId::kWindowKeysRight);
    case KeyAction::kButton1:
    case KeyAction::kButton2:
    case KeyAction::kButton3:
    case KeyAction::kButton4: {
      const int b = static_cast<int>(a) - static_cast<int>(KeyAction::kButton1);
      const std::string& use = g_comfort.buttonUse[static_cast<size_t>(b)];
      return FillText(T(lang::TextId::kWindowKeysButton), {std::to_string(b + 1)}) + (use.empty() ? "" : " " + use);
    }
    case KeyAction::kPause: return T(lang::TextId::kWindowKeysPause);
    case KeyAction::kBack: return T(lang::TextId::kWindowKeysBack);
    case KeyAction::kLeave: return T(lang::TextId::kWindowKeysLeave);
    default: return "";
  }
}

// A key pressed while a row waits for one: taken unless another row has it.
void TakeCapturedKey(SDL_Keycode key) {
  const int row = g_comfort.capturing;
  g_comfort.capturing = -1;
  if (row < 0 || !g_comfort.comfort) return;
  // The keyboard's place stays on the row.
  g_focus.request = g_comfort.captureFocus;
  if (g_comfort.comfort->keys.Bind(kKeyActions[static_cast<size_t>(row)].action, key)) {
    g_comfort.message.clear();
    return;
  }
  g_comfort.message =
      FillText(T(VirtualKeyFor(key) == 0 ? lang::TextId::kWindowKeysNotInGame : lang::TextId::kWindowKeysTaken),
               {KeyDisplayName(key)});
}

Click DrawComfortPage() {
  ComfortSettings& c = *g_comfort.comfort;
  const float pad = ImGui::GetStyle().ItemSpacing.x;
  ImGui::BeginGroup();
  BeginFrame("##vol", T(lang::TextId::kWindowComfortVolume), T(lang::TextId::kWindowComfortVolumeTip), 250, 80);
  ImGui::SetNextItemWidth(150);
  ImGui::SliderInt("BGM", &c.musicVolume, 0, 100, "%d %%", ImGuiSliderFlags_AlwaysClamp);
  Place(T(lang::TextId::kWindowComfortMusicTip));
  ImGui::SetNextItemWidth(150);
  ImGui::SliderInt("SE", &c.effectsVolume, 0, 100, "%d %%", ImGuiSliderFlags_AlwaysClamp);
  Place(T(lang::TextId::kWindowComfortEffectsTip));
  ImGui::EndChild();
  BeginFrame("##calm", T(lang::TextId::kWindowComfortCalm), T(lang::TextId::kWindowComfortCalmTip), 250, 80);
  Check(T(lang::TextId::kWindowComfortNoShake), T(lang::TextId::kWindowComfortNoShakeTip), c.calmShake);
  Check(T(lang::TextId::kWindowComfortNoFlash), T(lang::TextId::kWindowComfortNoFlashTip), c.calmFlashes);
  ImGui::EndChild();
  Click click = Click::None;
  if (ImGui::Button(T(lang::TextId::kWindowComfortBack), ImVec2(120, 28))) g_comfort.shown = false;
  Place(T(lang::TextId::kWindowComfortBackTip));
  ImGui::SameLine();
  if (ImGui::Button("S T A R T !", ImVec2(122, 28))) click = Click::Start;
  Place(T(lang::TextId::kWindowSettingsStartTip));
  ImGui::EndGroup();
  ImGui::SameLine(0, pad);

  BeginFrame("##keys", T(lang::TextId::kWindowComfortKeys), T(lang::TextId::kWindowComfortKeysTip), 0, 222);
  ImGui::Columns(2, "##keycols", false);
  for (int i = 0; i < kKeyActionCount; ++i) {
    if (i == 6) ImGui::NextColumn();
    ImGui::PushID(i);
    const KeyAction a = kKeyActions[static_cast<size_t>(i)].action;
    const std::string caption = g_comfort.capturing == i ? std::string(T(lang::TextId::kWindowComfortPressAKey))
                                                         : KeyDisplayName(c.keys.key(a));
    if (ImGui::Button(caption.c_str(), ImVec2(96, 0))) {
      g_comfort.capturing = g_comfort.capturing == i ? -1 : i;
      g_comfort.captureFocus = static_cast<int>(g_focus.ids.size());
      g_comfort.message.clear();
    }
    Place(T(lang::TextId::kWindowComfortKeyTip));
    ImGui::SameLine();
    ImGui::TextUnformatted(KeyRowCaption(a).c_str());
    ImGui::PopID();
  }
  ImGui::Columns(1);
  if (ImGui::Button(T(lang::TextId::kWindowComfortDefaults))) {
    c.keys.Reset();
    g_comfort.capturing = -1;
    g_comfort.message.clear();
  }
  Place(T(lang::TextId::kWindowComfortDefaultsTip));
  ImGui::SameLine();
  if (ImGui::Button(T(lang::TextId::kWindowSettingsQuit))) click = Click::Quit;
  Place(T(lang::TextId::kWindowSettingsQuitTip));
  if (!g_comfort.message.empty()) ImGui::TextColored(ImVec4(1, 0.6f, 0.4f, 1), "%s", g_comfort.message.c_str());
  ImGui::EndChild();
  return click;
}

// The play-aid switches, under the game-screen size.
void DrawPlayAidSwitches(LauncherPlayExtras* extras) {
  if (!extras) return;
  Check(T(lang::TextId::kWindowPracticeBossLifeBar), T(lang::TextId::kWindowPracticeBossLifeBarTip),
        extras->bossLifeBar);
  Check(T(lang::TextId::kWindowPracticeHitPoint), T(lang::TextId::kWindowPracticeHitPointTip), extras->hitPoint);
}

// The practice choice beside START: a list of what has been reached and seen;
// choosing an entry starts it.
Click DrawPracticeChoice(LauncherPlayExtras* extras) {
  if (!extras) return Click::None;
  const char* const kTip = T(lang::TextId::kWindowPracticeTip);
  Click click = Click::None;
  const bool any = !extras->practice.empty();
  if (!any) ImGui::BeginDisabled();
  ImGui::SetNextItemWidth(160);
  ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(260, 220));
  if (ImGui::BeginCombo("##practice", T(lang::TextId::kWindowPracticeTitle), ImGuiComboFlags_HeightLarge)) {
    for (const PracticeEntry& e : extras->practice) {
      // The entry's label in the dialog's language.
      const std::string label = e.choice.attack == 0
                                    ? FillText(T(lang::TextId::kWindowPracticeStage), {std::to_string(e.choice.stage)})
                                    : FillText(T(lang::TextId::kWindowPracticeAttack),
                                               {std::to_string(e.choice.stage), std::to_string(e.choice.attack)});
      if (ImGui::Selectable(label.c_str())) {
        extras->chosen = e.choice;
        click = Click::Practice;
      }
    }
    ImGui::EndCombo();
  }
  if (!any) ImGui::EndDisabled();
  Place(any ? kTip : T(lang::TextId::kWindowPracticeNoneTip), any);
  return click;
}

Click DrawDialog(LauncherDialog& d, const std::array<Preview, 3>& previews, LauncherPlayExtras* extras) {
  g_focus.ids.clear();
  g_focus.enabled.clear();
  g_focus.current = -1;
  g_focus.hoverTip = g_focus.focusTip = nullptr;
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  ImGui::Begin("##cfg", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  if (g_comfort.comfort && g_comfort.shown) {
    const Click click = DrawComfortPage();
    ImGui::Separator();
    const char* tip = g_focus.hoverTip ? g_focus.hoverTip : g_focus.focusTip;
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(tip ? tip : "");
    ImGui::PopTextWrapPos();
    ImGui::End();
    return click;
  }
  const float pad = ImGui::GetStyle().ItemSpacing.x;
  const float colW = 250;

  // Left column: display mode and game-screen size.
  ImGui::BeginGroup();
  BeginFrame("##frame1", T(lang::TextId::kWindowSettingsScreenMode), T(lang::TextId::kWindowSettingsScreenModeTip),
             colW, 104);
  int mode = d.mode;
  if (Radio(T(lang::TextId::kWindowSettingsFull320), T(lang::TextId::kWindowSettingsFull320Tip), mode, 0))
    ChooseDisplayMode(d, 0);
  if (Radio(T(lang::TextId::kWindowSettingsFull640), T(lang::TextId::kWindowSettingsFull640Tip), mode, 1))
    ChooseDisplayMode(d, 1);
  if (Radio(T(lang::TextId::kWindowSettingsWindow), T(lang::TextId::kWindowSettingsWindowTip), mode, 2))
    ChooseDisplayMode(d, 2);
  ImGui::EndChild();
  BeginFrame("##frame2", T(lang::TextId::kWindowSettingsScreenSize), T(lang::TextId::kWindowSettingsScreenSizeTip),
             colW, 104);
  int size = d.size;
  if (Radio(T(lang::TextId::kWindowSettingsSize320), T(lang::TextId::kWindowSettingsSize320Tip), size, 0))
    ChooseScreenSize(d, 0);
  if (Radio(T(lang::TextId::kWindowSettingsSize640), T(lang::TextId::kWindowSettingsSize640Tip), size, 1))
    ChooseScreenSize(d, 1);
  if (!d.scanLinesEnabled) ImGui::BeginDisabled();
  Check(T(lang::TextId::kWindowSettingsScanLines), T(lang::TextId::kWindowSettingsScanLinesTip), d.scanLines,
        d.scanLinesEnabled);
  if (!d.scanLinesEnabled) ImGui::EndDisabled();
  ImGui::EndChild();
  DrawPlayAidSwitches(extras);
  ImGui::EndGroup();
  ImGui::SameLine(0, pad);

  // Middle column: performance and sound, and the two switches that are not stored.
  ImGui::BeginGroup();
  BeginFrame("##frame4", T(lang::TextId::kWindowSettingsPerformance), T(lang::TextId::kWindowSettingsPerformanceTip),
             colW + 30, 104);
  Check(T(lang::TextId::kWindowSettingsNoEffectPictures), T(lang::TextId::kWindowSettingsNoEffectPicturesTip),
        d.noEffectPictures);
  Check(T(lang::TextId::kWindowSettingsNoRealtimeEffects), T(lang::TextId::kWindowSettingsNoRealtimeEffectsTip),
        d.noRealtimeEffects);
  Check(T(lang::TextId::kWindowSettingsFrameSkip), T(lang::TextId::kWindowSettingsFrameSkipTip), d.frameSkip);
  ImGui::EndChild();
  BeginFrame("##frame3", T(lang::TextId::kWindowSettingsSound), T(lang::TextId::kWindowSettingsSoundTip), colW + 30,
             80);
  Check(T(lang::TextId::kWindowSettingsNoMusic), T(lang::TextId::kWindowSettingsNoMusicTip), d.noMusic);
  Check(T(lang::TextId::kWindowSettingsNoSoundEffects), T(lang::TextId::kWindowSettingsNoSoundEffectsTip),
        d.noSoundEffects);
  ImGui::EndChild();
  Check(T(lang::TextId::kWindowSettingsReduceCpu), T(lang::TextId::kWindowSettingsReduceCpuTip), d.reduceCpu);
  Check(T(lang::TextId::kWindowSettingsVertical), T(lang::TextId::kWindowSettingsVerticalTip), d.verticalScreen);
  ImGui::EndGroup();
  ImGui::SameLine(0, pad);

  // Right column: the preview, START and the quit button.
  Click click = Click::None;
  ImGui::BeginGroup();
  const Preview& p = previews[LauncherPreview(d)];
  if (p.texture) {
    ImGui::Image(static_cast<ImTextureID>(p.texture), ImVec2(160, 120));
  } else {
    ImGui::Dummy(ImVec2(160, 120));
  }
  if (ImGui::Button(T(lang::TextId::kWindowSettingsStart), ImVec2(160, 44))) click = Click::Start;
  Place(T(lang::TextId::kWindowSettingsStartTip));
  if (const Click practice = DrawPracticeChoice(extras); practice != Click::None) click = practice;
  if (ImGui::Button(T(lang::TextId::kWindowSettingsQuit), ImVec2(160, 28))) click = Click::Quit;
  Place(T(lang::TextId::kWindowSettingsQuitTip));
  DrawLanguageChoice();
  if (g_comfort.comfort) {
    if (ImGui::Button(T(lang::TextId::kWindowComfortOpen), ImVec2(160, 0))) {
      g_comfort.shown = true;
      g_focus.request = 0;
    }
    Place(T(lang::TextId::kWindowComfortOpenTip));
  }
  ImGui::EndGroup();

  // The tooltips have a strip of their own under everything else, so they never
  // cover the option in focus or the buttons.
  ImGui::Separator();
  const char* tip = g_focus.hoverTip ? g_focus.hoverTip : g_focus.focusTip;
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(tip ? tip : "");
  ImGui::PopTextWrapPos();
  ImGui::End();
  return click;
}

}  // namespace

LauncherOutcome RunLauncherWindow(LauncherDialog& d, const std::string& dataDir, const std::string& settingsPath,
                                  std::string* error, ComfortPage comfortPage, LauncherPlayExtras* extras,
                                  Language* language) {
  g_language = language ? *language : Language::kJapanese;
  g_comfort = ComfortPageState{};
  g_comfort.comfort = comfortPage.comfort;
  if (g_comfort.comfort) ReadButtonUse(settingsPath);
  auto unavailable = [&](const std::string& why) {
    if (error) *error = why;
    return LauncherOutcome::Unavailable;
  };
  // For as long as the dialog is open (the game's window decides for itself).
  struct NoFramebufferAcceleration {
    NoFramebufferAcceleration() {
      const char* v = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
      had = v != nullptr;
      before = v ? v : "";
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    ~NoFramebufferAcceleration() {
      if (had)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, before.c_str());
      else
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    bool had = false;
    std::string before;
  } noAcceleration;
  // Tall enough for the right column (preview, START, practice, quit, the second
  // page and the language) with the tooltip strip under it.
  SDL_Window* window = SDL_CreateWindow(T(lang::TextId::kWindowSettingsTitle), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 720, 350, SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return unavailable(std::string("no window for the settings dialog: ") + SDL_GetError());
  // SDL's software renderer, into the window system's own pixels: a dialog of
  // buttons needs no graphics driver, and loading one (SDL would, to hand the
  // window its pixels) costs more memory than the whole game.
  SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer) {
    const std::string why = std::string("no renderer for the settings dialog: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    return unavailable(why);
  }

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the dialog's look is fixed; nothing to remember
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0;
  style.FrameRounding = 3;
  const std::string fontPath = DefaultWindowFontPath();
  bool fontOk = false;
  if (!fontPath.empty()) {
    // The Japanese ranges hold thousands of glyphs: rendered once each, not three
    // times across the pixel (ImGui's default), the font picture is a third as large.
    ImFontConfig config;
    config.OversampleH = 1;
    config.PixelSnapH = true;
    fontOk =
        io.Fonts->AddFontFromFileTTF(fontPath.c_str(), 14.0f, &config, io.Fonts->GetGlyphRangesJapanese()) != nullptr;
  }
  if (!fontOk) {
    io.Fonts->AddFontDefault();
    std::fprintf(stderr, "zelka-kalden: no Japanese font for the settings dialog (install fonts-vlgothic)\n");
  }
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  auto renderer = std::make_unique<ImGuiSdlRenderer>();
  if (!renderer->Init(sdlRenderer)) {
    const std::string why = std::string("no font texture for the settings dialog: ") + SDL_GetError();
    renderer.reset();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    return unavailable(why);
  }

  std::array<Preview, 3> previews{};
  for (int k = 0; k < 3; ++k)
    previews[k] =
        LoadPreview(*renderer, (fs::path(dataDir) / "pictures" / ("gazo" + std::to_string(k + 1) + ".png")).string());

  LauncherOutcome outcome = LauncherOutcome::Quit;
  bool done = false;
  // Focus starts on the first option.
  g_focus = Focus{};
  g_focus.request = 0;
  // The dialog draws only when something happened: after each batch of events a
  // few frames let the widgets settle, then it sleeps until the next event (a
  // slow tick keeps it alive). A key released in the same batch as it was pressed
  // is handed over a frame later, so a quick tap is never lost.
  std::vector<SDL_Event> deferred;
  int settleFrames = 3;
  while (!done) {
    std::vector<SDL_Event> batch;
    batch.swap(deferred);
    SDL_Event e;
    if (settleFrames <= 0 && batch.empty() && SDL_WaitEventTimeout(&e, 1000)) batch.push_back(e);
    while (SDL_PollEvent(&e)) batch.push_back(e);
    if (!batch.empty()) settleFrames = 3;
    std::set<SDL_Scancode> pressed;
    for (const SDL_Event& ev : batch) {
      if (ev.type == SDL_KEYUP && pressed.count(ev.key.keysym.scancode)) {
        deferred.push_back(ev);
        continue;
      }
      if (ev.type == SDL_KEYDOWN) pressed.insert(ev.key.keysym.scancode);
      // A key row waiting for its key takes the next press, whatever it is.
      if (g_comfort.capturing >= 0 && ev.type == SDL_KEYDOWN && !ev.key.repeat) {
        TakeCapturedKey(ev.key.keysym.sym);
        continue;
      }
      // Tab is the dialog's own (reading order); the rest goes to the widgets.
      const bool tab = (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) && ev.key.keysym.sym == SDLK_TAB;
      if (!tab) ImGui_ImplSDL2_ProcessEvent(&ev);
      if (ev.type == SDL_QUIT || (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE)) {
        done = true;
      } else if (ev.type == SDL_KEYDOWN) {
        const SDL_Keycode k = ev.key.keysym.sym;
        if (k == SDLK_TAB) {
          MoveFocus((ev.key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
        } else if (ev.key.repeat) {
          // held keys repeat only within the widgets
        } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
          // START is the default button: Enter starts from anywhere in the dialog.
          outcome = LauncherOutcome::Start;
          done = true;
        } else if (k == SDLK_ESCAPE) {
          done = true;
        } else if (k == SDLK_F9) {
          ShowReplayList(window);
        }
      } else if (ev.type == SDL_CONTROLLERBUTTONDOWN && ev.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
        outcome = LauncherOutcome::Start;
        done = true;
      }
    }
    if (!deferred.empty()) settleFrames = std::max(settleFrames, 2);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const Language shownIn = g_language;
    const Click click = DrawDialog(d, previews, extras);
    if (g_language != shownIn) SDL_SetWindowTitle(window, T(lang::TextId::kWindowSettingsTitle));
    --settleFrames;
    if (click == Click::Start) {
      outcome = LauncherOutcome::Start;
      done = true;
    } else if (click == Click::Practice) {
      outcome = LauncherOutcome::Practice;
      done = true;
    } else if (click == Click::Quit) {
      done = true;
    }
    ImGui::Render();
    SDL_SetRenderDrawColor(sdlRenderer, 26, 26, 31, 255);
    SDL_RenderClear(sdlRenderer);
    renderer->Draw(ImGui::GetDrawData());
    SDL_RenderPresent(sdlRenderer);
  }

  for (auto& p : previews)
    if (p.texture) SDL_DestroyTexture(p.texture);
  renderer.reset();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_DestroyRenderer(sdlRenderer);
  SDL_DestroyWindow(window);

  if (language) *language = g_language;
  // Both buttons save the dialog's bytes; only START goes on to the game.
  std::string why;
  if (!SaveLauncherDialog(settingsPath, d, &why) && error) *error = why;
  if (g_comfort.comfort && comfortPage.iniPath) {
    std::string iniWhy;
    if (!WriteComfortSettings(comfortPage.iniPath, *g_comfort.comfort, iniWhy) && error && !iniWhy.empty())
      *error += (error->empty() ? "" : "; ") + iniWhy;
  }
  g_comfort = ComfortPageState{};
  return outcome;
}

}  // namespace zk

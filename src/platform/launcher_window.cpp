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
#include "core/raster.h"
#include "imgui_sdl_renderer.h"
#include "io/png_io.h"
#include "io/system_font.h"
#include "key_map.h"
#include "message_box.h"
#include "replay/replay.h"
#include "ui/launcher/config.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

// Captions and tooltips of the dialog.
constexpr const char* kTitle = "コンフィグ";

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
      if (value == bit) use += use.empty() ? name : std::string("・") + name;
    g_comfort.buttonUse[static_cast<size_t>(b)] = use;
  }
}

std::string KeyRowCaption(KeyAction a) {
  switch (a) {
    case KeyAction::kUp: return "上";
    case KeyAction::kDown: return "下";
    case KeyAction::kLeft: return "左";
    case KeyAction::kRight: return "右";
    case KeyAction::kButton1:
    case KeyAction::kButton2:
    case KeyAction::kButton3:
    case KeyAction::kButton4: {
      const int b = static_cast<int>(a) - static_cast<int>(KeyAction::kButton1);
      const std::string& use = g_comfort.buttonUse[static_cast<size_t>(b)];
      return "ボタン" + std::to_string(b + 1) + (use.empty() ? "" : " " + use);
    }
    case KeyAction::kPause: return "ポーズ";
    case KeyAction::kBack: return "ポーズ・もどる";
    case KeyAction::kLeave: return "タイトルへ";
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
  const std::string name = "「" + KeyDisplayName(key) + "」";
  g_comfort.message =
      VirtualKeyFor(key) == 0 ? name + "はゲームでは使えません。" : name + "はほかの操作に使われています。";
}

Click DrawComfortPage() {
  ComfortSettings& c = *g_comfort.comfort;
  const float pad = ImGui::GetStyle().ItemSpacing.x;
  ImGui::BeginGroup();
  BeginFrame("##vol", "音量", "BGMと効果音の大きさです。100%が標準です。", 250, 80);
  ImGui::SetNextItemWidth(150);
  ImGui::SliderInt("BGM", &c.musicVolume, 0, 100, "%d %%", ImGuiSliderFlags_AlwaysClamp);
  Place("BGMの音量です。");
  ImGui::SetNextItemWidth(150);
  ImGui::SliderInt("SE", &c.effectsVolume, 0, 100, "%d %%", ImGuiSliderFlags_AlwaysClamp);
  Place("効果音の音量です。");
  ImGui::EndChild();
  BeginFrame("##calm", "画面のゆれと光", "画面のゆれや点滅が苦手な方はどうぞ。ゲームの内容は変わりません。", 250, 80);
  Check("画面をゆらさない", "ボムや爆発で画面がゆれなくなります。", c.calmShake);
  Check("画面全体を光らせない", "ステージ切り替えなどで画面全体が光るかわりに、暗転します。", c.calmFlashes);
  ImGui::EndChild();
  Click click = Click::None;
  if (ImGui::Button("<< 戻る", ImVec2(120, 28))) g_comfort.shown = false;
  Place("最初のページに戻ります。");
  ImGui::SameLine();
  if (ImGui::Button("S T A R T !", ImVec2(122, 28))) click = Click::Start;
  Place("設定を保存し、ゲームを起動します。");
  ImGui::EndGroup();
  ImGui::SameLine(0, pad);

  BeginFrame("##keys", "キー設定", "ボタンを押してから、使いたいキーを押してください。", 0, 222);
  ImGui::Columns(2, "##keycols", false);
  for (int i = 0; i < kKeyActionCount; ++i) {
    if (i == 6) ImGui::NextColumn();
    ImGui::PushID(i);
    const KeyAction a = kKeyActions[static_cast<size_t>(i)].action;
    const std::string caption = g_comfort.capturing == i ? std::string("キーを押す") : KeyDisplayName(c.keys.key(a));
    if (ImGui::Button(caption.c_str(), ImVec2(96, 0))) {
      g_comfort.capturing = g_comfort.capturing == i ? -1 : i;
      g_comfort.captureFocus = static_cast<int>(g_focus.ids.size());
      g_comfort.message.clear();
    }
    Place("押してから、使いたいキーを押してください。もう一度押すとやめます。");
    ImGui::SameLine();
    ImGui::TextUnformatted(KeyRowCaption(a).c_str());
    ImGui::PopID();
  }
  ImGui::Columns(1);
  if (ImGui::Button("初期設定に戻す")) {
    c.keys.Reset();
    g_comfort.capturing = -1;
    g_comfort.message.clear();
  }
  Place("すべてのキーを最初の設定に戻します。");
  ImGui::SameLine();
  if (ImGui::Button("終　了")) click = Click::Quit;
  Place("設定を保存し、終了します。");
  if (!g_comfort.message.empty()) ImGui::TextColored(ImVec4(1, 0.6f, 0.4f, 1), "%s", g_comfort.message.c_str());
  ImGui::EndChild();
  return click;
}

// The play-aid switches, under the game-screen size.
void DrawPlayAidSwitches(LauncherPlayExtras* extras) {
  if (!extras) return;
  Check("ボスの体力バーを表示する", "ボス戦の間、画面の上にボスの体力と攻撃の名前を表示します。", extras->bossLifeBar);
  Check("SLOW中に当たり判定を表示する", "SLOWボタンを押している間、自機の当たり判定を点で表示します。",
        extras->hitPoint);
}

// The practice choice beside START: a list of what has been reached and seen;
// choosing an entry starts it.
Click DrawPracticeChoice(LauncherPlayExtras* extras) {
  if (!extras) return Click::None;
  constexpr const char* kTip =
      "到達したステージと見たボスの攻撃を、ライフとパワーを満タンにして練習します。ハイスコアは変わりません。";
  Click click = Click::None;
  const bool any = !extras->practice.empty();
  if (!any) ImGui::BeginDisabled();
  ImGui::SetNextItemWidth(160);
  ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(260, 220));
  if (ImGui::BeginCombo("##practice", "練習...", ImGuiComboFlags_HeightLarge)) {
    for (const PracticeEntry& e : extras->practice) {
      if (ImGui::Selectable(e.label.c_str())) {
        extras->chosen = e.choice;
        click = Click::Practice;
      }
    }
    ImGui::EndCombo();
  }
  if (!any) ImGui::EndDisabled();
  Place(any ? kTip : "ステージに到達すると、そこから練習できるようになります。", any);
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
  BeginFrame("##frame1", "画面モード", "ゲーム時のディスプレイモードを選択します。", colW, 104);
  int mode = d.mode;
  if (Radio("フルスクリーン320×240（推奨）",
            "PCによっては対応していない場合があります。その場合は自動的に640×480になります。", mode, 0))
    ChooseDisplayMode(d, 0);
  if (Radio("フルスクリーン640×480",
            "PCが320×240に対応していない場合や、640×480のゲーム画面でプレイしたい場合選択してください。", mode, 1))
    ChooseDisplayMode(d, 1);
  if (Radio("ウィンドウモード", "画面モードを切り替えたくないときに選択してください。", mode, 2))
    ChooseDisplayMode(d, 2);
  ImGui::EndChild();
  BeginFrame("##frame2", "ゲーム画面サイズ", "ゲーム画面の大きさです。", colW, 104);
  int size = d.size;
  if (Radio("320×240（標準）",
            "標準のゲーム画面です。画面モードで640×480を選択している場合は、中心にゲーム画面が表示されます。", size, 0))
    ChooseScreenSize(d, 0);
  if (Radio("640×480", "拡大されたゲーム画面になります。また、エフェクト描画が細やかになります。", size, 1))
    ChooseScreenSize(d, 1);
  if (!d.scanLinesEnabled) ImGui::BeginDisabled();
  Check("走査線表示", "クラシカルな画面を再現します。CRTの方はどうぞ。", d.scanLines, d.scanLinesEnabled);
  if (!d.scanLinesEnabled) ImGui::EndDisabled();
  ImGui::EndChild();
  DrawPlayAidSwitches(extras);
  ImGui::EndGroup();
  ImGui::SameLine(0, pad);

  // Middle column: performance and sound, and the two switches that are not stored.
  ImGui::BeginGroup();
  BeginFrame("##frame4", "パフォーマンス", "チェックを入れると動作が軽くなるかもしれません。", colW + 30, 104);
  Check("エフェクト画像を表示しない", "ゲームに直接関係の無いグラフィックをあまり表示しないようにします。",
        d.noEffectPictures);
  Check("リアルタイムエフェクトを描画しない",
        "稲妻や大型の爆発など、リアルタイムに描画しているエフェクトをオフにします。", d.noRealtimeEffects);
  Check("フレームスキップをする",
        "どうしても、なにをやってもゲームが重いときは、仕方ないのでチェックを入れてみてください。", d.frameSkip);
  ImGui::EndChild();
  BeginFrame("##frame3", "音", "チェックを入れると静かになるかもしれません。", colW + 30, 80);
  Check("BGMを鳴らさない", "BGMが邪魔な時にどうぞ。少し軽くなるかも。", d.noMusic);
  Check("SEを鳴らさない", "効果音がいらない時にどうぞ。起動が早くなるかも。", d.noSoundEffects);
  ImGui::EndChild();
  Check("CPU使用率を下げる（仮）",
        "CPUにちょっとお休みをあげます。極端に動作が遅くなることがあるので、まずはウィンドウモードで試して、60fps前後で"
        "安定"
        "する事を確認して下さい。",
        d.reduceCpu);
  Check("縦画面モード（文字化けるので仮）", "モニタを縦置きして遊ぶモードです。アーケードゲーマー向け。",
        d.verticalScreen);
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
  if (ImGui::Button("S T A R T !", ImVec2(160, 44))) click = Click::Start;
  Place("設定を保存し、ゲームを起動します。");
  if (const Click practice = DrawPracticeChoice(extras); practice != Click::None) click = practice;
  if (ImGui::Button("終　了", ImVec2(160, 28))) click = Click::Quit;
  Place("設定を保存し、終了します。");
  if (g_comfort.comfort) {
    if (ImGui::Button("音量・キー設定 >>", ImVec2(160, 0))) {
      g_comfort.shown = true;
      g_focus.request = 0;
    }
    Place("音量、画面のゆれと光、キー設定のページです。");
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
                                  std::string* error, ComfortPage comfortPage, LauncherPlayExtras* extras) {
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
  SDL_Window* window =
      SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 300, SDL_WINDOW_ALLOW_HIGHDPI);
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
    const Click click = DrawDialog(d, previews, extras);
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

  // Both buttons save the dialog's bytes; only START goes on to the game.
  std::string why;
  if (!SaveLauncherDialog(settingsPath, d, &why) && error) *error = why;
  if (g_comfort.comfort && comfortPage.iniPath) {
    std::string iniWhy;
    if (!WriteComfortSettings(comfortPage.iniPath, *g_comfort.comfort, iniWhy) && error)
      *error += (error->empty() ? "" : "; ") + iniWhy;
  }
  g_comfort = ComfortPageState{};
  return outcome;
}

}  // namespace zk

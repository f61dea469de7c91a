// zk_stagegen: paints the stage pictures, the launcher previews, the window icon
// and the mouse cursor.
//
//   zk_stagegen OUTPUT_DIR LOGO_FONT [NAME...]
//
// OUTPUT_DIR receives stage<N>.png, gazo1-3.png, icon.png, cursor.png and
// cursor.txt (the cursor's hot spot as "x y"). LOGO_FONT is a TrueType font for the
// title logo. Naming pictures (e.g. "stage1 icon") makes only those. Every file is
// written to a temporary name first and renamed into place, so a failed run never
// leaves a half-written picture behind.
#include <png.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/files.h"
#include "io/png_io.h"
#include "stages.h"

namespace {

bool WriteAlphaPng(const std::string& path, const stagegen::AlphaPicture& pic, std::string* error) {
  return zk::WritePngPixels(path, pic.width, pic.height, pic.px.data(), error);
}

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  return zk::WriteFileAtomically(path, text, *error);
}

}  // namespace

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: zk_stagegen OUTPUT_DIR LOGO_FONT [NAME...]\n";
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  const std::string fontPath = argv[2];
  std::set<std::string> only(argv + 3, argv + argc);
  auto wanted = [&](const std::string& name) { return only.empty() || only.count(name) > 0; };
  static const std::set<std::string> kNames = {"stage0",   "stage1", "stage2", "stage3", "stage4", "stage99",
                                               "stage100", "gazo1",  "gazo2",  "gazo3",  "icon",   "cursor"};
  for (const std::string& name : only)
    if (!kNames.count(name)) {
      std::cerr << "zk_stagegen: unknown picture \"" << name << "\"\n";
      return 2;
    }

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::cerr << "zk_stagegen: cannot create " << outDir << ": " << ec.message() << "\n";
    return 1;
  }
  if (wanted("stage0") && !std::filesystem::is_regular_file(fontPath)) {
    std::cerr << "zk_stagegen: the logo font " << fontPath
              << " does not exist (install fonts-dejavu-core, see scripts/install-deps.sh)\n";
    return 1;
  }

  const auto start = std::chrono::steady_clock::now();
  using Maker = std::function<zk::Surface()>;
  const std::vector<std::pair<std::string, Maker>> stages = {
      {"stage0", [&] { return stagegen::MakeTitleScreen(fontPath); }},
      {"stage1", stagegen::MakeForestStage},
      {"stage2", stagegen::MakeSkyStage},
      {"stage3", stagegen::MakeFortressStage},
      {"stage4", stagegen::MakeEndingScreen},
      {"stage99", stagegen::MakeSelectScreen},
      {"stage100", stagegen::MakeTestStage},
  };
  // The long stages take most of the time; paint them side by side.
  std::map<std::string, std::future<zk::Surface>> jobs;
  for (const auto& [name, make] : stages)
    if (wanted(name) || (name == "stage1" && (wanted("gazo1") || wanted("gazo2") || wanted("gazo3"))))
      jobs[name] = std::async(std::launch::async, make);

  bool ok = true;
  std::string error;
  std::map<std::string, zk::Surface> done;
  for (auto& [name, job] : jobs) {
    done[name] = job.get();
    if (!wanted(name)) continue;
    if (!zk::WritePng((outDir / (name + ".png")).string(), done[name], &error)) {
      std::cerr << "zk_stagegen: " << error << "\n";
      ok = false;
    }
  }

  for (int i = 0; i < 3; ++i) {
    const std::string name = "gazo" + std::to_string(i + 1);
    if (!wanted(name)) continue;
    // The previews show a view of stage one a little way into the flight.
    const zk::Surface& stage = done["stage1"];
    zk::Surface frame(stagegen::kStageWidth, stagegen::kScreenHeight);
    zk::Blit(frame, 0, 0, frame.width(), frame.height(), stage, 0, 3300, zk::Rop::Copy);
    if (!zk::WritePng((outDir / (name + ".png")).string(), stagegen::MakeLauncherPreview(i, frame), &error)) {
      std::cerr << "zk_stagegen: " << error << "\n";
      ok = false;
    }
  }
  if (wanted("icon") && !WriteAlphaPng((outDir / "icon.png").string(), stagegen::MakeWindowIcon(), &error)) {
    std::cerr << "zk_stagegen: " << error << "\n";
    ok = false;
  }
  if (wanted("cursor")) {
    int hx = 0, hy = 0;
    const stagegen::AlphaPicture cursor = stagegen::MakeCursor(&hx, &hy);
    if (!WriteAlphaPng((outDir / "cursor.png").string(), cursor, &error) ||
        !WriteText((outDir / "cursor.txt").string(), std::to_string(hx) + " " + std::to_string(hy) + "\n", &error)) {
      std::cerr << "zk_stagegen: " << error << "\n";
      ok = false;
    }
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "zk_stagegen: pictures written to " << outDir.string() << " in " << secs << " s\n";
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "zk_stagegen: " << e.what() << "\n";
    return 1;
  }
}

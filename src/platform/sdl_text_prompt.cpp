/*
 * Asks for one line of text modally: it polls SDL events itself, redraws the saved game picture
 * with the prompt box on every pass, shows it through the window, and puts the picture back before
 * returning the answer.
 */
#include "sdl_text_prompt.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "core/raster.h"
#include "gfx/prompt_box.h"

namespace zk {

std::string SdlTextPrompt::Ask(Game& g, const std::string& prompt) {
  const char* driver = SDL_GetCurrentVideoDriver();
  // With no window, or with SDL's dummy video driver, it returns "" at once; the warning is
  // printed only on the first such call.
  if (!window_ || !window_->window() || (driver && std::strcmp(driver, "dummy") == 0)) {
    // Nobody can type here: answer with nothing rather than wait for ever.
    if (!warned_)
      std::fprintf(stderr, "zelka-kalden: \"%s\" cannot be asked without a window; answering with nothing\n",
                   prompt.c_str());
    warned_ = true;
    return "";
  }
  // Each pass draws the box over this copy rather than over the last box.
  const Surface saved = g.Screen;
  std::string answer;
  bool done = false;
  SDL_StartTextInput();
  while (!done) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Closing the window answers with nothing and leaves the quit for the caller.
      if (e.type == SDL_QUIT) {
        g.QuitRequested = true;
        answer.clear();
        done = true;
      } else if (e.type == SDL_TEXTINPUT) {
        // Only printable ASCII is kept, up to 32 characters; anything typed past that is dropped.
        for (const char* c = e.text.text; *c; ++c)
          if (*c >= 0x20 && *c < 0x7F && answer.size() < 32) answer.push_back(*c);
      } else if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
          done = true;
        } else if (k == SDLK_ESCAPE) {
          answer.clear();
          done = true;
        } else if (k == SDLK_BACKSPACE && !answer.empty()) {
          answer.pop_back();
        }
      }
    }
    g.Screen = saved;
    try {
      DrawPromptBox(g, prompt, answer);
    } catch (const std::exception&) {
      // The caption still shows the question.
    }
    // In double size the large picture is remade here, so the box drawn into the small one shows
    // in it.
    if (g.DoubleSize) Stretch2x(g.Screen, g.Screen2x);
    window_->SetCaption(prompt + ": " + answer + "_");
    window_->Show(g);
    // Paces the loop at about 60 passes a second.
    SDL_Delay(16);
  }
  SDL_StopTextInput();
  g.Screen = saved;
  return answer;
}

}  // namespace zk

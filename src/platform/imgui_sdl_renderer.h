// Draws the settings dialog's Dear ImGui frames with an SDL renderer. The dialog
// used OpenGL, and on a machine without a graphics driver that meant loading a
// software OpenGL of some 60 MB for a window of buttons; SDL's own software
// renderer draws the same triangles in a few hundred kilobytes.
#pragma once

#include <SDL.h>

struct ImDrawData;

namespace zk {

class ImGuiSdlRenderer {
 public:
  // Makes the font atlas's texture. False (with SDL's reason in SDL_GetError) when
  // the renderer cannot hold it.
  bool Init(SDL_Renderer* renderer);
  ~ImGuiSdlRenderer();
  // Draws the frame's lists over what the renderer already holds.
  void Draw(ImDrawData* data);
  // A static picture for ImGui::Image (the texture is the renderer's; destroy it
  // with SDL_DestroyTexture); null when it cannot be made. `rgba` is w x h bytes R, G, B, A.
  SDL_Texture* MakeTexture(const void* rgba, int w, int h);

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* font_ = nullptr;
};

}  // namespace zk

/*
 * Creates and tears down a hidden SDL window with its GL context; Open either leaves both in place
 * with the context current, or undoes its steps and reports why.
 */
#include "app/offscreen_gl.h"

#include <SDL.h>
#include <SDL_opengl.h>

namespace app {

bool OffscreenGl::Open(int width, int height, std::string& why) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no display (") + SDL_GetError() + ")";
    return false;
  }
  // These attributes only affect windows and contexts created afterwards.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* w = SDL_CreateWindow("zorn", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext gl = w ? SDL_GL_CreateContext(w) : nullptr;
  if (!gl) {
    // The error text is read before the cleanup calls, which could replace it.
    why = std::string("no OpenGL 3.3 context (") + SDL_GetError() + ")";
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GL_MakeCurrent(w, gl);
  window_ = w;
  context_ = gl;
  width_ = width;
  height_ = height;
  return true;
}

void OffscreenGl::Finish() {
  if (context_) glFinish();
}

// Goes in reverse order of Open, and a null window_ makes repeated calls do nothing.
void OffscreenGl::Close() {
  if (!window_) return;
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  window_ = context_ = nullptr;
}

}  // namespace app

// The windowed game: an SDL2 window with OpenGL 3.3, the frame loop on real
// time (fixed steps when taking a screenshot), the sound output, and each
// frame the 3D view, then the phone screen's canvases and immediate-mode GUI
// drawn over it, the mouse as a touch. F3 (or --debug-view) shows the debug
// view (a top-down sketch and the log).
#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/bot_hands.h"
#include "app/canvas_view.h"
#include "app/frame_pacer.h"
#include "app/minimap_view.h"
#include "app/run_trace.h"
#include "app/run_recorder.h"
#include "app/runner.h"
#include "app/scene_renderer.h"
#include "app/sound_output.h"
#include "app/screenshot.h"
#include "app/sdl_input.h"
#include "app/virtual_pad.h"
#include "app/window_view.h"
#include "bot/player_bot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/gui/gui_pass.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/services/files.h"

namespace app {

namespace {
// A variable that is set but empty counts as no display. Being asked before SDL starts, this lets
// a machine without a screen leave RunWindowed with no warning logged.
bool HaveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// What the game asked of the cursor and the screen saver, applied when it changes.
struct AppliedCursor {
  bool locked = false, visible = true, awake = false;
  // Makes the first call apply all three settings, whatever state SDL started in.
  bool first = true;
};

void ApplyCursorAndSleep(AppliedCursor& a) {
  // Any lock mode other than None becomes SDL's relative mouse mode.
  const bool locked = engine::Cursor::lockState() != engine::CursorLockMode::None;
  const bool visible = engine::Cursor::visible();
  const bool awake = engine::Application::sleepTimeout() == engine::Application::kNeverSleep;
  if (a.first || locked != a.locked) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
  if (a.first || visible != a.visible) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  if (a.first || awake != a.awake) {
    if (awake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
  a = {locked, visible, awake, false};
}

}  // namespace

int RunWindowed(const RunOptions& o) {
  if (!HaveDisplay()) return kNoWindow;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
    engine::Log::Warning(std::string("Cannot open a window (") + SDL_GetError() + "): running headless");
    return kNoWindowSaid;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("zorn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.screenWidth, o.screenHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!gl) {
    engine::Log::Warning(std::string("Cannot open an OpenGL 3.3 window (") + SDL_GetError() + "): running headless");
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return kNoWindowSaid;
  }
  SDL_GL_MakeCurrent(window, gl);
  SDL_GL_SetSwapInterval(1);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window, gl);
  ImGui_ImplOpenGL3_Init("#version 330");

  int rc = kExitOk;
  rc = GuardedRun(o, [&] {
    std::optional<Script> script = Script{};
    if (!o.script.empty()) {
      std::string why;
      script = LoadScriptFile(o.script, why);
      if (!script) engine::Log::Error("Script error: " + why);
    }
    engine::Application::SetWindowed(true);
    RunRecorder recorder;
    if (!script || !ConfigureProcess(o) || !LoadInputBindings() || !OpenRecording(o, recorder)) {
      rc = kExitBadInput;
    } else {
      engine::World world;
      // A script's pad lines move a virtual pad, which SDL reports like a real one; a recorded
      // run feeds them to the input kit at once, since the pad's events would be recorded again.
      VirtualPad pad;
      if (script->UsesPad() && !recorder.open()) {
        std::string why;
        if (pad.Attach(why)) engine::Log::Info("A virtual game pad plays the script's pad lines");
        else engine::Log::Warning("No virtual game pad (" + why + "): the script's pad lines feed the input kit");
      }
      ScriptPlayer player(world, std::move(*script));
      if (recorder.open()) player.SetRecorder(&recorder);
      if (pad.attached()) player.SetPadSink([&pad](const std::string& control, float value) { pad.Set(control, value); });
      bot::PlayerBot playerBot;
      BotHands hands(player);
      world.AddFrameHook([&] {
        player.Dispatch(world.time().unscaledTime);
        if (o.bot) playerBot.Think(world, hands);
      });
      world.SetProfileThreshold(o.profileMs);
      if (!LoadStartScene(world, o)) {
        rc = kExitBadInput;
      } else {
        WindowView view;
        CanvasView screen;
        screen.Init();
        // A script's taps are the pointer's presses, where the window has its widgets.
        player.SetTouchSink([&screen](engine::Vector2 at, bool down) {
          const engine::Vector2 w{at.x, static_cast<float>(engine::Application::screenHeight()) - at.y};
          if (down) screen.PointerDown(w);
          else screen.PointerUp(w);
        });
        world.SetGuiPass([&] { engine::GuiPass::Begin(screen.TakeGuiPointer()); }, [] { engine::GuiPass::End(); });
        SceneRenderer renderer;
        std::string why;
        if (!renderer.Init(why)) {
          engine::Log::Warning("No 3D view: " + why + "; showing the debug view");
          engine::Application::SetDebugView(true);
        }
        SoundOutput sound;
        sound.Open();
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        long frames = 0;
        int appliedVsync = 1;
        SDL_DisplayMode mode{};
        FramePacer pacer(SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0);
        AppliedCursor cursor;
        bool running = true;
        while (running) {
          SDL_Event ev;
          recorder.Listen(true);
          while (SDL_PollEvent(&ev)) {
            ImGui_ImplSDL2_ProcessEvent(&ev);
            if (ev.type == SDL_QUIT) running = false;
            // A press, drag or release on the screen's widgets is a touch there, not game input
            // (while the cursor is locked for mouse look the screen leaves the pointer to the game).
            bool touched = false;
            if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.button == SDL_BUTTON_LEFT)
              touched = screen.PointerDown({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)});
            else if (ev.type == SDL_MOUSEBUTTONUP && ev.button.button == SDL_BUTTON_LEFT)
              touched = screen.PointerUp({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)});
            else if (ev.type == SDL_MOUSEMOTION)
              touched = screen.PointerMove({static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)});
            if (touched) continue;
            // Keys and pointer go to the game unless the screen's widgets are using them.
            const ImGuiIO& io = ImGui::GetIO();
            const bool keyEvent = ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP;
            const bool mouseEvent = ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP ||
                                    ev.type == SDL_MOUSEMOTION || ev.type == SDL_MOUSEWHEEL;
            // The debug view's windows type no function keys: those always reach the game, so
            // F3 shuts the view even after a click in one of its windows took the keyboard.
            const bool functionKey = keyEvent && ev.key.keysym.scancode >= SDL_SCANCODE_F1 &&
                                     ev.key.keysym.scancode <= SDL_SCANCODE_F12;
            if (!(keyEvent && io.WantCaptureKeyboard && !functionKey) && !(mouseEvent && io.WantCaptureMouse))
              FeedSdlEvent(ev);
          }
          recorder.Listen(false);
          // The game's frame-rate settings: vertical sync (held to the display's
          // rate where the swap does not wait), else a frame-rate cap.
          const int vsync = world.time().vSyncCount > 0 ? 1 : 0;
          if (vsync != appliedVsync) {
            SDL_GL_SetSwapInterval(vsync);
            appliedVsync = vsync;
          }
          const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
          const double wait = pacer.Wait(spent, vsync != 0, world.time().targetFrameRate);
          if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
          const Uint64 now = SDL_GetPerformanceCounter();
          float dt = static_cast<float>(std::min(0.25, static_cast<double>(now - last) / freq));
          last = now;
          // A screenshot shows the same moment on a fast machine and a slow one, and a
          // recorded run steps as its replay will.
          if (!o.screenshot.empty() || recorder.open()) dt = static_cast<float>(1.0 / o.fps);

          if (screen.fonts().LoadRequested()) {
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
          }
          int winW = 0, winH = 0;
          SDL_GetWindowSize(window, &winW, &winH);
          engine::Application::SetScreenSize(winW, winH);
          ImGui_ImplOpenGL3_NewFrame();
          ImGui_ImplSDL2_NewFrame();
          ImGui::NewFrame();
          world.Frame(dt);
          FollowDebugKey();
          ApplyCursorAndSleep(cursor);
          screen.SetPointerLocked(cursor.locked);
          sound.Sync(world);
          // The 2D overlay is built now and drawn after the 3D pass.
          DrawMinimap(world);
          screen.Draw(world, {static_cast<float>(engine::Application::screenWidth()),
                              static_cast<float>(engine::Application::screenHeight())});
          if (engine::Application::debugView()) view.Draw(world);
          ImGui::Render();
          int w = 0, h = 0;
          SDL_GL_GetDrawableSize(window, &w, &h);
          renderer.Render(world, w, h);
          glViewport(0, 0, w, h);
          ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
          if (!o.screenshot.empty() && world.time().unscaledTime >= o.screenshotAt) {
            if (renderer.stats().glErrors > 0)
              engine::Log::Error("The 3D view raised " + std::to_string(renderer.stats().glErrors) + " OpenGL errors");
            if (!WriteScreenshot(o.screenshot, w, h)) rc = kExitBadInput;
            running = false;
          }
          SDL_GL_SwapWindow(window);

          ++frames;
          if (player.quitRequested() || engine::Application::quitRequested() || RunShouldStop()) running = false;
          if (o.frames && frames >= *o.frames) running = false;
          if (o.seconds && world.time().unscaledTime >= *o.seconds) running = false;
        }
        LogRunEnd(world);
        if (o.bot) PrintBotReport(o, playerBot);
        if (rc == kExitOk && world.faultCount() > 0) rc = kExitFault;
        renderer.Shutdown();
        sound.Close();
      }
    }
    return rc;
  });
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return rc;
}

}  // namespace app

// The yardstick for the window's figures: an SDL2 window with the game's OpenGL ES 3.0 context
// that only clears the screen. Usage: sidecut_bare_window FRAMES FRAME_TIMES_FILE
// It shows FRAMES frames as fast as it can (as a script drives the game's window) and writes
// each frame's wall time in milliseconds, one line a frame, as `sidecut --frame-times` does.

#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: sidecut_bare_window FRAMES FRAME_TIMES_FILE\n";
    return EXIT_FAILURE;
  }
  const long frames = std::strtol(argv[1], nullptr, 10);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "sidecut_bare_window: " << SDL_GetError() << '\n';
    return EXIT_FAILURE;
  }
  // The same context as the game's window asks for.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                        960, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::cerr << "sidecut_bare_window: " << SDL_GetError() << '\n';
    return EXIT_FAILURE;
  }
  SDL_GL_SetSwapInterval(0);

  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(frames > 0 ? frames : 0));
  auto last = std::chrono::steady_clock::now();
  for (long i = 0; i < frames; ++i) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      // Drained only, as a window must be; nothing here answers them.
    }
    glClearColor(0.72F, 0.86F, 0.88F, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    const auto now = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  std::ofstream out(argv[2]);
  for (const double ms : times) {
    out << ms << '\n';
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return EXIT_SUCCESS;
}

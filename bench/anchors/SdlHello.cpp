// The start-up anchor of map_bench: an SDL "hello" window, the least a program of this
// kind does before its first frame. It starts SDL's video (the dummy driver with
// --headless, as the app's headless host does, else the system's), makes a 1280 x 720
// picture with the software renderer (a window with --window), opens DejaVu Sans through
// SDL_ttf and draws "Hello, world" on a clear background for --frames N frames (3 by
// default), then quits. It links SDL2 and SDL2_ttf only.
//
//   ./build/bench/sdl_hello --headless --frames 3
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  bool headless = false;
  int frames = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
  }
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "sdl_hello: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (headless) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  } else {
    window = SDL_CreateWindow("hello", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  }
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 48);
  if (!renderer || !font) {
    std::fprintf(stderr, "sdl_hello: %s\n", SDL_GetError());
    return 1;
  }
  for (int f = 0; f < frames; ++f) {
    SDL_SetRenderDrawColor(renderer, 209, 245, 255, 255);
    SDL_RenderClear(renderer);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Hello, world", SDL_Color{0, 0, 0, 255});
    SDL_Texture* texture = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    if (texture) {
      const SDL_Rect at{100, 100, text->w, text->h};
      SDL_RenderCopy(renderer, texture, nullptr, &at);
      SDL_DestroyTexture(texture);
    }
    if (text) SDL_FreeSurface(text);
    SDL_RenderPresent(renderer);
  }
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

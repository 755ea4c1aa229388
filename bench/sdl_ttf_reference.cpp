// Opens an SDL window, renders one line of text with SDL2_ttf, shows it, ends.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
  // fontconfig has to be initialised before the pattern work below. FcFontMatch expects a pattern
  // that has been through both FcConfigSubstitute and FcDefaultSubstitute, in that order.
  FcInit();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("monospace"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  // The string returned in file belongs to match, so match must stay alive until the font has been
  // opened.
  if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return 1;
  TTF_Font* font = TTF_OpenFont(reinterpret_cast<const char*>(file), 15);
  SDL_Window* window = SDL_CreateWindow("reference", 0, 0, 640, 480, SDL_WINDOW_SHOWN);
  if (!font || !window) return 1;
  // This surface belongs to the window and goes with it, so unlike line it is not freed below.
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  SDL_Surface* line = TTF_RenderText_Shaded(font, "Tarquell Engine", {255, 255, 255, 255}, {0, 0, 0, 255});
  if (!screen || !line) return 1;
  SDL_BlitSurface(line, nullptr, screen, nullptr);
  SDL_UpdateWindowSurface(window);
  SDL_FreeSurface(line);
  // The font is closed while SDL_ttf is still running, because TTF_Quit ends the library it
  // depends on.
  TTF_CloseFont(font);
  SDL_DestroyWindow(window);
  FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  TTF_Quit();
  SDL_Quit();
  return 0;
}

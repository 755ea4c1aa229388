// The launcher's description of the chosen backend: the "instance handle" it
// hands to ExeMain. Plain data, so the launcher needs nothing else of the engine.
#pragma once

struct LaunchOptions {
  int headless = 0;
  const char* keyScript = nullptr;       // headless: the key script's text
  const char* keyScriptPath = nullptr;   // headless: or the file that holds it, read by the engine
  const char* transcriptPath = nullptr;  // every printed line, or null
  const char* screenshotPath = nullptr;  // the framebuffer at exit, or null
  const char* statsPath = nullptr;       // headless: keys played and memory, written at exit, or null
  const char* baseDirectory = nullptr;   // where relative "shot" paths of the key script point
  char* keyScriptError = nullptr;        // filled when the key script is refused before start
  int keyScriptErrorSize = 0;
  int checkState = 0;                    // headless: the application checks its state when the keys are played
  int gameDirectoryNamed = 0;            // the launcher changed to a game directory it was given (--chdir)
  int screenWidth = 1024;                // headless screen size
  int screenHeight = 768;
};

// Key strings of the keyboard queue from the window's key presses and typed text:
// characters in CP437, NUL and the scan-code character for the extended keys.
// Needs SDL's key codes only, not the SDL library.
#pragma once
#include <SDL2/SDL_keycode.h>
#include <cstdint>
#include <string>

// The key string of a key press that typed text does not bring: Enter, Esc, Backspace,
// Tab, the cursor block, Ins, Del, F1-F10 and the keypad with NumLock off. "" for
// every other key and for Ctrl and left-Alt combinations.
std::string WindowKeyString(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod);

// The CP437 bytes of typed UTF-8 text; characters the code page lacks are dropped.
std::string TypedTextToCp437(const char* utf8);

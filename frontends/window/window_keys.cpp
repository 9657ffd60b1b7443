// Key presses and typed text of the window turned into the key strings that PollKey
// returns.
#include "frontends/window/window_keys.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace {

std::string Extended(char scan) { return std::string(1, '\0') + scan; }

const std::string kKeyDel = Extended('S');

// The keypad with NumLock off; with NumLock on its digits arrive as text.
std::string KeypadKey(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_KP_8: return kKeyUp;
    case SDL_SCANCODE_KP_2: return kKeyDown;
    case SDL_SCANCODE_KP_4: return kKeyLeft;
    case SDL_SCANCODE_KP_6: return kKeyRight;
    case SDL_SCANCODE_KP_7: return kKeyHome;
    case SDL_SCANCODE_KP_1: return kKeyEnd;
    case SDL_SCANCODE_KP_9: return kKeyPgUp;
    case SDL_SCANCODE_KP_3: return kKeyPgDn;
    case SDL_SCANCODE_KP_0: return kKeyIns;
    case SDL_SCANCODE_KP_PERIOD: return kKeyDel;
    default: return "";
    }
}

// The cursor block, Ins, Del and F1 (NUL ";") to F10 (NUL "D").
std::string ExtendedKey(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_UP: return kKeyUp;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_HOME: return kKeyHome;
    case SDLK_END: return kKeyEnd;
    case SDLK_PAGEUP: return kKeyPgUp;
    case SDLK_PAGEDOWN: return kKeyPgDn;
    case SDLK_INSERT: return kKeyIns;
    case SDLK_DELETE: return kKeyDel;
    default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return Extended(char(';' + (sym - SDLK_F1)));
    return "";
}

// One Unicode character from UTF-8; advances p. Malformed bytes give U+FFFD.
uint32_t NextCodePoint(const unsigned char*& p) {
    uint32_t c = *p++;
    if (c < 0x80) return c;
    int more = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (more < 0) return 0xFFFD;
    c &= 0x3F >> more;   // the payload bits of the lead byte
    for (; more > 0; more--) {
        if ((*p & 0xC0) != 0x80) return 0xFFFD;
        c = c << 6 | (*p++ & 0x3F);
    }
    return c;
}

}  // namespace

std::string WindowKeyString(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod) {
    if (mod & (KMOD_CTRL | KMOD_LALT)) return "";
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_PERIOD)
        return (mod & KMOD_NUM) ? "" : KeypadKey(scancode);
    switch (sym) {
    case SDLK_RETURN: case SDLK_RETURN2: case SDLK_KP_ENTER: return kKeyEnter;
    case SDLK_ESCAPE: return kKeyEsc;
    case SDLK_BACKSPACE: return kKeyBackspace;
    case SDLK_TAB: return "\t";
    default: return ExtendedKey(sym);
    }
}

// Printable ASCII stands for itself; other characters take the CP437 byte whose glyph
// they are. The glyphs of the control codes are left out, since those bytes are keys.
std::string TypedTextToCp437(const char* utf8) {
    std::string bytes;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        uint32_t c = NextCodePoint(p);
        if (c >= 32 && c < 127) {
            bytes += char(c);
            continue;
        }
        for (int b = 128; b < 256; b++) {
            if (kCp437Unicode[b] == c) {
                bytes += char(b);
                break;
            }
        }
    }
    return bytes;
}

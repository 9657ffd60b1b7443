// Events of the window: key presses and typed text into the keyboard queue, Alt+Enter,
// window changes, and the close button.
#include "frontends/window/window.h"
#include "frontends/window/window_keys.h"
#include "platform/services.h"

namespace {

// Keys the queue holds at most, like the PC's type-ahead buffer: a key held down
// through a long command does not pile up more moves than that.
constexpr int kTypeAhead = 15;

// The text that follows a key press belongs to a Ctrl or Alt combination.
bool dropText = false;

void Deliver(const std::string& key) {
    if (KeysWaiting() < kTypeAhead) PushKey(key);
}

}  // namespace

bool HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        RequestClose();
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) WindowResized();
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SHOWN ||
                 event.window.event == SDL_WINDOWEVENT_RESTORED)
            RedrawWindow();
        return false;
    case SDL_KEYDOWN: {
        const SDL_Keysym& k = event.key.keysym;
        dropText = (k.mod & (KMOD_CTRL | KMOD_LALT)) != 0;
        if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT)) {
            if (!event.key.repeat) ToggleFullScreen();
            dropText = true;
            return false;
        }
        std::string key = WindowKeyString(k.scancode, k.sym, k.mod);
        if (key.empty()) return false;
        Deliver(key);
        return true;
    }
    case SDL_TEXTINPUT: {
        if (dropText) {
            dropText = false;
            return false;
        }
        std::string bytes = TypedTextToCp437(event.text.text);
        for (char c : bytes) Deliver(std::string(1, c));
        return !bytes.empty();
    }
    default:
        return false;
    }
}

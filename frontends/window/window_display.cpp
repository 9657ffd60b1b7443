// The window of pixmonger: the emulated display scaled into the largest 4:3 area of
// the window with nearest-neighbour pixels and black bars, drawn on the window surface,
// and frames that write and send only the window pixels whose picture pixels changed.
#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "frontends/window/window.h"
#include "frontends/window/window_frame.h"
#include "platform/machine.h"

namespace {

constexpr int kMaxWidth = 640, kMaxHeight = 400;   // the largest picture (text mode)
constexpr int kMaxRects = 32;                      // more changed areas: send one box
constexpr int kBlinkHalfMs = 267;                  // blinking text: on, then off as long

struct Display {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;    // the window surface; null after a resize
    SDL_Surface* staging = nullptr;    // 32-bit drawing surface when the window's is not
    uint32_t colours[16] = {};         // the palette in the drawing surface's format
    uint8_t picture[kMaxWidth * kMaxHeight];   // what the display shows now
    uint8_t shown[kMaxWidth * kMaxHeight];     // what the window shows
    int width = 0, height = 0;         // size of the shown picture
    SDL_Rect area{};                   // where the picture lies in the window
    std::vector<int> columnOf, lineOf;           // window pixel -> picture pixel
    std::vector<int> firstColumn, firstLine;     // picture pixel -> first window pixel
    bool redraw = true;                // the next frame sends the whole window
    bool blinkPhase = false;           // blinking characters hidden
    double periodMs = 1000.0 / 60;
};
Display d;

SDL_Surface* DrawingSurface() { return d.staging ? d.staging : d.surface; }

bool IsTextMode(int mode) { return mode <= 3 || mode == 7; }

// The palette in the pixel format of the surface we draw on.
void MapPalette() {
    const SDL_PixelFormat* format = DrawingSurface()->format;
    for (int i = 0; i < 16; i++)
        d.colours[i] = SDL_MapRGB(format, kEgaPalette[i] >> 16 & 255,
                                  kEgaPalette[i] >> 8 & 255, kEgaPalette[i] & 255);
}

// The window surface, fetched again after the window changed size.
bool AcquireSurface() {
    if (d.surface) return true;
    d.surface = SDL_GetWindowSurface(d.window);
    if (!d.surface) return false;
    SDL_FreeSurface(d.staging);
    d.staging = nullptr;
    if (d.surface->format->BytesPerPixel != 4) {
        d.staging = SDL_CreateRGBSurfaceWithFormat(0, d.surface->w, d.surface->h, 32,
                                                   SDL_PIXELFORMAT_RGB888);
        if (!d.staging) return false;
    }
    MapPalette();
    d.redraw = true;
    return true;
}

// The largest 4:3 area of the window and the pixel maps into it.
void LayOut() {
    const SDL_Surface* s = DrawingSurface();
    FrameRect a = FitPictureArea(s->w, s->h);
    d.area = SDL_Rect{a.x, a.y, a.w, a.h};
    MapPixelSpan(a.w, d.width, d.columnOf, d.firstColumn);
    MapPixelSpan(a.h, d.height, d.lineOf, d.firstLine);
}

// Scales the picture rectangle [x0, x1) x [y0, y1) into the drawing surface and
// returns the window rectangle it covers.
SDL_Rect DrawPart(int x0, int y0, int x1, int y1) {
    SDL_Surface* s = DrawingSurface();
    int wx0 = d.firstColumn[x0], wx1 = d.firstColumn[x1];
    int wy0 = d.firstLine[y0], wy1 = d.firstLine[y1];
    uint8_t* origin = static_cast<uint8_t*>(s->pixels) + d.area.y * s->pitch + d.area.x * 4;
    for (int wy = wy0; wy < wy1; wy++) {
        uint32_t* row = reinterpret_cast<uint32_t*>(origin + wy * s->pitch);
        if (wy > wy0 && d.lineOf[wy] == d.lineOf[wy - 1]) {
            std::memcpy(row + wx0, reinterpret_cast<uint8_t*>(row) - s->pitch + wx0 * 4,
                        size_t(wx1 - wx0) * 4);
            continue;
        }
        const uint8_t* line = d.picture + d.lineOf[wy] * d.width;
        for (int wx = wx0; wx < wx1; wx++) row[wx] = d.colours[line[d.columnOf[wx]] & 15];
    }
    return SDL_Rect{d.area.x + wx0, d.area.y + wy0, wx1 - wx0, wy1 - wy0};
}

// The same for a rectangle of a picture the window already shows: writes only the
// window pixels whose picture pixel changed and returns the window rectangle around
// them (empty when none did). The window's memory is shared with the display server,
// so every line of it written costs a transfer between processors: a flashing
// outline or a turning wire frame must not rewrite the whole tiles it crosses. Each
// picture line is compared once, and each changed pixel written into every window
// line that shows it.
SDL_Rect DrawChangedPart(int x0, int y0, int x1, int y1) {
    SDL_Surface* s = DrawingSurface();
    int left = d.firstColumn[x1], right = d.firstColumn[x0] - 1;
    int top = d.firstLine[y1], bottom = d.firstLine[y0] - 1;
    uint8_t* origin = static_cast<uint8_t*>(s->pixels) + d.area.y * s->pitch + d.area.x * 4;
    for (int y = y0; y < y1; y++) {
        int wy0 = d.firstLine[y], wy1 = d.firstLine[y + 1];
        const uint8_t* line = d.picture + y * d.width;
        const uint8_t* was = d.shown + y * d.width;
        if (wy0 == wy1 || std::memcmp(line + x0, was + x0, size_t(x1 - x0)) == 0) continue;
        uint8_t* first = origin + wy0 * s->pitch;
        for (int x = x0; x < x1; x++) {
            if (line[x] == was[x]) continue;
            int wx0 = d.firstColumn[x], wx1 = d.firstColumn[x + 1];
            uint32_t colour = d.colours[line[x] & 15];
            for (int wy = wy0; wy < wy1; wy++) {
                uint32_t* row = reinterpret_cast<uint32_t*>(first + (wy - wy0) * s->pitch);
                for (int wx = wx0; wx < wx1; wx++) row[wx] = colour;
            }
            if (wx1 > wx0) left = std::min(left, wx0), right = std::max(right, wx1 - 1);
        }
        top = std::min(top, wy0), bottom = wy1 - 1;
    }
    if (right < left) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{d.area.x + left, d.area.y + top, right - left + 1, bottom - top + 1};
}

// Copies drawn rectangles from the staging surface to the window surface.
void CopyToWindow(SDL_Rect* rects, int n) {
    if (!d.staging) return;
    for (int i = 0; i < n; i++) {
        SDL_Rect r = rects[i];
        SDL_BlitSurface(d.staging, &r, d.surface, &r);
    }
}

void DrawWhole() {
    SDL_Surface* s = DrawingSurface();
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    DrawPart(0, 0, d.width, d.height);
    SDL_Rect all{0, 0, s->w, s->h};
    CopyToWindow(&all, 1);
    d.redraw = false;
    if (SDL_UpdateWindowSurface(d.window) != 0) WindowResized();
}

// Whether the machine changed anything the display shows.
bool ChangesShow(const MachineChanges& c, const Machine& m) {
    if (c.display) return true;
    if (c.x1 > c.x2 || IsTextMode(m.videoMode) || m.blanked) return false;
    int w = m.videoMode == kModeGraphicsWindow ? 320 : 640;
    int h = m.videoMode == kModeGraphicsWindow ? 200 : 350;
    return c.x2 >= m.displayStartX && c.x1 < m.displayStartX + w &&
           c.y2 >= m.displayStartY && c.y1 < m.displayStartY + h;
}

// SDL falls back to drivers that draw into memory when no display answers; those
// count only when the user asked for them by name.
bool ShowsPictures() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)
        return true;
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted && std::strstr(wanted, driver);
}

// Wayland can only be reached through XDG_RUNTIME_DIR (or a WAYLAND_DISPLAY that is a
// full path); without them its library prints its complaint to the user's terminal,
// so the other video drivers are tried alone. A driver the user chose stands.
void LeaveOutUnreachableWayland() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && wayland[0] == '/') return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return;
    std::string others;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
        std::string name = SDL_GetVideoDriver(i);
        if (name != "wayland") others += (others.empty() ? "" : ",") + name;
    }
    if (!others.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}

// The window with its surface, through the plain software path when the video driver
// has one, else through the texture SDL puts behind the surface.
bool CreateWindow(bool softwareOnly) {
    // SDL_Quit of a failed try forgets the hints: they are set for every try.
    LeaveOutUnreachableWayland();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, softwareOnly ? "0" : "1");
    PassOverLateWakeupErrors();   // before SDL, which puts back what it found at its end
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    if (ShowsPictures()) {
        int w = 960, h = 720;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            while (w > 320 && (w > usable.w || h > usable.h)) w -= 160, h -= 120;
        }
        d.window = SDL_CreateWindow("Pixmonger", SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
        if (d.window && AcquireSurface()) return true;
    }
    if (d.window) SDL_DestroyWindow(d.window);
    d.window = nullptr;
    d.surface = nullptr;
    SDL_Quit();
    return false;
}

}  // namespace

bool OpenWindow() {
    if (!CreateWindow(true) && !CreateWindow(false)) return false;
    std::atexit(SDL_Quit);
    SDL_SetWindowMinimumSize(d.window, 160, 120);
    SDL_DisplayMode mode;
    int index = std::max(SDL_GetWindowDisplayIndex(d.window), 0);
    if (SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0 &&
        mode.refresh_rate < 60)
        d.periodMs = 1000.0 / mode.refresh_rate;
    SDL_StartTextInput();
    return true;
}

double FramePeriodMs() { return d.periodMs; }

std::chrono::steady_clock::time_point DisplayChangesAt(std::chrono::steady_clock::time_point now) {
    if (!DisplayBlinks()) return std::chrono::steady_clock::time_point::max();
    Uint64 ticks = SDL_GetTicks64();
    Uint64 flip = (ticks / kBlinkHalfMs + 1) * kBlinkHalfMs;
    return now + std::chrono::milliseconds(flip - ticks);
}

void RedrawWindow() { d.redraw = true; }

void WindowResized() {
    d.surface = nullptr;
    d.redraw = true;
}

void ToggleFullScreen() {
    Uint32 full = SDL_GetWindowFlags(d.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(d.window, full == SDL_WINDOW_FULLSCREEN_DESKTOP
                                          ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    WindowResized();
}

// The lines of the shown picture that the machine's changes reach, when only those
// need rendering and comparing: the picture and the display's set-up are as the
// window shows them, in graphics. False when the whole picture must be looked at.
bool ChangedLines(const MachineChanges& c, const Machine& m, int& first, int& last) {
    if (c.display || d.redraw || !d.surface || IsTextMode(m.videoMode) || m.blanked)
        return false;
    first = std::clamp(c.y1 - m.displayStartY, 0, d.height);
    last = std::clamp(c.y2 + 1 - m.displayStartY, first, d.height);
    return true;
}

// Sends the changed tiles of picture lines first to last - 1 and takes them as shown.
void SendChangedTiles(int first, int last) {
    int w = d.width;
    FrameRect parts[kMaxRects];
    int n = ChangedTileRects(d.picture + first * w, d.shown + first * w, w, last - first,
                             parts, kMaxRects);
    if (n == 0) return;
    SDL_Rect rects[kMaxRects];
    int sent = 0;
    for (int i = 0; i < n; i++) {
        int y0 = first + parts[i].y;
        SDL_Rect r = DrawChangedPart(parts[i].x, y0, parts[i].x + parts[i].w, y0 + parts[i].h);
        if (r.w > 0) rects[sent++] = r;
    }
    CopyToWindow(rects, sent);
    // A surface that went stale under a resize is fetched again and drawn whole.
    if (sent > 0 && SDL_UpdateWindowSurfaceRects(d.window, rects, sent) != 0) WindowResized();
    std::memcpy(d.shown + first * w, d.picture + first * w, size_t(w) * (last - first));
}

void PresentChanges() {
    if (!d.window) return;
    const Machine& m = TheMachine();
    MachineChanges changes = TakeChanges();
    if (SDL_GetWindowFlags(d.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) {
        d.redraw = true;   // nothing to see; show everything when it comes back
        return;
    }
    bool phase = IsTextMode(m.videoMode) && SDL_GetTicks64() / kBlinkHalfMs % 2 == 1;
    if (!ChangesShow(changes, m) && phase == d.blinkPhase && !d.redraw && d.surface) return;
    d.blinkPhase = phase;
    int first, last;
    if (ChangedLines(changes, m, first, last)) {   // what changed, and only that
        RenderGraphicsLines(d.picture, first, last);
        SendChangedTiles(first, last);
        return;
    }
    if (!AcquireSurface()) return;
    int w, h;
    RenderDisplay(d.picture, &w, &h, phase);
    if (w != d.width || h != d.height || d.redraw) {
        d.width = w, d.height = h;
        LayOut();
        DrawWhole();
        std::memcpy(d.shown, d.picture, size_t(w) * h);
    } else {
        SendChangedTiles(0, h);
    }
}

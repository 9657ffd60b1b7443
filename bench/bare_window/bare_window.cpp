// The least a window that changes 30 times a second costs, to set the idle figures of
// pixmonger beside: an SDL window of pixmonger's size on the same software surface
// path, which fills one 48 x 48 rectangle in a new colour and sends only that
// rectangle 30 times a second (or as often as its argument says), sleeping in SDL's
// event wait between. Runs until closed or killed; `bench/idle_cpu.sh` measures it.
#include <SDL.h>
#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
    int hz = argc > 1 ? std::atoi(argv[1]) : 30;
    if (hz < 1 || hz > 1000) return 2;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 960, 720, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_UpdateWindowSurface(window);
    Uint64 start = SDL_GetTicks64();
    for (uint32_t frame = 0;; frame++) {
        SDL_Rect r{456, 336, 48, 48};
        Uint8 c = Uint8(frame * 37);
        SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, c, Uint8(255 - c), 128));
        SDL_UpdateWindowSurfaceRects(window, &r, 1);
        Uint64 next = start + Uint64(frame + 1) * 1000 / Uint64(hz);
        for (;;) {
            Uint64 now = SDL_GetTicks64();
            if (now >= next) break;
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, int(next - now)) && event.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        }
    }
}

// What a window costs that does next to nothing, to measure the game's window against in
// the same run (the machine is shared and noisy):
//   velloran_window_anchor --wait [--size WxH]     waits for events, waking once a second;
//   velloran_window_anchor --repaint [--size WxH]  fills a 300 x 300 square in a new shade
//                                                  20 times a second and presents just it.
// The window is drawn like the game's: into SDL's own framebuffer, only the changed part sent.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: velloran_window_anchor --wait|--repaint [--size WxH]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool repaint = false;
    bool mode_given = false;
    int width = 540;
    int height = 960;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--wait" || arg == "--repaint") {
            repaint = arg == "--repaint";
            mode_given = true;
        } else if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) return usage();
        } else {
            return usage();
        }
    }
    if (!mode_given) return usage();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "velloran_window_anchor: %s\n", SDL_GetError());
        return 3;
    }
    SDL_Window* window = SDL_CreateWindow("Velloran anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        std::fprintf(stderr, "velloran_window_anchor: %s\n", SDL_GetError());
        SDL_Quit();
        return 3;
    }
    const Uint32 period_ms = repaint ? 50 : 1000;
    Uint32 next = SDL_GetTicks();
    unsigned shade = 0;
    bool running = true;
    while (running) {
        const Uint32 now = SDL_GetTicks();
        if (static_cast<Sint32>(next - now) > 0) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(next - now)) != 0) {
                running = event.type != SDL_QUIT;
                continue;
            }
        }
        next += period_ms;
        if (static_cast<Sint32>(SDL_GetTicks() - next) > 0) next = SDL_GetTicks() + period_ms;
        if (!repaint) continue;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) continue;
        SDL_Rect square{0, 0, 300, 300};
        shade = (shade + 7) & 0xff;
        SDL_FillRect(surface, &square, SDL_MapRGB(surface->format, static_cast<Uint8>(shade), 80, 160));
        SDL_UpdateWindowSurfaceRects(window, &square, 1);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

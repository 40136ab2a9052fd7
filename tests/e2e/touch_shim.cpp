// Loaded into the game with LD_PRELOAD by the touch window tests: reads scripted lines from
// the file named by VELLORAN_TOUCH_FEED (a FIFO the test writes) and pushes them into SDL's
// event queue as the events a touch screen or the system would send.
//
//   down|move|up FINGER X Y    a finger event, X and Y from 0 to 1 of the window
//   flood N                    N mouse moves at once (an input flood)
//   back | lowmemory | terminating | quit
//
// Every line is answered on the file named by VELLORAN_TOUCH_ACK with "ok N" (the lines done).

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

SDL_Event finger_event(Uint32 type, long long finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.timestamp = SDL_GetTicks();
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    return event;
}

bool push(SDL_Event event) {
    // The queue may be full during a flood: try again while the game takes its share.
    for (int attempt = 0; attempt < 2000; ++attempt) {
        if (SDL_PushEvent(&event) == 1) return true;
        SDL_Delay(1);
    }
    return false;
}

bool run_line(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "down" || word == "move" || word == "up") {
        long long finger = 0;
        float x = 0;
        float y = 0;
        in >> finger >> x >> y;
        const Uint32 type = word == "down" ? SDL_FINGERDOWN : word == "up" ? SDL_FINGERUP : SDL_FINGERMOTION;
        return push(finger_event(type, finger, x, y));
    }
    if (word == "flood") {
        int count = 0;
        in >> count;
        for (int i = 0; i < count; ++i) {
            SDL_Event event{};
            event.type = SDL_MOUSEMOTION;
            event.motion.x = 10 + i % 300;
            event.motion.y = 10 + i % 500;
            if (!push(event)) return false;
        }
        return true;
    }
    SDL_Event event{};
    if (word == "back") {
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        event.key.keysym.sym = SDLK_AC_BACK;
    } else if (word == "lowmemory") {
        event.type = SDL_APP_LOWMEMORY;
    } else if (word == "terminating") {
        event.type = SDL_APP_TERMINATING;
    } else if (word == "quit") {
        event.type = SDL_QUIT;
    } else {
        return false;
    }
    return push(event);
}

void feed(std::string script, std::string ack) {
    std::ifstream in(script);
    std::string line;
    int done = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const bool ok = run_line(line);
        ++done;
        std::ofstream out(ack, std::ios::trunc);
        out << (ok ? "ok " : "failed ") << done << "\n";
    }
}

struct Start {
    Start() {
        const char* script = std::getenv("VELLORAN_TOUCH_FEED");
        const char* ack = std::getenv("VELLORAN_TOUCH_ACK");
        if (script == nullptr || ack == nullptr) return;
        std::thread(feed, std::string(script), std::string(ack)).detach();
    }
} start;

}  // namespace

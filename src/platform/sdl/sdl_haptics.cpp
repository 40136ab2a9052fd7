/*
 * Finds a rumble device on first use and remembers the outcome, so vibrate can be called freely on
 * machines without one.
 */
#include "platform/sdl/sdl_haptics.h"

#include <SDL.h>

namespace velloran {

namespace {

constexpr float kRumbleStrength = 0.75f;

}  // namespace

SdlHaptics::~SdlHaptics() {
    if (haptic_ != nullptr) SDL_HapticClose(haptic_);
    // SDL counts subsystem starts, so this only undoes our own.
    if (subsystem_started_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::_open_once() {
    if (tried_) return;
    // Set before trying, so a failed search is not repeated on later calls.
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    subsystem_started_ = true;
    if (SDL_NumHaptics() < 1) return;
    SDL_Haptic* haptic = SDL_HapticOpen(0);
    if (haptic == nullptr) return;
    if (SDL_HapticRumbleSupported(haptic) != SDL_TRUE || SDL_HapticRumbleInit(haptic) != 0) {
        SDL_HapticClose(haptic);
        return;
    }
    // Stored only once rumble is initialised; a non-null haptic_ therefore means ready to play.
    haptic_ = haptic;
}

bool SdlHaptics::available() {
    _open_once();
    return haptic_ != nullptr;
}

void SdlHaptics::vibrate(int milliseconds) {
    if (milliseconds <= 0 || !available()) return;
    SDL_HapticRumblePlay(haptic_, kRumbleStrength, static_cast<Uint32>(milliseconds));
}

}  // namespace velloran

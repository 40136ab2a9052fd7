#pragma once
// The one object that owns the seven services of a game and the player's motion switch;
// each reaches the others through it.

#include "platform/platform_context.h"
#include "services/audio_manager.h"
#include "services/creature_manager.h"
#include "services/economy_manager.h"
#include "services/gacha_manager.h"
#include "services/game_manager.h"
#include "services/motion_settings.h"
#include "services/save_manager.h"
#include "services/time_manager.h"

namespace velloran {

class Services {
public:
    // Builds every service, lets each set itself up, then runs the startup sequence.
    explicit Services(PlatformContext& platform);
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The per-frame work of the services: the live simulation, then the autosave.
    void process_frame(double frame_seconds);

    PlatformContext& platform;
    SaveManager save;
    CreatureManager creatures;
    EconomyManager economy;
    GachaManager gacha;
    TimeManager time;
    AudioManager audio;
    MotionSettings motion;
    GameManager game;
};

}  // namespace velloran

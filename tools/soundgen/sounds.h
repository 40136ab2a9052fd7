#pragma once
// The game's sounds, each made by one function from the synth building blocks.

#include <span>
#include <string_view>

#include "synth.h"

namespace velloran::soundgen {

// A shipped sound: its file name (without .wav) and the function that makes it.
struct SoundRecipe {
    std::string_view name;
    Samples (*make)();
};

// Every sound the game ships, in a fixed order.
std::span<const SoundRecipe> sound_recipes();

}  // namespace velloran::soundgen

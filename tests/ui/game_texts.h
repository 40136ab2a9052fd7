#pragma once
// The texts the game shows, for tests over all of them (their glyphs, their line breaks).

#include <set>
#include <string>

namespace velloran::ui {

// What each screen of the table draws.
std::set<std::string> screen_texts();
// Every string of the shipped data files: names, descriptions, stories.
std::set<std::string> data_texts();

}  // namespace velloran::ui

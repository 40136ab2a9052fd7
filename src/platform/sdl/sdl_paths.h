#pragma once
// Where the game lives on this machine, as SDL reports it.

#include <filesystem>

namespace velloran {

// The per-user save directory (SDL's preference path for Velloran), created when missing.
// Falls back to $HOME/.local/share/velloran, then to the current directory.
std::filesystem::path default_user_dir();

// The directory holding the running executable, without a trailing separator; the current
// directory when SDL cannot tell.
std::filesystem::path executable_dir();

}  // namespace velloran

#pragma once
// A broken invariant in a fuzz target stops the run where libFuzzer can report it.

inline void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

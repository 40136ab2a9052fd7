// Kill -9 trials of the save.
//
//   save_churn DIR          starts a game on DIR, prints "ready", then saves without end,
//                           one more coin and a differently sized document each time
//   save_churn --check DIR  starts a game on DIR the way the player would; prints the coins
//                           and exits 0 when the save loaded cleanly, else prints why, exits 1
//
// A kill may land anywhere in a save (the backup, the temporary file, the rename); the
// next start must still find a whole save holding at least the coins of the last check.

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/headless_platform.h"
#include "services/services.h"

int main(int argc, char** argv) {
    using namespace velloran;
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fputs("usage: save_churn DIR | save_churn --check DIR\n", stderr);
        return 2;
    }
    const AppPaths paths{VELLORAN_SOURCE_DIR, argv[argc - 1]};
    std::error_code ec;
    std::filesystem::create_directories(paths.user_dir, ec);
    HeadlessPlatform platform(paths, {});
    Services services(platform.context);
    SaveManager& save = services.save;
    if (check) {
        if (!save.load_warning().empty()) {
            std::fprintf(stderr, "save_churn: %s\n", save.load_warning().c_str());
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(get_int(save.data(), "coins")));
        return 0;
    }
    // A whole save before the first kill can land: a start killed inside its very first save
    // is restored from that save's finished temporary file, with a message, which the check
    // would count as trouble though nothing was lost.
    if (!save.save_now()) {
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    for (std::int64_t round = 0;; ++round) {
        Json& doc = save.data();
        doc["coins"] = get_int(doc, "coins") + 1;
        // Between about 0 and 60 kB, so a torn write could not pass for a whole one.
        record_at(doc, "stats")["padding"] = std::string(static_cast<std::size_t>((round * 7919) % 60'000), 'x');
        if (!save.save_now()) {
            return 1;
        }
    }
}

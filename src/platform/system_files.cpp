/*
 * Hands every caller the same PosixFiles, built on first use.
 */
#include "platform/files.h"

namespace velloran {

Files& system_files() {
    static PosixFiles files;
    return files;
}

}  // namespace velloran

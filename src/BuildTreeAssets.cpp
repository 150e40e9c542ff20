// The programs that run from the build tree (the game as built, the tests, the benchmarks) read the
// art from the source tree's asset folder. The installed game is linked without this file: it knows
// no build tree and finds its assets beside itself.
#include "platform/Files.h"

namespace {
[[maybe_unused]] const bool registered = [] {
    hh::AssetFolder::setBuildTree(HILLHAUL_ASSET_DIR);
    return true;
}();
}  // namespace

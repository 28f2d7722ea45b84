/*
 * Builds the one shared state on first use, then returns it.
 */
#include "core/shell/MainShared.h"

namespace kv {

MainShared &Shared() {
    static MainShared shared;
    return shared;
}

} // namespace kv

/*
 * One atomic value holds the latest report, so threads can report and read without a lock; each
 * report replaces the one before.
 */
#include "platform/net/Connectivity.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<Reachability> g_state{Reachability::Unknown};
}  // namespace

Reachability Connectivity::Current() {
    return g_state.load();
}

void Connectivity::Report(bool reachable) {
    g_state = reachable ? Reachability::Reachable : Reachability::Unreachable;
}

void Connectivity::Reset() {
    g_state = Reachability::Unknown;
}

}  // namespace platform

#pragma once
// What the network layer last learnt about reaching the network: every finished request tells. An answer
// of any kind (even an HTTP error) means the network is reachable; a request that could not connect
// (refused, timed out, no such host) means it is not. SDK layers that track the network state (the ad
// network) follow it.
namespace platform {

enum class Reachability { Unknown, Reachable, Unreachable };

class Connectivity {
public:
    static Reachability Current();
    static void Report(bool reachable);
    // Back to Unknown (a new run, in tests).
    static void Reset();
};

}  // namespace platform

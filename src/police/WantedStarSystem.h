#pragma once
// The wanted level's star count (0 to _maxWantedLevel) and its two events. A plain object owned by the
// WantedLevelManager; the police, the HUD's star row and the jobs listen to it.
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace game {

struct OnAddWantedStarEventArgs {
    std::int32_t WantedStar = 0;  // the star count after the increase
};

class WantedStarSystem : public platform::Object {
public:
    using OnAddWantedStarEventArgs = game::OnAddWantedStarEventArgs;

    std::int32_t _maxWantedLevel = 5;
    // After each star added.
    platform::Event<WantedStarSystem*, OnAddWantedStarEventArgs> OnAddWantedStar;
    // After every reset (also from 0).
    platform::Event<WantedStarSystem*> OnResetWantedStar;
    std::int32_t WantedStar = 0;

    // One star more, up to the maximum; beyond it nothing happens and nothing is raised.
    void AddWantedStar();
    void ResetWantedStars();
    std::int32_t GetCurrentWantedStar() const { return WantedStar; }
};

}  // namespace game

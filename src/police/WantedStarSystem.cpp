/*
 * Raises and clears the star count, changing it before each event so that handlers read the new
 * value.
 */
#include "police/WantedStarSystem.h"

namespace game {

void WantedStarSystem::AddWantedStar() {
    if (WantedStar >= _maxWantedLevel) return;
    WantedStar += 1;
    OnAddWantedStar.Invoke(this, OnAddWantedStarEventArgs{WantedStar});
}

void WantedStarSystem::ResetWantedStars() {
    WantedStar = 0;
    OnResetWantedStar.Invoke(this);
}

}  // namespace game

/*
 * Constructing an instance overwrites the shared current_ reference with it.
 */
#include "missions/jobs/WantedStarEvents.h"

namespace game {

WantedStarEvents::WantedStarEvents() {
    current_ = this;
}

}  // namespace game

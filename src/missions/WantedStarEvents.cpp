/*
 * Constructing a WantedStarEvents records the new object in current_.
 */
#include "missions/WantedStarEvents.h"

namespace game {

WantedStarEvents::WantedStarEvents() {
    current_ = this;
}

}  // namespace game

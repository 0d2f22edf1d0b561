#pragma once
// The wanted level's two events, as the jobs listen to them. The police's star system derives from this
// class and raises them; the most recently made one is Current(). Until one exists nothing is raised.
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace game {

struct OnAddWantedStarEventArgs {
    int WantedStar = 0;  // the star count after the increase
};

class WantedStarEvents : public platform::Object {
public:
    WantedStarEvents();

    // After each star added.
    platform::Event<WantedStarEvents*, OnAddWantedStarEventArgs> OnAddWantedStar;
    // After every reset.
    platform::Event<WantedStarEvents*> OnResetWantedStar;

    static WantedStarEvents* Current() { return current_.get(); }

private:
    static inline platform::Ref<WantedStarEvents> current_;
};

}  // namespace game

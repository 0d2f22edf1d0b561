#pragma once
// What the mission manager asks of each stunt in its list: its start marker on and off, and its number
// for ordering. The stunt components implement it.
namespace game {

class IPlayableStunt {
public:
    virtual ~IPlayableStunt() = default;
    // Sets the start marker active or inactive; a stunt already won keeps it as it is.
    virtual void EnableStartinMissionPoint(bool value) = 0;
    // Deactivates the start marker whatever the stunt's state.
    virtual void DisableStartingPoint() = 0;
    virtual int StuntNumber() const = 0;
};

}  // namespace game

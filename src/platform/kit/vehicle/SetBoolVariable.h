#pragma once
// The player-control switch a vehicle may carry: the driver calls SetBool(true) as the player starts
// getting in and SetBool(false) once the player has left. Implemented by components on the vehicle.
namespace platform {

class GameObject;

class SetBoolVariable {
public:
    virtual ~SetBoolVariable() = default;
    virtual void SetBool(bool value) = 0;

    // The first component on the object that implements the switch, or nullptr.
    static SetBoolVariable* FindOn(const GameObject& go);
};

}  // namespace platform

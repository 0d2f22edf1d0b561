#pragma once
// The driver of a police car in a football match. It lines up behind the ball and drives through it
// towards the goal it attacks (the player's); when the ball is on its own side of the pitch and the car
// is caught in front of it, it goes back between the ball and its own goal first. A keeper stays near
// its own goal and clears the ball when it comes close. A car pinned against something backs out, and
// one left on its side or roof is set back on its wheels. It hands the car its input every physics
// step; the match sets the car's top speed.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {
class PhysicsCar;
}

namespace game {

enum class FootballRole { Striker, Keeper };

class FootballPoliceDriver : public platform::Component {
public:
    // What the driver is doing this step.
    enum class Plan { Wait, Attack, LineUp, Defend, Guard, Reverse };

    FootballRole role = FootballRole::Striker;
    platform::Ref<platform::Transform> ball;
    platform::Ref<platform::Transform> attackGoal;  // where the police score
    platform::Ref<platform::Transform> defendGoal;  // where the player scores
    float ballRadius = 1;
    float lineUpDistance = 5;   // behind the ball before the push
    float aimWindow = 2.5f;     // sideways off the push line still counted as lined up
    float keeperDistance = 7;   // from its own goal, where the keeper waits
    float clearDistance = 16;   // the keeper goes for a ball this near its goal
    float steerGain = 1.6f;     // steer per radian of heading error
    float stuckSpeed = 3;       // km/h below which a driving car counts as stuck
    float stuckTime = 0.8f;     // seconds stuck before backing out
    float reverseTime = 1.2f;   // seconds of backing out
    float pitchHalfWidth = 25;  // metres from the line between the goals to the side walls
    float wallMargin = 2.5f;    // aims are kept this far inside the walls
    float overturnTime = 1.5f;  // seconds on its side or roof before it is set upright

    Plan plan() const { return plan_; }
    // The point the driver is heading for this step.
    platform::Vec3 aim() const { return aim_; }
    int overturnRecoveries() const { return recoveries_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    static void Fields(platform::FieldList<FootballPoliceDriver>& f);

private:
    // Where to drive and how fast (km/h) for the ball and goals as they stand.
    platform::Vec3 ChooseAim(const platform::Vec3& car, const platform::Vec3& ballAt, float& speed);
    platform::Vec3 KeepOnPitch(platform::Vec3 aim) const;
    void DriveTo(platform::PhysicsCar& car, const platform::Vec3& target, float speed, float dt);
    bool RecoverFromOverturn(platform::PhysicsCar& car, float dt);

    platform::Ref<platform::PhysicsCar> car_;
    Plan plan_ = Plan::Wait;
    platform::Vec3 aim_{0};
    float stuckTimer_ = 0;
    float reverseTimer_ = 0;
    float reverseSteer_ = 0;
    float lastThrottle_ = 0;
    float overturnTimer_ = 0;
    int recoveries_ = 0;
};

}  // namespace game

template <>
struct platform::EnumInfo<game::FootballRole> {
    static constexpr const char* name = "FootballRole";
    static constexpr std::pair<game::FootballRole, const char*> entries[] = {
        {game::FootballRole::Striker, "Striker"}, {game::FootballRole::Keeper, "Keeper"}};
};

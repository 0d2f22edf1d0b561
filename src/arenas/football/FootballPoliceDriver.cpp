#include "arenas/football/FootballPoliceDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/carkit/PhysicsCar.h"
#include "platform/carkit/PhysicsCarInputs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace platform;

namespace {

Vec3 FlatDirection(const Vec3& v, const Vec3& fallback) {
    const Vec3 f = Flat(v);
    const float len = glm::length(f);
    return len > 1e-3f ? f / len : fallback;
}

}  // namespace

void FootballPoliceDriver::Fields(FieldList<FootballPoliceDriver>& f) {
    f("role", &FootballPoliceDriver::role);
    f("ball", &FootballPoliceDriver::ball);
    f("attackGoal", &FootballPoliceDriver::attackGoal);
    f("defendGoal", &FootballPoliceDriver::defendGoal);
    f("ballRadius", &FootballPoliceDriver::ballRadius);
    f("lineUpDistance", &FootballPoliceDriver::lineUpDistance);
    f("aimWindow", &FootballPoliceDriver::aimWindow);
    f("keeperDistance", &FootballPoliceDriver::keeperDistance);
    f("clearDistance", &FootballPoliceDriver::clearDistance);
    f("steerGain", &FootballPoliceDriver::steerGain);
    f("stuckSpeed", &FootballPoliceDriver::stuckSpeed);
    f("stuckTime", &FootballPoliceDriver::stuckTime);
    f("reverseTime", &FootballPoliceDriver::reverseTime);
    f("overturnTime", &FootballPoliceDriver::overturnTime);
    f("pitchHalfWidth", &FootballPoliceDriver::pitchHalfWidth);
    f("wallMargin", &FootballPoliceDriver::wallMargin);
}
CD_COMPONENT(FootballPoliceDriver);

void FootballPoliceDriver::Awake() {
    car_ = GetComponent<PhysicsCar>();
    if (!car_) Log::Warning("FootballPoliceDriver on '{}': no PhysicsCar to drive", gameObject()->name);
}

void FootballPoliceDriver::OnEnable() {
    stuckTimer_ = reverseTimer_ = overturnTimer_ = 0;
    plan_ = Plan::Wait;
}

void FootballPoliceDriver::OnDisable() {
    if (car_) car_->DisableOverrideInputs();
}

Vec3 FootballPoliceDriver::ChooseAim(const Vec3& car, const Vec3& ballAt, float& speed) {
    const Vec3 b = Flat(ballAt), c = Flat(car);
    const Vec3 attack = Flat(attackGoal->position()), defend = Flat(defendGoal->position());
    const Vec3 push = FlatDirection(attack - b, {1, 0, 0});  // the way the ball should go
    const Vec3 across{push.z, 0, -push.x};
    const Vec3 rel = c - b;
    const float along = glm::dot(rel, push);  // negative: on the ball's far side from the goal attacked
    const float side = glm::dot(rel, across);

    const float reach = ballRadius + 3;  // the car's nose touches the ball about here
    const bool behindBall = along < -reach * 0.5f && std::abs(side) < aimWindow;
    if (role == FootballRole::Keeper) {
        // Between the ball and the goal; a ball this near is driven away, but only from behind it.
        const float toGoal = glm::length(b - defend);
        if (toGoal < clearDistance && behindBall) {
            plan_ = Plan::Attack;
            speed = 1e6f;
            return b + push * 4.0f;
        }
        plan_ = Plan::Guard;
        const Vec3 post = defend + FlatDirection(b - defend, push) * std::min(keeperDistance, toGoal * 0.6f);
        speed = std::clamp(glm::length(post - c) * 6, 0.0f, 60.0f);
        return post;
    }
    // Round the ball on the side the car is on, so that getting behind it does not knock it back.
    const float sideSign = side >= 0 ? 1.0f : -1.0f;
    if (along >= -reach * 0.5f) {
        // In front of the ball: back towards the own goal, past the ball's flank. With the ball in the
        // own half this is the run back to defend.
        const bool ownHalf = glm::length(b - defend) < glm::length(b - attack);
        plan_ = ownHalf ? Plan::Defend : Plan::LineUp;
        speed = ownHalf ? 1e6f : 70.0f;
        return b - push * lineUpDistance + across * sideSign * (ballRadius + 3.5f);
    }
    // Behind it: aim at a point behind the ball that closes in on the ball as the car does, so that the
    // car curves onto the push line and meets the ball going the right way.
    const float toBall = glm::length(rel);
    plan_ = behindBall ? Plan::Attack : Plan::LineUp;
    speed = 1e6f;
    if (toBall < reach + 2) return b + push * 3.0f;
    return b - push * std::clamp(toBall * 0.45f, 0.0f, lineUpDistance);
}

Vec3 FootballPoliceDriver::KeepOnPitch(Vec3 aim) const {
    // The pitch runs from goal to goal and pitchHalfWidth to either side of the line between them.
    const Vec3 a = Flat(attackGoal->position()), d = Flat(defendGoal->position());
    const Vec3 centre = (a + d) * 0.5f;
    const Vec3 along = FlatDirection(a - d, {1, 0, 0});
    const Vec3 across{along.z, 0, -along.x};
    const float halfLength = glm::length(a - d) * 0.5f - wallMargin * 0.5f;
    const float halfWidth = std::max(1.0f, pitchHalfWidth - wallMargin);
    const Vec3 rel = Flat(aim) - centre;
    const float x = std::clamp(glm::dot(rel, along), -halfLength, halfLength);
    const float z = std::clamp(glm::dot(rel, across), -halfWidth, halfWidth);
    return centre + along * x + across * z;
}

void FootballPoliceDriver::DriveTo(PhysicsCar& car, const Vec3& target, float speed, float dt) {
    PhysicsCarInputs in;
    const float throttleBefore = lastThrottle_;
    lastThrottle_ = 0;
    const Vec3 local = transform()->InverseTransformDirection(Flat(target - transform()->position()));
    const float angle = std::atan2(local.x, local.z);  // radians, right positive
    const float distance = glm::length(Flat(target - transform()->position()));
    const float kmh = car.speed();

    if (reverseTimer_ > 0) {
        reverseTimer_ -= dt;
        plan_ = Plan::Reverse;
        in.brakeInput = 1;
        in.steerInput = reverseSteer_;
        car.OverrideInputs(in);
        return;
    }
    // Pinned: throttle on, hardly moving.
    if (std::abs(kmh) < stuckSpeed && throttleBefore > 0.3f) {
        stuckTimer_ += dt;
        if (stuckTimer_ > stuckTime) {
            stuckTimer_ = 0;
            reverseTimer_ = reverseTime;
            // Backing out with the wheels turned away from the aim swings the nose towards it.
            reverseSteer_ = angle > 0 ? -1.0f : 1.0f;
        }
    } else {
        stuckTimer_ = 0;
    }
    // A target close behind is reached faster backwards (a ball behind is pushed by the tail).
    if (std::abs(angle) > 2.2f && distance < 10) {
        in.brakeInput = kmh > 5 ? 1.0f : 0.8f;
        in.steerInput = angle > 0 ? -1.0f : 1.0f;
        if (kmh <= 5) {
            reverseTimer_ = 0.6f;
            reverseSteer_ = in.steerInput;
        }
        car.OverrideInputs(in);
        return;
    }
    in.steerInput = std::clamp(angle * steerGain, -1.0f, 1.0f);
    // Slow for a sharp turn, so the car turns rather than slides.
    const float turnLimit = std::abs(angle) > 1.0f ? 30.0f : 1e6f;
    const float want = std::min(speed, turnLimit);
    if (kmh > want + 5) {
        in.brakeInput = std::clamp((kmh - want) / 20, 0.2f, 1.0f);
    } else {
        in.throttleInput = want > 1e5f ? 1.0f : std::clamp((want - kmh) / 15 + 0.35f, 0.2f, 1.0f);
        lastThrottle_ = in.throttleInput;
    }
    car.OverrideInputs(in);
}

bool FootballPoliceDriver::RecoverFromOverturn(PhysicsCar& car, float dt) {
    Rigidbody* rb = car.rigid();
    const bool resting = !rb || glm::length(rb->velocity()) < 2;
    if (transform()->up().y > 0.45f || !resting) {
        overturnTimer_ = 0;
        return false;
    }
    overturnTimer_ += dt;
    if (overturnTimer_ < overturnTime) return false;
    car.PutBackOnWheels();
    overturnTimer_ = 0;
    reverseTimer_ = stuckTimer_ = 0;
    ++recoveries_;
    Log::Info("{} was put back on its wheels on the pitch", gameObject()->name);
    return true;
}

void FootballPoliceDriver::FixedUpdate() {
    PhysicsCar* car = car_.get();
    if (!car) return;
    const float dt = Time::fixedDeltaTime();
    if (!ball || !attackGoal || !defendGoal || car->maxspeed <= 0) {
        plan_ = Plan::Wait;
        PhysicsCarInputs hold;
        hold.handbrakeInput = 1;
        car->OverrideInputs(hold);
        return;
    }
    if (RecoverFromOverturn(*car, dt)) return;
    float speed = 0;
    aim_ = KeepOnPitch(ChooseAim(transform()->position(), ball->position(), speed));
    DriveTo(*car, aim_, speed, dt);
}

}  // namespace game

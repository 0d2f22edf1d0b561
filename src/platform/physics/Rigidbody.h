#pragma once
// A simulated body. Its colliders are those on its object and on child objects without a body of
// their own. Moving its transform from game code teleports it (a kinematic body is moved instead, so
// that it pushes what it meets).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/Fields.h"

namespace platform {

class PhysicsWorld;
namespace detail {
struct BodyRec;
struct Access;
}  // namespace detail

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Bit flags, world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

template <>
struct EnumInfo<ForceMode> {
    static constexpr const char* name = "ForceMode";
    static constexpr std::pair<ForceMode, const char*> entries[] = {
        {ForceMode::Force, "Force"},
        {ForceMode::Acceleration, "Acceleration"},
        {ForceMode::Impulse, "Impulse"},
        {ForceMode::VelocityChange, "VelocityChange"},
    };
};

template <>
struct EnumInfo<RigidbodyInterpolation> {
    static constexpr const char* name = "RigidbodyInterpolation";
    static constexpr std::pair<RigidbodyInterpolation, const char*> entries[] = {
        {RigidbodyInterpolation::None, "None"},
        {RigidbodyInterpolation::Interpolate, "Interpolate"},
        {RigidbodyInterpolation::Extrapolate, "Extrapolate"},
    };
};

template <>
struct EnumInfo<RigidbodyConstraints> {
    static constexpr const char* name = "RigidbodyConstraints";
    static constexpr std::pair<RigidbodyConstraints, const char*> entries[] = {
        {RigidbodyConstraints::None, "None"},
        {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
        {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
        {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
        {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
        {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
        {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
        {RigidbodyConstraints::FreezePosition, "FreezePosition"},
        {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
        {RigidbodyConstraints::FreezeAll, "FreezeAll"},
    };
};

// Constraints in data files: a name, a list of names, or the integer flags.
template <>
struct FieldTraits<RigidbodyConstraints> {
    static void Read(const nlohmann::json& j, RigidbodyConstraints& v, ReadContext& ctx);
    static nlohmann::json Write(const RigidbodyConstraints& v);
    static void Copy(const RigidbodyConstraints& s, RigidbodyConstraints& d, CloneContext&) { d = s; }
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Designer values; changes take effect at the next physics step.
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    float maxAngularVelocity = 7;
    // Mass-normalised kinetic energy below which a body may fall asleep after a while (0: never).
    float sleepThreshold = 0.005f;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& w);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode = ForceMode::Force);
    // Velocity of a world point moving with the body.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // The body's pose in the simulation (equal to the transform's unless interpolating).
    Vec3 position() const;
    Quat rotation() const;
    // Kinematic bodies travel to the pose during the next step (pushing what they meet); dynamic ones
    // are placed there.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    // Centre of mass in the object's local frame: by default the volume centroid of the colliders.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    static void Fields(FieldList<Rigidbody>& f);

private:
    friend struct detail::Access;
    detail::BodyRec* rec_ = nullptr;
    // Held while the body is not simulated, and handed over when it joins.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    bool customCenterOfMass_ = false;
    Vec3 centerOfMass_{0, 0, 0};
    bool hasMoveTarget_ = false;
    Vec3 movePosition_{0, 0, 0};
    Quat moveRotation_{1, 0, 0, 0};
};

}  // namespace platform

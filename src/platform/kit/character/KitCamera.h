#pragma once
// The third-person orbit camera. The rig's own transform is the pivot (following the target at the
// current camera state's offset); cameraTransform, usually its child, sits behind the pivot at the
// state's distance and shoulder offset, pulled in front of walls between it and the pivot.
// Each target remembers its own camera state. Disable the component to hand the camera to another rig;
// the first smooth move after that takes the view the other rig left (yaw and pitch), so the camera
// comes back from where it is instead of swinging round to the old orbit. While it looks round with the
// mouse (enabled, UseInput) it asks the window to hold the pointer; a vehicle's camera does not, which
// leaves the pointer free for the HUD's buttons while driving. Pulled in nearer the pivot than
// HideTargetDistance (the target's back to a wall), it hides the target's renderers, so the view is not
// from inside the target's head.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class KitCameraShaker;
class MeshRenderer;
template <class T>
class FieldList;

struct KitCameraState {
    std::string StateName = "Default";
    Vec3 PivotOffset{0, 1.6f, 0};     // from the target, in world axes
    float Distance = 3.5f;            // behind the pivot
    Vec3 ShoulderOffset{0.4f, 0, 0};  // in the camera's axes
    static void Fields(FieldList<KitCameraState>& f);
};

class KitCamera : public Component {
public:
    Ref<Transform> target;
    Ref<Transform> cameraTransform;
    std::vector<KitCameraState> CameraStates{KitCameraState{}};
    Ref<KitCameraShaker> shaker;  // found on the camera when empty

    bool UseInput = true;  // orbit with "Mouse X" / "Mouse Y"
    float Sensitivity = 3;
    float MinPitch = -30;
    float MaxPitch = 65;
    float Yaw = 0;
    float Pitch = 10;
    float FollowSpeed = 12;  // pivot and camera catch up at this rate (1/s); 0 snaps
    // While set (a vehicle does it while the player drives it), the view swings round behind this
    // transform's heading as it moves, once the mouse has been left alone for HeadingFollowDelay.
    Ref<Transform> headingTarget;
    float HeadingFollowSpeed = 2;     // 1/s
    float HeadingFollowDelay = 1;     // seconds without mouse look
    float HeadingFollowMinSpeed = 2;  // m/s: slower than this, the view stays where it is
    float CollisionRadius = 0.2f;
    float MinDistance = 0.4f;
    float HideTargetDistance = 0.7f;  // metres from the pivot
    LayerMask CollisionLayers = ~(1 << 2);

    void SetTarget(Transform* newTarget);
    // Selects a state by name for the current target; false (and a warning) when there is none.
    bool SetCameraState(const std::string& stateName);
    const KitCameraState& CurrentCameraState() const;
    int currentStateIndex() const;

    // Where the current state puts the pivot and the camera for the target, before wall collision.
    Vec3 GetStatePivotPosition() const;
    Vec3 GetStateCameraPosition() const;
    // One frame of a smooth move of the pivot / the camera towards the state's positions.
    void MovePivotSmooth(float speed);
    void MoveCameraSmooth(float speed);
    // Places pivot and camera at once (after a teleport).
    void SnapToTarget();

    // Yaw and pitch from where the camera looks now.
    void AlignToView();

    ~KitCamera() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    static void Fields(FieldList<KitCamera>& f);

private:
    Quat Orbit() const;
    Vec3 CollideCamera(const Vec3& pivot, const Vec3& desired) const;
    Transform* Camera() const;
    void FollowHeading(float dt, bool looked);
    void ShowTarget(bool show);
    std::vector<Ref<MeshRenderer>> hidden_;  // the target's renderers this camera switched off
    std::map<std::uint64_t, int> stateByTarget_;
    bool alignOnReturn_ = false;
    int noTargetState_ = 0;
    float sinceLook_ = 0;
    Vec3 headingFrom_{0};
    bool headingKnown_ = false;
};

}  // namespace platform

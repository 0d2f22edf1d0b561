#pragma once
// A perspective view. The main camera is the enabled one on an object tagged "MainCamera"; the
// renderer falls back to any enabled camera so that a scene without the tag still shows.
#include "platform/core/Math.h"
#include "platform/core/RunningSet.h"

namespace platform {

template <class T>
class FieldList;

class Camera : public RunningComponent<Camera> {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.45f, 0.62f, 0.82f, 1};
    float depth = 0;  // the lowest depth wins when several cameras could be current

    static Camera* main();
    // What the window shows: main(), else the enabled camera with the lowest depth.
    static Camera* Current();

    glm::mat4 projectionMatrix(float aspect) const { return projectionMatrix(aspect, farClipPlane); }
    // With the far plane no further than farLimit (the quality level's draw distance).
    glm::mat4 projectionMatrix(float aspect, float farLimit) const;
    // The camera looks along its transform's forward (+z), with its right (+x) to the right of the picture.
    glm::mat4 worldToCameraMatrix() const;
    // Pixels from the bottom left of a width x height view; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world, int width, int height) const;

    static void Fields(FieldList<Camera>& f);
};

}  // namespace platform

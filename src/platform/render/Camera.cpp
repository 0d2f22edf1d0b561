/*
 * Picks the camera in use and turns its settings and transform into the matrices that take a world
 * point to the screen: the view matrix first, then the projection. WorldToScreenPoint chains both
 * and maps the result to pixels. No matrix is kept, so a changed field counts from the next call.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void Camera::Fields(FieldList<Camera>& f) {
    f("fieldOfView", &Camera::fieldOfView);
    f("nearClipPlane", &Camera::nearClipPlane);
    f("farClipPlane", &Camera::farClipPlane);
    f("backgroundColor", &Camera::backgroundColor);
    f("depth", &Camera::depth);
}
CD_COMPONENT(Camera);

Camera* Camera::main() {
    return RunningSet<Camera>::Oldest([](const Camera& c) { return c.CompareTag("MainCamera"); });
}

Camera* Camera::Current() {
    if (Camera* m = main()) return m;
    // The lowest depth; of equals, the oldest.
    return RunningSet<Camera>::Least([](const Camera& c) { return c.depth; });
}

glm::mat4 Camera::projectionMatrix(float aspect, float farLimit) const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps the far plane beyond the near one, as equal planes would divide by zero: near 0.3 with
    // a limit of 0.1 gives 0.3003.
    const float farPlane = std::max(std::min(farClipPlane, farLimit), nearPlane * 1.001f);
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-4f),
                            nearPlane, farPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    const Quat q = t->rotation();
    const Vec3 r = q * Vec3(1, 0, 0), u = q * Vec3(0, 1, 0), f = q * Vec3(0, 0, 1);
    const Vec3 p = t->position();
    glm::mat4 v(1);
    // Rows: right, up, -forward (OpenGL's eye space looks down -z).
    v[0][0] = r.x, v[1][0] = r.y, v[2][0] = r.z, v[3][0] = -glm::dot(r, p);
    v[0][1] = u.x, v[1][1] = u.y, v[2][1] = u.z, v[3][1] = -glm::dot(u, p);
    // With this sign a point 5 ahead of the camera gets z = -5.
    v[0][2] = -f.x, v[1][2] = -f.y, v[2][2] = -f.z, v[3][2] = glm::dot(f, p);
    return v;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int width, int height) const {
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1);
    const glm::vec4 clip = projectionMatrix(aspect) * eye;
    // Here w is the distance in front: near zero level with the camera, negative behind it, where
    // x and y come out mirrored and the returned z is negative.
    const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(height), -eye.z};
}

}  // namespace platform

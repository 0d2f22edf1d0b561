#pragma once
// A coarse depth buffer drawn on the CPU from large still boxes (buildings, walls), against which whole
// patches and moving objects are tested before they are sent: at street level most of the city stands
// behind the nearest houses, and the software rasteriser pays for every hidden triangle it is given.
//
// Both sides are conservative. An occluder marks only the cells its face covers completely, with the
// face's farthest depth over the cell; a box counts as hidden only if every cell its projection touches
// holds an occluder nearer than the box's nearest corner. Whatever is hidden here would fail the depth
// test everywhere on screen, so skipping it changes no pixel.
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class OcclusionBuffer {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 144;
    // Cells per side of the tiles whose farthest occluder is kept, to pass over covered areas quickly.
    static constexpr int kTile = 8;
    static constexpr int kTilesX = (kWidth + kTile - 1) / kTile;
    static constexpr int kTilesY = (kHeight + kTile - 1) / kTile;

    // Starts a frame: nothing occludes. nearPlane is the camera's; viewProj maps world to clip space
    // with w the depth along the view.
    void Begin(const glm::mat4& viewProj, const Vec3& eye, float nearPlane);
    // Draws the faces of the unit box (-0.5 to 0.5 on each axis) placed by model that face the eye.
    void AddBox(const glm::mat4& model);
    // True when the world-space box lo..hi is behind the occluders everywhere it could show.
    bool Hidden(const Vec3& lo, const Vec3& hi) const;
    // Occluder faces drawn since Begin.
    int facesDrawn() const { return faces_; }
    // How big an occluder a box with these world extents makes: its middle extent when it is a house or
    // a wall, 0 for a kerb, a sign or a post.
    static float OccludingSize(const Vec3& extents);
    // An occluder seen under a smaller angle than this (its size over its distance) covers too few
    // cells to hide a patch and is not drawn.
    static constexpr float kLeastOccluderAngle = 1.0f / 30;

private:
    void AddFace(const Vec4 (&corners)[4]);
    void FinishTiles() const;

    glm::mat4 viewProj_{1};
    Vec3 eye_{0};
    float near_ = 0.1f;
    int faces_ = 0;
    mutable bool tilesDirty_ = false;
    // Per cell, 1 / the depth behind which everything is hidden there (0: nothing occludes).
    std::vector<float> depth_ = std::vector<float>(kWidth * kHeight, 0.0f);
    // Per tile, the least value of its cells.
    mutable std::vector<float> tileFar_ = std::vector<float>(kTilesX * kTilesY, 0.0f);
    // The cells drawn since Begin lie in columns drawnX0_ .. drawnX1_ - 1 and rows drawnY0_ .. drawnY1_ - 1
    // (none drawn: drawnY0_ >= drawnY1_).
    int drawnX0_ = 0, drawnX1_ = 0, drawnY0_ = 0, drawnY1_ = 0;
};

}  // namespace platform

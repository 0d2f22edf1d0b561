#include "platform/render/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr float kNothing = std::numeric_limits<float>::infinity();

// A polygon corner in cell units, with 1 / depth (affine across a flat face's projection).
struct ScreenPoint {
    float x, y, invW;
};

ScreenPoint ToScreen(const Vec4& clip) {
    const float inv = 1.0f / clip.w;
    return {(clip.x * inv * 0.5f + 0.5f) * OcclusionBuffer::kWidth,
            (clip.y * inv * 0.5f + 0.5f) * OcclusionBuffer::kHeight, inv};
}

// Cuts the polygon in[0 .. n-1] (corners in order) to where inside(corner) >= 0, into out, which must hold
// n + 1 corners; returns how many it keeps, in order.
template <class Inside>
int CutPolygon(const Vec4* in, int n, Vec4* out, Inside inside) {
    int m = 0;
    for (int k = 0; k < n; ++k) {
        const Vec4& a = in[k];
        const Vec4& b = in[(k + 1) % n];
        const float da = inside(a), db = inside(b);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) out[m++] = a + (b - a) * (da / (da - db));
    }
    return m;
}

// The vertices of a box's part in view: each face (corners in clip space, indexed by the bits x, y, z) is
// cut to the near plane and the four sides of the view.
template <class Visit>
void ForEachVertexInView(const Vec4 (&corner)[8], float nearPlane, Visit visit) {
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // How far inside each plane a point is: w >= near, then w >= -x, w >= x, w >= -y, w >= y.
    auto inside = [nearPlane](int plane, const Vec4& v) {
        switch (plane) {
            case 0:
                return v.w - nearPlane;
            case 1:
                return v.w + v.x;
            case 2:
                return v.w - v.x;
            case 3:
                return v.w + v.y;
            default:
                return v.w - v.y;
        }
    };
    for (const auto& face : kFaces) {
        Vec4 poly[12], cut[12];  // a quad cut by five planes keeps at most nine vertices
        int n = 4;
        for (int k = 0; k < 4; ++k) poly[k] = corner[face[k]];
        for (int plane = 0; plane < 5 && n > 0; ++plane) {
            n = CutPolygon(poly, n, cut, [&](const Vec4& v) { return inside(plane, v); });
            std::copy(cut, cut + n, poly);
        }
        for (int k = 0; k < n; ++k) visit(Vec4(Vec3(poly[k]), std::max(poly[k].w, nearPlane)));
    }
}

}  // namespace

float OcclusionBuffer::OccludingSize(const Vec3& extents) {
    float e[3] = {extents.x, extents.y, extents.z};
    std::sort(e, e + 3);
    return e[0] >= 0.5f && e[1] >= 2.0f ? e[1] : 0.0f;
}

void OcclusionBuffer::Begin(const glm::mat4& viewProj, const Vec3& eye, float nearPlane) {
    viewProj_ = viewProj;
    eye_ = eye;
    near_ = std::max(nearPlane, 1e-3f);
    faces_ = 0;
    // Only the cells drawn last frame need clearing.
    for (int y = drawnY0_; y < drawnY1_; ++y) {
        std::fill_n(&depth_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(drawnX0_)],
                    drawnX1_ - drawnX0_, 0.0f);
    }
    std::fill(tileFar_.begin(), tileFar_.end(), 0.0f);
    drawnX0_ = drawnY0_ = kWidth + kHeight;
    drawnX1_ = drawnY1_ = 0;
    tilesDirty_ = false;
}

void OcclusionBuffer::AddBox(const glm::mat4& model) {
    const Vec3 centre(model[3]);
    const Vec3 axes[3] = {Vec3(model[0]), Vec3(model[1]), Vec3(model[2])};
    for (int a = 0; a < 3; ++a) {
        const Vec3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
        for (const float side : {0.5f, -0.5f}) {
            const Vec3 faceCentre = centre + axes[a] * side;
            // Only the faces turned towards the eye.
            if (glm::dot(axes[a] * side, eye_ - faceCentre) <= 0) continue;
            const Vec4 corners[4] = {
                viewProj_ * Vec4(faceCentre - u - v, 1), viewProj_ * Vec4(faceCentre + u - v, 1),
                viewProj_ * Vec4(faceCentre + u + v, 1), viewProj_ * Vec4(faceCentre - u + v, 1)};
            AddFace(corners);
        }
    }
}

void OcclusionBuffer::AddFace(const Vec4 (&corners)[4]) {
    // Cut away what lies nearer than the near plane (it could be behind the eye).
    Vec4 clipped[8];
    const int n = CutPolygon(corners, 4, clipped, [this](const Vec4& v) { return v.w - near_; });
    if (n < 3) return;
    ScreenPoint p[8];
    float minX = kNothing, maxX = -kNothing, minY = kNothing, maxY = -kNothing;
    for (int i = 0; i < n; ++i) {
        p[i] = ToScreen(clipped[i]);
        minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
    }
    // Signed area: the edges are turned so that inside is where each edge function is positive.
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const ScreenPoint& a = p[i];
        const ScreenPoint& b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) < 1.0f) return;  // under a cell: it could not cover one whole
    const float turn = area > 0 ? 1.0f : -1.0f;
    struct Edge {
        float a, b, c;  // a x + b y + c >= 0 inside
    };
    Edge edges[8];
    for (int i = 0; i < n; ++i) {
        const ScreenPoint& s = p[i];
        const ScreenPoint& t = p[(i + 1) % n];
        edges[i] = {-(t.y - s.y) * turn, (t.x - s.x) * turn, 0};
        edges[i].c = -(edges[i].a * s.x + edges[i].b * s.y);
    }
    // 1 / depth = A x + B y + C over the face, from its three corners spanning the largest triangle.
    int i1 = 1, i2 = 2;
    float best = 0;
    for (int j = 1; j + 1 < n; ++j) {
        for (int k = j + 1; k < n; ++k) {
            const float cross =
                std::abs((p[j].x - p[0].x) * (p[k].y - p[0].y) - (p[k].x - p[0].x) * (p[j].y - p[0].y));
            if (cross > best) best = cross, i1 = j, i2 = k;
        }
    }
    const float det = (p[i1].x - p[0].x) * (p[i2].y - p[0].y) - (p[i2].x - p[0].x) * (p[i1].y - p[0].y);
    if (std::abs(det) < 1e-6f) return;
    const float dz1 = p[i1].invW - p[0].invW, dz2 = p[i2].invW - p[0].invW;
    const float A = (dz1 * (p[i2].y - p[0].y) - dz2 * (p[i1].y - p[0].y)) / det;
    const float B = (dz2 * (p[i1].x - p[0].x) - dz1 * (p[i2].x - p[0].x)) / det;
    const float C = p[0].invW - A * p[0].x - B * p[0].y;

    const int y0 = std::max(0, static_cast<int>(std::ceil(minY)));
    const int y1 = std::min(kHeight, static_cast<int>(std::floor(maxY)));  // rows y0 .. y1 - 1
    const float spanLo = std::max(0.0f, std::ceil(minX)),
                spanHi = std::min(static_cast<float>(kWidth), std::floor(maxX));
    if (spanLo >= spanHi || y0 >= y1) return;
    ++faces_;
    // A cell [x, x+1] x [y, y+1] is covered when its corner lowest on every edge function is inside;
    // in a row of a convex face those cells are one run, found edge by edge. The value kept is the
    // face's least 1 / depth over the cell (its farthest point), also at one of the corners.
    const float ox = A > 0 ? 0.0f : 1.0f, oy = B > 0 ? 0.0f : 1.0f;
    for (int y = y0; y < y1; ++y) {
        const auto fy = static_cast<float>(y);
        float lo = spanLo, hi = spanHi;  // cells lo .. hi - 1
        for (int e = 0; e < n && lo < hi; ++e) {
            const Edge& g = edges[e];
            // a * x + k >= 0 at the cell's lowest corner.
            const float k = g.a * (g.a > 0 ? 0.0f : 1.0f) + g.b * (fy + (g.b > 0 ? 0.0f : 1.0f)) + g.c;
            if (g.a > 0) {
                lo = std::max(lo, std::ceil(-k / g.a));
            } else if (g.a < 0) {
                hi = std::min(hi, std::floor(-k / g.a) + 1);
            } else if (k < 0) {
                hi = lo;
            }
        }
        if (lo >= hi) continue;
        float* row = &depth_[static_cast<std::size_t>(y) * kWidth];
        float invW = A * (lo + ox) + B * (fy + oy) + C;
        const int from = static_cast<int>(lo), to = static_cast<int>(hi);
        for (int x = from; x < to; ++x, invW += A) row[x] = std::max(row[x], invW);
        drawnX0_ = std::min(drawnX0_, from), drawnX1_ = std::max(drawnX1_, to);
        drawnY0_ = std::min(drawnY0_, y), drawnY1_ = std::max(drawnY1_, y + 1);
        tilesDirty_ = true;
    }
}

void OcclusionBuffer::FinishTiles() const {
    // Tiles away from every drawn cell stay at 0: nothing occludes there.
    for (int ty = drawnY0_ / kTile; ty <= (drawnY1_ - 1) / kTile; ++ty) {
        for (int tx = drawnX0_ / kTile; tx <= (drawnX1_ - 1) / kTile; ++tx) {
            float least = kNothing;
            for (int y = ty * kTile; y < std::min(kHeight, (ty + 1) * kTile); ++y) {
                const float* row = &depth_[static_cast<std::size_t>(y) * kWidth];
                for (int x = tx * kTile; x < std::min(kWidth, (tx + 1) * kTile); ++x)
                    least = std::min(least, row[x]);
            }
            tileFar_[static_cast<std::size_t>(ty) * kTilesX + static_cast<std::size_t>(tx)] = least;
        }
    }
    tilesDirty_ = false;
}

bool OcclusionBuffer::Hidden(const Vec3& lo, const Vec3& hi) const {
    if (drawnY0_ >= drawnY1_) return false;  // nothing occludes
    Vec4 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = viewProj_ * Vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1);
    float nearest = kNothing;
    float minX = kNothing, maxX = -kNothing, minY = kNothing, maxY = -kNothing;
    auto take = [&](const Vec4& clip) {
        const ScreenPoint s = ToScreen(clip);
        nearest = std::min(nearest, clip.w);
        minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
    };
    bool pastNearPlane = false;
    for (const Vec4& c : corner) pastNearPlane = pastNearPlane || c.w < near_;
    if (!pastNearPlane) {
        // Wholly beyond the near plane: the corners bound the projection and the depth.
        for (const Vec4& c : corner) take(c);
    } else {
        // Reaching past it, the box may be anywhere on screen, so only its part in view counts. Reaching
        // past the eye off to the side, it can then still be hidden by what stands before that part.
        ForEachVertexInView(corner, near_, take);
    }
    if (nearest == kNothing) return false;  // out of view: the frustum test's business
    // Every cell the projection touches, a margin of one for rounding.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    const int x1 = std::min(kWidth, static_cast<int>(std::floor(maxX)) + 2);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    const int y1 = std::min(kHeight, static_cast<int>(std::floor(maxY)) + 2);
    if (x0 >= x1 || y0 >= y1) return false;
    if (tilesDirty_) FinishTiles();
    // Hidden only behind something strictly nearer (a greater 1 / depth), so a box never hides itself.
    const float limit = (1.0f / nearest) * (1.0f + 1e-4f);
    for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty) {
        for (int tx = x0 / kTile; tx <= (x1 - 1) / kTile; ++tx) {
            if (tileFar_[static_cast<std::size_t>(ty) * kTilesX + static_cast<std::size_t>(tx)] > limit)
                continue;
            const int cx0 = std::max(x0, tx * kTile), cx1 = std::min(x1, (tx + 1) * kTile);
            const int cy0 = std::max(y0, ty * kTile), cy1 = std::min(y1, (ty + 1) * kTile);
            for (int y = cy0; y < cy1; ++y) {
                const float* row = &depth_[static_cast<std::size_t>(y) * kWidth];
                for (int x = cx0; x < cx1; ++x) {
                    if (row[x] <= limit) return false;
                }
            }
        }
    }
    return true;
}

}  // namespace platform

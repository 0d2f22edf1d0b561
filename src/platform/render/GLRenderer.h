#pragma once
// Draws the loaded scenes through OpenGL 3.3 core (GLES 3 compatible): still meshes from merged patches,
// moving ones batched by mesh and texture into instanced calls, billboard particles, camera-facing
// lines and skid-mark strips, with a directional light, ambient light and distance fog.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/OcclusionBuffer.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/StaticBatches.h"

namespace platform {

class Camera;
class Mesh;
class MeshRenderer;
class Texture;

class GLRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        long triangles = 0;
        int particles = 0;
        int culled = 0;    // renderers outside the view
        int occluded = 0;  // renderers in the view but hidden behind nearer buildings
    };

    GLRenderer();
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;

    // Needs a current GL context. Logs and returns false when the shaders can't be built.
    bool Init();
    // The work of the next RenderScene that draws nothing: merging still renderers, culling the patches
    // and drawing the occluders. It needs no finished frame, so the caller may run it while the previous
    // frame is still being rasterised; the scene must not change before RenderScene. RenderScene does it
    // itself when it was not called for the same camera and size.
    void Prepare(const Camera* camera, int width, int height);
    // Clears and draws what camera sees into the bound framebuffer of width x height pixels. Without a
    // camera only the clear colour is drawn.
    void RenderScene(const Camera* camera, int width, int height);
    const Stats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }
    void RestoreStats(const Stats& s) { stats_ = s; }
    // Counted by the 2D pass too, so the figure is the whole frame's.
    void CountDrawCall() { ++stats_.drawCalls; }

    // Skipping what nearer buildings hide (on by default); it changes no pixel, only the work.
    void SetOcclusionCulling(bool on) { occlusionCulling_ = on; }

    // Renderers drawn from merged patches at present (the rest go through instanced batches).
    std::size_t mergedCount() const { return statics_.mergedCount(); }

    // GPU copy of a texture (uploaded on first use and after it changes).
    GLuint TextureId(const Texture& texture);

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::uint64_t revision = 0;
        std::int64_t lastUsed = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t revision = 0;
        std::int64_t lastUsed = 0;
    };
    struct Instance {
        glm::mat4 model;
        Vec4 color;
        Vec4 emission;
    };
    struct Batch {
        const Mesh* mesh;
        const Texture* texture;
        bool transparent;
        bool mirrored;
        std::vector<Instance> instances;
    };
    struct ColorVertex {
        Vec3 position;
        Vec4 color;
    };

    struct Bounds {
        Vec3 centre{0};
        float radius = 0;
        std::uint64_t revision = 0;
    };
    GpuMesh& MeshFor(const Mesh& mesh);
    const Bounds& BoundsOf(const Mesh& mesh);
    // A placed mesh's bounding sphere in the world (centre, radius).
    Vec4 SphereOf(const glm::mat4& model, const Mesh& mesh);
    void DrawBatches(std::vector<Batch*>& batches, bool transparent);
    struct View {
        glm::mat4 view{1}, viewProj{1};
        Vec4 planes[6];  // frustum planes, pointing inwards
        Vec3 eye{0};
    };
    static View ViewOf(const Camera& camera, int width, int height);
    // What Prepare left for RenderScene; no camera when nothing is prepared.
    struct Prepared {
        const Camera* camera = nullptr;
        int width = 0, height = 0;
        View view;
    };
    struct VisiblePatch {
        const StaticBatches::Patch* patch = nullptr;
        float distance = 0;  // from the eye to its box
        // What it sends: index ranges, one draw each, and their triangles.
        std::array<StaticBatches::Range, StaticBatches::kFacings> runs{};
        int runCount = 0;
        long triangles = 0;
    };
    // The patches in the view, near to far (large ones tallest first), occluded ones left out, with
    // their runs planned.
    void CollectPatches(const Vec4 (&planes)[6], const Vec3& eye);
    // The runs of the band and drawing order v takes seen from eye.
    static void PlanRuns(VisiblePatch& v, const Vec3& eye);
    // Draws the patches' runs; trianglesLeft counts down what the visible patches still have to send.
    void DrawPatches(const std::vector<VisiblePatch>& patches, long& trianglesLeft);
    // The steps of RenderScene, in their order.
    void Clear(const Camera* camera, int width, int height);
    // The moving renderers in view and not hidden, as instances of their batches.
    void CollectInstances(const View& v);
    // Depth and face culling, and the light, fog and view of every lit program.
    void SetFrameState(const Camera& camera, const View& v);
    // The batches with instances this frame, the opaque ones' instances sorted near first.
    std::vector<Batch*> LiveBatchesNearFirst(const Vec3& eye);
    void DrawSkidMarks(const glm::mat4& viewProj);
    // Lines as camera-facing strips.
    void DrawLines(const Vec3& eye, const glm::mat4& viewProj);
    void DrawParticles(const glm::mat4& view, const glm::mat4& viewProj);
    void DrawColorTriangles(std::vector<ColorVertex>& vertices, const glm::mat4& viewProj);
    void Purge();

    // lit_ and litTextured_ place instances by their model matrices; the merged programs take vertices
    // already in world space.
    ShaderProgram lit_, litTextured_, merged_, mergedFlat_, mergedVertexFog_, mergedTextured_, particle_,
        color_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Mesh*, Bounds> bounds_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    GLuint instanceVbo_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0, particleVbo_ = 0;
    GLuint colorVao_ = 0, colorVbo_ = 0;
    GLuint whiteTexture_ = 0;
    std::map<std::tuple<const Mesh*, const Texture*, bool, bool>, Batch> batches_;
    StaticBatches statics_;
    OcclusionBuffer occlusion_;
    std::vector<VisiblePatch> smallPatches_, largePatches_;
    // Occluders are drawn from patches nearer than this: beyond it the fog thins what they would hide.
    static constexpr float kOccluderRange = 160;
    // The shortest fog (end - start) over which the small patches' fog is still mixed in per vertex.
    static constexpr float kLeastVertexFogSpan = 100;
    bool vertexFogExactEnough_ = true;
    std::vector<MeshRenderer*> moving_;
    std::vector<Vec4> particleData_;
    std::vector<ColorVertex> lineVertices_, skidVertices_;
    Stats stats_;
    std::int64_t frame_ = 0;
    // Triangles sent per hand-over to the rasteriser threads: often enough that they work while the
    // frame is still being sent, seldom enough that the hand-overs stay cheap.
    static constexpr long kFlushTriangles = 3000;
    long lastFlush_ = 0;
    bool ready_ = false;
    bool occlusionCulling_ = true;
    Prepared prepared_;
};

}  // namespace platform

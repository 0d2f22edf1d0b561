#include "platform/render/GLRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RunningSet.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkidMarks.h"
#include "platform/render/WhiteTexture.h"

namespace platform {

namespace {

// Lighting is worked out per vertex: every primitive but the round ones has flat faces, where that is
// exact, and the software rasteriser's cost is mostly per pixel, so the fragment stage only applies
// fog (and the texture, for textured batches). Fog follows the depth along the view direction, which
// is linear across a triangle and so exact when interpolated, even on a ground of two triangles; only
// its clamping at the start and end distances is not, which is why the clamp is done per pixel.
// VERTEX_FOG mixes the fog in per vertex instead, which saves the rasteriser a sixth of its work per
// pixel and is used for merged patches, whose triangles are at most 40 m wide (wider objects go to large
// patches), while the fog spans at least kLeastVertexFogSpan: across such a triangle the clamp shifts the
// fog by at most a quarter of the triangle's width over the span (a tenth here), where it starts or ends.
// Never for a large patch, whose corners may all lie in the fog while its middle is clear. MERGED takes
// vertices already placed in the world (merged patches), which spares the vertex stage the model matrix, the
// normal's transform and four attributes to fetch. Merged members are all opaque, so their colour is
// passed on without alpha: one channel fewer for the rasteriser to set up and interpolate per pixel.
// FLAT passes it uninterpolated, for large patches whose every triangle has one normal at all three
// corners (the grounds, roads and pavements), where the three corners' colours are the same anyway, and
// for every merged patch at the levels that take each triangle's light from one corner.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#ifndef MERGED
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
#endif
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProj;
uniform vec4 uFogPlane;  // world position to fog amount before clamping
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
#ifdef MERGED
#define COLOR(rgb, a) (rgb)
#ifdef FLAT
flat
#endif
out vec3 vColor;
#else
#define COLOR(rgb, a) vec4(rgb, a)
out vec4 vColor;
#endif
#ifndef VERTEX_FOG
out float vFog;
#endif
#ifdef TEXTURED
out vec2 vUv;
out vec3 vEmission;
#endif
void main() {
#ifdef MERGED
    // Merged vertices are in world space already, with normals of unit length.
    vec4 world = vec4(aPosition, 1.0);
    vec3 n = aNormal;
#else
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation-and-scale matrix, without inverting per vertex.
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(scale2, vec3(1e-8))));
#endif
    vec3 light = uAmbient + uLightColor * max(dot(n, uToLight), 0.0);
#ifdef TEXTURED
    vColor = COLOR(iColor.rgb * light, iColor.a);
    vEmission = iEmission.rgb;
    vUv = aUv;
#else
    vColor = COLOR(iColor.rgb * light + iEmission.rgb, iColor.a);
#endif
#ifdef VERTEX_FOG
    vColor.rgb = mix(vColor.rgb, uFogColor, clamp(dot(uFogPlane.xyz, world.xyz) + uFogPlane.w, 0.0, 1.0));
#else
    vFog = dot(uFogPlane.xyz, world.xyz) + uFogPlane.w;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
#ifdef MERGED
#ifdef FLAT
flat
#endif
in vec3 vColor;
#define ALPHA 1.0
#else
in vec4 vColor;
#define ALPHA vColor.a
#endif
#ifndef VERTEX_FOG
in float vFog;
#endif
#ifdef TEXTURED
in vec2 vUv;
in vec3 vEmission;
uniform sampler2D uTexture;
#endif
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 t = texture(uTexture, vUv);
    vec4 c = vec4(vColor.rgb * t.rgb + vEmission, ALPHA * t.a);
#else
    vec4 c = vec4(vColor.rgb, ALPHA);
#endif
#ifdef VERTEX_FOG
    fragColor = c;
#else
    fragColor = vec4(mix(c.rgb, uFogColor, clamp(vFog, 0.0, 1.0)), c.a);
#endif
}
)";

const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iPositionSize.w;
    vCorner = aCorner * 2.0;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

const char* kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

Vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

void SetInstanceAttributes(std::size_t byteOffset) {
    const GLsizei stride = sizeof(glm::mat4) + 2 * sizeof(Vec4);
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(byteOffset + i * sizeof(Vec4)));
        glVertexAttribDivisor(3 + i, 1);
    }
}

}  // namespace

GLRenderer::GLRenderer() = default;

GLRenderer::~GLRenderer() {
    // Without a current context the GL objects went with it.
    if (!ready_ || !SDL_GL_GetCurrentContext()) return;
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
    for (auto& [tex, gpu] : textures_) glDeleteTextures(1, &gpu.id);
    GLuint buffers[] = {instanceVbo_, quadVbo_, particleVbo_, colorVbo_};
    glDeleteBuffers(4, buffers);
    GLuint arrays[] = {quadVao_, colorVao_};
    glDeleteVertexArrays(2, arrays);
    glDeleteTextures(1, &whiteTexture_);
}

bool GLRenderer::Init() {
    if (ready_) return true;
    const std::string textured = "#define TEXTURED\n", vertexFog = "#define VERTEX_FOG\n";
    const std::string merged = "#define MERGED\n", flat = "#define FLAT\n";
    auto build = [](ShaderProgram& p, const char* name, const std::string& defines) {
        return p.Build(name, (defines + kLitVertex).c_str(), (defines + kLitFragment).c_str());
    };
    if (!build(lit_, "lit", "") || !build(litTextured_, "lit textured", textured) ||
        !build(mergedVertexFog_, "merged, fog per vertex", merged + vertexFog) ||
        !build(merged_, "merged", merged) || !build(mergedFlat_, "merged, lit evenly", merged + flat) ||
        !build(mergedTextured_, "merged textured", merged + textured) ||
        !particle_.Build("particle", kParticleVertex, kParticleFragment) ||
        !color_.Build("color", kColorVertex, kColorFragment)) {
        return false;
    }
    // Textured programs sample unit 0 throughout.
    for (ShaderProgram* p : {&litTextured_, &mergedTextured_}) {
        p->Use();
        glUniform1i(p->Uniform("uTexture"), 0);
    }
    glGenBuffers(1, &instanceVbo_);

    // Particles: a unit quad drawn once per particle.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    for (GLuint i = 0; i < 2; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec4),
                              reinterpret_cast<const void*>(i * sizeof(Vec4)));
        glVertexAttribDivisor(1 + i, 1);
    }

    glGenVertexArrays(1, &colorVao_);
    glBindVertexArray(colorVao_);
    glGenBuffers(1, &colorVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, color)));
    glBindVertexArray(0);

    // Drawn in place of a texture without usable pixels.
    whiteTexture_ = CreateWhiteTexture();
    ready_ = true;
    return true;
}

const GLRenderer::Bounds& GLRenderer::BoundsOf(const Mesh& mesh) {
    Bounds& b = bounds_[&mesh];
    if (b.revision == mesh.revision()) return b;
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Mesh::Vertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    b.centre = mesh.vertices.empty() ? Vec3(0) : (lo + hi) * 0.5f;
    b.radius = 0;
    for (const Mesh::Vertex& v : mesh.vertices)
        b.radius = std::max(b.radius, glm::distance(v.position, b.centre));
    b.revision = mesh.revision();
    return b;
}

GLRenderer::GpuMesh& GLRenderer::MeshFor(const Mesh& mesh) {
    GpuMesh& g = meshes_[&mesh];
    g.lastUsed = frame_;
    if (g.vao && g.revision == mesh.revision()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Mesh::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                          reinterpret_cast<const void*>(offsetof(Mesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                          reinterpret_cast<const void*>(offsetof(Mesh::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                          reinterpret_cast<const void*>(offsetof(Mesh::Vertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    g.revision = mesh.revision();
    return g;
}

GLuint GLRenderer::TextureId(const Texture& texture) {
    GpuTexture& g = textures_[&texture];
    g.lastUsed = frame_;
    if (g.id && g.revision == texture.revision()) return g.id;
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.pixels.size() <
            static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4) {
        Log::Warning("texture {} has no usable pixels; drawn white", texture.name);
        return whiteTexture_;
    }
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.revision = texture.revision();
    return g.id;
}

GLRenderer::View GLRenderer::ViewOf(const Camera& camera, int width, int height) {
    View v;
    const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    v.view = camera.worldToCameraMatrix();
    // The quality level's draw distance brings the far plane in, which culls what lies beyond with it.
    v.viewProj = camera.projectionMatrix(aspect, QualitySettings::Current().drawDistance) * v.view;
    // Frustum planes (Gribb-Hartmann), normalised, pointing inwards.
    const glm::mat4 t = glm::transpose(v.viewProj);
    v.planes[0] = t[3] + t[0], v.planes[1] = t[3] - t[0], v.planes[2] = t[3] + t[1];
    v.planes[3] = t[3] - t[1], v.planes[4] = t[3] + t[2], v.planes[5] = t[3] - t[2];
    for (Vec4& p : v.planes) p /= glm::length(Vec3(p));
    v.eye = camera.transform()->position();
    return v;
}

void GLRenderer::Prepare(const Camera* camera, int width, int height) {
    prepared_ = {};
    if (!ready_ || !camera || !Engine::Exists()) return;
    const View v = ViewOf(*camera, width, height);
    // Still renderers are drawn from merged patches; the rest go through the instanced batches.
    moving_.clear();
    statics_.Update(RunningSet<MeshRenderer>::All(), moving_);
    // The occluders are drawn afresh each frame, from the patches in view.
    occlusion_.Begin(v.viewProj, v.eye, camera->nearClipPlane);
    CollectPatches(v.planes, v.eye);
    prepared_ = {camera, width, height, v};
}

void GLRenderer::RenderScene(const Camera* camera, int width, int height) {
    ++frame_;
    lastFlush_ = 0;
    if (!ready_) return;
    if (!(prepared_.camera == camera && prepared_.width == width && prepared_.height == height)) {
        Prepare(camera, width, height);
    }
    const View v = prepared_.view;
    prepared_ = {};
    Clear(camera, width, height);
    if (!camera || !Engine::Exists()) return;

    CollectInstances(v);
    SetFrameState(*camera, v);
    std::vector<Batch*> live = LiveBatchesNearFirst(v.eye);
    // Moving things first (they are mostly near the camera), then still patches near to far, then the
    // large ones: a ground drawn last is hidden behind what stands on it before it is shaded.
    DrawBatches(live, false);
    long patchTrianglesLeft = 0;
    for (const auto* list : {&smallPatches_, &largePatches_}) {
        for (const VisiblePatch& p : *list) patchTrianglesLeft += p.triangles;
    }
    DrawPatches(smallPatches_, patchTrianglesLeft);
    DrawPatches(largePatches_, patchTrianglesLeft);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(live, true);
    // Skid marks lie on the road and are drawn before what floats above it.
    glDisable(GL_CULL_FACE);
    DrawSkidMarks(v.viewProj);
    DrawLines(v.eye, v.viewProj);
    DrawParticles(v.view, v.viewProj);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    if (frame_ % 600 == 0) Purge();
}

void GLRenderer::Clear(const Camera* camera, int width, int height) {
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    // Dithering (on by default in GL) costs the software rasteriser per pixel and shows nothing at 8 bits
    // per channel.
    glDisable(GL_DITHER);
    // Where the quality level cuts the view short, the sky takes the fog's colour, so what fades out
    // before the cut fades into it instead of standing out against it.
    Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    if (camera && QualitySettings::Current().drawDistance < camera->farClipPlane) {
        const Color fog = RenderSettings::Active().fogColor;
        bg = {fog.r, fog.g, fog.b, bg.a};
    }
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Vec4 GLRenderer::SphereOf(const glm::mat4& model, const Mesh& mesh) {
    const Bounds& b = BoundsOf(mesh);
    const float scale = std::sqrt(
        std::max({glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                  glm::dot(Vec3(model[2]), Vec3(model[2]))}));
    return Vec4(Vec3(model * Vec4(b.centre, 1)), b.radius * scale);
}

void GLRenderer::CollectInstances(const View& v) {
    auto inView = [&](const Vec4& sphere) {
        for (const Vec4& p : v.planes) {
            if (glm::dot(Vec3(p), Vec3(sphere)) + p.w < -sphere.w) return false;
        }
        return true;
    };
    // One walk over what Prepare left to draw one by one.
    for (auto& [key, b] : batches_) b.instances.clear();
    for (MeshRenderer* r : moving_) {
        const Mesh* mesh = r->sharedMeshPtr();
        if (!mesh || mesh->indices.empty()) continue;
        const Texture* tex = r->material.texture.get();
        const bool transparent = r->material.color.a < 0.999f;
        const glm::mat4 model = r->transform()->localToWorldMatrix();
        const Vec4 sphere = SphereOf(model, *mesh);
        if (!inView(sphere)) {
            ++stats_.culled;
            continue;
        }
        if (occlusion_.Hidden(Vec3(sphere) - sphere.w, Vec3(sphere) + sphere.w)) {
            ++stats_.occluded;
            continue;
        }
        if (!r->mesh) {
            // Far away a round primitive covers too few pixels to show its facets; lower quality levels
            // take it for further away than it is.
            const float distance =
                glm::distance(Vec3(model[3]), v.eye) * QualitySettings::Current().detailDistanceScale;
            mesh = Mesh::PrimitiveAtDetail(r->primitive,
                                           Mesh::DetailAt(distance, Mesh::PrimitiveSize(r->primitive, model)))
                       .get();
        }
        // A mirroring scale turns the winding inside out; such instances are drawn with the front
        // face flipped, so their outsides stay the faces that show.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        Batch& b = batches_[{mesh, tex, transparent, mirrored}];
        b.mesh = mesh, b.texture = tex, b.transparent = transparent, b.mirrored = mirrored;
        b.instances.push_back({model, ToVec4(r->material.color), ToVec4(r->material.emission)});
    }
}

void GLRenderer::SetFrameState(const Camera& camera, const View& v) {
    const RenderSettings& settings = RenderSettings::Active();
    const Light* sun = Light::Sun();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view flips handedness (the camera's right is +x while it looks along +z), so outward
    // faces wound counter-clockwise in the world reach the screen clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    const Vec3 toLight = sun ? -glm::normalize(sun->direction()) : glm::normalize(Vec3(0.3f, 1, 0.2f));
    const Vec3 lightColor = sun ? Vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity : Vec3(0);
    // Fog amount = (depth along the view - start) / (end - start), as a plane in world space. Where the
    // quality level's draw distance cuts the view short, fog fades the world out before the cut even in a
    // scene without fog of its own.
    const QualityLevel& quality = QualitySettings::Current();
    Vec4 fogPlane(0);
    vertexFogExactEnough_ = true;
    if (settings.fog || quality.drawDistance < camera.farClipPlane) {
        const auto [start, end] =
            settings.fog
                ? QualitySettings::FogRange(quality, settings.fogStartDistance, settings.fogEndDistance)
                : QualitySettings::FogRange(quality, quality.fogStartDistance, quality.fogEndDistance);
        const Vec3 forward = camera.transform()->forward();
        const float span = std::max(end - start, 0.001f);
        fogPlane = Vec4(forward / span, -(glm::dot(forward, v.eye) + start) / span);
        vertexFogExactEnough_ = span >= kLeastVertexFogSpan;
    }
    for (ShaderProgram* p :
         {&lit_, &litTextured_, &merged_, &mergedFlat_, &mergedVertexFog_, &mergedTextured_}) {
        p->Use();
        glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, &v.viewProj[0][0]);
        glUniform4fv(p->Uniform("uFogPlane"), 1, &fogPlane[0]);
        glUniform3fv(p->Uniform("uToLight"), 1, &toLight[0]);
        glUniform3fv(p->Uniform("uLightColor"), 1, &lightColor[0]);
        glUniform3f(p->Uniform("uAmbient"), settings.ambientLight.r, settings.ambientLight.g,
                    settings.ambientLight.b);
        glUniform3f(p->Uniform("uFogColor"), settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    }
    glActiveTexture(GL_TEXTURE0);
}

std::vector<GLRenderer::Batch*> GLRenderer::LiveBatchesNearFirst(const Vec3& eye) {
    std::vector<Batch*> live;
    for (auto& [key, b] : batches_) {
        if (b.instances.empty()) continue;
        live.push_back(&b);
        // Near first, so the depth test rejects hidden fragments before they are shaded.
        if (!b.transparent) {
            std::sort(b.instances.begin(), b.instances.end(), [&](const Instance& x, const Instance& y) {
                return glm::dot(Vec3(x.model[3]) - eye, Vec3(x.model[3]) - eye) <
                       glm::dot(Vec3(y.model[3]) - eye, Vec3(y.model[3]) - eye);
            });
        }
    }
    return live;
}

void GLRenderer::DrawSkidMarks(const glm::mat4& viewProj) {
    skidVertices_.clear();
    for (SkidMarks* s : RunningSet<SkidMarks>::All()) {
        const auto& sections = s->sections();
        for (const SkidMarks::Section& sec : sections) {
            if (!s->Joins(sec)) continue;
            const SkidMarks::Section& last = sections[static_cast<std::size_t>(sec.lastIndex)];
            const Vec4 c0(s->color.r, s->color.g, s->color.b, s->color.a * last.intensity);
            const Vec4 c1(s->color.r, s->color.g, s->color.b, s->color.a * sec.intensity);
            skidVertices_.insert(skidVertices_.end(), {{last.left, c0},
                                                       {last.right, c0},
                                                       {sec.right, c1},
                                                       {last.left, c0},
                                                       {sec.right, c1},
                                                       {sec.left, c1}});
        }
    }
    DrawColorTriangles(skidVertices_, viewProj);
}

void GLRenderer::DrawLines(const Vec3& eye, const glm::mat4& viewProj) {
    lineVertices_.clear();
    for (LineRenderer* l : RunningSet<LineRenderer>::All()) {
        const std::vector<Vec3> pts = l->WorldPoints();
        if (pts.size() < 2) continue;
        const float n = static_cast<float>(pts.size() - 1);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
            const Vec3 along = pts[i + 1] - pts[i];
            Vec3 side = glm::cross(along, eye - pts[i]);
            if (glm::length(side) < 1e-6f) continue;
            side = glm::normalize(side);
            const float w0 = glm::mix(l->startWidth, l->endWidth, t0) * 0.5f;
            const float w1 = glm::mix(l->startWidth, l->endWidth, t1) * 0.5f;
            const Vec4 c0 = glm::mix(ToVec4(l->startColor), ToVec4(l->endColor), t0);
            const Vec4 c1 = glm::mix(ToVec4(l->startColor), ToVec4(l->endColor), t1);
            const Vec3 a = pts[i] + side * w0, b = pts[i] - side * w0;
            const Vec3 c = pts[i + 1] - side * w1, d = pts[i + 1] + side * w1;
            lineVertices_.insert(lineVertices_.end(), {{a, c0}, {b, c0}, {c, c1}, {a, c0}, {c, c1}, {d, c1}});
        }
    }
    DrawColorTriangles(lineVertices_, viewProj);
}

void GLRenderer::DrawBatches(std::vector<Batch*>& batches, bool transparent) {
    std::vector<Instance> all;
    struct Span {
        Batch* batch;
        std::size_t first, count;
    };
    std::vector<Span> spans;
    for (Batch* b : batches) {
        if (b->transparent != transparent) continue;
        spans.push_back({b, all.size(), b->instances.size()});
        all.insert(all.end(), b->instances.begin(), b->instances.end());
    }
    if (all.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(Instance)), all.data(),
                 GL_STREAM_DRAW);
    const ShaderProgram* current = nullptr;
    for (const Span& s : spans) {
        GpuMesh& g = MeshFor(*s.batch->mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        SetInstanceAttributes(s.first * sizeof(Instance));
        // Sampling costs the software rasteriser dearly, so untextured batches have a program without it.
        const ShaderProgram& program = s.batch->texture ? litTextured_ : lit_;
        if (&program != current) {
            program.Use();
            current = &program;
        }
        glFrontFace(s.batch->mirrored ? GL_CCW : GL_CW);
        if (s.batch->texture) glBindTexture(GL_TEXTURE_2D, TextureId(*s.batch->texture));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(s.count));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(s.count);
        stats_.triangles += static_cast<long>(g.indexCount / 3) * static_cast<long>(s.count);
    }
    glFrontFace(GL_CW);
}

void GLRenderer::CollectPatches(const Vec4 (&planes)[6], const Vec3& eye) {
    smallPatches_.clear();
    largePatches_.clear();
    for (const auto& owned : statics_.patches()) {
        const StaticBatches::Patch& p = *owned;
        if (p.triangles == 0) continue;
        bool inside = true;
        for (const Vec4& pl : planes) {
            // The box corner furthest along the plane's inward normal.
            const Vec3 far(pl.x > 0 ? p.hi.x : p.lo.x, pl.y > 0 ? p.hi.y : p.lo.y,
                           pl.z > 0 ? p.hi.z : p.lo.z);
            if (glm::dot(Vec3(pl), far) + pl.w < 0) {
                inside = false;
                break;
            }
        }
        if (!inside) {
            stats_.culled += static_cast<int>(p.members.size());
            continue;
        }
        const Vec3 gap = glm::max(glm::max(p.lo - eye, eye - p.hi), Vec3(0));
        (p.large ? largePatches_ : smallPatches_).push_back({&p, glm::length(gap)});
    }
    std::sort(smallPatches_.begin(), smallPatches_.end(),
              [](const VisiblePatch& a, const VisiblePatch& b) { return a.distance < b.distance; });
    // Large patches go highest first, so a ground under roads and pavements comes last.
    std::sort(largePatches_.begin(), largePatches_.end(),
              [](const VisiblePatch& a, const VisiblePatch& b) { return a.patch->hi.y > b.patch->hi.y; });
    // The buildings near the eye hide most of what lies further off.
    for (const auto* list : {&smallPatches_, &largePatches_}) {
        for (const VisiblePatch& v : *list) {
            if (!occlusionCulling_ || v.distance > kOccluderRange) continue;
            for (const StaticBatches::Patch::Occluder& o : v.patch->occluders) {
                if (o.size >= glm::distance(Vec3(o.box[3]), eye) * OcclusionBuffer::kLeastOccluderAngle) {
                    occlusion_.AddBox(o.box);
                }
            }
        }
    }
    for (auto* list : {&smallPatches_, &largePatches_}) {
        std::erase_if(*list, [&](const VisiblePatch& v) {
            if (!occlusion_.Hidden(v.patch->lo, v.patch->hi)) return false;
            stats_.occluded += static_cast<int>(v.patch->members.size());
            return true;
        });
        for (VisiblePatch& v : *list) PlanRuns(v, eye);
    }
}

void GLRenderer::PlanRuns(VisiblePatch& v, const Vec3& eye) {
    const StaticBatches::Patch& p = *v.patch;
    const StaticBatches::Order order = StaticBatches::OrderFor(p, eye);
    const StaticBatches::Range* ranges =
        StaticBatches::BandAt(p, v.distance * QualitySettings::Current().detailDistanceScale).ranges[order];
    // Facing groups seen from behind are skipped; neighbouring groups that are drawn make one run.
    v.runCount = 0;
    v.triangles = 0;
    StaticBatches::Range run;
    auto close = [&] {
        if (run.count == 0) return;
        v.runs[static_cast<std::size_t>(v.runCount++)] = run;
        v.triangles += run.count / 3;
        run.count = 0;
    };
    for (const StaticBatches::Facing facing : StaticBatches::LayoutOf(order)) {
        const StaticBatches::Range& r = ranges[facing];
        if (r.count == 0) continue;
        if (glm::dot(StaticBatches::Axis(facing), eye) <= p.backBelow[facing]) {
            close();
            continue;
        }
        if (run.count > 0 && r.first != run.first + run.count) close();
        if (run.count == 0) run.first = r.first;
        run.count += r.count;
    }
    close();
}

void GLRenderer::DrawPatches(const std::vector<VisiblePatch>& visible, long& trianglesLeft) {
    const ShaderProgram* current = nullptr;
    // Fog is mixed in per pixel wherever per vertex would be visibly wrong: on every large patch, under a
    // short fog, and at the levels that light each triangle from one corner (one corner's fog across a
    // 40 m wall is as wrong as a large patch's), whose flat colour then leaves the fog the only value the
    // rasteriser interpolates.
    const bool flatShading = QualitySettings::Current().flatShading;
    for (const VisiblePatch& v : visible) {
        const StaticBatches::Patch& p = *v.patch;
        const ShaderProgram& program = p.texture                           ? mergedTextured_
                                       : flatShading                       ? mergedFlat_
                                       : p.large && p.evenlyLit            ? mergedFlat_
                                       : p.large || !vertexFogExactEnough_ ? merged_
                                                                           : mergedVertexFog_;
        if (&program != current) {
            program.Use();
            current = &program;
        }
        if (p.texture) glBindTexture(GL_TEXTURE_2D, TextureId(*p.texture));
        glBindVertexArray(p.vao);
        for (int i = 0; i < v.runCount; ++i) {
            const StaticBatches::Range& r = v.runs[static_cast<std::size_t>(i)];
            glDrawElements(
                GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::size_t>(r.first) * sizeof(std::uint32_t)));
            ++stats_.drawCalls;
            stats_.triangles += r.count / 3;
        }
        stats_.instances += static_cast<int>(p.members.size());
        trianglesLeft -= v.triangles;
        // The raster threads start on what has been sent while the rest is being set up. A hand-over
        // costs them time of its own (measured, however the frame is split), so it is not worth it for
        // the last few triangles.
        if (stats_.triangles - lastFlush_ >= kFlushTriangles && trianglesLeft >= kFlushTriangles) {
            glFlush();
            lastFlush_ = stats_.triangles;
        }
    }
}

void GLRenderer::DrawParticles(const glm::mat4& view, const glm::mat4& viewProj) {
    particleData_.clear();
    for (ParticleSystem* p : RunningSet<ParticleSystem>::All()) {
        for (const ParticleSystem::Particle& q : p->particles()) {
            const float t = std::clamp(q.age / q.lifetime, 0.0f, 1.0f);
            const float size = q.size * glm::mix(1.0f, p->endSizeMultiplier, t);
            const Vec4 c = glm::mix(ToVec4(q.color), ToVec4(p->endColor) * Vec4(1, 1, 1, q.color.a), t);
            particleData_.push_back(Vec4(q.position, size));
            particleData_.push_back(c);
        }
    }
    if (particleData_.empty()) return;
    particle_.Use();
    glUniformMatrix4fv(particle_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    // The camera's right and up in world space are the first two rows of the view's rotation.
    const Vec3 right(view[0][0], view[1][0], view[2][0]);
    const Vec3 up(view[0][1], view[1][1], view[2][1]);
    glUniform3fv(particle_.Uniform("uCameraRight"), 1, &right[0]);
    glUniform3fv(particle_.Uniform("uCameraUp"), 1, &up[0]);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(Vec4)),
                 particleData_.data(), GL_STREAM_DRAW);
    const auto count = static_cast<GLsizei>(particleData_.size() / 2);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    ++stats_.drawCalls;
    stats_.particles += count;
    stats_.triangles += 2L * count;
}

void GLRenderer::DrawColorTriangles(std::vector<ColorVertex>& vertices, const glm::mat4& viewProj) {
    if (vertices.empty()) return;
    color_.Use();
    glUniformMatrix4fv(color_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glBindVertexArray(colorVao_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(vertices.size() / 3);
}

void GLRenderer::Purge() {
    // GPU copies of meshes and textures nobody drew for a while (their owners may be gone).
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > 300) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            bounds_.erase(it->first);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > 300) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(batches_, [](const auto& kv) { return kv.second.instances.empty(); });
}

}  // namespace platform

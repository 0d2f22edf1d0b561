#pragma once
// Draws a mesh (a built-in primitive, or a loaded one when `mesh` is set) with a material at its
// object's transform. Renderers sharing a mesh and texture are drawn together in one instanced call;
// renderers that stay still are merged with their neighbours (see StaticBatches).
#include <cstdint>
#include <memory>

#include "platform/core/RunningSet.h"
#include "platform/data/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

template <>
struct EnumInfo<PrimitiveType> {
    static constexpr const char* name = "PrimitiveType";
    static constexpr std::pair<PrimitiveType, const char*> entries[] = {
        {PrimitiveType::Box, "Box"},           {PrimitiveType::Sphere, "Sphere"},
        {PrimitiveType::Cylinder, "Cylinder"}, {PrimitiveType::Capsule, "Capsule"},
        {PrimitiveType::Plane, "Plane"},       {PrimitiveType::Ramp, "Ramp"}};
};

class MeshRenderer : public RunningComponent<MeshRenderer> {
public:
    PrimitiveType primitive = PrimitiveType::Box;
    std::shared_ptr<Mesh> mesh;  // overrides the primitive when set
    Material material;

    const Mesh& sharedMesh() const;
    const Mesh* sharedMeshPtr() const { return mesh ? mesh.get() : Mesh::Primitive(primitive).get(); }
    // Never shared by two renderers in one run (copies take a new one); the renderer keys its
    // per-object state by it.
    std::uint64_t drawId() const { return drawId_.value; }

    static void Fields(FieldList<MeshRenderer>& f);

private:
    struct DrawId {
        DrawId() : value(++s_last) {}
        DrawId(const DrawId&) : value(++s_last) {}
        DrawId& operator=(const DrawId&) { return *this; }
        std::uint64_t value;
        static inline std::uint64_t s_last = 0;
    };
    DrawId drawId_;
};

}  // namespace platform

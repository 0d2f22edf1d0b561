#pragma once
// Draws a mesh (a built-in primitive, or a loaded one when `mesh` is set) with a material at its
// object's transform. Renderers sharing a mesh and texture are drawn together in one instanced call.
#include <memory>

#include "platform/core/Component.h"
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

class MeshRenderer : public Component {
public:
    PrimitiveType primitive = PrimitiveType::Box;
    std::shared_ptr<Mesh> mesh;  // overrides the primitive when set
    Material material;

    const Mesh& sharedMesh() const;
    const Mesh* sharedMeshPtr() const { return mesh ? mesh.get() : Mesh::Primitive(primitive).get(); }

    static void Fields(FieldList<MeshRenderer>& f);
};

}  // namespace platform

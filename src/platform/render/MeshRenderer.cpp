/*
 * Resolves which mesh a renderer draws and lists by name the fields that describe it: primitive,
 * overriding mesh and material.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/data/ComponentRegistry.h"

namespace platform {

const Mesh& MeshRenderer::sharedMesh() const {
    return *sharedMeshPtr();
}

void MeshRenderer::Fields(FieldList<MeshRenderer>& f) {
    f("primitive", &MeshRenderer::primitive);
    f("mesh", &MeshRenderer::mesh);
    f("material", &MeshRenderer::material);
}
CD_COMPONENT(MeshRenderer);

}  // namespace platform

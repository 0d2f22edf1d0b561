/*
 * Finds the row of tyre and ground settings for the surface under a wheel. GroundIndexAt tries the
 * collider's material through IndexOf, then the painted terrain layer, and falls back to row 0;
 * Row turns the resulting index into a pointer. One table is shared through a KitAsset holder,
 * which Instance reads and SetInstance replaces. The Fields functions tie member names to members,
 * so renaming one there changes the name its data is known by.
 */
#include "platform/carkit/PhysicsGroundMaterials.h"

#include "platform/carkit/KitAsset.h"
#include "platform/carkit/PhysicsCarSceneManager.h"
#include "platform/carkit/PhysicsCarTerrain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
KitAsset<PhysicsGroundMaterials>& Current() {
    // A function-local static is built on the first call, so the holder does not depend on the
    // order in which other globals are set up.
    static KitAsset<PhysicsGroundMaterials> asset("settings/PhysicsGroundMaterials.json");
    return asset;
}
}  // namespace

void PhysicsGroundMaterials::GroundMaterialFrictions::Fields(FieldList<GroundMaterialFrictions>& f) {
    f("groundMaterial", &GroundMaterialFrictions::groundMaterial);
    f("forwardStiffness", &GroundMaterialFrictions::forwardStiffness);
    f("sidewaysStiffness", &GroundMaterialFrictions::sidewaysStiffness);
    f("slip", &GroundMaterialFrictions::slip);
    f("damp", &GroundMaterialFrictions::damp);
    f("volume", &GroundMaterialFrictions::volume);
    f("groundParticles", &GroundMaterialFrictions::groundParticles);
    f("groundSound", &GroundMaterialFrictions::groundSound);
    f("skidmark", &GroundMaterialFrictions::skidmark);
    f("deflate", &GroundMaterialFrictions::deflate);
}

void PhysicsGroundMaterials::TerrainFrictions::Fields(FieldList<TerrainFrictions>& f) {
    f("groundMaterial", &TerrainFrictions::groundMaterial);
    f("splatmapIndexes", &TerrainFrictions::splatmapIndexes);
}

int PhysicsGroundMaterials::IndexOf(const PhysicMaterial* material) const {
    for (std::size_t i = 0; i < frictions.size(); ++i) {
        // The comparison is by pointer, so two materials with equal values are still different. A
        // null argument matches the first row that has no material set.
        if (frictions[i].groundMaterial.get() == material) return static_cast<int>(i);
    }
    return -1;
}

int PhysicsGroundMaterials::GroundIndexAt(const PhysicMaterial* material, const Vec3& wheelPosition,
                                          const PhysicsCarSceneManager* scene) const {
    const int direct = IndexOf(material);
    // A direct row wins: a terrain material that also has its own row here never reaches the
    // painted-layer lookup.
    if (direct >= 0) return direct;
    if (scene && scene->terrainsInitialized()) {
        for (const TerrainFrictions& row : terrainFrictions) {
            if (row.groundMaterial.get() != material) continue;
            const PhysicsCarTerrain* terrain = scene->FindTerrain(material);
            if (!terrain) continue;
            const int layer = terrain->TextureLayerAt(wheelPosition);
            if (layer >= 0 && layer < static_cast<int>(row.splatmapIndexes.size())) {
                // With splatmapIndexes {2, 0, 5}, layer 2 maps to row 5, which is returned only if
                // frictions has at least 6 rows.
                const int mapped = row.splatmapIndexes[static_cast<std::size_t>(layer)];
                if (mapped >= 0 && mapped < static_cast<int>(frictions.size())) return mapped;
            }
            Log::Warning("PhysicsGroundMaterials: terrain layer {} has no ground row", layer);
            // The first mapping whose terrain is found settles the answer; later rows for the same
            // material are not tried. Row 0 is returned even when frictions is empty, and Row(0)
            // is then null.
            return 0;
        }
    }
    return 0;
}

const PhysicsGroundMaterials::GroundMaterialFrictions* PhysicsGroundMaterials::Row(int index) const {
    if (index < 0 || index >= static_cast<int>(frictions.size())) return nullptr;
    // The pointer aims into the vector, so it holds only until frictions is resized or replaced.
    return &frictions[static_cast<std::size_t>(index)];
}

PhysicsGroundMaterials& PhysicsGroundMaterials::Instance() {
    return Current().Get();
}

void PhysicsGroundMaterials::SetInstance(std::shared_ptr<PhysicsGroundMaterials> table) {
    Current().Set(std::move(table));
}

void PhysicsGroundMaterials::Fields(FieldList<PhysicsGroundMaterials>& f) {
    f("frictions", &PhysicsGroundMaterials::frictions);
    f("terrainFrictions", &PhysicsGroundMaterials::terrainFrictions);
}

}  // namespace platform

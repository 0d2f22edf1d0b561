#pragma once
// The ground-material table shared by every wheel: per physic material the tyre grip, slip threshold,
// sound, particles, skid-mark style and whether it deflates tyres; and per terrain material a map
// from painted texture layer to a row.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"
#include "platform/data/DataAsset.h"
#include "platform/physics/PhysicMaterial.h"

namespace platform {

class GameObject;
class PhysicsCarSceneManager;

class PhysicsGroundMaterials : public DataAssetOf<PhysicsGroundMaterials> {
public:
    struct GroundMaterialFrictions {
        std::shared_ptr<PhysicMaterial> groundMaterial;
        float forwardStiffness = 1;
        float sidewaysStiffness = 1;
        float slip = 0.25f;  // total slip above which the wheel skids (marks, particles)
        float damp = 1;
        float volume = 1;
        Ref<GameObject> groundParticles;
        std::shared_ptr<AudioClip> groundSound;
        int skidmark = 0;  // style index for the skid-mark renderer
        bool deflate = false;
        static void Fields(FieldList<GroundMaterialFrictions>& f);
    };
    struct TerrainFrictions {
        std::shared_ptr<PhysicMaterial> groundMaterial;
        std::vector<int> splatmapIndexes;  // texture layer -> row of `frictions`
        static void Fields(FieldList<TerrainFrictions>& f);
    };

    std::vector<GroundMaterialFrictions> frictions;
    std::vector<TerrainFrictions> terrainFrictions;

    // First row whose material is `material` (compared by identity), or -1.
    int IndexOf(const PhysicMaterial* material) const;
    // Row for a wheel touching a collider with `material` at `wheelPosition`: a direct row, else the
    // terrain mapping of the painted layer under the wheel, else 0.
    int GroundIndexAt(const PhysicMaterial* material, const Vec3& wheelPosition,
                      const PhysicsCarSceneManager* scene) const;
    const GroundMaterialFrictions* Row(int index) const;

    // "settings/PhysicsGroundMaterials.json", loaded once per engine; an error gives an empty table.
    static PhysicsGroundMaterials& Instance();
    static void SetInstance(std::shared_ptr<PhysicsGroundMaterials> table);

    static void Fields(FieldList<PhysicsGroundMaterials>& f);
};

}  // namespace platform

#pragma once
// A car's paint: each car wakes in a colour from its model's list, drawn from the game's seeded random
// source (so a run is reproduced by its seed). Material i takes colour (k + i) modulo the list's length,
// k being the car's draw; each material is the set of renderers painted alike (the body's panels). A car
// taken off the road and put back on it (the traffic pool) is painted anew.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
template <class T>
class FieldList;
class MeshRenderer;
}  // namespace platform

namespace game {

class CarColorSO;

class CarModelColor : public platform::Component {
public:
    struct CarMaterial {
        std::vector<platform::Ref<platform::MeshRenderer>> renderers;
        static void Fields(platform::FieldList<CarMaterial>& f);
    };

    std::vector<CarMaterial> CarMaterials;
    std::shared_ptr<CarColorSO> carColor;

    // Paints the materials starting at colour `first` of the list.
    void Paint(int first);
    int paintedFrom() const { return first_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<CarModelColor>& f);

private:
    void PaintAtRandom();
    int first_ = -1;
    bool wasDisabled_ = false;
};

}  // namespace game

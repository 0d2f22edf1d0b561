#pragma once
// Two straight lines kept between four points (a road crossing's guide lines).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class LineRenderer;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class DrawLines : public platform::Component {
public:
    platform::Ref<platform::GameObject> pointA, pointB, pointC, pointD;
    platform::Ref<platform::LineRenderer> lineRenderer1, lineRenderer2;

    void Start() override;
    void Update() override;
    static void Fields(platform::FieldList<DrawLines>& f);
};

}  // namespace game

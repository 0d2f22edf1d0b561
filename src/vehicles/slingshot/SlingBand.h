#pragma once
// One elastic band of the sling shot, drawn as a line from its post to the cradle's end wherever the
// cradle is pulled.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
template <class T>
class FieldList;
class LineRenderer;
class Transform;
}  // namespace platform

namespace game {

class SlingBand : public platform::Component {
public:
    platform::Ref<platform::Transform> from, to;
    platform::Ref<platform::LineRenderer> line;  // found on this object when empty

    void Start() override;
    void LateUpdate() override;
    static void Fields(platform::FieldList<SlingBand>& f);
};

}  // namespace game

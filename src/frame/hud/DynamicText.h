#pragma once
// Shrinks a label's font as its text grows: 50 less one per character, never below 0.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class DynamicText : public platform::Component {
public:
    platform::Ref<platform::Text> textComponent;

    // Characters counted as 16-bit text units: one for most, two for those beyond the basic plane.
    static int TextUnits(std::string_view utf8);
    static float FontSizeFor(std::string_view utf8);

    void Update() override;
    static void Fields(platform::FieldList<DynamicText>& f);
};

}  // namespace game

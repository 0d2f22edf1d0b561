#include "frame/hud/DynamicText.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace game {

using namespace platform;

CD_COMPONENT(DynamicText);

void DynamicText::Fields(FieldList<DynamicText>& f) {
    f("textComponent", &DynamicText::textComponent);
}

int DynamicText::TextUnits(std::string_view utf8) {
    int units = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte belongs to the character before
        // A four-byte sequence is a character beyond the basic plane: a surrogate pair.
        units += (b & 0xF8) == 0xF0 ? 2 : 1;
    }
    return units;
}

float DynamicText::FontSizeFor(std::string_view utf8) {
    return static_cast<float>(std::max(0, 50 - TextUnits(utf8)));
}

void DynamicText::Update() {
    if (Text* t = textComponent.get()) t->fontSize = FontSizeFor(t->text);
}

}  // namespace game

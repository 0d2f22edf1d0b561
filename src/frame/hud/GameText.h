#pragma once
// A message with its font size, as the designer sets it for the death screen.
#include <string>

namespace platform {
template <class T>
class FieldList;
}

namespace game {

struct GameText {
    std::string text;
    float size = 0;

    static void Fields(platform::FieldList<GameText>& f);
};

}  // namespace game

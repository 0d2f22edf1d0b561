/*
 * Lists the message's text and size as its data fields.
 */
#include "frame/hud/GameText.h"

#include "platform/data/Fields.h"

namespace game {

void GameText::Fields(platform::FieldList<GameText>& f) {
    f("text", &GameText::text);
    f("size", &GameText::size);
}

}  // namespace game

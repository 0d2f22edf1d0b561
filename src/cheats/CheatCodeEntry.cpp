/*
 * Registers the four members of a cheat code row, each under its own member name, for the field
 * list.
 */
#include "cheats/CheatCodeEntry.h"

#include "platform/data/Fields.h"

namespace game {

void CheatCodeEntry::Fields(platform::FieldList<CheatCodeEntry>& f) {
    f("Description", &CheatCodeEntry::Description);
    f("Code", &CheatCodeEntry::Code);
    f("showYoutubeButton", &CheatCodeEntry::showYoutubeButton);
    f("youtubeDescription", &CheatCodeEntry::youtubeDescription);
}

}  // namespace game

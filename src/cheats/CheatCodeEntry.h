#pragma once
// One row of the phone's list of cheat codes: what the code does, or a button that opens a video.
#include <string>
#include <utility>

namespace platform {
template <class T>
class FieldList;
}

namespace game {

struct CheatCodeEntry {
    std::string Description;
    std::string Code;
    bool showYoutubeButton = false;
    // The video link the row's button opens.
    std::string youtubeDescription;

    CheatCodeEntry() = default;
    CheatCodeEntry(std::string code, std::string description)
        : Description(std::move(description)), Code(std::move(code)) {}

    static void Fields(platform::FieldList<CheatCodeEntry>& f);
};

}  // namespace game

#pragma once
// What every character's death but the player's does in the game, added to the character kit's death
// routine: a crime point for the wanted level and cash, 200 for a police officer (a character with the
// patrol brain) and 100 for anyone else, who is also counted by KitCharacter::OnNpcDead. Zombies (the
// characters with the zombie brain) are no crime and pay nothing.
namespace platform {
class KitCharacter;
}

namespace game {

class CharacterDeath {
public:
    static constexpr int kOfficerCash = 200;
    static constexpr int kPersonCash = 100;

    static void OnNonPlayerDeath(platform::KitCharacter& dead);
};

}  // namespace game

#pragma once
// The title screen's menu: free play, the settings panel, the modes list, the rating prompt, the maker's
// three social pages and quitting. Its buttons are wired to these operations when it starts.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {
class Button;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class Settings;
class ModesUI;
class ModesDataSo;

class MainMenu : public platform::Component {
public:
    // Whether the main menu has been shown before in this run (a return from the game).
    static inline bool mainMenuLoaded = false;

    platform::Ref<Settings> settings;
    platform::Ref<game::ModesUI> ModesUI;
    // The shared modes record that Play resets to free roam.
    std::shared_ptr<ModesDataSo> modesDataSo;
    // The social pages (web addresses; anything else is refused by the links layer).
    std::string youtubeUrl;
    std::string instaUrl;
    std::string facebookUrl;
    platform::Ref<platform::Button> playButton, settingsButton, modesButton, rateButton, youtubeButton,
        instaButton, facebookButton, quitButton;

    void Play();
    void Setting();
    void ModesButtons();
    void RateButton();
    void YoutubeButton();
    void InstaButton();
    void FacebookButton();
    void Quit();

    void Start() override;
    static void Fields(platform::FieldList<MainMenu>& f);

private:
    platform::Sequence DelayedInterstitial();
    platform::Sequence QuitAfterSound();
};

}  // namespace game

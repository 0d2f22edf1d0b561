#pragma once
// Store pictures: at a key press, renders the main camera once per listed resolution into PNG files
// in the screenshots folder beside the player's data folder.
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/render/TextureFormat.h"

namespace platform {
template <class T>
class FieldList;
}

namespace game {

class ScreenshotHandler : public platform::Component {
public:
    struct Resolution {
        int width = 0;
        int height = 0;
        static void Fields(platform::FieldList<Resolution>& f);
    };

    bool IsTransparent = false;
    bool OpenFileDirecoty = true;
    platform::TextureFormat transp = platform::TextureFormat::ARGB32;
    platform::TextureFormat nonTransp = platform::TextureFormat::RGB24;
    platform::KeyCode ShotKey = platform::KeyCode::Space;
    std::vector<Resolution> Resolutions;

    void LateUpdate() override;
    // One capture per resolution, in order; stops at the first zero size.
    void TakeScreenshots();
    // Returns the written file's path, or empty when nothing was written.
    std::string Capture(int width, int height, int enlargeCOEF);

    // The folder the pictures go to, and a picture's file name for a size and local time.
    static std::string ScreenshotFolder();
    static std::string ScreenShotName(int width, int height, const std::tm& localTime);

    static void Fields(platform::FieldList<ScreenshotHandler>& f);
};

}  // namespace game

/*
 * Renders the main camera off its normal output at chosen sizes and writes each picture as a PNG.
 * LateUpdate watches the key, TakeScreenshots walks the resolution list, and Capture does the work
 * for one size: check, render, make the folder, write. Each failing step ends that capture with an
 * empty path, so a non-empty result means that a file was written.
 */
#include "frame/devtools/ScreenshotHandler.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/KeyCodeField.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderService.h"
#include "platform/sdk/Links.h"

namespace game {

using namespace platform;
namespace fs = std::filesystem;

void ScreenshotHandler::Resolution::Fields(FieldList<Resolution>& f) {
    f("width", &Resolution::width);
    f("height", &Resolution::height);
}

void ScreenshotHandler::Fields(FieldList<ScreenshotHandler>& f) {
    f("IsTransparent", &ScreenshotHandler::IsTransparent);
    f("OpenFileDirecoty", &ScreenshotHandler::OpenFileDirecoty);
    f("transp", &ScreenshotHandler::transp);
    f("nonTransp", &ScreenshotHandler::nonTransp);
    f("ShotKey", &ScreenshotHandler::ShotKey);
    f("Resolutions", &ScreenshotHandler::Resolutions);
}
CD_COMPONENT(ScreenshotHandler);

void ScreenshotHandler::LateUpdate() {
    if (Input::GetKeyDown(ShotKey)) TakeScreenshots();
}

void ScreenshotHandler::TakeScreenshots() {
    if (Resolutions.empty()) {
        Log::Warning("no resolution found !");
        return;
    }
    for (const Resolution& r : Resolutions) {
        // Sizes before the zero one have already been captured by now. A negative size passes this
        // test, but Capture turns it down with a warning and the loop goes on.
        if (r.width == 0 || r.height == 0) {
            Log::Warning("Resolution can't be 0 !");
            return;
        }
        Capture(r.width, r.height, 1);
    }
}

std::string ScreenshotHandler::ScreenshotFolder() {
    // Beside the data folder; normalised so that the folder can be made even before the data folder exists.
    return (fs::path(Paths::dataDir() + "/../screenshots/")).lexically_normal().string();
}

std::string ScreenshotHandler::ScreenShotName(int width, int height, const std::tm& t) {
    char stamp[32];
    // The stamp takes 19 characters plus the terminator, so it fits the buffer; strftime would
    // leave the contents unspecified if it did not.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &t);
    // The size is part of the name because several pictures from one key press can fall in the
    // same second. A 1920 by 1080 picture is named "_ANDROID+screen_1920x1080_", then the stamp
    // and ".png".
    return fs::path(Paths::dataDir() + "/../screenshots/_" + "ANDROID+" + "screen_" + std::to_string(width) +
                    "x" + std::to_string(height) + "_" + stamp + ".png")
        .lexically_normal()
        .string();
}

std::string ScreenshotHandler::Capture(int width, int height, int enlargeCOEF) {
    // The factor applies to both sides: 1920 by 1080 with factor 2 renders at 3840 by 2160. The
    // check below sees the enlarged size.
    width *= enlargeCOEF;
    height *= enlargeCOEF;
    if (width <= 0 || height <= 0) {
        Log::Warning("screenshot size {}x{} is not a picture; nothing captured", width, height);
        return {};
    }
    RenderService* render = RenderService::Find();
    if (!render || !render->ready()) {
        Log::Warning("screenshot {}x{} not taken: this run has no renderer", width, height);
        return {};
    }
    const TextureFormat format = IsTransparent ? transp : nonTransp;
    // The chosen format matters here only for whether it has an alpha channel.
    const Picture picture = render->Capture(Camera::main(), width, height, HasAlpha(format));
    if (picture.empty()) return {};

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string path = ScreenShotName(width, height, local);
    const std::string folder = ScreenshotFolder();
    std::error_code ec;
    // With an error code this call reports failure instead of throwing, and a folder that already
    // exists is no error. It has to come before WritePng, which writes into that folder.
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("cannot make the screenshots folder {}: {}", folder, ec.message());
        return {};
    }
    if (!picture.WritePng(path)) return {};
    Log::Info("Took screenshot to: {}", path);
    if (OpenFileDirecoty) Links::OpenFolder(folder);
    return path;
}

}  // namespace game

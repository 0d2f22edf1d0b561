/*
 * Filters what may be opened and passes it to one replaceable opener, which is SDL unless
 * SetOpener installed another. OpenURL accepts web addresses only; OpenFolder resolves an existing
 * folder and builds its own file address. A refusal logs a warning and returns false without
 * calling the opener.
 */
#include "platform/sdk/Links.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/Log.h"

namespace platform {

namespace {
bool SystemOpen(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("links: the system could not open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

Links::Opener& CurrentOpener() {
    static Links::Opener opener = SystemOpen;
    return opener;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void Links::SetOpener(Opener opener) {
    // An empty function restores the SDL opener, so the stored one can always be called; calling
    // an empty std::function would throw.
    CurrentOpener() = opener ? std::move(opener) : Opener(SystemOpen);
}

bool Links::IsWebAddress(const std::string& url) {
    const std::string lower = Lower(url);
    std::size_t schemeEnd = 0;
    if (lower.rfind("https://", 0) == 0) {
        schemeEnd = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        schemeEnd = 7;
    } else {
        return false;
    }
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;  // blanks and control characters
    }
    // A host must follow the scheme.
    const std::size_t hostEnd = url.find_first_of("/?#", schemeEnd);
    const std::string host =
        url.substr(schemeEnd, hostEnd == std::string::npos ? std::string::npos : hostEnd - schemeEnd);
    return !host.empty();
}

std::string Links::FileUrl(const std::string& absolutePath) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : absolutePath) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool Links::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("links: refused to open '{}': only http and https addresses are opened", url);
        return false;
    }
    return CurrentOpener()(url);
}

bool Links::OpenFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolves links and "..", and makes an existing relative path absolute, as FileUrl requires.
    // The error_code overload reports failure in ec instead of throwing.
    const fs::path canonical = fs::weakly_canonical(fs::path(path), ec);
    if (ec || !fs::is_directory(canonical, ec)) {
        Log::Warning("links: refused to open '{}': not an existing folder", path);
        return false;
    }
    // Goes straight to the opener because OpenURL would refuse a file address.
    return CurrentOpener()(FileUrl(canonical.string()));
}

}  // namespace platform

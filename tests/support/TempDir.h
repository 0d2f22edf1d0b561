#pragma once
// A fresh folder for one test under the system's temporary folder, unique even when tests run in
// parallel processes, removed with everything in it when the object goes.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testing_support {

class TempDir {
public:
    // label names the folder (citydrive-LABEL-XXXXXX) so a left-over one says which test made it.
    explicit TempDir(const std::string& label = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("citydrive-" + label + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }
    // Makes a sub-folder (and its parents) and returns its path.
    std::filesystem::path Dir(const std::filesystem::path& rel) const {
        std::filesystem::create_directories(path_ / rel);
        return path_ / rel;
    }
    // Writes a file (making its folder) and returns its path.
    std::filesystem::path Write(const std::filesystem::path& rel, const std::string& text) const {
        const std::filesystem::path file = path_ / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support

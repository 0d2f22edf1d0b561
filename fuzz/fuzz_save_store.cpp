// Opening the save store over a file of arbitrary bytes, then reading and writing every kind of value.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/storage/SaveStore.h"

namespace {
const std::filesystem::path& Folder() {
    // Shared memory keeps the file's writes and syncs cheap.
    static const std::filesystem::path dir = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        const auto d = base / ("citydrive-fuzz-save-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log::SetConsole(false);
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Folder(), ec))
        std::filesystem::remove(e.path(), ec);
    const std::string path = (Folder() / "save.db").string();
    std::ofstream(path, std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);
    {
        platform::SaveStore store(path);
        store.KeyExists("Cash");
        store.Load("Cash", 0);
        store.Load("SteeringWheel", true);
        store.Load("PickupItemName", std::string());
        store.Load("ClothesList", platform::SaveStore::IntMap{});
        store.Load("PurchasedClothes", platform::SaveStore::IntGrid{});
        store.Save("Cash", 100);
        store.Save("ClothesList", platform::SaveStore::IntMap{{0, 3}});
    }
    fuzz::ForgetLogs();
    return 0;
}

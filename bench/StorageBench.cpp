// One save-store write with the game's durability settings, beside the usual alternative: rewriting a
// JSON file of the same 200 keys atomically (temporary file, fsync, rename). The "median_us" counter is
// the median latency of a single write.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"

namespace {

// Each benchmark fills its data in a fresh temporary directory, then passes one key update as a
// callable to TimeEach, which clocks every call and publishes the median. Setup and cleanup stay
// outside the timed loop. The store side runs with two sync settings through one shared function,
// while the JSON side serialises the whole object for each update.
constexpr int kKeys = 200;

std::string MakeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "citydrive-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs this writable local buffer.
    return mkdtemp(tmpl.data());
}

template <class F>
void TimeEach(benchmark::State& state, F&& write) {
    std::vector<double> us;
    us.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        write();
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    // Only the middle element has to reach its sorted place. An even count takes the upper middle:
    // 4 samples read index 2, the third smallest.
    std::nth_element(us.begin(), us.begin() + static_cast<long>(us.size() / 2), us.end());
    state.counters["median_us"] = us[us.size() / 2];
}

void SaveStoreWrite(benchmark::State& state, platform::KeyValueFile::Sync sync) {
    platform::Log::SetConsole(false);
    const std::string dir = MakeTempDir();
    {
        // The inner block destroys the store before remove_all deletes its directory.
        platform::SaveStore store(dir + "/save.db", sync);
        for (int k = 0; k < kKeys; ++k) store.Save("key" + std::to_string(k), k);
        std::int32_t cash = 0;
        TimeEach(state, [&] { store.Save("key17", ++cash); });
    }
    std::filesystem::remove_all(dir);
}

void BM_SaveStoreWrite(benchmark::State& state) {
    SaveStoreWrite(state, platform::KeyValueFile::Sync::Normal);
}
void BM_SaveStoreWriteSyncFull(benchmark::State& state) {
    SaveStoreWrite(state, platform::KeyValueFile::Sync::Full);
}

void BM_JsonFileAtomicRewrite(benchmark::State& state) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/save.json";
    // It sits beside the target because rename can't move a file across filesystems.
    const std::string tmp = path + ".tmp";
    nlohmann::json data = nlohmann::json::object();
    for (int k = 0; k < kKeys; ++k) data["key" + std::to_string(k)] = k;
    std::int32_t cash = 0;
    TimeEach(state, [&] {
        data["key17"] = ++cash;
        const std::string text = data.dump();
        const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A short write counts as failure, and fsync runs only once every byte was accepted.
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            fsync(fd) != 0) {
            state.SkipWithError("write failed");
        }
        if (fd >= 0) close(fd);
        std::rename(tmp.c_str(), path.c_str());
    });
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_SaveStoreWrite)->MinTime(1.0);
BENCHMARK(BM_JsonFileAtomicRewrite)->MinTime(1.0);
BENCHMARK(BM_SaveStoreWriteSyncFull)->MinTime(1.0);

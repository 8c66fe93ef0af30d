// Saving progress: one durable save of a full player document through the preference store
// (SQLite, WAL, full sync) against the floor of a raw write + fsync of the same bytes, and the
// document's parse and write times. Prints the save/raw ratio (target: at most 2x).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/io/preference_store.h"
#include "game/core/progress/player_data.h"

namespace {

using namespace PebblewickGames::Game::Core;
namespace fs = std::filesystem;

// A late-game document: every list well filled.
PlayerData FullDocument() {
    // Built from fixed values, so each benchmark below works on an equal document.
    PlayerData d;
    d.LevelId = 2;
    d.LevelIndex = 7;
    d.LevelName = "gas_station_2";
    d.LevelMaxUnlockedIndex = 7;
    d.Items = {{ItemType::Gold, 123456.789}, {ItemType::Star, 42}, {ItemType::Reward, 3}};
    for (int i = 0; i < 30; ++i) d.Upgrades.push_back({i, static_cast<UpgradeType>(i % 5), static_cast<unsigned>(i % 9)});
    for (int i = 0; i < 60; ++i) d.Buyables.push_back({i, i % 3 == 0, true, 17.5f * static_cast<float>(i)});
    for (int i = 0; i < 20; ++i) d.GasTanks.push_back({i, 12.25f * static_cast<float>(i), 200});
    for (int i = 0; i < 6; ++i) d.VendingMachines.push_back({100 + i, i * 3});
    // The optional sections have to be emplaced before their fields are written through the arrow.
    d.StationData.emplace();
    d.StationData->StationTime = 4821.5f;
    d.StationData->NewPrice = 2.37f;
    d.SdkData.emplace();
    d.GameData.emplace();
    d.GameData->LastUnlockedBuildingIndex = 40;
    d.PlayerCustomization.emplace();
    d.PlayerCustomization->EquippedSkinName = "Racer";
    d.PlayerCustomization->UnlockedSkins.emplace();
    for (const char* s : {"Default", "Racer", "Mechanic", "Astronaut"}) d.PlayerCustomization->UnlockedSkins->push_back({s, ItemType::Star, 10});
    d.OfferData.emplace();
    d.OfferData->ActiveOffers.emplace(1, PlayerOfferData{"Profit", 95.5f});
    d.OfferData->ShownOffers.emplace(1, PlayerOfferShowData{"Profit", 4});
    d.EquippedData.emplace();
    return d;
}

struct Folder {
    // The process id keeps two runs at the same time apart. Within one process each Folder names
    // the same path, so one must be destroyed before the next is created, as the function-local
    // instances here are.
    Folder() : path(fs::temp_directory_path() / ("forecourt-save-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    // The error_code overload reports a failed removal through ec instead of throwing, since an
    // exception leaving a destructor would end the program.
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void BM_DurableSave(benchmark::State& state) {
    Folder folder;
    // Declared after the folder, so it is destroyed first and the directory is removed only once
    // the store is gone.
    Engine::PreferenceStore store(folder.path / "preferences.sqlite");
    std::string text = PlayerDataToJson(FullDocument());
    int n = 0;
    for (auto _ : state) {
        // Replaces one byte in place with a digit that cycles 0 to 9, so consecutive saves differ
        // while the length stays the same. The result is stored as a plain string and not parsed
        // here.
        text[text.size() - 2] = static_cast<char>('0' + (n++ % 10));  // a changed document each time
        if (!store.SetString("PlayerData", text)) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DurableSave)->Unit(benchmark::kMicrosecond);

void BM_RawWriteFsync(benchmark::State& state) {
    Folder folder;
    const std::string text = PlayerDataToJson(FullDocument());
    const int fd = ::open((folder.path / "raw.json").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (auto _ : state) {
        // Writing at offset 0 each time rewrites the same range, so the file stops growing after
        // the first pass. A short write counts as a failure too.
        if (::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0)
            state.SkipWithError("write failed");
    }
    ::close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RawWriteFsync)->Unit(benchmark::kMicrosecond);

void BM_WriteDocument(benchmark::State& state) {
    const PlayerData d = FullDocument();
    for (auto _ : state) benchmark::DoNotOptimize(PlayerDataToJson(d));
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMicrosecond);

void BM_ParseDocument(benchmark::State& state) {
    const std::string text = PlayerDataToJson(FullDocument());
    for (auto _ : state) {
        // A new document per iteration keeps one parse from filling what an earlier one left; its
        // construction and destruction are part of the measured time.
        PlayerData d;
        std::string error;
        if (!PlayerDataFromJson(text, d, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMicrosecond);

// Median microseconds of `rounds` calls.
template <class F>
double MedianMicros(int rounds, F f) {
    // Needs at least one round, as the middle element is read unconditionally. For an even count
    // it takes the upper middle: with 60 rounds, index 30, the 31st smallest.
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f(i);
        // The elapsed time is computed before push_back runs, so growth of the vector is not
        // counted.
        t.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(t.begin(), t.begin() + rounds / 2, t.end());
    return t[static_cast<size_t>(rounds / 2)];
}

// Takes five batches of 60 calls for each side, reduces each batch to its median, then compares
// the medians of those medians, so a single slow batch does not decide the ratio.
void PrintRatio() {
    Folder folder;
    std::string text = PlayerDataToJson(FullDocument());
    Engine::PreferenceStore store(folder.path / "preferences.sqlite");
    const int fd = ::open((folder.path / "raw.json").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    constexpr int kRounds = 300;
    // Interleaved, so both see the same disk weather.
    std::vector<double> saves, raws;
    for (int i = 0; i < 5; ++i) {
        saves.push_back(MedianMicros(kRounds / 5, [&](int n) {
            // n restarts at 0 with each batch, yet the text still changes across the boundary: a
            // batch ends on n = 59, digit 9, and the next begins with digit 0.
            text[text.size() - 2] = static_cast<char>('0' + n % 10);
            store.SetString("PlayerData", text);
        }));
        raws.push_back(MedianMicros(kRounds / 5, [&](int) {
            if (::pwrite(fd, text.data(), text.size(), 0) < 0 || ::fsync(fd) != 0) std::perror("raw write");
        }));
    }
    ::close(fd);
    std::sort(saves.begin(), saves.end());
    std::sort(raws.begin(), raws.end());
    // Index 2 is the middle of the five sorted batch medians.
    const double save = saves[2], raw = raws[2];
    std::printf("\nfull player document: %zu bytes\n", text.size());
    std::printf("durable save (SQLite WAL, full sync): %.1f us (median)\n", save);
    std::printf("raw write + fsync of the same bytes:  %.1f us (median)\n", raw);
    std::printf("save / raw ratio: %.2fx (target <= 2x)\n", save / raw);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Does its own timing outside the benchmark library, so it runs whatever benchmark filter was
    // given.
    PrintRatio();
    return 0;
}

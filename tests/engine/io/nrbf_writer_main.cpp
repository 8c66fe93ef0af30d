// engine_io_nrbf_writer <folder>: writes the reference achievement cases with our writer, so that
// tools/nrbf_reference/check.sh can have the .NET serializer read them back.
#include <cstdio>
#include <filesystem>

#include "engine/io/file_ops.h"
#include "engine/io/nrbf.h"
#include "nrbf_cases.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: engine_io_nrbf_writer <folder>\n");
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    for (const auto& c : NrbfCases::All()) {
        const auto bytes = Engine::Nrbf::Write(NrbfCases::Graph(c.entries), NrbfCases::kLibrary);
        if (!Engine::WriteFileAtomically(std::filesystem::path(argv[1]) / c.file, bytes)) return 1;
    }
    const auto probe = Engine::Nrbf::Write(NrbfCases::Probe(), NrbfCases::kLibrary);
    if (!Engine::WriteFileAtomically(std::filesystem::path(argv[1]) / "graph_probe.nrbf", probe)) return 1;
    // Only ours: long and short runs of null entries, which .NET must read back as nulls.
    auto withNulls = NrbfCases::Graph({{"A", true, 1, false}, {"B", false, 2, true}});
    auto& list = withNulls.items[0].items;
    list.insert(list.begin() + 1, 300, Engine::Nrbf::Value::Null());
    list.insert(list.begin(), 3, Engine::Nrbf::Value::Null());
    list.push_back(Engine::Nrbf::Value::Null());
    const auto bytes = Engine::Nrbf::Write(withNulls, NrbfCases::kLibrary);
    if (!Engine::WriteFileAtomically(std::filesystem::path(argv[1]) / "ours_with_nulls.nrbf", bytes)) return 1;
    return 0;
}

/*
 * Sends each line to spdlog and then to the registered sinks, in the order they were added. One
 * mutex guards the sink list and stays locked while the sinks run, so a sink must not log, add or
 * remove sinks itself: the mutex is not recursive.
 */
#include "engine/core/log.h"

#include <mutex>
#include <vector>

#include <spdlog/spdlog.h>

namespace Engine::Log {

namespace {
struct Sinks {
    std::mutex mutex;  // the worker-thread job may log too
    std::vector<std::pair<int, std::function<void(LogLevel, const std::string&)>>> list;
    int nextId = 0;
};
Sinks& TheSinks() {
    static Sinks sinks;
    return sinks;
}
spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

void Write(LogLevel level, std::string_view message) {
    // The message goes in as an argument, so braces in it are not read as format fields.
    spdlog::log(ToSpd(level), "{}", message);
    Sinks& s = TheSinks();
    std::lock_guard lock(s.mutex);
    if (s.list.empty()) return;
    const std::string text(message);
    for (auto& [id, sink] : s.list) sink(level, text);
}

int AddSink(std::function<void(LogLevel, const std::string&)> sink) {
    Sinks& s = TheSinks();
    std::lock_guard lock(s.mutex);
    // Ids start at 1 and are not handed out again after a removal.
    s.list.emplace_back(++s.nextId, std::move(sink));
    return s.nextId;
}

void RemoveSink(int id) {
    Sinks& s = TheSinks();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.list, [id](const auto& e) { return e.first == id; });
}

void SetMinimumLevel(LogLevel level) { spdlog::set_level(ToSpd(level)); }

}  // namespace Engine::Log

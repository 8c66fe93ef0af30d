#pragma once
// The game's log: info, warning and error lines, on spdlog. Tests capture lines through a sink.
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {
void Write(LogLevel level, std::string_view message);

template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

// Extra receivers of every line (tests, the desktop console). Returns an id for RemoveSink.
int AddSink(std::function<void(LogLevel, const std::string&)> sink);
void RemoveSink(int id);
void SetMinimumLevel(LogLevel level);  // for the console only; sinks get every line
}  // namespace Log

}  // namespace Engine

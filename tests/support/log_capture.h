#pragma once
// Collects the log lines written while it lives.
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace Testing {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        Engine::LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return _lines; }
    // True when some line of that level (or any level) contains the text.
    bool Contains(const std::string& text) const;
    bool Contains(Engine::LogLevel level, const std::string& text) const;
    int Count(Engine::LogLevel level) const;
    std::string Dump() const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    int _sink;
};

}  // namespace Testing

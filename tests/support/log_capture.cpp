/*
 * Copies log lines into a list through a sink registered for the object's lifetime, which the
 * queries then scan from start to end.
 */
#include "support/log_capture.h"

namespace Testing {

LogCapture::LogCapture() {
    // The sink holds this, so the destructor must remove it before _lines goes.
    _sink = Engine::Log::AddSink([this](Engine::LogLevel level, const std::string& text) { _lines.push_back({level, text}); });
}

LogCapture::~LogCapture() { Engine::Log::RemoveSink(_sink); }

bool LogCapture::Contains(const std::string& text) const {
    for (const auto& l : _lines) {
        if (l.text.find(text) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::Contains(Engine::LogLevel level, const std::string& text) const {
    for (const auto& l : _lines) {
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(Engine::LogLevel level) const {
    int n = 0;
    // The comparison adds 1 for a line of exactly this level, otherwise 0.
    for (const auto& l : _lines) n += l.level == level;
    return n;
}

std::string LogCapture::Dump() const {
    std::string s;
    for (const auto& l : _lines) s += l.text + "\n";
    return s;
}

}  // namespace Testing

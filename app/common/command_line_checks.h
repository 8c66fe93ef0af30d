#pragma once
// Checks both programs put on their options, so that a value the program cannot honour is refused
// with one line instead of being wrapped, saturated or run for ever.
#include <charconv>
#include <cstdint>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

namespace Forecourt::CommandLine {

// A seed is a whole number from 0 to 2^64 - 1: no sign, no wrapping of larger numbers.
inline CLI::Validator Seed64() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const char* end = text.data() + text.size();
            const auto r = std::from_chars(text.data(), end, value);
            if (r.ec == std::errc::result_out_of_range) return "the seed " + text + " does not fit in 64 bits";
            if (r.ec != std::errc() || r.ptr != end) return "the seed must be a whole number from 0 to 2^64-1, got " + text;
            return {};
        },
        "UINT64");
}

// A length of time in seconds of at least `minimum`.
inline CLI::Validator AtLeastSeconds(double minimum) {
    std::ostringstream shown;
    shown << minimum << " s";
    return CLI::Validator(
        [minimum, limit = shown.str()](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto r = std::from_chars(text.data(), end, value);
            if (r.ec != std::errc() || r.ptr != end) return "expected a number of seconds, got " + text;
            if (!(value >= minimum)) return "at least " + limit + ", got " + text;
            return {};
        },
        ">= " + shown.str());
}

}  // namespace Forecourt::CommandLine

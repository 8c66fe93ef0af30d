#include "game/core/ui/hud_texts.h"

#include <cmath>
#include <cstdio>

namespace PebblewickGames::Game::Core {

namespace {

// Fixed decimals, an exact half rounded away from zero (as the counters always have been).
std::string Fixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text = buffer;
    // A value that rounds to zero is written without a sign ("-0" reads as a fault).
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

}  // namespace

std::string MoneyCounterText(double balance) {
    if (balance > kMoneyCounterLimit) return "99999999+";
    if (!std::isfinite(balance)) return "0";
    return Fixed(balance, 0);
}

std::string PriceText(float price) { return std::isfinite(price) ? Fixed(price, 2) : "0.00"; }

std::string MinutesSecondsText(float seconds) {
    const long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0L;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", total / 60, total % 60);
    return buffer;
}

std::string WholeNumberText(double amount) { return std::isfinite(amount) ? Fixed(amount, 0) : "0"; }

long long RoundedStars(double balance) {
    if (!std::isfinite(balance)) return 0;
    return std::llrint(balance);  // the default rounding mode: to nearest, ties to even
}

std::string StarCounterText(long long stars, long long goal) {
    return std::to_string(stars) + "/" + std::to_string(goal);
}

float StarBarFill(long long stars, long long goal) {
    if (goal <= 0) return 1.0f;
    const double fill = static_cast<double>(stars) / static_cast<double>(goal);
    return static_cast<float>(fill < 0 ? 0 : fill > 1 ? 1 : fill);
}

PriceDifferenceText PriceDifference(float newPrice, float newBasePrice) {
    const float diff = newPrice - newBasePrice;
    const std::string amount = Fixed(std::fabs(diff), 2) + " $";
    if (diff > 0) return {"+ " + amount, PriceDifferenceSign::Above};
    if (diff < 0) return {"- " + amount, PriceDifferenceSign::Below};
    return {amount, PriceDifferenceSign::Equal};
}

}  // namespace PebblewickGames::Game::Core

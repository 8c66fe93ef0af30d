#pragma once
// What the heads-up display writes in its counters and its price box: plain functions of the
// balances, so the formats can be checked without a scene.
#include <string>

#include <glm/vec4.hpp>

namespace PebblewickGames::Game::Core {

// The money counter has room for eight digits.
inline constexpr double kMoneyCounterLimit = 99999999;

// "99999999+" above the limit, otherwise the balance without decimals.
std::string MoneyCounterText(double balance);

// A whole amount without decimals (the result screen's money).
std::string WholeNumberText(double amount);

// The star balance as a whole number, an exact half going to the even neighbour.
long long RoundedStars(double balance);
// "{stars}/{goal}".
std::string StarCounterText(long long stars, long long goal);
// How full the star bar is: stars / goal in [0, 1]; a goal of 0 (or below) has nothing left to
// save for, so the bar is full.
float StarBarFill(long long stars, long long goal);

enum class PriceDifferenceSign { Below, Equal, Above };

struct PriceDifferenceText {
    std::string Text;
    PriceDifferenceSign Sign = PriceDifferenceSign::Equal;
};

// A price with two decimals ("5.10").
std::string PriceText(float price);

// Minutes and seconds "mm:ss" of whole seconds, rounded down and never below "00:00" (the time
// left of the automatic price).
std::string MinutesSecondsText(float seconds);

// The player's price against the base price: "+ 0.25 $", "- 0.25 $" or "0.00 $".
PriceDifferenceText PriceDifference(float newPrice, float newBasePrice);

// A text made from a value, made again only when the value changes: the HUD's labels are told
// their numbers every frame, and the numbers change now and then.
template <class Value, class Result = std::string>
class RememberedText {
public:
    template <class Format>
    const Result& For(const Value& value, Format&& format) {
        if (!_known || !(value == _value)) {  // a NaN never matches, and is made every time
            _result = format(value);
            _value = value;
            _known = true;
        }
        return _result;
    }

private:
    Value _value{};
    Result _result{};
    bool _known = false;
};

}  // namespace PebblewickGames::Game::Core

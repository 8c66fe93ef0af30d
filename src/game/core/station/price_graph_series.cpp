/*
 * Keeps the points of one graph line and works out where each frame moves them. Start lays two
 * points, and Advance then either pushes the head right, adds a step or grows the last one. The
 * caller follows with ScrollFor, Shift and TrimLeftOf to keep the line in its window.
 */
#include "game/core/station/price_graph_series.h"

#include <cmath>

#include "library/utils/pw_maths.h"

namespace PebblewickGames::Game::Core {

// The price is only remembered; both points take their height from `start`.
void PriceGraphSeries::Start(glm::vec2 start, float price, float deltaTime, const Settings& settings) {
    Points = {start + settings.pointOffset, start + glm::vec2(settings.speedX * deltaTime, 0) + settings.pointOffset};
    _headPrice = price;
    _headIsStep = false;
}

std::optional<glm::vec2> PriceGraphSeries::Advance(float price, float change, float deltaTime,
                                                   const Settings& settings) {
    _headPrice = price;
    if (Points.empty()) return std::nullopt;
    glm::vec2& head = Points.back();
    const float run = settings.speedX * deltaTime;
    if (change == 0) {
        head.x += run;
        return std::nullopt;
    }
    const float rise = change * settings.heightPerDollar;
    if (settings.mergeStepsCloserThan && _headIsStep && Points.size() >= 2) {
        glm::vec2& before = Points[Points.size() - 2];
        // A new head lies 1 beyond its corner, hence the + 1: with a merge distance of 5 the step
        // grows while the head is less than 6 from the corner.
        if (head.x - before.x < *settings.mergeStepsCloserThan + 1) {
            head += glm::vec2(run, rise);
            // The corner rises with the head, so the top of the step stays flat.
            before.y += rise;
            return std::nullopt;
        }
    }
    // Worked out before the points are added, because push_back may move the list and leave `head`
    // dangling. From (10, 0), run 1 and rise 10 give corner (11, 10).
    const glm::vec2 corner(head.x + run, head.y + rise);
    Points.push_back(corner + settings.pointOffset);
    Points.push_back(corner + glm::vec2(1, 0) + settings.pointOffset);  // the new head
    _headIsStep = true;
    return corner;
}

void PriceGraphSeries::Shift(glm::vec2 by) {
    for (glm::vec2& p : Points) p += by;
}

void PriceGraphSeries::TrimLeftOf(float left) {
    // Points at x -5, -2 and 3 with `left` 0 lose only the first.
    const auto out = ScrolledOut(Points, left, [](const glm::vec2& p) { return p.x; });
    Points.erase(Points.begin(), Points.begin() + out);
}

float PriceGraphSeries::HeadAngleDegrees() const {
    if (Points.size() < 2) return 0;
    const glm::vec2 head = Points.back();
    const glm::vec2 previous = Points[Points.size() - 2];
    return std::atan2(head.y - previous.y, head.x - previous.x) * Library::Utils::PWMaths::Rad2Deg;
}

glm::vec2 PriceGraphSeries::ScrollFor(glm::vec2 head, const PriceGraphWindow& window) {
    const float sx = head.x > window.max.x ? head.x - window.max.x : 0.0f;
    // Below the window this is negative: for heights 0 to 10 and a head at -2 it is -12, so the
    // line moves up 12 and the head lands on 10.
    const float sy = (head.y > window.max.y || head.y < window.min.y) ? head.y - window.max.y : 0.0f;
    return {-sx, -sy};
}

}  // namespace PebblewickGames::Game::Core

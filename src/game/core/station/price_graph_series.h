#pragma once
// One line of a price graph, stepped frame by frame in the graph's own 2D space. The head runs
// right at the line's speed; a price change makes a step: the corner one frame's run on at the new
// height and a new head one unit beyond it. The graph scrolls to keep the head inside its window
// and drops what has scrolled out on the left but one point, so the line still reaches the edge.
// The world-space price board and the price panel's screen-space graph both step their lines with
// it; each keeps only its own drawing (the board's plane and inset, the panel's line component).
#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace PebblewickGames::Game::Core {

// The window a graph keeps its head in, in the graph's space.
struct PriceGraphWindow {
    glm::vec2 min{0};  // bottom-left corner
    glm::vec2 max{0};  // top-right corner
};

class PriceGraphSeries {
public:
    struct Settings {
        float heightPerDollar = 100;
        float speedX = 50;
        // Added to every point the line makes (the board lifts its points off its face).
        glm::vec2 pointOffset{0};
        // Steps closer together than this along x (and the unit of the head) grow the last step
        // instead of making a new one: a held price button moves the price every frame. Unset, every
        // change makes its step.
        std::optional<float> mergeStepsCloserThan;
    };

    // Oldest first; the last is the head.
    std::vector<glm::vec2> Points;

    // The first two points: at `start` and a frame's run to its right, both at `price`.
    void Start(glm::vec2 start, float price, float deltaTime, const Settings& settings);
    // One frame with the price now and its change since the line's last frame. Returns the corner of
    // a new step (where the graph marks it), nothing when the line ran on or grew its last step.
    std::optional<glm::vec2> Advance(float price, float change, float deltaTime, const Settings& settings);
    void Shift(glm::vec2 by);
    void TrimLeftOf(float left);

    float HeadPrice() const { return _headPrice; }
    // The angle of the line's last stretch, in degrees from the x axis (0 before there are two points).
    float HeadAngleDegrees() const;

    // How far a graph moves its line so `head` stays in `window`: back by as far as it ran past the
    // right edge; and when it left at the top or the bottom, onto the top edge (a rising price has the
    // room above it).
    static glm::vec2 ScrollFor(glm::vec2 head, const PriceGraphWindow& window);

    // Of `items`, oldest first, how many to drop once they have scrolled out left of `left`: all of
    // those out but one, which stays so the line still reaches the edge.
    template <class Items, class XOf>
    static std::ptrdiff_t ScrolledOut(const Items& items, float left, XOf xOf) {
        const auto out = std::count_if(items.begin(), items.end(), [&](const auto& item) { return xOf(item) < left; });
        return out >= 2 ? out - 1 : 0;
    }

private:
    float _headPrice = 0;
    bool _headIsStep = false;  // the head and the point before it are the last step
};

}  // namespace PebblewickGames::Game::Core

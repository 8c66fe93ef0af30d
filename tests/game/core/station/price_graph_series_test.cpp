// The line stepper both price graphs share: how a line runs, steps, merges steps, scrolls, drops
// what scrolled out and what its head stands for, as tables of frames.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/station/price_graph_series.h"

namespace {

using PebblewickGames::Game::Core::PriceGraphSeries;
using PebblewickGames::Game::Core::PriceGraphWindow;

// Runs one price line through tables of frames and checks its points, the corners it reports, its
// head price and its head angle. A stepping case builds the line with Start, then feeds it one
// Advance per frame, passing the same settings each time, and collects the corner Advance returns
// when a change makes a new step. Scrolling and trimming are checked on points written straight
// into the line. ScrollFor and ScrolledOut need no line: they work out a shift and a count, while
// Shift and TrimLeftOf change the stored points.
struct Frame {
    float price;
    // Signed difference from the price of the frame before. Advance takes both numbers, so a row
    // has to keep them in step: from 5, {5.5, 0.5} is followed by {6, 0.5}.
    float change;
    float deltaTime;
};

struct SteppingCase {
    std::string name;
    PriceGraphSeries::Settings settings;
    std::vector<Frame> frames;
    std::vector<glm::vec2> points;   // after the frames
    // Holds each corner as Advance returned it. A merge returns nothing, so the merged case still
    // lists (2, 0.5) although that point has since risen to (2, 1).
    std::vector<glm::vec2> corners;  // the new steps' corners, in order
    // In degrees; 0 in each row, because a step ends with a level stretch up to the head.
    float headAngle;
};

// Every case starts at (0, 0) with the price 5 and a frame of 0.5 s at 2 units a second, so its
// first two points are (0, 0) and (1, 0); one dollar is one unit high.
PriceGraphSeries::Settings Plain() { return {1, 2, glm::vec2(0), std::nullopt}; }
// The spacing is a width in the line's own units. With 2, the second change comes when the head is
// at 5 and the last corner at 2, too far apart to merge; with 12, a change one frame after the
// step still merges.
PriceGraphSeries::Settings Merging(float spacing) { return {1, 2, glm::vec2(0), spacing}; }
// The offset goes into the stored points, not into the returned corner. From a head at 0.25, a
// rise of 0.5 returns a corner at 0.75 and stores its point at 0.75 + 0.25 = 1.
PriceGraphSeries::Settings Lifted(glm::vec2 offset) { return {1, 2, offset, std::nullopt}; }

TEST(PriceGraphSeries, RunsStepsAndMergesFrameByFrame) {
    const std::vector<SteppingCase> cases = {
        {"a held price runs the head right by speed x time",
         Plain(),
         {{5, 0, 0.5f}, {5, 0, 0.25f}},
         {{0, 0}, {2.5f, 0}},
         {},
         0},
        {"a change steps: its corner a frame's run on at the new height, the head a unit beyond",
         Plain(),
         {{5.5f, 0.5f, 0.5f}},
         {{0, 0}, {1, 0}, {2, 0.5f}, {3, 0.5f}},
         {{2, 0.5f}},
         0},
        {"a fall steps down", Plain(), {{4, -1, 0.5f}}, {{0, 0}, {1, 0}, {2, -1}, {3, -1}}, {{2, -1}}, 0},
        {"without merging, a change right after a step makes its own step",
         Plain(),
         {{5.5f, 0.5f, 0.5f}, {6, 0.5f, 0.5f}},
         {{0, 0}, {1, 0}, {2, 0.5f}, {3, 0.5f}, {4, 1}, {5, 1}},
         {{2, 0.5f}, {4, 1}},
         0},
        {"a change within the spacing grows the last step, its corner and head together",
         Merging(12),
         {{5.5f, 0.5f, 0.5f}, {6, 0.5f, 0.5f}},
         {{0, 0}, {1, 0}, {2, 1}, {4, 1}},
         {{2, 0.5f}},
         0},
        {"a change past the spacing makes a new step",
         Merging(2),
         {{5.5f, 0.5f, 0.5f}, {5.5f, 0, 1}, {6, 0.5f, 0.5f}},
         {{0, 0}, {1, 0}, {2, 0.5f}, {5, 0.5f}, {6, 1}, {7, 1}},
         {{2, 0.5f}, {6, 1}},
         0},
        {"the first change merges with nothing, however close",
         Merging(12),
         {{5.5f, 0.5f, 0.5f}},
         {{0, 0}, {1, 0}, {2, 0.5f}, {3, 0.5f}},
         {{2, 0.5f}},
         0},
        {"the point offset is added to every point the line makes, on top of where its head stood",
         Lifted({0, 0.25f}),
         {{5.5f, 0.5f, 0.5f}},
         {{0, 0.25f}, {1, 0.25f}, {2, 1}, {3, 1}},
         {{2, 0.75f}},
         0},
    };
    for (const SteppingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new line for each case, so no points or last step carry over from the case before.
        PriceGraphSeries line;
        line.Start({0, 0}, 5, 0.5f, c.settings);
        std::vector<glm::vec2> corners;
        for (const Frame& f : c.frames)
            if (const auto corner = line.Advance(f.price, f.change, f.deltaTime, c.settings))
                corners.push_back(*corner);
        // The loop below indexes both lists with the same i, so the sizes have to match first. A
        // mismatch ends the whole test, and later cases do not run.
        ASSERT_EQ(line.Points.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(line.Points[i].x, c.points[i].x, 1e-5f) << "point " << i;
            EXPECT_NEAR(line.Points[i].y, c.points[i].y, 1e-5f) << "point " << i;
        }
        // Exact comparison works here because the corners are built from halves and quarters,
        // which a float holds without rounding.
        EXPECT_EQ(corners, c.corners);
        EXPECT_FLOAT_EQ(line.HeadPrice(), c.frames.back().price);
        EXPECT_NEAR(line.HeadAngleDegrees(), c.headAngle, 1e-4f);
    }
}

TEST(PriceGraphSeries, TheHeadStandsForTheLastPriceAndPointsAlongTheLastStretch) {
    PriceGraphSeries line;
    EXPECT_EQ(line.HeadAngleDegrees(), 0) << "no line yet";
    line.Points = {{0, 0}, {1, 1}};
    EXPECT_NEAR(line.HeadAngleDegrees(), 45, 1e-4f);
    // A stretch with no width: the angle has to come out as -90 without dividing the height by a
    // zero width.
    line.Points = {{0, 0}, {0, -1}};
    EXPECT_NEAR(line.HeadAngleDegrees(), -90, 1e-4f);
    // Start places the head at (1, 0) whatever the points held before, so the half second that
    // follows takes it to (2, 0).
    line.Start({0, 0}, 5.25f, 0.5f, Plain());
    EXPECT_FLOAT_EQ(line.HeadPrice(), 5.25f);
    line.Advance(5.25f, 0, 0.5f, Plain());
    EXPECT_FLOAT_EQ(line.HeadPrice(), 5.25f);
    EXPECT_EQ(line.Points.back(), glm::vec2(2, 0)) << "the label and arrow go by the head";
    // A line scrolled down to its head alone still runs and steps.
    line.Points = {{3, 0}};
    EXPECT_EQ(line.HeadAngleDegrees(), 0);
    EXPECT_FALSE(line.Advance(5.25f, 0, 0.5f, Merging(12)));
    EXPECT_EQ(line.Points.back(), glm::vec2(4, 0));
    // No step has been made since Start, so there is nothing to merge with, even at a spacing of
    // 12. The lone point stays at (4, 0), and the corner (5, 0.75) and a new head join it, which
    // makes three.
    EXPECT_EQ(line.Advance(6, 0.75f, 0.5f, Merging(12)), glm::vec2(5, 0.75f));
    EXPECT_EQ(line.Points.size(), 3u);
}

struct ScrollCase {
    std::string name;
    glm::vec2 head;
    glm::vec2 shift;
};

TEST(PriceGraphSeries, ScrollsToKeepTheHeadInItsWindow) {
    // Each axis is handled by itself: a head at (4.25, 3) is 0.25 past the right and 1.5 above the
    // top, so it shifts by (-0.25, -1.5). Below the bottom, -2 needs +3.5 to land on 1.5.
    const PriceGraphWindow window{{-4, -1.5f}, {4, 1.5f}};
    const std::vector<ScrollCase> cases = {
        {"inside: nothing", {1, 1}, {0, 0}},
        {"on the edges: nothing", {4, 1.5f}, {0, 0}},
        {"past the right edge: back by as far", {5.5f, 0}, {-1.5f, 0}},
        {"above the top: down onto the top edge", {0, 2}, {0, -0.5f}},
        {"below the bottom: up onto the top edge, not the bottom one", {0, -2}, {0, 3.5f}},
        {"past the right and above", {4.25f, 3}, {-0.25f, -1.5f}},
        {"left of the window: nothing (what is left is dropped, not scrolled)", {-6, 0}, {0, 0}},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 shift = PriceGraphSeries::ScrollFor(c.head, window);
        EXPECT_NEAR(shift.x, c.shift.x, 1e-6f);
        EXPECT_NEAR(shift.y, c.shift.y, 1e-6f);
        const glm::vec2 after = c.head + shift;
        if (c.head.x >= window.min.x) {
            EXPECT_LE(after.x, window.max.x);
        }
        EXPECT_GE(after.y, window.min.y);
        EXPECT_LE(after.y, window.max.y);
    }
    // The whole line moves by the shift.
    PriceGraphSeries line;
    line.Points = {{0, 0}, {5, 2}};
    // The last point is the head. At (5, 2) it gives a shift of (-1, -0.5), which every point
    // takes, so the line keeps its shape.
    line.Shift(PriceGraphSeries::ScrollFor(line.Points.back(), window));
    EXPECT_EQ(line.Points, (std::vector<glm::vec2>{{-1, -0.5f}, {4, 1.5f}}));
}

struct TrimCase {
    std::string name;
    std::vector<float> xs;
    std::vector<float> kept;
};

// A point is out when its x is strictly less than the edge. The newest one out is kept because the
// stretch from it to the first visible point crosses the edge. In {-9, -8, -7, -6, -3} four are
// out and three go.
TEST(PriceGraphSeries, DropsWhatScrolledOutButOnePoint) {
    const float left = -4;
    const std::vector<TrimCase> cases = {
        {"nothing out", {-3, 0, 2}, {-3, 0, 2}},
        {"one out stays, so the line reaches the edge", {-5, -3, 0}, {-5, -3, 0}},
        {"two out: the older goes", {-6, -5, 0}, {-5, 0}},
        {"many out: all but the newest of them go", {-9, -8, -7, -6, -3}, {-6, -3}},
        {"a point on the edge is not out", {-6, -4, 0}, {-6, -4, 0}},
        {"everything out: the head stays", {-9, -8, -7}, {-7}},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        PriceGraphSeries line;
        for (float x : c.xs) line.Points.push_back({x, 1});
        line.TrimLeftOf(left);
        std::vector<float> kept;
        for (const glm::vec2& p : line.Points) kept.push_back(p.x);
        EXPECT_EQ(kept, c.kept);
        // The graphs drop their marker dots by the same count.
        EXPECT_EQ(PriceGraphSeries::ScrolledOut(c.xs, left, [](float x) { return x; }),
                  static_cast<std::ptrdiff_t>(c.xs.size() - c.kept.size()));
    }
}

}  // namespace

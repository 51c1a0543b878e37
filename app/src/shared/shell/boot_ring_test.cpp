#include "shared/shell/boot_ring.h"

#include <gtest/gtest.h>

#include "shared/shell/splash_logo_motion.h"

namespace quorvel::shell {
namespace {

TEST(BootRingTest, AtValueZeroTheFirstTwoDotsRestAtTheTop) {
    const auto dots = bootRingDots(0.0, kBootRingSide, kBootRingSide);
    // Orbit radius 44/2 - 4 = 18 around (22, 22): the top is (22, 4).
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(dots[static_cast<std::size_t>(i)].x, 22.0, 1e-9);
        EXPECT_NEAR(dots[static_cast<std::size_t>(i)].y, 4.0, 1e-9);
        EXPECT_NEAR(dots[static_cast<std::size_t>(i)].opacity, 0.25, 1e-9);
    }
}

TEST(BootRingTest, LeadDotPositions) {
    struct Row {
        const char* name;
        double value;
        double x;
        double y;
        double opacity;
    };
    // t = v * 1.15: at t = 0.5 the dot is at the bottom, fully opaque.
    const Row rows[] = {
        {"half turn", 0.5 / 1.15, 22.0, 40.0, 1.0},
        {"resting at the end of its period", 0.95, 22.0, 4.0, 0.25},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto dot = bootRingDots(row.value, kBootRingSide, kBootRingSide)[0];
        EXPECT_NEAR(dot.x, row.x, 1e-9);
        EXPECT_NEAR(dot.y, row.y, 1e-9);
        EXPECT_NEAR(dot.opacity, row.opacity, 1e-9);
    }
}

TEST(BootRingTest, MovesClockwiseAndUsesTheShortestSide) {
    // The eased curve passes a quarter turn at t = 1/3; clockwise from the top that is the right.
    const auto dot = bootRingDots(1.0 / 3.0 / 1.15, 100.0, 44.0)[0];
    EXPECT_NEAR(dot.x, 50.0 + 18.0, 1e-9);
    EXPECT_NEAR(dot.y, 22.0, 1e-9);
}

TEST(SplashLogoMotionTest, GrowsFromStartScaleWithOvershootToFullSize) {
    using std::chrono::milliseconds;
    EXPECT_DOUBLE_EQ(splashLogoScale(milliseconds{0}), 0.86);
    EXPECT_GT(splashLogoScale(milliseconds{500}), 1.0) << "ease-out-back overshoots before settling";
    EXPECT_DOUBLE_EQ(splashLogoScale(milliseconds{700}), 1.0);
    EXPECT_DOUBLE_EQ(splashLogoScale(milliseconds{5000}), 1.0);
}

}  // namespace
}  // namespace quorvel::shell

// Rows, columns and size labels of the custom sheets.

#include "render/gridcounts.h"

#include <gtest/gtest.h>

#include <string>

using namespace masuwaku;

// Every stored label agrees with the counting rule, for every paper and side.
TEST(gridcounts, labelsfollowtherule) {
    for (custompaper paper :
         {custompaper::b5portrait, custompaper::a4portrait, custompaper::landscape}) {
        for (int a = mincellside; a <= maxcellside; ++a) {
            const gridsize g = gridcounts(paper, a);
            const std::string expected = std::to_string(g.rows * g.cols) + "字(" +
                                         std::to_string(g.rows) + "×" + std::to_string(g.cols) +
                                         ")";
            EXPECT_EQ(sizelabel(paper, a), expected) << static_cast<int>(paper) << " side " << a;
        }
    }
}

TEST(gridcounts, exactquotientsarenotroundeddown) {
    EXPECT_EQ(gridcounts(custompaper::a4portrait, 5), (gridsize{48, 25}));
    EXPECT_EQ(gridcounts(custompaper::a4portrait, 25), (gridsize{9, 5}));
    EXPECT_EQ(gridcounts(custompaper::a4portrait, 11), (gridsize{22, 11}));
    EXPECT_EQ(gridcounts(custompaper::a4portrait, 22), (gridsize{11, 5}));
    EXPECT_EQ(sizelabel(custompaper::landscape, 5), "1680字(40×42)");
    EXPECT_EQ(sizelabel(custompaper::b5portrait, 10), "200字(20×10)");
    EXPECT_EQ(sizelabel(custompaper::a4portrait, 10), "288字(24×12)");
}

TEST(gridcounts, fixedformatsareslandscapesides) {
    EXPECT_EQ(sizelabel(custompaper::landscape, 10), "400字(20×20)");
    EXPECT_EQ(sizelabel(custompaper::landscape, 13), "240字(15×16)");
    EXPECT_EQ(sizelabel(custompaper::landscape, 15), "182字(13×14)");
    EXPECT_EQ(sizelabel(custompaper::landscape, 20), "100字(10×10)");
}

TEST(gridcounts, outsidetherange) {
    EXPECT_TRUE(sizelabel(custompaper::a4portrait, 4).empty());
    EXPECT_TRUE(sizelabel(custompaper::a4portrait, 41).empty());
}

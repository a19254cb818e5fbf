#include "gui/interleavedrenderarea.h"

#include <gtest/gtest.h>

using namespace quillomard::gui;

TEST(InterleavedRenderArea, CarriesTheApplicationsAreaCode)
{
    InterleavedRenderArea area;
    EXPECT_EQ(area.GetAreaCode(), 0u);
    area.SetAreaCode(0xFFFFFFFFu);
    EXPECT_EQ(area.GetAreaCode(), 0xFFFFFFFFu);

    const InterleavedRenderArea copy(area);
    InterleavedRenderArea assigned;
    assigned = area;
    area.SetAreaCode(2);
    EXPECT_EQ(copy.GetAreaCode(), 0xFFFFFFFFu);
    EXPECT_EQ(assigned.GetAreaCode(), 0xFFFFFFFFu);
}

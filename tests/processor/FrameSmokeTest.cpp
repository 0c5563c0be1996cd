/*
 * Builds one processor and pins its exact parameter count.
 */
#include "Plugin.h"

#include <gtest/gtest.h>

TEST (Frame, builds)
{
    auto radir = std::make_unique<Radir>();
    EXPECT_EQ (radir->getParameters().size(), 19554);
}

/*
 * Checks that ui() throws while nothing is installed, and that it then returns the very object
 * given to setUi.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "clock_only_ui.h"
#include "ui.h"

namespace velmora::test {
namespace {

TEST(UiRegistry, TheCoreHasNoUiOfItsOwnOnlyTheOneInstalled)
{
    ClockOnlyUi mine;
    setUi(nullptr);
    EXPECT_THROW(ui(), std::logic_error);
    setUi(&mine);
    EXPECT_EQ(&ui(), &mine);
    EXPECT_TRUE(ui().today().isValid());
}

}  // namespace
}  // namespace velmora::test

#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "othutils.h"

namespace velmora {
namespace {

using OthutilsPagesTest = test::MenuTest;

// The page captions are read, and reached with Tab, as they stand: the
// screen is wide enough for all three, with no scrolling arrows between them.
TEST_F(OthutilsPagesTest, EveryPageCaptionShowsInFullWithoutScrolling)
{
    OTHUTILS screen;
    screen.show();
    const QTabBar* bar = screen.pages()->tabBar();
    for (int page = 0; page < bar->count(); ++page) {
        const QRect tab = bar->tabRect(page);
        EXPECT_TRUE(bar->rect().contains(tab)) << "page " << page << " at " << tab.x() << "+" << tab.width()
                                               << " in a bar of " << bar->width();
        EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(page).remove(u'&')))
            << "page " << page;
    }
}

}  // namespace
}  // namespace velmora

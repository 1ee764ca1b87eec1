#include <QTabBar>
#include <QTabWidget>

#include <gmock/gmock.h>

#include "menu_fixture.h"
#include "othutils.h"
#include "widgets_access_keys.h"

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
        EXPECT_TRUE(bar->rect().contains(tab))
            << "page " << page << " at " << tab.x() << "+" << tab.width() << " in a bar of " << bar->width();
        EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(page).remove(u'&')))
            << "page " << page;
    }
}

TEST_F(OthutilsPagesTest, NoAccessKeyIsSharedOnAnyPage)
{
    OTHUTILS screen;
    for (int page = 0; page < screen.pages()->count(); ++page) {
        screen.pages()->setCurrentIndex(page);
        EXPECT_THAT(sharedAccessKeys(&screen), ::testing::IsEmpty()) << page;
    }
}

}  // namespace
}  // namespace velmora

/*
 * Paints a ListView and a plain QTableView with the same model, size and arrangement, and requires
 * the two pictures to be equal. Each case arranges a view through a function and may name an area,
 * so that partial repaints are compared as well as whole ones. The plain table is the reference,
 * so no stored pictures are needed.
 */
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <functional>

#include "widgets_list_view.h"

namespace velmora::test {
namespace {

// The view's picture of an area of its rows, the rest left white.
QImage picture(QTableView& view, const QRect& area)
{
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Passing no render flags turns off Qt's defaults, which would also draw the window background
    // and the child widgets. What the view itself leaves unpainted therefore stays white in the
    // picture, and a difference there shows.
    view.viewport()->render(&image, QPoint(), QRegion(area.isValid() ? area : view.viewport()->rect()),
                            QWidget::RenderFlags());
    return image;
}

// A list looks as Qt's table view draws it, grid lines included, whatever
// part of it is painted and however it is arranged.
TEST(ListViewTest, AListLooksAsTheTableViewDrawsIt)
{
    QStandardItemModel model(30, 5);
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            model.setItem(row, column, new QStandardItem(QStringLiteral("R%1 C%2").arg(row).arg(column)));
    }
    const struct {
        const char* name;
        // Taking the base class lets the same function arrange both views, so they cannot come to
        // differ by their setup.
        std::function<void(QTableView&)> arrange;
        QRect area;  // invalid: the whole view
    } cases[] = {
        {"whole", [](QTableView&) {}, {}},
        {"an area across cells, off their edges", [](QTableView&) {}, QRect(13, 7, 150, 61)},
        {"two rows and the room below them",
         [](QTableView& view) {
             // With 28 of the 30 rows hidden, the rows end inside the view, and the grid must end
             // with them.
             for (int row = 2; row < 30; ++row)
                 view.hideRow(row);
         },
         {}},
        {"two columns and the room beside them",
         [](QTableView& view) {
             for (int column = 2; column < 5; ++column)
                 view.hideColumn(column);
         },
         {}},
        {"a hidden row and column",
         [](QTableView& view) {
             // Row 1 and column 2 lie between shown ones, so the cells on either side of them must
             // meet as neighbours.
             view.hideRow(1);
             view.hideColumn(2);
         },
         {}},
        {"scrolled down and across",
         [](QTableView& view) {
             view.verticalScrollBar()->setValue(7);
             view.horizontalScrollBar()->setValue(40);
         },
         QRect(0, 20, 200, 100)},
        {"row numbers shown", [](QTableView& view) { view.verticalHeader()->show(); }, {}},
        {"column headings hidden", [](QTableView& view) { view.horizontalHeader()->hide(); }, {}},
        {"right to left", [](QTableView& view) { view.setLayoutDirection(Qt::RightToLeft); }, QRect(40, 30, 250, 90)},
        {"right to left, two columns",
         [](QTableView& view) {
             // The columns now start at the right, so the empty room lies on the left.
             view.setLayoutDirection(Qt::RightToLeft);
             for (int column = 2; column < 5; ++column)
                 view.hideColumn(column);
         },
         {}},
        {"no grid", [](QTableView& view) { view.setShowGrid(false); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTableView table;
        ListView list;
        // The cast gives both pointers one type, which the braced list needs.
        for (QTableView* view : {&table, static_cast<QTableView*>(&list)}) {
            view->setModel(&model);
            // Row numbers are hidden before the case is arranged, so that the case that shows them
            // has the last word.
            view->verticalHeader()->hide();
            view->resize(320, 240);
            c.arrange(*view);
            view->show();
        }
        // Showing and arranging leave work waiting in the event queue. It has to be done before
        // the pictures are taken, or a view could be painted half laid out.
        QApplication::processEvents();
        EXPECT_EQ(picture(list, c.area), picture(table, c.area));
    }
}

}  // namespace
}  // namespace velmora::test

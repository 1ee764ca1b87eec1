#include <QLabel>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "widgets_fixture.h"
#include "widgets_scroll_bars.h"

namespace velmora::test {
namespace {

using ScrollBarsTest = WidgetsTest;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(ScrollBarsTest, AScrollBarMovedIsDrawnAloneAndLooksAsBefore)
{
    auto* box = add(new QPlainTextEdit);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setPlainText(QStringLiteral("line\n").repeated(200));
    auto* beside = add(new QLabel(QStringLiteral("Comments")));
    // Tall enough for the bar to be drawn in several bands.
    dialog_->resize(300, 400);
    show();
    QApplication::processEvents();
    const QImage before = dialog_->grab().toImage();

    paintScrollBarsAlone(*box);
    PaintCounter window, label;
    dialog_->installEventFilter(&window);
    beside->installEventFilter(&label);
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    box->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(window.paints, 0);
    EXPECT_EQ(label.paints, 0);
    dialog_->removeEventFilter(&window);
    beside->removeEventFilter(&label);
    EXPECT_EQ(dialog_->grab().toImage(), before);
}

}  // namespace
}  // namespace velmora::test

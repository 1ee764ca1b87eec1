#include <QLabel>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <functional>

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

// A bar painted again looks as the bar draws itself, whether it is as it
// was drawn last or its value, state or range have changed since.
TEST_F(ScrollBarsTest, ABarPaintedAgainLooksAsTheBarDrawsItselfChangedOrNot)
{
    QPlainTextEdit* boxes[2];
    for (QPlainTextEdit*& box : boxes) {
        box = add(new QPlainTextEdit);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setFixedSize(200, 300);
        box->setPlainText(QStringLiteral("line\n").repeated(200));
    }
    paintScrollBarsAlone(*boxes[0]);
    // The other draws itself on the background of its own it has here.
    boxes[1]->verticalScrollBar()->setAutoFillBackground(true);
    show();
    const struct {
        const char* name;
        std::function<void(QPlainTextEdit&)> change;
    } steps[] = {
        {"as shown", [](QPlainTextEdit&) {}},
        {"unchanged", [](QPlainTextEdit&) {}},
        {"the same text set again", [](QPlainTextEdit& box) { box.setPlainText(box.toPlainText()); }},
        {"moved", [](QPlainTextEdit& box) { box.verticalScrollBar()->setValue(90); }},
        {"disabled", [](QPlainTextEdit& box) { box.setEnabled(false); }},
        {"enabled again", [](QPlainTextEdit& box) { box.setEnabled(true); }},
        {"fewer lines", [](QPlainTextEdit& box) { box.setPlainText(QStringLiteral("line\n").repeated(30)); }},
        {"one line", [](QPlainTextEdit& box) { box.setPlainText(QStringLiteral("line")); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        for (QPlainTextEdit* box : boxes)
            step.change(*box);
        QApplication::processEvents();
        EXPECT_EQ(boxes[0]->verticalScrollBar()->grab().toImage(), boxes[1]->verticalScrollBar()->grab().toImage());
    }
}

}  // namespace
}  // namespace velmora::test

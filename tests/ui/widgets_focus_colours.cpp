/*
 * Checks focus colours on the drawn picture of a control, so a colour that is set but never
 * painted would fail. One parameterised test takes each kind of control through gaining and losing
 * the focus beside a plain text box. The other test moves the focus while a second window is
 * active, when the usual focus events do not arrive in the usual order.
 */
#include <QImage>
#include <QPixmap>

#include <functional>

#include "widgets_choice.h"
#include "widgets_date_box.h"
#include "widgets_edit_box.h"
#include "widgets_fixture.h"
#include "widgets_focus.h"
#include "widgets_number_box.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

// Holds a function and not a ready control, so that each test makes its own, which its dialog then
// owns and deletes.
struct ControlKind {
    const char* name;
    std::function<QWidget*()> make;
    QColor unfocused;
};
void PrintTo(const ControlKind& c, std::ostream* os) { *os << c.name; }

// The colour the control actually shows, taken from its picture near the
// right edge, away from the text, the frame and any arrow.
QColor shownColour(QWidget* control)
{
    const QImage picture = control->grab().toImage();
    // A control 200 pixels wide is read at x 194, but a combo box at x 100, because its arrow sits
    // at the right.
    const int x = control->inherits("QComboBox") ? picture.width() / 2 : picture.width() - 6;
    return picture.pixelColor(x, picture.height() / 2);
}

class FocusColoursTest : public WidgetsTest, public ::testing::WithParamInterface<ControlKind> {};

TEST_P(FocusColoursTest, YellowWhileFocusedThenBackToItsOwnColour)
{
    QWidget* control = add(GetParam().make());
    auto* other = add(new TextBox);
    // The width keeps the sampled point clear of short texts such as "Tick" or "ONE".
    control->setMinimumWidth(200);
    show();
    // Showing the dialog may already have focused the first control, so the focus is moved off it
    // before its resting colour is read.
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(shownColour(control), GetParam().unfocused);

    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
    EXPECT_EQ(shownColour(control), focusYellow);
    EXPECT_EQ(shownColour(other), boxWhite);

    // The return uses the Backtab reason, so the colours are checked for both directions of
    // travel.
    other->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(shownColour(control), GetParam().unfocused);
    EXPECT_EQ(shownColour(other), focusYellow);
}

// The check box alone rests on the screen's grey; the others rest on white. The last argument
// names each test after its row, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryControlKind, FocusColoursTest,
    ::testing::Values(ControlKind{"TextBox", [] { return new TextBox; }, boxWhite},
                      ControlKind{"EditBox", [] { return new EditBox; }, boxWhite},
                      ControlKind{"NumberBox", [] { return new NumberBox(QStringLiteral("99999")); }, boxWhite},
                      ControlKind{"DateBox", [] { return new DateBox; }, boxWhite},
                      ControlKind{"ListCombo",
                                  [] {
                                      return new ComboBox({QStringLiteral("ONE"), QStringLiteral("TWO")});
                                  },
                                  boxWhite},
                      ControlKind{"EditableCombo",
                                  [] { return new ComboBox({QStringLiteral("ONE")}, ComboBox::Entry::Editable); },
                                  boxWhite},
                      ControlKind{"CheckBox", [] { return new CheckBox(QStringLiteral("Tick")); }, screenGrey}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(WidgetsTest, FocusMovedWhileTheWindowIsInTheBackLeavesOnlyTheNewControlYellow)
{
    auto* first = add(new TextBox);
    auto* second = add(new TextBox);
    show();
    first->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(shownColour(first), focusYellow);

    // A message box in front: the control keeps its colour meanwhile.
    QDialog front;
    front.show();
    // Activating another window takes the focus from the control, but it must stay yellow, unlike
    // when the focus moves within the dialog.
    QApplication::setActiveWindow(&front);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
    EXPECT_EQ(shownColour(first), focusYellow);

    // The screen moves the focus to the field concerned before it is active again.
    second->setFocus(Qt::OtherFocusReason);
    front.hide();
    QApplication::setActiveWindow(dialog_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_));
    ASSERT_TRUE(second->hasFocus());
    // The first box lost the focus to a window change, which left it yellow, and it does not get
    // the focus back. Its colour must be cleared all the same, or two controls would look focused.
    EXPECT_EQ(shownColour(first), boxWhite);
    EXPECT_EQ(shownColour(second), focusYellow);
}

}  // namespace
}  // namespace velmora::test

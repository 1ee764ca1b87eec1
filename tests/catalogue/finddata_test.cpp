#include <QLabel>
#include <QPushButton>

#include "catalogue_fixture.h"
#include "finddata.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

struct MatchCase {
    MatchOption option;
    QString text;
    QString description;
    bool matches;
};

class MatchingRule : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchingRule, MatchesAsTheOptionSays)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(WORKS_OUT(c.option, c.text, c.description), c.matches)
        << c.text.toStdString() << " / " << c.description.toStdString();
}

const QString kNorth = QStringLiteral("FLEET NORTH").leftJustified(60);

INSTANTIATE_TEST_SUITE_P(Cases, MatchingRule,
                         ::testing::Values(MatchCase{MatchOption::Ends, QStringLiteral("NORTH"), kNorth, true},
                                           MatchCase{MatchOption::Ends, QStringLiteral("FLEET"), kNorth, false},
                                           MatchCase{MatchOption::Starts, QStringLiteral("  fleet "), kNorth, true},
                                           MatchCase{MatchOption::Starts, QStringLiteral("NORTH"), kNorth, false},
                                           MatchCase{MatchOption::Contains, QStringLiteral("eet no"), kNorth, true},
                                           MatchCase{MatchOption::Contains, QStringLiteral("SOUTH"), kNorth, false},
                                           MatchCase{MatchOption::Contains, QString(), kNorth, true},
                                           MatchCase{MatchOption::Starts, QStringLiteral("   "), kNorth, true},
                                           MatchCase{MatchOption::Ends, QString(), kNorth, true}));

class FindProject : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        addRows({{QStringLiteral("ALPHA NORTH"), QStringLiteral("/a/")},
                 {QStringLiteral("BRAVO"), QStringLiteral("/b/")},
                 {QStringLiteral("CHARLIE NORTH"), QStringLiteral("/c/")},
                 {QStringLiteral("DELTA"), QStringLiteral("/d/")}});
        table_ = openCatalogueTable();
    }

    // Runs one search on a fresh screen; true when the screen closed.
    bool search(const QString& text, MatchOption option, bool fromFirst, QString* messageLine = nullptr)
    {
        FINDDATA screen(*table_);
        screen.show();
        EXPECT_EQ(screen.windowTitle(), QStringLiteral("Find Project"));
        EXPECT_EQ(screen.chosenOption(), MatchOption::Contains);
        screen.descriptionBox()->setText(text);
        screen.choose(option);
        (fromFirst ? screen.fromFirstButton() : screen.fromCurrentButton())->click();
        if (messageLine)
            *messageLine = screen.messageLine()->text();
        return !screen.isVisible() && screen.result() == QDialog::Accepted;
    }

    void expectNotFound()
    {
        const ShownMessage shown = ui_.lastMessage();
        EXPECT_EQ(shown.text, QStringLiteral("Cannot Locate Any Projects "));
        EXPECT_EQ(shown.title, QStringLiteral("Error"));
        EXPECT_EQ(shown.buttons, Buttons::Ok);
        EXPECT_EQ(shown.icon, Icon::Exclamation);
    }

    std::unique_ptr<Table> table_;
};

TEST_F(FindProject, OpensWithItsPrompt)
{
    FINDDATA screen(*table_);
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Enter Details to search for project"));
    EXPECT_EQ(screen.descriptionBox()->maxLength(), 30);
}

TEST_F(FindProject, SearchFromFirstMakesTheFirstMatchCurrentAndCounts)
{
    table_->goBottom();
    QString line;
    EXPECT_TRUE(search(QStringLiteral("charlie"), MatchOption::Starts, true, &line));
    EXPECT_EQ(currentDescription(*table_), QStringLiteral("CHARLIE NORTH"));
    EXPECT_EQ(line, QStringLiteral("Searching...       2"));
    EXPECT_TRUE(ui_.messages.isEmpty());
}

TEST_F(FindProject, NothingFoundKeepsTheRowAndTheScreen)
{
    ui_.answers.push_back(Answer::Ok);
    ASSERT_TRUE(table_->seek(QStringLiteral("BRAVO")));
    EXPECT_FALSE(search(QStringLiteral("ZULU"), MatchOption::Contains, true));
    expectNotFound();
    EXPECT_EQ(currentDescription(*table_), QStringLiteral("BRAVO"));
}

TEST_F(FindProject, SearchFromCurrentStepsThroughTheMatches)
{
    ui_.answers.push_back(Answer::Ok);
    table_->goTop();
    EXPECT_TRUE(search(QStringLiteral("NORTH"), MatchOption::Ends, false));
    EXPECT_EQ(currentDescription(*table_), QStringLiteral("CHARLIE NORTH"));  // ALPHA was current: skipped
    EXPECT_FALSE(search(QStringLiteral("NORTH"), MatchOption::Ends, false));
    expectNotFound();
    EXPECT_EQ(currentDescription(*table_), QStringLiteral("CHARLIE NORTH"));
}

TEST_F(FindProject, SearchFromCurrentStartsAtTheCurrentRowWhenItDoesNotMatch)
{
    ASSERT_TRUE(table_->seek(QStringLiteral("BRAVO")));
    QString line;
    EXPECT_TRUE(search(QStringLiteral("NORTH"), MatchOption::Contains, false, &line));
    EXPECT_EQ(currentDescription(*table_), QStringLiteral("CHARLIE NORTH"));
    EXPECT_EQ(line, QStringLiteral("Searching...       1"));
}

TEST_F(FindProject, CloseLeavesTheListWhereItWas)
{
    ASSERT_TRUE(table_->seek(QStringLiteral("DELTA")));
    FINDDATA screen(*table_);
    screen.show();
    screen.descriptionBox()->setText(QStringLiteral("ALPHA"));
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(currentDescription(*table_), QStringLiteral("DELTA"));
}

}  // namespace
}  // namespace velmora::test

/*
 * Covers the question asked before a new register is created and the picking of an existing one.
 * Both work through pv(): DATAMAKE reads datalocation and leaves its answer in warning, while
 * GET_DATALOCATION fills datalocation and returns whether a register was picked. Where a call
 * opens its screen itself, whenScreenOpens has to be given the reaction beforehand, because the
 * call returns only after the screen closes.
 */
#include <QLabel>
#include <QPushButton>

#include "catalogue_fixture.h"
#include "datamake.h"
#include "get_datalocation.h"
#include "pickdata.h"

namespace velmora::test {
namespace {

class CreateNewDatabase : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // Set before any screen is made, since DATAMAKE builds its explanation from this path. The
        // folder itself is not created here.
        pv().datalocation = root() + QStringLiteral("regs/NEW ONE/");
    }
};

TEST_F(CreateNewDatabase, AsksAboutTheFolder)
{
    DATAMAKE screen;
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Data Location"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("messageLine"))->text(), QStringLiteral("Create New Database"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("explanation"))->text(),
              QStringLiteral("Are You Sure You Want To Create A New Velmora Database\r\nIN FOLDER: ") +
                  pv().datalocation);
    EXPECT_EQ(screen.createButton()->text(), QStringLiteral("&Ok - Create The New Database"));
    EXPECT_EQ(screen.declineButton()->text(),
              QStringLiteral("&No - Do Not Create The New Database\n(take me back to locate one)"));
}

TEST_F(CreateNewDatabase, AsksAboutTheServerForARegisterOnAServer)
{
    // A postgresql location selects the ON SERVER wording in place of IN FOLDER, and is shown
    // whole, schema included.
    pv().datalocation = QStringLiteral("postgresql://fleet@db.example.com/velmora?schema=depot2");
    DATAMAKE screen;
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("explanation"))->text(),
              QStringLiteral("Are You Sure You Want To Create A New Velmora Database\r\nON SERVER: ") +
                  pv().datalocation);
}

TEST_F(CreateNewDatabase, AnswerGoesToWarning)
{
    // Each case pairs a way of answering with the value expected in warning. Esc counts as No.
    const std::vector<std::pair<std::function<void(DATAMAKE&)>, bool>> cases{
        {[](DATAMAKE& s) { s.createButton()->click(); }, true},
        {[](DATAMAKE& s) { s.declineButton()->click(); }, false},
        {[](DATAMAKE& s) { QTest::keyClick(&s, Qt::Key_Escape); }, false},
    };
    for (const auto& [answer, warning] : cases) {
        // Starting from the opposite value means a screen that never set warning would fail the
        // check.
        pv().warning = !warning;
        DATAMAKE screen;
        screen.show();
        answer(screen);
        EXPECT_FALSE(screen.isVisible());
        EXPECT_EQ(pv().warning, warning);
        EXPECT_EQ(pv().datalocation, root() + QStringLiteral("regs/NEW ONE/"));
    }
}

TEST_F(CreateNewDatabase, NoLeavesNothingCreated)
{
    whenScreenOpens(QStringLiteral("DATAMAKE"), [](QDialog& s) { static_cast<DATAMAKE&>(s).declineButton()->click(); });
    showCreateNewDatabase();
    EXPECT_FALSE(pv().warning);
    // The folder did not exist before, so its absence shows that No created nothing on disk.
    EXPECT_FALSE(QFileInfo::exists(pv().datalocation));
}

class GetDataLocation : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        addRows({{QStringLiteral("FLEET"), root() + QStringLiteral("regs/FLEET/")}});
        // The value is padded to 60 characters: FLEET is followed by 55 blanks. The check of the
        // written value expects the same padding.
        pv().lastproject = QStringLiteral("FLEET").leftJustified(60);
        // Stands in for writing the ini file. It counts the calls and copies lastproject at the
        // moment of the call, so a later change to pv() cannot affect what is checked.
        setIniWriter([this] {
            ++writes_;
            writtenLastproject_ = pv().lastproject;
            return true;
        });
    }
    void TearDown() override
    {
        // The writer holds a pointer to this fixture, so it must be removed before the fixture is
        // destroyed.
        setIniWriter({});
        CatalogueTest::TearDown();
    }
    int writes_ = 0;
    QString writtenLastproject_;
};

TEST_F(GetDataLocation, PickedRegisterIsWrittenToTheIniFileAndTheCatalogueClosed)
{
    whenScreenOpens(QStringLiteral("PICKDATA"), [](QDialog& s) { static_cast<PICKDATA&>(s).selectButton()->click(); });
    EXPECT_TRUE(GET_DATALOCATION());
    EXPECT_EQ(pv().datalocation, root() + QStringLiteral("regs/FLEET/"));
    EXPECT_EQ(writes_, 1);
    EXPECT_EQ(writtenLastproject_, QStringLiteral("FLEET").leftJustified(60));
    // Closed: another process could now have it exclusively.
    EXPECT_NE(openCatalogueTableExclusively(), nullptr);
}

TEST_F(GetDataLocation, LeavingWritesNothing)
{
    // Leaving without a choice asks a question first, and Yes confirms it.
    ui_.answers.push_back(Answer::Yes);
    whenScreenOpens(QStringLiteral("PICKDATA"), [](QDialog& s) { s.reject(); });
    EXPECT_FALSE(GET_DATALOCATION());
    EXPECT_TRUE(pv().datalocation.isEmpty());
    EXPECT_EQ(writes_, 0);
}

}  // namespace
}  // namespace velmora::test

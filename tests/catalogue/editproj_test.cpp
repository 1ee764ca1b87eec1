/*
 * Checks the screen that edits a register's title, logo, working days and settings, together with
 * the helpers that turn a week into stored text and back. Tests store settings, open the screen on
 * them, work its controls and compare the tables, the messages and pv() afterwards. The screen
 * reads its values when it is constructed, so whatever it should open with must be stored before
 * that, and whatever should count as changed elsewhere must be stored after. The logo goes its own
 * way: it is written at once, without waiting for a save.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gmock/gmock.h>

#include "editproj.h"
#include "editproj_day_toggle.h"
#include "editproj_days.h"
#include "editproj_logo.h"
#include "register_details_fixture.h"
#include "widgets_access_keys.h"
#include "widgets_buttons.h"
#include "widgets_choice.h"
#include "widgets_number_box.h"
#include "widgets_text_box.h"

namespace velmora {
namespace {

using test::pictureBytes;

// A week written Sunday first, 1 for a working day ("0111110").
WorkingWeek week(const char* pattern)
{
    // The pattern must have kWeekdays characters, Sunday at index 0. Anything but 1 counts as not
    // working, so 0111110 turns off Sunday and Saturday.
    WorkingWeek w{};
    for (int day = 0; day < kWeekdays; ++day)
        w[day] = pattern[day] == '1';
    return w;
}

class EditprojTest : public test::RegisterDetailsTest {
protected:
    void SetUp() override
    {
        RegisterDetailsTest::SetUp();
        addHeader(QStringLiteral("FLEET1"), QStringLiteral("First Fleet"));
        // Names the header row just added as the current register, so both must use the same
        // number.
        pv().project = QStringLiteral("FLEET1");
    }

    static void showWeek(EDITPROJ& screen, const WorkingWeek& w)
    {
        // A click flips a day, so only days that differ may be clicked. Going from 0111110 to
        // 1011111 takes three clicks: Sunday, Monday and Saturday.
        for (int day = 0; day < kWeekdays; ++day) {
            if (screen.dayToggle(day)->working() != w[day])
                screen.dayToggle(day)->button()->click();
        }
    }

    // Reads the logo from the stored header row, not from the screen, so it shows what closing the
    // screen would leave behind. At least one header row must exist.
    QByteArray storedLogo() const { return headers().front().bytes(QStringLiteral("LOGO")); }
};

TEST(WorkingWeekText, ReadsEachDaysNameAndWritesNoneForAFullWeek)
{
    // The order of the names does not matter and the last comma may be missing. Both NONE and an
    // empty text mean that every day is worked.
    const struct {
        const char* text;
        const char* week;
    } reads[] = {
        {"SAT,SUN,", "0111110"}, {"SUN,SAT,", "0111110"}, {"NONE", "1111111"},
        {"MON,TUE,", "1001111"}, {"SAT,SUN", "0111110"},  {"", "1111111"},
    };
    for (const auto& c : reads)
        EXPECT_EQ(workingWeek(QString::fromLatin1(c.text)), week(c.week)) << c.text;
    // Writing is stricter than reading: names run from Sunday to Saturday, each followed by a
    // comma, and a full week becomes NONE.
    const struct {
        const char* week;
        const char* text;
    } writes[] = {
        {"0111110", "SUN,SAT,"}, {"1111111", "NONE"}, {"1011111", "MON,"}, {"0000000", "SUN,MON,TUE,WED,THU,FRI,SAT,"}};
    for (const auto& c : writes) {
        const WorkingWeek w = week(c.week);
        EXPECT_EQ(nonWorkingDaysText(w), QString::fromLatin1(c.text)) << c.week;
        // Whatever is written must read back as the same week, including the week with no working
        // day at all.
        EXPECT_EQ(workingWeek(nonWorkingDaysText(w)), w) << c.week;
    }
}

TEST_F(EditprojTest, OpensWithTheRegistersDetailsAndSettings)
{
    // These codes hold the settings: -2 the non-working days, BK the backup warning, DT the date
    // format, -3 the warning period and -4 the warning distance. Numbers are stored right-aligned
    // in ten characters.
    setCode(QStringLiteral("-2"), QStringLiteral("SUN,SAT,"));
    setFlag(QStringLiteral("BK"), true);
    setCode(QStringLiteral("DT"), QStringLiteral("US"));
    setCode(QStringLiteral("-3"), QStringLiteral("         0"));
    setCode(QStringLiteral("-4"), QStringLiteral("       250"));
    EDITPROJ screen;
    EXPECT_EQ(screen.objectName(), QStringLiteral("EDITPROJ"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Edit Database Details"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("heading"))->text(), QStringLiteral("Edit Database Details"));
    EXPECT_EQ(screen.pages()->tabText(0), QStringLiteral("Logo && Working Days"));
    EXPECT_EQ(screen.pages()->tabText(1), QStringLiteral("Labels && Dates"));
    EXPECT_EQ(screen.numberBox()->text(), QStringLiteral("FLEET1"));
    EXPECT_FALSE(screen.numberBox()->isEnabled());
    EXPECT_EQ(screen.titleBox()->text(), QStringLiteral("First Fleet"));
    EXPECT_TRUE(screen.titleBox()->isEnabled());
    EXPECT_EQ(screen.shownWeek(), week("0111110"));
    EXPECT_EQ(screen.workingDayCountBox()->text(), QStringLiteral("5"));
    EXPECT_TRUE(screen.workingDayCountBox()->isReadOnly());
    // Opening the screen also copies the stored days into pv().
    EXPECT_EQ(pv().inhibitdays, QStringLiteral("SUN,SAT,"));
    EXPECT_TRUE(screen.backupWarningBox()->isChecked());
    EXPECT_TRUE(screen.usDatesOption()->isChecked());
    EXPECT_EQ(screen.europeanDatesOption()->text(), QStringLiteral("European Format (dd/mm/yyyy)"));
    EXPECT_EQ(screen.usDatesOption()->text(), QStringLiteral("US Format (mm/dd/yyyy)"));
    // The stored period is 0, which is shown as the fallback of 14, while the stored distance of
    // 250 is shown as it is.
    EXPECT_EQ(screen.warningPeriodBox()->text(), QStringLiteral("14"));
    EXPECT_EQ(screen.warningDistanceBox()->text(), QStringLiteral("250"));
    EXPECT_EQ(screen.saveButton()->text(), accessCaption(QStringLiteral("Save Database Details"), u'S'));
    QStringList captions;
    for (int day = 0; day < kWeekdays; ++day)
        captions << screen.dayToggle(day)->button()->text();
    EXPECT_EQ(captions, weekdayCaptions());
}

TEST_F(EditprojTest, MissingSettingsOpenWithTheirFallbacks)
{
    // With nothing stored, the screen opens with Saturday and Sunday off, no backup warning,
    // European dates, 14 days and a distance of 1000.
    EDITPROJ screen;
    EXPECT_EQ(screen.shownWeek(), week("0111110"));
    EXPECT_FALSE(screen.backupWarningBox()->isChecked());
    EXPECT_TRUE(screen.europeanDatesOption()->isChecked());
    EXPECT_EQ(screen.warningPeriodBox()->text(), QStringLiteral("14"));
    EXPECT_EQ(screen.warningDistanceBox()->text(), QStringLiteral("1000"));
}

TEST_F(EditprojTest, FixedDaysOfTheCommandLineShowOnTheToggles)
{
    setCode(QStringLiteral("-2"), QStringLiteral("NONE"));
    // The stored week has every day working, so the Friday that shows as off can come only from
    // fixdays.
    pv().fixdays = QStringLiteral("FRI,");
    EDITPROJ screen;
    EXPECT_EQ(screen.shownWeek(), week("1111101"));
    EXPECT_EQ(pv().inhibitdays, QStringLiteral("FRI,"));
    // Saving stores the toggles' choice; the fixed days keep overriding it.
    screen.dayToggle(1)->button()->click();
    screen.save();
    // Friday is stored along with Monday because the toggles already showed it as off when the
    // screen was saved.
    EXPECT_EQ(trimRight(code(QStringLiteral("-2"))), QStringLiteral("MON,FRI,"));
    EXPECT_EQ(pv().fixdays, QStringLiteral("FRI,"));
}

TEST_F(EditprojTest, TogglesShowTheirStateAndKeepTheCount)
{
    // No week is stored, so the screen starts from the fallback of five working days, Monday among
    // them.
    EDITPROJ screen;
    DayToggle* monday = screen.dayToggle(1);
    ASSERT_TRUE(monday->working());
    // The leading line break gives this caption two lines, as many as the caption of a day that is
    // not worked.
    EXPECT_EQ(monday->captionLabel()->text(), QStringLiteral("\nWorking"));
    EXPECT_EQ(monday->button()->palette().color(QPalette::ButtonText), QColor(Qt::black));

    monday->button()->click();
    EXPECT_FALSE(monday->working());
    EXPECT_EQ(monday->captionLabel()->text(), QStringLiteral("Not\nWorking"));
    EXPECT_EQ(monday->button()->palette().color(QPalette::ButtonText), QColor(Qt::red));
    // One day fewer than the five at the start. Turning Sunday on below brings the count back to
    // five.
    EXPECT_EQ(screen.workingDayCountBox()->text(), QStringLiteral("4"));

    screen.dayToggle(0)->button()->click();
    EXPECT_EQ(screen.workingDayCountBox()->text(), QStringLiteral("5"));
    EXPECT_EQ(screen.dayToggle(0)->button()->palette().color(QPalette::ButtonText), QColor(Qt::black));
}

TEST_F(EditprojTest, SaveStoresEveryDetail)
{
    const struct {
        const char* week;
        const char* stored;
    } cases[] = {{"0111110", "SUN,SAT,"}, {"1111111", "NONE"}, {"1011111", "MON,"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.week);
        pv().inhibitdays = QStringLiteral("unchanged");
        EDITPROJ screen;
        // Constructing the screen overwrites inhibitdays, so the marker has to be set again here.
        // Finding it intact at the end shows that saving leaves the value in pv() alone.
        pv().inhibitdays = QStringLiteral("unchanged");
        // From the second pass on, the screen opens with the week stored by the pass before, so
        // the clicks needed differ from case to case.
        showWeek(screen, week(c.week));
        screen.titleBox()->setText(QStringLiteral("Renamed Fleet"));
        screen.backupWarningBox()->setChecked(true);
        screen.usDatesOption()->setChecked(true);
        screen.warningPeriodBox()->setText(QStringLiteral("30"));
        screen.warningDistanceBox()->setText(QStringLiteral("12000"));
        screen.saveButton()->click();

        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_EQ(screen.result(), QDialog::Accepted);
        EXPECT_EQ(trimRight(code(QStringLiteral("-2"))), QString::fromLatin1(c.stored));
        EXPECT_EQ(workingWeek(trimRight(code(QStringLiteral("-2")))), week(c.week));
        EXPECT_TRUE(flag(QStringLiteral("BK")));
        EXPECT_EQ(trimRight(code(QStringLiteral("DT"))), QStringLiteral("US"));
        // trimRight leaves the leading blanks, so this also checks the alignment: 30 is stored as
        // eight blanks and two digits.
        EXPECT_EQ(trimRight(code(QStringLiteral("-3"))), QStringLiteral("        30"));
        EXPECT_EQ(trimRight(code(QStringLiteral("-4"))), QStringLiteral("     12000"));
        EXPECT_EQ(trimRight(headers().front().text(QStringLiteral("PROJTITLE"))), QStringLiteral("Renamed Fleet"));
        EXPECT_EQ(pv().project, QStringLiteral("FLEET1"));
        EXPECT_EQ(pv().projtitle, QStringLiteral("Renamed Fleet"));
        EXPECT_EQ(pv().inhibitdays, QStringLiteral("unchanged"));
    }
}

TEST_F(EditprojTest, ZeroWarningPeriodAndDistanceAreStoredAndShownAsTheirFallbacks)
{
    EDITPROJ screen;
    // A typed zero and an emptied box are treated alike: each is replaced by its fallback, in the
    // stored code and in the box itself.
    screen.warningPeriodBox()->setText(QStringLiteral("0"));
    screen.warningDistanceBox()->clear();
    screen.europeanDatesOption()->setChecked(true);
    screen.save();
    EXPECT_EQ(code(QStringLiteral("-3")).left(10), QStringLiteral("        14"));
    EXPECT_EQ(code(QStringLiteral("-4")).left(10), QStringLiteral("      1000"));
    EXPECT_EQ(trimRight(code(QStringLiteral("DT"))), QStringLiteral("UK"));
    EXPECT_EQ(screen.warningPeriodBox()->text(), QStringLiteral("14"));
    EXPECT_EQ(screen.warningDistanceBox()->text(), QStringLiteral("1000"));
}

TEST_F(EditprojTest, AWeekWithoutWorkingDaysIsRefused)
{
    ui.answers.push_back(Answer::Ok);
    // Saturday stands first here, whereas saving would write Sunday first. Even a rewrite of the
    // same week would therefore show up in the check of the stored text.
    setCode(QStringLiteral("-2"), QStringLiteral("SAT,SUN,"));
    EDITPROJ screen;
    showWeek(screen, week("0000000"));
    EXPECT_EQ(screen.workingDayCountBox()->text(), QStringLiteral("0"));
    screen.saveButton()->click();
    const test::ShownMessage shown = ui.lastMessage();
    EXPECT_EQ(shown.text, QStringLiteral("You will need to set some days of the week as being 'Working Days'."));
    EXPECT_EQ(shown.title, QStringLiteral("Error"));
    EXPECT_EQ(shown.buttons, Buttons::Ok);
    EXPECT_EQ(shown.icon, Icon::Exclamation);
    EXPECT_NE(screen.result(), QDialog::Accepted);
    EXPECT_EQ(trimRight(code(QStringLiteral("-2"))), QStringLiteral("SAT,SUN,"));
    // The refused week stays on the toggles, so the user can go on from there instead of starting
    // again.
    EXPECT_EQ(screen.shownWeek(), week("0000000"));
}

TEST_F(EditprojTest, AVanishedHeaderIsRefused)
{
    ui.answers.push_back(Answer::Ok);
    EDITPROJ screen;
    // The header row is deleted after the screen has read it, so the loss can be noticed only when
    // saving.
    auto velpj = open(QStringLiteral("VELPJ"));
    velpj->goTop();
    velpj->deleteRecord();
    screen.titleBox()->setText(QStringLiteral("Lost"));
    screen.save();
    const test::ShownMessage shown = ui.lastMessage();
    EXPECT_EQ(shown.text, QStringLiteral("Database Has Vanished"));
    EXPECT_EQ(shown.title, QStringLiteral("Error"));
    EXPECT_EQ(shown.icon, Icon::Exclamation);
    EXPECT_NE(screen.result(), QDialog::Accepted);
    // The day setting is still blank, so the refusal came before the settings were written and no
    // half of the details was stored.
    EXPECT_TRUE(code(QStringLiteral("-2")).trimmed().isEmpty());
}

TEST_F(EditprojTest, EachChoiceOverDetailsChangedElsewhere)
{
    for (const ConflictChoice choice :
         {ConflictChoice::KeepMine, ConflictChoice::TakeTheirs, ConflictChoice::BackToEditing}) {
        SCOPED_TRACE(int(choice));
        // Period and title are put back on each pass, because the pass with KeepMine stores its
        // own values over them.
        setCode(QStringLiteral("-3"), QStringLiteral("        20"));
        {
            auto velpj = open(QStringLiteral("VELPJ"));
            velpj->goTop();
            velpj->replace(QStringLiteral("PROJTITLE"), QStringLiteral("Theirs"));
        }
        EDITPROJ screen;
        screen.titleBox()->setText(QStringLiteral("Mine"));
        setCode(QStringLiteral("-3"), QStringLiteral("        45"));  // another workstation
        // Cleared so that the count below covers this pass alone.
        ui.conflicts.clear();
        ui.conflictChoices = {choice};
        screen.save();
        ASSERT_EQ(ui.conflicts.size(), 1);
        EXPECT_EQ(ui.conflicts[0].title, QStringLiteral("Edit Database Details"));
        // The conflict is over the warning period, which the user did not touch on this screen: a
        // stored detail that differs from what was read is enough to raise it.
        EXPECT_TRUE(ui.conflicts[0].text.contains(QStringLiteral("Stored now:\n    'Warning Period' (days): 45\n")))
            << ui.conflicts[0].text.toStdString();
        const QString title = trimRight(headers().front().text(QStringLiteral("PROJTITLE")));
        switch (choice) {
        // Keeping one's own stores everything the screen shows, so the untouched period of 20 also
        // replaces the 45 stored meanwhile.
        case ConflictChoice::KeepMine:
            EXPECT_EQ(screen.result(), QDialog::Accepted);
            EXPECT_EQ(title, QStringLiteral("Mine"));
            EXPECT_EQ(code(QStringLiteral("-3")).left(10), QStringLiteral("        20"));
            break;
        // Taking theirs drops the typed title, fills the boxes from the stored values and leaves
        // the screen open.
        case ConflictChoice::TakeTheirs:
            EXPECT_NE(screen.result(), QDialog::Accepted);
            EXPECT_EQ(title, QStringLiteral("Theirs"));
            EXPECT_EQ(screen.titleBox()->text(), title);
            EXPECT_EQ(screen.warningPeriodBox()->text(), QStringLiteral("45"));
            EXPECT_EQ(code(QStringLiteral("-3")).left(10), QStringLiteral("        45"));
            break;
        // Going back stores nothing and reloads nothing: the boxes keep Mine and 20, while the
        // table keeps its own title.
        case ConflictChoice::BackToEditing:
            EXPECT_NE(screen.result(), QDialog::Accepted);
            EXPECT_EQ(title, QStringLiteral("Theirs"));
            EXPECT_EQ(screen.titleBox()->text(), QStringLiteral("Mine"));
            EXPECT_EQ(screen.warningPeriodBox()->text(), QStringLiteral("20"));
            break;
        }
    }
}

TEST_F(EditprojTest, AChosenPictureIsStoredAtOnceAndSurvivesClosingWithoutSaving)
{
    const QByteArray picture = pictureBytes(QSize(200, 50));
    ui.files = {writeFile(QStringLiteral("logo.png"), picture)};
    {
        EDITPROJ screen;
        screen.changeLogoButton()->click();
        EXPECT_EQ(ui.fileCaptions, QStringList{QStringLiteral("Select Logo file")});
        // Stored before any save, and byte for byte as in the file, so the picture is not scaled
        // or encoded anew on its way into the table.
        EXPECT_EQ(storedLogo(), picture);
        EXPECT_TRUE(screen.logoBox()->hasPicture());
        screen.closeButton()->click();
    }
    // The screen is gone by now, so this shows that closing did not undo the stored picture.
    EXPECT_EQ(storedLogo(), picture);
}

TEST_F(EditprojTest, ACancelledMissingOrNonPictureChoiceKeepsTheLogo)
{
    const QByteArray picture = pictureBytes(QSize(30, 30));
    {
        auto velpj = open(QStringLiteral("VELPJ"));
        velpj->goTop();
        velpj->replace(QStringLiteral("LOGO"), picture);
    }
    // Three choices that must each leave the stored logo alone; the last has a picture's file name
    // but not a picture's content.
    ui.files = {QString(), root() + QStringLiteral("missing.png"),
                writeFile(QStringLiteral("notes.png"), "not a picture")};
    EDITPROJ screen;
    // Each pass takes the next queued choice, and the logo is checked once after all three.
    for (int choice = 0; choice < 3; ++choice)
        screen.changeLogo();
    EXPECT_EQ(storedLogo(), picture);
    EXPECT_TRUE(screen.logoBox()->hasPicture());
}

TEST_F(EditprojTest, ClearingTheLogoIsStoredAtOnceAndSurvivesClosingWithoutSaving)
{
    {
        auto velpj = open(QStringLiteral("VELPJ"));
        velpj->goTop();
        velpj->replace(QStringLiteral("LOGO"), pictureBytes(QSize(30, 30)));
    }
    {
        EDITPROJ screen;
        ASSERT_TRUE(screen.logoBox()->hasPicture());
        // Clearing empties the stored field at once. The reject() below then shows that leaving
        // the screen does not bring the picture back.
        screen.clearLogoButton()->click();
        EXPECT_TRUE(storedLogo().isEmpty());
        EXPECT_FALSE(screen.logoBox()->hasPicture());
        screen.reject();
    }
    EXPECT_TRUE(storedLogo().isEmpty());
}

TEST(LogoPictureBox, ShowsThePictureScaledToFitKeepingItsProportions)
{
    // A wide, a tall and a small picture. In a room of 180 by 150 they would be shown as 180 by
    // 45, 50 by 150 and 150 by 150, so small pictures are enlarged as well.
    for (const QSize picture : {QSize(200, 50), QSize(40, 120), QSize(10, 10)}) {
        LogoBox box;
        box.resize(180, 150);
        box.setPicture(pictureBytes(picture));
        // The room is measured inside the frame, so the expected size holds whatever the width of
        // the frame.
        const QSize room = box.contentsRect().size();
        EXPECT_EQ(box.shownSize(), picture.scaled(room, Qt::KeepAspectRatio))
            << picture.width() << "x" << picture.height();
    }
    LogoBox empty;
    // Empty bytes count as no picture, and the shown size is then empty too.
    empty.setPicture(QByteArray());
    EXPECT_FALSE(empty.hasPicture());
    EXPECT_TRUE(empty.shownSize().isEmpty());
}

// No access key is carried twice by controls shown and enabled together,
// on either page.
TEST_F(EditprojTest, NoAccessKeyIsCarriedTwiceOnEitherPage)
{
    EDITPROJ screen;
    for (int page = 0; page < screen.pages()->count(); ++page) {
        SCOPED_TRACE(screen.pages()->tabText(page).toStdString());
        // The page has to be brought to the front before the keys are gathered, since each page
        // has controls of its own beside those common to both.
        screen.pages()->setCurrentIndex(page);
        EXPECT_THAT(sharedAccessKeys(&screen), ::testing::IsEmpty());
    }
}

}  // namespace
}  // namespace velmora

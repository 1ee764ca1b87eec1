/*
 * Runs the online update screen against a local server and checks each way a check can end:
 * nothing newer, an offer declined, a hand-over to the updater, or a refusal with a message. A
 * typical test starts the server, publishes a version document, lines up the user's answers and
 * presses the check button once. It then compares the messages, the paths requested, the files on
 * disk and the recorded events. Where a test runs several cases in a loop, they share one server
 * and its growing request log, so messages and answers are set afresh for each case.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTimer>

#include <gmock/gmock.h>

#include "modal_steps.h"
#include "online_update_fixture.h"
#include "online_update_install.h"
#include "online_update_progress.h"
#include "online_update_rules.h"
#include "widgets_access_keys.h"
#include "widgets_buttons.h"
#include "ziploc.h"

namespace velmora {
namespace {

using test::OnlineUpdateTest;

// The screen joins its own lines with a carriage return and line feed, while the published
// documents use a bare line feed. Expected texts therefore mix the two.
const QString crlf = QStringLiteral("\r\n");
const QString question = QStringLiteral("Download Update | There is an Update available (in Zip format)\r\n"
                                        "Do you want to install it");

TEST_F(OnlineUpdateTest, TheScreenShowsItsCaptionButtonsAndNoProgressAreaAtFirst)
{
    ONLINEUPDATE screen;
    EXPECT_EQ(screen.objectName(), QStringLiteral("ONLINEUPDATE"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Online Update Check"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("heading"))->text(), QStringLiteral("Online Update Check"));
    EXPECT_EQ(screen.checkButton()->text(), accessCaption(QStringLiteral("Check On-Line for an Update Now"), u'C'));
    EXPECT_TRUE(screen.messageLine()->text().isEmpty());
    // isVisible is false for every child of a window that is not shown. The screen has to be shown
    // first, or the check on the progress area would pass for the wrong reason.
    screen.show();
    EXPECT_FALSE(screen.progressArea()->isVisible());
    EXPECT_TRUE(screen.closeButton()->isVisible());
    // Every field is display only and never shows a text cursor.
    for (const QLineEdit* field : screen.findChildren<QLineEdit*>()) {
        EXPECT_TRUE(field->isReadOnly()) << field->objectName().toStdString();
        EXPECT_EQ(field->focusPolicy(), Qt::NoFocus) << field->objectName().toStdString();
    }
}

TEST_F(OnlineUpdateTest, WithoutANewerVersionTheUserIsToldWhatTheServerSaid)
{
    ui.answers.assign(5, Answer::Ok);  // one Ok for each message below
    startServer();
    // The first document has no Product line and the second writes the product in small letters,
    // which counts as another product. The others are not newer than the installed 1.01C: 1.01C
    // equals it, and 1.00Z is older in spite of its later letter, because the number is compared
    // before the letter.
    const struct {
        QString document;
        QString title;
        QString text;
    } cases[] = {
        {QStringLiteral("Version: 1.02\nSubVer : A\n"), QStringLiteral("Problem?"),
         QStringLiteral("No Update Information found:")},
        {QStringLiteral("Product: velmora\nVersion: 1.02\nSubVer : A\n"), QStringLiteral("Problem"),
         QStringLiteral("Update for WRONG PRODUCT found:")},
        {QStringLiteral("Product: Velmora\nVersion: 1.01\nSubVer : C\n"), QStringLiteral("System up-to-date"),
         QStringLiteral("No Update found:")},
        {QStringLiteral("Product: Velmora\nVersion: 1.00\nSubVer : Z\n"), QStringLiteral("System up-to-date"),
         QStringLiteral("No Update found:")},
        // Without the blank before the colon the sub-version is not read,
        // and 1.01 alone sorts before 1.01C.
        {QStringLiteral("Product: Velmora\nVersion: 1.01\nSubVer: D\n"), QStringLiteral("System up-to-date"),
         QStringLiteral("No Update found:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document.toStdString());
        publishDocument(c.document);
        ui.messages.clear();
        ONLINEUPDATE screen;
        EXPECT_FALSE(pressCheck(screen));
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.lastMessage().title, c.title);
        // The message ends with the document exactly as it was served, with its own line feeds, so
        // the user sees what the decision was based on.
        EXPECT_EQ(ui.lastMessage().text, c.text + crlf + c.document);
        EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
        EXPECT_EQ(ui.lastMessage().icon, Icon::Exclamation);
        EXPECT_TRUE(screen.checkButton()->isEnabled());
        // The screen is not shown in this test, so isVisibleTo is asked instead of isVisible: it
        // tells whether the area would appear if the screen did.
        EXPECT_FALSE(screen.progressArea()->isVisibleTo(&screen));
    }
    // The log covers all the rounds above. An archive requested in one of them would show up here
    // as a different path.
    for (const QString& request : server->requests())
        EXPECT_EQ(request, QStringLiteral("/VelmoraLatest.html"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(OnlineUpdateTest, AFailedFetchOfTheDocumentShowsTheErrorThenNoUpdateInformation)
{
    ui.answers.assign(2, Answer::Ok);  // one Ok for each message below
    // With no document in the served folder the server answers 404, and its reason text "Not
    // Found" is what the message is searched for below.
    startServer();  // nothing published
    ONLINEUPDATE screen;
    EXPECT_FALSE(pressCheck(screen));
    ASSERT_EQ(ui.messages.size(), 2);
    // Cuts off the heading "Error:" (6 characters) and the line break (2), so the error text
    // starts at position 8. The wording of the rest is taken from the message itself, and the
    // check below requires the second message to repeat it unchanged.
    const QString error = ui.messages[0].text.mid(QStringLiteral("Error:").size() + crlf.size());
    EXPECT_TRUE(error.contains(QStringLiteral("Not Found"))) << error.toStdString();
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Problem | Error:") + crlf + error,
                                           QStringLiteral("Problem? | No Update Information found:") + crlf + error}));
    EXPECT_EQ(ui.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(ui.messages[1].icon, Icon::Exclamation);
    EXPECT_TRUE(screen.checkButton()->isEnabled());
}

TEST_F(OnlineUpdateTest, ANewerVersionIsOfferedAndNoLeavesEverythingAsItWas)
{
    startServer();
    publishUpdate();
    // Three ways to be newer than 1.01C: a higher number with a letter, the same number with a
    // later letter, and a higher number with no letter at all.
    for (const auto& [version, subver] :
         {std::pair{QStringLiteral("1.02"), QStringLiteral("A")},
          std::pair{QStringLiteral("1.01"), QStringLiteral("D")}, std::pair{QStringLiteral("1.02"), QString()}}) {
        SCOPED_TRACE((version + subver).toStdString());
        // The document carries no digest, yet the update is still offered: the digest plays no
        // part until the user has accepted.
        publishDocument(documentText(version, subver, QString()));
        ui.messages.clear();
        ui.answers = {Answer::No};
        ONLINEUPDATE screen;
        EXPECT_FALSE(pressCheck(screen));
        EXPECT_EQ(messageTexts(), QStringList{question});
        EXPECT_EQ(ui.lastMessage().buttons, Buttons::YesNo);
        EXPECT_EQ(ui.lastMessage().icon, Icon::Exclamation);
        EXPECT_TRUE(screen.checkButton()->isEnabled());
    }
    // The archive was published by publishUpdate and could have been fetched, so its absence from
    // the log shows that No stops the update before the download.
    for (const QString& request : server->requests())
        EXPECT_EQ(request, QStringLiteral("/VelmoraLatest.html"));
    EXPECT_FALSE(QFileInfo::exists(tempArchive()));
    EXPECT_TRUE(ui.scriptsRun.isEmpty());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(OnlineUpdateTest, AnAcceptedUpdateIsUnpackedCopiedToTheUpdateLocationAndHandedOver)
{
    startServer();
    const QByteArray archive =
        publishArchive(QStringLiteral("Velmora102A.zip"), {{QStringLiteral("Velmora.exe"), newProgram}});
    // Keys in any letter case, the digest in capitals.
    publishDocument(QStringLiteral("PRODUCT: Velmora\nversion: 1.02\nsubver : A\nsha-256: ") +
                    digestOf(archive).toUpper() + u'\n');
    const QString location = folder(QStringLiteral("updates"));
    // The name differs from Velmora.exe in letter case only. Where file names are case-sensitive,
    // a plain copy would leave two programs side by side, which the folder listing below would
    // reveal.
    writeFile(location + QStringLiteral("Velmora.EXE"), "older program");
    pv().updatelocation = location;
    // Leftovers of an earlier run lie in the way of both the download and the unpacking. The
    // content checks below show that they are replaced and not taken for the new files.
    writeFile(tempProgram(), "left from before");
    writeFile(tempArchive(), "left from before");
    ui.answers = {Answer::Yes};

    ONLINEUPDATE screen;
    EXPECT_TRUE(pressCheck(screen));
    EXPECT_EQ(messageTexts(), QStringList{question});
    // The whole list is compared, so the document has to come first and neither file may be
    // fetched twice.
    EXPECT_EQ(server->requests(),
              (QStringList{QStringLiteral("/VelmoraLatest.html"), QStringLiteral("/shdata/Velmora102A.zip")}));
    EXPECT_EQ(contentOf(tempArchive()), archive);
    EXPECT_EQ(contentOf(tempProgram()), newProgram);
    // The program file already there, in whatever letter case, is replaced.
    EXPECT_EQ(QDir(location).entryList(QDir::Files), QStringList{QStringLiteral("Velmora.EXE")});
    EXPECT_EQ(contentOf(location + QStringLiteral("Velmora.EXE")), newProgram);
    EXPECT_EQ(ui.scriptsRun, QStringList{pv().whereami + QStringLiteral("extractIT.BAT")});
    // The order counts as well as the content: the INI file is written before the updater starts.
    EXPECT_EQ(events, (QStringList{QStringLiteral("INI line 11: ") + location, updaterStart()}));
    EXPECT_EQ(contentOf(pv().whereami + QStringLiteral("Velmora.PAR")), pv().doclocation.toUtf8());
}

TEST_F(OnlineUpdateTest, WithNoUpdateLocationTheMarkerReachesTheIniFileBeforeTheHandOver)
{
    startServer();
    publishUpdate();
    // An earlier online update's marker names no folder; it stays the marker.
    for (const QString& earlier : {QString(), QStringLiteral("TEMPDIR")}) {
        SCOPED_TRACE(earlier.toStdString());
        // Every round begins with a different location but has to end with the same marker. The
        // recorder reads pv().updatelocation when the INI writer is called, so the marker must
        // have been set by then.
        pv().updatelocation = earlier;
        events.clear();
        ui.answers = {Answer::Yes};
        ONLINEUPDATE screen;
        EXPECT_TRUE(pressCheck(screen));
        EXPECT_EQ(events, (QStringList{QStringLiteral("INI line 11: TEMPDIR"), updaterStart()}));
        EXPECT_EQ(contentOf(tempProgram()), newProgram);
    }
    // Taken for a folder, the marker would be put in front of the file name and give
    // "TEMPDIRVelmora.exe" in the current folder. Both relative paths are checked, so neither a
    // file nor a folder made from the marker goes unnoticed.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("TEMPDIRVelmora.exe")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("TEMPDIR")));
}

TEST_F(OnlineUpdateTest, TheExtractScriptUnpacksTheArchiveIntoTheTemporaryFolder)
{
    const QString archive = pv().tempdir + QStringLiteral("Velmora.zip");
    // The order of the lines is part of the check: the script stops if it cannot enter the
    // temporary folder, before the zip program is run. The paths stand in single quotes so that
    // blanks in them do not split them, and "--" keeps cd from reading a folder name as an option.
    // The lines are compared here, not run.
    EXPECT_EQ(extractScriptLines(archive, pv().tempdir),
              (QStringList{QStringLiteral("#!/bin/sh"), QStringLiteral("echo '** Extracting Executable **'"),
                           QStringLiteral("cd / || exit 1"),
                           QStringLiteral("cd -- '") + pv().tempdir + QStringLiteral("' || exit 1"),
                           QStringLiteral("'") + pv().whereami + QStringLiteral("DEZAR.EXE' -e -p '") + archive +
                               QStringLiteral("' '") + pv().tempdir + u'\'',
                           QStringLiteral("echo '*** Done ***'")}));
    EXPECT_EQ(extractScriptPath(), pv().whereami + QStringLiteral("extractIT.BAT"));
}

TEST_F(OnlineUpdateTest, AnArchiveThatDoesNotMatchItsDigestIsNeitherUnpackedNorHandedOver)
{
    startServer();
    const QByteArray archive =
        publishArchive(QStringLiteral("Velmora102A.zip"), {{QStringLiteral("Velmora.exe"), newProgram}});
    const QString noDigest = QStringLiteral(
        "The update was downloaded but not installed: the update information gives no SHA-256 digest to check it "
        "against.");
    const QString differs = QStringLiteral(
        "The update was downloaded but not installed: it does not match the SHA-256 digest in the update "
        "information, so it may be damaged or tampered with.");
    // Flips a single bit of the middle byte. The length stays the same, so nothing but the digest
    // can tell this archive from the published one.
    QByteArray tampered = archive;
    tampered[tampered.size() / 2] = static_cast<char>(tampered[tampered.size() / 2] ^ 0x20);
    const struct {
        QString name;
        QString digest;
        QByteArray served;  // the archive the server hands out
        QString message;
    } cases[] = {
        {QStringLiteral("no digest"), QString(), archive, noDigest},
        {QStringLiteral("digest of another archive"), digestOf("another archive"), archive, differs},
        {QStringLiteral("archive changed after publishing"), digestOf(archive), tampered, differs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Writes straight over the published archive, so each round serves exactly the bytes of
        // its case. In the third case the document still gives the digest of the unchanged
        // archive, as it would after a change on the server.
        writeFile(served + QStringLiteral("shdata/Velmora102A.zip"), c.served);
        publishDocument(documentText(QStringLiteral("1.02"), QStringLiteral("A"), c.digest));
        ui.messages.clear();
        // Yes accepts the offer and Ok closes the refusal. The digest can be compared only after
        // the download, so the question comes before the problem.
        ui.answers = {Answer::Yes, Answer::Ok};
        ONLINEUPDATE screen;
        EXPECT_FALSE(pressCheck(screen));
        EXPECT_EQ(messageTexts(), (QStringList{question, QStringLiteral("Problem | ") + c.message}));
        EXPECT_EQ(ui.lastMessage().icon, Icon::Exclamation);
        EXPECT_TRUE(screen.checkButton()->isEnabled());
    }
    // Checked once after all the rounds: a refused archive is not left under its final name in the
    // temporary folder, so a later step cannot pick it up by mistake.
    EXPECT_FALSE(QFileInfo::exists(tempArchive()));
    EXPECT_FALSE(QFileInfo::exists(tempProgram()));
    EXPECT_FALSE(QFileInfo::exists(pv().whereami + QStringLiteral("Velmora.PAR")));
    EXPECT_TRUE(ui.scriptsRun.isEmpty());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(OnlineUpdateTest, AnArchiveOfAnotherSizeThanTheDocumentGivesIsRefused)
{
    startServer();
    const QByteArray archive =
        publishArchive(QStringLiteral("Velmora102A.zip"), {{QStringLiteral("Velmora.exe"), newProgram}});
    const QString size = QString::number(archive.size());
    // The stated size is tested from both sides by one byte. For an archive of 300 bytes, 301 is
    // found wrong once the download is complete, while 299 stops it as soon as more has arrived.
    // The last two sizes are refused before the archive is asked for; 1500000000 still fits a
    // signed 32-bit number, so it is the limit that turns it down and not a failure to read it.
    const struct {
        QString name;
        QString size;
        bool downloaded;  // the archive was asked for
        QString message;
    } cases[] = {
        {QStringLiteral("smaller than stated"), QString::number(archive.size() + 1), true,
         QStringLiteral("The update was downloaded but not installed: it is not of the size the update information "
                        "gives, so it may be damaged or tampered with.")},
        {QStringLiteral("larger than stated"), QString::number(archive.size() - 1), true,
         QStringLiteral("The update was not installed: the download grew past the %1 bytes the update information "
                        "gives, so it was stopped; it may be damaged or tampered with.")
             .arg(archive.size() - 1)},
        {QStringLiteral("a size that is no number"), QStringLiteral("large"), false,
         QStringLiteral("The update was not downloaded: the update information gives its size as \"large\", which "
                        "is not a number of bytes.")},
        {QStringLiteral("a size above any update"), QStringLiteral("1500000000"), false,
         QStringLiteral("The update was not downloaded: the update information gives its size as 1500000000 bytes, "
                        "more than any update of Velmora (at most 256 MB).")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The log runs on through all the rounds, so each one counts from here. The document makes
        // one request, and the archive a second if it is asked for.
        const QStringList before = server->requests();
        publishDocument(documentText(QStringLiteral("1.02"), QStringLiteral("A"), digestOf(archive)) +
                        QStringLiteral("ZipSize: ") + c.size + u'\n');
        ui.messages.clear();
        ui.answers = {Answer::Yes, Answer::Ok};
        ONLINEUPDATE screen;
        EXPECT_FALSE(pressCheck(screen));
        EXPECT_EQ(messageTexts(), (QStringList{question, QStringLiteral("Problem | ") + c.message}));
        EXPECT_EQ(server->requests().size() - before.size(), c.downloaded ? 2 : 1);
        EXPECT_TRUE(screen.checkButton()->isEnabled());
        EXPECT_FALSE(QFileInfo::exists(tempArchive()));
        // Hidden files are listed too, so a partial download kept under a name with a leading dot
        // would also be found.
        EXPECT_EQ(QDir(pv().tempdir).entryList(QDir::Files | QDir::Hidden), QStringList{}) << "nothing left behind";
    }
    EXPECT_TRUE(ui.scriptsRun.isEmpty());
    EXPECT_TRUE(events.isEmpty());

    // The size it gives, exactly: installed.
    publishDocument(documentText(QStringLiteral("1.02"), QStringLiteral("A"), digestOf(archive)) +
                    QStringLiteral("ZipSize: ") + size + u'\n');
    // The same server and archive are used again, with only the stated size put right. This shows
    // that the refusals above came from the size and that the check lets an exact match through.
    ui.messages.clear();
    ui.answers = {Answer::Yes};
    ONLINEUPDATE screen;
    EXPECT_TRUE(pressCheck(screen));
    EXPECT_EQ(contentOf(tempArchive()), archive);
    EXPECT_EQ(contentOf(tempProgram()), newProgram);
}

TEST_F(OnlineUpdateTest, AVersionDocumentOfMoreThanAFewKilobytesIsNotRead)
{
    startServer();
    const QString text = documentText(QStringLiteral("1.02"), QStringLiteral("A"), digestOf("x"));
    // The filler alone is as long as the limit, so with the text in front the reply is too large
    // whatever the text's length. Further down leftJustified pads the same text to exactly the
    // limit, which is still accepted. All the characters are ASCII, so characters and bytes count
    // alike.
    publishDocument(text + QString(versionDocumentLimit, u'#'));
    ui.answers = {Answer::Ok, Answer::Ok};
    ONLINEUPDATE screen;
    EXPECT_FALSE(pressCheck(screen));
    const QString error =
        QStringLiteral(
            "The reply from %1/VelmoraLatest.html is larger than the 4096 bytes allowed, so it was not taken.")
            .arg(server->address());
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Problem | Error:") + crlf + error,
                                           QStringLiteral("Problem? | No Update Information found:") + crlf + error}));
    // Up to the limit it is read.
    publishDocument(text.leftJustified(versionDocumentLimit, u'#'));
    ui.messages.clear();
    ui.answers = {Answer::No};  // the update offered is not taken
    // The same screen is used a second time, which also shows that it recovers from the failed
    // fetch.
    EXPECT_FALSE(pressCheck(screen));
    EXPECT_EQ(messageTexts(), QStringList{question});
}

TEST_F(OnlineUpdateTest, TroubleInTheTemporaryFolderIsReportedAndNothingIsHandedOver)
{
    startServer();
    publishUpdate();
    // An archive that is sound but holds no program. Only the last case below uses it.
    const QByteArray withoutProgram =
        publishArchive(QStringLiteral("Other.zip"), {{QStringLiteral("README.TXT"), "no program here"}});
    const QString usualTemp = pv().tempdir;
    const QString blocker = root() + QStringLiteral("not-a-folder");
    // A plain file stands where a folder is needed. Nothing can be created below it, whatever
    // rights the test runs with, which makes the failure more dependable than a write-protected
    // folder.
    writeFile(blocker, "a file");
    // Each arrange function runs inside the loop, after the folders have been reset, so
    // tempArchive() and tempProgram() give the paths of that round. A folder with something in it,
    // put in the place of a file, cannot be deleted as a file could; that brings about the two
    // failures to remove an old version.
    const struct {
        QString message;
        std::function<void()> arrange;
    } cases[] = {
        {QStringLiteral("Problem saving download file locally, unable to delete existing version."),
         [&] { QDir().mkpath(tempArchive() + QStringLiteral("/inside")); }},
        {QStringLiteral("Problem saving download file locally, unable to write new version to disk."),
         [&] { pv().tempdir = blocker + QStringLiteral("/TEMP/"); }},
        {QStringLiteral("Unable to erase existing system executable successfully"),
         [&] { QDir().mkpath(tempProgram() + QStringLiteral("/inside")); }},
        {QStringLiteral("Unable to copy system executable to the update location ") + crlf + u'[' + blocker +
             QStringLiteral("/updates/]"),
         [&] { pv().updatelocation = blocker + QStringLiteral("/updates/"); }},
        {QStringLiteral("Unable to extract system executable successfully"),
         [&] {
             // The digest is that of the other archive, so the digest check passes and the missing
             // program is noticed only at the unpacking. This replaces the published update for
             // good, so the case has to stay last.
             const QString other = QStringLiteral("Product: Velmora\nVersion: 1.02\nSubVer : A\nSHA-256: ") +
                                   digestOf(withoutProgram) + u'\n';
             writeFile(served + QStringLiteral("shdata/Velmora102A.zip"), withoutProgram);
             publishDocument(other);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Clears the usual folder by its saved name, because a case may have pointed pv().tempdir
        // elsewhere. Both locations are set back before arrange runs, so no case inherits the
        // trouble of the one before it.
        QDir(usualTemp).removeRecursively();
        QDir().mkpath(usualTemp);
        pv().tempdir = usualTemp;
        pv().updatelocation = folder(QStringLiteral("updates"));
        c.arrange();
        ui.messages.clear();
        ui.answers = {Answer::Yes, Answer::Ok};
        ONLINEUPDATE screen;
        EXPECT_FALSE(pressCheck(screen));
        EXPECT_EQ(messageTexts(), (QStringList{question, QStringLiteral("Problem | ") + c.message}));
        EXPECT_EQ(ui.lastMessage().icon, Icon::Exclamation);
        EXPECT_TRUE(screen.checkButton()->isEnabled());
    }
    // Holds for every case, also for the one that fails at the copy to the update location:
    // neither the INI writer nor the updater was called after a failure.
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pv().whereami + QStringLiteral("Velmora.PAR")));
}

TEST_F(OnlineUpdateTest, AFailedDownloadShowsTheErrorAndTheScreenStaysUsable)
{
    startServer();
    // No archive of this version is published, so the download ends in a 404. The digest is well
    // formed but belongs to other bytes; it does not matter, as no archive arrives to be compared
    // with it.
    publishDocument(documentText(QStringLiteral("1.03"), QStringLiteral("B"), digestOf("anything")));
    ui.answers = {Answer::Yes, Answer::Ok};
    ONLINEUPDATE screen;
    EXPECT_FALSE(pressCheck(screen));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[1].title, QStringLiteral("Problem"));
    EXPECT_TRUE(ui.messages[1].text.startsWith(QStringLiteral("Error:") + crlf));
    EXPECT_TRUE(ui.messages[1].text.contains(QStringLiteral("Not Found")));
    // The archive's name is the version without its dot followed by the sub-version: 1.03 and B
    // give Velmora103B.zip. value(1) returns an empty string if there was no second request, so
    // the check fails without reading past the end of the list.
    EXPECT_EQ(server->requests().value(1), QStringLiteral("/shdata/Velmora103B.zip"));
    // The text shown during the download must be gone after a failure, or the screen would seem to
    // be still at work.
    EXPECT_TRUE(screen.messageLine()->text().isEmpty());
    EXPECT_TRUE(screen.checkButton()->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(tempArchive()));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(OnlineUpdateTest, WithoutTheZipProgramTheUserIsToldAndNothingIsFetched)
{
    ui.answers.push_back(Answer::Ok);
    startServer();
    publishUpdate();
    // Has to come after publishUpdate, which needs the zip program to make its archive. The two
    // settings are cleared as well, so that neither still names a program.
    QFile::remove(pv().whereami + QStringLiteral("DEZAR.EXE"));
    pv().zippath.clear();
    pv().zipexe.clear();
    test::ModalSteps steps;
    // The step is set up before the button is pressed, because the ZIPLOC window opens inside
    // checkNow and the test cannot go on until it is closed. Closing it leaves the program's
    // location unknown.
    steps.then(QStringLiteral("ZIPLOC"), [](QWidget& shown) { test::as<ZIPLOC>(shown).closeButton()->click(); });
    ONLINEUPDATE screen;
    EXPECT_FALSE(pressCheck(screen));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Can't Check for Updates Without DEZAR | Velmora Needs to "
                                                         "know the location of the DEZAR program")});
    EXPECT_EQ(ui.lastMessage().icon, Icon::Exclamation);
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("ZIPLOC")});
    // Even the version document is not fetched: the zip program is looked for before the server is
    // contacted.
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_TRUE(screen.checkButton()->isEnabled());
}

TEST_F(OnlineUpdateTest, TheProgressAreaFollowsASlowDownload)
{
    // An archive large enough to arrive in many pieces.
    QByteArray program = newProgram;
    // Random-looking bytes hardly compress, so the archive stays near 60000 bytes. The fixed seed
    // gives the same program at each run, the unsigned arithmetic wraps round without harm, and
    // the top byte is taken because the low bits of such a generator repeat soon.
    quint32 seed = 12345;
    for (int i = 0; i < 60000; ++i) {
        seed = seed * 1103515245u + 12345u;
        program += static_cast<char>(seed >> 24);
    }
    const QByteArray archive =
        publishArchive(QStringLiteral("Velmora102A.zip"), {{QStringLiteral("Velmora.exe"), program}});
    publishDocument(documentText(QStringLiteral("1.02"), QStringLiteral("A"), digestOf(archive)));
    // About 60000 bytes in pieces of 2048 make some 30 pieces, and with 0.05 seconds after each
    // the download lasts about 1.5 seconds. That leaves the sampler, which looks every 20
    // milliseconds, time for many looks.
    startServer(0.05, 2048);
    ui.answers = {Answer::Yes};
    // Ten seconds before midnight on the scripted clock. The sampler moves it on by one second at
    // each look, so midnight passes after ten looks, early in the download.
    ui.timeValue = QTime(23, 59, 50);

    ONLINEUPDATE screen;
    screen.show();
    // Taken before the progress area appears, to show later that the window has grown to make room
    // for it.
    const int shortHeight = screen.height();
    UpdateProgressArea& area = *screen.progressArea();
    struct Sample {
        QString downloaded, percent, remaining, message;
        int blocks;
        bool buttonEnabled;
    };
    QVector<Sample> samples;
    QTimer sampler;
    // The timer can fire only while events are handled, so samples are gathered inside pressCheck
    // as the download waits for data. The lambda refers to local variables, and the sampler is
    // stopped before they are looked at.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        // The clock moves on a second at every look.
        ui.timeValue = ui.timeValue.addSecs(1);
        if (area.isVisible())
            samples.append({area.downloadedField()->text(), area.percentLabel()->text(), area.remainingField()->text(),
                            screen.messageLine()->text(), area.filledBlocks(), screen.checkButton()->isEnabled()});
    });
    sampler.start(20);
    EXPECT_TRUE(pressCheck(screen));
    sampler.stop();

    EXPECT_TRUE(area.isVisible());
    EXPECT_GT(screen.height(), shortHeight);
    // Both points are mapped to the screen's own coordinates, as the button and the area may have
    // different parents. The button's top has to lie at or below the area's lower edge, so the two
    // do not overlap.
    EXPECT_GE(screen.checkButton()->mapTo(&screen, QPoint(0, 0)).y(),
              area.mapTo(&screen, QPoint(0, area.height())).y());
    EXPECT_EQ(area.fileSizeField()->text(), QString::number(archive.size()));
    EXPECT_EQ(area.downloadedField()->text(), QString::number(archive.size()));
    EXPECT_EQ(area.percentLabel()->text(), QStringLiteral("100%"));
    EXPECT_EQ(area.filledBlocks(), UpdateProgressArea::blockCount);
    EXPECT_EQ(area.remainingField()->text(), QStringLiteral("00:00:00"));
    // The start, in the field and in seconds since midnight.
    const QTime started = QTime::fromString(area.startedField()->text(), QStringLiteral("hh:mm:ss"));
    ASSERT_TRUE(started.isValid()) << area.startedField()->text().toStdString();
    // The second field gives the same moment as a number: 23:59:50 would be 86390. It is filled in
    // but kept out of sight.
    EXPECT_EQ(area.startSecondsField()->text().toInt(), QTime(0, 0).secsTo(started));
    EXPECT_FALSE(area.startSecondsField()->isVisible());

    // Without samples the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(samples.isEmpty());
    QStringList amounts;
    QSet<QString> remainders;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        EXPECT_FALSE(s.buttonEnabled);
        // Blocks and bytes may stand still between two looks but must not go back.
        if (i > 0) {
            EXPECT_GE(s.blocks, samples[i - 1].blocks);
            EXPECT_GE(s.downloaded.toLongLong(), samples[i - 1].downloaded.toLongLong());
        }
        // Samples taken before the first amount appears, or after everything has arrived, are left
        // out, because the message and the blocks may then differ from those of a running
        // download.
        if (!s.downloaded.isEmpty() && s.downloaded.toLongLong() < archive.size()) {
            EXPECT_EQ(s.message, QStringLiteral("Downloading, please wait..."));
            EXPECT_LT(s.blocks, UpdateProgressArea::blockCount);
            // The division drops the fraction: 2048 of 60000 bytes is 204800 / 60000, shown as 3%.
            // toLongLong keeps the product in 64 bits.
            EXPECT_EQ(s.percent, QString::number(s.downloaded.toLongLong() * 100 / archive.size()) + u'%');
            if (!amounts.contains(s.downloaded))
                amounts << s.downloaded;
            remainders.insert(s.remaining);
        }
    }
    // Several amounts were shown on the way, and estimates of the rest
    // (the clock passed midnight during the download).
    EXPECT_GT(amounts.size(), 1) << amounts.join(u' ').toStdString();
    // The field may be empty until there is an estimate. That empty text is taken out, so the next
    // check requires at least one real estimate.
    remainders.remove(QString());
    EXPECT_FALSE(remainders.isEmpty());
    // An estimate that had become negative when the clock passed midnight could not be read back
    // as a time of day.
    for (const QString& r : remainders)
        EXPECT_TRUE(QTime::fromString(r, QStringLiteral("hh:mm:ss")).isValid()) << r.toStdString();
    EXPECT_EQ(contentOf(tempProgram()), program);
}

// No access key is carried twice by controls shown and enabled together: at
// first, while a download runs (progress area shown, check button off) and
// after it (progress area still shown, check button back).
TEST_F(OnlineUpdateTest, NoAccessKeyIsCarriedTwiceInAnyState)
{
    startServer();
    // The update is offered but its archive is not published. The download starts, which brings up
    // the progress area, and then fails, so the screen stays open for the third state.
    publishDocument(documentText(QStringLiteral("1.03"), QStringLiteral("B"), digestOf("anything")));
    ui.answers = {Answer::Yes, Answer::Ok};
    ONLINEUPDATE screen;
    QMap<QString, QStringList> shared;
    // Besides collecting the shared keys, each walk confirms that the screen really is in the
    // state it names: the progress area is hidden at first and stays in place after the download.
    const auto walk = [&](const QString& state) {
        EXPECT_EQ(screen.progressArea()->isVisibleTo(&screen), state != QStringLiteral("at first"))
            << state.toStdString();
        shared[state] = sharedAccessKeys(&screen);
    };
    walk(QStringLiteral("at first"));
    // The signal arrives while checkNow is still running, at the moment the text is set, so the
    // short downloading state is caught without a timer. The check button must already be off by
    // then, or its key would be counted among those in use.
    QObject::connect(screen.messageLine(), &QLineEdit::textChanged, &screen, [&](const QString& text) {
        if (text == QStringLiteral("Downloading, please wait...")) {
            EXPECT_FALSE(screen.checkButton()->isEnabled());
            walk(QStringLiteral("downloading"));
        }
    });
    EXPECT_FALSE(pressCheck(screen));
    EXPECT_TRUE(ui.lastMessage().text.startsWith(QStringLiteral("Error:") + crlf));
    EXPECT_TRUE(screen.checkButton()->isEnabled());
    walk(QStringLiteral("after the download"));
    // Three entries prove that the downloading state was reached. If the signal had not come, the
    // loop below would pass with the other two.
    ASSERT_EQ(shared.size(), 3);
    for (auto it = shared.cbegin(); it != shared.cend(); ++it)
        EXPECT_THAT(it.value(), ::testing::IsEmpty()) << it.key().toStdString();
}

}  // namespace
}  // namespace velmora

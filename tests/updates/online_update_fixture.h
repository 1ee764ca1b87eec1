/*
 * Sets up a temporary program folder, a local web server and two recorders for the tests of the
 * online update. SetUp prepares the folders and puts the recorders in place. A test then calls
 * startServer and writes a version document, and an archive if it needs one, into the served
 * folder; the order is free, because the server reads its files from disk at each request.
 * pressCheck runs the check, after which the test compares the scripted messages, the events list
 * and the server's request log with what it expects.
 */
#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

#include "get_datalocation.h"
#include "online_server.h"
#include "online_update.h"
#include "program_end.h"
#include "program_variables.h"
#include "qt_print.h"
#include "script_runner.h"
#include "scripted_ui.h"
#include "sound_resources.h"
#include "temp_root.h"
#include "updater_handover.h"

namespace velmora::test {

// The online update against a real local server: the real zip program in
// the program folder, console scripts run for real, an updater file in
// place. The INI writer and the updater's start are recorded in one list
// of events, in order.
class OnlineUpdateTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        pv().tempdir = folder(QStringLiteral("TEMP/Velmora"));
        served = folder(QStringLiteral("served"));
        QDir().mkpath(served + QStringLiteral("shdata"));
        // When this fails, ASSERT_TRUE leaves SetUp at once. The test body is then skipped but
        // TearDown still runs, so TearDown has to work with a server that was not started.
        ASSERT_TRUE(writeSoundRow(QStringLiteral("DEZAR"), pv().whereami + QStringLiteral("DEZAR.EXE"),
                                  SoundWrite::WhenMissing, programPermissions()));
        pv().zippath = pv().whereami;
        pv().zipexe = QStringLiteral("DEZAR.EXE");
        writeFile(pv().whereami + QStringLiteral("VelmoraUpdater.EXE"), "updater");
        ui.scriptRunner = [](const QString& script) { return runShellScript(script, ScriptConsole{}); };
        // The text is built when the writer is called, so an event shows the update location as it
        // stood at that moment. The lambda holds this and has to be taken out before the fixture
        // goes.
        setIniWriter([this] {
            events << QStringLiteral("INI line 11: ") + pv().updatelocation;
            return true;
        });
        setUpdaterStarter([this](const QString& program, const QString& workingFolder) {
            events << QStringLiteral("start ") + program + QStringLiteral(" in ") + workingFolder;
        });
    }

    void TearDown() override
    {
        // Both recorders point into this object, so they are removed while it still exists. The
        // server goes before the base class's TearDown, so that no process is still serving the
        // folder by then.
        setUpdaterStarter({});
        setIniWriter({});
        server.reset();
        TempRootTest::TearDown();
    }

    // Starts the server and names it in the settings file.
    void startServer(double chunkDelay = 0, int chunkSize = 1 << 16)
    {
        server = std::make_unique<OnlineServer>(served, chunkDelay, chunkSize);
        ASSERT_TRUE(server->running());
        // QSettings writes its file at the latest when it is destroyed at the end of this
        // function, so the address is on disk before a screen made afterwards looks for it. The
        // port differs from server to server, hence the new entry at each start.
        QSettings settings(pv().whereami + QStringLiteral("VelmoraUpdate.conf"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("server"), server->address());
    }

    // The folder must exist, since QFile does not create one. A failed ASSERT_TRUE leaves this
    // helper but not the test that called it.
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(content);
    }

    // The marker text keeps a file that cannot be opened distinct from an empty one in a
    // comparison.
    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static QString digestOf(const QByteArray& bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    void publishDocument(const QString& text) const
    {
        writeFile(served + QStringLiteral("VelmoraLatest.html"), text.toUtf8());
    }

    // A zip archive made by the real zip program from files (name, content),
    // published as shdata/<name>; returns its bytes.
    QByteArray publishArchive(const QString& name, const QVector<std::pair<QString, QByteArray>>& files) const
    {
        // Each archive name has a source folder of its own, so the files of one archive do not end
        // up in another.
        const QString source = folder(QStringLiteral("archive-source/") + name);
        for (const auto& [file, content] : files)
            writeFile(source + file, content);
        const QString archive = served + QStringLiteral("shdata/") + name;
        QProcess zip;
        zip.start(pv().whereami + QStringLiteral("DEZAR.EXE"), {QStringLiteral("-a"), archive, source});
        zip.waitForFinished(60000);
        EXPECT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
        return contentOf(archive);
    }

    // The blank in "SubVer :" matters: without it the sub-version is not read. An empty digest
    // leaves the SHA-256 line out altogether.
    static QString documentText(const QString& version, const QString& subver, const QString& digest)
    {
        QString text = QStringLiteral("Product: Velmora\nVersion: %1\nSubVer : %2\n").arg(version, subver);
        if (!digest.isEmpty())
            text += QStringLiteral("SHA-256: ") + digest + u'\n';
        return text;
    }

    // Publishes version 1.02 A with its archive holding newProgram; returns
    // the document's text.
    QString publishUpdate()
    {
        const QByteArray archive =
            publishArchive(QStringLiteral("Velmora102A.zip"), {{QStringLiteral("Velmora.exe"), newProgram}});
        const QString text = documentText(QStringLiteral("1.02"), QStringLiteral("A"), digestOf(archive));
        publishDocument(text);
        return text;
    }

    // Presses the button; true when the program ended (the hand-over).
    static bool pressCheck(ONLINEUPDATE& screen)
    {
        // Only ProgramEnded counts as the hand-over; another exception passes through and fails
        // the test.
        try {
            screen.checkNow();
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const ShownMessage& m : ui.messages)
            texts << m.title + QStringLiteral(" | ") + m.text;
        return texts;
    }

    QString updaterStart() const
    {
        return QStringLiteral("start ") + pv().whereami + QStringLiteral("VelmoraUpdater.EXE in ") + pv().whereami;
    }

    // Both paths are worked out at each call, so they follow a test that changes pv().tempdir.
    QString tempProgram() const { return pv().tempdir + QStringLiteral("Velmora.exe"); }
    QString tempArchive() const { return pv().tempdir + QStringLiteral("Velmora.zip"); }

    const QByteArray newProgram = QByteArrayLiteral("#!/bin/sh\necho 'Velmora 1.02A'\n");
    ScriptedUi ui;
    QString served;
    std::unique_ptr<OnlineServer> server;
    QStringList events;
};

}  // namespace velmora::test

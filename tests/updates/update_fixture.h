#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

#include "local_update_check.h"
#include "program_end.h"
#include "program_variables.h"
#include "scripted_ui.h"
#include "temp_root.h"
#include "updater_handover.h"

namespace velmora::test {

// A program folder (whereami) and an update folder in a fresh root; the
// updater's start is recorded as "program|working folder" instead of run.
class UpdateTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        updates = folder(QStringLiteral("updates"));
        setUpdaterStarter(
            [this](const QString& program, const QString& workingFolder) { starts << program + u'|' + workingFolder; });
        setSettleWait([] {});
    }
    void TearDown() override
    {
        setSettleWait({});
        setUpdaterStarter({});
        TempRootTest::TearDown();
    }

    // Writes a file and, when given, sets its last-modified stamp.
    static void writeFile(const QString& path, const QByteArray& content, const QDateTime& modified = {})
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(file.write(content), content.size());
        ASSERT_TRUE(file.flush());  // a later flush would stamp the file again
        if (modified.isValid()) {
            ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        }
    }

    void writeUpdater() { writeFile(pv().whereami + QStringLiteral("VelmoraUpdater.EXE"), "updater"); }

    // The hand-off file's bytes; nothing when there is none.
    std::optional<QByteArray> handOff() const
    {
        QFile file(pv().whereami + QStringLiteral("Velmora.PAR"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    // Runs a step that may hand over; true when the program ended.
    template <class Step>
    static bool ends(Step&& step)
    {
        try {
            step();
            return false;
        } catch (const ProgramEnded&) {
            return true;
        }
    }

    QString recordedStart() const { return pv().whereami + QStringLiteral("VelmoraUpdater.EXE|") + pv().whereami; }

    ScriptedUi ui;
    QString updates;
    QStringList starts;
};

}  // namespace velmora::test

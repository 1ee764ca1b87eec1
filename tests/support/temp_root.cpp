#include "temp_root.h"

#include <QDir>

#include "program_variables.h"

namespace velmora::test {

void TempRootTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path() + u'/';
    savedRoot_ = qgetenv("VELMORA_ROOT");
    qputenv("VELMORA_ROOT", root_.toUtf8());
    resetProgramVariables();
    // The program folder of a test is a folder of its own, not the build tree.
    pv().whereami = folder(QStringLiteral("program"));
    pv().inifile = pv().whereami + QStringLiteral("Velmora.INI");
    pv().base_path = pv().whereami + QStringLiteral("VELDATA/");
}

void TempRootTest::TearDown()
{
    if (savedRoot_.isNull())
        qunsetenv("VELMORA_ROOT");
    else
        qputenv("VELMORA_ROOT", savedRoot_);
}

QString TempRootTest::folder(const QString& relative) const
{
    const QString path = root_ + relative;
    QDir().mkpath(path);
    return path.endsWith(u'/') ? path : path + u'/';
}

}  // namespace velmora::test

// The main of the core's tests: an application object without a GUI (the
// table engine keeps a walk standing only under one), as the updater has.
#include <QCoreApplication>

#include <gmock/gmock.h>

#include "clock_only_ui.h"
#include "program_end.h"
#include "test_register.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    velmora::test::ClockOnlyUi clockOnly;
    velmora::setUi(&clockOnly);
    // A test sees the program's end as an exception instead of its own exit.
    velmora::setEndHandler([](int code) { throw velmora::ProgramEnded{code}; });
    ::testing::InitGoogleMock(&argc, argv);
    velmora::test::readRegisterArgument(argc, argv);
    return RUN_ALL_TESTS();
}

#include <QApplication>

#include <gmock/gmock.h>

#include "program_end.h"
#include "qt_ui.h"
#include "test_register.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // As the program does; a test that scripts the user installs its own.
    velmora::setUi(&velmora::qtUi());
    // A test sees the program's end as an exception instead of its own exit.
    velmora::setEndHandler([](int code) { throw velmora::ProgramEnded{code}; });
    ::testing::InitGoogleMock(&argc, argv);
    velmora::test::readRegisterArgument(argc, argv);
    return RUN_ALL_TESTS();
}

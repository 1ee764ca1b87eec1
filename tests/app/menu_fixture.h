#pragma once

#include <QMainWindow>

#include <memory>

#include "../catalogue/register_details_fixture.h"
#include "printers.h"

namespace velmora::test {

// An open register with its header and number, under a main window.
class MenuTest : public RegisterDetailsTest {
protected:
    void SetUp() override
    {
        RegisterDetailsTest::SetUp();
        pv().tempdir = folder(QStringLiteral("TEMP/Velmora"));
        openRegister(reg, QStringLiteral("FLEET1"), QStringLiteral("FIRST FLEET"));
        for (const QString& name : {QStringLiteral("VELASSET"), QStringLiteral("VELEVENT")})
            Table::create(TableLocation::fromString(reg), name, schema::registerTable(name).def());
        mainWindow = std::make_unique<QMainWindow>();
    }
    void TearDown() override
    {
        mainWindow.reset();
        setPrinterSource({});
        setPrintingPrinter(QString());
        RegisterDetailsTest::TearDown();
    }

    // Gives the folder a header row with the number and makes it the open register.
    void openRegister(const QString& path, const QString& number, const QString& title)
    {
        addHeader(number, title, {}, path);
        pv().datalocation = reg = path;
        pv().project = number;
        pv().projtitle = title;
    }

    std::unique_ptr<QMainWindow> mainWindow;
};

}  // namespace velmora::test

// Back-up and restore copy a register's folder: on a register kept on a
// server they say so and open no screen.

#include <gtest/gtest.h>

#include <functional>

#include "backup.h"
#include "modal_steps.h"
#include "program_variables.h"
#include "restore.h"
#include "scripted_ui.h"
#include "temp_root.h"

namespace velmora {
namespace {

class ServerRegisterBackup : public test::TempRootTest {
protected:
    test::ScriptedUi ui;
};

TEST_F(ServerRegisterBackup, BackUpAndRestoreSayTheyApplyToFoldersAndOpenNoScreen)
{
    const std::pair<std::function<void()>, QString> screens[] = {
        {[] { showBackup(); }, QStringLiteral("Back-Up Data")},
        {[] { showRestore(); }, QStringLiteral("Restore Data")},
    };
    pv().datalocation = QStringLiteral("postgresql://fleet@db.example.com/velmora?schema=depot2");
    for (const auto& [show, title] : screens) {
        ui.messages.clear();
        ui.answers = {Answer::Ok};
        test::ModalSteps none;  // any screen that comes up fails the test
        show();
        ASSERT_EQ(ui.messages.size(), 1) << title.toStdString();
        EXPECT_EQ(ui.lastMessage().text,
                  QStringLiteral("Back-Up and Restore apply to Databases kept in folders.\r\nA Database on a server "
                                 "is kept safe by the server's own back-ups, for example pg_dump of its schema."));
        EXPECT_EQ(ui.lastMessage().title, title);
        EXPECT_EQ(ui.lastMessage().icon, Icon::Information);
    }
}

}  // namespace
}  // namespace velmora

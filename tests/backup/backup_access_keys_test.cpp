#include <gmock/gmock.h>

#include <functional>
#include <memory>

#include "backup.h"
#include "backup_fixture.h"
#include "qt_print.h"
#include "register_tables.h"
#include "restore.h"
#include "warnback.h"
#include "widgets_access_keys.h"
#include "ziploc.h"

namespace velmora {
namespace {

using BackupAccessKeys = test::BackupTest;

// No access key is carried twice by controls shown and enabled together on
// the back-up, restore, reminder and zip program location screens.
TEST_F(BackupAccessKeys, NoScreenCarriesAKeyTwice)
{
    const auto velpm = open(QStringLiteral("VELPM"));
    const struct {
        const char* screen;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {"BACKUP", [] { return std::make_unique<BACKUP>(); }},
        {"RESTORE", [] { return std::make_unique<RESTORE>(); }},
        {"ZIPLOC", [] { return std::make_unique<ZIPLOC>(); }},
        {"WARNBACK", [&] { return std::make_unique<WARNBACK>(*velpm, QString()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const auto screen = c.make();
        EXPECT_THAT(sharedAccessKeys(screen.get()), ::testing::IsEmpty());
    }
}

}  // namespace
}  // namespace velmora

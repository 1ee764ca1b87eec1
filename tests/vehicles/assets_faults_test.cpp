/*
 * Checks what the vehicle register screen does when the vehicle it shows has been deleted through
 * another table handle. Each test adds two vehicles, opens the screen on the first and deletes
 * that one behind its back. The second vehicle is the neighbour on which a stray write would land,
 * so its fields are checked afterwards.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPushButton>

#include "assets_fixture.h"
#include "table_file.h"

namespace velmora {
namespace {

using test::codeOf;
using test::on;

using AssetsFaultsTest = test::AssetsTest;

// Another workstation deletes the vehicle while the screen shows it.
void deleteElsewhere(qint64 recno)
{
    // Opens its own handle on VELASSET, so nothing tells the screen about the deletion.
    auto velasset = test::openInRegister(QStringLiteral("VELASSET"));
    ASSERT_TRUE(velasset->goRecord(recno));
    velasset->deleteRecord();
}

TEST_F(AssetsFaultsTest, AVehicleDeletedElsewhereIsLeftAloneAndNothingElseChanges)
{
    const qint64 gone = addVehicle(1, QStringLiteral("AB12"), {{QStringLiteral("COMMENTS"), QStringLiteral("old")}});
    const qint64 next = addVehicle(2, QStringLiteral("CD34"),
                                   {{QStringLiteral("FIRSTREG"), on("15/03/2021")},
                                    {QStringLiteral("COMMENTS"), QStringLiteral("next")},
                                    {QStringLiteral("MILEAGE"), 7}});
    // Kept for comparing field by field once every action has been tried.
    const Record nextBefore = vehicle(next);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picture = folder(QStringLiteral("pictures")) + QStringLiteral("car.png");
    image.save(picture);

    ASSETS& assets = openScreen();
    ASSERT_EQ(assets.currentRecno(), gone);
    deleteElsewhere(gone);

    // One answer only: the mileage edit is the one step before the delete that may raise a
    // message.
    ui.answers = {Answer::Ok};  // the vehicle is gone
    EXPECT_FALSE(assets.model()->setData(assets.model()->index(0, AssetsModel::Mileage), 900, Qt::EditRole));
    assets.commentsBox()->setPlainText(QStringLiteral("typed"));
    assets.storeComments();
    ui.files = {picture};
    assets.setPhoto();
    assets.clearPhoto();
    assets.tabAddButton(0)->click();
    // The user agrees to the delete, so if the neighbour survives it is not because the answer was
    // No.
    ui.answers = {Answer::Yes};
    assets.deleteButton()->click();

    EXPECT_TRUE(eventCalls.isEmpty());
    // The typed mileage says the vehicle is gone; then only the question.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.at(0).text, QStringLiteral("Another user has deleted this record since you opened it."));
    EXPECT_EQ(ui.messages.at(1).text, QStringLiteral("Are You Sure"));
    const Record nextAfter = vehicle(next);
    // NEXTMOT is among the fields because the neighbour has a first registration date but no MOT
    // date, and no action here may fill it in.
    for (const char* field : {"COMMENTS", "MILEAGE", "PHOTO", "NEXTMOT"})
        EXPECT_EQ(nextAfter.value(QString::fromLatin1(field)), nextBefore.value(QString::fromLatin1(field))) << field;
    // Two vehicles were added and one deleted elsewhere, so the confirmed delete took nothing
    // more.
    EXPECT_EQ(liveCount("VELASSET"), 1);
    // The list no longer shows it.
    EXPECT_EQ(listedRegistrations(), QStringList{"CD34"});
}

TEST_F(AssetsFaultsTest, ReturningFromAnEditOfAVehicleDeletedElsewhereRollsNothingUp)
{
    const qint64 gone = addVehicle(1, QStringLiteral("AB12"));
    const qint64 next = addVehicle(2, QStringLiteral("CD34"), {{QStringLiteral("FIRSTREG"), on("15/03/2021")}});
    ASSETS& assets = openScreen();
    // The deletion happens while the edit screen is open, so the vehicle still exists when the
    // edit begins and is gone on return.
    editVehicleScreen = [&] {
        deleteElsewhere(gone);
        return false;
    };
    assets.editVehicle();
    EXPECT_EQ(assetnoSeen, QStringList{codeOf(1)});
    EXPECT_FALSE(vehicle(next).date(QStringLiteral("NEXTMOT")).isValid());
    EXPECT_EQ(listedRegistrations(), QStringList{"CD34"});
    EXPECT_TRUE(ui.messages.isEmpty());
}

}  // namespace
}  // namespace velmora

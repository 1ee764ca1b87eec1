/*
 * Checks the rules by which an online update is found and accepted: reading the published version
 * document, judging its version, building the download URLs, and testing an archive's digest and
 * size. No server takes part; documents, digests and archives are built in the tests. Most tests
 * run a table of cases through one function, and SCOPED_TRACE puts the case's text into a failure
 * message. The URL test works in order instead: it checks the built-in server address, then writes
 * a settings file and checks again.
 */
#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include "online_update_rules.h"
#include "online_update_server.h"
#include "program_variables.h"
#include "qt_print.h"
#include "temp_root.h"
#include "version_document.h"

namespace velmora {

// GoogleTest finds this through argument-dependent lookup, so it stands in the namespace of
// VersionDocument and not in the unnamed one below, where that lookup would miss it. The size is
// not printed: two documents that differ only there look the same in a failure message.
void PrintTo(const VersionDocument& d, std::ostream* os)
{
    *os << '{' << d.product.toStdString() << '|' << d.version.toStdString() << '|' << d.subver.toStdString() << '|'
        << d.sha256.toStdString() << '}';
}

namespace {

class OnlineVersionTest : public test::TempRootTest {};

// A key is eight characters with its colon, as in "Product:", which is why "SubVer :" carries a
// blank and "SubVer:" is no key. In "Version:1.02" the ninth character, 1, is skipped and ".02"
// remains. A bare "Version:" still counts as a line with an empty value, so it wipes the 1.00 read
// before it.
TEST_F(OnlineVersionTest, TheDocumentIsReadByTheFirstEightCharactersOfEachLine)
{
    // Longer than the 255 characters a value may keep, so its case shows the cut.
    const QString longValue = QString(300, u'x');
    const struct {
        QString text;
        VersionDocument expected;
    } cases[] = {
        {QStringLiteral("Product: Velmora\nVersion: 1.02\nSubVer : A\nSHA-256: ab12\n"),
         {QStringLiteral("Velmora"), QStringLiteral("1.02"), QStringLiteral("A"), QStringLiteral("ab12")}},
        // Any letter case; line ends of any kind.
        {QStringLiteral("PRODUCT: Velmora\r\nversion: 1.02\rsubver : A\r\nsha-256: AB12"),
         {QStringLiteral("Velmora"), QStringLiteral("1.02"), QStringLiteral("A"), QStringLiteral("AB12")}},
        // The blank before the colon is part of the key.
        {QStringLiteral("Product: Velmora\nVersion: 1.02\nSubVer: A\n"),
         {QStringLiteral("Velmora"), QStringLiteral("1.02"), QString(), QString()}},
        // The value starts at the tenth character, whatever the ninth is, and
        // keeps its case and its inner and trailing blanks.
        {QStringLiteral("Product:-velmora Pro  \nVersion:1.02\n"),
         {QStringLiteral("velmora Pro  "), QStringLiteral(".02"), QString(), QString()}},
        // A later line wins; other lines and short lines are ignored.
        {QStringLiteral("<html>\nProduct: Other\nVersion: 1.00\nProduct: Velmora\nProd\nVersion:\n"),
         {QStringLiteral("Velmora"), QString(), QString(), QString()}},
        // At most 255 characters.
        {QStringLiteral("Product: ") + longValue, {longValue.left(255), QString(), QString(), QString()}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(readVersionDocument(c.text), c.expected);
    }
}

// The product must begin with "Velmora" in exactly this letter case; more text may follow. Version
// and subversion are then joined and compared as one text with the program's own "1.01C": "1.01D"
// is greater, "1.01" is only the beginning of it and so smaller, and "1.1" wins at its third
// character, 1 against 0.
TEST_F(OnlineVersionTest, AnUpdateIsANewerVersionOfThisProduct)
{
    // The verdicts below hold only for this program version, so a changed one stops the test here.
    // The program's version is padded with blanks to ten characters. They must not count in the
    // comparison, or a published "1.01C" would sort after the padded text and look newer.
    ASSERT_EQ(pv().version, QStringLiteral("1.01      "));
    ASSERT_EQ(pv().subver, QStringLiteral("C"));
    const struct {
        QString product, version, subver;
        UpdateVerdict verdict;
    } cases[] = {
        {QString(), QStringLiteral("1.02"), QStringLiteral("A"), UpdateVerdict::NoInformation},
        {QStringLiteral("velmora"), QStringLiteral("1.02"), QStringLiteral("A"), UpdateVerdict::WrongProduct},
        {QStringLiteral("Fleetwise"), QStringLiteral("1.02"), QStringLiteral("A"), UpdateVerdict::WrongProduct},
        {QStringLiteral(" Velmora"), QStringLiteral("1.02"), QStringLiteral("A"), UpdateVerdict::WrongProduct},
        {QStringLiteral("Velmora Fleet"), QStringLiteral("1.02"), QStringLiteral("A"), UpdateVerdict::Available},
        {QStringLiteral("Velmora"), QStringLiteral("1.02"), QStringLiteral("A"), UpdateVerdict::Available},
        {QStringLiteral("Velmora"), QStringLiteral("1.02"), QString(), UpdateVerdict::Available},
        {QStringLiteral("Velmora"), QStringLiteral("1.01"), QStringLiteral("D"), UpdateVerdict::Available},
        {QStringLiteral("Velmora"), QStringLiteral("1.01"), QStringLiteral("C"), UpdateVerdict::UpToDate},
        {QStringLiteral("Velmora"), QStringLiteral("1.01"), QStringLiteral("B"), UpdateVerdict::UpToDate},
        {QStringLiteral("Velmora"), QStringLiteral("1.00"), QStringLiteral("Z"), UpdateVerdict::UpToDate},
        {QStringLiteral("Velmora"), QStringLiteral("1.01"), QString(), UpdateVerdict::UpToDate},
        // Character codes: a small letter sorts after a capital.
        {QStringLiteral("Velmora"), QStringLiteral("1.01"), QStringLiteral("c"), UpdateVerdict::Available},
        // Text, not numbers: "1.1" sorts after "1.01", "0.99" before it.
        {QStringLiteral("Velmora"), QStringLiteral("1.1"), QString(), UpdateVerdict::Available},
        {QStringLiteral("Velmora"), QStringLiteral("0.99"), QStringLiteral("Z"), UpdateVerdict::UpToDate},
        // The published values keep their blanks: "1.01 " sorts before "1.01C".
        {QStringLiteral("Velmora"), QStringLiteral("1.01 "), QStringLiteral("D"), UpdateVerdict::UpToDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.product + u'|' + c.version + u'|' + c.subver).toStdString());
        // No digest is given: that alone does not keep an update from being available.
        EXPECT_EQ(updateVerdict({c.product, c.version, c.subver, QString()}), c.verdict);
    }
}

TEST_F(OnlineVersionTest, TheServerAddressIsASettingOfTheProgramFolder)
{
    const VersionDocument update{QStringLiteral("Velmora"), QStringLiteral("1.02"), QStringLiteral("A"), QString()};
    // The dot is dropped from the version: Velmora, 1.02 and A give Velmora102A.zip.
    EXPECT_EQ(updateArchiveName(update), QStringLiteral("Velmora102A.zip"));
    EXPECT_EQ(updateServerAddress(), QStringLiteral("https://updates.velmora.co.uk"));
    EXPECT_EQ(versionDocumentUrl(), QUrl(QStringLiteral("https://updates.velmora.co.uk/VelmoraLatest.html")));
    EXPECT_EQ(updateArchiveUrl(update), QUrl(QStringLiteral("https://updates.velmora.co.uk/shdata/Velmora102A.zip")));

    // The address was already asked for above without this file, so the new URLs show that it is
    // looked up afresh. The server line ends in a slash and the built-in address does not, yet
    // both give a single slash before the file name.
    QFile settings(pv().whereami + QStringLiteral("VelmoraUpdate.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[General]\nserver=http://127.0.0.1:8080/velmora/\n");
    // Closing flushes the buffered text, so the lookups below find it.
    settings.close();
    EXPECT_EQ(updateSettingsPath(), settings.fileName());
    EXPECT_EQ(versionDocumentUrl(), QUrl(QStringLiteral("http://127.0.0.1:8080/velmora/VelmoraLatest.html")));
    EXPECT_EQ(updateArchiveUrl(update), QUrl(QStringLiteral("http://127.0.0.1:8080/velmora/shdata/Velmora102A.zip")));
    // Whatever the document holds, the archive stays a file in /shdata/.
    const VersionDocument odd{QStringLiteral("Velmora"), QStringLiteral("1.0/../../x?y=1#z"), QStringLiteral("A B"),
                              QString()};
    // Dropping the dots turns the version into "10///x?y=1#z"; encoding the slashes, ?, = and #
    // keeps the rest inside one file name.
    const QUrl url = updateArchiveUrl(odd);
    EXPECT_EQ(url.path(QUrl::FullyEncoded), QStringLiteral("/velmora/shdata/Velmora10%2F%2F%2Fx%3Fy%3D1%23zA%20B.zip"));
    // A raw ? or # would end the path and start a query or a fragment.
    EXPECT_TRUE(url.query().isEmpty());
    EXPECT_TRUE(url.fragment().isEmpty());
}

// The size is judged before the digest: an archive one byte longer fails both and is reported as
// SizeDiffers. Without a size the digest decides alone, and a matching size does not make up for a
// missing digest.
TEST_F(OnlineVersionTest, AnArchiveMatchesOnlyTheDigestAndSizeTheDocumentGives)
{
    const QByteArray archive("PK archive bytes");
    // SHA-256 gives 64 hex digits, so left(63) below is one digit short.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());
    const QString size = QString::number(archive.size());
    const struct {
        QString given;
        QByteArray archive;
        ArchiveCheck check;
        // Defaulted so that a case can leave it out, like a document without a size line.
        QString size = QString();
    } cases[] = {
        {digest, archive, ArchiveCheck::Matches, size},
        {digest, archive, ArchiveCheck::Matches, QStringLiteral(" ") + size + QStringLiteral(" ")},
        {digest, archive + ' ', ArchiveCheck::SizeDiffers, size},
        {digest, archive, ArchiveCheck::SizeDiffers, QString::number(archive.size() + 1)},
        {QString(), archive, ArchiveCheck::NoDigest, size},
        {digest, archive, ArchiveCheck::Matches},
        {digest.toUpper(), archive, ArchiveCheck::Matches},
        {digest + QStringLiteral("  "), archive, ArchiveCheck::Matches},
        {QString(), archive, ArchiveCheck::NoDigest},
        {QStringLiteral("   "), archive, ArchiveCheck::NoDigest},
        {digest, archive + ' ', ArchiveCheck::Differs},
        {digest.left(63), archive, ArchiveCheck::Differs},
        {QStringLiteral("not hex at all"), archive, ArchiveCheck::Differs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        // Taken from the case's own archive, which may differ from the one the given digest
        // belongs to.
        const QByteArray sha256 = QCryptographicHash::hash(c.archive, QCryptographicHash::Sha256);
        EXPECT_EQ(
            checkArchive(sha256, c.archive.size(), {QStringLiteral("Velmora"), QString(), QString(), c.given, c.size}),
            c.check);
    }
}

// An absent or blank size leaves the cap as the limit, with stated false. A size that is given
// sets stated even when it is refused. Zero and the cap itself are accepted, one byte more is not.
// The 20-digit case does not fit a 64-bit number and is reported as no number at all.
TEST_F(OnlineVersionTest, TheArchiveMayBeAsLargeAsTheDocumentSaysOrElseTheCap)
{
    const struct {
        QString size;
        // Compared only when no refusal is expected; the 0 in the refused cases is a filler.
        qint64 bytes;
        bool stated;
        QString refusal;  // a part of it; empty: none
    } cases[] = {
        {QString(), archiveSizeCap, false, {}},
        {QStringLiteral("   "), archiveSizeCap, false, {}},
        {QStringLiteral("5242880"), 5242880, true, {}},
        {QStringLiteral("0"), 0, true, {}},
        {QString::number(archiveSizeCap), archiveSizeCap, true, {}},
        {QString::number(archiveSizeCap + 1), 0, true,
         QStringLiteral("more than any update of Velmora (at most 256 MB)")},
        {QStringLiteral("1500000000"), 0, true, QStringLiteral("1500000000 bytes")},
        {QStringLiteral("-5"), 0, true, QStringLiteral("\"-5\", which is not a number of bytes")},
        {QStringLiteral("5 MB"), 0, true, QStringLiteral("not a number of bytes")},
        {QStringLiteral("99999999999999999999"), 0, true, QStringLiteral("not a number of bytes")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.toStdString());
        VersionDocument document;
        document.size = c.size;
        const ArchiveLimit limit = archiveLimit(document);
        EXPECT_EQ(limit.stated, c.stated);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(limit.refusal.isEmpty()) << limit.refusal.toStdString();
            EXPECT_EQ(limit.bytes, c.bytes);
        } else {
            EXPECT_TRUE(limit.refusal.startsWith(QStringLiteral("The update was not downloaded: ")));
            EXPECT_TRUE(limit.refusal.contains(c.refusal)) << limit.refusal.toStdString();
        }
    }
    // The size has an eight-character key of its own, under the same rules: any letter case, and
    // the later line wins.
    EXPECT_EQ(readVersionDocument(QStringLiteral("ZipSize: 1234\nzipsize: 5678\n")).size, QStringLiteral("5678"));
}

}  // namespace
}  // namespace velmora

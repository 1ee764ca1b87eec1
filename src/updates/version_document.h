#pragma once

#include <QString>

namespace velmora {

// What the update server's version document says. A line is recognised by
// its first eight characters, letter case ignored; its value is the line
// from the tenth character on (the ninth, normally a blank, is skipped), at
// most 255 characters, exactly as received. A later line of the same key
// wins; a missing key leaves its value empty.
struct VersionDocument {
    QString product;  // "PRODUCT:"
    QString version;  // "VERSION:"
    QString subver;  // "SUBVER :" (the blank before the colon belongs to the key)
    QString sha256;  // "SHA-256:": the update archive's digest in hex
    QString size{};  // "ZIPSIZE:": the update archive's size in bytes, when given

    bool operator==(const VersionDocument&) const = default;
};

// Reads the document; lines end in LF, CR LF or CR, and the line ends are
// not part of any value.
VersionDocument readVersionDocument(const QString& text);

}  // namespace velmora

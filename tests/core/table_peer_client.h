#pragma once

#include "peer_process.h"
#include "table_location.h"

namespace velmora::test {

// The table_peer program as a second process.
class TablePeer : public PeerProcess {
public:
    TablePeer() : PeerProcess(QStringLiteral(TABLE_PEER_PATH)) {}

    // Opens the table name of location over there: "ready" or "error <reason>".
    QString open(const TableLocation& location, const QString& name, const QString& mode)
    {
        return send(QStringLiteral("open %1 %2 %3").arg(location.toString(), name, mode));
    }
};

}  // namespace velmora::test

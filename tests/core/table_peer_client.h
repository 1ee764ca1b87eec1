#pragma once

#include "peer_process.h"

namespace velmora::test {

// The table_peer program as a second process.
class TablePeer : public PeerProcess {
public:
    TablePeer() : PeerProcess(QStringLiteral(TABLE_PEER_PATH)) {}
};

}  // namespace velmora::test

#pragma once

#include "peer_process.h"

namespace velmora::test {

// The chanproj_peer program as a second process.
class ChanprojPeer : public PeerProcess {
public:
    ChanprojPeer() : PeerProcess(QStringLiteral(CHANPROJ_PEER_PATH)) {}
};

}  // namespace velmora::test

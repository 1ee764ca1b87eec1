#pragma once

#include <QString>

namespace velmora {

// The register's database container (Velmora.DBC, in any letter case) when
// it is in the folder but does not read as a container: zero length, cut
// short, overwritten, another kind of file. Empty when it reads, and when
// there is none. The register's tables do not depend on it, and Pack and
// Reindex makes it again.
QString damagedContainer(const QString& folder);

// Tells the user when the open register's container is damaged, naming the
// file and how to rebuild it; the register still opens.
void reportDamagedContainer();

}  // namespace velmora

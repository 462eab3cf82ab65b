// The point columns (centre and border lines as JSON) a link record and its lane records carry:
// tools that change a link's vertices or heights drop them before the link item is rebuilt (a
// rebuild would otherwise follow the stored, stale lines) and write them anew afterwards, so the
// network file stores the new geometry. GUI thread only.
#pragma once

class GLink;
class Link;

namespace LinkColumnsRefresh {

void drop(Link* link);
void write(GLink* link);

} // namespace LinkColumnsRefresh

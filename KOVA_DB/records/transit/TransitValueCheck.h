// Whether a value a transit record's setter is given lies within what its column may hold. The
// records cannot reach the database layer's table of bounds (that layer reads the records), so the
// layer installs its check here when the library loads; until then every value is taken.
// Process-wide; the check itself only reads a constant table, from any thread.
#pragma once

#include "KovaDbGlobal.h"

namespace TransitValueCheck {

// True when value (in the stored unit, `unit`) fits the column; otherwise the check logs why and
// the record keeps its value.
using Check = bool (*)(const char* method, const char* table, const char* column, double value, const char* unit);

KOVA_DB_EXPORT void install(Check check);
KOVA_DB_EXPORT bool takes(const char* method, const char* table, const char* column, double value, const char* unit);

} // namespace TransitValueCheck

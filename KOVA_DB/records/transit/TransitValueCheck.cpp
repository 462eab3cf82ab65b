/*
 * Keeps one replaceable check function and puts proposed values to it.
 */
#include "TransitValueCheck.h"

#include <atomic>

namespace {
std::atomic<TransitValueCheck::Check> gCheck{nullptr};
} // namespace

void TransitValueCheck::install(Check check)
{
    gCheck.store(check);
}

bool TransitValueCheck::takes(const char* method, const char* table, const char* column, double value,
                              const char* unit)
{
    // Loaded once, so the pointer tested for null is the one called, even if install() runs in
    // between.
    const Check check = gCheck.load();
    return !check || check(method, table, column, value, unit);
}

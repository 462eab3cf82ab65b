/*
 * Draws process-wide serials from 1 up, leaving 0 for empty memos.
 */
#include "TollRoadFlags.h"

#include <atomic>

std::uint64_t TollRoadFlags::nextSerial()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

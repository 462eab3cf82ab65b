/*
 * Makes the given logger spdlog's default; a null one changes nothing.
 */
#include "NetLogging.h"

#include <spdlog/spdlog.h>

namespace KOVA_NET {

void registerSpdlogger(std::shared_ptr<spdlog::logger> logger)
{
    if (!logger)
        return;
    spdlog::set_default_logger(std::move(logger));
}

} // namespace KOVA_NET

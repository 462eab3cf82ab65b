/*
 * Shares ownership of the host's logger with spdlog, whose default logger is global.
 */
#include "KOVA_MODEL.h"

#include <spdlog/spdlog.h>

void KOVA_MODEL::registerSpdlogger(std::shared_ptr<spdlog::logger> logger)
{
    if (!logger)
        return;
    spdlog::set_default_logger(std::move(logger));
}

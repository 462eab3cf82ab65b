// Logger hand-over of the network library. A host program that wants this library's log in
// its own logger calls registerSpdlogger once, before it builds the main window; the system
// itself never calls it. spdlog's registry lock guards the change.
#pragma once
#include <memory>

#include "KovaNetGlobal.h"

namespace spdlog {
class logger;
}

namespace KOVA_NET {
// Makes the given logger spdlog's default logger, so that everything this library logs
// through spdlog reaches its sinks from then on. A null logger is ignored (the library's log
// calls rely on a default logger being set, so the current one stays).
KOVA_NET_EXPORT void registerSpdlogger(std::shared_ptr<spdlog::logger> logger);
} // namespace KOVA_NET

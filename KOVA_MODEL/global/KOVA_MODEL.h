// Logger hand-over of the model library. A host that wants this library's log in its own logger
// calls registerSpdlogger once, before it builds the main window.
#pragma once
#include <memory>

#include "KovaModelGlobal.h"

namespace spdlog {
class logger;
}

class KOVA_MODEL_EXPORT KOVA_MODEL
{
public:
    // Makes the logger spdlog's default logger. A null logger is ignored: the library's log calls
    // rely on a default logger being set, so the current one stays.
    static void registerSpdlogger(std::shared_ptr<spdlog::logger> logger);
};

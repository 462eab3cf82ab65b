/*
 * Keeps one settings object, built on first call, for all callers.
 */
#include "NetworkSettings.h"

NetworkSettings& NetworkSettings::ofOpenNetwork()
{
    static NetworkSettings settings;
    return settings;
}

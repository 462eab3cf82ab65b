// Text re-encoding between the system locale's codec and UTF-8.
#pragma once
#include <QString>

#include "KovaSupportGlobal.h"

class KOVA_SUPPORT_EXPORT TextCodecHelper
{
public:
    // The UTF-8 bytes of text decoded with the locale's codec: unchanged under a UTF-8
    // locale, otherwise the UTF-8 byte sequence reinterpreted in the locale's encoding.
    QString localToUtf8(const QString& text);
};

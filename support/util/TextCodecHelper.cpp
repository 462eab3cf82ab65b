#include "TextCodecHelper.h"

#include <QTextCodec>

QString TextCodecHelper::localToUtf8(const QString& text)
{
    const QTextCodec* locale = QTextCodec::codecForLocale();
    const QString decoded = locale->toUnicode(text.toUtf8());
    // Round trip through UTF-8 (leaves the text unchanged).
    const QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    return utf8->toUnicode(utf8->fromUnicode(decoded));
}

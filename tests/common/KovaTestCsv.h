// A CSV reader for the tests that read result and export files back: after RFC 4180, fields
// separated by ",", a quoted field may hold commas, line breaks and doubled quotes; line ends
// "\n" and "\r\n" both end a record. Header only: each test executable compiles its own copy.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace kovatest {

inline QList<QStringList> parseCsv(const QString& text, bool* wellFormed = nullptr)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    bool ok = true;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                    // Only a separator or a line end may follow a closing quote.
                    if (i + 1 < text.size() && !QStringLiteral(",\r\n").contains(text.at(i + 1)))
                        ok = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            if (fieldStarted && !field.isEmpty())
                ok = false;
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            record << field;
            records << record;
            record.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        ok = false;
    if (fieldStarted || !record.isEmpty()) {
        record << field;
        records << record;
    }
    if (wellFormed)
        *wellFormed = ok;
    return records;
}

} // namespace kovatest

/*
 * Turns fields into CSV rows and CSV text back into fields, and saves text to a file. One template
 * does the splitting for QString and QByteArray alike, moving a position forward so that records()
 * can call it again for the next record. For large content, recordEnd() finds where a record stops
 * and splitBytes() takes the bytes up to there.
 */
#include "KovaCsv.h"

#include <QSaveFile>

namespace {
bool csvNeedsQuotes(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}

// Splits text from *at into the fields of one record; *at ends past the record's line end.
template <typename Text, typename Field, typename Char>
QList<Field> csvRecordAt(const Text& text, int* at, Char quote, Char comma, Char cr, Char lf)
{
    // For example, a,"b,""c""" gives the two fields a and b,"c": the comma inside the quotes is
    // text, and each doubled quote leaves one.
    QList<Field> fields;
    Field field;
    bool quoted = false;
    int i = *at;
    const int size = int(text.size());
    for (; i < size; ++i) {
        const Char c = text.at(i);
        if (quoted) {
            if (c == quote) {
                if (i + 1 < size && text.at(i + 1) == quote) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == quote) {
            // Quotes may open in the middle of a field too: ab"c,d" reads as abc,d.
            quoted = true;
        } else if (c == comma) {
            fields.append(field);
            field = Field();
        } else if (c == lf) {
            ++i;
            break;
        } else if (c == cr && i + 1 < size && text.at(i + 1) == lf) {
            // CR ends a record only together with LF; alone it stays in the field.
            i += 2;
            break;
        } else {
            field += c;
        }
    }
    // Appended even when empty, so "a," gives two fields and an empty record gives one empty
    // field.
    fields.append(field);
    *at = i;
    return fields;
}
} // namespace

QString KovaCsv::field(const QString& text)
{
    if (!csvNeedsQuotes(text))
        return text;
    // The inner quotes are doubled before the outer pair is added, or that pair would be doubled
    // as well.
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString KovaCsv::row(const QStringList& fields)
{
    QString text;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += field(fields.at(i));
    }
    return text;
}

QList<QStringList> KovaCsv::records(const QString& text)
{
    QList<QStringList> result;
    int at = 0;
    // Each pass consumes at least one character, so the loop ends; empty text gives no record at
    // all.
    while (at < text.size())
        result.append(csvRecordAt<QString, QString, QChar>(text, &at, QLatin1Char('"'), QLatin1Char(','),
                                                           QLatin1Char('\r'), QLatin1Char('\n')));
    return result;
}

QStringList KovaCsv::split(const QString& record)
{
    int at = 0;
    return csvRecordAt<QString, QString, QChar>(record, &at, QLatin1Char('"'), QLatin1Char(','), QLatin1Char('\r'),
                                                QLatin1Char('\n'));
}

int KovaCsv::recordEnd(const QByteArray& content, int from)
{
    // The scan starts outside quotes, so from must be the start of a record. The result is the
    // index of the LF itself, and the next record starts one past it.
    bool quoted = false;
    for (int i = from; i < content.size(); ++i) {
        const char c = content.at(i);
        if (c == '"')
            quoted = !quoted; // a doubled quote toggles twice
        else if (c == '\n' && !quoted)
            return i;
    }
    return int(content.size());
}

QList<QByteArray> KovaCsv::splitBytes(const QByteArray& record)
{
    int at = 0;
    return csvRecordAt<QByteArray, QByteArray, char>(record, &at, '"', ',', '\r', '\n');
}

bool KovaCsv::writeFile(const QString& path, const QString& text, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    // The size is compared in UTF-8 bytes, not characters. A short write skips commit(), which is
    // what puts the new content in the target's place.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

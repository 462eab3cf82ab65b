// The CSV form of every result file the system writes and reads back (RFC 4180): fields joined
// by ",", a field that holds a comma, a double quote or a line break written in double quotes
// with its quotes doubled, any other field written as it is (so files whose names need no
// quoting keep their bytes); records end with "\n" ("\r\n" is read as well). Readers split
// quoted fields back, a line break inside quotes staying in the field. Files are written whole,
// UTF-8, through QSaveFile. Static only; any thread.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "KovaSupportGlobal.h"

class KOVA_SUPPORT_EXPORT KovaCsv
{
public:
    // One field as a writer puts it into a row.
    static QString field(const QString& text);
    // The fields as one row (no line end).
    static QString row(const QStringList& fields);

    // Every record of the text, each as its fields (unquoted). A line end right at the end of the
    // text starts no further record.
    static QList<QStringList> records(const QString& text);
    // The fields of one record (a line as a reader took it from a file).
    static QStringList split(const QString& record);

    // Byte form for readers of large files, which keep the bytes of plain fields: where the record
    // starting at from ends (its line end outside quotes, or the content's size), and the
    // record's fields, unquoted (the separators and quotes are ASCII, so UTF-8 splits safely).
    static int recordEnd(const QByteArray& content, int from);
    static QList<QByteArray> splitBytes(const QByteArray& record);

    // Writes the text whole as UTF-8 through QSaveFile: the target changes only when everything
    // was written. False, with the reason, when it could not be.
    static bool writeFile(const QString& path, const QString& text, QString* error = nullptr);
};

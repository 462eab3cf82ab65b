// What the result chart windows share about files: listing a run's result files, the series name
// of a run, fast reading of result lines (the kernel writes UTF-8 text, fields joined by ","),
// and saving a chart as a picture with its values as a CSV table (UTF-8, fields quoted as
// RFC 4180 asks). Free functions; GUI thread (the readers are reentrant).
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include "KovaWinGlobal.h"

class ChartDataSet;
class QImage;
class QWidget;

namespace resultchartfiles {

// The readable "*.csv" files of a folder (bare names), sorted by name.
KOVA_WIN_EXPORT QStringList csvFiles(const QString& folder);
// The kernel's file word without its leading "/".
KOVA_WIN_EXPORT QString bareWord(const QString& word);
// True when a name of the list contains the word.
KOVA_WIN_EXPORT bool anyContains(const QStringList& names, const QString& word);
// The folder path up to its first ".kova", from the character after its last "/" in that part:
// the network file's name without its extension.
KOVA_WIN_EXPORT QString seriesNameOf(const QString& folder);
// The keys (file name less the word and ".csv") of the files whose name begins with the word,
// in file order.
KOVA_WIN_EXPORT QStringList keysOf(const QStringList& files, const QString& word);

// The files of a folder that belong to a detector name: those whose name begins with the word
// followed by the name and "(". A file "word" + "A(B(ID2).csv" belongs to the names "A" and
// "A(B", as a search for word + name + "(" in the file name finds it. Built once per folder.
class KOVA_WIN_EXPORT DetectorFileIndex
{
public:
    DetectorFileIndex(const QStringList& files, const QString& word);
    // Bare file names, in file order; none for an unknown name.
    QStringList filesOf(const QString& name) const { return mFiles.value(name); }

private:
    QHash<QString, QStringList> mFiles;
};

// One record of a result file split at ",", empty fields kept; the fields are byte ranges of the
// line (the separators are ASCII, so UTF-8 text splits safely), or, in a record with a quoted
// field (KovaCsv: a name holding a comma, a quote or a line break), the fields unquoted.
class KOVA_WIN_EXPORT CsvLine
{
public:
    explicit CsvLine(const QByteArray& line);
    int count() const;
    QByteArray field(int index) const;
    // The field as a number; 0 when it is not one.
    double toDouble(int index) const;
    long long toLongLong(int index) const;

private:
    const QByteArray& mLine;
    QVarLengthArray<int, 20> mStarts; // start of each field, then the line's length + 1; empty when quoted
    QList<QByteArray> mUnquoted;
};

// Reads a result file: its header line (decoded) and each following record up to the first empty
// line or the end (a line break inside a quoted field stays in its record). False when the file does not open; an empty
// header ends the reading.
template <typename LineFunction> bool readResultLines(const QString& path, QString* header, LineFunction onLine);
// Whole file content, or false when it does not open.
KOVA_WIN_EXPORT bool readWholeFile(const QString& path, QByteArray& content);

// One CSV field: quoted, with its quotes doubled, when it holds ",", a quote or a line break
// (KovaCsv::field).
KOVA_WIN_EXPORT QString csvField(const QString& text);
// The chart's values as a CSV table: the title (with "(unit)"), then the labels of the first
// series; one line per series with its name and values ("f", 2; "g", 6 for counts).
KOVA_WIN_EXPORT QString chartCsvText(const ChartDataSet& set);
// Asks where to save (caption, proposal below chartDir(), filter "JPEG(*.jpg);;PNG(*.png)"),
// writes the picture and, with a table, the CSV beside it; a name without a jpg or png suffix
// gets the chosen filter's. Failures are reported to the user. The path saved, empty when
// cancelled.
KOVA_WIN_EXPORT QString saveChartPicture(QWidget* parent, const QImage& picture, const QString& caption,
                                         const QString& proposedName, const ChartDataSet* table);

} // namespace resultchartfiles

// --- template body ---
#include <QFile>

#include <cstring>

#include "KovaCsv.h"

template <typename LineFunction>
bool resultchartfiles::readResultLines(const QString& path, QString* header, LineFunction onLine)
{
    QByteArray content;
    if (!readWholeFile(path, content))
        return false;
    int from = 0;
    const int size = content.size();
    bool first = true;
    while (from < size) {
        int end = content.indexOf('\n', from);
        if (end < 0)
            end = size;
        // A quote before the line end may open a field that holds the line break.
        if (std::memchr(content.constData() + from, '"', size_t(end - from)))
            end = KovaCsv::recordEnd(content, from);
        int stop = end;
        if (stop > from && content.at(stop - 1) == '\r')
            --stop;
        const QByteArray line = QByteArray::fromRawData(content.constData() + from, stop - from);
        from = end + 1;
        if (first) {
            first = false;
            if (header)
                *header = QString::fromUtf8(line);
            if (line.isEmpty())
                return true;
            continue;
        }
        if (line.isEmpty())
            break;
        onLine(line);
    }
    return true;
}

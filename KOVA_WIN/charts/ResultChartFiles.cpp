/*
 * Finds the result files of a run, splits their lines into fields, and writes a finished chart out
 * as a picture and a CSV table. The names from csvFiles are narrowed to a detector by
 * DetectorFileIndex, and CsvLine then gives access to the fields of a line, in place unless the
 * line holds a quote. Saving goes the other way: chartCsvText renders the data set and
 * saveChartPicture puts it beside the picture. The functions keep no state between calls.
 */
#include "ResultChartFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include "ChartDataSet.h"
#include "FileHelper.h"
#include "KovaDialogService.h"
#include "UiStringTable.h"

namespace resultchartfiles {

QStringList csvFiles(const QString& folder)
{
    return QDir(folder).entryList(QStringList{QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name);
}

QString bareWord(const QString& word)
{
    return word.startsWith(QLatin1Char('/')) ? word.mid(1) : word;
}

bool anyContains(const QStringList& names, const QString& word)
{
    for (const QString& name : names)
        if (name.contains(word))
            return true;
    return false;
}

QString seriesNameOf(const QString& folder)
{
    // For "D:/runs/net.kova_1/out" the part before ".kova" is "D:/runs/net", which gives "net".
    // Without ".kova" the last path component is the name; without "/" lastIndexOf gives -1, so
    // the + 1 starts at the first character.
    const int kova = folder.indexOf(QLatin1String(".kova"));
    const QString head = kova < 0 ? folder : folder.left(kova);
    return head.mid(head.lastIndexOf(QLatin1Char('/')) + 1);
}

QStringList keysOf(const QStringList& files, const QString& word)
{
    QStringList keys;
    // The 4 is the length of ".csv", which is cut off without a check, so the names should come
    // from csvFiles. The size test keeps the length given to mid from going below zero.
    for (const QString& file : files)
        if (file.startsWith(word) && file.size() >= word.size() + 4)
            keys.append(file.mid(word.size(), file.size() - word.size() - 4));
    return keys;
}

DetectorFileIndex::DetectorFileIndex(const QStringList& files, const QString& word)
{
    // The search starts behind the word, so a "(" inside the word itself makes no name. One file
    // can be listed under several names.
    for (const QString& file : files) {
        if (!file.startsWith(word))
            continue;
        // Every "(" after the word ends a name the file belongs to.
        for (int open = file.indexOf(QLatin1Char('('), word.size()); open >= 0;
             open = file.indexOf(QLatin1Char('('), open + 1))
            mFiles[file.mid(word.size(), open - word.size())].append(file);
    }
}

// Keeps a reference to the line, not a copy, so the array passed in must outlive this object. An
// empty mStarts marks the quoted case for count and field. For "a,b" the starts are 0 and 2 plus
// the closing 4, so field 1 has the length 4 - 1 - 2 = 1.
CsvLine::CsvLine(const QByteArray& line) : mLine(line)
{
    // A line with a quote has a quoted field (a name with a comma, a quote or a line break): its
    // fields are taken unquoted; any other line is split in place.
    if (line.contains('"')) {
        mUnquoted = KovaCsv::splitBytes(line);
        return;
    }
    mStarts.append(0);
    const char* data = line.constData();
    const int size = line.size();
    for (int i = 0; i < size; ++i)
        if (data[i] == ',')
            mStarts.append(i + 1);
    // The extra entry acts as a comma behind the last byte, so the last field needs no special
    // case. An empty line has the entries 0 and 1 and counts as one empty field.
    mStarts.append(size + 1);
}

int CsvLine::count() const
{
    return mStarts.isEmpty() ? int(mUnquoted.size()) : mStarts.size() - 1;
}

QByteArray CsvLine::field(int index) const
{
    if (index < 0 || index >= count())
        return QByteArray();
    if (mStarts.isEmpty())
        return mUnquoted.at(index);
    const int start = mStarts.at(index);
    // The result shares the line's bytes and is not null-terminated; copy it if it must outlive
    // them.
    return QByteArray::fromRawData(mLine.constData() + start, mStarts.at(index + 1) - 1 - start);
}

double CsvLine::toDouble(int index) const
{
    // An index out of range gives an empty field, which fails the conversion and so becomes 0 as
    // well.
    bool ok = false;
    const double value = field(index).toDouble(&ok);
    return ok ? value : 0;
}

long long CsvLine::toLongLong(int index) const
{
    bool ok = false;
    const long long value = field(index).toLongLong(&ok, 10);
    return ok ? value : 0;
}

bool readWholeFile(const QString& path, QByteArray& content)
{
    // content is left as it was when the file does not open.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    content = file.readAll();
    return true;
}

QString csvField(const QString& text)
{
    return KovaCsv::field(text);
}

QString chartCsvText(const ChartDataSet& set)
{
    QString title = set.title;
    if (!set.unit.isEmpty())
        title += QLatin1Char('(') + set.unit + QLatin1Char(')');
    QString text = csvField(title);
    // The labels come from the first series alone, so the columns fit only when the other series
    // hold the same points in the same order. Without series the table is just the title line.
    if (!set.series.isEmpty())
        for (const ChartPoint& point : set.series.first().points)
            text += QLatin1Char(',') + csvField(point.label);
    text += QLatin1Char('\n');
    for (const ChartSeries& series : set.series) {
        text += csvField(series.name);
        // 'g' leaves out decimals a count does not have: 1200 is written "1200", where 'f' with 2
        // places gives "1200.00".
        for (const ChartPoint& point : series.points)
            text += QLatin1Char(',') +
                    (set.integerValues ? QString::number(point.value, 'g', 6) : QString::number(point.value, 'f', 2));
        text += QLatin1Char('\n');
    }
    return text;
}

QString saveChartPicture(QWidget* parent, const QImage& picture, const QString& caption, const QString& proposedName,
                         const ChartDataSet* table)
{
    const QString jpegFilter = QStringLiteral("JPEG(*.jpg)");
    const QString pngFilter = QStringLiteral("PNG(*.png)");
    QString chosenFilter;
    QString path = KovaDialogService::instance()->getSaveFileName(
        parent, caption, FileHelper::chartDir() + QLatin1Char('/') + proposedName,
        jpegFilter + QStringLiteral(";;") + pngFilter, &chosenFilter);
    if (path.isEmpty())
        return QString();
    // A picture needs a format its suffix names: other names get the chosen filter's suffix.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is compared in lower case, so "a.PNG" stays as it is, while "a.jpeg" becomes
    // "a.jpeg.jpg". An unset filter counts as JPEG.
    if (suffix != QLatin1String("jpg") && suffix != QLatin1String("png"))
        path += chosenFilter == pngFilter ? QStringLiteral(".png") : QStringLiteral(".jpg");

    QStringList failures;
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an existing file as it was. The && chain reaches commit only after a successful save.
    // The format is passed because QImage cannot derive it from a device.
    QSaveFile pictureFile(path);
    const QByteArray format = QFileInfo(path).suffix().toLower() == QLatin1String("png") ? "PNG" : "JPG";
    if (!(pictureFile.open(QIODevice::WriteOnly) && picture.save(&pictureFile, format.constData()) &&
          pictureFile.commit()))
        failures.append(QObject::tr("图片未能写入：%1").arg(QDir::toNativeSeparators(path)));
    // The table is tried even when the picture failed, and both failures go into one message.
    if (table) {
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        const QString csvPath = (dot < 0 ? path : path.left(dot)) + QStringLiteral(".csv");
        QSaveFile csv(csvPath);
        const bool written =
            csv.open(QIODevice::WriteOnly) && csv.write(chartCsvText(*table).toUtf8()) >= 0 && csv.commit();
        if (!written)
            failures.append(QObject::tr("表格文件未能写入：%1").arg(QDir::toNativeSeparators(csvPath)));
    }
    if (!failures.isEmpty())
        KovaDialogService::instance()->warning(parent, UiStringTable[UiText::ErrorTitle],
                                               failures.join(QLatin1Char('\n'))); // "错误信息"
    return path;
}

} // namespace resultchartfiles

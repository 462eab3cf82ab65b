// Result folders for the chart tests, written as the kernel writes them: the kernel's file words
// and headers, UTF-8, one line per record. A run folder lies below "SimuResult/<network file>/".
#pragma once
#include "KovaTestSupport.h"
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace chartstest {

// A run folder of the network file below the test's folder.
inline QString runFolder(const QString& root, const QString& netFile, const QString& startTime)
{
    const QString folder = root + QStringLiteral("/SimuResult/") + netFile + QLatin1Char('/') + startTime;
    kovatest::removeFolder(folder);
    QDir().mkpath(folder);
    return folder;
}

// One result file: word (beginning with "/") + detector name + "(ID" + id + ")" + ".csv" (no id
// part when id < 0), the header (ending with "\n") and the lines.
inline void writeResultFile(const QString& folder, const QString& word, const QString& name, int id,
                            const QString& header, const QStringList& lines)
{
    const QString path =
        folder + word + name + (id >= 0 ? QStringLiteral("(ID%1)").arg(id) : QString()) + QStringLiteral(".csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QString text = header;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    file.write(text.toUtf8());
}

} // namespace chartstest

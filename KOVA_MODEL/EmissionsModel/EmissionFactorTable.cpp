#include "EmissionFactorTable.h"

#include <QFile>
#include <QList>
#include <QTextCodec>
#include <algorithm>
#include <cmath>

namespace emissionfactors {

namespace {
// "<=" marks the open end buckets ("140<=", "<=-2", "10<="); the number is the bucket's key.
QString bucketNumber(const QString& field)
{
    QString number = field;
    return number.remove(QStringLiteral("<="));
}
} // namespace

int parseRateFile(const QByteArray& gbkBytes, EmissionFactorTable& table)
{
    // The file is GBK on every system: decoding with the locale's codec would find no class name
    // under a UTF-8 locale and leave every rate at 0.
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    const QString text = gbk ? gbk->toUnicode(gbkBytes) : QString::fromLocal8Bit(gbkBytes);
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    int taken = 0;
    for (int i = 2; i < lines.size(); ++i) { // two heading lines
        QStringRef line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QVector<QStringRef> fields = line.split(QLatin1Char(','));
        if (fields.size() < 5)
            continue;
        const int speed = bucketNumber(fields.at(2).toString()).toInt();
        // Buckets are exact tenths; rounding keeps "-1.9" at -19 where a binary product may fall short.
        const int acceleration = int(std::lround(bucketNumber(fields.at(3).toString()).toDouble() * 10));
        table[fields.at(0).toString()][speed][acceleration][fields.at(1).toString()] = fields.at(4).toDouble();
        ++taken;
    }
    return taken;
}

bool loadRateFile(const QString& path, EmissionFactorTable& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    parseRateFile(file.readAll(), table);
    return true;
}

int speedKey(double metresPerSecond)
{
    // The table's speed rows are km/h (its heading says so): a speed in m/s would read the rates
    // of a vehicle 3.6 times slower. Below zero (a hair under a standing vehicle's speed) keys the
    // standing row rather than none, which would emit nothing.
    const double kmPerHour = metresPerSecond * 3.6;
    return std::clamp(int(std::lround(kmPerHour)), 0, 140);
}

int accelerationKey(double metresPerSecondSquared)
{
    return std::clamp(int(std::lround(metresPerSecondSquared * 10)), -20, 100);
}

} // namespace emissionfactors

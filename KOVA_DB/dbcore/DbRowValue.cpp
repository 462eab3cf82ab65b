#include "DbRowValue.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <limits>

#include "SpecialWords.h"

QVariant DbRowValue::column(const QSqlQuery& query, const QString& column)
{
    const QSqlRecord record = query.record();
    const int index = record.indexOf(column); // letter case is ignored
    return index < 0 ? QVariant() : query.value(index);
}

namespace {
// A real cut toward zero; not-a-number gives 0 and values beyond the 64-bit range the
// nearest end of it (the conversion itself would be undefined there).
qint64 cutToWhole(double real)
{
    if (std::isnan(real))
        return 0;
    constexpr double kLimit = 9.2e18;
    if (real >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (real <= -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(real));
}
} // namespace

qint64 DbRowValue::wholeOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.type() == QVariant::Double)
        return cutToWhole(value.toDouble());
    bool ok = false;
    const qint64 whole = value.toLongLong(&ok);
    if (ok)
        return whole;
    const double real = value.toDouble(&ok);
    return ok ? cutToWhole(real) : 0;
}

bool DbRowValue::flagOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.type()) {
    case QVariant::String:
    case QVariant::ByteArray: {
        const QString text = value.toString().trimmed();
        return !text.isEmpty() && text != QLatin1String("0") &&
               text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }
    case QVariant::Bool:
        return value.toBool();
    default:
        return value.toDouble() != 0;
    }
}

QString DbRowValue::linkTypeWord(const QString& stored)
{
    const QString word = gSpecialWords.trEnToZh(stored);
    // Retired type words, each in the current language; at most one replacement.
    static const char* const kRetired[][2] = {
        {"城市主要干道", "城市主干道"},
        {"次要干道", "城市次干道"},
        {"机非共享", "机非共享车道"},
        {"高速公路", "高速路"},
    };
    for (const auto& pair : kRetired) {
        if (word == gSpecialWords.getWord(QString::fromUtf8(pair[0])))
            return gSpecialWords.getWord(QString::fromUtf8(pair[1]));
    }
    return word;
}

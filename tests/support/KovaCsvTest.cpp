// The result files' CSV form: names with commas, quotes and line breaks written as one field and
// read back whole, in text and in bytes; plain names written as they stand; files written whole.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "KovaCsv.h"
#include "KovaTestSupport.h"

namespace {

struct CsvNameCase
{
    const char* name;
    const char* written; // the field as a writer puts it
};

const CsvNameCase kCsvNames[] = {
    {"plain", "plain"},
    {"", ""},
    {"小轿车", "小轿车"},
    {"car, small", "\"car, small\""},
    {"car \"big\"", "\"car \"\"big\"\"\""},
    {"\"", "\"\"\"\""},
    {"two\nlines", "\"two\nlines\""},
    {"crlf\r\nend", "\"crlf\r\nend\""},
    {",,", "\",,\""},
    {" spaced ", " spaced "},
};

TEST(KovaCsv, EveryNameIsOneFieldWrittenAndReadBack)
{
    for (const CsvNameCase& c : kCsvNames) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(KovaCsv::field(name), QString::fromUtf8(c.written));
        // A row of three records: the name between numbers, as the result files hold it.
        const QString row = KovaCsv::row({QStringLiteral("1"), name, QStringLiteral("2.50")});
        const QString text = QStringLiteral("id,name,value\n") + row + QLatin1Char('\n') + row + QStringLiteral("\r\n");
        const QList<QStringList> records = KovaCsv::records(text);
        ASSERT_EQ(records.size(), 3);
        for (int r = 1; r < 3; ++r)
            EXPECT_EQ(records.at(r), (QStringList{QStringLiteral("1"), name, QStringLiteral("2.50")}));
        EXPECT_EQ(KovaCsv::split(row), (QStringList{QStringLiteral("1"), name, QStringLiteral("2.50")}));

        // Bytes: the record ends where its line break outside quotes is.
        const QByteArray bytes = text.toUtf8();
        const int first = KovaCsv::recordEnd(bytes, 0) + 1;
        const int second = KovaCsv::recordEnd(bytes, first);
        EXPECT_EQ(bytes.mid(first, second - first), row.toUtf8());
        const QList<QByteArray> fields = KovaCsv::splitBytes(bytes.mid(first, second - first));
        ASSERT_EQ(fields.size(), 3);
        EXPECT_EQ(fields.at(1), name.toUtf8());
    }
}

TEST(KovaCsv, RecordsKeepEmptyFieldsAndEndWithTheText)
{
    struct Case
    {
        const char* text;
        QList<QStringList> records;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {{"a"}}},
        {"a\n", {{"a"}}},
        {"a,,b\n,\n", {{"a", "", "b"}, {"", ""}}},
        {"a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"\"unclosed,x\ny", {{"unclosed,x\ny"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KovaCsv::records(QString::fromUtf8(c.text)), c.records);
    }
}

TEST(KovaCsv, AFileIsWrittenWholeOrLeftAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("结果.csv"));
    QString error;
    ASSERT_TRUE(KovaCsv::writeFile(path, QStringLiteral("名称\n\"a,b\"\n"), &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral("名称\n\"a,b\"\n").toUtf8());
    file.close();
    // A folder that is not there: refused with a reason, nothing made.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.csv"));
    EXPECT_FALSE(KovaCsv::writeFile(missing, QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace

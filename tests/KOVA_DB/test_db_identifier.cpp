// Names placed into statement text: checked to be plain identifiers, then quoted.
#include <QSqlDatabase>

#include <gtest/gtest.h>

#include "DbIdentifier.h"

namespace {

TEST(DbIdentifierTest, OnlyPlainNamesAreQuoted)
{
    const QSqlDatabase none; // no driver: names keep their case
    struct Case
    {
        QString name;
        bool plain;
    };
    const QList<Case> cases = {
        {QStringLiteral("Link"), true},
        {QStringLiteral("_seq_1"), true},
        {QStringLiteral("1Link"), false},
        {QStringLiteral(""), false},
        {QStringLiteral("Link; drop table Net"), false},
        {QStringLiteral("Li\"nk"), false},
        {QStringLiteral("Link--"), false},
        {QStringLiteral("Lïnk"), false},
    };
    // Each name goes through the check and the quoting, and both must give the same verdict: Link
    // comes back as six characters with its quotes, while Link-- is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A refusal must leave the caller's text alone, so the variable starts with a value that
        // quoting could not produce, since it has no quote marks.
        QString text = QStringLiteral("untouched");
        EXPECT_EQ(DbIdentifier::isPlain(c.name), c.plain);
        EXPECT_EQ(DbIdentifier::quote(none, c.name, text), c.plain);
        EXPECT_EQ(text, c.plain ? QLatin1Char('"') + c.name + QLatin1Char('"') : QStringLiteral("untouched"));
    }
}

TEST(DbIdentifierTest, PostgreSqlNamesFoldToLowerCaseUnlessExact)
{
    {
        QSqlDatabase pg = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("identifier_pg"));
        QString text;
        ASSERT_TRUE(DbIdentifier::quote(pg, QStringLiteral("IDGenerater"), text));
        EXPECT_EQ(text, QStringLiteral("\"idgenerater\""));
        ASSERT_TRUE(DbIdentifier::quote(pg, QStringLiteral("MixedCase"), text, true));
        EXPECT_EQ(text, QStringLiteral("\"MixedCase\""));
    }
    // The connection is removed only after the inner block has destroyed pg, since Qt warns when a
    // removed connection still has a QSqlDatabase object on it.
    QSqlDatabase::removeDatabase(QStringLiteral("identifier_pg"));
}

} // namespace

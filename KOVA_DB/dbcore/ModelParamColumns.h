// The columns of the lane-change and car-following parameter tables and the record fields
// they hold, shared by the writers and readers of both database layers (single-network
// DBTools and multi-network DBTools_V6). The lists are in the column order of the tables;
// the statements built from them name only these fixed columns and bind every value.
// Internal to KOVA_DB; no state.
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <cstddef>

#include "ChangeLaneModelParam.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"

class ModelParamColumns
{
public:
    // One parameter column and the record field it holds.
    template <typename Record> struct Column
    {
        const char* name;
        double Record::*field;
    };

    static const Column<ChangeLaneModelParam> changeLane[14];
    static const Column<DriveFollowedModelParam> follow[6];
    static const Column<DriveFollowedModelParamOVM> ovm[2];
    static const Column<DriveFollowedModelParamWiedemann74> wiedemann74[12];
    static const Column<DriveFollowedModelParamWiedemann99> wiedemann99[10];

    // "insert into <table>([NetId, ]modelParamID, <columns>) values(:...)"; the network
    // key leads where the table has one.
    template <typename Record, std::size_t N>
    static QString insertStatement(const char* table, const Column<Record> (&columns)[N], bool withNet)
    {
        QStringList names;
        if (withNet)
            names << QStringLiteral("NetId");
        names << QStringLiteral("modelParamID");
        for (const auto& column : columns)
            names << QLatin1String(column.name);
        QStringList markers;
        for (const QString& name : qAsConst(names))
            markers << QLatin1Char(':') + name;
        return QStringLiteral("insert into %1(%2) values(%3)")
            .arg(QLatin1String(table), names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
    }

    // "update <table> set <column> = :<column>, ... where [NetId = :NetId and ]modelParamID
    // = :modelParamID".
    template <typename Record, std::size_t N>
    static QString updateStatement(const char* table, const Column<Record> (&columns)[N], bool withNet)
    {
        QStringList sets;
        for (const auto& column : columns)
            sets << QStringLiteral("%1 = :%1").arg(QLatin1String(column.name));
        return QStringLiteral("update %1 set %2 where %3modelParamID = :modelParamID")
            .arg(QLatin1String(table), sets.join(QStringLiteral(", ")),
                 withNet ? QStringLiteral("NetId = :NetId and ") : QString());
    }

    // Binds :modelParamID and every listed column of the record.
    template <typename Record, std::size_t N>
    static void bind(QSqlQuery& query, const Record& record, const Column<Record> (&columns)[N])
    {
        query.bindValue(QStringLiteral(":modelParamID"), record.modelParamID);
        for (const auto& column : columns)
            query.bindValue(QStringLiteral(":") + QLatin1String(column.name), record.*(column.field));
    }
};

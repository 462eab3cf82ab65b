// One drawing layer of the network (table "LayerInfo"). Plain value.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT LayerDbInfo
{
public:
    long id = 0;
    QString name = QStringLiteral("图层");
    double height = 0;
    bool visible = true;
    bool locked = false;
};

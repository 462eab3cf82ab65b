// The road-item fixture with a network file: a fresh copy of the shipped schema-5 template,
// opened as gDB, at scale 1, so that code under test draws its ids from the file's allocator.
#pragma once
#include <gtest/gtest.h>

#include <QString>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "KovaDbGlobals.h"
#include "KovaTestSupport.h"
#include "NetItemFixture.h"
#include "NetworkFile.h"

namespace nettest {

class NetFileFixture : public NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        mPath = kovatest::tempRoot() + QStringLiteral("/network.kova");
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        gNet.config()->scale = 1;
    }

    QString mPath;
};

} // namespace nettest

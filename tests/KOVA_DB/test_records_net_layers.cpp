// Layer and operation-log records.
#include <gtest/gtest.h>

#include "LayerDbInfo.h"
#include "Logger.h"

// Checks the values a new layer record starts with, then fills a log record and passes it through
// copy construction and move assignment to see which fields arrive.
TEST(RecordsNetLayers, LayerDefaults)
{
    const LayerDbInfo layer;
    EXPECT_EQ(layer.id, 0);
    EXPECT_EQ(layer.name, QString::fromUtf8("图层"));
    EXPECT_EQ(layer.height, 0);
    EXPECT_TRUE(layer.visible);
    EXPECT_FALSE(layer.locked);
}

TEST(RecordsNetLayers, LoggerCopiesAreIndependent)
{
    Logger source;
    EXPECT_EQ(source.logID, 0);
    EXPECT_TRUE(source.appVersionName.isEmpty());
    EXPECT_TRUE(source.pluginVersion.isEmpty());
    source.logID = 3;
    source.operation = QStringLiteral("open");
    source.pluginName = QStringLiteral("p");
    Logger copy(source);
    // Changed only after copying, so the source still reading "open" proves that the two records
    // don't share this text.
    copy.operation = QStringLiteral("save");
    EXPECT_EQ(source.operation, QStringLiteral("open"));
    EXPECT_EQ(copy.logID, 3);
    EXPECT_EQ(copy.pluginName, QStringLiteral("p"));
    Logger assigned;
    assigned = std::move(copy);
    EXPECT_EQ(assigned.operation, QStringLiteral("save"));
}

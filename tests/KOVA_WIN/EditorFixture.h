// A network for the editor tests: a fresh copy of the shipped template opened as gDB at scale 1,
// a displaying scene installed as gpScene, the main window's link and connector editors in
// gpLinkEditor and gpConnectorEditor, and a dialog service that records every box and answers
// it (file dialogs with a path the test sets), and the shared test host as gpKovaInterface. Link and connector records
// are owned by gNet's tables and released by the database layer's reset after the scene is gone.
#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <QVector3D>

#include <memory>

#include "Configuration.h"
#include "ConnectorEditor.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IdTable.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaTestHost.h"
#include "KovaTestSupport.h"
#include "LinkEditor.h"
#include "Net.h"
#include "NetworkFile.h"

namespace wintest {

class EditorRecordingDialogs : public KovaDialogService
{
public:
    QStringList boxes;            // "title|text" of every message box, in order
    QStringList fileRequests;     // the start folder or path of every file dialog
    QString filePath;             // the answer of file dialogs
    QList<QColor> colourRequests; // the colour offered first by every colour choice
    QColor colour;                // the answer of colour choices (invalid: cancelled)

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        if (request.kind == KovaDialogRequest::ColorChoice) {
            colourRequests.append(request.color);
            KovaDialogAnswer answer;
            answer.color = colour;
            return answer;
        }
        if (request.isMessageBox()) {
            boxes.append(request.title + QLatin1Char('|') + request.text);
            return defaultAnswer(request);
        }
        fileRequests.append(request.dir);
        KovaDialogAnswer answer;
        if (!filePath.isEmpty())
            answer.paths = QStringList{filePath};
        return answer;
    }
};

class EditorFixture : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
        mPath = kovatest::tempRoot() + QStringLiteral("/network.kova");
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        gNet.config()->scale = 1;
        KovaDialogService::setInstance(&mDialogs);
        mLinkEditor = std::make_unique<LinkEditor>();
        mConnectorEditor = std::make_unique<ConnectorEditor>();
        gpLinkEditor = mLinkEditor.get();
        gpConnectorEditor = mConnectorEditor.get();
    }
    void TearDown() override
    {
        gpConnectorEditor = nullptr;
        gpLinkEditor = nullptr;
        mConnectorEditor.reset();
        mLinkEditor.reset();
        mScene.reset(); // the items go before the records they wrap
        gpScene = nullptr;
        KovaDialogService::setInstance(nullptr);
    }

    // A straight link along x at height y (scene pixels) with `lanes` lanes of 3.5 m.
    GLink* straightLink(double x0, double x1, double y, int lanes, bool addToScene = true)
    {
        return mLinkEditor->createGLink(QStringLiteral("l"),
                                        {QVector3D(float(x0), float(y), 0), QVector3D(float(x1), float(y), 0)},
                                        QVector<double>(lanes, 3.5).toList(), addToScene, false);
    }

    // The id the allocator hands out next for the table (drawing it spends it).
    long drawId(const char* table)
    {
        long id = 0;
        EXPECT_TRUE(IdTable(gDB).draw(QLatin1String(table), id).recorded());
        return id;
    }

    kovatest::TestHostScope mHost; // gpKovaInterface for the fixture's life
    QString mPath;
    EditorRecordingDialogs mDialogs;
    std::unique_ptr<GraphicsScene> mScene;
    std::unique_ptr<LinkEditor> mLinkEditor;
    std::unique_ptr<ConnectorEditor> mConnectorEditor;
};

} // namespace wintest

// The network configuration dialog, the base map and the editor slots of the main window, on a
// copy of the shipped crossroads opened in the window: values saved by the dialog apply at once
// and survive a save and reopen of the network; text that is not a number above 0 is refused
// with a message and changes nothing; a picture chosen through the dialog service shows in the
// scene, survives save and reopen, and is gone after removal; a new scale redraws the network
// at the same size in metres.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QGraphicsItemGroup>
#include <QImage>
#include <QJsonObject>
#include <QLineEdit>
#include <QLineF>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <functional>

#include "Configuration.h"
#include "ConnectorEditor.h"
#include "FileHelper.h"
#include "FormConfigEditor.h"
#include "GBackgroundMap.h"
#include "GConnector.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "LaneConnector.h"
#include "LinkModify.h"
#include "LinkProperties.h"
#include "MetricGrid.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetDisplayEditor.h"
#include "NetFileController.h"
#include "NetworkSettings.h"
#include "RunController.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "Vertex.h"
#include "VertexEditor.h"
#include "ViewRequests.h"

namespace test_main_window_config_dialog {

// A picture of w x h pixels in the given format, under the given name below the test's folder.
QString writeConfigTestPicture(const QString& name, const char* format, int w, int h)
{
    const QString path = kovatest::tempRoot() + QLatin1Char('/') + name;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // The format is passed on explicitly, so the ending of the name has no say in how the data is
    // written. A failed save is reported, but the path is still returned.
    EXPECT_TRUE(image.save(path, format)) << qPrintable(path);
    return path;
}

// The scene positions of every link vertex, link by link.
QList<QPointF> linkVertexPositions()
{
    // Takes the coordinates from the vertex records, not from the drawn items, and copies them.
    // The order follows the links and then their vertices, so lists taken before and after a
    // change can be compared index by index.
    QList<QPointF> points;
    for (GLink* link : qAsConst(gpScene->mlGLink))
        for (GVertex* vertex : qAsConst(link->mlGVertex))
            points << QPointF(vertex->vertex()->x, vertex->vertex()->y);
    return points;
}

// Gives each test a real main window on its own writable copy of the crossroads, with scripted
// answers in place of dialogs. Tests change values through the configuration form, then compare
// gNet.config(), the scene and, after saveNetwork() and reopen(), what the file kept.
class ConfigDialogTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // Installed before the window is built, so a dialog asked for during construction or
        // loading is already recorded and does not wait for a user.
        KovaDialogService::setInstance(&mDialogs);
        mPath = kovatest::tempRoot() + QStringLiteral("/config-crossroads.kova");
        // QFile::copy does not overwrite an existing file but returns false, so a copy left at
        // this path has to go first.
        QFile::remove(mPath);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), mPath));
        // The copy takes over the permissions of its source; with a read-only example file, saving
        // the network would fail without the added write permission.
        QFile::setPermissions(mPath, QFile::permissions(mPath) | QFileDevice::WriteOwner);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        reopen();
        // The assertion inside reopen() leaves only that function, and it does not tell whether
        // the network loaded, so the presence of links is checked here before a test starts.
        ASSERT_FALSE(gpScene->mlGLink.isEmpty());
    }
    void TearDown() override
    {
        // The window goes first, while the dialog service can still answer it. The service pointer
        // is then reset, because mDialogs dies with the fixture.
        delete mWindow;
        KovaDialogService::setInstance(nullptr);
    }

    void reopen()
    {
        // The assertion covers finding and calling the slot. Whether the file really opened has to
        // be judged from the network afterwards.
        ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    }
    void saveNetwork() { mWindow->form().actionSave->trigger(); }
    // The reference is good for as long as the dialog stays open. A successful save or the exit
    // button gives the window up, so tests call this again for a new reference; after a refused
    // save the old one still serves.
    FormConfigEditor& openDialog()
    {
        mWindow->form().actionEditConfig->trigger();
        EXPECT_NE(mWindow->configEditorWindow(), nullptr);
        return *mWindow->configEditorForm();
    }
    // Leaves file choosers out and joins title and text with a bar, so one string comparison
    // covers both parts of a message.
    QStringList messages() const
    {
        QStringList texts;
        for (const KovaDialogRequest& request : mDialogs.asked())
            if (request.isMessageBox())
                texts << request.title + QLatin1Char('|') + request.text;
        return texts;
    }
    static GBackgroundMap* baseMap() { return gpScene->mpBackgroundMap; }

    KovaScriptedDialogs mDialogs;
    QString mPath;
    // Null until SetUp creates it: TearDown also runs after a failed SetUp, and deleting a null
    // pointer does nothing.
    KOVA* mWindow = nullptr;
};

TEST_F(ConfigDialogTest, OpensFilledFromTheNetworkAndSizedForTheLanguage)
{
    struct Case
    {
        QJsonValue language; // undefined: no key
        QSize size;
    };
    const Case cases[] = {
        {QJsonValue(QJsonValue::Undefined), QSize(320, 340)},
        {QStringLiteral("zh_CN"), QSize(320, 340)},
        {QStringLiteral("en"), QSize(280, 300)},
    };
    for (const Case& c : cases) {
        // The configuration is replaced before each opening, so the size has to follow the
        // language at that moment. A missing language key gives the same size as "zh_CN".
        gJsonConfig = QJsonObject();
        if (!c.language.isUndefined())
            gJsonConfig.insert(QStringLiteral("__language"), c.language);
        FormConfigEditor& form = openDialog();
        QMainWindow* window = mWindow->configEditorWindow();
        EXPECT_EQ(window->parentWidget(), mWindow);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->testAttribute(Qt::WA_ShowModal));
        EXPECT_EQ(window->size(), c.size) << qPrintable(c.language.toString());
        // The crossroads: 100000 x 100000 scene units (more than five whole digits), scale 1.
        EXPECT_EQ(form.lineEditSceneWidth->text(), QStringLiteral("100000"));
        EXPECT_EQ(form.lineEditSceneHeight->text(), QStringLiteral("100000"));
        EXPECT_EQ(form.leEditBackGroundPixmapScale->text(), QStringLiteral("1"));
        EXPECT_EQ(form.lineEditScale->text(), QStringLiteral("1"));
        EXPECT_FALSE(form.lineEditScale->isEnabled());
        EXPECT_TRUE(form.rbtnShowBackTrue->isChecked());
        EXPECT_TRUE(form.rbtnShowGridTrue->isChecked());
        // The exit button gives the window up entirely, so the next round builds a new one for its
        // own language.
        form.btnExit->click();
        EXPECT_EQ(mWindow->configEditorWindow(), nullptr);
    }

    // Closed by its title bar the window is only hidden; the next opening refills it.
    FormConfigEditor& form = openDialog();
    QMainWindow* window = mWindow->configEditorWindow();
    form.lineEditSceneWidth->setText(QStringLiteral("7"));
    window->close();
    // The same form address shows that the hidden window was reused, and the width below shows
    // that the abandoned "7" was overwritten when it was filled again.
    EXPECT_EQ(&openDialog(), &form);
    EXPECT_EQ(mWindow->configEditorWindow(), window);
    EXPECT_EQ(form.lineEditSceneWidth->text(), QStringLiteral("100000"));
}

TEST_F(ConfigDialogTest, SavedValuesApplyAtOnceAndSurviveSavingAndReopeningTheNetwork)
{
    Configuration* config = gNet.config();
    // Put a day back so that the date written by the save is strictly later, however quickly the
    // save follows.
    const QDateTime before = QDateTime::currentDateTime().addDays(-1);
    config->saveDate = before;
    const QList<QPointF> geometry = linkVertexPositions();

    FormConfigEditor& form = openDialog();
    form.lineEditSceneWidth->setText(QStringLiteral("3000"));
    // 2.5 has an exact binary form, so the comparisons below can ask for equality even after the
    // value has been through text and the network file.
    form.leEditBackGroundPixmapScale->setText(QStringLiteral("2.5"));
    form.rbtnShowBackFalse->setChecked(true);
    form.rbtnShowGridFalse->setChecked(true);
    form.btnSave->click();

    EXPECT_TRUE(messages().isEmpty()) << qPrintable(messages().join('\n'));
    EXPECT_EQ(mWindow->configEditorWindow(), nullptr);
    EXPECT_EQ(config->sceneWidth, 3000);
    EXPECT_EQ(config->sceneHeight, 100000) << "left alone, kept whole";
    EXPECT_EQ(config->scale, 1);
    EXPECT_EQ(config->scaleFactor, 2.5);
    EXPECT_EQ(baseMap()->scaleFactor(), 2.5);
    EXPECT_FALSE(config->showBackgroundMap);
    EXPECT_FALSE(config->showGrid);
    EXPECT_GT(config->saveDate, before);
    EXPECT_FALSE(baseMap()->isVisible());
    // The grid group is checked for null first, since the next line reads its visibility.
    ASSERT_NE(gpScene->mpItemGroup, nullptr);
    EXPECT_FALSE(gpScene->mpItemGroup->isVisible()) << "the redrawn grid follows the setting";
    EXPECT_EQ(gpScene->scene()->sceneRect(), MetricGrid::sceneRect(*config));
    EXPECT_EQ(linkVertexPositions(), geometry) << "no rescale without a new scale";
    // The busy mark has to be lowered again however the dialog ends; it is also checked after a
    // refused save, a failed save and a cancelled change.
    EXPECT_FALSE(gNet.backgroundMapBusy());

    saveNetwork();
    reopen();
    // Fetched again after the reopen, so the checks below read the loaded network's configuration
    // and do not lean on a pointer taken before it.
    config = gNet.config();
    EXPECT_EQ(config->sceneWidth, 3000);
    EXPECT_EQ(config->sceneHeight, 100000);
    EXPECT_EQ(config->scaleFactor, 2.5);
    EXPECT_FALSE(config->showBackgroundMap);
    EXPECT_FALSE(config->showGrid);
    EXPECT_FALSE(gpScene->mpItemGroup->isVisible());
    EXPECT_EQ(linkVertexPositions(), geometry);
}

TEST_F(ConfigDialogTest, TextThatIsNotANumberAboveZeroIsRefusedAndNothingChanges)
{
    struct Case
    {
        // A pointer to member and not to a widget: every round works on a newly opened form, so
        // the table can only say which field to use.
        QLineEdit* FormConfigEditor::*field;
        QString text;
        QString label;
    };
    const Case cases[] = {
        {&FormConfigEditor::lineEditSceneWidth, QStringLiteral("abc"), QStringLiteral("场景宽度（m）")},
        {&FormConfigEditor::lineEditSceneWidth, QString(), QStringLiteral("场景宽度（m）")},
        {&FormConfigEditor::lineEditSceneWidth, QStringLiteral("0"), QStringLiteral("场景宽度（m）")},
        {&FormConfigEditor::lineEditSceneHeight, QStringLiteral("-20"), QStringLiteral("场景高度（m）")},
        {&FormConfigEditor::lineEditSceneHeight, QStringLiteral("12,5"), QStringLiteral("场景高度（m）")},
        {&FormConfigEditor::leEditBackGroundPixmapScale, QStringLiteral("2x"), QStringLiteral("背景图缩放比")},
        {&FormConfigEditor::leEditBackGroundPixmapScale, QStringLiteral("nan"), QStringLiteral("背景图缩放比")},
    };
    Configuration* config = gNet.config();
    const QDateTime savedAt = config->saveDate;
    for (const Case& c : cases) {
        // Forgets the requests of the previous round, so the count of one message below belongs to
        // this case alone.
        mDialogs.clear();
        FormConfigEditor& form = openDialog();
        form.leEditBackGroundPixmapScale->setText(QStringLiteral("3")); // a good change beside the bad one
        (form.*c.field)->setText(c.text);
        form.btnSave->click();
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1) << qPrintable(c.text);
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("提示信息|") + c.label)) << qPrintable(shown.first());
        EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::Warning);
        EXPECT_NE(mWindow->configEditorWindow(), nullptr) << "the dialog stays open for a correction";
        EXPECT_EQ(config->sceneWidth, 100000);
        EXPECT_EQ(config->sceneHeight, 100000);
        // The valid 3 typed beside the bad field was not taken either: all fields have to pass
        // before one of them is stored.
        EXPECT_EQ(config->scaleFactor, 1);
        EXPECT_EQ(baseMap()->scaleFactor(), 1);
        EXPECT_EQ(config->saveDate, savedAt);
        EXPECT_FALSE(gNet.backgroundMapBusy());
        form.btnExit->click();
    }

    // Corrected, the same dialog saves.
    FormConfigEditor& form = openDialog();
    form.lineEditSceneHeight->setText(QStringLiteral("abc"));
    form.btnSave->click();
    ASSERT_NE(mWindow->configEditorWindow(), nullptr);
    form.lineEditSceneHeight->setText(QStringLiteral("2500.5"));
    form.btnSave->click();
    EXPECT_EQ(mWindow->configEditorWindow(), nullptr);
    EXPECT_EQ(config->sceneHeight, 2500.5);
}

TEST_F(ConfigDialogTest, ANetworkFileThatNoLongerOpensStopsTheSaveWithAMessage)
{
    Configuration* config = gNet.config();
    FormConfigEditor& form = openDialog();
    form.lineEditSceneWidth->setText(QStringLiteral("4000"));
    // The network stays loaded in memory while its path now names a file that does not exist, so
    // the failure appears only when the dialog writes its values.
    gsDbPath = kovatest::tempRoot() + QStringLiteral("/gone.kova");
    form.btnSave->click();
    ASSERT_EQ(messages(), QStringList{QStringLiteral("提示信息|保存配置信息时发生错误")});
    // A failure to store is reported as critical, while bad input in the fields is reported as a
    // warning.
    EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::Critical);
    EXPECT_NE(mWindow->configEditorWindow(), nullptr);
    // The typed 4000 must not reach the configuration in memory when the file could not take it,
    // or the two would differ.
    EXPECT_EQ(config->sceneWidth, 100000);
    EXPECT_FALSE(gNet.backgroundMapBusy());
    form.btnExit->click();
    // Brings gsDbPath back to the copy, so the window is not torn down with the path of a missing
    // file.
    reopen();
    EXPECT_EQ(gsDbPath, mPath);
}

TEST_F(ConfigDialogTest, FieldsLeftAloneKeepValuesSixDigitsCannotShow)
{
    Configuration* config = gNet.config();
    // Needs eight digits; in six it would read 123457, and taking that text back on save would
    // change the width although nobody touched the field.
    config->sceneWidth = 123456.75;
    config->scale = 0.123456789; // written as 0.123457
    const QList<QPointF> geometry = linkVertexPositions();
    FormConfigEditor& form = openDialog();
    EXPECT_EQ(form.lineEditScale->text(), QStringLiteral("0.123457"));
    form.btnSave->click();
    EXPECT_EQ(config->sceneWidth, 123456.75);
    EXPECT_EQ(config->scale, 0.123456789);
    // If the rounded text were read back, 0.123456789 would become 0.123457 and every coordinate
    // would be multiplied by about 0.9999983, a small drift on each save.
    EXPECT_EQ(linkVertexPositions(), geometry) << "an untouched scale rescales nothing";
}

TEST_F(ConfigDialogTest, ANewScaleRedrawsTheNetworkAtTheSameSizeInMetres)
{
    // Through the dialog (its scale field is not for typing, but a changed value is honoured)
    // and through the online-map import: 1 -> 2 halves every coordinate.
    struct Case
    {
        const char* how;
        // Each case carries its own way of setting the scale, so both ways go through the same
        // checks below.
        std::function<void(KOVA*)> apply;
    };
    const Case cases[] = {
        {"dialog",
         [this](KOVA*) {
             FormConfigEditor& form = openDialog();
             // setText also works on a disabled field, so the new scale can be entered although a
             // user could not type it.
             form.lineEditScale->setText(QStringLiteral("2"));
             form.btnSave->click();
         }},
        {"online map",
         [](KOVA* window) {
             // Arguments are matched by the type named in Q_ARG, hence double even for whole
             // numbers. The last one is the new scale; the others do not affect what is checked
             // here.
             ASSERT_TRUE(QMetaObject::invokeMethod(window, "doSendKovaLonLat", Q_ARG(double, 1), Q_ARG(double, 2),
                                                   Q_ARG(double, 3), Q_ARG(double, 4), Q_ARG(int, 5), Q_ARG(bool, true),
                                                   Q_ARG(QString, QString()), Q_ARG(QString, QString()),
                                                   Q_ARG(double, 2.0)));
         }},
    };
    for (const Case& c : cases) {
        // Loads the stored geometry again, so the second case does not start from coordinates the
        // first one has already halved.
        reopen();
        gNet.config()->scale = 1;
        const QList<QPointF> before = linkVertexPositions();
        GConnector* connector = gpScene->mlGConnector.first();
        const QPointF connectorCentre = connector->sceneBoundingRect().center();
        c.apply(mWindow);
        EXPECT_EQ(gNet.config()->scale, 2) << c.how;
        const QList<QPointF> after = linkVertexPositions();
        // Has to stop the test if the counts differ, because the loop below indexes both lists
        // with the same number.
        ASSERT_EQ(after.size(), before.size());
        // The links' own re-fit may nudge a vertex by 1e-4 scene units.
        for (int i = 0; i < before.size(); ++i) {
            // Coordinates are multiplied by old scale / new scale, here 1 / 2: a vertex at x = 300
            // has to end at 150, give or take 0.001.
            EXPECT_NEAR(after[i].x(), before[i].x() / 2, 1e-3) << c.how;
            EXPECT_NEAR(after[i].y(), before[i].y() / 2, 1e-3) << c.how;
        }
        // Measured on the connector object fetched before the rescale, so the redraw has to keep
        // the existing items and not replace them.
        const QPointF centre = connector->sceneBoundingRect().center();
        EXPECT_NEAR(centre.x(), connectorCentre.x() / 2, 0.5) << c.how;
        EXPECT_NEAR(centre.y(), connectorCentre.y() / 2, 0.5) << c.how;
        EXPECT_EQ(gpScene->scene()->sceneRect(), MetricGrid::sceneRect(*gNet.config())) << c.how;
        // Bulk editing has to be switched off in the view again once the network is redrawn.
        EXPECT_FALSE(gpView->mbBulkEdit) << c.how;
        EXPECT_FALSE(gNet.backgroundMapBusy()) << c.how;
    }
}

TEST_F(ConfigDialogTest, AConnectorToALinkOutsideTheSceneIsRefittedNotScaled)
{
    // One link taken out of the scene's list for the rescale: its connectors lose their stored
    // curves and are recomputed between their links' ends, the others are scaled.
    GLink* heldOut = gpScene->mlGLink.first();
    // Takes a connector from one of the link's two lists and falls back to the other when the
    // first is empty, so either end at the held-out link will do.
    GConnector* refitted =
        !heldOut->mlToGConnector.isEmpty() ? heldOut->mlToGConnector.first() : heldOut->mlFromGConnector.first();
    ASSERT_NE(refitted, nullptr);
    // The loop keeps the last connector with neither end on the held-out link; it serves as the
    // ordinary case beside the refitted one.
    GConnector* scaled = nullptr;
    for (GConnector* connector : qAsConst(gpScene->mlGConnector))
        if (connector->fromGLink() != heldOut && connector->toGLink() != heldOut)
            scaled = connector;
    ASSERT_NE(scaled, nullptr);
    // Copies the stored curve of each lane connector, so the list taken before the rescale does
    // not change with the records.
    auto curves = [](GConnector* connector) {
        QList<QJsonObject> points;
        for (GLaneConnector* lane : connector->gLaneConnectors())
            points << lane->laneConnectorRecord()->centerLinePointsJson;
        return points;
    };
    // A stored curve that would be wrong after the rescale (the crossroads stores none).
    const QJsonObject storedCurve{{QStringLiteral("stale"), 1}};
    for (GLaneConnector* lane : refitted->gLaneConnectors())
        lane->laneConnectorRecord()->centerLinePointsJson = storedCurve;
    const QList<QJsonObject> refittedBefore = curves(refitted);
    const QPointF refittedCentre = refitted->sceneBoundingRect().center();
    const QPointF scaledCentre = scaled->sceneBoundingRect().center();
    // Taken out for the duration of the call only, and put back at the front because it was the
    // first. Meanwhile its vertices keep their old coordinates, while the links still listed are
    // halved.
    gpScene->mlGLink.removeOne(heldOut);
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "doSendKovaLonLat", Q_ARG(double, 0), Q_ARG(double, 0),
                                          Q_ARG(double, 0), Q_ARG(double, 0), Q_ARG(int, 0), Q_ARG(bool, false),
                                          Q_ARG(QString, QString()), Q_ARG(QString, QString()), Q_ARG(double, 2.0)));
    gpScene->mlGLink.prepend(heldOut);

    EXPECT_NEAR(scaled->sceneBoundingRect().center().x(), scaledCentre.x() / 2, 0.5);
    EXPECT_NEAR(scaled->sceneBoundingRect().center().y(), scaledCentre.y() / 2, 0.5);
    // Makes sure that the connector has lanes at all; with none, the loop below would pass without
    // checking anything.
    ASSERT_FALSE(refittedBefore.isEmpty());
    for (const QJsonObject& curve : curves(refitted))
        EXPECT_NE(curve, storedCurve) << "stored curves dropped and recomputed";
    const QPointF centre = refitted->sceneBoundingRect().center();
    // One end of this connector stayed where it was and the other moved, so its centre has to lie
    // more than one scene unit from the point that plain halving would give.
    EXPECT_GT(QLineF(centre, refittedCentre / 2).length(), 1.0) << "not simply scaled";
}

TEST_F(ConfigDialogTest, TheOnlineMapImportPassesItsExtentOnAndLeavesNoTool)
{
    // The spy has to exist before the call, since it records only signals sent after it was
    // created.
    QSignalSpy told(mWindow, &KOVA::forPythonOsmInfo);
    const QList<QPointF> geometry = linkVertexPositions();
    // Switches a tool on first, so that finding no map tool afterwards shows that the import
    // dropped it.
    mWindow->form().actionPan->trigger();
    // Within 1e-5 of the scale: no geometry changes, the extent still goes on.
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "doSendKovaLonLat", Q_ARG(double, 116.1), Q_ARG(double, 39.8),
                                          Q_ARG(double, 116.5), Q_ARG(double, 40.1), Q_ARG(int, 17), Q_ARG(bool, false),
                                          Q_ARG(QString, QStringLiteral("tiles")),
                                          Q_ARG(QString, QStringLiteral("base.jpg")), Q_ARG(double, 1.000005)));
    EXPECT_EQ(gNet.config()->scale, 1);
    EXPECT_EQ(linkVertexPositions(), geometry);
    EXPECT_EQ(gpView->mapTool(), nullptr);
    // One signal carries the whole extent. The arguments are read by position, in the order in
    // which they were passed to the slot.
    ASSERT_EQ(told.size(), 1);
    const QList<QVariant> args = told.first();
    EXPECT_EQ(args.value(0).toDouble(), 116.1);
    EXPECT_EQ(args.value(3).toDouble(), 40.1);
    EXPECT_EQ(args.value(4).toInt(), 17);
    EXPECT_FALSE(args.value(5).toBool());
    EXPECT_EQ(args.value(6).toString(), QStringLiteral("tiles"));
    EXPECT_EQ(args.value(7).toString(), QStringLiteral("base.jpg"));

    // The page switch: the network view is shown and Run offered when the map page is left.
    mWindow->form().actionRun->setEnabled(true);
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "showOsmInline", Q_ARG(bool, true)));
    EXPECT_FALSE(mWindow->form().actionRun->isEnabled());
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "showOsmInline", Q_ARG(bool, false)));
    EXPECT_TRUE(mWindow->form().actionRun->isEnabled());
    EXPECT_EQ(mWindow->tabWidget()->currentWidget(), mWindow->view());

    // During a run, leaving the map page does not offer Run.
    kovatest::runSettings().simuTimeInterval = 0; // runs until stopped
    kovatest::runSettings().threadCount = 1;
    mWindow->runController().doStartSimu();
    ASSERT_TRUE(mWindow->simuRun()->isRunning());
    // The same call offered Run a few lines above; with a simulation running it still has to show
    // the network view but leave Run disabled.
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "showOsmInline", Q_ARG(bool, false)));
    EXPECT_FALSE(mWindow->form().actionRun->isEnabled());
    EXPECT_EQ(mWindow->tabWidget()->currentWidget(), mWindow->view());
    // Stopped before the tear-down, so that the window and its network are not deleted under a
    // running simulation.
    mWindow->runController().doStopSimu();
}

TEST_F(ConfigDialogTest, APictureChosenThroughTheDialogShowsAndSurvivesSaveAndReopen)
{
    // A PNG picture under a ".jpg" name: the data decides.
    const QString picture = writeConfigTestPicture(QStringLiteral("base-map.jpg"), "PNG", 40, 20);
    FormConfigEditor& form = openDialog();
    // Queues the answer for the next file dialog, so it has to come before the click that opens
    // the dialog.
    mDialogs.pushPath(picture);
    form.btnSelectFile->click();
    const QList<KovaDialogRequest> asked = mDialogs.asked();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().kind, KovaDialogRequest::OpenFile);
    EXPECT_EQ(asked.first().title, QStringLiteral("打开文件"));
    EXPECT_TRUE(asked.first().filter.startsWith(QStringLiteral("选择图片文件 (*.jpg);;")));
    EXPECT_EQ(asked.first().selectedFilter, QStringLiteral("选择图片文件 (*.jpg)"));
    EXPECT_EQ(baseMap()->pixmap().size(), QSize(40, 20));
    // Choosing a picture changes the scene alone, as a preview; the configuration receives its
    // bytes when the dialog is saved.
    EXPECT_TRUE(gNet.config()->backgroundMap.isEmpty()) << "only saving the dialog stores it";

    form.btnSave->click();
    const QByteArray stored = gNet.config()->backgroundMap;
    // Guards the two byte accesses below. A JPEG stream begins with FF D8 and a PNG with 89, so
    // these bytes show that the picture was encoded anew and the chosen file's data not just
    // copied.
    ASSERT_GE(stored.size(), 2);
    EXPECT_EQ(quint8(stored[0]), 0xFF) << "encoded as JPEG";
    EXPECT_EQ(quint8(stored[1]), 0xD8);
    EXPECT_TRUE(baseMap()->isVisible());
    EXPECT_TRUE(baseMap()->scene() == gpScene->scene());
    EXPECT_EQ(baseMap()->boundingRect().size(), QSizeF(40, 20));

    saveNetwork();
    reopen();
    EXPECT_EQ(baseMap()->pixmap().size(), QSize(40, 20));
    EXPECT_TRUE(baseMap()->isVisible());
    EXPECT_FALSE(gNet.config()->backgroundMap.isEmpty());

    // A cancelled dialog and a file that is no picture leave it, without a message.
    const QString text = kovatest::tempRoot() + QStringLiteral("/not-a-picture.png");
    {
        // The inner block closes the file at its end, so the text is on disk before the dialog
        // tries to read it as a picture.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture here");
    }
    FormConfigEditor& again = openDialog();
    mDialogs.clear();
    // The empty path stands for a cancelled dialog. The two answers are used in order: the first
    // click cancels, the second picks the text file.
    mDialogs.pushPath(QString());
    mDialogs.pushPath(text);
    again.btnSelectFile->click();
    again.btnSelectFile->click();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(baseMap()->pixmap().size(), QSize(40, 20));

    // Removed and saved: nothing shown, nothing stored, also after save and reopen.
    again.btnRemoveBackgroup->click();
    // Removal works on both sides at once: the scene and the configuration are empty before the
    // save, unlike choosing, which leaves the configuration alone until then.
    EXPECT_TRUE(baseMap()->pixmap().isNull());
    EXPECT_TRUE(gNet.config()->backgroundMap.isEmpty());
    again.btnSave->click();
    EXPECT_TRUE(gNet.config()->backgroundMap.isEmpty());
    saveNetwork();
    reopen();
    EXPECT_TRUE(baseMap()->pixmap().isNull());
    EXPECT_TRUE(gNet.config()->backgroundMap.isEmpty());
}

TEST_F(ConfigDialogTest, LeavingTheDialogPutsThePictureItOpenedWithBack)
{
    // The pictures differ in size, so every check below can tell from the size alone which of them
    // is shown or stored.
    const QString first = writeConfigTestPicture(QStringLiteral("first.png"), "PNG", 30, 10);
    const QString second = writeConfigTestPicture(QStringLiteral("second.bmp"), "BMP", 8, 8);
    FormConfigEditor& form = openDialog();
    mDialogs.pushPath(first);
    form.btnSelectFile->click();
    form.btnSave->click();
    // Keeps the bytes of the first save as the reference for what leaving the dialog has to
    // restore.
    const QByteArray stored = gNet.config()->backgroundMap;

    // Chosen, then left.
    FormConfigEditor& chosen = openDialog();
    mDialogs.pushPath(second);
    chosen.btnSelectFile->click();
    EXPECT_EQ(baseMap()->pixmap().size(), QSize(8, 8));
    // Leaving undoes the preview: the scene goes from 8 x 8 back to the 30 x 10 picture that was
    // there when the dialog opened.
    chosen.btnExit->click();
    EXPECT_EQ(baseMap()->pixmap().size(), QSize(30, 10));
    EXPECT_FALSE(gNet.config()->backgroundMap.isEmpty());
    QPixmap back;
    ASSERT_TRUE(back.loadFromData(gNet.config()->backgroundMap));
    EXPECT_EQ(back.size(), QSize(30, 10));

    // Removed, then left: the picture and its bytes are back.
    FormConfigEditor& removed = openDialog();
    removed.btnRemoveBackgroup->click();
    EXPECT_TRUE(gNet.config()->backgroundMap.isEmpty());
    // Here the configuration had already been emptied, so leaving has to restore the stored bytes
    // as well as the shown picture.
    removed.btnExit->click();
    EXPECT_EQ(baseMap()->pixmap().size(), QSize(30, 10));
    EXPECT_FALSE(gNet.config()->backgroundMap.isEmpty());
    EXPECT_FALSE(gNet.backgroundMapBusy());
    EXPECT_EQ(gNet.config()->backgroundMap, stored) << "the same picture, encoded the same way";

    // Asked by name with no dialog open, there is nothing to put back.
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "closeConfigEditor"));
    EXPECT_EQ(baseMap()->pixmap().size(), QSize(30, 10));
    EXPECT_EQ(gNet.config()->backgroundMap, stored);
}

TEST_F(ConfigDialogTest, TheDownloadedBaseMapIsStoredAndShownAsTheSettingSays)
{
    // Both settings go through the same steps: the picture is set and stored either way, and only
    // its visibility follows the setting.
    for (bool shown : {true, false}) {
        gNet.config()->showBackgroundMap = shown;
        QPixmap downloaded(64, 32);
        downloaded.fill(Qt::gray);
        ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "doSetOsmBaseMap", Q_ARG(QPixmap, downloaded)));
        EXPECT_EQ(baseMap()->pixmap().size(), QSize(64, 32));
        EXPECT_EQ(baseMap()->isVisible(), shown);
        QPixmap stored;
        // Naming the format makes the load fail for bytes of another kind, so this checks the
        // encoding together with the size.
        ASSERT_TRUE(stored.loadFromData(gNet.config()->backgroundMap, "JPEG"));
        EXPECT_EQ(stored.size(), QSize(64, 32));
        EXPECT_FALSE(gNet.backgroundMapBusy());
    }
}

TEST_F(ConfigDialogTest, TheEditorSlotsOpenTheirWindowsForTheCrossroads)
{
    GConnector* connector = gpScene->mlGConnector.first();
    wintest::editFromView(gpView, connector);
    // The editor is reached through a global pointer, which is checked before its use since the
    // window must have been created by the request above.
    ASSERT_NE(gpConnectorEditor, nullptr);
    EXPECT_TRUE(gpConnectorEditor->isVisible());
    EXPECT_EQ(gpConnectorEditor->windowTitle(), QStringLiteral("连接段编辑"));
    gpConnectorEditor->close();

    mWindow->form().actionElementDisplay->trigger();
    EXPECT_TRUE(mWindow->mpNetDisplayEditor->isVisible());
    // Closed through the editor's own cancel handler, the way its button would do it.
    mWindow->mpNetDisplayEditor->btnCancle_clicked();

    mWindow->form().actionEditConfig->trigger();
    EXPECT_TRUE(mWindow->configEditorWindow()->isVisible());
}

// Ctrl+E and Ctrl+I in the view on a link of the crossroads: the window picks the editor and
// the property window by the item's kind; a free vertex opens nothing, a link's vertex the vertex
// editor; a run locks the editors but not the property windows.
TEST_F(ConfigDialogTest, CtrlEAndCtrlIInTheViewOpenTheWindowsOfTheItemsKind)
{
    GLink* link = gpScene->mlGLink.first();
    wintest::editFromView(gpView, link);
    ASSERT_NE(mWindow->linkModifyWindow(), nullptr);
    EXPECT_TRUE(mWindow->linkModifyWindow()->isVisible());
    // Hidden again so that its visibility at the end can answer for the request made during the
    // run and not for this one.
    mWindow->linkModifyWindow()->hide();
    EXPECT_EQ(mWindow->linkPropertiesWindow(), nullptr);
    wintest::showPropertiesFromView(gpView, link);
    ASSERT_NE(mWindow->linkPropertiesWindow(), nullptr);
    EXPECT_TRUE(mWindow->linkPropertiesWindow()->isVisible());
    EXPECT_EQ(mWindow->connectorPropertiesWindow(), nullptr) << "only the link's kind opened";

    // Lives on the stack, with null as its last argument and no link listing it in mlGVertex; that
    // is what sets it apart from the link's own vertex used next.
    GVertex freeVertex(0, 0, true, nullptr);
    wintest::editFromView(gpView, &freeVertex);
    EXPECT_FALSE(mWindow->vertexEditor()->isVisible()) << "a free vertex opens nothing";
    wintest::editFromView(gpView, link->mlGVertex.first());
    EXPECT_TRUE(mWindow->vertexEditor()->isVisible());
    mWindow->vertexEditor()->hide();

    // The property window exists already, so it has to be hidden first for its reappearance during
    // the run to prove anything.
    mWindow->linkPropertiesWindow()->hide();
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    wintest::editFromView(gpView, link);
    wintest::showPropertiesFromView(gpView, link);
    // Lowered right after the two requests, because this fixture's TearDown does not reset the
    // flag and it would otherwise still be raised when the window is deleted.
    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
    EXPECT_FALSE(mWindow->linkModifyWindow()->isVisible()) << "no editor during a run";
    EXPECT_TRUE(mWindow->linkPropertiesWindow()->isVisible());
}

} // namespace test_main_window_config_dialog

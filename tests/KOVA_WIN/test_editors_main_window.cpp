// The network editors in the main window: built with it, the display action opens the display
// editor with the window's settings, a connector opened for editing reaches the connector editor,
// and all of them go with the window. The item editor registry: every edit and property request
// of the view has its window, one entry per class and purpose. The editors' OK and Cancel buttons
// sit in a button box with the accept and reject roles, keeping their texts and names.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QJsonObject>
#include <QMetaMethod>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include <memory>
#include <utility>

#include "ConnectorEditor.h"
#include "CreateCrossWalkSignalLamp.h"
#include "DecisionPointEditor.h"
#include "GVertex.h"
#include "GraphicsView.h"
#include "GuideArrowEditor.h"
#include "ItemEditorRegistry.h"
#include "KOVA.h"
#include "KovaTestSupport.h"
#include "LinkEditor.h"
#include "NetDisplayConfig.h"
#include "NetDisplayEditor.h"
#include "SignalLampEditor.h"
#include "VehicleDetectorEditor.h"
#include "VehicleDrivInfoCollecterEditor.h"
#include "VehicleQueueCounterEditor.h"
#include "VehicleTravelDetectorEditor.h"
#include "VertexEditor.h"

namespace {

class MainWindowEditorsTest : public kovatest::Test
{
protected:
    void SetUp() override { mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject()); }
    void TearDown() override { delete mWindow; }

    KOVA* mWindow = nullptr;
};

TEST_F(MainWindowEditorsTest, TheWindowBuildsItsEditorsAndReleasesThem)
{
    ASSERT_NE(gpLinkEditor, nullptr);
    ASSERT_NE(gpConnectorEditor, nullptr);
    ASSERT_NE(mWindow->mpNetDisplayEditor, nullptr);
    EXPECT_FALSE(gpLinkEditor->isVisible());

    gNetDisplayConfig.mbConn_HideOrNot = true;
    auto* display = mWindow->findChild<QAction*>(QStringLiteral("actionElementDisplay"));
    ASSERT_NE(display, nullptr);
    display->trigger();
    EXPECT_TRUE(mWindow->mpNetDisplayEditor->isVisible());
    EXPECT_TRUE(mWindow->mpNetDisplayEditor->findChild<QCheckBox*>(QStringLiteral("boxHideConn"))->isChecked());
    mWindow->mpNetDisplayEditor->btnCancle_clicked();

    delete mWindow;
    mWindow = nullptr;
    EXPECT_EQ(gpLinkEditor, nullptr);
    EXPECT_EQ(gpConnectorEditor, nullptr);
}

// The view's request signals whose names say they ask for an editor or a property window of one
// item class. The customer objects' request is the models' and plug-ins' own.
QSet<QByteArray> viewRequests(const QRegularExpression& name)
{
    QSet<QByteArray> out;
    const QMetaObject& meta = GraphicsView::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        const QString methodName = QString::fromLatin1(method.name());
        if (method.methodType() == QMetaMethod::Signal && name.match(methodName).hasMatch() &&
            methodName != QLatin1String("forCustomerObjectEditor"))
            out.insert(method.methodSignature());
    }
    return out;
}

QSet<QByteArray> registered(const ItemEditorRegistry& registry, ItemEditorRegistry::Purpose purpose)
{
    QSet<QByteArray> out;
    for (const QMetaMethod& request : registry.requests(purpose))
        out.insert(request.methodSignature());
    return out;
}

TEST_F(MainWindowEditorsTest, EveryEditAndPropertyRequestOfTheViewHasTheWindowsEntry)
{
    const ItemEditorRegistry& registry = mWindow->itemEditors();
    const QSet<QByteArray> editors =
        viewRequests(QRegularExpression(QStringLiteral("^for\\w+(Editor|Modify)(Open)?$")));
    const QSet<QByteArray> properties = viewRequests(QRegularExpression(QStringLiteral("^for\\w+Properties$")));
    EXPECT_EQ(editors.size(), 19);
    EXPECT_EQ(properties.size(), 8);
    EXPECT_EQ(registered(registry, ItemEditorRegistry::Purpose::Editor), editors);
    EXPECT_EQ(registered(registry, ItemEditorRegistry::Purpose::Properties), properties);
    EXPECT_EQ(registry.requests(ItemEditorRegistry::Purpose::Editor).size(), size_t(editors.size()))
        << "each request registered once";
}

TEST(ItemEditorRegistryTest, OneEntryPerClassAndPurposeReachedFromTheViewWhileItsContextLives)
{
    using P = ItemEditorRegistry::Purpose;
    GraphicsView view(nullptr);
    ItemEditorRegistry registry;
    QList<QString> opened;
    ASSERT_TRUE(registry.add<GLink>(P::Editor, &GraphicsView::forLinkModify, [&](GLink*) { opened << "edit"; }));
    EXPECT_FALSE(registry.add<GLink>(P::Editor, &GraphicsView::forLinkModify, [&](GLink*) { opened << "second"; }))
        << "a second editor for the class is refused";
    EXPECT_FALSE(registry.add<GLink>(P::Properties, &GraphicsView::forLinkProperties, {})) << "no opener";
    ASSERT_TRUE(
        registry.add<GLink>(P::Properties, &GraphicsView::forLinkProperties, [&](GLink*) { opened << "show"; }));

    EXPECT_TRUE(registry.open<GLink>(P::Editor, nullptr));
    EXPECT_FALSE(registry.open<GConnector>(P::Editor, nullptr)) << "nothing registered for the class";
    EXPECT_EQ(opened, QList<QString>{"edit"});

    auto context = std::make_unique<QObject>();
    registry.connectView(&view, context.get());
    emit view.forLinkProperties(nullptr);
    emit view.forLinkModify(nullptr);
    emit view.forConnectorEditor(nullptr);
    EXPECT_EQ(opened, (QList<QString>{"edit", "show", "edit"}));
    context.reset();
    emit view.forLinkModify(nullptr);
    EXPECT_EQ(opened.size(), 3) << "the connections end with their context";

    // An opener that keeps state (its window) has one state for both paths.
    QList<int> calls;
    ASSERT_TRUE(registry.add<GVertex>(P::Editor, &GraphicsView::forVertexEditor,
                                      [&calls, count = 0](GVertex*) mutable { calls << ++count; }));
    EXPECT_TRUE(registry.open<GVertex>(P::Editor, nullptr));
    QObject again;
    registry.connectView(&view, &again);
    emit view.forVertexEditor(nullptr);
    EXPECT_EQ(calls, (QList<int>{1, 2}));
}

TEST_F(MainWindowEditorsTest, EditorsKeepTheirOkAndCancelButtonsInAButtonBox)
{
    const struct
    {
        const char* editor;
        QWidget* window;
        const char* ok;
        const char* cancel;
    } cases[] = {
        {"vertex", mWindow->vertexEditor(), "btnSave", "btnCancel"},
        {"queue counter", mWindow->vehicleQueueCounterEditor(), "btnSave", "btnCancel"},
        {"travel detector", mWindow->vehicleTravelDetectorEditor(), "btnSave", "btnCancel"},
        {"driving information collector", mWindow->vehicleDrivInfoCollecterEditor(), "btnSave", "btnCancel"},
        {"vehicle detector", mWindow->vehicleDetectorEditor(), "btnSave", "btnCancel"},
        {"guide arrow", mWindow->guideArrowEditor(), "btnSave", "btnCancel"},
        {"decision point", mWindow->decisionPointEditor(), "btnSave", "btnCancel"},
        {"signal lamp", mWindow->signalLampEditorMade(), "btnSave", "btnCancel"},
        {"crosswalk lamp", mWindow->crossWalkLampWindowMade(), "okPushButton", "cancelPushButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        ASSERT_NE(c.window, nullptr);
        for (const auto& button : {std::make_pair(c.ok, QDialogButtonBox::AcceptRole),
                                   std::make_pair(c.cancel, QDialogButtonBox::RejectRole)}) {
            auto* found = c.window->findChild<QPushButton*>(QLatin1String(button.first));
            ASSERT_NE(found, nullptr) << button.first;
            EXPECT_EQ(found->text(),
                      button.second == QDialogButtonBox::AcceptRole ? QStringLiteral("确定") : QStringLiteral("取消"));
            auto* box = qobject_cast<QDialogButtonBox*>(found->parentWidget());
            ASSERT_NE(box, nullptr) << button.first << " is in a button box";
            EXPECT_EQ(box->buttonRole(found), button.second) << button.first;
        }
    }
}

} // namespace

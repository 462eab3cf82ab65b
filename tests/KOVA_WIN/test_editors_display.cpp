// The network display editor: what it shows follows the open network's display settings at every
// opening, applying changes the network's settings and the scene, import changes only the form, export writes the working copy
// to the file the user chose, proposed after the open database.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include "EditorFixture.h"
#include "GConnector.h"
#include "GLaneConnector.h"
#include "NetDisplayConfig.h"
#include "NetDisplayEditor.h"
#include "NetworkFile.h"
#include "NetworkSettings.h"

namespace {

using wintest::EditorFixture;

// Each test gets a fresh editor and display settings set back by init(). Three states are kept
// apart: the settings of the open network, the editor's working copy and what the form shows. The
// tests check which of them a button changes.
class NetDisplayEditorTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The settings are set back before the editor is made, so no values from an earlier test
        // reach its form.
        NetworkSettings::ofOpenNetwork().display.init();
        mEditor = std::make_unique<NetDisplayEditor>();
    }
    void TearDown() override
    {
        // The editor goes first, while the fixture it was built on still stands.
        mEditor.reset();
        EditorFixture::TearDown();
    }
    QCheckBox* check(const char* name) { return mEditor->findChild<QCheckBox*>(QLatin1String(name)); }
    QComboBox* combo(const char* name) { return mEditor->findChild<QComboBox*>(QLatin1String(name)); }
    void writeFile(const QString& path, const QByteArray& text)
    {
        // The file is closed when this object leaves the scope, so the whole text is on disk
        // before the editor reads it. Opening for writing drops the former content.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    std::unique_ptr<NetDisplayEditor> mEditor;
};

TEST_F(NetDisplayEditorTest, EveryOpeningShowsTheAppliedSettingsNotTheCancelledOnes)
{
    NetworkSettings::ofOpenNetwork().display.link.name.shown = true;
    NetworkSettings::ofOpenNetwork().display.link.id.fontSize = 9;
    NetworkSettings::ofOpenNetwork().display.connector.id.color = QStringLiteral("#123456");
    mEditor->openWindow();
    EXPECT_TRUE(mEditor->isVisible());
    EXPECT_TRUE(check("boxShowLinkName")->isChecked());
    // The link id box and the lane middle line box were not set above, so they show the values
    // init() gives.
    EXPECT_TRUE(check("boxShowLinkId")->isChecked());
    EXPECT_FALSE(check("boxLaneMidLine")->isChecked());
    EXPECT_EQ(combo("boxLinkIdFont")->currentText(), QStringLiteral("9"));
    QLabel* colour = mEditor->findChild<QLabel*>(QStringLiteral("labelConnIdColor"));
    EXPECT_EQ(colour->text(), QStringLiteral("#123456"));
    EXPECT_EQ(colour->styleSheet(), QStringLiteral("background-color: #123456"));

    check("boxShowLinkName")->setChecked(false);
    check("boxLinkColor")->setChecked(true);
    // Ticking the link colour box enables its group of controls at once, before anything is
    // applied.
    EXPECT_TRUE(mEditor->findChild<QWidget*>(QStringLiteral("groupBoxLinkColor"))->isEnabled());
    mEditor->btnCancle_clicked();
    EXPECT_FALSE(mEditor->isVisible());
    EXPECT_TRUE(NetworkSettings::ofOpenNetwork().display.link.name.shown);

    // The same editor object is opened again, so the form has to be filled anew; otherwise the two
    // boxes changed before the cancel would still show.
    mEditor->openWindow();
    EXPECT_TRUE(check("boxShowLinkName")->isChecked());
    EXPECT_FALSE(check("boxLinkColor")->isChecked());
    EXPECT_FALSE(mEditor->findChild<QWidget*>(QStringLiteral("groupBoxLinkColor"))->isEnabled());
}

TEST_F(NetDisplayEditorTest, ColourButtonsAskTheDialogServiceAndACancelKeepsTheColour)
{
    NetworkSettings::ofOpenNetwork().display.connector.id.color = QStringLiteral("#123456");
    mEditor->openWindow();
    QLabel* colour = mEditor->findChild<QLabel*>(QStringLiteral("labelConnIdColor"));

    // An invalid QColor is what a cancelled colour dialog returns, so the label must keep its
    // text.
    mDialogs.colour = QColor(); // cancelled
    mEditor->btnConnIdColor_clicked();
    ASSERT_EQ(mDialogs.colourRequests.size(), 1);
    // The dialog is offered the colour now in the form as its starting value.
    EXPECT_EQ(mDialogs.colourRequests[0], QColor(QStringLiteral("#123456")));
    EXPECT_EQ(colour->text(), QStringLiteral("#123456"));

    mDialogs.colour = QColor(QStringLiteral("#ab00cd"));
    mEditor->btnConnIdColor_clicked();
    EXPECT_EQ(colour->text(), QStringLiteral("#ab00cd"));
    // The chosen colour was only in the form until now; applying writes it to the network's
    // settings.
    mEditor->btnApply_clicked();
    EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.connector.id.color, QStringLiteral("#ab00cd"));
}

TEST_F(NetDisplayEditorTest, ApplyingHidesLinksAndConnectorsAndStoresTheForm)
{
    GLink* from = straightLink(0, 100, 0, 2);
    GLink* to = straightLink(130, 230, 0, 2);
    GConnector* connector = mConnectorEditor->buildGConnector(from, to, {1}, {1}, true);
    ASSERT_NE(connector, nullptr);
    NetworkSettings::ofOpenNetwork().display.facilities.vertexRadius = 1.25; // shown nowhere: carried through

    mEditor->openWindow();
    check("boxHideLink")->setChecked(true);
    combo("boxConnNameFont")->setCurrentText(QStringLiteral("12"));
    combo("boxVehicleColorRule")->setCurrentText(QStringLiteral("按车辆速度"));
    // Applying stores the form and updates the scene but leaves the window open, while
    // btnSure_clicked() below does the same and closes it.
    mEditor->btnApply_clicked();
    EXPECT_TRUE(mEditor->isVisible());
    EXPECT_TRUE(NetworkSettings::ofOpenNetwork().display.link.hidden);
    EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.connector.name.fontSize, 12);
    EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.vehicle.colorRule, QStringLiteral("按车辆速度"));
    EXPECT_DOUBLE_EQ(NetworkSettings::ofOpenNetwork().display.facilities.vertexRadius, 1.25);
    EXPECT_FALSE(from->isVisible());
    EXPECT_FALSE(to->isVisible());
    // Links and connectors have separate switches: hiding the links leaves the connector between
    // them visible.
    EXPECT_TRUE(connector->isVisible());

    check("boxHideLink")->setChecked(false);
    check("boxHideConn")->setChecked(true);
    mEditor->btnSure_clicked();
    EXPECT_FALSE(mEditor->isVisible());
    EXPECT_TRUE(from->isVisible());
    EXPECT_FALSE(connector->isVisible());
    // Lane connectors are items of their own in the scene, so hiding the connector has to reach
    // each of them.
    for (GLaneConnector* lc : connector->gLaneConnectors())
        EXPECT_FALSE(lc->isVisible());

    // A newly built scene follows the stored switches when the main window applies them.
    GLink* later = straightLink(0, 100, 60, 1);
    // Hidden by hand, against the stored switch. applyToScene() needs no editor and goes by the
    // settings alone, so the link must come back.
    from->setVisible(false);
    NetDisplayEditor::applyToScene();
    EXPECT_TRUE(later->isVisible());
    EXPECT_TRUE(from->isVisible());
}

TEST_F(NetDisplayEditorTest, ImportChangesTheFormOnlyAndKeepsBoxesWithoutTheValue)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/display.json");
    // Only three values are in the file. One fits its box, one fits its list of font sizes and
    // one, 5, is missing from its list.
    writeFile(path, QJsonDocument(QJsonObject{{QStringLiteral("mbConn_HideOrNot"), true},
                                              {QStringLiteral("mVehicle_Id_FontSize"), 5},
                                              {QStringLiteral("mLink_Id_FontSize"), 3}})
                        .toJson());
    mEditor->openWindow();
    // The box is set to 2 first, so it is visible whether the import leaves it alone when the
    // value cannot be shown.
    combo("boxVehicleIdFont")->setCurrentText(QStringLiteral("2"));
    mDialogs.filePath = path;
    mEditor->btnImport_clicked();
    EXPECT_TRUE(check("boxHideConn")->isChecked());
    EXPECT_EQ(combo("boxLinkIdFont")->currentText(), QStringLiteral("3"));
    EXPECT_EQ(combo("boxVehicleIdFont")->currentText(), QStringLiteral("2")); // 5 is not offered
    EXPECT_FALSE(NetworkSettings::ofOpenNetwork().display.connector.hidden);
    mEditor->btnApply_clicked();
    EXPECT_TRUE(NetworkSettings::ofOpenNetwork().display.connector.hidden);
    // Applying takes what the form shows: the 2 that stayed in the box is stored, not the 5 from
    // the file.
    EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.vehicle.id.fontSize, 2);

    // Text that is no JSON, and a file that does not exist, change nothing.
    writeFile(path, "{ not json");
    // The box is cleared because the earlier import had ticked it; a failed import must not tick
    // it again.
    check("boxHideConn")->setChecked(false);
    mEditor->btnImport_clicked();
    mDialogs.filePath = kovatest::tempRoot() + QStringLiteral("/missing.json");
    mEditor->btnImport_clicked();
    EXPECT_FALSE(check("boxHideConn")->isChecked());
}

TEST_F(NetDisplayEditorTest, ExportWritesTheWorkingCopyToTheFileProposedAfterTheDatabase)
{
    NetworkSettings::ofOpenNetwork().display.link.name.shown = true;
    mEditor->openWindow();
    check("boxShowLinkName")->setChecked(false); // not applied: the export keeps the opened value
    const QString path = kovatest::tempRoot() + QStringLiteral("/out.json");
    mDialogs.filePath = path;
    // The export takes neither the unticked box nor anything else still pending in the form. It
    // writes the working copy, where the link name is still shown.
    mEditor->btnExport_clicked();
    ASSERT_EQ(mDialogs.fileRequests.size(), 1);
    const QString folder = QCoreApplication::applicationDirPath();
    EXPECT_EQ(mDialogs.fileRequests.first(), folder + QStringLiteral("/network.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains('\n')); // indented
    const QJsonObject written = QJsonDocument::fromJson(text).object();
    EXPECT_TRUE(written.value(QStringLiteral("mbLink_Name_DispOrNot")).toBool());

    // The name up to its first dot, in the program's folder, never the database's folder.
    gDB.close();
    const QString city = kovatest::tempRoot() + QStringLiteral("/city.old.kova");
    // QFile::copy() does not overwrite, so a leftover file of this name would fail here. The
    // database was closed before its file is copied.
    ASSERT_TRUE(QFile::copy(mPath, city));
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, city, true));
    mEditor->btnExport_clicked();
    ASSERT_EQ(mDialogs.fileRequests.size(), 2);
    // "city.old.kova" becomes "city.json": everything from the first dot on is cut, not just the
    // last ending.
    EXPECT_EQ(mDialogs.fileRequests.last(), folder + QStringLiteral("/city.json"));

    gDB.close();
    mDialogs.filePath.clear(); // cancelled: nothing written
    mEditor->btnExport_clicked();
    ASSERT_EQ(mDialogs.fileRequests.size(), 3);
    // With no database open there is no name to derive, so a fixed one is proposed. The request is
    // counted although the dialog was then cancelled.
    EXPECT_EQ(mDialogs.fileRequests.last(), folder + QStringLiteral("/netdisplayconfig.json"));
}

TEST_F(NetDisplayEditorTest, AnExportThatCannotBeWrittenIsSaidAndLeavesNoFile)
{
    mEditor->openWindow();
    // Both paths fail when opened for writing: the first lacks its parent folders, the second is
    // itself an existing folder.
    const struct
    {
        const char* what;
        QString path;
    } cases[] = {
        {"a folder that does not exist", kovatest::tempRoot() + QStringLiteral("/no/such/folder/out.json")},
        {"a folder where the file would be", kovatest::tempRoot()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mDialogs.boxes.clear();
        mDialogs.filePath = c.path;
        mEditor->btnExport_clicked();
        ASSERT_EQ(mDialogs.boxes.size(), 1);
        // A recorded box is the title and the text joined by "|". The text must name the path with
        // the platform's own separators.
        EXPECT_TRUE(mDialogs.boxes.first().startsWith(QStringLiteral("导出路网显示参数配置|")));
        EXPECT_TRUE(mDialogs.boxes.first().contains(QStringLiteral("无法写入")));
        EXPECT_TRUE(mDialogs.boxes.first().contains(QDir::toNativeSeparators(c.path)));
    }
    // The failed export must not have created the missing folders on its way either.
    EXPECT_FALSE(QFileInfo::exists(kovatest::tempRoot() + QStringLiteral("/no")));

    // A file that can be written says nothing.
    mDialogs.boxes.clear();
    mDialogs.filePath = kovatest::tempRoot() + QStringLiteral("/written.json");
    mEditor->btnExport_clicked();
    EXPECT_TRUE(mDialogs.boxes.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(mDialogs.filePath));
}

} // namespace

// The layer page on the layers of an open network file: rows built from the layer bookkeeping,
// in-place rename and height edit, visibility and lock toggles, deletion after confirmation,
// adding after the current row, refreshes and reordering, each written back as the whole list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>

#include "DBTools.h"
#include "DbSchema.h"
#include "KovaDbGlobals.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"
#include "LayerControlListItem.h"
#include "LayerManagePage.h"
#include "LayerManager.h"
#include "NetworkFile.h"
#include "UiStringTable.h"

namespace {

// Drives a real LayerManagePage against a LayerManager owned by the fixture and compares what the
// row widgets show with what the manager holds. SetUp opens a network on a private copy of the
// template and publishes the manager and the scripted dialogs globally, which has to happen before
// a page is built because its constructor takes no arguments. Tests that need existing layers load
// them before creating the page, so its rows are built from them. They then act through the
// widgets or the manager and read the result back with managerIds and managerLayer.
class LayerPageTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        const QString path = kovatest::tempRoot() + QStringLiteral("/layers.kova");
        QString error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no page is built
        // without an open network.
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        gpLayerManager = mLayers.get();
        KovaDialogService::setInstance(&mDialogs);
    }

    // Enters layers as the loader does (no signal).
    void loadLayers(const QList<LayerDbInfo>& records)
    {
        // The manager starts empty, so updating an unknown id adds the layer; the order of the
        // records becomes the order of the rows.
        for (const LayerDbInfo& record : records)
            mLayers->updateLayerInfo(record.id, record);
    }
    static LayerDbInfo record(long id, const QString& name, double height = 0, bool visible = true, bool locked = false)
    {
        LayerDbInfo r;
        r.id = id;
        r.name = name;
        r.height = height;
        r.visible = visible;
        r.locked = locked;
        return r;
    }
    QList<long> managerIds() const
    {
        QList<long> ids;
        for (const LayerInfo& layer : mLayers->getLayersInfo())
            ids << layer.id;
        return ids;
    }
    // An id that is not in the list gives a default-constructed LayerInfo instead of a failure, so
    // check managerIds as well when a layer's presence matters.
    LayerInfo managerLayer(long id) const
    {
        for (const LayerInfo& layer : mLayers->getLayersInfo())
            if (layer.id == id)
                return layer;
        return LayerInfo();
    }
    // Delivers the press straight to the widget. sendEvent returns only after the event was
    // handled and does not take ownership, so the event can live on the stack and the caller can
    // check the outcome at once.
    static void press(QWidget* widget)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    // Outlives the page, which is a local of the test body and is destroyed before the fixture's
    // members.
    std::unique_ptr<LayerManager> mLayers = std::make_unique<LayerManager>();
    KovaScriptedDialogs mDialogs;
};

TEST_F(LayerPageTest, RowsMirrorTheLayersAndTheFirstBecomesCurrent)
{
    loadLayers({record(11, QStringLiteral("底层")), record(12, QStringLiteral("二层"), 150, false, true)});
    LayerManagePage page;
    QListWidget* list = page.form().listWidget;
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(mLayers->getCurrentLayerId(), 11);
    EXPECT_EQ(list->dragDropMode(), QAbstractItemView::InternalMove);
    EXPECT_EQ(page.form().addLayerButton->toolTip(), QStringLiteral("添加层"));
    EXPECT_EQ(page.rowWidget(0)->form().nameLabel->text(), QStringLiteral("11:底层"));
    EXPECT_EQ(page.rowWidget(1)->form().nameLabel->text(), QStringLiteral("12:二层"));
    EXPECT_EQ(page.rowWidget(1)->form().heightLabel->text(), QStringLiteral("150.00"));
    // The page is never shown, so isVisible would be false for every child; isHidden tells whether
    // the editor itself was hidden.
    EXPECT_TRUE(page.rowWidget(1)->form().nameLineEdit->isHidden());
    EXPECT_TRUE(page.rowWidget(1)->form().heightDoubleSpinBox->isHidden());
    // QListWidget sizes a row by the item's hint, not by the widget placed on it, so the two must
    // agree or the row would be cut off.
    EXPECT_EQ(list->item(1)->sizeHint(), page.rowWidget(1)->sizeHint());

    list->setCurrentRow(1);
    EXPECT_EQ(mLayers->getCurrentLayerId(), 12);
}

TEST_F(LayerPageTest, RenameHeightAndTogglesAreWrittenBackAsTheWholeList)
{
    loadLayers({record(11, QStringLiteral("底层")), record(12, QStringLiteral("二层"), 150)});
    LayerManagePage page;
    // The row and its form are used to the end of the test, which holds only because edits that
    // keep the layer count do not rebuild the rows.
    LayerControlListItem* row = page.rowWidget(1);
    Ui_LayerControlListItem& form = row->form();

    press(form.nameLabel);
    EXPECT_TRUE(form.nameLabel->isHidden());
    EXPECT_FALSE(form.nameLineEdit->isHidden());
    // The editor gets the bare name; the "12:" prefix exists only in the label.
    EXPECT_EQ(form.nameLineEdit->text(), QStringLiteral("二层"));
    form.nameLineEdit->setText(QStringLiteral("站厅层"));
    // setText does not emit editingFinished, the signal that commits the edit, so the test emits
    // it.
    emit form.nameLineEdit->editingFinished();
    EXPECT_EQ(form.nameLabel->text(), QStringLiteral("12:站厅层"));
    EXPECT_TRUE(form.nameLineEdit->isHidden());
    EXPECT_EQ(managerLayer(12).name, QStringLiteral("站厅层"));

    // 150 m is beyond the spin box's range: the edit stores its maximum.
    press(form.heightLabel);
    EXPECT_FALSE(form.heightDoubleSpinBox->isHidden());
    EXPECT_DOUBLE_EQ(form.heightDoubleSpinBox->value(), 99.99);
    emit form.heightDoubleSpinBox->editingFinished();
    EXPECT_EQ(form.heightLabel->text(), QStringLiteral("99.99"));
    EXPECT_DOUBLE_EQ(managerLayer(12).height, 99.99);

    form.visiblePushButton->click();
    EXPECT_FALSE(managerLayer(12).visible);
    form.lockPushButton->click();
    EXPECT_TRUE(managerLayer(12).locked);
    // Layer 12 is locked by now, and its visibility can still be toggled.
    form.visiblePushButton->click();
    EXPECT_TRUE(managerLayer(12).visible);
    // An edit of one row must leave the order and the other layers as they were.
    EXPECT_EQ(managerIds(), (QList<long>{11, 12}));
    EXPECT_EQ(managerLayer(11).name, QStringLiteral("底层"));
}

TEST_F(LayerPageTest, DeletionNeedsConfirmation)
{
    loadLayers({record(11, QStringLiteral("a")), record(12, QStringLiteral("b")), record(13, QStringLiteral("c"))});
    LayerManagePage page;
    // The answer is queued before the click, because click() returns only after the question has
    // been answered.
    mDialogs.pushButton(QMessageBox::No);
    page.rowWidget(1)->form().deletePushButton->click();
    EXPECT_EQ(page.form().listWidget->count(), 3);
    EXPECT_EQ(managerIds(), (QList<long>{11, 12, 13}));
    ASSERT_EQ(mDialogs.asked().size(), 1);
    const KovaDialogRequest question = mDialogs.asked().first();
    EXPECT_EQ(question.kind, KovaDialogRequest::Warning);
    EXPECT_EQ(question.title, QStringLiteral("确认"));
    EXPECT_EQ(question.text, QStringLiteral("删除该层以及所有该层面域？"));
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.defaultButton, QMessageBox::No);

    mDialogs.pushButton(QMessageBox::Yes);
    page.rowWidget(1)->form().deletePushButton->click();
    EXPECT_EQ(page.form().listWidget->count(), 2);
    EXPECT_EQ(managerIds(), (QList<long>{11, 13}));
    // Removing index 1 from 11, 12, 13 moves 13 up from row 2 to row 1.
    EXPECT_EQ(page.rowWidget(1)->layerInfo().id, 13);
}

TEST_F(LayerPageTest, AddedLayerFollowsTheCurrentRowAndBecomesCurrent)
{
    LayerManagePage page;
    QListWidget* list = page.form().listWidget;
    ASSERT_EQ(list->count(), 0);
    page.form().addLayerButton->click();
    ASSERT_EQ(list->count(), 1);
    const long first = page.rowWidget(0)->layerInfo().id;
    EXPECT_GT(first, 0);
    EXPECT_EQ(page.rowWidget(0)->layerInfo().name, QStringLiteral("图层") + QString::number(first));
    EXPECT_EQ(mLayers->getCurrentLayerId(), first);

    page.form().addLayerButton->click();
    page.form().addLayerButton->click();
    ASSERT_EQ(list->count(), 3);
    // With rows 0 to 2 and row 1 current, the new layer goes in at index 2 and the former row 2
    // moves to 3.
    list->setCurrentRow(1);
    page.form().addLayerButton->click();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentRow(), 2);
    const long added = page.rowWidget(2)->layerInfo().id;
    EXPECT_EQ(mLayers->getCurrentLayerId(), added);
    const QList<long> ids = managerIds();
    ASSERT_EQ(ids.size(), 4);
    EXPECT_EQ(ids.at(2), added);
    EXPECT_EQ(QSet<long>(ids.begin(), ids.end()).size(), 4) << "each layer has its own id";
}

TEST_F(LayerPageTest, AddingWithoutAnOpenNetworkAddsNothing)
{
    // Undoes the open done in SetUp; the page can still be built, and the add ends in one dialog.
    gDB.close();
    LayerManagePage page;
    page.form().addLayerButton->click();
    EXPECT_EQ(page.form().listWidget->count(), 0);
    EXPECT_TRUE(managerIds().isEmpty());
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().title, UiStringTable[35]);
}

TEST_F(LayerPageTest, RefreshUpdatesRowsInPlaceAndEndsAnEdit)
{
    loadLayers({record(11, QStringLiteral("a")), record(12, QStringLiteral("b")), record(13, QStringLiteral("c"))});
    LayerManagePage page;
    QListWidget* list = page.form().listWidget;
    // A row other than the default 0, so that a kept selection can be told from a reset one.
    list->setCurrentRow(2);
    LayerControlListItem* firstRow = page.rowWidget(0);
    Ui_LayerControlListItem& form = firstRow->form();
    press(form.nameLabel);
    form.nameLineEdit->setText(QStringLiteral("half typed"));

    ASSERT_TRUE(mLayers->updateLayerInfo(11, QStringLiteral("renamed"), 3.5, true, false)); // announces a refresh
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(page.rowWidget(0), firstRow) << "rows are kept";
    EXPECT_TRUE(form.nameLineEdit->isHidden());
    EXPECT_FALSE(form.nameLabel->isHidden());
    EXPECT_EQ(form.nameLabel->text(), QStringLiteral("11:renamed"));
    EXPECT_EQ(form.heightLabel->text(), QStringLiteral("3.50"));
    // The unfinished text is dropped: ending the edit must not write "half typed" over the new
    // name.
    EXPECT_EQ(managerLayer(11).name, QStringLiteral("renamed"));

    // A new layer count rebuilds the rows.
    mLayers->addLayerInfo(QStringLiteral("d"), 0, true, false);
    EXPECT_EQ(list->count(), 4);
    // Unlike the in-place refresh, a rebuild moves the current row from 2 back to the first.
    EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(LayerPageTest, MovingARowWritesTheNewOrder)
{
    loadLayers({record(11, QStringLiteral("a")), record(12, QStringLiteral("b")), record(13, QStringLiteral("c"))});
    LayerManagePage page;
    QAbstractItemModel* model = page.form().listWidget->model();
    // Qt counts the destination before the row is taken out, so 3 means after the last row; 2
    // would give 12, 11, 13.
    ASSERT_TRUE(model->moveRow(QModelIndex(), 0, QModelIndex(), 3));
    EXPECT_EQ(managerIds(), (QList<long>{12, 13, 11}));
    // The row widget has to travel with its item, not just the ids in the manager.
    EXPECT_EQ(page.rowWidget(2)->layerInfo().id, 11);
}

} // namespace

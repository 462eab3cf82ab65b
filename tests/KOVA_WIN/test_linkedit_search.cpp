// The object search window: opened by "select all" and by the view's choice of several items,
// filtered by name and type, a row click centring, zooming and flashing the object, a double
// click opening its editor (never during a run), and the departure point list.
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GLane.h"
#include "IVehicle.h"
#include "ItemSelected.h"
#include "KovaWinGlobals.h"
#include "Link.h"
#include "LinkEditFixture.h"
#include "LinkModify.h"
#include "NetDisplayConfig.h"
#include "NetItemType.h"
#include "NetworkSettings.h"

namespace linkedittest {

// A listed kind whose item has no extent (a vehicle standing for any such object).
class PointLikeVehicle : public QGraphicsItem, public IVehicle
{
public:
    // The kind reported here decides which group the object is listed in; the type test below
    // finds it in the third row, after a link and a connector.
    int type() const override { return NetItemType::GVehicleType; }
    // A null rectangle has width and height 0, so a zoom worked out as view size divided by item
    // size would divide by zero. The row click test relies on this to check that the scale stays
    // finite.
    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
    long id() override { return 4242; }
};

// Drives the search window through its child widgets, looked up by object name, and through the
// signals of its table. Every helper goes through gpItemSelected without a null check, so a test
// has to open the window with an action or doItemSelected before it calls one.
class ItemSelectedWindowTest : public LinkEditWindowFixture
{
protected:
    void TearDown() override
    {
        // The run flag belongs to the network settings and not to the window, so it is lowered
        // here as well: a test that ends early with it raised must not have its windows torn down
        // as if a run were on.
        NetworkSettings::ofOpenNetwork().display.simuRunning = false;
        LinkEditWindowFixture::TearDown();
    }
    ItemSelected* window() const { return gpItemSelected; }
    // Gives null when no child has both this name and this type. Callers use the result unchecked,
    // so renaming a widget in the form ends in a null access here instead of a failed expectation.
    template <typename W> W* widget(const char* name) const
    {
        return gpItemSelected->findChild<W*>(QLatin1String(name));
    }
    QTableWidget* table() const { return widget<QTableWidget>("tableWidget"); }
    // Reads column 1 from the top row down, so comparing the result with a list checks the order
    // as well as the content. Column 0 holds the kind and column 2 the name.
    QStringList ids() const
    {
        QStringList texts;
        for (int row = 0; row < table()->rowCount(); ++row)
            texts << table()->item(row, 1)->text();
        return texts;
    }
    void searchName(const QString& text)
    {
        // QLineEdit does not send editingFinished for setText, only for Return or loss of focus,
        // so the signal that starts the search is emitted by hand.
        widget<QLineEdit>("editItemSearch")->setText(text);
        emit widget<QLineEdit>("editItemSearch")->editingFinished();
    }
    // One cell of the row chosen, as a click on it leaves the table, then the click reported.
    void clickRow(int row, bool twice = false)
    {
        const QModelIndex cell = table()->model()->index(row, 1);
        // The signals emitted below select nothing by themselves, so the cell is made current
        // first. With twice set only doubleClicked is sent, without the clicked a real mouse would
        // also cause, so the double click handler has to find the object on its own.
        table()->setCurrentIndex(cell);
        if (twice)
            emit table()->doubleClicked(cell);
        else
            emit table()->clicked(cell);
    }
    // The ids are sorted as numbers before they become text; sorted as text, "10" would come
    // before "9" and the comparison with the table would fail.
    static QStringList sortedIds(const QList<GLink*>& links)
    {
        QList<long> numbers;
        for (GLink* link : links)
            numbers << link->id();
        std::sort(numbers.begin(), numbers.end());
        QStringList texts;
        for (long n : numbers)
            texts << QString::number(n);
        return texts;
    }
};

TEST_F(ItemSelectedWindowTest, SelectAllLinksListsEveryLinkByIdAndTheNameSearchFindsWholeNamesOnly)
{
    mWindow->form().actionSelectAllGLink->trigger();
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("选择图型对象"));
    EXPECT_EQ(ids(), sortedIds(gpScene->mlGLink));
    EXPECT_EQ(table()->item(0, 0)->text(), QStringLiteral("路段"));
    EXPECT_EQ(widget<QLabel>("lblExplain")->text(), QStringLiteral("说明：单击选择，双击选择并显示属性"));
    auto* types = widget<QComboBox>("boxItemType");
    // The box offers "all" plus the kinds present in the list, so a list of nothing but links
    // gives two entries.
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), QStringLiteral("全部"));
    EXPECT_EQ(types->itemText(1), QStringLiteral("路段"));
    EXPECT_EQ(table()->columnWidth(0), 80);

    // With two or more links the index size() / 2 is at least 1, so this is never the first link,
    // which gets the longer name below.
    GLink* target = gpScene->mlGLink.at(gpScene->mlGLink.size() / 2);
    target->mpLink->linkName = QStringLiteral("解放路");
    gpScene->mlGLink.first()->mpLink->linkName = QStringLiteral("解放路东");
    mWindow->form().actionSelectAllGLink->trigger(); // names are read when the list is made
    searchName(QStringLiteral("解放路"));
    EXPECT_EQ(ids(), QStringList{QString::number(target->id())});
    // The text is the beginning of both names and the whole of neither, so an empty table rules
    // out matching by prefix or by part.
    searchName(QStringLiteral("解放"));
    EXPECT_TRUE(ids().isEmpty());
    // An empty search text lifts the name filter and brings the full list back.
    searchName(QString());
    EXPECT_EQ(ids().size(), gpScene->mlGLink.size());
}

TEST_F(ItemSelectedWindowTest, TypesFilterTheWholeListAndEqualNamesFindTheFirstInOrder)
{
    GLink* link = gpScene->mlGLink.last();
    GConnector* connector = gpScene->mlGConnector.first();
    link->mpLink->linkName = QStringLiteral("同名");
    connector->setName(QStringLiteral("同名"));
    auto vehicle = std::make_unique<PointLikeVehicle>();
    // The connector is put before the link on purpose: the rows come out as link, connector,
    // vehicle, so the window orders by kind and not by the order it was given.
    QList<QGraphicsItem*> items = {connector, link, vehicle.get(), link->mlGLane.first()};
    mWindow->doItemSelected(items);
    ASSERT_EQ(table()->rowCount(), 3) << "lanes are never listed";
    EXPECT_EQ(table()->item(0, 0)->text(), QStringLiteral("路段"));
    EXPECT_EQ(table()->item(1, 0)->text(), QStringLiteral("连接段"));
    EXPECT_EQ(table()->item(2, 2)->text(), QStringLiteral("4242")); // a vehicle's name is its id
    auto* names = qobject_cast<QStringListModel*>(window()->completer()->model());
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->stringList().count(QStringLiteral("同名")), 2);

    searchName(QStringLiteral("同名"));
    // Two objects carry the name, but the search shows one row: the link, because it stands before
    // the connector in the list.
    EXPECT_EQ(ids(), QStringList{QString::number(link->id())});
    auto* types = widget<QComboBox>("boxItemType");
    types->setCurrentText(QStringLiteral("连接段"));
    EXPECT_EQ(ids(), QStringList{QString::number(connector->id())});
    // The name is still in the search field here. Three rows show that choosing a type filters the
    // whole list; applied to the search result it would leave one row.
    types->setCurrentText(QStringLiteral("全部"));
    EXPECT_EQ(ids().size(), 3);

    // A choice made up of unlisted kinds still refills the window, leaving no rows and a single
    // entry in the type box.
    QList<QGraphicsItem*> unlisted = {link->mlGLane.first()};
    mWindow->doItemSelected(unlisted);
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_EQ(types->count(), 1);
    window()->close();
}

TEST_F(ItemSelectedWindowTest, ARowClickCentresZoomsAndFlashesTheObjectAndAnEmptyOneKeepsTheScale)
{
    mWindow->form().actionSelectAllGLink->trigger();
    ASSERT_NE(window(), nullptr);
    clickRow(0);
    GLink* link = gpScene->findGLinkByLinkID(table()->item(0, 1)->text().toLong());
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isSelected());
    EXPECT_EQ(view()->mpCurrentItem, link);
    EXPECT_EQ(window()->flashedItem(), link);
    EXPECT_TRUE(window()->isFlashing());
    const QRectF bounds = link->boundingRect();
    // The smaller ratio makes the whole item fit, and the click zooms to 0.3 of that. A view of
    // 800 x 600 and a link of 100 x 10 give min(8, 60) = 8 and a scale of 2.4.
    const double fit = std::min(view()->rect().width() / bounds.width(), view()->rect().height() / bounds.height());
    EXPECT_NEAR(view()->scaleValue(), 0.3 * fit, 1e-9);
    // The timer's steps are called directly instead of waiting for it. One step turns the
    // selection off, and the stop step has to leave the object selected whichever phase the flash
    // was in.
    window()->doVisbleTimerTimer();
    EXPECT_FALSE(link->isSelected());
    window()->doVisbleTimerTimerStop();
    EXPECT_TRUE(link->isSelected());
    EXPECT_FALSE(window()->isFlashing());

    // Three cells of a row selected: only the selection is cleared.
    table()->selectRow(1);
    // The signal is emitted without clickRow, whose setCurrentIndex would reduce the selected row
    // to one cell again.
    emit table()->clicked(table()->model()->index(1, 0));
    EXPECT_TRUE(gpScene->selectedItems().isEmpty());

    // No extent: the view keeps its scale instead of an infinite zoom.
    auto vehicle = std::make_unique<PointLikeVehicle>();
    // The scene owns the item from here on; removeItem below hands it back before the unique_ptr
    // deletes it.
    gpScene->addItem(vehicle.get());
    const double zoom = view()->scaleValue();
    const QTransform transform = view()->transform();
    QList<QGraphicsItem*> items = {vehicle.get()};
    mWindow->doItemSelected(items);
    clickRow(0);
    EXPECT_DOUBLE_EQ(view()->scaleValue(), zoom);
    EXPECT_EQ(view()->transform(), transform);
    EXPECT_TRUE(std::isfinite(view()->transform().m11()));
    EXPECT_EQ(view()->mpCurrentItem, vehicle.get());
    gpScene->removeItem(vehicle.get());
    window()->close();
}

TEST_F(ItemSelectedWindowTest, ADoubleClickOpensTheEditorButOnlyFindsTheObjectDuringARun)
{
    mWindow->form().actionSelectAllGLink->trigger();
    ASSERT_NE(window(), nullptr);
    const long id = table()->item(0, 1)->text().toLong();
    GLink* link = gpScene->findGLinkByLinkID(id);

    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    clickRow(0, true);
    // Both outcomes count as not opened: the editor was never created, or it exists but is hidden.
    EXPECT_TRUE(mWindow->linkModifyWindow() == nullptr || !mWindow->linkModifyWindow()->isVisible());
    EXPECT_TRUE(link->isSelected());
    EXPECT_EQ(view()->mpCurrentItem, link);

    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
    clickRow(0, true);
    ASSERT_NE(mWindow->linkModifyWindow(), nullptr);
    EXPECT_TRUE(mWindow->linkModifyWindow()->isVisible());
    // The id shown in the editor proves that it was filled from the clicked row and not merely
    // opened.
    EXPECT_EQ(mWindow->linkModifyWindow()->findChild<QLineEdit*>(QStringLiteral("lineEditLinkID"))->text(),
              QString::number(id));
    mWindow->linkModifyWindow()->close();
}

TEST_F(ItemSelectedWindowTest, DeparturePointsAreListedForEditingAndReopeningStopsTheFlash)
{
    mWindow->form().actionSelectAllGLink->trigger();
    clickRow(0);
    ASSERT_TRUE(window()->isFlashing());
    // The slot is looked up by name at run time, so renaming it shows up here as a failed
    // assertion and not as a build error.
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "doListDeparturePoint"));
    // The flash was started on a link of the previous list; left running, it would go on switching
    // the selection of an object that the new list does not hold.
    EXPECT_FALSE(window()->isFlashing());
    EXPECT_EQ(widget<QLabel>("lblExplain")->text(), QStringLiteral("说明：单击选择，双击选择并编辑"));
    EXPECT_EQ(table()->rowCount(), gpScene->mlGDeparturePoint.size());
    for (int row = 0; row < table()->rowCount(); ++row)
        EXPECT_EQ(table()->item(row, 0)->text(), QStringLiteral("发车点"));
    // Decision points come listed but not selected.
    mWindow->form().actionSelectAllGDeciPoint->trigger();
    EXPECT_EQ(table()->rowCount(), gpScene->mlGDecisionPoint.size());
    EXPECT_TRUE(gpScene->selectedItems().isEmpty());
    window()->close();
}

} // namespace linkedittest

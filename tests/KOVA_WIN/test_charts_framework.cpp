// The pieces the result chart windows share: the detector selection table (one row per name,
// sorted; groups by name stem), the data items built from it (with the clash question and the
// rename prompt), the value axis maximum, and a saved chart: the picture, its CSV table (quoted
// as RFC 4180 asks, read back), the suffix a bare name gets and the failures reported.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "BusLineChartEditor.h"
#include "ChartDataSet.h"
#include "ChartEditHelper.h"
#include "CustomInputDialog.h"
#include "FileHelper.h"
#include "KOVA_SIMU_Words.h"
#include "KovaCsv.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"
#include "ResultChartFiles.h"
#include "SelDetectorForChartModel.h"
#include "VehicleDrivinfoChartView.h"

namespace test_charts_framework {

// Goes through fromKey, so a test row gets its name and id from the key text just as the code
// below expects them. Order and duplicates pass through untouched; setRows is what sorts the rows
// and drops repeated names.
QList<DetectorForChartRow> rowsOfKeys(const QStringList& keys)
{
    QList<DetectorForChartRow> rows;
    for (const QString& key : keys)
        rows.append(DetectorForChartRow::fromKey(key));
    return rows;
}

// Reads the names in the model's own row order, so a comparison with a literal list checks the
// sorting as well as the contents.
QStringList namesOf(const SelDetectorForChartModel& model)
{
    QStringList names;
    for (const DetectorForChartRow& row : model.rows())
        names.append(row.name);
    return names;
}

// RFC 4180 fields of one CSV text, lines split where no quote is open.
QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // The state of the parser: while it is true, commas and line feeds belong to the field. It
    // outlives a line feed, which is how a quoted line break stays inside one record.
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote has to be tested before the single one, or the first of the pair
            // would end the field. For "a""b" the parser opens at the first quote, takes a, stores
            // one quote for the pair, takes b and closes, giving a"b.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                // Steps over the second quote of the pair; without this it would be read again as
                // the closing quote.
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            // A record ends at a line feed alone. A carriage return outside quotes would stay in
            // the last field and show up as a mismatch in the comparison.
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // A last line without a line feed still becomes a record. After a text that ends in a line
    // feed both field and row are empty, so no blank record is added and the row counts in the
    // tests stay exact.
    if (!field.isEmpty() || !row.isEmpty()) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

// Feeds four unsorted keys with one repeated name, then checks both columns: the name in column 0
// cannot be edited, the mark in column 1 can be set through the check state role.
TEST(ChartsSelectionModel, RowsKeepTheFirstOfEachNameSortedByName)
{
    SelDetectorForChartModel model;
    // "B" and "B(ID2)" both have the name B, and "C(x)(ID7)" has the name C, so four keys leave
    // three rows. The surviving B row must carry the key that came first, which is checked through
    // its key since the names are equal.
    model.setRows(rowsOfKeys({"B", "A", "B(ID2)", "C(x)(ID7)"}));
    EXPECT_EQ(namesOf(model), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(model.rows().at(1).key, QStringLiteral("B")) << "the first of equal names stays";
    EXPECT_EQ(model.rows().at(2).key, QStringLiteral("C(x)(ID7)"));
    EXPECT_EQ(DetectorForChartRow::fromKey(QStringLiteral("A(ID12)")).id, QStringLiteral("12"));
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("名称"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("选择"));
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    // Row 2 is marked before row 0, yet the marked names come back as A, C: they follow the table,
    // not the order of marking.
    EXPECT_TRUE(model.setData(model.index(2, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(0, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("x"), Qt::EditRole));
    EXPECT_EQ(model.data(model.index(2, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model.checkedNames(), (QStringList{"A", "C"}));
    model.uncheckAll();
    EXPECT_TRUE(model.checkedNames().isEmpty());
}

TEST(ChartsSelectionModel, NamesAreGroupedByTheirStems)
{
    struct Case
    {
        QStringList names;
        // First the stem, then the names of the group joined by commas, in the order in which the
        // groups are expected.
        QList<QPair<QString, QString>> groups;
    };
    // L10 and L11 lose just their last digit and meet in L1, while L2 gives L. Names sort as text,
    // so L10 stands before L2 and the group L1 comes before L. The names 12 and 17 keep groups of
    // their own under their full names, and 0 ends up under an empty stem.
    const Case cases[] = {
        {{"A1", "A2", "B"}, {{"A", "A1,A2"}, {"B", "B"}}},
        {{"L10", "L11", "L2"}, {{"L1", "L10,L11"}, {"L", "L2"}}},
        {{"12", "17"}, {{"12", "12"}, {"17", "17"}}},
        {{"0"}, {{"", "0"}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(QLatin1Char(' ')).toStdString());
        SelDetectorForChartModel model;
        model.setRows(rowsOfKeys(c.names));
        EXPECT_EQ(model.groupByStem(), c.groups);
    }
}

// Wires a ChartEditHelper to a selection model, its view and a two-column item table, with
// scripted dialogs in place of real ones. The tests mark rows, call the helper and compare the
// item table, the marks left and the questions asked.
class ChartsEditHelperTest : public kovatest::Test
{
protected:
    ChartsEditHelperTest()
    {
        KovaDialogService::setInstance(&mDialogs);
        // The names sort to L1, L2, M, so the tests can address them as rows 0, 1 and 2 in
        // check().
        mModel.setRows(rowsOfKeys({"L1(ID1)", "L2(ID2)", "M(ID3)"}));
        mView.setModel(&mModel);
    }
    // Sets the mark through the model's check state role in column 1, so no view has to be shown
    // or clicked.
    void check(int row) { mModel.setData(mModel.index(row, 1), Qt::Checked, Qt::CheckStateRole); }
    // Gives one text per row, such as "L1|L1,L2": the item's name, then its detectors. Both cells
    // of a row must hold an item, because item() returns null for an empty cell.
    QStringList table() const
    {
        QStringList rows;
        for (int r = 0; r < mItems.rowCount(); ++r)
            rows.append(mItems.item(r, 0)->text() + QLatin1Char('|') + mItems.item(r, 1)->text());
        return rows;
    }
    // Answers the next rename prompt with the text (or cancels it).
    static void answerRename(const QString& text, bool accept)
    {
        // The zero timer fires once an event loop runs, which is when the prompt is open, so the
        // answer has to be queued before the call that opens the prompt. The lambda holds copies
        // because answerRename has returned by then.
        QTimer::singleShot(0, [text, accept] {
            CustomInputDialog* input = CustomInputDialog::instance();
            input->lineEdit()->setText(text);
            accept ? input->accept() : input->reject();
        });
    }

    KovaScriptedDialogs mDialogs;
    QWidget mEditor;
    SelDetectorForChartModel mModel;
    QTableView mView;
    QTableWidget mItems{0, 2};
    // Declared last, since it takes the addresses of the model, view, table and editor above; it
    // is built after them and destroyed before them.
    ChartEditHelper mHelper{&mModel, &mView, &mItems, &mEditor};
};

TEST_F(ChartsEditHelperTest, CheckedDetectorsBecomeOneItemAndAClashIsRenamedOrLeft)
{
    mHelper.addCheckedItem();
    EXPECT_TRUE(table().isEmpty()) << "nothing checked, nothing added";

    // Two marked detectors make a single item named after the first of them, and a successful add
    // clears the marks, so the next step starts from a clean selection.
    check(0);
    check(1);
    mHelper.addCheckedItem();
    EXPECT_EQ(table(), QStringList{"L1|L1,L2"});
    EXPECT_TRUE(mModel.checkedNames().isEmpty());

    // The name is taken: No leaves table and marks.
    check(0);
    // The scripted answer must be queued before the call that asks. The count of one question
    // below also shows that the first add, which met no clash, asked nothing.
    mDialogs.pushButton(QMessageBox::No);
    mHelper.addCheckedItem();
    EXPECT_EQ(table(), QStringList{"L1|L1,L2"});
    EXPECT_EQ(mModel.checkedNames(), QStringList{"L1"});
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().title, QStringLiteral("提示信息"));
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("名为\"L1\"的数据项已存在, 是否重命名"));

    // Yes, renamed to a taken name again (asked again), then to a free one.
    mHelper.mergeItems({{"Q", "M"}});
    // Two answers, one for the clash on L1 and one for the clash on Q. With the earlier No this
    // makes the three questions counted below.
    mDialogs.pushButton(QMessageBox::Yes);
    mDialogs.pushButton(QMessageBox::Yes);
    // The second answer is queued from inside the first, after its accept. Two zero timers started
    // together could both fire while the first prompt is open, leaving the second prompt without
    // an answer.
    QTimer::singleShot(0, [] {
        CustomInputDialog* input = CustomInputDialog::instance();
        input->lineEdit()->setText(QStringLiteral("Q"));
        input->accept();
        answerRename(QStringLiteral("North"), true); // the second prompt
    });
    mHelper.addCheckedItem();
    EXPECT_EQ(table(), (QStringList{"L1|L1,L2", "Q|M", "North|L1"}));
    EXPECT_EQ(mDialogs.asked().size(), 3);

    // A cancelled rename adds nothing and keeps the mark.
    check(2);
    // Takes the name M in advance, so adding detector M has to ask. The table now has four rows
    // (L1, Q, North, M), and the cancelled rename must not add a fifth.
    mHelper.mergeItems({{"M", "x"}});
    mDialogs.pushButton(QMessageBox::Yes);
    answerRename(QString(), false);
    mHelper.addCheckedItem();
    EXPECT_EQ(table().size(), 4);
    EXPECT_EQ(mModel.checkedNames(), QStringList{"M"});
}

// Imports the same selection twice, the second time with a further detector of the same stem, to
// show that an item with a known name is overwritten in its place.
TEST_F(ChartsEditHelperTest, AutomaticImportMergesGroupsIntoTheTable)
{
    mHelper.importItems();
    EXPECT_EQ(table(), (QStringList{"L|L1,L2", "M|M"}));
    mModel.setRows(rowsOfKeys({"L1(ID1)", "L2(ID2)", "L3(ID4)", "M(ID3)"}));
    mHelper.importItems();
    EXPECT_EQ(table(), (QStringList{"L|L1,L2,L3", "M|M"})) << "rows replaced, not added";
}

TEST(ChartsDataSet, TheValueAxisEndsAtARoundMaximum)
{
    struct Case
    {
        QList<double> values;
        double maximum;
        int ticks;
    };
    // The largest value counts: 2 and 7 give 8. No values, or none above zero, give 0 with 4
    // ticks. A value just over a round one moves up, as 1.0001 does to 1.2, while 25 stays 25.
    // From 10000 on the listed values are kept as they are: 12345 stays, though 1234.5 rises to
    // 1600.
    const Case cases[] = {
        {{}, 0, 4},          {{0.25}, 0.25, 4},  {{-3, 0}, 0, 4},     {{0.3}, 0.3, 4},    {{0.31}, 0.4, 4},
        {{1}, 1, 5},         {{1.0001}, 1.2, 6}, {{7}, 8, 4},         {{2, 7}, 8, 4},     {{25}, 25, 5},
        {{40}, 40, 4},       {{400}, 400, 4},    {{4000}, 4000, 5},   {{9999}, 10000, 5}, {{10000}, 10000, 5},
        {{12345}, 12345, 4}, {{2.5}, 3, 6},      {{1234.5}, 1600, 4},
    };
    for (const Case& c : cases) {
        // All values of a case go into one series as separate points with just the value set, so
        // the maximum is searched across points.
        ChartSeries series;
        for (double value : c.values) {
            ChartPoint point;
            point.value = value;
            series.points.append(point);
        }
        ChartDataSet set;
        set.setSeries({series});
        // No case expects -1, so a call that left its outputs unset would fail here instead of
        // passing by accident.
        double maximum = -1;
        int ticks = -1;
        set.niceAxisMaximum(maximum, ticks);
        // The empty case needs its own label, because last() must not be called on an empty list.
        SCOPED_TRACE(c.values.isEmpty() ? -1.0 : c.values.last());
        EXPECT_DOUBLE_EQ(maximum, c.maximum);
        EXPECT_EQ(ticks, c.ticks);
    }
}

// Holds a small data set of two series and a plain picture, with scripted dialogs standing in for
// the save dialog and the warnings. Its values and names are chosen so that a slip in quoting,
// rounding or number format changes the saved table.
class ChartsSaveTest : public kovatest::Test
{
protected:
    ChartsSaveTest()
    {
        KovaDialogService::setInstance(&mDialogs);
        // The comma in this series name and the comma and quotes in the point name force quoting
        // in the first column and in the header row alike.
        ChartSeries first{QStringLiteral("net,a"), {}};
        first.points = {{QStringLiteral("North, \"in\""), 36.456, {}}, {QStringLiteral("South"), 40, {}}};
        ChartSeries second{QStringLiteral("net"), {}};
        second.points = {{QStringLiteral("North, \"in\""), 1234567, {}}, {QStringLiteral("South"), 0, {}}};
        mSet.setSeries({first, second});
        mSet.title = QStringLiteral("平均行车速度");
        mSet.unit = QStringLiteral("km/h");
        // A new QImage has undefined pixels, hence the fill. The size of 40 by 30 is what the
        // saved file is compared with after loading.
        mPicture = QImage(40, 30, QImage::Format_RGB32);
        mPicture.fill(Qt::red);
    }
    // An unreadable file gives an empty text, which parseCsv turns into no rows, so the row count
    // assertion stops the test before a row is accessed.
    static QString readUtf8(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    KovaScriptedDialogs mDialogs;
    ChartDataSet mSet;
    QImage mPicture;
};

// The collector chart at the size it opens with shows its value axis's title whole along the plot
// ("平均行车速度(km/h)", not cut with "…"), and still in a window a little lower (the title gets
// smaller down to 8 points; below that a window too low cuts it).
TEST_F(ChartsSaveTest, TheValueAxisTitleShowsWholeAlongThePlot)
{
    VehicleDrivinfoChartView view;
    view.showDataSet(mSet);
    // Height 0 means the size the view opens with; 600 is set by hand in the second round.
    for (int height : {0, 600}) {
        SCOPED_TRACE(height);
        if (height > 0)
            view.resize(view.width(), height);
        // Showing and resizing take effect through posted events, and handling one may post
        // another, so several rounds run before the layout is measured.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QList<QtCharts::QAbstractAxis*> axes = view.chart()->axes(Qt::Vertical);
        ASSERT_FALSE(axes.isEmpty());
        const QString title = axes.first()->titleText();
        EXPECT_EQ(title, QStringLiteral("平均行车速度(km/h)"));
        // The title runs along the vertical axis, so its text width is held against the plot's
        // height. The font is read from the axis at this point because the view may have made it
        // smaller for this height.
        EXPECT_LE(QFontMetrics(axes.first()->titleFont()).horizontalAdvance(title), view.chart()->plotArea().height())
            << "plot " << view.chart()->plotArea().height() << " high";
    }
}

TEST_F(ChartsSaveTest, PictureAndTableAreWrittenAndTheTableReadsBack)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/run.png");
    mDialogs.pushPath(path, QStringLiteral("PNG(*.png)"));
    EXPECT_EQ(resultchartfiles::saveChartPicture(nullptr, mPicture, QStringLiteral("保存图片"),
                                                 QStringLiteral("net,a_平均行车速度"), &mSet),
              path);
    // The save dialog is itself a recorded request, so a count of one means that no warning
    // followed it.
    ASSERT_EQ(mDialogs.asked().size(), 1) << "no failure reported";
    const KovaDialogRequest asked = mDialogs.asked().first();
    EXPECT_EQ(asked.title, QStringLiteral("保存图片"));
    // The suggested file name is put behind the chart folder unchanged, comma included.
    EXPECT_EQ(asked.dir, FileHelper::chartDir() + QStringLiteral("/net,a_平均行车速度"));
    EXPECT_EQ(asked.filter, QStringLiteral("JPEG(*.jpg);;PNG(*.png)"));
    EXPECT_EQ(QImage(path).size(), mPicture.size());

    // The table lies beside the picture under the same base name. Its header holds the title with
    // the unit and then the point names; each series is one row, so two series make three rows.
    const QList<QStringList> rows = parseCsv(readUtf8(kovatest::tempRoot() + QStringLiteral("/run.csv")));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0), (QStringList{"平均行车速度(km/h)", "North, \"in\"", "South"}));
    // Values are written with two decimals: 36.456 becomes 36.46, and 1234567 keeps all its
    // digits.
    EXPECT_EQ(rows.at(1), (QStringList{"net,a", "36.46", "40.00"}));
    EXPECT_EQ(rows.at(2), (QStringList{"net", "1234567.00", "0.00"}));

    // Switches the number format and saves over the same two files. Without fixed decimals 40 is
    // written as "40", and 1234567 is shortened to six significant digits, 1.23457e+06.
    mSet.integerValues = true;
    mDialogs.pushPath(path, QStringLiteral("PNG(*.png)"));
    resultchartfiles::saveChartPicture(nullptr, mPicture, QString(), QString(), &mSet);
    const QList<QStringList> counts = parseCsv(readUtf8(kovatest::tempRoot() + QStringLiteral("/run.csv")));
    ASSERT_EQ(counts.size(), 3);
    EXPECT_EQ(counts.at(2), (QStringList{"net", "1.23457e+06", "0"}));
    EXPECT_EQ(counts.at(1).at(2), QStringLiteral("40"));
}

TEST_F(ChartsSaveTest, ANameWithoutAPictureSuffixTakesTheChosenFilters)
{
    struct Case
    {
        const char* chosen;
        const char* filter;
        const char* picture;
        const char* table;
    };
    // A name that already ends in a picture suffix keeps it whatever the filter says, as with
    // chart.JPG under the PNG filter. Other endings count as part of the name: chart.v2 becomes
    // chart.v2.png with the table chart.v2.csv, and chart.bmp with no filter gets .jpg.
    const Case cases[] = {
        {"chart", "JPEG(*.jpg)", "chart.jpg", "chart.csv"},
        {"chart", "PNG(*.png)", "chart.png", "chart.csv"},
        {"chart.v2", "PNG(*.png)", "chart.v2.png", "chart.v2.csv"},
        {"chart.JPG", "PNG(*.png)", "chart.JPG", "chart.csv"},
        {"chart.bmp", "", "chart.bmp.jpg", "chart.bmp.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString folder = kovatest::tempRoot() + QStringLiteral("/suffix");
        // Several cases write chart.csv, so a file left from the case before would satisfy the
        // exists check and spoil the count of files below.
        kovatest::removeFolder(folder);
        QDir().mkpath(folder);
        mDialogs.pushPath(folder + QLatin1Char('/') + QLatin1String(c.chosen), QLatin1String(c.filter));
        const QString saved = resultchartfiles::saveChartPicture(nullptr, mPicture, QString(), QString(), &mSet);
        EXPECT_EQ(saved, folder + QLatin1Char('/') + QLatin1String(c.picture));
        EXPECT_FALSE(QImage(saved).isNull());
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + QLatin1String(c.table)));
        // Exactly the picture and its table: no extra file under the bare name that was typed.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
    }
}

TEST_F(ChartsSaveTest, FailedWritesAreReportedAndACancelWritesNothing)
{
    // An empty path stands for a cancelled save dialog. The result is empty, and the single
    // request is the dialog itself.
    mDialogs.pushPath(QString());
    EXPECT_TRUE(resultchartfiles::saveChartPicture(nullptr, mPicture, QString(), QString(), &mSet).isEmpty());
    EXPECT_EQ(mDialogs.asked().size(), 1);

    // A folder that does not exist: neither file can be written, and the user is told both.
    const QString missing = kovatest::tempRoot() + QStringLiteral("/no/such/folder/chart.png");
    mDialogs.pushPath(missing);
    resultchartfiles::saveChartPicture(nullptr, mPicture, QString(), QString(), &mSet);
    // One request from the cancel, one save dialog and one warning make three: both failures share
    // a single message, which is why both texts are looked for in the last request.
    ASSERT_EQ(mDialogs.asked().size(), 3);
    const KovaDialogRequest report = mDialogs.asked().last();
    EXPECT_EQ(report.kind, KovaDialogRequest::Warning);
    EXPECT_EQ(report.title, QStringLiteral("错误信息"));
    EXPECT_TRUE(report.text.contains(QStringLiteral("图片未能写入"))) << report.text.toStdString();
    EXPECT_TRUE(report.text.contains(QStringLiteral("表格文件未能写入"))) << report.text.toStdString();

    // Only the table fails: a folder stands where the CSV would go.
    const QString folder = kovatest::tempRoot() + QStringLiteral("/blocked");
    // A file cannot be opened for writing where a folder has its name, so the table fails while
    // the picture beside it succeeds.
    QDir().mkpath(folder + QStringLiteral("/chart.csv"));
    mDialogs.pushPath(folder + QStringLiteral("/chart.png"));
    resultchartfiles::saveChartPicture(nullptr, mPicture, QString(), QString(), &mSet);
    // Three requests from before plus a save dialog and a warning. The warning names the table
    // alone, and the picture stays on disk although its table is missing.
    ASSERT_EQ(mDialogs.asked().size(), 5);
    EXPECT_FALSE(mDialogs.asked().last().text.contains(QStringLiteral("图片未能写入")));
    EXPECT_TRUE(mDialogs.asked().last().text.contains(QStringLiteral("表格文件未能写入")));
    EXPECT_FALSE(QImage(folder + QStringLiteral("/chart.png")).isNull());
}

TEST(ChartsFiles, ResultFileNamesAndRuns)
{
    // The first path takes its name from the folder above the run and drops just the last suffix,
    // so net.v2.kova gives net.v2. The second path gives its own last part.
    EXPECT_EQ(resultchartfiles::seriesNameOf(QStringLiteral("/a/SimuResult/net.v2.kova/20260101120000")),
              QStringLiteral("net.v2"));
    EXPECT_EQ(resultchartfiles::seriesNameOf(QStringLiteral("/a/b/run")), QStringLiteral("run"));
    // The third file belongs to a detector whose name itself contains an opening parenthesis, so
    // it can be found under A and also under A(B. The last file has another prefix and must not
    // appear at all.
    const QStringList files{"W_A(ID1).csv", "W_A1(ID2).csv", "W_A(B(ID3).csv", "X_A(ID4).csv"};
    const resultchartfiles::DetectorFileIndex index(files, QStringLiteral("W_"));
    EXPECT_EQ(index.filesOf(QStringLiteral("A")), (QStringList{"W_A(ID1).csv", "W_A(B(ID3).csv"}));
    EXPECT_EQ(index.filesOf(QStringLiteral("A(B")), QStringList{"W_A(B(ID3).csv"});
    // A1 has a file list of its own and is missing from that of A, so a name has to match up to a
    // parenthesis and not merely as a beginning.
    EXPECT_EQ(index.filesOf(QStringLiteral("A1")), QStringList{"W_A1(ID2).csv"});
    EXPECT_TRUE(index.filesOf(QStringLiteral("B")).isEmpty());
    // Prefix and .csv are cut off, the id part remains, and the keys keep the order of the files.
    EXPECT_EQ(resultchartfiles::keysOf(files, QStringLiteral("W_")), (QStringList{"A(ID1)", "A1(ID2)", "A(B(ID3)"}));
    EXPECT_EQ(resultchartfiles::csvField(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    EXPECT_EQ(resultchartfiles::csvField(QStringLiteral("ab")), QStringLiteral("ab"));
}

// A bus line's name with a comma, a quote or a line break is one quoted field of the kernel's bus
// files: the chart reads the same numbers as for a plain name (before, the fields after the name
// moved and a line break split the record).
TEST(ChartsFiles, QuotedNamesKeepTheFieldsAfterThemInPlace)
{
    QTemporaryDir dir;
    // One plain name for comparison, then a comma, quotes, a line feed, and a mix of non-ASCII
    // text with all of these and a carriage return.
    const char* names[] = {"Line 1", "Line, 2", "Line \"3\"", "Line\n4", "线路,\r\n\"5\""};
    int k = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QStringLiteral("bus%1.csv").arg(++k));
        QString text = gSimuWords.mBusAggrHeader;
        // Two rows that differ in the boarded field alone, 5 and 7, so a correct read adds up to
        // 12. A row has 15 fields, which the last part of the test counts again.
        for (const int boarded : {5, 7})
            text += KovaCsv::row({QStringLiteral("1"), QString::fromUtf8(name), QStringLiteral("9"),
                                  QString::number(boarded), QStringLiteral("100.00"), QStringLiteral("20.00"),
                                  QStringLiteral("1"), QStringLiteral("3.00"), QStringLiteral("1.00"),
                                  QStringLiteral("2.00"), QStringLiteral("0.50"), QStringLiteral("0.25"),
                                  QStringLiteral("4.00"), QStringLiteral("1.50"), QStringLiteral("2.50")}) +
                    QLatin1Char('\n');
        ASSERT_TRUE(KovaCsv::writeFile(path, text));
        double sum = 0;
        long long count = 0;
        BusLineChartEditor::readBusFile(path, 0, sum, count);
        EXPECT_EQ(count, 12) << "boarded passengers of both buses";
        // The outputs are passed by reference and were changed by the first read; resetting them
        // keeps those numbers out of the second check. The two rows then contribute 20.00 each, 40
        // together.
        sum = 0;
        count = 0;
        BusLineChartEditor::readBusFile(path, 1, sum, count);
        EXPECT_DOUBLE_EQ(sum, 40.0) << "travel time, two fields after the name";

        int records = 0;
        QString header;
        // The header goes into its own string and the callback gets the data records, so two calls
        // are expected even when a name contains a line break.
        resultchartfiles::readResultLines(path, &header, [&](const QByteArray& line) {
            const resultchartfiles::CsvLine fields(line);
            EXPECT_EQ(fields.count(), 15);
            EXPECT_EQ(QString::fromUtf8(fields.field(1)), QString::fromUtf8(name));
            ++records;
        });
        EXPECT_EQ(records, 2);
    }
}

} // namespace test_charts_framework

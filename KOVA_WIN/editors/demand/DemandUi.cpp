/*
 * Helpers that turn settings, cells and typed text into plain values, with a fallback where there
 * is nothing usable. They chain: a missing cell reads as an empty string, which the number helpers
 * then turn into 0, so a caller can parse a cell without testing for it first.
 */
#include "DemandUi.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QJsonValue>
#include <QTableWidget>

#include "EditorBoxes.h"
#include "FileHelper.h"
#include "KovaWinGlobals.h"

namespace DemandUi {

int scaled(double designPixels)
{
    // A scaling of 0 or less counts as 1, which keeps the division defined. With a scaling of 1.5,
    // a design width of 570 gives 380.
    const double factor = gScreenScaling > 0 ? gScreenScaling : 1.0;
    return int(designPixels / factor);
}

bool wideLanguage()
{
    const QJsonValue value = gJsonConfig[QStringLiteral("__language")];
    return !value.isNull() && !value.isUndefined() && value.toVariant().toString() != QStringLiteral("zh_CN");
}

QString number6(double value)
{
    return QString::number(value, 'g', 6);
}

long toWhole(const QString& text)
{
    bool ok = false;
    // The whole trimmed text must parse: " 12 " gives 12, but "3600.5" gives 0, not 3600.
    const long value = text.trimmed().toLong(&ok);
    return ok ? value : 0;
}

double toReal(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

QString cellText(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table ? table->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

QString modelText(const QAbstractItemModel* model, int row, int column)
{
    if (!model || row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount())
        return QString();
    return model->data(model->index(row, column)).toString();
}

void appendReadOnlyRow(QTableWidget* table, const QStringList& cells)
{
    const int row = table->rowCount();
    table->insertRow(row);
    // Cells beyond the table's column count are dropped.
    for (int c = 0; c < cells.size() && c < table->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(cells.at(c));
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        table->setItem(row, c, item);
    }
}

QString runHoldsSettingsText()
{
    return QCoreApplication::translate("DemandUi", "仿真运行中，参数不可修改，请在仿真结束后再保存");
}

void tellRunHoldsSettings(QWidget*)
{
    EditorBoxes::showWarning(EditorBoxes::noticeTitle(), runHoldsSettingsText());
}

} // namespace DemandUi

// The cell editors the display editor's table delegates share: a spin box from 0 to 99999 (two
// decimals) for widths and values, a label for colours, loaded from the cell's displayed text and
// written back with the edit role. GUI thread.
#pragma once

class QAbstractItemModel;
class QModelIndex;
class QWidget;

namespace DisplayTableEditors {

QWidget* spinBox(QWidget* parent);
QWidget* colourLabel(QWidget* parent);
void load(QWidget* editor, const QModelIndex& index);
void store(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index);

} // namespace DisplayTableEditors

// The "系统日志" panel of the main window: a read-only console of text lines, each tagged with a
// source, a chooser that shows all lines or those of one source, and a button that empties the
// console. It keeps up to 200 recent lines per source (a full list starts again), so choosing a
// source shows its history. Lines arrive through the slot appendLogInfo (also callable by name).
// The widget lives inside its own dock, which owns it: the main window docks that dock (and then
// owns it); whoever keeps an undocked one deletes the dock. GUI thread only.
#pragma once
#include <QHash>
#include <QStringList>
#include <QWidget>

#include "KovaWinGlobal.h"

class QComboBox;
class QDockWidget;
class QGridLayout;
class QLabel;
class QPushButton;
class QTextEdit;

class Ui_LogDockWidgetUI
{
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QComboBox* boxLogType = nullptr;
    QPushButton* btnLogClear = nullptr;
    QTextEdit* editLogConsole = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

class KOVA_WIN_EXPORT LogDockWidget : public QWidget
{
    Q_OBJECT

public:
    // The most lines one source keeps.
    static constexpr int kMaxLinesPerSource = 200;

    LogDockWidget();

    QDockWidget* dockWidget() const { return mpDock; }
    // Source text -> its stored lines, oldest first.
    const QHash<QString, QStringList>& history() const { return mhLog; }
    Ui_LogDockWidgetUI& form() { return mForm; }

public slots:
    void appendLogInfo(QString typeStr, QString logInfo);
    void on_boxLogType_editTextChanged(QString typeStr);
    void on_btnLogClear_clicked(bool checked = false);

private:
    // The chooser's first text: the source that stands for every line.
    QString allSources() const;

    Ui_LogDockWidgetUI mForm;
    QDockWidget* mpDock = nullptr;
    QHash<QString, QStringList> mhLog;
};

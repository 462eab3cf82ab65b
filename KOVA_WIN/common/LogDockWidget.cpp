/*
 * Stores log lines per source and shows those of the chosen one. appendLogInfo files a line under
 * its source and under the catch-all source, and prints it at once if the chooser shows either; a
 * new choice replays the stored lines. The keys of mhLog are the chooser's texts as translated at
 * construction, so a sender must use exactly these texts.
 */
#include "LogDockWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>

#include "UiStringTable.h"

void Ui_LogDockWidgetUI::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("LogDockWidgetUI"));
    form->resize(598, 152);
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    label = new QLabel(form);
    label->setObjectName(QStringLiteral("label"));
    label->setMaximumWidth(100);
    gridLayout->addWidget(label, 0, 0);
    boxLogType = new QComboBox(form);
    boxLogType->setObjectName(QStringLiteral("boxLogType"));
    boxLogType->setFixedWidth(100);
    boxLogType->setEditable(false);
    // The entries are empty for now: setItemText in retranslateUi can only change entries that
    // exist. The count 5 must match the loop and the sources array there.
    for (int i = 0; i < 5; ++i)
        boxLogType->addItem(QString());
    gridLayout->addWidget(boxLogType, 0, 1);
    btnLogClear = new QPushButton(form);
    btnLogClear->setObjectName(QStringLiteral("btnLogClear"));
    gridLayout->addWidget(btnLogClear, 0, 2);
    gridLayout->addItem(new QSpacerItem(300, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    editLogConsole = new QTextEdit(form);
    editLogConsole->setObjectName(QStringLiteral("editLogConsole"));
    editLogConsole->setReadOnly(true);
    gridLayout->addWidget(editLogConsole, 1, 0, 1, 4);
    retranslateUi(form);
}

void Ui_LogDockWidgetUI::retranslateUi(QWidget* form)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("LogDockWidgetUI", text); };
    form->setWindowTitle(tr("Form"));
    label->setText(tr("显示输出来源："));
    // The catch-all entry must stay first, because allSources() reads index 0.
    const char* sources[] = {"全部", "系统设置", "路网编辑", "仿真运行", "3D"};
    for (int i = 0; i < 5; ++i)
        boxLogType->setItemText(i, tr(sources[i]));
    btnLogClear->setText(tr("清空"));
}

LogDockWidget::LogDockWidget()
{
    mForm.setupUi(this);
    QMetaObject::connectSlotsByName(this);
    // The chooser is not editable, so it reports a change of its text through currentTextChanged.
    connect(mForm.boxLogType, &QComboBox::currentTextChanged, this, &LogDockWidget::on_boxLogType_editTextChanged);

    mpDock = new QDockWidget();
    mpDock->setWindowTitle(UiStringTable[UiText::SystemLog]);
    mpDock->setAllowedAreas(Qt::AllDockWidgetAreas);
    mpDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                        QDockWidget::DockWidgetFloatable);
    mpDock->setWidget(this);

    for (int i = 0; i < mForm.boxLogType->count(); ++i)
        mhLog.insert(mForm.boxLogType->itemText(i), QStringList());
}

QString LogDockWidget::allSources() const
{
    return mForm.boxLogType->itemText(0);
}

void LogDockWidget::appendLogInfo(QString typeStr, QString logInfo)
{
    const QString all = allSources();
    // A line from 3D goes under both 3D and 全部; one whose source is not in the chooser goes only
    // under 全部.
    for (auto it = mhLog.begin(); it != mhLog.end(); ++it) {
        if (it.key() != typeStr && it.key() != all)
            continue;
        // With 200 lines stored, the next one empties the list and becomes its only line. Each
        // list counts for itself, and the console keeps its older lines until another source is
        // chosen.
        if (it->size() >= kMaxLinesPerSource)
            it->clear();
        it->append(logInfo);
    }
    const QString shown = mForm.boxLogType->currentText();
    if (shown == typeStr || shown == all)
        mForm.editLogConsole->append(logInfo);
}

void LogDockWidget::on_boxLogType_editTextChanged(QString typeStr)
{
    mForm.editLogConsole->clear();
    for (const QString& line : mhLog[typeStr])
        mForm.editLogConsole->append(line);
}

void LogDockWidget::on_btnLogClear_clicked(bool checked)
{
    // Only the console is emptied; the stored lines stay and return when the user switches to
    // another source and back.
    Q_UNUSED(checked)
    mForm.editLogConsole->clear();
}

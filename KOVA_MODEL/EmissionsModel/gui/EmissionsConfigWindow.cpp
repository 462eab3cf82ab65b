/*
 * Builds the frame that the emissions settings windows share, while each subclass lays out its own
 * form and supplies accept(). A subclass has to call makeButtons() while building its form,
 * because clickOk() and the Return key go through the button box it creates.
 */
#include "EmissionsConfigWindow.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>

#include "KOVA_MODEL_Words.h"

EmissionsConfigWindow::EmissionsConfigWindow(const QString& formName, const QString& title, const QString& icon,
                                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(formName);
    setWindowTitle(title);
    setWindowIcon(QIcon(icon));
    setAttribute(Qt::WA_ShowModal, true);
    setAttribute(Qt::WA_QuitOnClose, false);
}

QDialogButtonBox* EmissionsConfigWindow::makeButtons()
{
    mpButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    mpButtons->setObjectName(QStringLiteral("buttonBox"));
    mpButtons->button(QDialogButtonBox::Ok)->setText(gModelWords.mEmissions118);
    mpButtons->button(QDialogButtonBox::Cancel)->setText(gModelWords.mEmissions119);
    // The lambda makes a virtual call at click time, so OK reaches the subclass's accept(). That
    // function also decides whether the window closes, whereas Cancel closes it directly.
    connect(mpButtons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(mpButtons, &QDialogButtonBox::rejected, this, &QWidget::close);
    return mpButtons;
}

void EmissionsConfigWindow::clickOk()
{
    mpButtons->button(QDialogButtonBox::Ok)->click();
}

void EmissionsConfigWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        clickOk();
}

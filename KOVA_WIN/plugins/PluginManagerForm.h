// The form of the plug-in manager window ("PluginManagerForm"): the widgets with their object
// names and layout, texts translated in the form's context. Built into a plain widget.
#pragma once
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

class Ui_PluginManagerForm
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QTableWidget* twPluginList = nullptr;
    QFrame* frame_3 = nullptr;
    QLabel* lblDescription = nullptr;
    QFrame* frame_2 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* btnReomoe = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSetDefault = nullptr;
    QPushButton* btnClose = nullptr;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("PluginManagerForm"));
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        frame = new QFrame(form);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setMaximumHeight(50);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        horizontalLayout = new QHBoxLayout(frame);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->addItem(new QSpacerItem(164, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        label = new QLabel(frame);
        label->setObjectName(QStringLiteral("label"));
        QFont font(QStringLiteral("黑体"));
        font.setPointSize(11);
        label->setFont(font);
        horizontalLayout->addWidget(label);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addWidget(frame);

        twPluginList = new QTableWidget(form);
        twPluginList->setObjectName(QStringLiteral("twPluginList"));
        twPluginList->setColumnCount(3);
        for (int column = 0; column < 3; ++column)
            twPluginList->setHorizontalHeaderItem(column, new QTableWidgetItem());
        verticalLayout->addWidget(twPluginList);

        frame_3 = new QFrame(form);
        frame_3->setObjectName(QStringLiteral("frame_3"));
        frame_3->setMinimumHeight(30);
        frame_3->setFrameShape(QFrame::StyledPanel);
        frame_3->setFrameShadow(QFrame::Raised);
        lblDescription = new QLabel(frame_3);
        lblDescription->setObjectName(QStringLiteral("lblDescription"));
        lblDescription->setGeometry(10, 10, 821, 20);
        verticalLayout->addWidget(frame_3);

        frame_2 = new QFrame(form);
        frame_2->setObjectName(QStringLiteral("frame_2"));
        frame_2->setMaximumHeight(50);
        frame_2->setFrameShape(QFrame::StyledPanel);
        frame_2->setFrameShadow(QFrame::Raised);
        horizontalLayout_2 = new QHBoxLayout(frame_2);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        const QMargins margins = horizontalLayout_2->contentsMargins();
        horizontalLayout_2->setContentsMargins(margins.left(), 5, margins.right(), 5);
        horizontalLayout_2->addItem(new QSpacerItem(232, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnReomoe = new QPushButton(frame_2);
        btnReomoe->setObjectName(QStringLiteral("btnReomoe"));
        btnReomoe->setEnabled(false);
        btnReomoe->setMaximumWidth(100);
        horizontalLayout_2->addWidget(btnReomoe);
        btnLoad = new QPushButton(frame_2);
        btnLoad->setObjectName(QStringLiteral("btnLoad"));
        btnLoad->setEnabled(false);
        btnLoad->setMaximumWidth(60);
        horizontalLayout_2->addWidget(btnLoad);
        btnSetDefault = new QPushButton(frame_2);
        btnSetDefault->setObjectName(QStringLiteral("btnSetDefault"));
        btnSetDefault->setEnabled(false);
        horizontalLayout_2->addWidget(btnSetDefault);
        btnClose = new QPushButton(frame_2);
        btnClose->setObjectName(QStringLiteral("btnClose"));
        btnClose->setMaximumWidth(60);
        horizontalLayout_2->addWidget(btnClose);
        verticalLayout->addWidget(frame_2);

        retranslateUi(form);
    }

    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(tr("Form"));
        label->setText(tr("插 件 信 息"));
        twPluginList->horizontalHeaderItem(0)->setText(tr("名称"));
        twPluginList->horizontalHeaderItem(1)->setText(tr("说明"));
        twPluginList->horizontalHeaderItem(2)->setText(tr("默认"));
        lblDescription->setText(tr("描述"));
        btnReomoe->setText(tr("取消默认设置"));
        btnLoad->setText(tr("加载"));
        btnSetDefault->setText(tr("设为默认"));
        btnClose->setText(tr("退出"));
    }

private:
    static QString tr(const char* text) { return QCoreApplication::translate("PluginManagerForm", text); }
};

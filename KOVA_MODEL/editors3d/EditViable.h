// The window "高架桥编辑": shows one pillar's id and lets the user rename it and choose its
// kind. Made by the pillar map tool for each edit request, without parent; the tool deletes it
// once it is closed. GUI thread only.
#pragma once
#include <QMainWindow>

#include "KovaModelGlobal.h"

class QLineEdit;
class QComboBox;
class gviable;

class KOVA_MODEL_EXPORT EditViable : public QMainWindow
{
    Q_OBJECT

public:
    explicit EditViable(QWidget* parent = nullptr);

    // Binds the pillar (not owned), fills the form and shows the window.
    void setViable(gviable* pillar);

public slots:
    void closeViableEditor();
    // The name as typed (also empty) becomes the pillar's; closes.
    void saveViableData();

private:
    gviable* mpPillar = nullptr;
    QLineEdit* mpId = nullptr;
    QLineEdit* mpName = nullptr;
    QComboBox* mpType = nullptr;
};

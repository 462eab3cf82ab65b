// The window object of the built-in 3D view: it owns one MyopenglWidget, which the 3D plug-in
// puts into its dock. GUI thread only.
#pragma once
#include <QObject>

#include "KovaModelGlobal.h"

class MyopenglWidget;
class QWidget;

class KOVA_MODEL_EXPORT Myopenglshow : public QObject
{
    Q_OBJECT

public:
    explicit Myopenglshow(QWidget* parent = nullptr);
    // Destroys the view unless a dock took it over and destroyed it first.
    ~Myopenglshow() override;
    Myopenglshow(const Myopenglshow&) = delete;
    Myopenglshow& operator=(const Myopenglshow&) = delete;

    MyopenglWidget* view() const;

private:
    class Private;
    Private* d;
};

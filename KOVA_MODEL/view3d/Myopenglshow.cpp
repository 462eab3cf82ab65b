#include "Myopenglshow.h"

#include <QPointer>

#include "MyopenglWidget.h"

class Myopenglshow::Private
{
public:
    QPointer<MyopenglWidget> view;
};

Myopenglshow::Myopenglshow(QWidget* parent) : QObject(nullptr), d(new Private)
{
    d->view = new MyopenglWidget(parent);
}

Myopenglshow::~Myopenglshow()
{
    delete d->view.data();
    delete d;
}

MyopenglWidget* Myopenglshow::view() const
{
    return d->view.data();
}

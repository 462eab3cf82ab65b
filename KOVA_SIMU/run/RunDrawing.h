// What the kernel asks of the drawn scene, the window's: the GUI refresh of a run. The scene's
// toolkit side belongs to its thread (the application's); the driving and manager threads change
// the items it draws and hand each change over under the scene's hand-over lock, and what only
// the scene's thread may do (adding an item to the toolkit scene, showing or hiding it) runs there
// at once or is queued to it. This is the one place of the kernel that touches the scene for its
// drawing; everything else reads the network through the run's image (RunImageItems.h). Without
// a scene (no network open, a test stepping alone) there is nothing to draw and every call here
// does nothing.
#pragma once
#include <functional>
#include <shared_mutex>

#include "GraphicsScene.h"
#include "KovaSimuGlobal.h"

class CustomerGraphicsObject;
class QGraphicsItem;

namespace rundrawing {

// Whether the calling thread is the scene's (true without a scene): there a change is drawn from
// at once, and no hand-over lock is taken.
KOVA_SIMU_EXPORT bool onSceneThread();
// The scene's hand-over lock for a thread that is not the scene's, held while it changes what the
// scene's thread then draws (GraphicsScene::handOverLock); an empty lock on the scene's thread
// and without a scene.
KOVA_SIMU_EXPORT std::shared_lock<std::shared_mutex> handOverLock();
// Whether there is a toolkit scene to draw vehicles in.
KOVA_SIMU_EXPORT bool hasToolkitScene();
// Adds the item to the toolkit scene when the calling thread is the toolkit scene's and answers
// true; false otherwise (the caller announces it, to be added on that thread).
KOVA_SIMU_EXPORT bool addOnToolkitThread(QGraphicsItem* item);
// A toolkit change of a zone (showing or hiding it, its logos), on the scene's thread
// (GraphicsScene::changeOnSceneThread).
KOVA_SIMU_EXPORT void changeOnSceneThread(CustomerGraphicsObject* item, GraphicsScene::Shown shown,
                                          const std::function<void(CustomerGraphicsObject*)>& change);
// Items look different during a run (centre lines, handles, labels and highlights are left out):
// after the display's running flag changed, every item with a cached picture and the whole
// scene are drawn again, since the view would otherwise redraw only where vehicles moved or left
// and keep the other look elsewhere.
KOVA_SIMU_EXPORT void redrawForRunningLook();

} // namespace rundrawing

// Native side of the Python tests, loaded through ctypes (never installed): calls a script's
// callback objects the way the kernel does, from this thread or from new native threads, with the
// simulation threads' start and end hooks around them, and waits for those threads the way the GUI
// thread does. Addresses come from shiboken2.getCppPointer. Each function returns when its threads
// have ended.
#include <QBrush>
#include <QByteArrayList>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QString>
#include <QWheelEvent>

#include <cstring>

#include <atomic>
#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

#include "CustomerNet.h"
#include "CustomerSimulator.h"
#include "FileHelper.h"
#include "IVehicle.h"
#include "KovaDialogService.h"
#include "KovaScriptHooks.h"
#include "KovariAddressTable.h"

#define KIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

CustomerSimulator* simulatorAt(void* address)
{
    return static_cast<CustomerSimulator*>(address);
}

// One simulation thread's life as the kernel's run() has it: start hook, the calls, end hook.
void simulationThread(CustomerSimulator* simulator, int calls, bool threadHooks)
{
    if (threadHooks)
        KovaScriptHooks::threadStarted();
    for (int i = 0; i < calls; ++i)
        simulator->afterOneStep();
    if (threadHooks)
        KovaScriptHooks::threadEnded();
}

void runThreads(CustomerSimulator* simulator, int threads, int calls, bool threadHooks, bool guarded)
{
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back(simulationThread, simulator, calls, threadHooks);
    // The GUI thread's way of waiting for simulation threads: the guard lets go of the script lock
    // this thread may hold, which the threads need for every call into the script.
    if (guarded) {
        KovaDialogService::GuiWaitGuard waiting;
        for (std::thread& t : running)
            t.join();
    } else {
        for (std::thread& t : running)
            t.join();
    }
}

// One call of an out-parameter callback as the kernel makes it, with no vehicle, link or lane: the
// in-out values in the callback's order (counts and flags as numbers) and the unit as for
// kit_calc_acce (below 0 the plain form, 99 a null unit pointer).
struct OutCall
{
    void* object;
    double* values;
    int* unit;
    UnitOfMeasure measure = Default;

    CustomerSimulator* sim() const { return static_cast<CustomerSimulator*>(object); }
    CustomerNet* net() const { return static_cast<CustomerNet*>(object); }
    bool plain() const { return *unit < 0; }
    UnitOfMeasure* unitPointer()
    {
        if (*unit == 99)
            return nullptr;
        measure = static_cast<UnitOfMeasure>(*unit);
        return &measure;
    }
    // 1 or 0 for a callback's answer, the unit written back.
    int answer(bool answered)
    {
        if (!plain() && *unit != 99)
            *unit = static_cast<int>(measure);
        return answered ? 1 : 0;
    }
};

// An in-out value of one call: read from its slot, written back to it when the call is over.
template <class T> struct InOut
{
    explicit InOut(double& slot) : value(static_cast<T>(slot)), mSlot(slot) {}
    ~InOut() { mSlot = static_cast<double>(value); }
    InOut(const InOut&) = delete;
    InOut& operator=(const InOut&) = delete;

    T value;

private:
    double& mSlot;
};

constexpr int kVoidAnswer = 2;
constexpr int kLaneNumber = 2;  // the lane number handed to calcSpeedLimitByLane
constexpr qreal kDiffer = 0.25; // the in-value of leaveOffChangingTrace
constexpr int kItemType = 3;    // item type and id handed to the network callbacks
constexpr long kItemId = 7;

// The pairs: the plain form, or the unit form with the caller's unit.
#define KIT_PAIR(hook, ...)                                                                                            \
    c.answer(c.plain() ? c.sim()->hook(__VA_ARGS__) : c.sim()->hook(__VA_ARGS__, c.unitPointer()))

struct OutHook
{
    const char* name;
    int (*call)(OutCall& c);
};

const OutHook kOutHooks[] = {
    {"beforeStart",
     [](OutCall& c) {
         InOut<bool> k(c.values[0]);
         c.sim()->beforeStart(k.value);
         return kVoidAnswer;
     }},
    {"beforeCreateGVehiclesForBusLine",
     [](OutCall& c) {
         InOut<bool> k(c.values[0]);
         c.sim()->beforeCreateGVehiclesForBusLine(nullptr, k.value);
         return kVoidAnswer;
     }},
    {"beforeCalcLampColor",
     [](OutCall& c) {
         InOut<bool> k(c.values[0]);
         return c.answer(c.sim()->beforeCalcLampColor(k.value));
     }},
    {"beforeToLeftFreely",
     [](OutCall& c) {
         InOut<bool> k(c.values[0]);
         c.sim()->beforeToLeftFreely(nullptr, k.value);
         return kVoidAnswer;
     }},
    {"beforeToRightFreely",
     [](OutCall& c) {
         InOut<bool> k(c.values[0]);
         c.sim()->beforeToRightFreely(nullptr, k.value);
         return kVoidAnswer;
     }},
    {"beforeMergingToLane",
     [](OutCall& c) {
         InOut<bool> k(c.values[0]);
         c.sim()->beforeMergingToLane(nullptr, k.value);
         return kVoidAnswer;
     }},
    {"beforeNextRoad",
     [](OutCall& c) {
         InOut<bool> k(c.values[0]);
         QGraphicsItem* road = nullptr;
         c.sim()->beforeNextRoad(nullptr, road, k.value);
         return kVoidAnswer;
     }},
    {"beforeNextPoint",
     [](OutCall& c) {
         InOut<bool> k(c.values[0]);
         c.sim()->beforeNextPoint(nullptr, k.value);
         return kVoidAnswer;
     }},
    {"nextPoint",
     [](OutCall& c) {
         InOut<bool> r(c.values[0]);
         return c.answer(c.sim()->nextPoint(nullptr, r.value));
     }},
    {"reCheckIfError",
     [](OutCall& c) {
         InOut<bool> e(c.values[0]);
         return c.answer(c.sim()->reCheckIfError(nullptr, e.value));
     }},
    {"reSetFollowingType",
     [](OutCall& c) {
         InOut<int> t(c.values[0]);
         return c.answer(c.sim()->reSetFollowingType(nullptr, t.value));
     }},
    {"reSetChangeLaneFreelyParam",
     [](OutCall& c) {
         InOut<int> t(c.values[0]);
         InOut<qreal> d(c.values[1]);
         InOut<qreal> r(c.values[2]);
         return c.answer(c.sim()->reSetChangeLaneFreelyParam(nullptr, t.value, d.value, r.value));
     }},
    {"leaveOffChangingTrace",
     [](OutCall& c) {
         InOut<qreal> s(c.values[0]);
         return c.answer(c.sim()->leaveOffChangingTrace(nullptr, kDiffer, s.value));
     }},
    {"paintVehicleWithRotation",
     [](OutCall& c) {
         InOut<qreal> r(c.values[0]);
         return c.answer(c.sim()->paintVehicleWithRotation(nullptr, nullptr, r.value));
     }},
    {"reCalcAngle",
     [](OutCall& c) {
         InOut<qreal> a(c.values[0]);
         return c.answer(c.sim()->reCalcAngle(nullptr, a.value));
     }},
    {"recentTimeOfSpeedAndPos",
     [](OutCall& c) {
         InOut<int> t(c.values[0]);
         return c.answer(c.sim()->recentTimeOfSpeedAndPos(t.value));
     }},
    {"reCalcdesirSpeed",
     [](OutCall& c) {
         InOut<qreal> v(c.values[0]);
         return KIT_PAIR(reCalcdesirSpeed, nullptr, v.value);
     }},
    {"reSetFollowingParam",
     [](OutCall& c) {
         InOut<qreal> i(c.values[0]);
         InOut<qreal> d(c.values[1]);
         return KIT_PAIR(reSetFollowingParam, nullptr, i.value, d.value);
     }},
    {"reSetDistanceFront",
     [](OutCall& c) {
         InOut<qreal> d(c.values[0]);
         InOut<qreal> s0(c.values[1]);
         return KIT_PAIR(reSetDistanceFront, nullptr, d.value, s0.value);
     }},
    {"reSetSpeed",
     [](OutCall& c) {
         InOut<qreal> v(c.values[0]);
         return KIT_PAIR(reSetSpeed, nullptr, v.value);
     }},
    {"calcSpeedLimitByLane",
     [](OutCall& c) {
         InOut<qreal> v(c.values[0]);
         return KIT_PAIR(calcSpeedLimitByLane, nullptr, kLaneNumber, v.value);
     }},
    {"calcMaxLimitedSpeed",
     [](OutCall& c) {
         InOut<qreal> v(c.values[0]);
         return KIT_PAIR(calcMaxLimitedSpeed, nullptr, v.value);
     }},
    {"calcDistToEventObj",
     [](OutCall& c) {
         InOut<qreal> v(c.values[0]);
         return KIT_PAIR(calcDistToEventObj, nullptr, v.value);
     }},
    {"calcChangeLaneSafeDist",
     [](OutCall& c) {
         InOut<qreal> v(c.values[0]);
         return KIT_PAIR(calcChangeLaneSafeDist, nullptr, v.value);
     }},
    {"calcAcce",
     [](OutCall& c) {
         InOut<qreal> v(c.values[0]);
         return KIT_PAIR(calcAcce, nullptr, v.value);
     }},
    {"reSetAcce",
     [](OutCall& c) {
         InOut<qreal> v(c.values[0]);
         return KIT_PAIR(reSetAcce, nullptr, v.value);
     }},
    // The network callbacks.
    {"curvaturePrecision",
     [](OutCall& c) {
         InOut<qreal> e1(c.values[0]);
         InOut<qreal> e2(c.values[1]);
         InOut<qreal> p(c.values[2]);
         return c.answer(c.net()->curvaturePrecision(kItemType, kItemId, e1.value, e2.value, p.value));
     }},
    {"curvatureMinDist",
     [](OutCall& c) {
         InOut<qreal> d(c.values[0]);
         return c.answer(c.net()->curvatureMinDist(kItemType, kItemId, d.value));
     }},
    {"labelNameAndFont",
     [](OutCall& c) {
         InOut<int> n(c.values[0]);
         InOut<qreal> f(c.values[1]);
         c.net()->labelNameAndFont(kItemType, kItemId, n.value, f.value);
         return kVoidAnswer;
     }},
};
#undef KIT_PAIR

// A drawing or view callback as the window calls it, with its own colour, brush, pen, painter or
// event; what the callback left in them, as numbers: colours as ARGB, an event's accepted flag.
struct DrawCall
{
    void* object;
    unsigned* out;

    CustomerSimulator* sim() const { return static_cast<CustomerSimulator*>(object); }
    CustomerNet* net() const { return static_cast<CustomerNet*>(object); }
};

// A painter on a small image: the callback paints, the image's first pixel is what it left.
template <class Paint> int paintWith(DrawCall& c, Paint paint)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    bool answered = false;
    {
        QPainter painter(&image);
        answered = paint(&painter);
    }
    c.out[0] = image.pixel(0, 0);
    return answered ? 1 : 0;
}

// What a view callback left of its event: whether it stayed accepted.
int accepted(DrawCall& c, const QEvent& event)
{
    c.out[0] = event.isAccepted() ? 1 : 0;
    return kVoidAnswer;
}

struct DrawHook
{
    const char* name;
    int (*call)(DrawCall& c);
};

const DrawHook kDrawHooks[] = {
    {"linkBrushColor",
     [](DrawCall& c) {
         QColor color(Qt::black);
         const bool answered = c.net()->linkBrushColor(kItemId, color);
         c.out[0] = color.rgba();
         return answered ? 1 : 0;
     }},
    {"connectorAreaBrushColor",
     [](DrawCall& c) {
         QColor color(Qt::black);
         const bool answered = c.net()->connectorAreaBrushColor(kItemId, color);
         c.out[0] = color.rgba();
         return answered ? 1 : 0;
     }},
    {"laneBrushAndPen",
     [](DrawCall& c) {
         QBrush brush(Qt::black);
         QPen pen(Qt::black);
         const bool answered = c.net()->laneBrushAndPen(kItemId, brush, pen);
         c.out[0] = brush.color().rgba();
         c.out[1] = pen.color().rgba();
         return answered ? 1 : 0;
     }},
    {"paint",
     [](DrawCall& c) { return paintWith(c, [&](QPainter* p) { return c.net()->paint(kItemType, kItemId, p); }); }},
    {"paintLaneObject",
     [](DrawCall& c) { return paintWith(c, [&](QPainter* p) { return c.net()->paintLaneObject(nullptr, p); }); }},
    {"paintVehicle",
     [](DrawCall& c) { return paintWith(c, [&](QPainter* p) { return c.sim()->paintVehicle(nullptr, p); }); }},
    {"rePaintVehicle",
     [](DrawCall& c) {
         paintWith(c, [&](QPainter* p) {
             c.sim()->rePaintVehicle(nullptr, p);
             return false;
         });
         return kVoidAnswer;
     }},
    {"afterViewKeyPressEvent",
     [](DrawCall& c) {
         QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
         c.net()->afterViewKeyPressEvent(&event);
         return accepted(c, event);
     }},
    {"afterViewKeyReleaseEvent",
     [](DrawCall& c) {
         QKeyEvent event(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
         c.net()->afterViewKeyReleaseEvent(&event);
         return accepted(c, event);
     }},
    {"afterViewMousePressEvent",
     [](DrawCall& c) {
         QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
         c.net()->afterViewMousePressEvent(&event);
         return accepted(c, event);
     }},
    {"afterViewMouseMoveEvent",
     [](DrawCall& c) {
         QMouseEvent event(QEvent::MouseMove, QPointF(1, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
         c.net()->afterViewMouseMoveEvent(&event);
         return accepted(c, event);
     }},
    {"afterViewResizeEvent",
     [](DrawCall& c) {
         QResizeEvent event(QSize(30, 40), QSize(10, 20));
         c.net()->afterViewResizeEvent(&event);
         return accepted(c, event);
     }},
    {"afterViewWheelEvent",
     [](DrawCall& c) {
         QWheelEvent event(QPointF(1, 2), QPointF(1, 2), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
         c.net()->afterViewWheelEvent(&event);
         return accepted(c, event);
     }},
};

// Answers every file dialog with one path (none: cancelled) and keeps the name filter the last one
// was asked with; message boxes get their default answer.
class RecordingDialogs : public KovaDialogService
{
public:
    QString answerPath;
    QString lastFilter;

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        if (request.isMessageBox())
            return defaultAnswer(request);
        lastFilter = request.filter;
        KovaDialogAnswer answer;
        if (!answerPath.isEmpty())
            answer.paths = QStringList{answerPath};
        return answer;
    }
};

RecordingDialogs gRecordingDialogs;
KovaDialogService* gDialogsBefore = nullptr;

} // namespace

// afterOneStep `calls` times on this thread.
KIT_EXPORT void kit_after_one_step(void* simulator, int calls)
{
    for (int i = 0; i < calls; ++i)
        simulatorAt(simulator)->afterOneStep();
}

// The answer of the bool hook isCalcVehicleVector3D on this thread.
KIT_EXPORT int kit_is_calc_vehicle_vector3d(void* simulator)
{
    return simulatorAt(simulator)->isCalcVehicleVector3D() ? 1 : 0;
}

// afterOneStep `calls` times on each of `threads` new native threads, with or without the thread
// hooks around each thread's calls; joined plainly (call it with the script lock let go).
KIT_EXPORT void kit_after_one_step_on_threads(void* simulator, int threads, int calls, int threadHooks)
{
    runThreads(simulatorAt(simulator), threads, calls, threadHooks != 0, false);
}

// As above, joined under the GUI thread's wait guard: called with the script lock held (ctypes'
// PyDLL), it returns only when the guard lets the lock go for the threads.
KIT_EXPORT void kit_join_threads_under_wait_guard(void* simulator, int threads, int calls)
{
    runThreads(simulatorAt(simulator), threads, calls, true, true);
}

// calcAcce as the kernel calls it, with no vehicle: the plain form when unit is below 0, else the
// unit form with that unit (99: a null unit pointer). acce is read and written back; so is the unit.
KIT_EXPORT int kit_calc_acce(void* simulator, double* acce, int* unit)
{
    if (*unit < 0)
        return simulatorAt(simulator)->calcAcce(nullptr, *acce) ? 1 : 0;
    if (*unit == 99)
        return simulatorAt(simulator)->calcAcce(nullptr, *acce, nullptr) ? 1 : 0;
    auto measure = static_cast<UnitOfMeasure>(*unit);
    const bool answer = simulatorAt(simulator)->calcAcce(nullptr, *acce, &measure);
    *unit = static_cast<int>(measure);
    return answer ? 1 : 0;
}

// A bare native vehicle (the interface's own answers) for the hooks to hand over, as the kernel
// hands over its vehicles; deleting it tells the script that it is gone, as the pool's release does.
KIT_EXPORT void* kit_new_vehicle()
{
    return new IVehicle();
}

KIT_EXPORT void kit_delete_vehicle(void* vehicle)
{
    delete static_cast<IVehicle*>(vehicle);
}

// A number a vehicle answers, as the kernel asks its vehicles: "angle" or "desirSpeed".
KIT_EXPORT double kit_vehicle_number(void* vehicle, const char* name)
{
    auto* v = static_cast<IVehicle*>(vehicle);
    return std::strcmp(name, "angle") == 0 ? v->angle() : v->desirSpeed();
}

// The untyped pointer a vehicle answers for "road" or "dynaInfo", as the kernel asks for it.
KIT_EXPORT void* kit_vehicle_pointer(void* vehicle, const char* name)
{
    auto* v = static_cast<IVehicle*>(vehicle);
    return std::strcmp(name, "road") == 0 ? v->road() : v->dynaInfo();
}

// The id a vehicle answers, as the kernel asks for it.
KIT_EXPORT long kit_vehicle_id(void* vehicle)
{
    return static_cast<IVehicle*>(vehicle)->id();
}

// The plain form of calcAcce for that vehicle; acce is read and written back.
KIT_EXPORT int kit_calc_acce_of(void* simulator, void* vehicle, double* acce)
{
    return simulatorAt(simulator)->calcAcce(static_cast<IVehicle*>(vehicle), *acce) ? 1 : 0;
}

// The unit form of calcAcce (unit as kit_calc_acce) and reSetAcce in either form (unit below 0: the
// plain form) for that vehicle, and afterStep with it, as a driving thread asks them.
KIT_EXPORT int kit_calc_acce_unit_of(void* simulator, void* vehicle, double* acce, int* unit)
{
    auto measure = static_cast<UnitOfMeasure>(*unit);
    const bool answer = simulatorAt(simulator)->calcAcce(static_cast<IVehicle*>(vehicle), *acce, &measure);
    *unit = static_cast<int>(measure);
    return answer ? 1 : 0;
}

KIT_EXPORT int kit_reset_acce_of(void* simulator, void* vehicle, double* acce)
{
    return simulatorAt(simulator)->reSetAcce(static_cast<IVehicle*>(vehicle), *acce) ? 1 : 0;
}

// reSetSpeed or reCalcdesirSpeed (`hook`) for that vehicle, in the plain form (unit below 0) or the
// unit form, as a driving thread asks them; -1 for another name.
KIT_EXPORT int kit_driven_speed_of(void* simulator, void* vehicle, const char* hook, double* speed, int* unit)
{
    CustomerSimulator* sim = simulatorAt(simulator);
    auto* driven = static_cast<IVehicle*>(vehicle);
    auto measure = static_cast<UnitOfMeasure>(*unit);
    UnitOfMeasure* given = *unit < 0 ? nullptr : &measure;
    qreal value = *speed;
    bool answer = false;
    if (std::strcmp(hook, "reSetSpeed") == 0)
        answer = given ? sim->reSetSpeed(driven, value, given) : sim->reSetSpeed(driven, value);
    else if (std::strcmp(hook, "reCalcdesirSpeed") == 0)
        answer = given ? sim->reCalcdesirSpeed(driven, value, given) : sim->reCalcdesirSpeed(driven, value);
    else
        return -1;
    *speed = value;
    return answer ? 1 : 0;
}

KIT_EXPORT void kit_after_step_of(void* simulator, void* vehicle)
{
    simulatorAt(simulator)->afterStep(static_cast<IVehicle*>(vehicle));
}

// The unit form of calcAcce `calls` times on each of `threads` new native threads at once (with the
// thread hooks), as the workers ask it; how many calls answered true.
KIT_EXPORT int kit_calc_acce_on_threads(void* simulator, int threads, int calls)
{
    std::atomic<int> answered{0};
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&] {
            KovaScriptHooks::ThreadScope scope;
            for (int c = 0; c < calls; ++c) {
                double acce = 0;
                UnitOfMeasure unit = Metric;
                if (simulatorAt(simulator)->calcAcce(nullptr, acce, &unit))
                    ++answered;
            }
        });
    for (std::thread& t : running)
        t.join();
    return answered.load();
}

// The base folder the application folders are made in (UTF-8; valid until the next call).
KIT_EXPORT const char* kit_base_folder()
{
    static thread_local QByteArray text;
    text = FileHelper::appDir().toUtf8();
    return text.constData();
}

// The out-parameter callback `name` (kOutHooks) of a simulator or network callback object, called
// as the kernel or the window calls it: values are read and written back, so is the unit. Answers
// 1 or 0 for a callback with a result, 2 for one without, -1 for an unknown name.
KIT_EXPORT int kit_out_hook(void* object, const char* name, double* values, int* unit)
{
    for (const OutHook& hook : kOutHooks)
        if (std::strcmp(hook.name, name) == 0) {
            OutCall call{object, values, unit};
            return hook.call(call);
        }
    return -1;
}

// The text out-parameter callbacks (netFileSuffix of a network callback object, reSetSimuResultDir
// of a simulator): text is UTF-8 in a buffer of `size` bytes, read and written back (cut to fit).
KIT_EXPORT int kit_text_hook(void* object, const char* name, char* text, int size)
{
    QString value = QString::fromUtf8(text);
    int answer = -1;
    if (std::strcmp(name, "netFileSuffix") == 0)
        answer = static_cast<CustomerNet*>(object)->netFileSuffix(value) ? 1 : 0;
    else if (std::strcmp(name, "reSetSimuResultDir") == 0)
        answer = static_cast<CustomerSimulator*>(object)->reSetSimuResultDir(value) ? 1 : 0;
    const QByteArray back = value.toUtf8().left(size - 1);
    std::memcpy(text, back.constData(), back.size() + 1);
    return answer;
}

// The drawing or view callback `name` (kDrawHooks), with out[0] and out[1] what it left in its
// colours, brush, pen, painted image or event. Answers as kit_out_hook.
KIT_EXPORT int kit_draw_hook(void* object, const char* name, unsigned* out)
{
    for (const DrawHook& hook : kDrawHooks)
        if (std::strcmp(hook.name, name) == 0) {
            DrawCall call{object, out};
            return hook.call(call);
        }
    return -1;
}

// Installs the recording dialog service (call on the GUI thread): file dialogs answer `path`
// (UTF-8; empty: cancelled). Again while installed it only changes the path.
KIT_EXPORT void kit_record_file_dialogs(const char* path)
{
    gRecordingDialogs.answerPath = QString::fromUtf8(path);
    gRecordingDialogs.lastFilter.clear();
    if (KovaDialogService::instance() != &gRecordingDialogs)
        gDialogsBefore = KovaDialogService::setInstance(&gRecordingDialogs);
}

// The name filter the last file dialog was asked with (UTF-8; valid until the next call).
KIT_EXPORT const char* kit_last_dialog_filter()
{
    static QByteArray text;
    text = gRecordingDialogs.lastFilter.toUtf8();
    return text.constData();
}

// Puts back the service that was installed before kit_record_file_dialogs.
KIT_EXPORT void kit_restore_dialogs()
{
    if (KovaDialogService::instance() == &gRecordingDialogs)
        KovaDialogService::setInstance(gDialogsBefore);
    gDialogsBefore = nullptr;
}

// The kernel's once-per-run ask of which per-vehicle hooks the simulator at `address` overrides
// (null: a native simulator made here): the names, comma-separated, or "*" when the module does
// not know the simulator and every hook is asked (valid until the next call).
KIT_EXPORT const char* kit_overridden_hooks(void* address)
{
    static QByteArray text;
    CustomerSimulator native;
    const void* simulator = address ? address : static_cast<const void*>(&native);
    SimulatorHookSet overridden = SimulatorHookSet::all();
    KovaScriptHooks::OverriddenHooksFn ask = KovaScriptHooks::gOverriddenHooks.load();
    if (!ask || !ask(simulator, overridden)) {
        text = "*";
        return text.constData();
    }
    QByteArrayList names;
    for (std::size_t i = 0; i < std::size_t(SimulatorHook::Count); ++i)
        if (overridden.has(SimulatorHook(i)))
            names.append(simulatorHookName(SimulatorHook(i)));
    text = names.join(',');
    return text.constData();
}

// The module's address table against a standard map over `operations` random inserts, erases and
// look-ups of `keys` addresses `stride` bytes apart (a small stride and many keys make long probe
// runs that wrap around the table's end), starting small so that it grows on the way: the index of
// the first operation after which the two disagree, -1 when they never do.
KIT_EXPORT int kit_address_table_against_a_map(int operations, int keys, int stride, unsigned seed)
{
    KovariAddressTable<long> table(4);
    std::unordered_map<const void*, long> reference;
    std::mt19937 random(seed);
    auto keyAt = [stride](int index) {
        return reinterpret_cast<const void*>(std::uintptr_t(0x10000) + std::uintptr_t(index) * stride);
    };
    auto agrees = [&]() {
        if (table.size() != reference.size())
            return false;
        for (const auto& [key, value] : reference) {
            const long* found = table.find(key);
            if (!found || *found != value)
                return false;
        }
        std::size_t visited = 0;
        bool same = true;
        table.forEach([&](const void* key, long value) {
            ++visited;
            auto entry = reference.find(key);
            same = same && entry != reference.end() && entry->second == value;
        });
        return same && visited == reference.size();
    };
    for (int i = 0; i < operations; ++i) {
        const void* key = keyAt(int(random() % unsigned(keys)));
        switch (random() % 3) {
        case 0:
            table.insert(key, i);
            reference[key] = i;
            break;
        case 1:
            if (table.erase(key) != (reference.erase(key) == 1))
                return i;
            break;
        default: {
            const long* found = table.find(key);
            auto entry = reference.find(key);
            if ((found == nullptr) != (entry == reference.end()) || (found && *found != entry->second))
                return i;
        }
        }
        if (i % 97 == 0 && !agrees())
            return i;
    }
    if (!agrees())
        return operations;
    table.clear();
    return table.size() == 0 && !table.find(keyAt(0)) ? -1 : operations;
}

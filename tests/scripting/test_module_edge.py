"""Values the module refuses at its edge, before anything reaches the network or the run: counts
and ranges no network can hold, numbers that are not finite, colour words no lamp shows, and a
network file that is not there, each a ValueError (a FileNotFoundError for the missing file) that
names the method and the value, with the network unchanged. The network's objects change the
network only on the GUI thread, as the network interface does; the vehicle types keep one order."""

import math
import os
import shutil
import sqlite3
import subprocess
import sys

import pytest

import Kovari
from PySide2.QtCore import QPointF

import netkit
from netkit import METRIC
from conftest import EXAMPLES
from workbench import on_other_thread

Online = Kovari.Online
NAN = math.nan
INF = math.inf


@pytest.fixture(scope='module')
def window(app, tmp_path_factory):
    return netkit.main_window(app, tmp_path_factory.mktemp('workspace'))


@pytest.fixture
def net(window, tmp_path):
    return netkit.fresh_network(tmp_path)


class Objects:
    """Two joined links and a signal phase on their connector, built on a fresh network."""

    def __init__(self, net):
        self.net = net
        self.a, self.b, connector = netkit.two_joined_links(net)
        controller = net.createSignalController('junction')
        self.plan = net.createSignalPlan(controller, 'fixed', 60, 0, 0, 3600)
        self.phase = net.createSignalPlanSignalPhase(self.plan, 'main', [Online.ColorInterval('G', 30),
                                                                         Online.ColorInterval('R', 30)])
        self.simu = Kovari.kovariIFace().simuInterface()
        self.departure = net.createDispatchPoint(self.a, 'entry')

    def state(self):
        """What a refused call must leave as it was."""
        return (self.net.linkCount(), self.a.limitSpeed(), self.a.minSpeed(),
                [(c.color, c.interval) for c in self.phase.listColor()], self.net.netFilePath(), self.a.name(),
                [(i.interval, i.vehiCount) for i in self.departure.dispatchIntervals()])


def line(*xy):
    return netkit.points(*xy)


REFUSED = [
    # label, call, error, words of the message
    ('lanes 2**31-1', lambda o: o.net.createLink(line((0, 50), (100, 50)), 2 ** 31 - 1, 'x', True, METRIC),
     ValueError, 'Kovari.NetInterface.createLink(): argument 2 is out of range: give 1 to 100 lanes (2147483647)'),
    ('lanes 1,000,000', lambda o: o.net.createLink(line((0, 50), (100, 50)), 1000000, 'x', True, METRIC),
     ValueError, 'argument 2 is out of range'),
    ('one point', lambda o: o.net.createLink(line((0, 50)), 2, 'x', True, METRIC), ValueError,
     "Kovari.NetInterface.createLink(): argument 1 holds 1 point(s): a link's centre line needs 2 at least"),
    ('no point in 3D', lambda o: o.net.createLink3D([], 2), ValueError, 'argument 1 holds 0 point(s)'),
    ('one point with widths', lambda o: o.net.createLinkWithLaneWidth(line((0, 50)), [3.5]), ValueError,
     'argument 1 holds 1 point(s)'),
    ('connector from a lane the link lacks', lambda o: o.net.createConnector(o.a.id(), o.b.id(), [3], [1]),
     ValueError, 'Kovari.NetInterface.createConnector(): argument 3 names lane 3 of link'),
    ('connector to a lane the link lacks', lambda o: o.net.createConnector(o.a.id(), o.b.id(), [1, 2], [1, 5]),
     ValueError, 'argument 4 names lane 5 of link'),
    ('no lane', lambda o: o.net.createLink(line((0, 50), (100, 50)), 0, 'x', True, METRIC),
     ValueError, 'argument 2 is out of range'),
    ('negative lanes', lambda o: o.net.createLink(line((0, 50), (100, 50)), -3), ValueError, 'out of range'),
    ('a NaN point', lambda o: o.net.createLink(line((0, 50), (NAN, 50)), 1), ValueError,
     'Kovari.NetInterface.createLink(): argument 1 is not a finite number (nan)'),
    ('an infinite point', lambda o: o.net.createLink(line((0, 50), (INF, 50)), 1), ValueError, 'not a finite'),
    ('no lane width', lambda o: o.net.createLinkWithLaneWidth(line((0, 50), (100, 50)), []), ValueError,
     'a list of the wrong length'),
    ('a NaN lane width', lambda o: o.net.createLinkWithLaneWidth(line((0, 50), (100, 50)), [3.5, NAN]),
     ValueError, 'argument 2 is not a finite number'),
    ('limit speed -50', lambda o: o.a.setLimitSpeed(-50), ValueError,
     'Kovari.ILink.setLimitSpeed(): argument 1 is out of range: give 1 to 1000 km/h (-50)'),
    ('limit speed NaN', lambda o: o.a.setLimitSpeed(NAN), ValueError, 'argument 1 is not a finite number'),
    ('limit speed inf', lambda o: o.a.setLimitSpeed(INF, METRIC), ValueError, 'not a finite number (inf)'),
    ('minimum speed -1', lambda o: o.a.setMinSpeed(-1), ValueError, 'out of range'),
    ('colour Q', lambda o: o.phase.setColorList([Online.ColorInterval('G', 30), Online.ColorInterval('Q', 30)]),
     ValueError, 'Kovari.ISignalPhase.setColorList(): argument 1 is a colour list with an unknown colour'),
    ('negative interval', lambda o: o.phase.setColorList([Online.ColorInterval('G', -5)]), ValueError,
     'out of range: give 0 to 864000 s (-5)'),
    ('new phase colour Q', lambda o: o.net.createSignalPlanSignalPhase(o.plan, 'q', [Online.ColorInterval('Q', 5)]),
     ValueError, 'unknown colour'),
    ('threads -4', lambda o: o.simu.setThreadCount(-4), ValueError,
     'Kovari.SimuInterface.setThreadCount(): argument 1 is out of range: give 1 to 1024 threads (-4)'),
    ('negative period', lambda o: o.simu.setSimuIntervalScheming(-60), ValueError, 'out of range'),
    ('accuracy 0', lambda o: o.simu.setSimuAccuracy(0), ValueError, 'out of range'),
    ('no colour', lambda o: o.phase.setColorList([]), ValueError,
     'Kovari.ISignalPhase.setColorList(): argument 1 is an empty colour list'),
    ('colour list of a new phase empty', lambda o: o.net.createSignalPlanSignalPhase(o.plan, 'e', []), ValueError,
     'an empty colour list'),
    ('departure count -50', lambda o: o.departure.addDispatchInterval(1, 300, -50), ValueError,
     'Kovari.IDispatchPoint.addDispatchInterval(): argument 3 is out of range: give 0 to 1000000 vehicles (-50)'),
    ('departure interval -300', lambda o: o.departure.addDispatchInterval(1, -300, 50), ValueError,
     'Kovari.IDispatchPoint.addDispatchInterval(): argument 2 is out of range: give 1 to 864000 s (-300)'),
    ('period 3.5', lambda o: o.simu.setSimuIntervalScheming(3.5), ValueError,
     'Kovari.SimuInterface.setSimuIntervalScheming(): argument 1 is not a whole number (3.5)'),
    # A float that is no whole number a C++ int holds: its conversion's own OverflowError says nothing.
    ('multiple NaN', lambda o: o.simu.setAcceMultiples(NAN), ValueError,
     'Kovari.SimuInterface.setAcceMultiples(): argument 1 is nan: give a whole number of 1 to 100 times real time'),
    ('threads inf', lambda o: o.simu.setThreadCount(INF), ValueError,
     'Kovari.SimuInterface.setThreadCount(): argument 1 is inf: give a whole number of 1 to 1024 threads'),
    # Past the C++ type as well as past the range: the range is what the script is told, as for -4.
    ('threads 1e18', lambda o: o.simu.setThreadCount(1e18), ValueError,
     'Kovari.SimuInterface.setThreadCount(): argument 1 is out of range: give 1 to 1024 threads (1e+18)'),
    ('threads 10**18', lambda o: o.simu.setThreadCount(10 ** 18), ValueError,
     'Kovari.SimuInterface.setThreadCount(): argument 1 is out of range: give 1 to 1024 threads '
     '(1000000000000000000)'),
    ('period -2**40', lambda o: o.simu.setSimuIntervalScheming(-2 ** 40), ValueError,
     'Kovari.SimuInterface.setSimuIntervalScheming(): argument 1 is out of range: give 1 to 864000 s '
     '(-1099511627776)'),
    ('link id NaN', lambda o: o.net.findLink(NAN), ValueError,
     'Kovari.NetInterface.findLink(): argument 1 is not a whole number (nan)'),
    ('link id 1.5', lambda o: o.net.findLink(1.5), ValueError,
     'Kovari.NetInterface.findLink(): argument 1 is not a whole number (1.5)'),
    ('link id 2**70', lambda o: o.net.findLink(2 ** 70), OverflowError,
     'Kovari.NetInterface.findLink(): argument 1 is out of range for a C++ long (1180591620717411303424)'),
    ('link name None', lambda o: o.a.setName(None), TypeError, 'Kovari.ILink.setName(): argument 1 is None'),
    ('connector from lane 0', lambda o: o.net.createConnector(o.a.id(), o.b.id(), [0, 1], [1, 2]), ValueError,
     'Kovari.NetInterface.createConnector(): argument 3 is a lane number 0: lanes are numbered from 1 here'),
    ('connector to lane 101', lambda o: o.net.createConnector(o.a.id(), o.b.id(), [1], [101]), ValueError,
     'Kovari.NetInterface.createConnector(): argument 4 is out of range: give 1 to 100 (101)'),
    ('missing file', lambda o: o.net.openNetFle('/nonexistent.kova'), FileNotFoundError,
     'Kovari.NetInterface.openNetFle(): argument 1 names no readable network file (/nonexistent.kova)'),
]


@pytest.mark.parametrize('label, call, error, words', REFUSED, ids=[c[0] for c in REFUSED])
def test_a_value_no_network_can_hold_is_refused_and_changes_nothing(net, label, call, error, words):
    objects = Objects(net)
    before = objects.state()
    period = objects.simu.simuIntervalScheming()
    with pytest.raises(error) as raised:
        call(objects)
    assert words in str(raised.value)
    assert objects.state() == before
    assert objects.simu.simuIntervalScheming() == period
    # The objects the script holds are still the network's.
    assert objects.a.id() > 0 and objects.phase.phaseName() == 'main'


def test_a_file_that_is_no_network_is_refused_and_the_open_network_kept(net, tmp_path):
    objects = Objects(net)
    text = tmp_path / 'notes.kova'
    text.write_text('not a network\n')
    before = objects.state()
    with pytest.raises(ValueError, match='openNetFle\\(\\): argument 1 is not a network file'):
        net.openNetFle(str(text))
    assert objects.state() == before and objects.a.name() == 'a'


def test_a_network_file_another_program_holds_locked_is_named_so_and_the_open_network_kept(net, tmp_path):
    """A network file another program keeps a write open on is a network file all the same: the
    script hears that another program holds it (not that it is no network file) and to try again."""
    objects = Objects(net)
    held = tmp_path / 'held.kova'
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), held)
    os.chmod(held, 0o644)
    holder = subprocess.Popen([sys.executable, '-c', 'import sqlite3, sys\n'
                               'db = sqlite3.connect(sys.argv[1], isolation_level=None)\n'
                               'db.execute("begin exclusive")\nprint("held", flush=True)\nsys.stdin.read()\n',
                               str(held)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        assert holder.stdout.readline().strip() == 'held'
        before = objects.state()
        with pytest.raises(ValueError, match='openNetFle\\(\\): argument 1 names a network file another program '
                                             'holds locked: try again when it is closed'):
            net.openNetFle(str(held))
        assert objects.state() == before and objects.a.name() == 'a'
    finally:
        holder.communicate('', timeout=60)


def test_a_scale_the_open_would_refuse_is_a_value_error_and_the_network_keeps_its_own(net):
    """A network scale past those a network file holds would be saved and refuse the next open."""
    scale = net.sceneScale()
    for bad in (1e18, 1e-9, 0.0, -1.0):
        with pytest.raises(ValueError, match=r'setPixelRatio\(\): argument 1 is out of range: give 0.0001 to 10000 '
                                             r'metres per pixel'):
            net.setPixelRatio(bad)
        assert net.sceneScale() == scale


# The header key of the second generation's files, whose first bytes it toggles.
SECOND_GENERATION_KEY = b'Gf5!tR8@yU2#iO7$pA4%sD9^fG3&hJ6*kL1(zX'


def to_earlier_layout(path, layout):
    """The file as an earlier release kept it: its version row, and for the second generation its
    header toggled; the open upgrades such a file before it reads a row."""
    if layout == 'current':
        return
    with sqlite3.connect(str(path)) as db:
        db.execute('update DbVersion set versionId = ?', (4 if layout == 'version 4' else 2,))
    db.close()
    if layout == 'version 2, header toggled':
        data = bytearray(path.read_bytes())
        for i, k in enumerate(SECOND_GENERATION_KEY):
            data[i] ^= k
        path.write_bytes(bytes(data))


@pytest.mark.parametrize('layout', ['current', 'version 4', 'version 2, header toggled'])
@pytest.mark.parametrize('damage, named', [
    ('update Lane set Width = 9e999 where rowid = 1', 'Width'),
    ('drop table Link', 'Link'),
    ("update Link set laneNumber = 'abc' where rowid = 1", 'laneNumber'),
])
def test_a_network_file_the_open_would_refuse_is_refused_and_the_open_network_kept(net, tmp_path, damage, named,
                                                                                   layout):
    objects = Objects(net)
    damaged = tmp_path / 'damaged.kova'
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), damaged)
    with sqlite3.connect(str(damaged)) as db:
        db.execute(damage)
    db.close()
    to_earlier_layout(damaged, layout)
    stored = damaged.read_bytes()
    before = objects.state()
    with pytest.raises(ValueError, match='openNetFle\\(\\): argument 1 names a network file that cannot be opened') as raised:
        net.openNetFle(str(damaged))
    assert named in str(raised.value)
    # The network and every object the script holds are still there; the file is as it was.
    assert objects.state() == before and objects.a.name() == 'a' and objects.phase.phaseName() == 'main'
    assert damaged.read_bytes() == stored


@pytest.mark.parametrize('layout', ['version 4', 'version 2, header toggled'])
def test_a_sound_file_of_an_earlier_layout_still_opens(net, tmp_path, layout):
    sound = tmp_path / 'earlier.kova'
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), sound)
    to_earlier_layout(sound, layout)
    net.openNetFle(str(sound))
    assert len(net.links()) == 8


def test_values_in_range_still_pass(net):
    objects = Objects(net)
    link = net.createLink(line((0, 50), (100, 50)), 100, 'wide', True, METRIC)
    assert link is not None and link.laneCount() == 100
    objects.a.setLimitSpeed(50)
    assert objects.a.limitSpeed() == pytest.approx(50)
    objects.phase.setColorList([Online.ColorInterval('g', 25), Online.ColorInterval('黄', 3),
                                Online.ColorInterval('Red', 35)])
    assert [c.interval for c in objects.phase.listColor()] == [25, 3, 35]
    assert objects.departure.addDispatchInterval(1, 300, 0) != 0
    assert objects.simu.setSimuIntervalScheming(120.0) is None and objects.simu.simuIntervalScheming() == 120


# Colours in each accepted form and the one form they read back in (the network's own words; "gray"
# as given). The read-back form is taken again as it is.
COLOUR_FORMS = [('R', '红'), ('y', '黄'), ('G', '绿'), ('grey', '灰'), ('Green', '绿'), ('RED', '红'),
                ('红', '红'), ('灰', '灰'), ('gray', 'gray')]


def test_a_colour_reads_back_in_the_networks_own_words_which_the_setter_takes_again(net):
    objects = Objects(net)
    objects.phase.setColorList([Online.ColorInterval(given, 10) for given, _ in COLOUR_FORMS])
    read = [c.color for c in objects.phase.listColor()]
    assert read == [shown for _, shown in COLOUR_FORMS]
    objects.phase.setColorList([Online.ColorInterval(colour, 10) for colour in read])
    assert [c.color for c in objects.phase.listColor()] == read
    with pytest.raises(ValueError) as refused:
        objects.phase.setColorList([Online.ColorInterval('blue', 10)])
    for form in ('R, Y, G or gray', 'red, yellow, green or grey', '红, 黄, 绿 or 灰'):
        assert form in str(refused.value)


# How a script changes the network during a run, as the error says it.
HOW = (", as a run's threads do not: during a run, pause it (pauseSimu()), make the change in the simulator's "
       "afterPause (called on the GUI thread) and start it again (startSimu())")


def error_off_the_gui_thread(call):
    def attempt():
        try:
            call()
        except RuntimeError as error:
            return str(error)
        return None
    return on_other_thread(attempt)


def test_the_network_objects_setters_raise_off_the_gui_thread_and_change_nothing(net):
    objects = Objects(net)
    before = objects.state()
    calls = [
        ('ILink.setLimitSpeed', lambda: objects.a.setLimitSpeed(30)),
        ('ILink.setName', lambda: objects.a.setName('other')),
        ('ISignalPhase.setColorList', lambda: objects.phase.setColorList([Online.ColorInterval('G', 10)])),
        ('ISignalPlan.setName', lambda: objects.plan.setName('other')),
    ]
    for name, call in calls:
        assert error_off_the_gui_thread(call) == ('Kovari.%s(): changes the network; call it on the GUI thread%s'
                                                  % (name, HOW))
    assert objects.state() == before and objects.a.name() == 'a' and objects.plan.name() == 'fixed'
    # Their queries answer from any thread.
    assert on_other_thread(objects.a.limitSpeed) == objects.a.limitSpeed()


def test_the_vehicle_types_come_in_the_order_of_their_codes(net):
    codes = [t.vehicleTypeCode for t in net.vehicleTypes()]
    assert len(codes) > 1
    assert codes == sorted(codes)


# A lamp's colour given in either vocabulary, and the letter the lamp then shows.
LAMP_COLOURS = [('绿', 'G'), ('green', 'G'), ('Green', 'G'), ('g', 'G'), ('红', 'R'), ('RED', 'R'), ('Yellow', 'Y'),
                ('黄', 'Y'), ('灰', 'gray'), ('grey', 'gray'), ('gray', 'gray')]


def test_a_lamp_takes_its_colour_in_either_vocabulary_and_refuses_another_word(net):
    a, b, connector = netkit.two_joined_links(net)
    lane_connector = connector.laneConnectors()[0]
    controller = net.createSignalController('junction')
    plan = net.createSignalPlan(controller, 'fixed', 60, 0, 0, 3600)
    phase = net.createSignalPlanSignalPhase(plan, 'main', [Online.ColorInterval('G', 30), Online.ColorInterval('R', 30)])
    lamp = net.createSignalLamp(phase, 'lamp', lane_connector.fromLane().id(), lane_connector.toLane().id(), 0.5)
    shown = []
    for given, _ in LAMP_COLOURS:
        lamp.setLampColor(given)
        shown.append(lamp.color())
    assert shown == [letter for _, letter in LAMP_COLOURS]
    lamp.setLampColor('R')
    with pytest.raises(ValueError, match=r'Kovari\.ISignalLamp\.setLampColor\(\): argument 1 is an unknown colour'):
        lamp.setLampColor('purple')
    assert lamp.color() == 'R'
    # The phase's list answers the network's words whichever form it was given in.
    phase.setColorList([Online.ColorInterval('g', 30), Online.ColorInterval('红', 30)])
    assert [c.color for c in phase.listColor()] == ['绿', '红']


# The detectors' times and intervals are 32-bit values: one past that width is an OverflowError
# naming the method, and the detector keeps what it had (it was stored cut to its low 32 bits:
# 2**31 as -2147483648, 2**32 + 5 as 5). The widest value that fits is still stored.
def _collector(objects):
    return objects.net.createVehiCollectorOnLink(objects.a.lanes()[0], 30, METRIC)


def _queue_counter(objects):
    return objects.net.createVehiQueueCounterOnLink(objects.a.lanes()[0], 60, METRIC)


def _travel_detector(objects):
    return objects.net.createVehicleTravelDetector_link2link(objects.a, objects.b, 10, 50, METRIC)[0]


DETECTORS = [('collector', _collector), ('queue counter', _queue_counter), ('travel detector', _travel_detector)]
WIDE_TIMES = [('setFromTime', 'fromTime', 2 ** 31), ('setToTime', 'toTime', 2 ** 32 + 5),
              ('setFromTime', 'fromTime', -2 ** 31 - 1), ('setToTime', 'toTime', 3e9)]


@pytest.mark.parametrize('kind, make', DETECTORS, ids=[d[0] for d in DETECTORS])
def test_detector_times_past_32_bits_raise_and_keep_the_old_time(net, kind, make):
    detector = make(Objects(net))
    assert detector is not None
    for setter, getter, wide in WIDE_TIMES:
        before = getattr(detector, getter)()
        with pytest.raises(OverflowError, match=r'\.%s\(\): argument 1 is out of range' % setter):
            getattr(detector, setter)(wide)
        assert getattr(detector, getter)() == before, (setter, wide)
    detector.setToTime(2 ** 31 - 1)
    assert detector.toTime() == 2 ** 31 - 1
    if hasattr(detector, 'setAggregateInterval'):
        interval = detector.aggregateInterval()
        with pytest.raises(OverflowError):
            detector.setAggregateInterval(2 ** 31)
        assert detector.aggregateInterval() == interval


# The same width where a record's field, a box or a constructor takes a 32-bit `long`: an
# OverflowError, the field keeping its value.
def _written(make, field, value):
    def write():
        target = make()
        before = getattr(target, field)
        try:
            setattr(target, field, value)
        finally:
            assert getattr(target, field) == before
    return write


LONG_VALUES = [
    ('record field 2**31', _written(Online.VehicleStatus, 'vehiId', 2 ** 31)),
    ('record field -2**31-1', _written(Online.VehicleStatus, 'startLinkId', -2 ** 31 - 1)),
    ('record field 2**32+5', _written(Online.VehiclePosition, 'mrBatchNumber', 2 ** 32 + 5)),
    ('box value', _written(lambda: Kovari.objlong(3), 'value', 2 ** 32 + 5)),
    ('box constructor', lambda: Kovari.objlong(2 ** 31)),
    ('record constructor', lambda: Online.RoutingFlowRatio(2 ** 31, 0.5)),
    ('composition constructor', lambda: Online.VehiComposition(2 ** 32 + 5, 100.0)),
    ('an item of a list of ids', lambda: Kovari.NetInterface().updateRoutingLaneConnector(None, None, [1, 2 ** 32 + 5],
                                                                                           [1])),
]


@pytest.mark.parametrize('label, call', LONG_VALUES, ids=[c[0] for c in LONG_VALUES])
def test_a_long_past_32_bits_raises_wherever_it_is_taken(label, call):
    with pytest.raises(OverflowError):
        call()


def test_a_long_that_fits_is_taken_whole():
    record = Online.VehicleStatus()
    record.vehiId, record.startLinkId = 2 ** 31 - 1, -2 ** 31
    assert (record.vehiId, record.startLinkId) == (2 ** 31 - 1, -2 ** 31)
    box = Kovari.objlong(-2 ** 31)
    box.value = 2 ** 31 - 1
    assert box.value == 2 ** 31 - 1
    assert Online.RoutingFlowRatio(2 ** 31 - 1, 0.5).routingID == 2 ** 31 - 1


def test_a_constructor_refusal_names_the_class_as_scripts_call_it():
    with pytest.raises(OverflowError, match=r'^Kovari\.objlong\(\): argument 1 is out of range for a C\+\+ long'):
        Kovari.objlong(2 ** 31)
    with pytest.raises(ValueError, match=r'^Kovari\.Online\.ColorInterval\(\): argument 2 is not a whole number'):
        Online.ColorInterval('G', 2.5)


# An override's answer of a 32-bit long past that width is an answer of the wrong type: the native
# caller gets the zero result and the warning, never the answer cut to its low bits.
@pytest.mark.parametrize('answer, received', [(2 ** 32 + 5, 0), (-2 ** 31 - 1, 0), (2 ** 31 - 1, 2 ** 31 - 1)])
def test_an_override_answering_a_long_past_32_bits_is_refused(answer, received):
    from kovarikit import KIT, address
    import warnings

    class Answering(Kovari.IVehicle):
        def id(self):
            return answer

    vehicle = Answering()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        assert KIT.kit_vehicle_id(address(vehicle)) == received
    texts = [str(w.message) for w in caught if w.category is RuntimeWarning]
    assert texts == ([] if received else ['Invalid return value in function IVehicle.id, expected long, got int.'])

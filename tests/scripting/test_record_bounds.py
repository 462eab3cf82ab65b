"""A record a script hands to a create or update call holds only values the next open reads back:
a value out of the bounds the open checks the stored rows against is a ValueError naming the field,
its range with the unit, and the value; nothing is made or changed. A sound zone is saved and read
back by the next open without a notice. Runs in its own interpreter (one host per process)."""

import os
import shutil

import pytest

from conftest import EXAMPLES
from kovarikit import run_script

# The head of a script on a copy of the crossroads network (see crossroads()).
OPEN_CROSSROADS = '''
import sys
import Kovari
from PySide2.QtWidgets import QApplication
app = QApplication([])
iface = Kovari.KovariHeadless().build(None, {'__netfilepath': sys.argv[1], '__workspace': sys.argv[2],
                                             '__simuafterload': False})
net = iface.netInterface()
link = net.links()[0]
'''

SCRIPT = OPEN_CROSSROADS + '''
def param(**values):
    p = Kovari.Online.DynaRoadWorkZoneParam()
    p.roadId = link.id()
    p.mlFromLaneNumber = [1]
    p.location, p.length, p.limitSpeed = 10.0, 20.0, 40.0
    for key, value in values.items():
        setattr(p, key, value)
    return p

zone = net.createRoadWorkZone(param())
print('made', zone is not None, flush=True)
CASES = [('limitSpeed', 1e18, 'limitSpeed is out of range: give 0 to 3600 km/h (1e+18)'),
         ('limitSpeed', -5.0, 'limitSpeed is out of range: give 0 to 3600 km/h (-5)'),
         ('limitSpeed', float('nan'), 'limitSpeed is not a finite number'),
         ('location', 1e18, 'location is out of range: give 0 to 100000000 m (1e+18)'),
         ('length', float('inf'), 'length is not a finite number')]
for field, value, expected in CASES:
    for call in ('create', 'update'):
        p = param(**{field: value})
        zones = len(net.roadWorkZones())
        try:
            if call == 'create':
                net.createRoadWorkZone(p)
            else:
                p.id = zone.id()
                net.updateRoadWorkZone(p)
            print('accepted', call, field, value, flush=True)
        except ValueError as e:
            assert expected in str(e), str(e)
            assert len(net.roadWorkZones()) == zones
            assert abs(net.findRoadWorkZone(zone.id()).limitSpeed(Kovari.Metric) - 40) < 1e-6
            print('refused', call, field, flush=True)
# The accident and limited zones' records, under the same bounds.
for make, record in ((net.createAccidentZone, Kovari.Online.DynaAccidentZoneParam),
                     (net.createLimitedZone, Kovari.Online.DynaLimitedZoneParam)):
    for field, value, expected in (('location', 1e18, 'location is out of range: give 0 to 100000000 m (1e+18)'),
                                   ('limitSpeed', 1e18, 'limitSpeed is out of range: give 0 to 3600 km/h'),
                                   ('length', -1.0, 'length is out of range')):
        p = record()
        p.roadId, p.mlFromLaneNumber, p.location, p.length = link.id(), [1], 10.0, 20.0
        setattr(p, field, value)
        try:
            make(p)
            print('zone accepted', record.__name__, field, flush=True)
        except ValueError as e:
            assert expected in str(e), str(e)
            print('zone refused', record.__name__, field, flush=True)
print('zones', len(net.accidentZones()), len(net.limitedZones()), flush=True)
print('saved', net.saveRoadNet(), zone.id(), flush=True)
'''

REOPEN = '''
import sys
import Kovari
from PySide2.QtWidgets import QApplication
app = QApplication([])
iface = Kovari.KovariHeadless().build(None, {'__netfilepath': sys.argv[1], '__workspace': sys.argv[2],
                                             '__simuafterload': False})
zone = iface.netInterface().findRoadWorkZone(int(sys.argv[3]))
print('read', zone is not None and round(zone.limitSpeed(Kovari.Metric), 6), flush=True)
'''


def test_out_of_bounds_values_are_value_errors_and_a_sound_zone_reads_back(tmp_path):
    network = tmp_path / 'crossroads.kova'
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), network)
    workspace = tmp_path / 'workspace'
    workspace.mkdir()
    done = run_script(SCRIPT, tmp_path, timeout=120, args=[str(network), str(workspace)])
    assert done.returncode == 0, done.stdout + done.stderr
    assert 'made True' in done.stdout
    assert 'accepted' not in done.stdout, done.stdout
    assert done.stdout.count('refused') == 16, done.stdout
    assert 'zones 0 0' in done.stdout, done.stdout
    saved = [line for line in done.stdout.splitlines() if line.startswith('saved')]
    assert saved and saved[0].split()[1] == 'True', done.stdout
    again = run_script(REOPEN, tmp_path, timeout=120, args=[str(network), str(workspace), saved[0].split()[2]])
    assert again.returncode == 0, again.stderr
    assert 'read 40.0' in again.stdout, again.stdout + again.stderr
    assert '[错误信息]' not in again.stderr and '[提示信息]' not in again.stderr, again.stderr


# The setters whose value goes into a stored column are the module's table of them (the one the
# module's checks and the interface objects look up): each is walked here, so a setter added to the
# table without a case below fails. Per setter: how to reach its object, and its getter.
STORED_SETTERS = '''
import ctypes
import math
import sys
import Kovari
from PySide2.QtCore import QPointF
from PySide2.QtWidgets import QApplication
app = QApplication([])

MODULE = ctypes.CDLL(Kovari.__file__)
MODULE.kovariStoredSetterMethod.restype = ctypes.c_char_p
MODULE.kovariStoredSetterBounds.argtypes = [ctypes.c_int, ctypes.POINTER(ctypes.c_double),
                                            ctypes.POINTER(ctypes.c_double)]

iface = Kovari.KovariHeadless().build(None, {'__netfilepath': sys.argv[1], '__workspace': sys.argv[2],
                                             '__simuafterload': False})
net = iface.netInterface()
made = {
    'link': net.links()[0],
    'sidewalk': net.createPedestrianSideWalkRegion([QPointF(0, 60), QPointF(40, 60)]),
    'crosswalk': net.createPedestrianCrossWalkRegion(QPointF(50, 60), QPointF(50, 80)),
    'stair': net.createPedestrianStairRegion(QPointF(70, 60), QPointF(90, 60)),
}
# A bus line over the first link with a stop on it, and a toll lane with one point there.
first = made['link']
made['busline'] = net.createBusLine([first])
station = net.createBusStation(first.lanes()[0], 20, 30, 'stop', Kovari.UnitOfMeasure.Metric)
assert net.addBusStationToLine(made['busline'], station)
made['stop'] = made['busline'].stationLines()[0]
toll = Kovari.Online.TollStation.DynaTollLane()
toll.name, toll.roadId, toll.laneNumber = 'toll', first.id(), first.lanes()[0].number()
toll.location, toll.length, toll.tollPointLen, toll.speedId, toll.endTime = 10, 20, 8, 1, 3600
point = Kovari.Online.TollStation.DynaTollPoint()
point.timeDisId, point.location, point.tollType, point.enable = 1, 12, 1, True
toll.tollPoint = [point]
tolllane = net.createTollLane(toll)
made['tollpoint'] = tolllane.tollPoints()[0]
ACCESS = {
    'ILink.setLimitSpeed': ('link', 'setLimitSpeed', 'limitSpeed'),
    'ILink.setMinSpeed': ('link', 'setMinSpeed', 'minSpeed'),
    'IPedestrianRegion.setExpectSpeedFactor': ('sidewalk', 'setExpectSpeedFactor', 'getExpectSpeedFactor'),
    'IPedestrianRegion.setElevation': ('crosswalk', 'setElevation', 'getElevation'),
    'IPedestrianSideWalkRegion.setWidth': ('sidewalk', 'setWidth', 'getWidth'),
    'IPedestrianCrossWalkRegion.setWidth': ('crosswalk', 'setWidth', 'getWidth'),
    'IPedestrianCrossWalkRegion.setRedLightSpeedFactor': ('crosswalk', 'setRedLightSpeedFactor',
                                                          'getRedLightSpeedFactor'),
    'IPedestrianStairRegion.setWidth': ('stair', 'setWidth', 'getWidth'),
    'IPedestrianStairRegion.setTransmissionSpeed': ('stair', 'setTransmissionSpeed', 'getTransmissionSpeed'),
    'IPedestrianStairRegion.setHeadroom': ('stair', 'setHeadroom', 'getHeadroom'),
    'IBusLine.setDispatchFreq': ('busline', 'setDispatchFreq', 'dispatchFreq'),
    'IBusLine.setDispatchStartTime': ('busline', 'setDispatchStartTime', 'dispatchStartTime'),
    'IBusLine.setDispatchEndTime': ('busline', 'setDispatchEndTime', 'dispatchEndTime'),
    'IBusLine.setDesirSpeed': ('busline', 'setDesirSpeed', 'desirSpeed'),
    'IBusLine.setPassCountAtStartTime': ('busline', 'setPassCountAtStartTime', 'passCountAtStartTime'),
    'IBusStationLine.setBusParkingTime': ('stop', 'setBusParkingTime', 'busParkingTime'),
    'IBusStationLine.setGetOutPercent': ('stop', 'setGetOutPercent', 'getOutPercent'),
    'IBusStationLine.setGetOnTimePerPerson': ('stop', 'setGetOnTimePerPerson', 'getOnTimePerPerson'),
    'IBusStationLine.setGetOutTimePerPerson': ('stop', 'setGetOutTimePerPerson', 'getOutTimePerPerson'),
    'ITollPoint.setTollType': ('tollpoint', 'setTollType', 'tollType'),
    'ITollPoint.setTimeDisId': ('tollpoint', 'setTimeDisId', 'timeDisId'),
}
# Whole-number setters: the values next to the bounds are whole numbers too (a fraction is refused
# as such), and a value past 32 bits is refused by the conversion.
WHOLE = {'IBusLine.setDispatchFreq', 'IBusLine.setDispatchStartTime', 'IBusLine.setDispatchEndTime',
         'IBusLine.setPassCountAtStartTime', 'IBusStationLine.setBusParkingTime', 'ITollPoint.setTollType',
         'ITollPoint.setTimeDisId'}
# Setters whose value must also name an object of the network (a toll point's service distribution
# set): the column's bounds name none here, and are refused as such.
NAMING = {'ITollPoint.setTimeDisId': "not a service distribution set's id"}
saved = []
for i in range(MODULE.kovariStoredSetterCount()):
    method = MODULE.kovariStoredSetterMethod(i).decode()
    if method not in ACCESS:
        print('nocase', method, flush=True)
        continue
    low, high = ctypes.c_double(), ctypes.c_double()
    assert MODULE.kovariStoredSetterBounds(i, ctypes.byref(low), ctypes.byref(high)), method
    low, high = low.value, high.value
    obj, setter, getter = made[ACCESS[method][0]], *ACCESS[method][1:]
    whole = method in WHOLE
    if whole:
        low, high = int(low), int(high)
    kept = getattr(obj, getter)()
    for bound in (low, high):
        if method in NAMING:
            try:
                getattr(obj, setter)(bound)
                print('accepted', method, bound, flush=True)
            except ValueError as e:
                assert NAMING[method] in str(e), str(e)
            bound = kept
        else:
            getattr(obj, setter)(bound)
        assert getattr(obj, getter)() == bound, (method, bound, getattr(obj, getter)())
        outsides = ((low - 1, high + 1) if whole else
                    (math.nextafter(low, -math.inf), math.nextafter(high, math.inf), math.nan, math.inf))
        for outside in outsides:
            try:
                getattr(obj, setter)(outside)
                print('accepted', method, outside, flush=True)
            except OverflowError as e:
                assert whole and not -2 ** 31 <= outside < 2 ** 31, (method, outside, str(e))
            except ValueError as e:
                assert ('Kovari.%s(): argument 1 is' % method) in str(e), str(e)
                assert 'out of range: give' in str(e) or 'not a finite number' in str(e), str(e)
            assert getattr(obj, getter)() == bound, (method, outside)
    saved.append('%s=%r' % (method, kept if method in NAMING else high))
    print('walked', method, flush=True)
ids = {'sidewalk': made['sidewalk'].getId(), 'crosswalk': made['crosswalk'].getId(), 'stair': made['stair'].getId(),
       'busline': made['busline'].id(), 'station': station.id(), 'tolllane': tolllane.id()}
print('saved', net.saveRoadNet(), flush=True)
print('ids', repr(ids), flush=True)
print('values', ';'.join(saved), flush=True)
'''

STORED_REOPEN = '''
import ast
import sys
import Kovari
from PySide2.QtWidgets import QApplication
app = QApplication([])
iface = Kovari.KovariHeadless().build(None, {'__netfilepath': sys.argv[1], '__workspace': sys.argv[2],
                                             '__simuafterload': False})
net = iface.netInterface()
ids = ast.literal_eval(sys.argv[3])
found = {'link': net.links()[0], 'sidewalk': net.findPedestrianSideWalkRegion(ids['sidewalk']),
         'crosswalk': net.findPedestrianCrossWalkRegion(ids['crosswalk']),
         'stair': net.findPedestrianStairRegion(ids['stair']), 'busline': net.findBusline(ids['busline']),
         'stop': net.findBusStationLineByStationId(ids['station'])[0],
         'tollpoint': net.findTollLane(ids['tolllane']).tollPoints()[0]}
print('read', ';'.join('%s=%r' % (key, found[key].__getattribute__(getter)()) for key, getter in
                       ast.literal_eval(sys.argv[4])), flush=True)
'''


def test_every_stored_setter_takes_its_bounds_refuses_beyond_and_the_bounds_read_back(tmp_path):
    network = tmp_path / 'crossroads.kova'
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), network)
    workspace = tmp_path / 'workspace'
    workspace.mkdir()
    done = run_script(STORED_SETTERS, tmp_path, timeout=120, args=[str(network), str(workspace)])
    assert done.returncode == 0, done.stdout + done.stderr
    assert 'nocase' not in done.stdout and 'accepted' not in done.stdout, done.stdout
    assert 'walked ILink.setLimitSpeed' in done.stdout, done.stdout
    assert 'saved True' in done.stdout, done.stdout
    lines = dict(line.split(' ', 1) for line in done.stdout.splitlines() if ' ' in line)
    values = dict(item.split('=') for item in lines['values'].split(';'))
    access = {'ILink.setLimitSpeed': ('link', 'limitSpeed'), 'ILink.setMinSpeed': ('link', 'minSpeed'),
              'IPedestrianRegion.setExpectSpeedFactor': ('sidewalk', 'getExpectSpeedFactor'),
              'IPedestrianRegion.setElevation': ('crosswalk', 'getElevation'),
              'IPedestrianSideWalkRegion.setWidth': ('sidewalk', 'getWidth'),
              'IPedestrianCrossWalkRegion.setWidth': ('crosswalk', 'getWidth'),
              'IPedestrianCrossWalkRegion.setRedLightSpeedFactor': ('crosswalk', 'getRedLightSpeedFactor'),
              'IPedestrianStairRegion.setWidth': ('stair', 'getWidth'),
              'IPedestrianStairRegion.setTransmissionSpeed': ('stair', 'getTransmissionSpeed'),
              'IPedestrianStairRegion.setHeadroom': ('stair', 'getHeadroom'),
              'IBusLine.setDispatchFreq': ('busline', 'dispatchFreq'),
              'IBusLine.setDispatchStartTime': ('busline', 'dispatchStartTime'),
              'IBusLine.setDispatchEndTime': ('busline', 'dispatchEndTime'),
              'IBusLine.setDesirSpeed': ('busline', 'desirSpeed'),
              'IBusLine.setPassCountAtStartTime': ('busline', 'passCountAtStartTime'),
              'IBusStationLine.setBusParkingTime': ('stop', 'busParkingTime'),
              'IBusStationLine.setGetOutPercent': ('stop', 'getOutPercent'),
              'IBusStationLine.setGetOnTimePerPerson': ('stop', 'getOnTimePerPerson'),
              'IBusStationLine.setGetOutTimePerPerson': ('stop', 'getOutTimePerPerson'),
              'ITollPoint.setTollType': ('tollpoint', 'tollType'),
              'ITollPoint.setTimeDisId': ('tollpoint', 'timeDisId')}
    getters = [access[method] for method in values]
    again = run_script(STORED_REOPEN, tmp_path, timeout=120,
                       args=[str(network), str(workspace), lines['ids'], repr(getters)])
    assert again.returncode == 0, again.stdout + again.stderr
    read = [line for line in again.stdout.splitlines() if line.startswith('read ')]
    assert read, again.stdout + again.stderr
    got = [float(item.split('=')[1]) for item in read[0][5:].split(';')]
    assert got == [float(v) for v in values.values()], (got, values)
    assert '[错误信息]' not in again.stderr and '[提示信息]' not in again.stderr, again.stderr


# Ids and times a record keeps in 32 bits: a larger value is refused naming the field, never cut
# into another value; nothing is made or changed. The field itself refuses it (an OverflowError on
# assignment), so it never reaches the network's own check of the record (a ValueError).
WIDE_VALUES = OPEN_CROSSROADS + '''PAST = 2 ** 31
CASES = [('createReconstruction', Kovari.Online.DynaReconstructionParam, 'id', PAST),
         ('createReconstruction', Kovari.Online.DynaReconstructionParam, 'roadWorkZoneId', PAST + 5),
         ('createReconstruction', Kovari.Online.DynaReconstructionParam, 'limitedZoneId', 2 ** 40),
         ('updateReconStruction', Kovari.Online.DynaReconstructionParam, 'id', PAST),
         ('createLimitedZone', Kovari.Online.DynaLimitedZoneParam, 'duration', PAST),
         ('createLimitedZone', Kovari.Online.DynaLimitedZoneParam, 'duration', -PAST - 1),
         ('updateLimitedZone', Kovari.Online.DynaLimitedZoneParam, 'duration', PAST)]
for method, record, field, value in CASES:
    p = record()
    if record is Kovari.Online.DynaLimitedZoneParam:
        p.roadId, p.mlFromLaneNumber = link.id(), [1]
    try:
        setattr(p, field, value)
        getattr(net, method)(p)
        print('accepted', method, field, value, flush=True)
    except OverflowError as e:
        assert "'%s' is out of range for a C++ long of 32 bits (%d)" % (field, value) in str(e), str(e)
        print('refused', method, field, flush=True)
    except ValueError as e:
        assert '%s is out of range: give ' % field in str(e) and '(%d)' % value in str(e), str(e)
        print('refused', method, field, flush=True)
print('made', len(net.reconstructions()), len(net.limitedZones()), flush=True)
'''


def crossroads(tmp_path):
    """The arguments of a script run on a copy of the crossroads network: its path and a workspace."""
    network = tmp_path / 'crossroads.kova'
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), network)
    workspace = tmp_path / 'workspace'
    workspace.mkdir()
    return [str(network), str(workspace)]


def refusals_on_crossroads(script, tmp_path, refused):
    """The output of script run on a copy of the crossroads network, which accepted none of its
    cases and refused `refused` of them."""
    done = run_script(script, tmp_path, timeout=120, args=crossroads(tmp_path))
    assert done.returncode == 0, done.stdout + done.stderr
    assert 'accepted' not in done.stdout, done.stdout
    assert done.stdout.count('refused') == refused, done.stdout
    return done.stdout


def test_values_past_32_bits_are_refused_naming_the_field(tmp_path):
    out = refusals_on_crossroads(WIDE_VALUES, tmp_path, 7)
    assert 'made 0 0' in out, out


# Values an object takes only where it lies: a stop's start and length on its lane, a lamp's
# distance on its lane or lane connector, a detector's distance on its lane and a travel
# detector's ends' on their links, a stop's type, a toll lane's working time. Each value
# the object cannot take is a ValueError naming the method, the argument and the range, and the
# object stays as it was (a stop is neither shortened nor moved).
PLACES = OPEN_CROSSROADS + '''
METRIC = Kovari.UnitOfMeasure.Metric
lane = link.lanes()[0]
station = net.createBusStation(lane, 20, 30, 'stop', METRIC)
lamp = net.signalLamps()[0]
param = Kovari.Online.TollStation.DynaTollLane()
param.name, param.roadId, param.laneNumber = 'toll', link.id(), lane.number()
param.location, param.length, param.tollPointLen, param.speedId, param.endTime = 10, 20, 8, 1, 3600
point = Kovari.Online.TollStation.DynaTollPoint()
point.timeDisId, point.location, point.tollType, point.enable = 1, 12, 1, True
param.tollPoint = [point]
toll = net.createTollLane(param)
collector = net.createVehiCollectorOnLink(lane, 10, METRIC)
counter = net.createVehiQueueCounterOnLink(lane, 12, METRIC)
travel = net.createVehicleTravelDetector_link2link(link, net.links()[1], 10, 20, METRIC)[0]
lc = net.connectors()[0].laneConnectors()[0]

def state():
    times = toll.dynaTollLane()
    return (round(station.x(), 6), round(station.y(), 6), round(station.length(), 6), round(station.distance(), 6),
            station.stationType(), times.startTime, times.endTime, collector.distToStart(), counter.distToStart(),
            collector.point().toTuple(), travel.distance_startDetector(), travel.distance_endDetector(),
            len(net.vehiInfoCollectors()), len(net.vehiQueueCounters()), len(net.vehiTravelDetectors()))

CASES = [(station, 'setLength', (-5.0,), 'argument 1 is out of range: give '),
         (station, 'setLength', (1e18,), 'argument 1 is out of range: give '),
         (station, 'setLength', (1e18, METRIC), ' m (1e+18)'),
         (station, 'setDistToStart', (1e18,), 'argument 1 is out of range: give 0 to '),
         (station, 'setDistToStart', (-5.0, METRIC), 'argument 1 is out of range: give 0 to '),
         (station, 'setType', (999,), 'argument 1 is out of range: give 1 to 2'),
         (lamp, 'setDistToStart', (1e18,), 'argument 1 is out of range: give 0 to '),
         (lamp, 'setDistToStart', (-5.0, METRIC), ' m (-5)'),
         (toll, 'setWorkTime', (600, 300), 'startTime 600 is after endTime 300'),
         (toll, 'setWorkTime', (-5, 300), 'startTime is out of range: give -1 to 1000000000 s (-5)'),
         (collector, 'setDistToStart', (1e18,), 'argument 1 is out of range: give 0 to '),
         (collector, 'setDistToStart', (-5.0, METRIC), ' m (-5)'),
         (counter, 'setDistToStart', (-5.0,), 'argument 1 is out of range: give 0 to '),
         (travel, 'setDistance_startDetector', (1e18, METRIC), ' m (1e+18)'),
         (travel, 'setDistance_endDetector', (-5.0,), 'argument 1 is out of range: give 0 to '),
         (net, 'createVehiCollectorOnLink', (lane, 1e18), 'createVehiCollectorOnLink(): argument 2 is out of range: '
          'give 0 to '),
         (net, 'createVehiCollectorOnConnector', (lc, -5.0, METRIC), 'argument 2 is out of range: give 0 to '),
         (net, 'createVehiQueueCounterOnLink', (lane, -5.0, METRIC), ' m (-5)'),
         (net, 'createVehiQueueCounterOnConnector', (lc, 1e18), 'argument 2 is out of range: give 0 to '),
         (net, 'createVehicleTravelDetector_link2link', (link, link, 1e18, 5.0), 'argument 3 is out of range: give 0 to '),
         (net, 'createVehicleTravelDetector_link2conn', (link, lc, 5.0, -5.0, METRIC), 'argument 4 is out of range: give 0 to '),
         (net, 'createVehicleTravelDetector_conn2link', (lc, link, -5.0, 5.0), 'argument 3 is out of range: give 0 to '),
         (net, 'createVehicleTravelDetector_conn2conn', (lc, lc, 1.0, 1e18, METRIC), ' m (1e+18)')]
before = state()
for obj, method, args, expected in CASES:
    try:
        getattr(obj, method)(*args)
        print('accepted', method, args, flush=True)
    except ValueError as e:
        assert expected in str(e), (method, args, str(e))
        assert str(e).startswith('Kovari.'), str(e)
        print('refused', method, flush=True)
    assert state() == before, (method, args, state(), before)
# Values within are taken.
station.setLength(25, METRIC)
station.setDistToStart(10, METRIC)
lamp.setDistToStart(1, METRIC)
toll.setWorkTime(0, 600)
collector.setDistToStart(4, METRIC)
counter.setDistToStart(6, METRIC)
travel.setDistance_startDetector(2, METRIC)
travel.setDistance_endDetector(3, METRIC)
made = (net.createVehiCollectorOnConnector(lc, 1, METRIC), net.createVehiQueueCounterOnConnector(lc, 0),
        net.createVehicleTravelDetector_conn2link(lc, link, 1, 2, METRIC))
print('made', made[0].distToStart(METRIC), made[1].distToStart(), len(made[2]), flush=True)
print('taken', round(station.length(METRIC), 6), round(station.distance(METRIC), 6), toll.dynaTollLane().endTime,
      flush=True)
print('detectors', round(collector.distToStart(METRIC), 6), round(counter.distToStart(METRIC), 6),
      round(travel.distance_startDetector(METRIC), 6), round(travel.distance_endDetector(METRIC), 6), flush=True)
'''


def test_values_an_object_takes_only_where_it_lies_are_value_errors_and_change_nothing(tmp_path):
    out = refusals_on_crossroads(PLACES, tmp_path, 23)
    assert 'taken 25.0 10.0 600' in out, out
    assert 'made 1.0 0.0 2' in out, out
    assert "detectors 4.0 6.0 2.0 3.0" in out, out

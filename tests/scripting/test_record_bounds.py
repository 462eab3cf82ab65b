"""A record a script hands to a create or update call holds only values the next open reads back:
a value out of the bounds the open checks the stored rows against is a ValueError naming the field,
its range with the unit, and the value; nothing is made or changed. A sound zone is saved and read
back by the next open without a notice. Runs in its own interpreter (one host per process)."""

import os
import shutil

import pytest

from conftest import EXAMPLES
from kovarikit import run_script

SCRIPT = '''
import sys
import Kovari
from PySide2.QtWidgets import QApplication
app = QApplication([])

iface = Kovari.KovariHeadless().build(None, {'__netfilepath': sys.argv[1], '__workspace': sys.argv[2],
                                             '__simuafterload': False})
net = iface.netInterface()
link = net.links()[0]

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
    assert done.stdout.count('refused') == 10, done.stdout
    saved = [line for line in done.stdout.splitlines() if line.startswith('saved')]
    assert saved and saved[0].split()[1] == 'True', done.stdout
    again = run_script(REOPEN, tmp_path, timeout=120, args=[str(network), str(workspace), saved[0].split()[2]])
    assert again.returncode == 0, again.stderr
    assert 'read 40.0' in again.stdout, again.stdout + again.stderr
    assert '[错误信息]' not in again.stderr and '[提示信息]' not in again.stderr, again.stderr

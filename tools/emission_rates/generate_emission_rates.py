#!/usr/bin/env python3
"""Writes the emissions model's rate table from Eclipse SUMO's HBEFA3-based emission functions.

Runs SUMO's `emissionsMap` (Debian package `sumo`, needed only to regenerate the table, never to
build) once per emission class with a slope of 0 over the table's speed buckets (0 to 140 km/h,
converted to m/s) and acceleration buckets (-2 to 10 m/s^2 in steps of 0.1), and writes the
table in its own format: GBK, CR LF, two heading lines, then "class,gas,speed,acceleration,rate"
lines in g/s, by class and gas, then acceleration bucket, then speed bucket. The result is
compressed with xz next to its README (see KOVA_MODEL/EmissionsModel/resource/README.md).

Usage: generate_emission_rates.py OUTPUT.csv.xz
"""
import lzma
import subprocess
import sys
import tempfile
from pathlib import Path

# Emission class of the table -> SUMO emission class.
CLASSES = [
    ("小轿车", "HBEFA3/PC_G_EU4"),
    ("SUV", "HBEFA3/PC_D_EU5"),
    ("MPV商务车", "HBEFA3/LDV_G_EU4"),
    ("大客车", "HBEFA3/Bus"),
    ("厢式货车", "HBEFA3/LDV_D_EU5"),
    ("挂车", "HBEFA3/HDV_D_EU4"),
]
# Gas of the table -> SUMO's output name (mg/s).
GASES = [("CO", "CO"), ("CO2", "CO2"), ("THC", "HC"), ("NOx", "NOx"), ("PM2.5", "PMx")]
SPEEDS_KMH = list(range(0, 141))  # 140 stands for "140<="
ACCELERATION_TENTHS = list(range(-20, 101))  # -20 stands for "<=-2", 100 for "10<="


def speed_text(kmh):
    return "140<=" if kmh == 140 else str(kmh)


def acceleration_text(tenths):
    if tenths == -20:
        return "<=-2"
    if tenths == 100:
        return "10<="
    value = tenths / 10
    return str(int(value)) if tenths % 10 == 0 else repr(value)


def rate_text(grams_per_second):
    text = "{:.10G}".format(grams_per_second)
    return "0" if text in ("0", "-0") else text


def sumo_map(sumo_class, workdir):
    """{(speed bucket, acceleration tenths): {sumo gas: mg/s}} for one class."""
    table = {}
    out = Path(workdir) / "map.csv"
    for kmh in SPEEDS_KMH:
        # One speed per call: the speed is given exactly, not accumulated from a step.
        v = kmh / 3.6
        subprocess.run(
            ["emissionsMap", "-e", sumo_class, "--v-min", repr(v), "--v-max", repr(v), "--v-step", "1",
             "--a-min", "-2", "--a-max", "10.001", "--a-step", "0.1", "--s-min", "0", "--s-max", "0",
             "--s-step", "1", "--precision", "9", "-o", str(out)],
            check=True, stdout=subprocess.DEVNULL)
        accelerations = []
        for line in out.read_text().splitlines():
            _v, a, _s, gas, value = line.split(";")
            if not accelerations or accelerations[-1] != a:
                accelerations.append(a)
            tenths = ACCELERATION_TENTHS[len(accelerations) - 1]
            table.setdefault((kmh, tenths), {})[gas] = float(value)
        if len(accelerations) != len(ACCELERATION_TENTHS):
            sys.exit("%s: %d accelerations at %d km/h" % (sumo_class, len(accelerations), kmh))
    return table


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    lines = ["车辆类型,排放类型,车速,加速度,排放因子", "字段,CO/CO2/THC/NOx/PM2.5,km/h,m/s^2,g/s"]
    with tempfile.TemporaryDirectory() as workdir:
        for name, sumo_class in CLASSES:
            table = sumo_map(sumo_class, workdir)
            for gas, sumo_gas in GASES:
                for tenths in ACCELERATION_TENTHS:
                    for kmh in SPEEDS_KMH:
                        mg = max(table[(kmh, tenths)][sumo_gas], 0.0)
                        lines.append(",".join([name, gas, speed_text(kmh), acceleration_text(tenths),
                                               rate_text(mg / 1000)]))
    data = ("\r\n".join(lines) + "\r\n").encode("gbk")
    Path(sys.argv[1]).write_bytes(lzma.compress(data, preset=9 | lzma.PRESET_EXTREME))
    print("%d data lines" % (len(lines) - 2))


if __name__ == "__main__":
    main()

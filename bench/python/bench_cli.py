"""The command line the Python benchmarks share: --version answers "<program> <version>", the
release of the module Kovari they run with (the wrappers in build/bin name the program through
KOVA_PROGRAM_NAME and point PYTHONPATH at the build's module)."""

import argparse
import os


def parser():
    import Kovari
    made = argparse.ArgumentParser(prog=os.environ.get('KOVA_PROGRAM_NAME') or None)
    made.add_argument('--version', action='version', version='%(prog)s ' + Kovari.__version__)
    return made

# Loaded by Python as Orca starts (from PYTHONPATH): Orca's debug log, the
# file named by TOVIKBIT_ORCA_DEBUG, is written a line at a time, so that a
# test reads each line as soon as Orca has logged it (Orca opens it with
# Python's default buffering, which holds back the last few kilobytes).
import builtins
import os

_path = os.environ.get("TOVIKBIT_ORCA_DEBUG")
_open = builtins.open


def _open_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if _path and file == _path and "b" not in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


if _path:
    builtins.open = _open_line_buffered

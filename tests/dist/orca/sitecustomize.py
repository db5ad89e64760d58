# Loaded by Python as Orca starts (from PYTHONPATH): writes what Orca logs of
# its braille output, each line it sends to the display, to the file named by
# TOVIKBIT_BRAILLE_LOG, one record a line, as it is logged.
import logging
import os

_path = os.environ.get("TOVIKBIT_BRAILLE_LOG")
if _path:
    _handler = logging.FileHandler(_path, encoding="utf-8")
    _handler.setFormatter(logging.Formatter("%(message)s"))
    logging.getLogger("braille").addHandler(_handler)

#!/usr/bin/python3
"""orca-of-its-own.py ARGUMENT...: runs Debian's Orca with these arguments,
as /usr/bin/orca does, in a session of the check's own, even where another
check runs an Orca of its own at the same time: Orca refuses to start while
any other process of the same user is called orca, whatever its session."""
import importlib.machinery
import importlib.util
import sys

loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
spec = importlib.util.spec_from_loader("orca_launcher", loader)
launcher = importlib.util.module_from_spec(spec)
loader.exec_module(launcher)
launcher.otherOrcas = lambda: []  # each check's Orca speaks in its own session only
sys.argv = ["orca"] + sys.argv[1:]
sys.exit(launcher.main())

#!/usr/bin/env python3
"""hold-pty.py: makes a pseudo-terminal, prints its device's path, and holds
its far end until SIGTERM: the cable of a COM port mapped to it under wine.
The line starts at 9600 bit/s, two stop bits, modem control on (-clocal),
so that 300 bit/s, one stop bit and clocal can only be the program's."""
import os
import pty
import signal
import termios

master, device = pty.openpty()
attributes = termios.tcgetattr(device)
attributes[2] = (attributes[2] | termios.CSTOPB) & ~termios.CLOCAL
attributes[4] = attributes[5] = termios.B9600
termios.tcsetattr(device, termios.TCSANOW, attributes)
print(os.ttyname(device), flush=True)
os.close(device)
signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
while True:
    signal.pause()

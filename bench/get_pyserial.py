"""get_pyserial.py PATH: what `tq73ctl get -p PATH` asks the device, as a short pyserial script would ask it.

Sends each query with its CR, reads the reply up to its CR and prints the payloads, one a line.
"""
import sys

import serial

QUERIES = (b"GINF", b"GBRTA", b"GXCHA", b"GBRTB", b"GXCHB")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: get_pyserial.py PATH")
    with serial.Serial(sys.argv[1], timeout=0.5) as port:
        for query in QUERIES:
            port.write(query + b"\r")
            reply = port.read_until(b"\r")
            if not reply.startswith(b"OK") or not reply.endswith(b"\r"):
                sys.exit(f"get_pyserial.py: {query.decode()} failed: {reply!r}")
            print(reply[2:-1].decode("ascii", "replace"))


main()

"""apply_all_pyserial.py FILE: what `tq73ctl apply --all FILE` does, as a pyserial script written for it would
do it, one port after another.

Asks each USB serial port GINF; on a TQ-73 loads both ports' settings (GBRTA, GXCHA, GBRTB, GXCHB), sends the
line and flow character commands whose values the file changes (SBRTA, SBRTB, SXCHA, SXCHB, in that order) and
reads back each setting it sent. Prints a line per port and the counts; exits 1 when a TQ-73 failed.
"""
import json
import sys

import serial
from serial.tools import list_ports

LINE_FIELDS = ("rate", "data", "parity", "stop", "flow")
CHARACTER_FIELDS = ("xon", "xoff")


def ask(port, command):
    port.write(command.encode("ascii") + b"\r")
    reply = port.read_until(b"\r")
    if not reply.startswith(b"OK") or not reply.endswith(b"\r"):
        raise IOError(f"{command}: {reply!r}")
    return reply[2:-1].decode("ascii").split(",")


def normal(field, value):
    if field == "rate":
        return str(int(value))
    if field in CHARACTER_FIELDS:
        return f"{int(value, 16):02X}"
    return value.upper()


def load(port):
    """{"A": {field: value}, "B": ...}, as the device reports them."""
    settings = {}
    for letter in "AB":
        line = ask(port, f"GBRT{letter}")[1:6]
        characters = ask(port, f"GXCH{letter}")[1:3]
        settings[letter] = dict(zip(LINE_FIELDS + CHARACTER_FIELDS, line + characters))
    return settings


def commands(loaded, wanted):
    """The commands that carry a change, in sending order, each with the query that reads it back."""
    lines, characters = [], []
    for letter in "AB":
        device = {field: normal(field, value) for field, value in loaded[letter].items()}
        goal = dict(device, **{f: normal(f, v) for f, v in wanted.get(letter.lower(), {}).items()})
        if any(goal[f] != device[f] for f in LINE_FIELDS):
            lines.append((f"SBRT{letter}," + ",".join(goal[f] for f in LINE_FIELDS), f"GBRT{letter}",
                          [goal[f] for f in LINE_FIELDS]))
        if any(goal[f] != device[f] for f in CHARACTER_FIELDS):
            characters.append((f"SXCH{letter}," + ",".join(goal[f] for f in CHARACTER_FIELDS), f"GXCH{letter}",
                               [goal[f] for f in CHARACTER_FIELDS]))
    return lines + characters


def apply(port, wanted):
    """"set, verified", "already matched", or raises IOError."""
    sent = commands(load(port), wanted)
    for command, _, _ in sent:
        ask(port, command)
    for command, query, values in sent:
        fields = ask(port, query)[1:1 + len(values)]
        if [normal(f, v) for f, v in zip(LINE_FIELDS if query.startswith("GBRT") else CHARACTER_FIELDS,
                                           fields)] != values:
            raise IOError(f"{command} reads back as {','.join(fields)}")
    return "set, verified" if sent else "already matched"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: apply_all_pyserial.py FILE")
    with open(sys.argv[1], encoding="utf-8") as file:
        wanted = json.load(file)
    counts = {"set": 0, "already matched": 0, "failed": 0, "no answer": 0, "skipped": 0}
    for info in sorted(list_ports.comports(), key=lambda p: p.device):
        if info.vid is None:  # not a USB port
            continue
        with serial.Serial(info.device, timeout=0.5) as port:
            port.write(b"GINF\r")
            reply = port.read_until(b"\r")
            if not reply.startswith(b"OKTQ-73,"):
                result = "no answer" if not reply else f"skipped: {reply!r}"
                counts[result.split(":")[0]] += 1
            else:
                try:
                    result = apply(port, wanted)
                    counts["set" if result.startswith("set") else result] += 1
                except (IOError, ValueError) as error:
                    result = f"failed: {error}"
                    counts["failed"] += 1
        print(f"{info.name}  {info.serial_number or '-'}  {result}")
    print(", ".join(f"{n} {what}" for what, n in counts.items()))
    sys.exit(1 if counts["failed"] else 0)


main()

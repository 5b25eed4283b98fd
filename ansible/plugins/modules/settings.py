#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright (c) 2026 TQ-73set contributors
# MIT License (see the collection's galaxy.yml)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: settings
short_description: Set the TQ-73s of a host
description:
  - Brings the settings of a TQ-73 serial interface device, or of every TQ-73 the host has, to those given, with
    C(tq73ctl apply). Only the settings commands whose values change are written, and each is read back.
  - C(changed) comes from the device, not from having run something. It is true when a settings command was
    written, even when the task then fails because the device reports another value than the one written.
  - In check mode it runs C(tq73ctl diff), which only loads the devices and writes nothing.
  - In diff mode it returns each device's settings before and after.
  - Any status of tq73ctl but 0 (in check mode, 0 or 1) fails the task with tq73ctl's message and status.
  - The user the module runs as must be able to open the serial ports, as a member of the C(dialout) group
    (logged in again after joining it), or through C(become).
version_added: 1.0.0
author: TQ-73set contributors
requirements:
  - tq73ctl on the managed host's PATH (the tq73set Debian package)
notes:
  - Managed hosts are Linux. For Windows hosts, run C(tq73ctl.exe --json) with M(ansible.windows.win_command);
    the manual shows how.
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
options:
  settings:
    description:
      - The settings wanted, in the configuration file's shape. Those left out keep the device's values.
      - Exactly one of C(settings) and C(src) is given.
    type: dict
    suboptions:
      a:
        description: Device port A.
        type: dict
        suboptions: &port_settings
          rate:
            description: Bits per second, 200 to 1000000.
            type: int
          data:
            description: Data bits.
            type: int
            choices: [7, 8]
          parity:
            description: None, odd or even.
            type: str
            choices: [N, O, E]
          stop:
            description: Stop bits.
            type: int
            choices: [1, 2]
          flow:
            description: Flow control, none, hardware (RTS-CTS) or software (Xon-Xoff).
            type: str
            choices: [N, H, S]
          xon:
            description: The XON character, two hexadecimal digits. Quote it, so that YAML keeps it text.
            type: str
          xoff:
            description: The XOFF character, two hexadecimal digits. Quote it, so that YAML keeps it text.
            type: str
      b:
        description: Device port B.
        type: dict
        suboptions: *port_settings
  src:
    description:
      - A configuration file on the managed host, as C(tq73ctl get --json) writes it.
      - Exactly one of C(settings) and C(src) is given.
    type: path
  port:
    description:
      - The port, by its name (C(ttyACM0)) or a path (C(/dev/serial/by-id/...)).
      - Without it and without C(all), the port with USB in its label; more than one such port fails.
    type: str
  all:
    description: Every TQ-73 the host has, up to 16 at once.
    type: bool
    default: false
  all_ports:
    description: With C(all), ask every serial port, not only those with USB in their label.
    type: bool
    default: false
  expect:
    description:
      - With C(all), fail (status 10) unless at least this many TQ-73s were set or already matched.
      - In check mode, unless at least this many TQ-73s were found.
    type: int
  force:
    description: Write all four settings commands, whatever changes.
    type: bool
    default: false
  verify:
    description: Read back what was written. Turned off, the device's OK is taken as done.
    type: bool
    default: true
  receipt:
    description:
      - A receipt on the managed host, a JSON line at a time, each made durable before going on. Each device
        about to be written gets a line with its settings before, written before the first settings command, and
        each device tried a line with its outcome. C(tq73ctl apply --undo RECEIPT) puts back what it recorded.
      - Not written in check mode.
    type: path
"""

EXAMPLES = r"""
- name: Set port A of the station's TQ-73
  tq73.device.settings:
    port: /dev/serial/by-id/usb-TQ_TQ-73_0001-if00
    settings:
      a:
        rate: 38400
        parity: E
      b:
        flow: H
    receipt: /var/lib/tq73/receipt.jsonl

- name: Every TQ-73 on the host from a reference file, ten of them
  tq73.device.settings:
    src: /etc/tq73/reference.json
    all: true
    expect: 10
"""

RETURN = r"""
devices:
  description: Each port tried, in port order.
  returned: when tq73ctl looked for ports
  type: list
  elements: dict
  contains:
    port:
      description: The system's name of the port.
      type: str
      sample: ttyACM0
    serial:
      description: The USB serial number; empty when the system gives none.
      type: str
    link:
      description: A port name that stays with the device, its /dev/serial/by-id/ link; empty when there is none.
      type: str
    firmware:
      description: The TQ-73's firmware version.
      type: str
      sample: Firmware Version 1.23
    outcome:
      description: >-
        What became of it. C(set), C(already-matched), C(failed), C(no-answer), C(skipped) or C(not-started); in
        check mode C(differs) or C(matches) instead of the first two.
      type: str
      sample: set
    status:
      description: tq73ctl's exit status for this port.
      type: int
    message:
      description: What went wrong; empty when nothing did.
      type: str
    differences:
      description: The settings that differ from the device's (check mode) or that the write changed.
      type: list
      elements: dict
      sample: [{"setting": "a.rate", "device": "9600", "wanted": "38400"}]
    written:
      description: The settings commands the device accepted, in the order sent.
      type: list
      elements: str
      sample: ["SBRTA,38400,8,E,1,N"]
    verified:
      description: Everything written was read back as written.
      type: bool
status:
  description: tq73ctl's exit status.
  returned: always
  type: int
  sample: 0
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.tq73.device.plugins.module_utils.tq73ctl import (
    DEVICE_PORTS,
    configuration_file,
    run_tq73ctl,
    settings_of,
    settings_text,
)

PORT_SETTINGS = dict(
    rate=dict(type="int"),
    data=dict(type="int", choices=[7, 8]),
    parity=dict(type="str", choices=["N", "O", "E"]),
    stop=dict(type="int", choices=[1, 2]),
    flow=dict(type="str", choices=["N", "H", "S"]),
    xon=dict(type="str"),
    xoff=dict(type="str"),
)

ARGUMENT_SPEC = dict(
    settings=dict(
        type="dict",
        options=dict(a=dict(type="dict", options=PORT_SETTINGS), b=dict(type="dict", options=PORT_SETTINGS)),
    ),
    src=dict(type="path"),
    port=dict(type="str"),
    all=dict(type="bool", default=False),
    all_ports=dict(type="bool", default=False),
    expect=dict(type="int"),
    force=dict(type="bool", default=False),
    verify=dict(type="bool", default=True),
    receipt=dict(type="path"),
)

# Outcomes of a TQ-73 that answered and was loaded: those check mode counts against expect.
LOADED = ("differs", "matches")


def command_line(params, check_mode):
    """tq73ctl's arguments: diff in check mode, which writes nothing, else apply."""
    args = ["diff" if check_mode else "apply"]
    if params["all"]:
        args.append("--all")
        if params["all_ports"]:
            args.append("--all-ports")
        if params["expect"] is not None and not check_mode:
            args += ["--expect", str(params["expect"])]
    elif params["port"]:
        args += ["-p", params["port"]]
    if not check_mode:
        if params["force"]:
            args.append("--force")
        if not params["verify"]:
            args.append("--no-verify")
        if params["receipt"]:
            args += ["--receipt", params["receipt"]]
    args.append(params["src"] or "/dev/stdin")
    return args


def device_of(port):
    return dict(
        port=port["port"],
        serial=port["serial"],
        link=port["link"],
        firmware=port["firmware"],
        outcome=port["outcome"],
        status=port["status"],
        message=port["message"],
        differences=port["differences"],
        written=port["written"],
        verified=port["verified"],
    )


def predicted(before, differences):
    """The settings a write would leave: those loaded, with each difference's wanted value."""
    after = dict((device_port, dict(before[device_port])) for device_port in DEVICE_PORTS)
    for difference in differences:
        device_port, name = difference["setting"].split(".", 1)
        after[device_port][name] = difference["wanted"]
    return after


# What a diff shows after a write whose outcome the device never told (a command that got no answer).
UNKNOWN_AFTER = "not known: the device did not tell its settings after the write\n"


def diff_of(port, check_mode):
    before = settings_of(port["before"])
    if check_mode:
        after = settings_text(predicted(before, port["differences"]))
    elif port["after"]:
        after = settings_text(settings_of(port["after"]))
    else:
        after = UNKNOWN_AFTER if port["written"] or port["unanswered"] else settings_text(before)
    name = port["port"] + (" (%s)" % port["serial"] if port["serial"] else "")
    return dict(before=settings_text(before), after=after, before_header=name, after_header=name)


def changed_by(ports, params, check_mode):
    """Whether a settings command went out (would go out, in check mode): --force writes to every TQ-73 loaded."""
    if not check_mode:
        return any(port["written"] for port in ports)
    wanted = LOADED if params["force"] else ("differs",)
    return any(port["outcome"] in wanted for port in ports)


def main():
    module = AnsibleModule(
        argument_spec=ARGUMENT_SPEC,
        mutually_exclusive=[("settings", "src"), ("port", "all")],
        required_one_of=[("settings", "src")],
        supports_check_mode=True,
    )
    params = module.params
    if not params["all"] and (params["all_ports"] or params["expect"] is not None):
        module.fail_json(msg="all_ports and expect go with all: true")
    check_mode = module.check_mode
    data = None if params["src"] else configuration_file(params["settings"])
    run = run_tq73ctl(module, command_line(params, check_mode), data=data)
    ports = run.document.get("ports", []) if run.document else []
    result = dict(
        changed=changed_by(ports, params, check_mode),
        devices=[device_of(port) for port in ports],
        status=run.status,
    )
    if module._diff:
        result["diff"] = [diff_of(port, check_mode) for port in ports if port["before"]]
    succeeded = run.status == 0 or (check_mode and run.status == 1)
    if not succeeded:
        module.fail_json(msg=run.message(), **result)
    loaded = sum(1 for port in ports if port["outcome"] in LOADED)
    if check_mode and params["all"] and params["expect"] is not None and loaded < params["expect"]:
        result["status"] = 10
        module.fail_json(msg="%d TQ-73s found, fewer than the %d expected" % (loaded, params["expect"]), **result)
    counts = run.document["counts"]
    result["msg"] = ", ".join("%s %d" % (outcome, count) for outcome, count in counts.items() if count) or "no port"
    module.exit_json(**result)


if __name__ == "__main__":
    main()

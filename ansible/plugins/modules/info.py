#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright (c) 2026 TQ-73set contributors
# MIT License (see the collection's galaxy.yml)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: info
short_description: What the TQ-73s of a host are and hold
description:
  - Identifies the TQ-73 on C(port), or each TQ-73 found on the host when no port is given, and reads both device
    ports' settings, with C(tq73ctl get) (and C(tq73ctl list --probe) to find them).
  - Writes no setting. Finding the TQ-73s asks each port with USB in its label for its identity (C(GINF)).
  - The user the module runs as must be able to open the serial ports, as a member of the C(dialout) group
    (logged in again after joining it), or through C(become).
version_added: 1.0.0
author: TQ-73set contributors
requirements:
  - tq73ctl on the managed host's PATH (the tq73set Debian package)
attributes:
  check_mode:
    support: full
  diff_mode:
    support: none
options:
  port:
    description:
      - The port, by its name (C(ttyACM0)) or a path (C(/dev/serial/by-id/...)).
      - Without it, every port with USB in its label that answers as a TQ-73.
    type: str
"""

EXAMPLES = r"""
- name: Inventory the TQ-73s of each station
  tq73.device.info:
  register: tq73

- name: Show where each is and what its port A runs at
  ansible.builtin.debug:
    msg: "{{ item.port }} {{ item.serial }} {{ item.firmware }}: {{ item.a.rate }} bit/s"
  loop: "{{ tq73.devices }}"
"""

RETURN = r"""
devices:
  description: Each TQ-73, in port order; empty when none was found.
  returned: always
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
      description: The firmware version.
      type: str
      sample: Firmware Version 1.23
    hardware_id:
      description: The hardware id the device reports.
      type: str
    a:
      description: >-
        Device port A's settings, as the device gives them, as text: C(rate), C(data), C(parity), C(stop),
        C(flow), C(xon), C(xoff), and C(rate_error), the rate error figure in percent.
      type: dict
      sample: {"rate": "9600", "data": "8", "parity": "N", "stop": "1", "flow": "N", "xon": "11", "xoff": "13",
               "rate_error": "0.00"}
    b:
      description: Device port B's settings, as for C(a).
      type: dict
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.tq73.device.plugins.module_utils.tq73ctl import run_tq73ctl, settings_of

ARGUMENT_SPEC = dict(
    port=dict(type="str"),
)


def device_of(configuration):
    device = configuration["device"]
    facts = dict(
        port=device["port"],
        serial=device["serial"],
        link=device["link"],
        firmware=device["firmware"],
        hardware_id=device["hardwareId"],
    )
    for device_port, settings in settings_of(configuration).items():
        facts[device_port] = dict(settings, rate_error=configuration[device_port]["rateError"])
    return facts


def read(module, port):
    run = run_tq73ctl(module, ["get", "-p", port])
    if run.status != 0:
        module.fail_json(msg=run.message(), status=run.status)
    return device_of(run.document)


def main():
    module = AnsibleModule(argument_spec=ARGUMENT_SPEC, supports_check_mode=True)
    port = module.params["port"]
    if port:
        ports = [port]
    else:
        listed = run_tq73ctl(module, ["list", "--probe"])
        if listed.status != 0:
            module.fail_json(msg=listed.message(), status=listed.status)
        ports = [p["port"] for p in listed.document["ports"] if p.get("probe") == "tq73"]
    module.exit_json(changed=False, devices=[read(module, p) for p in ports])


if __name__ == "__main__":
    main()

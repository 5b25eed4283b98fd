# -*- coding: utf-8 -*-
# Copyright (c) 2026 TQ-73set contributors
# MIT License (see the collection's galaxy.yml)
"""Runs tq73ctl --json on the managed host and turns what it printed into the modules' return values.

tq73ctl does every check and every exchange with the device; this only chooses its command line and reads its
JSON (its contract: the schemas in the project's schemas/ folder)."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

# A port's settings in the window's order, as the configuration file names them.
SETTING_NAMES = ("rate", "data", "parity", "stop", "flow", "xon", "xoff")
DEVICE_PORTS = ("a", "b")


class Tq73ctlRun(object):
    """What one run of tq73ctl left: its exit status, its JSON document (None when it printed none) and what it
    said on standard error."""

    def __init__(self, status, document, errors):
        self.status = status
        self.document = document
        self.errors = errors

    def message(self):
        """tq73ctl's own words: its standard error, else the message of each port that did not succeed."""
        if self.errors:
            return self.errors
        ports = self.document.get("ports", []) if isinstance(self.document, dict) else []
        said = ["%s: %s" % (p["port"], p["message"]) for p in ports if p.get("message")]
        return "\n".join(said) or "tq73ctl ended with status %d" % self.status


def run_tq73ctl(module, args, data=None):
    """Runs tq73ctl ARGS --json, with DATA on its standard input. A tq73ctl that is missing or prints what is not
    JSON fails the task: nothing it did could be told."""
    executable = module.get_bin_path("tq73ctl", required=True)
    command = [executable] + list(args) + ["--json"]
    status, out, err = module.run_command(command, data=data, binary_data=True)
    document = None
    if out.strip():
        try:
            document = json.loads(out)
        except ValueError as e:
            module.fail_json(msg="tq73ctl printed what is not JSON: %s" % e, status=status, stdout=out, stderr=err,
                             cmd=command)
    return Tq73ctlRun(status, document, err.strip())


def configuration_file(settings):
    """The configuration file tq73ctl apply and diff take, naming only the settings given."""
    document = {"format": "tq73ctl", "version": 1}
    for device_port in DEVICE_PORTS:
        given = settings.get(device_port) or {}
        named = dict((name, str(given[name])) for name in SETTING_NAMES if given.get(name) is not None)
        if named:
            document[device_port] = named
    return json.dumps(document)


def settings_of(configuration):
    """Both ports' settings of a configuration file tq73ctl printed, as the modules return them."""
    return dict((device_port, dict((name, configuration[device_port][name]) for name in SETTING_NAMES))
                for device_port in DEVICE_PORTS)


def settings_text(settings):
    """One "a.rate: 9600" line per setting, in the window's order: what a diff compares."""
    return "".join("%s.%s: %s\n" % (device_port, name, settings[device_port][name])
                   for device_port in DEVICE_PORTS for name in SETTING_NAMES)

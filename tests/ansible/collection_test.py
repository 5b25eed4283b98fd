"""The tq73.device collection run as its users run it: ansible-playbook against an inventory of local hosts, each
with its own TQ-73 (tq73-sim behind a pseudo-terminal), or every TQ-73 of a umockdev testbed.

Run by ctest with TQ73CTL, TQ73_SIM, TQ73_COLLECTION and TQ73_VERSION in the environment."""

import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
PLAYBOOKS = HERE / "playbooks"
TQ73CTL = pathlib.Path(os.environ["TQ73CTL"])
SIM = pathlib.Path(os.environ["TQ73_SIM"])
COLLECTION = pathlib.Path(os.environ["TQ73_COLLECTION"])

# The commands a load sends; what a check mode run may send, and nothing else.
LOAD = ["GINF", "GBRTA", "GXCHA", "GBRTB", "GXCHB"]
WANTED = {"a": {"rate": 38400, "parity": "E"}, "b": {"flow": "H", "xon": "12"}}


def commands_received(log):
    """The command lines a simulator's log shows it received, in order."""
    return [line[2:] for line in log.read_text().splitlines() if line.startswith("> ")]


class Controller:
    """A scratch folder with the collection where ansible-playbook finds it, and ansible's own files kept there."""

    def __init__(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="tq73-ansible-"))
        collections = self.scratch / "collections"
        (collections / "ansible_collections" / "tq73").mkdir(parents=True)
        (collections / "ansible_collections" / "tq73" / "device").symlink_to(COLLECTION)
        self.tree = self.scratch / "results"
        # None of the user's or the machine's configuration: only what is set here.
        config = self.scratch / "ansible.cfg"
        config.write_text("")
        self.env = dict(
            os.environ,
            ANSIBLE_COLLECTIONS_PATH=str(collections),
            ANSIBLE_HOME=str(self.scratch / "home"),
            ANSIBLE_LOCAL_TEMP=str(self.scratch / "tmp"),
            ANSIBLE_REMOTE_TMP=str(self.scratch / "tmp"),
            ANSIBLE_CONFIG=str(config),
            ANSIBLE_NOCOLOR="1",
            ANSIBLE_RETRY_FILES_ENABLED="0",
            # Each host's result, a file per host: the last task's, which is the only one.
            ANSIBLE_CALLBACKS_ENABLED="tree",
            ANSIBLE_CALLBACK_TREE_DIR=str(self.tree),
            PATH=f"{TQ73CTL.parent}:{os.environ['PATH']}",
        )

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def inventory(self, hosts):
        """An inventory of local hosts, each with its own variables."""
        path = self.scratch / "inventory.json"
        common = {"ansible_connection": "local", "ansible_python_interpreter": "/usr/bin/python3"}
        path.write_text(json.dumps({"all": {"hosts": {name: dict(common, **v) for name, v in hosts.items()}}}))
        return path

    def playbook(self, name, hosts, *options, launch=None):
        """Runs ansible-playbook; returns its output and each host's result. launch: tq73-sim's arguments that run it
        inside a testbed."""
        shutil.rmtree(self.tree, ignore_errors=True)
        command = ["ansible-playbook", "-i", str(self.inventory(hosts)), str(PLAYBOOKS / name), *options]
        if launch is not None:
            command = [str(SIM), "--launch", *launch, "--", *command]
        run = subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             timeout=120)
        results = {p.name: json.loads(p.read_text()) for p in self.tree.iterdir()} if self.tree.exists() else {}
        return run.stdout + run.stderr, results


class Simulator:
    """A TQ-73 behind a pseudo-terminal; it serves until its standard input closes."""

    def __init__(self, folder, name, *faults):
        self.log = folder / f"{name}.log"
        self.process = subprocess.Popen([str(SIM), "--pty", "--log", str(self.log), *faults], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.port = self.process.stdout.readline().strip()

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)
        self.process.stdout.close()

    def commands(self):
        return commands_received(self.log)


def recap(output):
    """PLAY RECAP's line for each host: its counts by name."""
    lines = re.findall(r"^(\S+)\s+: (ok=.*)$", output, re.MULTILINE)
    return {host: dict((k, int(v)) for k, v in re.findall(r"(\w+)=(\d+)", counts)) for host, counts in lines}


class Stations(unittest.TestCase):
    """Three stations, each with its TQ-73; station3's firmware acknowledges port A's line settings and keeps
    none. The cases run in their order, one after the other, on the same devices."""

    @classmethod
    def setUpClass(cls):
        cls.controller = Controller()
        cls.devices = {
            "station1": Simulator(cls.controller.scratch, "station1"),
            "station2": Simulator(cls.controller.scratch, "station2"),
            "station3": Simulator(cls.controller.scratch, "station3", "--ignore", "SBRTA"),
        }
        cls.hosts = {
            name: {"tq73_port": d.port, "tq73_settings": WANTED,
                   "tq73_receipt": str(cls.controller.scratch / f"{name}.jsonl")}
            for name, d in cls.devices.items()
        }

    @classmethod
    def tearDownClass(cls):
        for device in cls.devices.values():
            device.close()
        cls.controller.close()

    def run_settings(self, *options):
        output, results = self.controller.playbook("settings.yml", self.hosts, *options)
        self.assertEqual(set(results), set(self.hosts), output)
        return output, results

    def test_1_check_mode_writes_nothing_and_tells_what_would_change(self):
        output, results = self.run_settings("--check", "--diff")
        for name, device in self.devices.items():
            with self.subTest(name):
                self.assertEqual(results[name]["changed"], True)
                self.assertEqual(results[name]["status"], 1)
                self.assertEqual(results[name]["devices"][0]["outcome"], "differs")
                self.assertEqual(device.commands(), LOAD)
                self.assertFalse(pathlib.Path(self.hosts[name]["tq73_receipt"]).exists())
        self.assertEqual({h: (r["changed"], r["failed"]) for h, r in recap(output).items()},
                         {h: (1, 0) for h in self.hosts})
        self.assertIn(f"--- before: {self.devices['station1'].port.removeprefix('/dev/')}\n", output)
        self.assertIn("-a.rate: 9600\n+a.rate: 38400\n", output)
        self.assertIn("-b.flow: N\n-b.xon: 11\n+b.flow: H\n+b.xon: 12\n", output)

    def test_2_run_sets_each_device_and_fails_the_one_that_does_not_keep_a_value(self):
        output, results = self.run_settings("--diff")
        for name in ("station1", "station2"):
            with self.subTest(name):
                self.assertEqual(results[name]["changed"], True)
                device = results[name]["devices"][0]
                self.assertEqual((device["outcome"], device["verified"]), ("set", True))
                self.assertEqual(device["written"], ["SBRTA,38400,8,E,1,N", "SBRTB,9600,8,N,1,H", "SXCHB,12,13"])
        station3 = results["station3"]
        self.assertEqual((station3["changed"], station3["status"]), (True, 9))
        self.assertEqual(station3["msg"], "tq73ctl: a.rate: wrote 38400, the device reports 9600; "
                                          "a.parity: wrote E, the device reports N")
        # The recap counts a task changed only when it did not fail; the result above says it changed.
        self.assertEqual({h: (r["changed"], r["failed"]) for h, r in recap(output).items()},
                         {"station1": (1, 0), "station2": (1, 0), "station3": (0, 1)})
        self.assertIn("-a.rate: 9600\n+a.rate: 38400\n", output)
        receipt = [json.loads(line) for line in pathlib.Path(self.hosts["station1"]["tq73_receipt"]).read_text().splitlines()]
        self.assertEqual([line["stage"] for line in receipt], ["writing", "done"])

    def test_3_second_run_changes_nothing(self):
        output, results = self.run_settings()
        for name in ("station1", "station2"):
            with self.subTest(name):
                self.assertEqual(results[name]["changed"], False)
                self.assertEqual(results[name]["devices"][0]["outcome"], "already-matched")
                self.assertEqual(results[name]["msg"], "already-matched 1")
        self.assertEqual({h: (r["changed"], r["failed"]) for h, r in recap(output).items()},
                         {"station1": (0, 0), "station2": (0, 0), "station3": (0, 1)})
        self.assertEqual((results["station3"]["changed"], results["station3"]["status"]), (True, 9))

    def test_4_info_returns_what_each_device_holds(self):
        output, results = self.controller.playbook("info.yml", self.hosts)
        device = results["station1"]["devices"]
        self.assertEqual(len(device), 1, output)
        self.assertEqual(device[0]["firmware"], "Firmware Version 1.23")
        self.assertEqual(device[0]["hardware_id"], "TQ73-0001")
        self.assertEqual(device[0]["a"], {"rate": "38400", "data": "8", "parity": "E", "stop": "1", "flow": "N",
                                          "xon": "11", "xoff": "13", "rate_error": "0.00"})
        self.assertEqual(device[0]["b"]["flow"], "H")
        self.assertEqual(results["station3"]["devices"][0]["a"]["rate"], "9600")
        self.assertEqual(results["station1"]["changed"], False)


if __name__ == "__main__":
    unittest.main(verbosity=2)
